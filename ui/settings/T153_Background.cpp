// The background dialog: the list of pictures and the preview beside it.
#include "ui/settings/T153_BackgroundIds.h"

using namespace ids::background;

const DialogTemplate &Template153() {
    static const DialogTemplate t{
        kTemplate, 300, 176,
        {
            {kPictureList, CtlKind::ListBox, 7, 7, 76, 162, ""},
            {kPreviewFrame, CtlKind::Static, 90, 7, 203, 140, ""},
            {kOk, CtlKind::Button, 183, 154, 50, 15, "确定"},
            {kCancel, CtlKind::Button, 243, 154, 50, 15, "取消"},
        }};
    return t;
}
