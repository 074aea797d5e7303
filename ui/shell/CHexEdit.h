// CHexEdit: a single-line field that accepts only hex digits (letters appear
// in capitals, as read bytes are shown) and counts its capacity in bytes.
#pragma once

#include <QByteArray>
#include <QLineEdit>

class CShellContext;

class CHexEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CHexEdit(QWidget *parent = nullptr);
    // Where a refusal is reported and which language the control speaks
    // (nullptr: nowhere, Chinese); the panel that builds it hands its own.
    void SetContext(CShellContext *context) { m_context = context; }

    void SetByteLimit(int bytes);     // limits the text to 2n characters
    int GetByteLimit() const;         // half the character limit, rounded up
    int GetByteCount() const;         // complete pairs typed
    QByteArray GetBytes() const;      // HexToBytes of the text
    void SetBytes(const unsigned char *bytes, int length);
    void SetBytes(const QByteArray &bytes);
    void SetInt32(int32_t value);     // the four bytes, lowest first
    void SetLocked(bool locked);
    bool IsLocked() const { return m_bLocked; }

    // Pastes text as an operator would: its hex digits, separators between
    // bytes dropped; anything else is refused with a message and the field
    // stays as it was.
    void PasteText(const QString &text);
    void Paste(); // the clipboard's text

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_bCtrlDown = false;
    bool m_bLocked = false;
    CShellContext *m_context = nullptr;
};
