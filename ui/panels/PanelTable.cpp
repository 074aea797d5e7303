#include "ui/panels/PanelTable.h"

#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/CTestDlg.h"

// One case per code that has a panel, e.g.
//   case 1: return {new CMifareS50Dlg(104, parent), PanelPlacement::Centred};
//   case 11: return {new CSamDlg(TemplateForScreen(screenWidth, 142, 140, 141), parent),
//                    PanelPlacement::Centred};
// Codes without a case (panels not built yet, unknown codes) have no panel.
PanelChoice CreatePanelForCode(int code, [[maybe_unused]] int screenWidth,
                               [[maybe_unused]] QWidget *parent) {
    switch (code) {
    case 0: return {new CUltraLightDlg(parent), PanelPlacement::Centred};
    case 1: return {new CMifareS50Dlg(parent), PanelPlacement::Centred};
    case 2: return {new CMifareS70Dlg(parent), PanelPlacement::Centred};
    case 25: return {new CTestDlg(parent), PanelPlacement::Centred};
    case 255: return {new CPortSetDlg(parent), PanelPlacement::Centred};
    default: return {};
    }
}

int TemplateForScreen(int screenWidth, int for640, int for800, int otherwise) {
    if (screenWidth == 640) return for640;
    if (screenWidth == 800) return for800;
    return otherwise;
}

PanelPlacement PlacementForScreen(int screenWidth) {
    return screenWidth == 640 || screenWidth == 800 ? PanelPlacement::TemplatePosition
                                                    : PanelPlacement::Centred;
}
