// Template 133: the AT88RF020 panel for screens other than 640 or 800 pixels wide: pages in four columns.
#include "ui/panels/iso14443b/At88rf020Parts.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"

const DialogTemplate &Template133() {
    static const DialogTemplate t = at88rf020_template::Build(ids::at88rf020::kTemplateOther, 4);
    return t;
}
