// CTolvaneApp: start-up and exit of the program. Start-up takes the
// single-instance lock, reads the settings, binds the reader driver and
// then hands over to the window steps that the program's main supplies (the
// app layer knows no window). Exit frees the driver and writes the settings
// back, also after a start-up that ended at the driver or the window.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace platform { class InstanceLock; }

inline const QString kAppTitle = QStringLiteral("Tolvane");

class CTolvaneApp {
public:
    struct UiSteps {
        std::function<bool()> createMainWindow;    // false ends start-up
        std::function<void()> showMaximized;
        std::function<void()> showPanelAndConnect; // the stored card's panel, then the port
    };

    CTolvaneApp();
    ~CTolvaneApp();
    CTolvaneApp(const CTolvaneApp &) = delete;
    CTolvaneApp &operator=(const CTolvaneApp &) = delete;

    // True: the main window is up and the event loop should run.
    bool InitInstance(const UiSteps &ui);
    // Frees the driver and writes the settings back (nothing for a second
    // instance). Returns the exit code: 1 after a start-up that failed at
    // the driver or the window, else 0.
    int ExitInstance();

    // The driver library: libVorlix.so in the executable's folder.
    static QString DriverPath();

private:
    void ReadSettings();
    void WriteSettings();

    std::unique_ptr<platform::InstanceLock> m_instanceLock;
    bool m_settingsRead = false;
    int m_exitCode = 0;
};
