// The main window's menus as data: menu 128 (Chinese, the one shown) and its
// English twin 129, with the command ids every item keeps; building a menu
// bar from them, finding an item by command, and the pruning the main window
// applies when it is created.
#pragma once

#include <QString>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace menucmd {
inline constexpr int kExit = 57665;
inline constexpr int kAbout = 57664;
inline constexpr int kPortSet = 32781;
inline constexpr int kDisconnect = 32783;
inline constexpr int kConnect = 32784;
inline constexpr int kSetBackground = 32801;
inline constexpr int kHelpTopic = 32803;
inline constexpr int kLanguage = 32820; // switches the interface to the other language
} // namespace menucmd

inline constexpr int kChineseMenu = 128;
inline constexpr int kEnglishMenu = 129;

// The menu resource of a language index: 129 for English, 128 for any other.
int MenuOfLanguage(int language);

// A menu item: a popup (children), a separator (no label, no command) or a command.
struct MenuNode {
    QString label;
    int command = 0;
    std::vector<MenuNode> children;

    bool IsPopup() const { return !children.empty(); }
    bool IsSeparator() const { return label.isEmpty() && command == 0 && children.empty(); }
};

// Menu resource 128 or 129 (the top-level bar's items are its children);
// an empty node for any other id.
MenuNode LoadMenuResource(int id);

// Fills the bar; every command item becomes an action whose data is its command id.
void BuildMenuBar(QMenuBar *bar, const MenuNode &menu);

// The action with this command id under the widget's menus; nullptr when absent.
QAction *FindMenuCommand(QWidget *menuOrBar, int command);

// The top-level item at position 2 ("test") goes: the test panel is offered
// under the Set menu instead.
void RemoveTestItem(QMenuBar *bar);

