#include "ui/shell/CosConsole.h"

#include "platform/Host.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"
#include "ui/shell/ShellContext.h"

#include <utility>

CosConsole::CosConsole(CCardPanel &panel, CosConsoleIds ids, QString historyFileName)
    : m_panel(panel), m_ids(ids), m_historyFileName(std::move(historyFileName)) {}

CShellContext &CosConsole::Context() const { return m_panel.Context(); }

// A panel that was never initialised has not read its file, so it must not
// overwrite it with an empty history. A failed write is not reported.
CosConsole::~CosConsole() {
    if (m_loaded) m_history.Save(HistoryPath());
}

void CosConsole::Init() {
    m_history.Clear();
    m_history.Load(HistoryPath());
    m_loaded = true;
    CResultList *list = Results();
    if (list == nullptr) return;
    // Answers are longer than the list is wide: a click shows one whole.
    list->EnableTips();
    m_autoGetResponseAction = new QAction(m_panel.Context().Msg(MsgId::ResultAutoGetResponse), list);
    m_autoGetResponseAction->setCheckable(true);
    QObject::connect(m_autoGetResponseAction, &QAction::toggled, list, [this](bool on) { m_bAutoGetResponse = on; });
    list->AddMenuAction(m_autoGetResponseAction);
}

void CosConsole::SetAutoGetResponse(bool on) {
    m_bAutoGetResponse = on;
    if (m_autoGetResponseAction) m_autoGetResponseAction->setChecked(on);
}

QString CosConsole::HistoryPath() const { return CCommandHistory::FilePath(m_historyFileName); }

bool CosConsole::OnCommand(int id) {
    if (id == m_ids.pickButton) {
        PickCommand();
        return true;
    }
    if (id == m_ids.clearResults) {
        ClearResults();
        return true;
    }
    return false;
}

void CosConsole::PickCommand() {
    CCosCommandDlg dlg(m_panel.Context(), m_history, &m_panel);
    QObject::connect(&dlg, &CCosCommandDlg::CommandPicked, &m_panel,
                     [this](const QString &text) { SetCommandText(text); });
    dlg.exec();
}

// A command from the history file passes the rule pasted hex does, so a
// damaged entry never reaches the card as character codes.
void CosConsole::SetCommandText(const QString &text) {
    const std::optional<QString> digits = HexDigitsOf(text);
    if (!digits) {
        m_panel.Context().ReportRefusedInput(&m_panel, m_panel.Context().Msg(MsgId::PasteNotHex));
        return;
    }
    m_panel.SetDlgItemText(m_ids.command, *digits);
}

void CosConsole::ClearResults() {
    if (CResultList *list = Results()) list->ClearLines();
}

std::optional<QByteArray> CosConsole::TakeCommand(int minBytes) {
    const QByteArray command = HexToBytes(m_panel.GetDlgItemText(m_ids.command));
    if (command.size() < minBytes) {
        m_panel.Context().ReportRefusedInput(&m_panel, m_panel.Context().Msg(MsgId::CosTooShort),
                                             QStringLiteral("error"));
        return std::nullopt;
    }
    m_history.Add(BytesToHex(command).toLatin1());
    return command;
}

namespace {

// "12:04:31  00A4000002 3F00  ->  6F10 9000 (normal processing)": the status
// after the data, except in a DESFire native answer, where it comes first.
QString AnswerLine(const QByteArray &command, const card_answers::Answer &answer, uint32_t language) {
    QStringList shown;
    const QString status = card_answers::StatusText(answer, language);
    if (answer.desfireNative && !answer.status.isEmpty()) shown << status;
    if (!answer.data.isEmpty()) shown << BytesToHex(answer.data);
    if (!answer.desfireNative && !answer.status.isEmpty()) shown << status;
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + BytesToHex(command) +
           QStringLiteral("  ->  ") + shown.join(u' ');
}

} // namespace

card_answers::Answer CosConsole::ShowAnswer(const QByteArray &command, const QByteArray &answer) {
    const card_answers::Answer parts = card_answers::Split(command, answer, m_framing);
    if (CResultList *list = Results()) list->AddAnswerLine(AnswerLine(command, parts, m_panel.Language()), BytesToHex(answer));
    return parts;
}

void CosConsole::ReportAnswer(DeviceOp &op, const card_answers::Answer &answer, MsgId success) {
    switch (card_answers::VerdictOf(answer)) {
    case card_answers::Verdict::Refused:
        op.context().ReportErrorText(op.context().Msg(MsgId::CardRefusedCommand) + QStringLiteral(": ") +
                                     card_answers::StatusText(answer, op.context().Language()));
        return;
    case card_answers::Verdict::Warning:
        op.context().ReportStatusText(op.context().Msg(MsgId::CardAnswerWarning) + QStringLiteral(": ") +
                                      card_answers::StatusText(answer, op.context().Language()));
        return;
    default:
        op.succeed(success);
        return;
    }
}

CResultList *CosConsole::Results() const { return m_panel.Item<CResultList>(m_ids.results); }
