// The controls of the ISO 14443-4 CPU card panel, laid out for one size:
// templates 136, 138 and 139 hold the same controls and differ only in
// their width and height.
#pragma once

#include "resources/templates/DialogTemplate.h"

namespace mifare_pro_template {

// The panel's template of that number, width and height (dialog units).
DialogTemplate Build(int templateId, int width, int height);

} // namespace mifare_pro_template
