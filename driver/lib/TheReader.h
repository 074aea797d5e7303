// The one virtual reader of the process, behind every entry point.
#pragma once

#include "driver/src/air/MemoryCardFunctions.h"
#include "driver/src/air/ShortRangeFunctions.h"
#include "driver/src/air/SlotFunctions.h"
#include "driver/src/air/TypeAFunctions.h"
#include "driver/src/air/TypeBFunctions.h"
#include "driver/src/air/TypeBMemoryFunctions.h"
#include "driver/src/air/VicinityFunctions.h"
#include "driver/src/reader/VirtualReader.h"

namespace vorlix {

VirtualReader &theReader();
TypeAFunctions &theTypeA();
TypeBFunctions &theTypeB();
TypeBMemoryFunctions &theTypeBMemory();
ShortRangeFunctions &theShortRange();
VicinityFunctions &theVicinity();
SlotFunctions &theSlots();
MemoryCardFunctions &theMemoryCards();

} // namespace vorlix
