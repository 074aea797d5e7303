// Accessors of every dialog template; each is defined in its own file
// named after its resource number and listed in TemplateIndex.cpp.
#pragma once

#include "ui/shell/DialogTemplate.h"

const DialogTemplate &Template100(); // about box
const DialogTemplate &Template104(); // Mifare Classic 1K
const DialogTemplate &Template135(); // port and reader settings
const DialogTemplate &Template143(); // Mifare UltraLight
const DialogTemplate &Template153(); // background picture choice
const DialogTemplate &Template157(); // Mifare Classic 4K
const DialogTemplate &Template158(); // raw transceive test
