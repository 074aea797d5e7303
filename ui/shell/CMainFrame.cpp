#include "ui/shell/CMainFrame.h"

#include "app/ReaderDriver.h"
#include "app/Settings.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "ui/shell/AppInfo.h"
#include "ui/shell/ButtonTexts.h"
#include "ui/shell/CAboutDlg.h"
#include "ui/shell/CConnectSplash.h"
#include "ui/shell/CProcessView.h"
#include "ui/shell/CReaderPort.h"
#include "ui/shell/CStatusPanelBar.h"
#include "ui/shell/CTolvaneView.h"
#include "ui/shell/CardTypes.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/MenuResource.h"
#include "ui/shell/Messages.h"
#include "ui/shell/StatusWords.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
constexpr int kLogMinimumHeight = 50;
const QString kTitleSeparator = QStringLiteral("  -  ");
const QString kHelpFile = QStringLiteral("RFHELP.html");

int CurrentCard() { return static_cast<int>(TheSettings().CurCard); }
} // namespace

CMainFrame::CMainFrame(CShellContext &context, PanelFactory factory, BackgroundChooser chooseBackground,
                       QWidget *parent)
    : QMainWindow(parent), m_context(context), m_chooseBackground(std::move(chooseBackground)) {
    // No maximize box: the window is shown maximized and stays so.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    CreateMenus();
    if (TheSettings().CurCard == kSettingsCardType) TheSettings().CurCard = 0;
    CreateClientArea(std::move(factory));
    ShowStartingValues();
    SetTitle();
    m_context.SetSink(this);
    platform::setButtonTextsSource([&context = m_context] { return StandardButtonTexts(context.Language()); });
    connect(&m_context.Port(), &CReaderPort::StateChanged, this, &CMainFrame::UpdateCommandStates);
}

CMainFrame::~CMainFrame() {
    if (m_context.Sink() == this) m_context.SetSink(nullptr);
    platform::setButtonTextsSource({});
}

void CMainFrame::CreateMenus() {
    BuildMenuBar(menuBar(), LoadMenuResource(MenuOfLanguage(static_cast<int>(m_context.Language()))));
    RemoveTestItem(menuBar());
    for (QAction *top : menuBar()->actions())
        if (QMenu *menu = top->menu()) connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    ConnectCommands(menuBar());
    UpdateCommandStates();
}

// The menus may be replaced from inside one of their own commands: they go
// once that command has returned.
void CMainFrame::DeleteMenus() {
    for (QAction *top : menuBar()->actions()) {
        menuBar()->removeAction(top);
        if (QMenu *menu = top->menu()) menu->deleteLater();
        else top->deleteLater();
    }
}

// Every command item calls OnCommand with its id.
void CMainFrame::ConnectCommands(QWidget *menu) {
    for (QAction *a : menu->actions()) {
        if (a->menu()) {
            ConnectCommands(a->menu());
        } else if (a->data().isValid()) {
            const int command = a->data().toInt();
            connect(a, &QAction::triggered, this, [this, command] { OnCommand(command); });
        }
    }
}

void CMainFrame::CreateClientArea(PanelFactory factory) {
    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_statusBar = new CStatusPanelBar(m_context.Language(), client);
    column->addWidget(m_statusBar);

    m_splitter = new QSplitter(Qt::Vertical, client);
    m_splitter->setChildrenCollapsible(false);
    m_view = new CTolvaneView(m_context, std::move(factory), m_splitter);
    m_log = new CProcessView(m_context, m_splitter);
    m_log->setMinimumHeight(kLogMinimumHeight);
    m_splitter->addWidget(m_view);
    m_splitter->addWidget(m_log);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->installEventFilter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_bSplitterMoved = true; });
    column->addWidget(m_splitter, 1);
    setCentralWidget(client);
    m_view->setFocus();
}

void CMainFrame::ShowStartingValues() {
    const Settings &s = TheSettings();
    SetPortText(static_cast<int>(s.ComPort));
    SetBaudText(BaudOfIndex(s.BaudRate));
    if (UsesPcscReader(s, m_context.Driver())) SetReaderText(s.PcscReader);
    SetCardTypeText(CurrentCard());
}

void CMainFrame::ShowMaximized() {
    if (const QScreen *screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    showMaximized();
}

int CMainFrame::IdealPanelHeight(int screenHeight) { return (4 * screenHeight - 360) / 5; }

// Until the operator drags the splitter, the upper pane keeps its ideal
// height (as far as the log's minimum allows) and the log takes the rest.
void CMainFrame::ApplyIdealHeights() {
    const int available = m_splitter->height() - m_splitter->handleWidth();
    if (available <= 0) return;
    const int ideal = IdealPanelHeight(platform::host().screenSize().height());
    const int upper = std::clamp(ideal, 0, std::max(0, available - kLogMinimumHeight));
    m_splitter->setSizes({upper, available - upper});
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_splitter && event->type() == QEvent::Resize && !m_bSplitterMoved) ApplyIdealHeights();
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::OnCommand(int command) {
    const int code = CardCodeOfCommand(command);
    if (code >= 0) {
        SelectCardType(code);
        return;
    }
    switch (command) {
    case menucmd::kExit: close(); break;
    case menucmd::kPortSet: ShowPortSettings(); break;
    case menucmd::kConnect: Connect(); break;
    case menucmd::kDisconnect: Disconnect(); break;
    case menucmd::kSetBackground: ChooseBackground(); break;
    case menucmd::kHelpTopic: OpenHelp(); break;
    case menucmd::kAbout: ShowAbout(); break;
    case menucmd::kLanguage: SwitchLanguage(); break;
    default: break;
    }
}

QAction *CMainFrame::FindCommand(int command) const { return FindMenuCommand(menuBar(), command); }

void CMainFrame::SetTitle() {
    setWindowTitle(GetAppInfo(kAppSoftwareName) + kTitleSeparator + CardTypeName(CurrentCard(), m_context.Language()));
}

// Only the current card entry is checkable, so the others show no empty box.
void CMainFrame::SetCardChecked(int code, bool checked) {
    if (QAction *entry = FindCommand(CommandOfCardCode(code))) {
        entry->setCheckable(checked);
        entry->setChecked(checked);
    }
}

void CMainFrame::SelectCardType(int code) {
    const int current = CurrentCard();
    if (current == code) {
        // Choosing the checked entry toggled its mark off; it stays the current card.
        SetCardChecked(code, true);
        return;
    }
    if (current != kSettingsCardType) SetCardChecked(current, false);
    TheSettings().CurCard = static_cast<uint32_t>(code);
    // The outcome of the last panel's operation says nothing about the new one.
    SetHintText(QString());
    ShowCardTypeAtStartup();
}

void CMainFrame::ShowCardTypeAtStartup() {
    const int code = CurrentCard();
    SetTitle();
    SetCardChecked(code, true);
    SetCardTypeText(code);
    m_view->ShowPanel(code);
}

// The status bar keeps the name of the card type shown before.
void CMainFrame::ShowPortSettings() {
    const int current = CurrentCard();
    if (current == kSettingsCardType) return;
    SetCardChecked(current, false);
    TheSettings().CurCard = kSettingsCardType;
    SetHintText(QString());
    SetTitle();
    m_view->ShowSettingsPanel();
}

int CMainFrame::OpenPort() {
    const Settings &s = TheSettings();
    return m_context.Port().Open(m_context.Sink(), static_cast<int>(s.ComPort), BaudOfIndex(s.BaudRate), s.PcscReader);
}

// After an open: a failure is reported as failMessage, with the status
// and what it means ("another program holds the port").
bool CMainFrame::SettlePortState(int status, MsgId failMessage) {
    if (status != 0)
        m_context.ReportErrorText(m_context.Msg(failMessage) + QStringLiteral(": ") +
                                  StatusWithWords(status, m_context.Language()));
    return status == 0;
}

void CMainFrame::ConnectAtStartup() {
    CConnectSplash splash(m_context.Msg(MsgId::Connecting));
    splash.ShowNow();
    // The port owner calls rf_init_com; the start-up's log lists it, and a
    // failure is reported as the port not open.
    DeviceOp op(m_context, DeviceOp::NoPortCheck, DeviceOp::KeepLogAndHint);
    const int status = OpenPort();
    op.record<&CReaderDriver::rf_init_com>(status, CallLog::LogOnly);
    SettlePortState(status, MsgId::PortNotOpen);
}

void CMainFrame::Connect() {
    if (SettlePortState(OpenPort(), MsgId::OpenPortFailed)) m_context.ReportStatusText(m_context.Msg(MsgId::Connected));
}

void CMainFrame::Disconnect() {
    m_context.Port().Close();
    m_context.ReportStatusText(m_context.Msg(MsgId::Disconnected));
}

void CMainFrame::UpdateCommandStates() {
    const bool open = m_context.Port().IsOpen();
    if (QAction *a = FindCommand(menucmd::kConnect)) a->setEnabled(!open);
    if (QAction *a = FindCommand(menucmd::kDisconnect)) a->setEnabled(open);
}

void CMainFrame::ChooseBackground() {
    if (!m_chooseBackground) return;
    const int current = static_cast<int>(TheSettings().CurBitmap);
    const std::optional<int> chosen = m_chooseBackground(m_context, this, current);
    if (!chosen || *chosen == current) return;
    TheSettings().CurBitmap = static_cast<uint32_t>(*chosen);
    m_view->viewport()->update();
}

// The help is an HTML page beside the executable, opened by the desktop's
// default handler; what happens when it is missing is the desktop's affair.
void CMainFrame::OpenHelp() { platform::host().shellOpen(platform::ExecutableDir() + '/' + kHelpFile); }

void CMainFrame::ShowAbout() {
    CAboutDlg about(m_context, this);
    about.exec();
}

void CMainFrame::SwitchLanguage() {
    const uint32_t language = m_context.Language() == 1 ? 0 : 1;
    m_context.SetLanguage(language);
    TheSettings().Language = language; // kept for the next start
    DeleteMenus();
    CreateMenus();
    const int current = CurrentCard();
    if (current != kSettingsCardType) SetCardChecked(current, true);
    m_statusBar->ApplyLanguage(m_context.Language());
    SetHintText(QString());
    ClearLog();
    SetTitle();
    // A panel takes its captions when it is created; the new one shows what
    // the old one showed.
    m_view->ReloadPanel();
}

void CMainFrame::SetHintText(const QString &text) { m_statusBar->SetValueText(CStatusPanelBar::kHintValue, text); }

void CMainFrame::ClearLog() { m_log->ClearLog(); }

void CMainFrame::AddLogLine(const QString &name, int status) { m_log->AddLogLine(name, status); }

void CMainFrame::SetPortText(int port) { m_statusBar->ShowPort(port); }

void CMainFrame::SetReaderText(const QString &name) { m_statusBar->ShowReader(name); }

void CMainFrame::SetBaudText(int bitsPerSecond) {
    m_statusBar->SetValueText(CStatusPanelBar::kBaudValue, QString::number(bitsPerSecond));
}

void CMainFrame::SetCardTypeText(int code) {
    m_statusBar->SetValueText(CStatusPanelBar::kCardTypeValue, CardTypeName(code, m_context.Language()));
}

void CMainFrame::closeEvent(QCloseEvent *event) {
    m_context.Port().Close();
    event->accept();
}
