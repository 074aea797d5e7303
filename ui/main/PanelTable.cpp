#include "ui/main/PanelTable.h"

#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/panels/iso14443a/CMifareProDlg.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/panels/iso14443a/CShc1102Dlg.h"
#include "ui/panels/iso14443a/CUltraLightDlg.h"
#include "ui/panels/iso14443b/CAt88rf020Dlg.h"
#include "ui/panels/iso14443b/CTrh1064Dlg.h"
#include "ui/panels/iso14443b/CSr176Dlg.h"
#include "ui/panels/iso14443b/CSrix4kDlg.h"
#include "ui/panels/iso15693/CIso15693Dlg.h"
#include "ui/panels/iso15693/CSrf55vpDlg.h"
#include "ui/settings/CPortSetDlg.h"
#include "ui/settings/CTestDlg.h"
#include "ui/shell/CardTypes.h"

// One case per code that has a panel, e.g.
//   case Code(CardCode::MifareS50): return {new CMifareS50Dlg(parent), PanelPlacement::Centred};
//   case Code(CardCode::Sam): return {new CSamDlg(TemplateForScreen(screenWidth, 142, 140, 141), parent),
//                                     PanelPlacement::Centred};
// Codes without a case (panels not built yet, unknown codes) have no panel.
PanelChoice CreatePanelForCode(int code, int screenWidth,
                               [[maybe_unused]] QWidget *parent) {
    switch (code) {
    case Code(CardCode::UltraLight): return {new CUltraLightDlg(parent), PanelPlacement::Centred};
    case Code(CardCode::MifareS50): return {new CMifareS50Dlg(parent), PanelPlacement::Centred};
    case Code(CardCode::MifareS70): return {new CMifareS70Dlg(parent), PanelPlacement::Centred};
    case Code(CardCode::MifarePro):
    case Code(CardCode::SmartCard):
    case Code(CardCode::MifareDesfire):
        return {new CMifareProDlg(code, TemplateForScreen(screenWidth, ids::mifare_pro::kTemplate640,
                                                          ids::mifare_pro::kTemplate800, ids::mifare_pro::kTemplate),
                                  parent),
                PlacementForScreen(screenWidth)};
    case Code(CardCode::Shc1102): return {new CShc1102Dlg(parent), PanelPlacement::Centred};
    case Code(CardCode::At88rf020):
        return {new CAt88rf020Dlg(TemplateForScreen(screenWidth, ids::at88rf020::kTemplate640,
                                                    ids::at88rf020::kTemplate800, ids::at88rf020::kTemplateOther),
                                  parent),
                PlacementForScreen(screenWidth)};
    case Code(CardCode::Trh1064): return {new CTrh1064Dlg(parent), PanelPlacement::Centred};
    case Code(CardCode::Sr176): return {new CSr176Dlg(parent), PanelPlacement::Centred};
    case Code(CardCode::Srix4k): return {new CSrix4kDlg(parent), PanelPlacement::FillView};
    case Code(CardCode::TagIt): return {new CIso15693Dlg(false, parent), PanelPlacement::Centred};
    case Code(CardCode::IcodeSli): return {new CIso15693Dlg(true, parent), PanelPlacement::Centred};
    case Code(CardCode::Srf55v02p): return {new CSrf55vpDlg(false, parent), PanelPlacement::Centred};
    case Code(CardCode::Srf55v10p): return {new CSrf55vpDlg(true, parent), PanelPlacement::Centred};
    case Code(CardCode::At24c01):
    case Code(CardCode::At24c02):
    case Code(CardCode::At24c04):
    case Code(CardCode::At24c08):
    case Code(CardCode::At24c16):
    case Code(CardCode::At24c32):
    case Code(CardCode::At24c64): return {new CAt24Dlg(code, parent), PanelPlacement::Centred};
    case Code(CardCode::Sam):
        return {new CSamDlg(TemplateForScreen(screenWidth, ids::sam::kTemplate640, ids::sam::kTemplate800,
                                              ids::sam::kTemplateWide),
                            parent),
                PanelPlacement::Centred};
    case Code(CardCode::CpuCard): return {new CCpuCardDlg(parent), PanelPlacement::Centred};
    case Code(CardCode::At88sc1608): return {new CAt1608Dlg(parent), PanelPlacement::FillView};
    case Code(CardCode::Test): return {new CTestDlg(parent), PanelPlacement::Centred};
    case Code(CardCode::Settings): return {new CPortSetDlg(parent), PanelPlacement::Centred};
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
