// CMainFrame: the one top-level window. It carries the card menu (grouped by
// standard), the Set and Help menus, the status panel bar along its top
// edge, and a splitter whose upper pane hosts the current card panel and
// whose lower pane is the log. It is the shell sink: reports and log lines
// of every panel arrive here.
#pragma once

#include "ui/shell/Messages.h"
#include "ui/shell/PanelFactory.h"
#include "ui/shell/ShellContext.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class CProcessView;
class CStatusPanelBar;
class CTolvaneView;
class QSplitter;

class CMainFrame : public QMainWindow, public IShellSink {
    Q_OBJECT
public:
    // Runs the background dialog over the frame, starting at the current
    // index; the chosen index when it ended with OK.
    using BackgroundChooser = std::function<std::optional<int>(CShellContext &context, QWidget *parent, int current)>;

    // The frame becomes the context's sink; its panels and dialogs are
    // handed the context. The context outlives the frame.
    explicit CMainFrame(CShellContext &context, PanelFactory factory, BackgroundChooser chooseBackground = {},
                        QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Shows the window over the whole available screen, also where no
    // window manager maximizes it.
    void ShowMaximized();

    // Card selection and the start-up steps.
    void SelectCardType(int code);
    void ShowPortSettings();
    void ShowCardTypeAtStartup();
    void ConnectAtStartup();

    // The Set and Help menu commands.
    void Connect();
    void Disconnect();
    void ChooseBackground();
    void OpenHelp();
    void ShowAbout();
    CShellContext &Context() const { return m_context; }
    // Switches the interface to the other language at once: menus, status
    // bar labels and the current panel, which keeps what it shows (fields,
    // views, lists, choices); the hint line and the log, written in the old
    // language, are cleared.
    void SwitchLanguage();

    // IShellSink
    void SetHintText(const QString &text) override;
    void ClearLog() override;
    void AddLogLine(const QString &name, int status) override;
    void SetPortText(int port) override;
    void SetBaudText(int bitsPerSecond) override;
    void SetReaderText(const QString &name) override;
    void SetCardTypeText(int code);

    // Connect is offered while the port is closed, Disconnect while it is open.
    void UpdateCommandStates();

    // The menu item with this command id; nullptr when the menu has none.
    QAction *FindCommand(int command) const;
    CStatusPanelBar *StatusPanelBar() const { return m_statusBar; }
    CTolvaneView *View() const { return m_view; }
    CProcessView *LogView() const { return m_log; }
    QSplitter *Splitter() const { return m_splitter; }

    // The upper pane's height for a screen this many pixels high.
    static int IdealPanelHeight(int screenHeight);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMenus();
    void DeleteMenus();
    void ConnectCommands(QWidget *menu);
    void CreateClientArea(PanelFactory factory);
    void ShowStartingValues();
    void OnCommand(int command);
    void SetTitle();
    void SetCardChecked(int code, bool checked);
    void ApplyIdealHeights();
    bool SettlePortState(int status, MsgId failMessage);
    int OpenPort();

    CShellContext &m_context;
    BackgroundChooser m_chooseBackground;
    CStatusPanelBar *m_statusBar = nullptr;
    QSplitter *m_splitter = nullptr;
    CTolvaneView *m_view = nullptr;
    CProcessView *m_log = nullptr;
    bool m_bSplitterMoved = false; // the operator dragged the splitter: heights are theirs
};
