// Template 141: the SAM panel for any screen other than 640 or 800 pixels wide.
#include "ui/panels/contact/SamParts.h"
#include "ui/panels/contact/SamIds.h"

const DialogTemplate &Template141() {
    static const DialogTemplate t = sam_template::Make(ids::sam::kTemplateWide, 460, 120);
    return t;
}
