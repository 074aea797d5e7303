// The AT88RF020 panel comes in three template sizes with the same controls:
// the operation rows on top, then the page fields in as many columns as the
// size allows.
#pragma once

#include "resources/templates/DialogTemplate.h"

namespace at88rf020_template {

// The template numbered id with the 32 pages in this many columns.
DialogTemplate Build(int id, int pageColumns);

} // namespace at88rf020_template
