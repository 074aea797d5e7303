#include "ui/shell/CCardPanel.h"

#include "app/Settings.h"
#include "ui/shell/Background.h"
#include "ui/shell/ControlBuilder.h"
#include "ui/shell/CDecimalEdit.h"
#include "ui/shell/CHexEdit.h"
#include "ui/shell/CHexView.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace {
// Statics, buttons, check and radio buttons and group boxes show the panel's
// background through them and write in the panel's text colour; edit fields
// and lists keep the default colours.
void UsePanelColours(QWidget *w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, kPanelTextColour);
    p.setColor(QPalette::ButtonText, kPanelTextColour);
    w->setPalette(p);
    w->setAutoFillBackground(false);
    w->setForegroundRole(QPalette::WindowText); // inside a scroll view the inherited role is Text
}
} // namespace

CCardPanel::CCardPanel(const DialogTemplate &dialogTemplate, QWidget *parent)
    : CCardPanel(&dialogTemplate, parent) {}

CCardPanel::CCardPanel(const DialogTemplate *dialogTemplate, QWidget *parent)
    : QWidget(parent), m_templateId(dialogTemplate ? dialogTemplate->id : 0), m_template(dialogTemplate) {}

CCardPanel::~CCardPanel() = default;

bool CCardPanel::Create(CShellContext &context) {
    m_context = &context;
    const DialogTemplate *tpl = m_template;
    if (!tpl || !ServesItsCard()) return false;
    resize(DluToPixels(0, 0, tpl->w, tpl->h).size());
    QButtonGroup *radioGroup = nullptr;
    CtlKind previous = CtlKind::Static;
    for (const CtlSpec &spec : tpl->controls) {
        QWidget *w = CreateControl(spec);
        if (spec.kind == CtlKind::Radio) {
            // A radio joins the group of the radio before it unless it starts a new one.
            if (!radioGroup || previous != CtlKind::Radio || (spec.style & kGroup))
                radioGroup = new QButtonGroup(this);
            radioGroup->addButton(static_cast<QRadioButton *>(w));
        }
        previous = spec.kind;
    }
    ::ApplyCaptions(*tpl, Language(), m_controls);
    OnInitDialog();
    AddImageEntries();
    return true;
}

QPushButton *CCardPanel::MakeImageEntry(int id, MsgId text) {
    auto *button = static_cast<QPushButton *>(AddControl({id, CtlKind::Button, 0, 0, 60, 14, ""}));
    button->setText(Msg(text));
    button->show();
    return button;
}

void CCardPanel::AddImageEntry(int id, MsgId text) {
    MakeImageEntry(id, text);
    m_imageEntries.push_back(id);
}

void CCardPanel::AddImageEntries() {
    if (ImageOffers().empty()) return;
    QPushButton *save = MakeImageEntry(kSaveImageButton, MsgId::SaveCardData);
    QPushButton *load = MakeImageEntry(kLoadImageButton, MsgId::LoadCardData);
    connect(save, &QPushButton::clicked, this, [this] { SaveCardImage(*this); });
    connect(load, &QPushButton::clicked, this, [this] { LoadCardImage(*this); });
    m_imageEntries.insert(m_imageEntries.begin(), {kSaveImageButton, kLoadImageButton});
    PlaceImageEntries();
}

void CCardPanel::PlaceImageEntries() {
    std::vector<QWidget *> entries;
    for (int id : m_imageEntries)
        if (QWidget *w = GetDlgItem(id)) entries.push_back(w);
    if (entries.empty()) return;
    // Below the lowest control and frame, from the leftmost one's edge.
    QRect used;
    for (QObject *child : children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A control the panel hid takes no room; one not shown yet shows with the panel.
        if (!w || w->isWindow() || std::find(entries.begin(), entries.end(), w) != entries.end() ||
            (w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            continue;
        used = used.united(w->geometry());
    }
    for (const CGroupFrame &frame : m_frames) used = used.united(frame.Rect());
    used = used.united(PaintedArea());
    const int gap = DluToPixels(0, 0, 0, 4).height();
    const int buttonHeight = DluToPixels(0, 0, 0, 14).height();
    int x = used.isValid() ? used.left() : gap;
    const int y = (used.isValid() ? used.bottom() + 1 : 0) + gap;
    for (QWidget *entry : entries) {
        const auto *button = static_cast<QPushButton *>(entry);
        const int width = button->fontMetrics().horizontalAdvance(button->text()) + 4 * gap;
        entry->setGeometry(x, y, width, buttonHeight);
        x += width + gap;
    }
    const int bottom = y + buttonHeight + gap;
    if (height() < bottom) resize(width(), bottom);
    if (m_nScrollHeight < bottom) m_nScrollHeight = bottom;
}

QWidget *CCardPanel::CreateControl(const CtlSpec &spec) {
    QWidget *w = BuildControl(spec, this, m_context);
    ConnectControl(w, spec.kind, spec.id);
    if (spec.id != IDC_STATIC) m_controls[spec.id] = w;
    return w;
}

// Every control event reaches the panel's handler named after what happened.
void CCardPanel::ConnectControl(QWidget *w, CtlKind kind, int id) {
    switch (kind) {
    case CtlKind::Static:
    case CtlKind::GroupBox: UsePanelColours(w); break;
    case CtlKind::Button: {
        auto *b = static_cast<QPushButton *>(w);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, id] { OnCommand(id); });
        break;
    }
    case CtlKind::CheckBox:
    case CtlKind::Radio: {
        auto *b = static_cast<QAbstractButton *>(w);
        // A radio's exclusivity comes from its button group.
        if (kind == CtlKind::Radio) b->setAutoExclusive(false);
        UsePanelColours(b);
        connect(b, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
        break;
    }
    case CtlKind::Edit:
    case CtlKind::DecimalEdit:
    case CtlKind::HexEdit:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textChanged, this, [this, id] { OnEditChange(id); });
        break;
    case CtlKind::ComboList:
        connect(static_cast<QComboBox *>(w), &QComboBox::activated, this, [this, id] { OnSelChange(id); });
        break;
    case CtlKind::ListBox:
        connect(static_cast<QListWidget *>(w), &QListWidget::itemSelectionChanged, this,
                [this, id] { OnSelChange(id); });
        break;
    case CtlKind::ResultList:
        connect(static_cast<CResultList *>(w), &CResultList::LineDoubleClicked, this,
                [this, id](const QString &line) { OnResultLine(id, line); });
        break;
    case CtlKind::HexView:
    case CtlKind::ProgressBar: break;
    case CtlKind::ScrollBar:
        connect(static_cast<QScrollBar *>(w), &QScrollBar::valueChanged, this, [this, id] { OnSelChange(id); });
        break;
    case CtlKind::MultiEdit:
        connect(static_cast<QPlainTextEdit *>(w), &QPlainTextEdit::textChanged, this,
                [this, id] { OnEditChange(id); });
        break;
    }
}

std::vector<int> CCardPanel::ControlIds() const {
    std::vector<int> ids;
    ids.reserve(m_controls.size());
    for (const auto &entry : m_controls) ids.push_back(entry.first);
    return ids;
}

QWidget *CCardPanel::GetDlgItem(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

CHexEdit *CCardPanel::Hex(int id) const { return Item<CHexEdit>(id); }
QComboBox *CCardPanel::Combo(int id) const { return Item<QComboBox>(id); }

QString CCardPanel::GetDlgItemText(int id) const {
    QWidget *w = GetDlgItem(id);
    if (auto *e = qobject_cast<QLineEdit *>(w)) return e->text();
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w)) return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w)) return g->title();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w)) return m->toPlainText();
    return QString();
}

void CCardPanel::SetDlgItemText(int id, const QString &text) { SetControlText(GetDlgItem(id), text); }

bool CCardPanel::IsChecked(int id) const {
    auto *b = Item<QAbstractButton>(id);
    return b && b->isChecked();
}

void CCardPanel::CheckDlgButton(int id, bool checked) {
    auto *b = Item<QAbstractButton>(id);
    if (!b) return;
    if (auto *group = b->group(); group && checked) {
        for (QAbstractButton *other : group->buttons())
            if (other != b) other->setChecked(false);
    }
    b->setChecked(checked);
}

void CCardPanel::EnableItem(int id, bool enabled) {
    if (QWidget *w = GetDlgItem(id)) w->setEnabled(enabled);
}

bool CCardPanel::IsItemEnabled(int id) const {
    QWidget *w = GetDlgItem(id);
    return w && w->isEnabled();
}

void CCardPanel::ShowItem(int id, bool shown) {
    if (QWidget *w = GetDlgItem(id)) w->setVisible(shown);
}

void CCardPanel::FillCombo(int id, const std::vector<std::pair<QString, int>> &items, int select) {
    QComboBox *c = Combo(id);
    if (!c) return;
    c->clear();
    for (const auto &[text, data] : items) c->addItem(text, data);
    c->setCurrentIndex(select < c->count() ? select : -1);
}

int CCardPanel::SelectedData(int id) const {
    QComboBox *c = Combo(id);
    if (!c || c->currentIndex() < 0) return -1;
    return c->currentData().toInt();
}

int CCardPanel::SelectedIndex(int id) const {
    QComboBox *c = Combo(id);
    return c ? c->currentIndex() : -1;
}

void CCardPanel::SelectIndex(int id, int index) {
    if (QComboBox *c = Combo(id)) c->setCurrentIndex(index);
}

void CCardPanel::ApplyCaption(const Caption &caption) {
    SetDlgItemText(caption.id, QString::fromUtf8(CaptionText(caption, Language())));
}


void CCardPanel::MakeGroupFrame(int groupBoxId) {
    CGroupFrame frame;
    if (QWidget *box = GetDlgItem(groupBoxId)) {
        frame.Set(GetDlgItemText(groupBoxId), box->geometry(), this);
        box->hide();
    }
    frame.SetTextColor(kPanelTextColour);
    m_frames.push_back(frame);
}

void CCardPanel::Click(int id) {
    auto *b = Item<QAbstractButton>(id);
    if (b && b->isEnabled()) b->click();
}

void CCardPanel::SelectAndNotify(int id, int index) {
    SelectIndex(id, index);
    OnSelChange(id);
}

void CCardPanel::LayoutForScreen(int screenWidth) { Q_UNUSED(screenWidth); }

void CCardPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_bTileBackground)
        TileBackground(painter, rect(), LoadBackgroundPicture(static_cast<int>(TheSettings().CurBitmap)));
    for (const CGroupFrame &frame : m_frames) frame.Draw(painter);
    OnPaintExtra(painter);
}
