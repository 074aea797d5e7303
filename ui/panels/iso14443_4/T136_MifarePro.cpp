// Template 136: the ISO 14443-4 CPU card panel for any screen width but 640 and 800 pixels.
#include "ui/panels/iso14443_4/MifareProParts.h"
#include "ui/panels/iso14443_4/T136_MifareProIds.h"

const DialogTemplate &Template136() {
    static const DialogTemplate t = mifare_pro_template::Build(ids::mifare_pro::kTemplate, 480, 260);
    return t;
}
