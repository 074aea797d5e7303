// Accessors of every dialog template; each is defined in its own file
// named after its resource number and listed in TemplateIndex.cpp.
#pragma once

#include "ui/shell/DialogTemplate.h"
