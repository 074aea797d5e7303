// The about box: four centred lines filled from the application
// information file, and OK.
#include "ui/shell/T100_AboutIds.h"

using namespace ids::about;

const DialogTemplate &Template100() {
    static const DialogTemplate t{
        kTemplate, 235, 129,
        {
            {kVersion, CtlKind::Static, 7, 10, 221, 10, "Tolvane", kCenter},
            {kCompany, CtlKind::Static, 7, 56, 221, 10, "", kCenter},
            {kWebsite, CtlKind::Static, 7, 67, 221, 10, "", kCenter},
            {kCopyright, CtlKind::Static, 7, 90, 221, 10, "", kCenter},
            {kOk, CtlKind::Button, 89, 108, 56, 15, "确定"},
        }};
    return t;
}
