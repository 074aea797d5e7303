// CosConsole: the part every COS command panel shares. It owns the panel's
// command history (read from its file when the panel initialises, written
// back when the panel goes), and works the panel's command field, the
// button that opens the COS command dialog, the response list and its clear
// button, all found by id. A command that passes the length check enters
// the history before it is sent, so a failed command is remembered too.
//
//   CosConsole m_console{*this, {kCommand, kPick, kResults, kClear}, "cpubooks.j"};
//   OnInitDialog: m_console.Init();
//   OnCommand:    if (m_console.OnCommand(id)) return;
//   Send:         m_console.Send<&CReaderDriver::smartcard_cos>(MsgId::Ok);
//
// Each answer is listed with its command and time, its status split off and
// explained; a refusal by the card is the operation's outcome on the hint line.
#pragma once

#include "ui/shell/CCommandHistory.h"
#include "ui/shell/CardAnswers.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/ReaderSequences.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CCardPanel;
class CShellContext;
class CResultList;
class QAction;

struct CosConsoleIds {
    int command;      // hex field holding the command
    int pickButton;   // opens the COS command dialog
    int results;      // CResultList, one line per response
    int clearResults; // empties the list
};

class CosConsole {
public:
    // The shortest command the panels send unless told otherwise.
    static constexpr int kMinCommandBytes = 5;

    CosConsole(CCardPanel &panel, CosConsoleIds ids, QString historyFileName);
    // Writes the history back to its file, once Init has read it.
    ~CosConsole();
    CosConsole(const CosConsole &) = delete;
    CosConsole &operator=(const CosConsole &) = delete;

    // Reads the history file (a missing one gives an empty history).
    void Init();
    // Handles a click on the pick or clear button; false for another id.
    bool OnCommand(int id);

    // One Send operation: port check, the command from the field (at least
    // minBytes bytes, else message box M31), history, the entry, the answer
    // as a new selected line with the command, the time and the status in
    // words, GET RESPONSE after a 61xx when asked for, and the outcome: the
    // success message, or what the card's status says when it refused.
    template <auto Entry>
    void Send(MsgId success, int minBytes = kMinCommandBytes) {
        DeviceOp op(Context());
        if (!op.started()) return;
        const std::optional<QByteArray> command = TakeCommand(minBytes);
        if (!command) return;
        std::optional<QByteArray> answer = Exchange<Entry>(op, *command);
        if (!answer) return;
        card_answers::Answer parts = ShowAnswer(*command, *answer);
        for (int round = 0; m_bAutoGetResponse && round < kMaxGetResponses; ++round) {
            const QByteArray getResponse = card_answers::GetResponseFor(*command, parts);
            if (getResponse.isEmpty()) break;
            answer = Exchange<Entry>(op, getResponse);
            if (!answer) return;
            parts = ShowAnswer(getResponse, *answer);
        }
        ReportAnswer(op, parts, success);
    }

    // How the card frames its status (the DESFire-class card has its own).
    void SetFraming(card_answers::Framing framing) { m_framing = framing; }
    // Whether a 61xx answer is followed by GET RESPONSE at once (off at first).
    void SetAutoGetResponse(bool on);
    bool AutoGetResponse() const { return m_bAutoGetResponse; }

    // Opens the COS command dialog modally over this history; a picked
    // command lands in the command field.
    void PickCommand();
    void SetCommandText(const QString &text);
    void ClearResults();

    CCommandHistory &History() { return m_history; }
    const CCommandHistory &History() const { return m_history; }
    // Where the history is kept.
    QString HistoryPath() const;

private:
    // The panel's context (the panel is only declared here).
    CShellContext &Context() const;
    // The field's bytes, added to the history as hex text; nothing (after
    // the M31 box) when there are fewer than minBytes.
    std::optional<QByteArray> TakeCommand(int minBytes);
    template <auto Entry>
    std::optional<QByteArray> Exchange(DeviceOp &op, const QByteArray &command) {
        unsigned char response[reader::kAnswerBufferSize] = {};
        unsigned char length = 0;
        const auto *bytes = reinterpret_cast<const unsigned char *>(command.constData());
        if (!op.call<Entry>(kDev, bytes, static_cast<int>(command.size()), response, &length)) return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(response), length);
    }
    // Adds the line of one exchange to the list; the answer's parts.
    card_answers::Answer ShowAnswer(const QByteArray &command, const QByteArray &answer);
    void ReportAnswer(DeviceOp &op, const card_answers::Answer &answer, MsgId success);
    CResultList *Results() const;

    // Enough for any answer a reader buffer holds, and a bound for a card
    // that keeps announcing more.
    static constexpr int kMaxGetResponses = 8;

    CCardPanel &m_panel;
    CosConsoleIds m_ids;
    QString m_historyFileName;
    CCommandHistory m_history;
    bool m_loaded = false;
    card_answers::Framing m_framing = card_answers::Framing::Iso7816;
    bool m_bAutoGetResponse = false;
    QAction *m_autoGetResponseAction = nullptr; // in the result list's menu
};
