// CPanelState: what a panel's controls show, taken by control id, so that a
// panel made anew (in the other language) shows it again: the texts of its
// fields, its hex views with their page and edits, its lists, its choices
// and switches, its card memories (bytes, known and changed, by their key)
// and what the panel keeps beside them (CCardPanel::KeepState). What the
// panel keeps only in members follows from the choices, which are given
// back as the operator would make them.
#pragma once

#include "ui/shell/CCardMemory.h"
#include "ui/shell/CCardPanel.h"
#include "ui/shell/CHexImage.h"

#include <QString>
#include <QStringList>

#include <vector>

class CPanelState {
public:
    static CPanelState Capture(CCardPanel &panel);
    // Gives the state back to the controls of the same ids; controls the
    // new panel lacks, or of another kind, are passed over.
    void RestoreInto(CCardPanel &panel) const;

private:
    enum class Kind { Choice, Switch, Bar, Text, PlainText, HexView, List, ResultList };
    struct Control {
        int id = 0;
        Kind kind = Kind::Text;
        int value = 0;             // choice index, bar value, switch (0/1), caret of a hex view
        QString text;              // field text
        CHexImage image;           // hex view
        QStringList lines;         // list lines
        QStringList answers;       // result list: the bare answer of each line
        std::vector<int> selected; // list rows selected
    };
    std::vector<Control> m_controls;
    std::vector<std::pair<std::string, CCardMemory>> m_memories;
    CCardPanel::KeptState m_kept;
};
