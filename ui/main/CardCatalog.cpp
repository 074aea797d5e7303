#include "ui/main/CardCatalog.h"

#include "ui/panels/contact/CAt1608Dlg.h"
#include "ui/panels/contact/CAt24Dlg.h"
#include "ui/panels/contact/CCpuCardDlg.h"
#include "ui/panels/contact/CSamDlg.h"
#include "ui/panels/iso14443_4/CMifareProDlg.h"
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

namespace {
// Panel makers, one per panel class; the row passes its code.
PanelChoice MakeUltraLight(const PanelRequest &r) { return {new CUltraLightDlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeMifareS50(const PanelRequest &r) { return {new CMifareS50Dlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeMifareS70(const PanelRequest &r) { return {new CMifareS70Dlg(r.parent), PanelPlacement::Centred}; }
// The ISO 14443-4 panel serves type A and type B cards alike.
PanelChoice MakeIso14443_4(const PanelRequest &r) {
    using namespace ids::mifare_pro;
    return {new CMifareProDlg(r.code, TemplateForScreen(r.screenWidth, kTemplate640, kTemplate800, kTemplate), r.parent),
            PlacementForScreen(r.screenWidth)};
}
PanelChoice MakeShc1102(const PanelRequest &r) { return {new CShc1102Dlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeAt88rf020(const PanelRequest &r) {
    using namespace ids::at88rf020;
    return {new CAt88rf020Dlg(TemplateForScreen(r.screenWidth, kTemplate640, kTemplate800, kTemplateOther), r.parent),
            PlacementForScreen(r.screenWidth)};
}
PanelChoice MakeTrh1064(const PanelRequest &r) { return {new CTrh1064Dlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSr176(const PanelRequest &r) { return {new CSr176Dlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSrix4k(const PanelRequest &r) { return {new CSrix4kDlg(r.parent), PanelPlacement::FillView}; }
PanelChoice MakeTagIt(const PanelRequest &r) { return {new CIso15693Dlg(false, r.parent), PanelPlacement::Centred}; }
PanelChoice MakeIcodeSli(const PanelRequest &r) { return {new CIso15693Dlg(true, r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSrf55v02p(const PanelRequest &r) { return {new CSrf55vpDlg(false, r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSrf55v10p(const PanelRequest &r) { return {new CSrf55vpDlg(true, r.parent), PanelPlacement::Centred}; }
PanelChoice MakeAt24(const PanelRequest &r) { return {new CAt24Dlg(r.code, r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSam(const PanelRequest &r) {
    using namespace ids::sam;
    return {new CSamDlg(TemplateForScreen(r.screenWidth, kTemplate640, kTemplate800, kTemplateWide), r.parent),
            PanelPlacement::Centred};
}
PanelChoice MakeCpuCard(const PanelRequest &r) { return {new CCpuCardDlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeAt88sc1608(const PanelRequest &r) { return {new CAt1608Dlg(r.parent), PanelPlacement::FillView}; }
PanelChoice MakeTest(const PanelRequest &r) { return {new CTestDlg(r.parent), PanelPlacement::Centred}; }
PanelChoice MakeSettings(const PanelRequest &r) { return {new CPortSetDlg(r.parent), PanelPlacement::Centred}; }

using enum MenuGroup;

// Card menu groups in menu order; within a group, the rows' order is the
// menu's. Note the space in "Mifare_ Std S70" and the trailing one of
// "Mifare_Pro(X) ": the names are shown as they have always been.
const CardType kCards[] = {
    {Code(CardCode::Shc1102), 32802, Iso14443A, "SHC1102", "SHC1102", &MakeShc1102},
    {Code(CardCode::UltraLight), 32787, Iso14443A, "Mifare_UltraLight", "Mifare_UltraLight", &MakeUltraLight},
    {Code(CardCode::MifareS50), 32774, Iso14443A, "Mifare_Std S50", "Mifare_Std S50", &MakeMifareS50},
    {Code(CardCode::MifareS70), 32810, Iso14443A, "Mifare_Std S70", "Mifare_ Std S70", &MakeMifareS70},
    {Code(CardCode::MifareDesfire), 32813, Iso14443A, "Mifare_DesFire", "Mifare_DesFire", &MakeIso14443_4},
    {Code(CardCode::MifarePro), 32786, Iso14443A, "Mifare_Pro(X)", "Mifare_Pro(X) ", &MakeIso14443_4},
    {Code(CardCode::Sr176), 32788, Iso14443B, "SR176", "SR176", &MakeSr176},
    {Code(CardCode::Srix4k), 32789, Iso14443B, "SRIX4K", "SRIX4K", &MakeSrix4k},
    {Code(CardCode::At88rf020), 32776, Iso14443B, "AT88RF020", "AT88RF020", &MakeAt88rf020},
    {Code(CardCode::SmartCard), 32811, Iso14443B, "SmartCard", "SmartCard", &MakeIso14443_4},
    {Code(CardCode::Trh1064), 32815, Iso14443B, "TRH1064", "TRH1064", &MakeTrh1064},
    {Code(CardCode::IcodeSli), 32812, Iso15693, "I.CODE SLI", "I.CODE SLI", &MakeIcodeSli},
    {Code(CardCode::TagIt), 32790, Iso15693, "Tag_it", "Tag_it", &MakeTagIt},
    {Code(CardCode::Srf55v02p), 32804, Iso15693, "SRF55V02P", "SRF55V02P", &MakeSrf55v02p},
    {Code(CardCode::Srf55v10p), 32805, Iso15693, "SRF55V10P", "SRF55V10P", &MakeSrf55v10p},
    {Code(CardCode::At88sc1608), 32800, Iso7816, "AT88SC1608", "AT88SC1608", &MakeAt88sc1608},
    {Code(CardCode::CpuCard), 32792, Iso7816, "CPU 卡", "CPU Card", &MakeCpuCard},
    {Code(CardCode::At24c01), 32793, At24, "AT24C01", "AT24C01", &MakeAt24},
    {Code(CardCode::At24c02), 32794, At24, "AT24C02", "AT24C02", &MakeAt24},
    {Code(CardCode::At24c04), 32795, At24, "AT24C04", "AT24C04", &MakeAt24},
    {Code(CardCode::At24c08), 32796, At24, "AT24C08", "AT24C08", &MakeAt24},
    {Code(CardCode::At24c16), 32797, At24, "AT24C16", "AT24C16", &MakeAt24},
    {Code(CardCode::At24c32), 32798, At24, "AT24C32", "AT24C32", &MakeAt24},
    {Code(CardCode::At24c64), 32799, At24, "AT24C64", "AT24C64", &MakeAt24},
    {Code(CardCode::Sam), 32780, MenuGroup::Sam, "SAM", "SAM", &MakeSam},
    {Code(CardCode::Test), 32814, SetMenu, "test", "Test", &MakeTest},
    {Code(CardCode::Settings), 0, None, "设置", "Port Set", &MakeSettings},
};
} // namespace

std::span<const CardType> TolvaneCards() { return kCards; }

PanelChoice CreatePanelForCode(int code, int screenWidth, QWidget *parent) {
    for (const CardType &row : kCards)
        if (row.code == code) return row.make({code, screenWidth, parent});
    return {};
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
