// The card-type table: one line per type of the built-in families. A new
// family adds its folder, its include and its lines here.
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"

namespace vorlix {

std::vector<CardTypeInfo> builtInCardTypes() {
    return {
        classicCardType(kMifare1K),
        classicCardType(kMifare4K),
        ultraLightCardType(),
    };
}

} // namespace vorlix
