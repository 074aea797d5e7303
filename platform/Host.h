// Host services the program asks of the desktop: message boxes, beeps,
// sleeps, the wait cursor, the screen size, today's date, opening a document.
// The default host goes to Qt and the OS; tests install their own
// (see tests/support/RecordingHost.h) to answer boxes and record the rest.
#pragma once

#include <QDate>
#include <QSize>
#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace platform {

// Message box styles and answers keep the values of the platform the
// program was designed for, so call sites read the same.
enum MsgBoxStyle : unsigned {
    MB_OK = 0x00,
    MB_OKCANCEL = 0x01,
    MB_YESNO = 0x04,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MsgBoxAnswer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class Host {
public:
    virtual ~Host() = default;
    // Modal box; returns one of MsgBoxAnswer.
    virtual int messageBox(QWidget *parent, const QString &text, const QString &caption,
                           unsigned style);
    // style is the icon whose sound plays (MB_ICONQUESTION for the question beep).
    virtual void beep(unsigned style);
    virtual void sleep(unsigned milliseconds);
    virtual void beginWaitCursor();
    virtual void endWaitCursor();
    // The display's resolution in pixels.
    virtual QSize screenSize();
    virtual QDate today();
    // Hands a document to the desktop's default handler; false when it refused.
    virtual bool shellOpen(const QString &path);
    // Asks where to save a file; empty when the operator cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &suggestedName);
    // Asks which file to open; empty when the operator cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption);
};

// Texts of the standard buttons of the default host's message boxes; an
// empty text keeps Qt's own. The program names them in its interface's
// language, so that a Chinese box does not offer "OK" and "Cancel".
struct ButtonTexts {
    QString ok, cancel, yes, no;
};
// Asked each time a box is shown, so a change of language takes effect at once.
void setButtonTextsSource(std::function<ButtonTexts()> source);
// Puts the texts of the source in force on the box's standard buttons.
void labelStandardButtons(QMessageBox &box);

// The host in force: the default one unless a test installed another.
Host &host();
// Installs a host (not owned); nullptr restores the default.
void setHost(Host *replacement);

// Shorthands for the call sites.
inline int MessageBox(QWidget *parent, const QString &text, const QString &caption,
                      unsigned style) {
    return host().messageBox(parent, text, caption, style);
}
inline void MessageBeep(unsigned style) { host().beep(style); }
inline void Sleep(unsigned milliseconds) { host().sleep(milliseconds); }

// Wait cursor for the life of a scope.
class WaitCursor {
public:
    WaitCursor() { host().beginWaitCursor(); }
    ~WaitCursor() { host().endWaitCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace platform
