// Template 134: the AT88RF020 panel for a screen 640 pixels wide: pages in two columns.
#include "ui/panels/iso14443b/At88rf020Parts.h"
#include "ui/panels/iso14443b/T132_At88rf020Ids.h"

const DialogTemplate &Template134() {
    static const DialogTemplate t = at88rf020_template::Build(ids::at88rf020::kTemplate640, 2);
    return t;
}
