// Template 138: the ISO 14443-4 CPU card panel for a screen 800 pixels wide.
#include "ui/panels/iso14443_4/MifareProParts.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"

const DialogTemplate &Template138() {
    static const DialogTemplate t = mifare_pro_template::Build(ids::mifare_pro::kTemplate800, 420, 240);
    return t;
}
