// CReaderPort: the one owner of the reader's serial port or PC/SC reader.
// Opening and closing go through it, so its state is always what the driver
// was last told; it tells the shell when the state changes (the main
// window's Connect and Disconnect commands follow it) and shows the port and
// baud rate, or the PC/SC reader, of every open, failed or not, in the
// status bar.
#pragma once

#include <QObject>

class CReaderDriver;
class IShellSink;

class CReaderPort : public QObject {
    Q_OBJECT
public:
    // The port of this driver binding.
    explicit CReaderPort(CReaderDriver &driver, QObject *parent = nullptr) : QObject(parent), m_driver(driver) {}

    // Opens the port at this rate through rf_init_com and returns the
    // driver's status. A port that is open is closed first; a failed open
    // closes the driver's port again and leaves the port closed. The sink
    // (may be nullptr) shows the port or reader tried.
    //
    // A PC/SC reader's name, when the driver offers the choice, is named to
    // the driver first (rf_pcsc_choose) and opened in place of the port: the
    // operator's choice wins over VORLIX_READER. With no reader named, the
    // program leaves the choice to the driver's environment, as every
    // program on the driver does: the serial port, unless VORLIX_READER
    // names a reader. A driver without the choice opens the port.
    int Open(IShellSink *sink, int port, int bitsPerSecond, const QString &pcscReader = QString());
    // Closes the port; nothing when it is closed already.
    void Close();
    bool IsOpen() const { return m_open; }

signals:
    void StateChanged(bool open);

private:
    friend struct ReaderPortTestAccess;
    void SetOpen(bool open);

    CReaderDriver &m_driver;
    bool m_open = false;
};

// Whether Open takes the settings' PC/SC reader: one is chosen and the
// driver offers the choice.
struct Settings;
bool UsesPcscReader(const Settings &settings, const CReaderDriver &driver);

// The program's one port, on the program's driver binding; reached
// through the shell context.
CReaderPort &ThePort();
