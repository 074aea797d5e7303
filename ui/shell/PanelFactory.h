// How the host view obtains the panel of a card type code. The panel classes
// live above the shell, so the program hands the view a factory.
#pragma once

#include <functional>

class CCardPanel;
class QWidget;

enum class PanelPlacement {
    Centred,          // centred on the main window's client width, template's vertical position
    FillView,         // sized to the view, then the panel's LayoutForScreen
    TemplatePosition, // left where the template puts it
};

struct PanelChoice {
    CCardPanel *panel = nullptr; // constructed, window not yet created; nullptr: no panel
    PanelPlacement placement = PanelPlacement::Centred;
};

// code: card type code (255 = settings panel); screenWidth: the display's width in pixels.
using PanelFactory = std::function<PanelChoice(int code, int screenWidth, QWidget *parent)>;
