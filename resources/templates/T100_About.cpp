// The about box: four centred lines filled from the application
// information file, and OK.
#include "resources/templates/Templates.h"

const DialogTemplate &Template100() {
    static const DialogTemplate t{
        100, 235, 129,
        {
            {1097, CtlKind::Static, 7, 10, 221, 10, "Tolvane", kCenter},
            {1098, CtlKind::Static, 7, 56, 221, 10, "", kCenter},
            {1099, CtlKind::Static, 7, 67, 221, 10, "", kCenter},
            {1100, CtlKind::Static, 7, 90, 221, 10, "", kCenter},
            {1, CtlKind::Button, 89, 108, 56, 15, "确定"},
        }};
    return t;
}
