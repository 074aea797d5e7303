// Which panel class, template and placement belong to each card type code:
// the one place that knows every panel. A new panel is one case here.
// The program hands CreatePanelForCode to the host view as its factory.
#pragma once

#include "ui/shell/PanelFactory.h"

// The panel of a code (255: the port settings panel) for a screen this many
// pixels wide; no panel for a code that has none.
PanelChoice CreatePanelForCode(int code, int screenWidth, QWidget *parent);

// Panels that come in three sizes: the template for a 640 or 800 pixel wide
// screen, or for any other width.
int TemplateForScreen(int screenWidth, int for640, int for800, int otherwise);
// Placement of those panels: at the template's position on a 640 or 800
// pixel wide screen, else centred.
PanelPlacement PlacementForScreen(int screenWidth);
