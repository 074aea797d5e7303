// The one virtual reader of the process, behind every entry point.
#pragma once

#include "driver/src/TypeAFunctions.h"
#include "driver/src/VirtualReader.h"

namespace vorlix {

VirtualReader &theReader();
TypeAFunctions &theTypeA();

} // namespace vorlix
