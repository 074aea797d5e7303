// CHexView: a paged hex view of a card memory. The operator overtypes
// digits in place (the text is never inserted into or deleted from); each
// byte typed over counts as changed in the memory, across pages, until the
// next LoadBytes or ForgetChanges. The view shows the memory of its own
// until a panel attaches it to the panel's; it follows every change of the
// memory, whoever makes it. Geometry and page live in a CHexImage.
#pragma once

#include "ui/shell/CHexImage.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QPointer>

class CShellContext;

class QScrollBar;

class CHexView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CHexView(QWidget *parent = nullptr);
    // Where a refusal is reported and which language the control speaks
    // (nullptr: nowhere, Chinese); the panel that builds it hands its own.
    void SetContext(CShellContext *context) { m_context = context; }

    // The view shows memory from now on (the panel's, which outlives it).
    void Attach(CCardMemory &memory);
    CCardMemory &Memory() { return m_image.Memory(); }
    const CCardMemory &Memory() const { return m_image.Memory(); }

    void SetGeometry(int rowsPerPage, int bytesPerRow);
    void SetBold(bool bold);
    bool IsBold() const { return m_bBold; }

    void LoadBytes(const unsigned char *bytes, int length);
    void LoadBytes(const QByteArray &bytes);
    void ShowPage();
    // The view shows its current page alone and never scrolls by itself, so
    // labels drawn beside its rows stay true: the wheel turns the page bar
    // instead, a page a notch (no bar: the page is all there is to show).
    void ShowPagesOnly(QScrollBar *pageBar);
    bool ShowsPagesOnly() const { return m_bPagesOnly; }
    // Where row r of the text shown lies, across the view's width, in the
    // coordinates of the view's parent (the panel that labels the rows).
    QRect RowRect(int row) const;
    int GetPageCount() const { return m_image.PageCount(); }
    int GetPage() const { return m_image.Page(); }
    void GoToPage(int index);
    void ZeroAll();

    QByteArray GetModifiedBytes() const { return m_image.ModifiedBytes(); }
    void ForgetChanges() { m_image.ForgetChanges(); }
    int GetFirstModifiedByte() const { return m_image.FirstModifiedByte(); }
    int GetFirstModifiedRow() const { return m_image.FirstModifiedRow(); }
    int GetLastModifiedRow() const { return m_image.LastModifiedRow(); }
    QByteArray GetRowBytes(int row) const { return m_image.RowBytes(row); }

    // Overtypes the hex digits of a pasted text from the caret on.
    void PasteText(const QString &text);

    const CHexImage &Image() const { return m_image; }
    // Shows an image taken from another view (its page and edits with it),
    // the caret where it stood.
    void RestoreImage(const CHexImage &image, int caret);
    int CaretPosition() const { return textCursor().position(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void Follow();
    void TypeDigit(QChar digit);
    void MoveCaretTo(int position);
    int DigitsFromCaretToPageEnd() const;

    CHexImage m_image;
    CCardMemory::Subscription m_subscription;
    bool m_bQuiet = false; // the view changes the memory itself and shows it after
    bool m_bBold = false;
    bool m_bPagesOnly = false;
    QPointer<QScrollBar> m_pageBar;
    int m_wheelRemainder = 0; // eighths of a degree short of a notch
    CShellContext *m_context = nullptr;
};
