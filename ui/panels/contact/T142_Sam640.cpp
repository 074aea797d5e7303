// Template 142: the SAM panel for a screen 640 pixels wide.
#include "ui/panels/contact/SamParts.h"
#include "ui/panels/contact/SamIds.h"

const DialogTemplate &Template142() {
    static const DialogTemplate t = sam_template::Make(ids::sam::kTemplate640, 372, 70);
    return t;
}
