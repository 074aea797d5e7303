// Template 140: the SAM panel for a screen 800 pixels wide.
#include "ui/panels/contact/SamParts.h"
#include "ui/panels/contact/SamIds.h"

const DialogTemplate &Template140() {
    static const DialogTemplate t = sam_template::Make(ids::sam::kTemplate800, 420, 96);
    return t;
}
