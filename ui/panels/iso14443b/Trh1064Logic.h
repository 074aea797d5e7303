// Card logic of the TRH1064 panel, apart from any widget: the access
// rights that the configuration byte (the last byte of page 0) gives each
// page, and the fields and size of each page.
#pragma once

#include "ui/shell/Messages.h"

#include <vector>

namespace trh1064 {

// The access-right indicators checked for configuration byte c; every
// other indicator is unchecked.
std::vector<int> CheckedAccessBoxes(unsigned char config);

// The fields of a page, in byte order (page 1 is five rows of 8 bytes).
std::vector<int> FieldsOf(int page);
// Bytes in a page: 8, or 40 for page 1.
int SizeOf(int page);
// The message asking for a page's whole size (M65 to M68).
MsgId SizeMessageOf(int page);

} // namespace trh1064
