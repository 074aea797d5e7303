// The background dialog: the list of pictures and the preview beside it.
#include "resources/templates/Templates.h"

const DialogTemplate &Template153() {
    static const DialogTemplate t{
        153, 300, 176,
        {
            {1062, CtlKind::ListBox, 7, 7, 76, 162, ""},
            {312, CtlKind::Static, 90, 7, 203, 140, ""},
            {1, CtlKind::Button, 183, 154, 50, 15, "确定"},
            {2, CtlKind::Button, 243, 154, 50, 15, "取消"},
        }};
    return t;
}
