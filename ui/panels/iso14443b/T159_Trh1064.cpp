// Template 159: the TRH1064 panel. The serial number, key and page choice
// on top; below them the four pages, each with the indicators of its access
// rights on its right (page 3 has two rows of them).
#include "ui/panels/iso14443b/T159_Trh1064Ids.h"

using namespace ids::trh1064;

// Built on the first call and kept in a function-local static, so each later call returns the same
// template; the language runs that initialisation once even when several callers arrive first
// together.
const DialogTemplate &Template159() {
    // A 348 by 238 panel: the top three rows stand 18 apart; page 1's five fields stack 16 apart
    // from 98 to 162, ending at 176, so page 2 starts at 182, and page 3's second row of
    // indicators sits 16 below its first. Labels sit one unit lower than their 14-high fields,
    // being 12 high; the indicator columns at 174, 230 and 286 are 56 apart for boxes 54 wide; and
    // the byte header shares the page fields' left edge and width.
    static const DialogTemplate t = WithCaptions({
        kTemplate, 348, 238,
        {
            {kSerialLabel, CtlKind::Static, 8, 9, 56, 12, ""},
            {kSerial, CtlKind::HexEdit, 66, 8, 100, 14, "", kNone, kFieldSize},
            {kSearchCard, CtlKind::Button, 174, 8, 60, 14, ""},
            {kKeyLabel, CtlKind::Static, 8, 27, 56, 12, ""},
            {kKey, CtlKind::HexEdit, 66, 26, 100, 14, "", kNone, kFieldSize},
            {kAuthenticate, CtlKind::Button, 174, 26, 60, 14, ""},
            {kPageListLabel, CtlKind::Static, 8, 45, 56, 12, ""},
            {kPageList, CtlKind::ComboList, 66, 44, 50, 14, ""},
            {kRead, CtlKind::Button, 174, 44, 60, 14, ""},
            {kWrite, CtlKind::Button, 240, 44, 60, 14, ""},
            {kByteHeader, CtlKind::Static, 66, 66, 100, 10, "", kCenter},
            {kPage0Label, CtlKind::Static, 8, 79, 56, 12, ""},
            {kPage0, CtlKind::HexEdit, 66, 78, 100, 14, "", kNone, kFieldSize},
            {kPage0FreeRead, CtlKind::CheckBox, 174, 79, 54, 12, ""},
            {kPage0FreeWrite, CtlKind::CheckBox, 230, 79, 54, 12, ""},
            {kPage1Label, CtlKind::Static, 8, 99, 56, 12, ""},
            {kPage1Row0, CtlKind::HexEdit, 66, 98, 100, 14, "", kNone, kFieldSize},
            {kPage1Row1, CtlKind::HexEdit, 66, 114, 100, 14, "", kNone, kFieldSize},
            {kPage1Row2, CtlKind::HexEdit, 66, 130, 100, 14, "", kNone, kFieldSize},
            {kPage1Row3, CtlKind::HexEdit, 66, 146, 100, 14, "", kNone, kFieldSize},
            {kPage1Row4, CtlKind::HexEdit, 66, 162, 100, 14, "", kNone, kFieldSize},
            {kPage1FreeRead, CtlKind::CheckBox, 174, 99, 54, 12, ""},
            {kPage1FreeWrite, CtlKind::CheckBox, 230, 99, 54, 12, ""},
            {kPage2Label, CtlKind::Static, 8, 183, 56, 12, ""},
            {kPage2, CtlKind::HexEdit, 66, 182, 100, 14, "", kNone, kFieldSize},
            {kPage2FreeRead, CtlKind::CheckBox, 174, 183, 54, 12, ""},
            {kPage2FreeWrite, CtlKind::CheckBox, 230, 183, 54, 12, ""},
            {kPage2Key, CtlKind::CheckBox, 286, 183, 54, 12, ""},
            {kPage3Label, CtlKind::Static, 8, 203, 56, 12, ""},
            {kPage3, CtlKind::HexEdit, 66, 202, 100, 14, "", kNone, kFieldSize},
            {kPage3FreeRead, CtlKind::CheckBox, 174, 203, 54, 12, ""},
            {kPage3FreeWrite, CtlKind::CheckBox, 230, 203, 54, 12, ""},
            {kPage3AuthDecrement, CtlKind::CheckBox, 174, 219, 54, 12, ""},
            {kPage3AuthRead, CtlKind::CheckBox, 230, 219, 54, 12, ""},
            {kPage3AuthWrite, CtlKind::CheckBox, 286, 219, 54, 12, ""},
        }}, kCaptions);
    // Returns a reference to that static object, which lives until the program ends.
    return t;
}
