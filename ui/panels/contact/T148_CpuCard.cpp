// Template 148: the contact CPU card panel. The command row and the reset row
// sit above the response list, all inside the frame the panel draws.
#include "ui/panels/contact/T148_CpuCardIds.h"

using namespace ids::cpu_card;

const DialogTemplate &Template148() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 352, 222,
        {
            {kCardGroup, CtlKind::GroupBox, 7, 7, 338, 206, ""},
            {kCommandLabel, CtlKind::Static, 16, 26, 56, 10, ""},
            {kCommand, CtlKind::HexEdit, 74, 24, 196, 14, ""},
            {kPickCommand, CtlKind::Button, 272, 24, 14, 14, "..."},
            {kSend, CtlKind::Button, 290, 23, 46, 16, ""},
            {kAtrLabel, CtlKind::Static, 16, 46, 56, 10, ""},
            {kAtr, CtlKind::Edit, 74, 44, 212, 14, "", kReadOnly},
            {kReset, CtlKind::Button, 290, 43, 46, 16, ""},
            {kResultsLabel, CtlKind::Static, 16, 66, 56, 10, ""},
            {kResults, CtlKind::ResultList, 16, 78, 320, 106, ""},
            {kClearResults, CtlKind::Button, 282, 189, 54, 16, ""},
        }}, kCaptions);
    return t;
}
