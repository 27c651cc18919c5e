// Qt menus and key sequences from the menu and accelerator resources.
// Each command item becomes a QAction that carries its command id (read it with
// CommandIdOf; the action's data() stays free for the menu drawing) and whose
// text keeps the "&" mnemonic, with the accelerator text after a "\t". A chosen
// item or a pressed accelerator goes to the route widget as WM_COMMAND (code 0
// from a menu, 1 from an accelerator), so it takes the route of the Window
// attached there (view, child frame, frame, application); a command whose
// update handler disables it is not sent. Before a pop-up shows, the update
// handlers along the route enable, check and rename its items.
// The route widget may go away first: commands then go nowhere.
// GUI thread only.
#ifndef PENNARO_WND_MENU_BUILD_H_
#define PENNARO_WND_MENU_BUILD_H_

#include <QKeySequence>

#include <vector>

#include "wnd/resource_menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace wnd {

// The command id an action carries; 0 for separators, pop-ups and foreign actions.
int CommandIdOf(const QAction* action);

// Appends items (pop-ups as sub-menus) to menu.
void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items, QWidget* route);
// A new pop-up menu of the items, owned by parent (a drop-down menu: the items
// of a menu resource's first pop-up).
QMenu* BuildPopupMenu(const std::vector<MenuItem>& items, QWidget* parent, QWidget* route);
// Replaces the bar's menus by those of the resource: its pop-ups become the
// bar's menus, a plain top-level item an action of the bar itself.
void FillMenuBar(QMenuBar* bar, const MenuResource& menu, QWidget* route);

// The first action with that command id in the menu or its sub-menus, or null.
QAction* FindMenuAction(const QMenu* menu, int id);
// Runs the update handlers along the route for every command item of menu
// (not of its sub-menus, which update when they show).
void UpdateMenuCommands(QMenu* menu, QWidget* route);

// Sends the command along the route unless its update handler disables it;
// true when someone handled it.
bool RouteCommand(QWidget* route, int id, int code);

// The key sequence of an accelerator entry; false for a key Qt cannot name.
bool AcceleratorKeySequence(const AccelEntry& entry, QKeySequence* out);
// Adds one shortcut action per entry to window (active while the window is);
// returns how many entries got a key, -1 without window or route.
int InstallAccelerators(const AcceleratorTable& table, QWidget* window, QWidget* route);

}  // namespace wnd

#endif  // PENNARO_WND_MENU_BUILD_H_
