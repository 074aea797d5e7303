// Every dialog template, in one list. Each is defined in its own file named
// after its resource number (T104_MifareS50.cpp defines Template104); the
// index that FindTemplate searches is built from this list, so a new
// template is one file and one line here.
#pragma once

#include "resources/templates/DialogTemplate.h"

#define TOLVANE_TEMPLATES(X)                     \
    X(100) /* about box */                       \
    X(104) /* Mifare Classic 1K */               \
    X(132) /* AT88RF020, 800 pixel screen */     \
    X(133) /* AT88RF020, other screens */        \
    X(134) /* AT88RF020, 640 pixel screen */     \
    X(135) /* port and reader settings */        \
    X(136) /* ISO 14443-4 CPU cards */           \
    X(137) /* COS command history */             \
    X(138) /* ISO 14443-4 CPU cards, 800 px */   \
    X(139) /* ISO 14443-4 CPU cards, 640 px */   \
    X(140) /* SAM, 800-pixel screen */           \
    X(141) /* SAM, other screens */              \
    X(142) /* SAM, 640-pixel screen */           \
    X(143) /* Mifare UltraLight */               \
    X(144) /* SR176 */                           \
    X(145) /* SRIX4K */                          \
    X(146) /* ISO 15693: I.CODE SLI and Tag_it */ \
    X(148) /* contact CPU card */                \
    X(150) /* AT24Cxx memory cards */            \
    X(151) /* AT88SC1608 */                      \
    X(153) /* background picture choice */       \
    X(154) /* SHC1102 */                         \
    X(156) /* SRF55V02P and SRF55V10P */         \
    X(157) /* Mifare Classic 4K */               \
    X(158) /* raw transceive test */             \
    X(159) /* TRH1064 */                         \
    X(160) /* Mifare Classic key search */       \
    X(161) /* Mifare Classic access conditions */

#define TOLVANE_DECLARE_TEMPLATE_(n) const DialogTemplate &Template##n();
TOLVANE_TEMPLATES(TOLVANE_DECLARE_TEMPLATE_)
#undef TOLVANE_DECLARE_TEMPLATE_
