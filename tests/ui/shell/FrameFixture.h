// What the main window tests share: a scripted driver and host, fresh
// settings, a temporary program folder (with or without AppConfig.ini), and
// a panel factory that builds small panels of the test's own and records
// which codes it was asked for.
#pragma once

#include "app/Settings.h"
#include "platform/Paths.h"
#include "support/PortState.h"
#include "support/TestContext.h"
#include "support/RecordingHost.h"
#include "support/ScriptedDriver.h"
#include "ui/main/CardCatalog.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CMainFrame.h"
#include "ui/shell/PanelFactory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace frame_test {

// A panel that remembers the screen width of its layout step.
class LayoutPanel : public CCardPanel {
public:
    using CCardPanel::CCardPanel;
    using CCardPanel::SetScrollHeight;
    void LayoutForScreen(int screenWidth) override { layoutWidth = screenWidth; }
    int layoutWidth = -1;
};

inline const DialogTemplate kSmallTemplate{9001, 200, 100, {{1001, CtlKind::Button, 10, 10, 50, 14, "Go"}}};

// Builds a LayoutPanel for every code it is told about; no panel for the rest.
struct TestFactory {
    struct Entry {
        PanelPlacement placement = PanelPlacement::Centred;
        int scrollHeight = 0;
        QPoint templatePos{0, 0};
    };
    std::map<int, Entry> panels;
    std::vector<int> asked;       // codes, in order
    std::vector<int> screenWidths;

    PanelFactory Factory() {
        return [this](int code, int screenWidth, QWidget *parent) -> PanelChoice {
            asked.push_back(code);
            screenWidths.push_back(screenWidth);
            auto it = panels.find(code);
            if (it == panels.end()) return {};
            auto *panel = new LayoutPanel(&kSmallTemplate, parent);
            panel->SetScrollHeight(it->second.scrollHeight);
            panel->move(it->second.templatePos);
            return {panel, it->second.placement};
        };
    }
    // Every code of the catalog (the settings panel's too) gets a centred panel.
    void AllCodes() {
        for (const CardType &row : TolvaneCards()) panels[row.code] = {};
    }
};

inline void WriteFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_exeDir.isValid());
        platform::SetExecutableDirForTesting(m_exeDir.path());
        WriteFile(m_exeDir.filePath("AppConfig.ini"), "[AppInfo]\nSoftwareName=Tolvane\n");
        TheSettings() = Settings{};
        testing_support::SetPortOpen(false);
        UseCardCatalog(TolvaneCards());
        m_factory.AllCodes();
    }
    void TearDown() override {
        m_frame.reset();
        testing_support::TestContext().SetLanguage(0);
        platform::SetExecutableDirForTesting(QString());
        testing_support::SetPortOpen(false);
    }

    CMainFrame &MakeFrame(CMainFrame::BackgroundChooser chooser = {}) {
        m_frame = std::make_unique<CMainFrame>(testing_support::TestContext(), m_factory.Factory(), std::move(chooser));
        return *m_frame;
    }
    // The frame as start-up leaves it before the connect: panel shown, check mark set.
    CMainFrame &StartedFrame() {
        MakeFrame().ShowCardTypeAtStartup();
        return *m_frame;
    }

    QTemporaryDir m_exeDir;
    testing_support::RecordingHost m_host;
    testing_support::ScriptedDriver m_driver;
    TestFactory m_factory;
    std::unique_ptr<CMainFrame> m_frame;
};

} // namespace frame_test
