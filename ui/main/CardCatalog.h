// The card catalog: one row per card code with its menu entry, its name and
// the maker of its panel (class, template and placement): the one place
// that knows every panel. A new card type is one row here. The program
// hands the rows to the shell (UseCardCatalog) and CreatePanelForCode to the
// host view as its factory.
#pragma once

#include "ui/shell/CardTypes.h"

#include <span>

// Every row, card menu groups in menu order, then the test and settings panels.
std::span<const CardType> TolvaneCards();

// The panel of a code (255: the port settings panel) for a screen this many
// pixels wide, made by the code's row; no panel for a code without a row.
PanelChoice CreatePanelForCode(int code, int screenWidth, QWidget *parent);

// Panels that come in three sizes: the template for a 640 or 800 pixel wide
// screen, or for any other width.
int TemplateForScreen(int screenWidth, int for640, int for800, int otherwise);
// Placement of those panels: at the template's position on a 640 or 800
// pixel wide screen, else centred.
PanelPlacement PlacementForScreen(int screenWidth);
