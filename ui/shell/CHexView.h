// CHexView: a paged hex view of a memory image. The operator overtypes
// digits in place (the text is never inserted into or deleted from); the
// view remembers the range of characters changed, across pages, until the
// next LoadBytes. The image itself lives in a CHexImage.
#pragma once

#include "ui/shell/CHexImage.h"

#include <QByteArray>
#include <QPlainTextEdit>

class CHexView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CHexView(QWidget *parent = nullptr);

    void SetGeometry(int rowsPerPage, int bytesPerRow);
    void SetBold(bool bold);
    bool IsBold() const { return m_bBold; }

    void LoadBytes(const unsigned char *bytes, int length);
    void LoadBytes(const QByteArray &bytes);
    void ShowPage();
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

    const CHexImage &Image() const { return m_image; }
    int CaretPosition() const { return textCursor().position(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void TypeDigit(QChar digit);
    void MoveCaretTo(int position);

    CHexImage m_image;
    bool m_bBold = false;
};
