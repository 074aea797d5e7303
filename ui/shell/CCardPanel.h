// CCardPanel: the base of every card panel and of the settings and test
// panels. It builds its controls from a dialog template, finds them by id,
// tiles the background picture behind them, draws its group frames, and
// routes control events to virtual handlers named after what happened.
#pragma once

#include "ui/shell/CCardMemory.h"
#include "ui/shell/CardImageFiles.h"
#include "ui/shell/CGroupFrame.h"
#include "ui/shell/PartialWrite.h"
#include "ui/shell/ShellContext.h"
#include "resources/templates/DialogTemplate.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <any>
#include <map>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class CHexEdit;

// Text colour of statics, buttons, check and radio buttons on a panel.
inline const QColor kPanelTextColour{41, 101, 132};

class CCardPanel : public QWidget {
    Q_OBJECT
public:
    explicit CCardPanel(const DialogTemplate &dialogTemplate, QWidget *parent = nullptr);
    // nullptr: a panel with no template, which Create refuses to build.
    explicit CCardPanel(const DialogTemplate *dialogTemplate, QWidget *parent = nullptr);
    ~CCardPanel() override;

    // Builds the controls of the template, gives them their captions, then
    // runs OnInitDialog. The panel speaks the context's language, calls its
    // driver through its port and reports to its sink from then on; the
    // context outlives the panel.
    // False when the template does not exist or the panel does not serve
    // the card it was made for: then it has built nothing.
    bool Create(CShellContext &context);
    // The context given to Create.
    CShellContext &Context() const { return *m_context; }

    int TemplateId() const { return m_templateId; }
    // The height the host view scrolls over (0 until the panel sets it).
    int ScrollHeight() const { return m_nScrollHeight; }

    // The control with this id (nullptr when absent), optionally as a type.
    QWidget *GetDlgItem(int id) const;
    // The ids of every control of the template, in id order.
    std::vector<int> ControlIds() const;
    template <class T>
    T *Item(int id) const { return qobject_cast<T *>(GetDlgItem(id)); }
    CHexEdit *Hex(int id) const;
    QComboBox *Combo(int id) const;

    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString &text);
    bool IsChecked(int id) const;
    void CheckDlgButton(int id, bool checked);
    void EnableItem(int id, bool enabled);
    bool IsItemEnabled(int id) const;
    void ShowItem(int id, bool shown);

    // Drop-down lists: fill with texts whose item data are the given values,
    // select by index, read the selected item's data (-1 when none).
    void FillCombo(int id, const std::vector<std::pair<QString, int>> &items, int select = 0);
    int SelectedData(int id) const;
    int SelectedIndex(int id) const;
    void SelectIndex(int id, int index);

    // Sets the caption's control to its text in the panel's language. Create
    // does this for every caption row of the template; a panel calls it for
    // a caption that depends on more than the template (the card type).
    void ApplyCaption(const Caption &caption);
    // The language the panel speaks: 0 Chinese, 1 English.
    uint32_t Language() const { return m_context->Language(); }

    // Turns a group box into a drawn frame: takes its caption and rectangle,
    // hides the box; the frame is drawn on every paint.
    void MakeGroupFrame(int groupBoxId);
    const std::vector<CGroupFrame> &GroupFrames() const { return m_frames; }
    // Forgets the drawn frames, before a panel that moved its controls makes them again.
    void ClearGroupFrames() { m_frames.clear(); }

    // Operator actions, as the event loop would deliver them (tests use these).
    void Click(int id);
    void SelectAndNotify(int id, int index);

    // Layout step of the panels that fill the view; default does nothing.
    virtual void LayoutForScreen(int screenWidth);

    // The card memories the panel reads into, writes from and shows, each
    // under its key; none for a panel without card memory. What is done to
    // every panel's memory alike (an image saved or loaded) goes through here.
    virtual std::vector<NamedCardMemory> CardMemories() { return {}; }
    // The memories the panel saves and loads as card images, and how; none
    // for a panel without. For these the panel gets the two entries "Save
    // card data..." and "Load card data..." below its controls.
    virtual std::vector<ImageOffer> ImageOffers() const { return {}; }
    // What the panel knows of the card beside the memory (its UID, the keys
    // that opened its sectors), put into an image about to be saved.
    virtual void DescribeImage(const ImageOffer &offer, cardfiles::CardImage &image) const {
        Q_UNUSED(offer);
        Q_UNUSED(image);
    }
    // An image was loaded into the offer's memory: what it says beside the
    // memory (keys), and what the panel shows that the memory does not.
    virtual void TakeImage(const ImageOffer &offer, const cardfiles::CardImage &image) {
        Q_UNUSED(offer);
        Q_UNUSED(image);
    }
    // What the panel knows beside its controls and memories (keys found or
    // loaded, the sector a window shows), handed to the panel made anew in
    // its place when the language changes; by a key of the panel's own.
    using KeptState = std::map<std::string, std::any>;
    virtual void KeepState(KeptState &kept) const { Q_UNUSED(kept); }
    // Called after the new panel's choices were given back and before its
    // memories and fields are.
    virtual void TakeKeptState(const KeptState &kept) { Q_UNUSED(kept); }

    // The ids of the two entries (on panels with image offers).
    static constexpr int kSaveImageButton = 0x7F10;
    static constexpr int kLoadImageButton = 0x7F11;
    // Puts the entries below every other control, growing the panel and its
    // scroll height to hold them; again after the panel moved its controls.
    void PlaceImageEntries();

protected:
    // The context's texts and reporters, under the names a panel's code
    // uses for them.
    QString Msg(MsgId id) const { return m_context->Msg(id); }
    QString MsgF(MsgId id, long long value) const { return m_context->MsgF(id, value); }
    void ReportCallResult(int status, const char *name) const { m_context->ReportCallResult(status, name); }
    void ReportErrorText(const QString &text) const { m_context->ReportErrorText(text); }
    void ReportStatusText(const QString &text) const { m_context->ReportStatusText(text); }
    void ReportRefusedInput(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("Error"),
                            unsigned boxStyle = platform::MB_OK | platform::MB_ICONERROR) const {
        m_context->ReportRefusedInput(parent, text, caption, boxStyle);
    }
    QString PartialWriteText(const QString &written, const QString &notWritten) const {
        return ::PartialWriteText(Language(), written, notWritten);
    }

    void SetScrollHeight(int height) { m_nScrollHeight = height; }
    // A control made at run time, as if the template had listed it: built,
    // connected and findable by its id.
    QWidget *AddControl(const CtlSpec &spec) { return CreateControl(spec); }
    // Whether the panel tiles the background picture (default true).
    void SetTileBackground(bool tile) { m_bTileBackground = tile; }

    // Whether the panel serves the card it was made for (a panel that takes
    // a card code refuses one it does not know); default true.
    virtual bool ServesItsCard() const { return true; }
    virtual void OnInitDialog() {}
    virtual void OnCommand(int id) { Q_UNUSED(id); }        // button, check box, radio clicked
    virtual void OnSelChange(int id) { Q_UNUSED(id); }      // drop-down or list selection changed
    virtual void OnEditChange(int id) { Q_UNUSED(id); }     // edit text changed (also by program)
    virtual void OnResultLine(int listId, const QString &text) { Q_UNUSED(listId); Q_UNUSED(text); } // 0x464
    virtual void OnPaintExtra(QPainter &painter) { Q_UNUSED(painter); } // after background and frames
    // What OnPaintExtra draws outside the controls (nothing by default):
    // controls placed at run time keep clear of it.
    virtual QRect PaintedArea() const { return {}; }

    void paintEvent(QPaintEvent *event) override;

    // One more entry beside "Save card data..." and "Load card data..."
    // (a write of what was loaded), made in OnInitDialog; its clicks reach
    // OnCommand.
    void AddImageEntry(int id, MsgId text);

private:
    void AddImageEntries();
    QPushButton *MakeImageEntry(int id, MsgId text);
    QWidget *CreateControl(const CtlSpec &spec);
    void ConnectControl(QWidget *w, CtlKind kind, int id);
    int m_templateId;
    const DialogTemplate *m_template;
    CShellContext *m_context = nullptr;
    std::map<int, QWidget *> m_controls;
    std::vector<CGroupFrame> m_frames;
    int m_nScrollHeight = 0;
    bool m_bTileBackground = true;
    std::vector<int> m_imageEntries; // ids, in the order they stand
};
