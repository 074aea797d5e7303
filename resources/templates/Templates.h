// Accessors of every dialog template; each is defined in its own file
// named after its resource number and listed in TemplateIndex.cpp.
#pragma once

#include "ui/shell/DialogTemplate.h"

const DialogTemplate &Template100(); // about box
const DialogTemplate &Template135(); // port and reader settings
const DialogTemplate &Template153(); // background picture choice
const DialogTemplate &Template158(); // raw transceive test
