#include "app/Settings.h"

namespace {
// Constant-initialized, so g_nLanguage is bound before any other static
// initializer could read it.
constinit Settings g_settings;
} // namespace

Settings &TheSettings() { return g_settings; }

constinit uint32_t &g_nLanguage = g_settings.Language;
