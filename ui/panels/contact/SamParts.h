// The SAM panel's templates hold the same controls at three sizes; this
// builds one of them from its width and the height of its response list.
#pragma once

#include "resources/templates/DialogTemplate.h"

namespace sam_template {

// width: of the panel, in dialog units; listHeight: of the response list.
DialogTemplate Make(int templateId, int width, int listHeight);

} // namespace sam_template
