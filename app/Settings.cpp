#include "app/Settings.h"

namespace {
constinit Settings g_settings;
} // namespace

Settings &TheSettings() { return g_settings; }
