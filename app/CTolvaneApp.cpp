#include "app/CTolvaneApp.h"

#include "app/CRegistrySection.h"
#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "platform/Host.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"

namespace {

const QString kSection = QStringLiteral("IORFCard");

struct SettingField {
    const char *name;
    uint32_t Settings::*member;
};

// In the order they are written back.
constexpr SettingField kSettingFields[] = {
    {"CurCard", &Settings::CurCard},
    {"ComPort", &Settings::ComPort},
    {"BaudRate", &Settings::BaudRate},
    {"CurBitmap", &Settings::CurBitmap},
    {"Language", &Settings::Language},
};

// The PC/SC reader's name, a text beside the numbers.
const QString kPcscReaderValue = QStringLiteral("PcscReader");

} // namespace

CTolvaneApp::CTolvaneApp() = default;

CTolvaneApp::~CTolvaneApp() = default;

QString CTolvaneApp::DriverPath() {
    return platform::ExecutableDir() + QStringLiteral("/libVorlix.so");
}

bool CTolvaneApp::InitInstance(const UiSteps &ui) {
    m_instanceLock = std::make_unique<platform::InstanceLock>(kAppTitle);
    if (m_instanceLock->heldByAnother()) return false;

    ReadSettings();

    if (!TheDriver().Bind(DriverPath())) {
        platform::MessageBox(nullptr, QStringLiteral("Load Vorlix.dll failed !"), kAppTitle,
                             platform::MB_OK);
        m_exitCode = 1;
        return false;
    }
    if (!ui.createMainWindow()) {
        m_exitCode = 1;
        return false;
    }
    ui.showMaximized();
    ui.showPanelAndConnect();
    return true;
}

int CTolvaneApp::ExitInstance() {
    if (TheDriver().IsLoaded()) TheDriver().Release();
    if (m_settingsRead) WriteSettings();
    return m_exitCode;
}

void CTolvaneApp::ReadSettings() {
    Settings &settings = TheSettings();
    settings = Settings{};
    CRegistrySection section(kSection);
    if (section.OpenForReading()) {
        for (const SettingField &field : kSettingFields) {
            uint32_t value = 0;
            if (section.ReadValue(QString::fromLatin1(field.name), value))
                settings.*field.member = value;
        }
        section.ReadText(kPcscReaderValue, settings.PcscReader);
    }
    // A language the tables do not carry falls back to Chinese.
    if (settings.Language >= kLanguageCount) settings.Language = 0;
    m_settingsRead = true;
}

void CTolvaneApp::WriteSettings() {
    CRegistrySection section(kSection);
    if (!section.OpenOrCreate(platform::HKEY_LOCAL_MACHINE)) return;
    const Settings &settings = TheSettings();
    for (const SettingField &field : kSettingFields)
        section.WriteValue(QString::fromLatin1(field.name), settings.*field.member);
    section.WriteText(kPcscReaderValue, settings.PcscReader);
}
