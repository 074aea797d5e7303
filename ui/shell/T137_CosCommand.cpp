// Template 137: the COS command dialog. The commands sent before fill the
// list; the two buttons sit under its right edge.
#include "ui/shell/T137_CosCommandIds.h"

using namespace ids::cos_command;

const DialogTemplate &Template137() {
    static const DialogTemplate t = WithCaptions({
        kTemplate, 240, 170,
        {
            {kHistory, CtlKind::ResultList, 7, 7, 226, 134, ""},
            {kClearHistory, CtlKind::Button, 112, 148, 64, 16, ""},
            {kExit, CtlKind::Button, 181, 148, 52, 16, ""},
        }}, kCaptions);
    return t;
}
