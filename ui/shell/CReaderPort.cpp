#include "ui/shell/CReaderPort.h"

#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "ui/shell/ShellContext.h"

bool UsesPcscReader(const Settings &settings, const CReaderDriver &driver) {
    return !settings.PcscReader.isEmpty() && driver.HasReaderChoice();
}

int CReaderPort::Open(IShellSink *sink, int port, int bitsPerSecond, const QString &pcscReader) {
    Close();
    CReaderDriver &drv = m_driver;
    const bool reader = !pcscReader.isEmpty() && drv.HasReaderChoice();
    if (drv.HasReaderChoice()) {
        const QByteArray name = pcscReader.toUtf8();
        drv.rf_pcsc_choose(reader ? name.constData() : nullptr);
    }
    const int status = drv.rf_init_com(port, bitsPerSecond);
    // The status bar names the port or reader last tried, opened or not:
    // after a failure the one shown before is closed too.
    if (sink) {
        sink->SetPortText(port);
        sink->SetBaudText(bitsPerSecond);
        if (reader) sink->SetReaderText(pcscReader);
    }
    if (status != 0) {
        // The driver may hold a half-opened handle after a failure.
        drv.rf_close_com();
        return status;
    }
    SetOpen(true);
    return status;
}

void CReaderPort::Close() {
    if (!m_open) return;
    m_driver.rf_close_com();
    SetOpen(false);
}

void CReaderPort::SetOpen(bool open) {
    if (m_open == open) return;
    m_open = open;
    emit StateChanged(open);
}

CReaderPort &ThePort() {
    static CReaderPort port(TheDriver());
    return port;
}
