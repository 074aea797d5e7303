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
#pragma once

#include "ui/shell/CCommandHistory.h"
#include "ui/shell/DeviceOp.h"
#include "ui/shell/ReaderSequences.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CCardPanel;
class CResultList;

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
    // minBytes bytes, else message box M31), history, the entry, the
    // response as a new selected line and the success message.
    template <auto Entry>
    void Send(MsgId success, int minBytes = kMinCommandBytes) {
        DeviceOp op;
        if (!op.started()) return;
        const std::optional<QByteArray> command = TakeCommand(minBytes);
        if (!command) return;
        unsigned char response[reader::kAnswerBufferSize] = {};
        unsigned char length = 0;
        const auto *bytes = reinterpret_cast<const unsigned char *>(command->constData());
        if (!op.call<Entry>(kDev, bytes, static_cast<int>(command->size()), response, &length)) return;
        AddResponse(response, length);
        op.succeed(success);
    }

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
    // The field's bytes, added to the history as hex text; nothing (after
    // the M31 box) when there are fewer than minBytes.
    std::optional<QByteArray> TakeCommand(int minBytes);
    void AddResponse(const unsigned char *response, int length);
    CResultList *Results() const;

    CCardPanel &m_panel;
    CosConsoleIds m_ids;
    QString m_historyFileName;
    CCommandHistory m_history;
    bool m_loaded = false;
};
