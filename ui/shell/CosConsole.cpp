#include "ui/shell/CosConsole.h"

#include "platform/Host.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CCosCommandDlg.h"
#include "ui/shell/CResultList.h"
#include "ui/shell/HexCodec.h"
#include "ui/shell/Messages.h"

#include <utility>

CosConsole::CosConsole(CCardPanel &panel, CosConsoleIds ids, QString historyFileName)
    : m_panel(panel), m_ids(ids), m_historyFileName(std::move(historyFileName)) {}

// A panel that was never initialised has not read its file, so it must not
// overwrite it with an empty history. A failed write is not reported.
CosConsole::~CosConsole() {
    if (m_loaded) m_history.Save(HistoryPath());
}

void CosConsole::Init() {
    m_history.Clear();
    m_history.Load(HistoryPath());
    m_loaded = true;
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
    CCosCommandDlg dlg(m_history, &m_panel);
    QObject::connect(&dlg, &CCosCommandDlg::CommandPicked, &m_panel,
                     [this](const QString &text) { SetCommandText(text); });
    dlg.exec();
}

void CosConsole::SetCommandText(const QString &text) { m_panel.SetDlgItemText(m_ids.command, text); }

void CosConsole::ClearResults() {
    if (CResultList *list = Results()) list->ClearLines();
}

std::optional<QByteArray> CosConsole::TakeCommand(int minBytes) {
    const QByteArray command = HexToBytes(m_panel.GetDlgItemText(m_ids.command));
    if (command.size() < minBytes) {
        platform::MessageBox(&m_panel, Msg(MsgId::CosTooShort), QStringLiteral("error"), platform::MB_ICONERROR);
        return std::nullopt;
    }
    m_history.Add(BytesToHex(command).toLatin1());
    return command;
}

void CosConsole::AddResponse(const unsigned char *response, int length) {
    if (CResultList *list = Results()) list->AddLine(BytesToHex(response, length));
}

CResultList *CosConsole::Results() const { return m_panel.Item<CResultList>(m_ids.results); }
