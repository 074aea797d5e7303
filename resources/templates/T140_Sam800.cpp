// Template 140: the SAM panel for a screen 800 pixels wide.
#include "resources/templates/SamParts.h"
#include "resources/templates/Templates.h"
#include "resources/templates/ids/SamIds.h"

const DialogTemplate &Template140() {
    static const DialogTemplate t = sam_template::Make(ids::sam::kTemplate800, 420, 96);
    return t;
}
