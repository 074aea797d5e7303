// Templates 104, 157 and 143: every control of the panels' tables with its
// id, kind and byte limit; nothing overlapping and nothing outside the
// panel; each window's controls inside its frame; radio groups per window.
#include "QStringPrinter.h"
#include "resources/templates/Templates.h"
#include "ui/panels/iso14443a/CMifareS50Dlg.h"
#include "ui/panels/iso14443a/CMifareS70Dlg.h"
#include "ui/shell/DialogTemplate.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Expected {
    int id;
    CtlKind kind;
    int limit; // -1: any
};

std::vector<Expected> Many(const std::vector<int> &ids, CtlKind kind, int limit = -1) {
    std::vector<Expected> out;
    for (int id : ids) out.push_back({id, kind, limit});
    return out;
}

void Add(std::vector<Expected> &to, const std::vector<Expected> &more) { to.insert(to.end(), more.begin(), more.end()); }

struct WindowIds {
    int group, sectorList, blockList;
    std::vector<int> rows;
    int keyA, access, keyB, radioA, radioB, key, read, write;
};

std::vector<Expected> WindowControls(const WindowIds &w) {
    std::vector<Expected> out;
    Add(out, Many({w.group}, CtlKind::GroupBox));
    Add(out, Many({w.sectorList, w.blockList}, CtlKind::ComboList));
    Add(out, Many(w.rows, CtlKind::HexEdit, 16));
    Add(out, Many({w.keyA, w.keyB, w.key}, CtlKind::HexEdit, 6));
    Add(out, Many({w.access}, CtlKind::HexEdit, 4));
    Add(out, Many({w.radioA, w.radioB}, CtlKind::Radio));
    Add(out, Many({w.read, w.write}, CtlKind::Button));
    return out;
}

std::vector<Expected> PurseControls(int idle, int halt, int hexLabel) {
    std::vector<Expected> out;
    Add(out, Many({1049}, CtlKind::HexEdit));
    Add(out, Many({1010, idle, halt, 1056, 1057, 1059, 1060}, CtlKind::Button));
    Add(out, Many({1110}, CtlKind::GroupBox));
    Add(out, Many({1050, 1058}, CtlKind::ComboList));
    Add(out, Many({1051, 1052}, CtlKind::Radio));
    Add(out, Many({1053}, CtlKind::HexEdit, 6));
    Add(out, Many({1054}, CtlKind::DecimalEdit, 11));
    Add(out, Many({1055}, CtlKind::HexEdit, 4));
    Add(out, Many({1097, 1109, 1098, 1108, hexLabel}, CtlKind::Static));
    return out;
}

const WindowIds kS50Windows[] = {
    {1111, 1061, 1094, {1076, 1077, 1078}, 1085, 1086, 1087, 1064, 1065, 1004, 1070, 1073},
    {1112, 1062, 1095, {1079, 1081, 1083}, 1090, 1092, 1089, 1066, 1067, 1005, 1071, 1074},
    {1113, 1063, 1096, {1080, 1082, 1084}, 1091, 1093, 1088, 1068, 1069, 1006, 1072, 1075},
};
const WindowIds kS70Windows[] = {
    {1111, 1061, 1094, {1076, 1077, 1078}, 1085, 1086, 1087, 1064, 1065, 1004, 1070, 1073},
    {1112, 1062, 1095, {1079, 1081, 1083, 1214, 1215, 1216, 1088, 1091, 1093, 1096, 1105, 1106, 1107, 1113, 1114},
     1090, 1092, 1089, 1066, 1067, 1005, 1071, 1074},
};

std::vector<Expected> S50Controls() {
    std::vector<Expected> out = PurseControls(1236, 1237, 1114);
    for (const WindowIds &w : kS50Windows) Add(out, WindowControls(w));
    Add(out, Many({1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106, 1107}, CtlKind::Static));
    return out;
}

std::vector<Expected> S70Controls() {
    std::vector<Expected> out = PurseControls(1011, 1012, 1115);
    for (const WindowIds &w : kS70Windows) Add(out, WindowControls(w));
    Add(out, Many({1099, 1100, 1101, 1102, 1103, 1104}, CtlKind::Static));
    return out;
}

std::vector<Expected> UltraLightControls() {
    std::vector<Expected> out;
    Add(out, Many({1079}, CtlKind::HexEdit));
    Add(out, Many({1077, 1066, 1063, 1080, 1081}, CtlKind::Button));
    Add(out, Many({1078}, CtlKind::ComboList));
    Add(out, Many({1082, 1083, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096, 1097, 1098},
                  CtlKind::HexEdit, 4));
    Add(out, Many({1084, 1085}, CtlKind::HexEdit, 2));
    Add(out, Many({1133, 1134}, CtlKind::Static));
    return out;
}

struct TemplateCase {
    int id;
    std::vector<Expected> (*expected)();
};

class MifareTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    const DialogTemplate &Tpl() const { return *FindTemplate(GetParam().id); }
};

TEST_P(MifareTemplateTest, HoldsEveryControlWithItsKindAndLimitOnce) {
    ASSERT_NE(FindTemplate(GetParam().id), nullptr);
    std::map<int, const CtlSpec *> byId;
    for (const CtlSpec &c : Tpl().controls) {
        if (c.id == IDC_STATIC) continue;
        EXPECT_TRUE(byId.emplace(c.id, &c).second) << "id " << c.id << " twice";
    }
    const std::vector<Expected> expected = GetParam().expected();
    for (const Expected &e : expected) {
        auto it = byId.find(e.id);
        ASSERT_NE(it, byId.end()) << "id " << e.id << " missing";
        EXPECT_EQ(it->second->kind, e.kind) << "id " << e.id;
        if (e.limit >= 0) {
            EXPECT_EQ(it->second->limit, e.limit) << "id " << e.id;
        }
    }
    EXPECT_EQ(byId.size(), expected.size()) << "every addressed control is one of the table's";
}

// Group boxes hold other controls; everything else must stand apart and inside the panel.
TEST_P(MifareTemplateTest, ControlsNeitherOverlapNorLeaveThePanel) {
    const DialogTemplate &t = Tpl();
    const QRect panel(0, 0, t.w, t.h);
    std::vector<const CtlSpec *> solid;
    for (const CtlSpec &c : t.controls) {
        const QRect r(c.x, c.y, c.w, c.h);
        EXPECT_TRUE(panel.contains(r)) << "control " << c.id << " \"" << c.text << "\" leaves the panel";
        if (c.kind != CtlKind::GroupBox) solid.push_back(&c);
    }
    for (size_t i = 0; i < solid.size(); ++i)
        for (size_t j = i + 1; j < solid.size(); ++j) {
            const CtlSpec &a = *solid[i], &b = *solid[j];
            EXPECT_FALSE(QRect(a.x, a.y, a.w, a.h).intersects(QRect(b.x, b.y, b.w, b.h)))
                << a.id << " \"" << a.text << "\" overlaps " << b.id << " \"" << b.text << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Templates, MifareTemplateTest,
                         ::testing::Values(TemplateCase{104, &S50Controls}, TemplateCase{157, &S70Controls},
                                           TemplateCase{143, &UltraLightControls}));

// Each window's controls lie inside its frame, below the caption on its top edge.
TEST(MifareTemplateLayoutTest, WindowControlsLieInsideTheirFrames) {
    auto check = [](int templateId, const WindowIds &w) {
        const DialogTemplate &t = *FindTemplate(templateId);
        std::map<int, QRect> rect;
        for (const CtlSpec &c : t.controls) rect[c.id] = QRect(c.x, c.y, c.w, c.h);
        const QRect frame = rect.at(w.group).adjusted(1, 6, -1, -1);
        std::vector<int> ids{w.sectorList, w.blockList, w.keyA, w.access, w.keyB, w.radioA, w.radioB, w.key, w.read, w.write};
        ids.insert(ids.end(), w.rows.begin(), w.rows.end());
        for (int id : ids) EXPECT_TRUE(frame.contains(rect.at(id))) << templateId << ": " << id << " outside " << w.group;
    };
    for (const WindowIds &w : kS50Windows) check(104, w);
    for (const WindowIds &w : kS70Windows) check(157, w);
}

// Key A / key B of one window must not switch the radios of another.
TEST(MifareTemplateLayoutTest, EachKeyRadioPairIsAGroupOfItsOwn) {
    CMifareS50Dlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.Click(1065);
    dlg.Click(1052);
    EXPECT_TRUE(dlg.IsChecked(1065));
    EXPECT_FALSE(dlg.IsChecked(1064));
    EXPECT_TRUE(dlg.IsChecked(1052));
    EXPECT_FALSE(dlg.IsChecked(1051));
    for (int radio : {1066, 1068}) EXPECT_TRUE(dlg.IsChecked(radio)) << radio;
}

} // namespace
