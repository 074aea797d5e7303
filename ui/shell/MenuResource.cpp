#include "ui/shell/MenuResource.h"

#include "ui/shell/CardTypes.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
struct MenuTexts {
    const char *file, *exit, *chooseCard, *cpuCard, *test, *set, *portSet, *disconnect,
        *connect, *setBackground, *help, *helpTopic, *about;
    const char *otherLanguage; // the entry that switches to the other language names it
    const char *testPanel;     // the Set menu's entry of the raw transceive test panel
};

const MenuTexts kChinese = {"文件(&F)", "退出(&X)", "选择操作卡(&I)", "CPU 卡", "test",
                            "设置(&P)", "端口设置", "断开通讯连接", "连接通讯", "设置背景",
                            "帮助(&H)", "帮助主题(&H)", "关于 Tolvane(&A)...",
                            "English", "测试"};
const MenuTexts kEnglish = {"File(&F)", "Exit(&X)", "Choose Card(&I)", "CPU Card", "Test",
                            "Set(&P)", "Port Set", "Disconnect", "Connect", "Set background",
                            "Help(&H)", "Help Topic(&H)", "About Tolvane(&A)...",
                            "中文", "Test"};

MenuNode Command(const char *label, int command) { return {QString::fromUtf8(label), command, {}}; }
MenuNode Separator() { return {}; }
MenuNode Popup(const char *label, std::vector<MenuNode> children) {
    return {QString::fromUtf8(label), 0, std::move(children)};
}

MenuNode CardEntry(int code, const MenuTexts &t) {
    const CardType *type = FindCardType(code);
    return Command(code == Code(CardCode::CpuCard) ? t.cpuCard : type->menuLabel, type->command);
}

std::vector<MenuNode> CardEntries(MenuGroup group, const MenuTexts &t) {
    std::vector<MenuNode> out;
    for (int code : CardMenuCodes(group)) out.push_back(CardEntry(code, t));
    return out;
}

// ISO7816 holds AT88SC1608 and the CPU card, a separator, then the AT24C
// entries; a part with no rows, and its separator, are left out.
std::vector<MenuNode> Iso7816Entries(const MenuTexts &t) {
    std::vector<MenuNode> out = CardEntries(MenuGroup::Iso7816, t);
    std::vector<MenuNode> at24 = CardEntries(MenuGroup::At24, t);
    if (!out.empty() && !at24.empty()) out.push_back(Separator());
    for (MenuNode &n : at24) out.push_back(std::move(n));
    return out;
}

// A group with no rows has no popup.
void AddGroup(std::vector<MenuNode> &menu, const char *label, std::vector<MenuNode> entries) {
    if (!entries.empty()) menu.push_back(Popup(label, std::move(entries)));
}

MenuNode CardMenu(const MenuTexts &t) {
    std::vector<MenuNode> groups;
    AddGroup(groups, "ISO14443A", CardEntries(MenuGroup::Iso14443A, t));
    AddGroup(groups, "ISO14443B", CardEntries(MenuGroup::Iso14443B, t));
    AddGroup(groups, "ISO15693", CardEntries(MenuGroup::Iso15693, t));
    AddGroup(groups, "ISO7816", Iso7816Entries(t));
    for (int code : CardMenuCodes(MenuGroup::Sam)) groups.push_back(CardEntry(code, t));
    return Popup(t.chooseCard, std::move(groups));
}

MenuNode MainMenu(const MenuTexts &t) {
    const int testPanel = CommandOfCardCode(Code(CardCode::Test));
    return {QString(), 0, {
        Popup(t.file, {Command(t.exit, menucmd::kExit)}),
        CardMenu(t),
        Command(t.test, testPanel),
        Popup(t.set, {Command(t.portSet, menucmd::kPortSet), Command(t.testPanel, testPanel),
                      Separator(),
                      Command(t.disconnect, menucmd::kDisconnect), Command(t.connect, menucmd::kConnect),
                      Separator(), Command(t.setBackground, menucmd::kSetBackground),
                      Separator(), Command(t.otherLanguage, menucmd::kLanguage)}),
        Popup(t.help, {Command(t.helpTopic, menucmd::kHelpTopic), Separator(),
                       Command(t.about, menucmd::kAbout)}),
    }};
}

void AddItems(QMenu *menu, const std::vector<MenuNode> &items);

QAction *AddItem(QWidget *owner, const MenuNode &item) {
    if (item.IsSeparator()) {
        auto *menu = qobject_cast<QMenu *>(owner);
        return menu ? menu->addSeparator() : nullptr;
    }
    if (item.IsPopup()) {
        auto *popup = new QMenu(item.label, owner);
        AddItems(popup, item.children);
        owner->addAction(popup->menuAction());
        return popup->menuAction();
    }
    auto *action = new QAction(item.label, owner);
    action->setData(item.command);
    owner->addAction(action);
    return action;
}

void AddItems(QMenu *menu, const std::vector<MenuNode> &items) {
    for (const MenuNode &item : items) AddItem(menu, item);
}

// Removes the item and frees it (a popup with everything under it).
void DeleteItem(QWidget *owner, QAction *action) {
    owner->removeAction(action);
    if (QMenu *popup = action->menu()) delete popup;
    else delete action;
}

void DeleteAt(QWidget *owner, int position) {
    const QList<QAction *> items = owner->actions();
    if (position >= 0 && position < items.size()) DeleteItem(owner, items[position]);
}

} // namespace

MenuNode LoadMenuResource(int id) {
    if (id == kChineseMenu) return MainMenu(kChinese);
    if (id == kEnglishMenu) return MainMenu(kEnglish);
    return {};
}

int MenuOfLanguage(int language) { return language == 1 ? kEnglishMenu : kChineseMenu; }

void BuildMenuBar(QMenuBar *bar, const MenuNode &menu) {
    for (const MenuNode &item : menu.children) AddItem(bar, item);
}

QAction *FindMenuCommand(QWidget *menuOrBar, int command) {
    for (QAction *a : menuOrBar->actions()) {
        if (QMenu *popup = a->menu()) {
            if (QAction *found = FindMenuCommand(popup, command)) return found;
        } else if (a->data().isValid() && a->data().toInt() == command) {
            return a;
        }
    }
    return nullptr;
}

void RemoveTestItem(QMenuBar *bar) { DeleteAt(bar, 2); }
