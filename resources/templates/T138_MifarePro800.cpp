// Template 138: the ISO 14443-4 CPU card panel for a screen 800 pixels wide.
#include "resources/templates/MifareProParts.h"
#include "resources/templates/Templates.h"
#include "resources/templates/ids/T136_MifareProIds.h"

const DialogTemplate &Template138() {
    static const DialogTemplate t = mifare_pro_template::Build(ids::mifare_pro::kTemplate800, 420, 240);
    return t;
}
