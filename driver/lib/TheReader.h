// The one virtual reader of the process, behind every entry point.
#pragma once

#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/reader/VirtualReader.h"

namespace vorlix {

VirtualReader &theReader();
TypeAFunctions &theTypeA();

} // namespace vorlix
