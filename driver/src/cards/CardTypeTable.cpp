// The card-type table: one line per type of the built-in families. A new
// family adds its folder, its include and its lines here.
#include "driver/src/cards/at24/At24Family.h"
#include "driver/src/cards/at88rf020/At88rf020Family.h"
#include "driver/src/cards/at88sc1608/At1608Family.h"
#include "driver/src/cards/classic/ClassicFamily.h"
#include "driver/src/cards/iso15693/LabelFamily.h"
#include "driver/src/cards/shc1102/Shc1102Family.h"
#include "driver/src/cards/shortrange/ShortRangeFamily.h"
#include "driver/src/cards/trh1064/Trh1064Family.h"
#include "driver/src/cards/ultralight/UltraLightFamily.h"

namespace vorlix {

std::vector<CardTypeInfo> builtInCardTypes() {
    return {
        classicCardType(kMifare1K),
        classicCardType(kMifare4K),
        ultraLightCardType(),
        at24CardType(kAt24C01),
        at24CardType(kAt24C02),
        at24CardType(kAt24C04),
        at24CardType(kAt24C08),
        at24CardType(kAt24C16),
        at24CardType(kAt24C32),
        at24CardType(kAt24C64),
        at1608CardType(),
        shc1102CardType(),
        labelCardType(kIcodeSli),
        labelCardType(kTagIt),
        labelCardType(kSrf55v02p),
        labelCardType(kSrf55v10p),
        at88rf020CardType(),
        shortRangeCardType(kSr176),
        shortRangeCardType(kSrix4k),
        trh1064CardType(),
    };
}

} // namespace vorlix
