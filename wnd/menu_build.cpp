/*
 * Builds Qt menus and shortcuts from menu and accelerator tables and sends their commands to a
 * route widget. Every action made here carries its command id as a property, which lookups and
 * updates read back. A menu asks for its commands' states as it opens; a triggered action goes
 * through RouteCommand, which asks again before it sends WM_COMMAND. The route is held by
 * QPointer, so actions that outlive it do nothing.
 */
#include "wnd/menu_build.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "platform/cp1252.h"
#include "wnd/dialog_keys.h"
#include "wnd/qt_text.h"
#include "wnd/virtual_keys.h"
#include "wnd/window.h"

namespace wnd {

namespace {

constexpr char kCommandProp[] = "wnd_command";
// HIWORD of WM_COMMAND's wParam for a command from an accelerator.
constexpr int kFromAccelerator = 1;

QString ActionText(const MenuItem& item) {
  QString text = ToQString(item.text);
  // Qt shows the part after the tab in the menu's key column. It is display text here; the working
  // shortcuts come from InstallAccelerators.
  if (!item.accel_text.empty()) text += QLatin1Char('\t') + ToQString(item.accel_text);
  return text;
}

QAction* MakeCommandAction(const MenuItem& item, QObject* owner, QWidget* route) {
  auto* action = new QAction(ActionText(item), owner);
  action->setProperty(kCommandProp, item.id);
  // Grayed and disabled items look the same: either flag disables the action.
  action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
  if (item.flags & MF_CHECKED) {
    action->setCheckable(true);
    action->setChecked(true);
  }
  const int id = item.id;
  QPointer<QWidget> guard(route);
  QObject::connect(action, &QAction::triggered, action, [guard, id] {
    if (guard) RouteCommand(guard, id, 0);
  });
  return action;
}

void ConnectUpdate(QMenu* menu, QWidget* route) {
  QPointer<QWidget> guard(route);
  QPointer<QMenu> self(menu);
  // States are refreshed just before the menu shows, so they may be stale while it is closed.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [guard, self] {
    if (guard && self) UpdateMenuCommands(self, guard);
  });
}

// Asks the route's update handlers about one command; false when none answers.
bool QueryUpdate(QWidget* route, int id, CmdUI* ui) {
  Window* target = route ? WindowFromWidget(route) : nullptr;
  return target && target->OnCmdMsg(uint32_t(id), CN_UPDATE_COMMAND_UI, ui);
}

}  // namespace

int CommandIdOf(const QAction* action) {
  if (!action) return 0;
  const QVariant v = action->property(kCommandProp);
  // Separators and popup titles carry no id and read as 0, which the callers take as "not a
  // command".
  return v.isValid() ? v.toInt() : 0;
}

void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items, QWidget* route) {
  for (const MenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->addSeparator();
    } else if (item.IsPopup()) {
      // The submenu is a child of this menu and is destroyed with it.
      QMenu* sub = BuildPopupMenu(item.items, menu, route);
      sub->setTitle(ActionText(item));
      sub->menuAction()->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      menu->addMenu(sub);
    } else {
      menu->addAction(MakeCommandAction(item, menu, route));
    }
  }
}

QMenu* BuildPopupMenu(const std::vector<MenuItem>& items, QWidget* parent, QWidget* route) {
  InstallDialogKeys();  // the letters of an open menu
  auto* menu = new QMenu(parent);
  AddMenuItems(menu, items, route);
  ConnectUpdate(menu, route);
  return menu;
}

void FillMenuBar(QMenuBar* bar, const MenuResource& resource, QWidget* route) {
  // The old menus go later: the command that switches the menu bar may still
  // be on its way out of one of them.
  for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    // Taken off the bar at once, since deleteLater leaves the menu alive until control returns to
    // the event loop.
    bar->removeAction(old->menuAction());
    old->deleteLater();
  }
  // Removes what is left: separators and commands placed directly on the bar.
  bar->clear();
  for (const MenuItem& item : resource.items) {
    if (item.IsSeparator()) {
      bar->addSeparator();
    } else if (item.IsPopup()) {
      QMenu* sub = BuildPopupMenu(item.items, bar, route);
      sub->setTitle(ActionText(item));
      sub->menuAction()->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
      bar->addMenu(sub);
    } else {
      bar->addAction(MakeCommandAction(item, bar, route));
    }
  }
}

QAction* FindMenuAction(const QMenu* menu, int id) {
  // Id 0 is refused because it would match the first separator or popup title.
  if (!menu || id == 0) return nullptr;
  for (QAction* a : menu->actions()) {
    if (CommandIdOf(a) == id) return a;
    // Searches depth first; an action without a submenu passes null, which ends the recursion at
    // once.
    if (QAction* found = FindMenuAction(a->menu(), id)) return found;
  }
  return nullptr;
}

void UpdateMenuCommands(QMenu* menu, QWidget* route) {
  // Submenus are not entered: each was connected by BuildPopupMenu and updates itself when it
  // opens.
  for (QAction* a : menu->actions()) {
    const int id = CommandIdOf(a);
    if (id == 0) continue;
    CmdUI ui{uint32_t(id)};
    if (!QueryUpdate(route, id, &ui)) continue;
    if (ui.enable_set()) a->setEnabled(ui.enabled());
    if (ui.check_set()) {
      // An action becomes checkable with its first check and stays so; unchecking a plain one does
      // not give it a check box.
      a->setCheckable(ui.check() != 0 || a->isCheckable());
      a->setChecked(ui.check() != 0);
    }
    // The new text replaces the whole label, including a key text after the tab.
    if (ui.text_set()) a->setText(ToQString(ui.text()));
  }
}

bool RouteCommand(QWidget* route, int id, int code) {
  // The id travels in the low 16 bits of wParam, so a larger one would spill into the code. Id 100
  // with code 1 packs to 0x00010064.
  if (!route || id <= 0 || id > 0xFFFF) return false;
  CmdUI ui{uint32_t(id)};
  // A shortcut can fire without its menu having been opened and updated, so the state is asked for
  // here. A command whose update nobody answers is sent all the same.
  if (QueryUpdate(route, id, &ui) && ui.enable_set() && !ui.enabled()) return false;
  return SendMessage(route, WM_COMMAND, MAKEWPARAM(uint32_t(id), uint32_t(code)), 0) != 0;
}

bool AcceleratorKeySequence(const AccelEntry& e, QKeySequence* out) {
  Qt::KeyboardModifiers mods;
  if (e.flags & FALT) mods |= Qt::AltModifier;
  Qt::Key key = Qt::Key_unknown;
  if (e.flags & FVIRTKEY) {
    key = VirtualKeyToQt(e.key);
    // Shift and Control flags count for virtual keys alone; for characters they follow from the
    // code itself. Alt applies to both kinds.
    if (e.flags & FSHIFT) mods |= Qt::ShiftModifier;
    if (e.flags & FCONTROL) mods |= Qt::ControlModifier;
    // Qt tells keypad digits from the top row by this modifier.
    if (e.key >= VK_NUMPAD0 && e.key <= VK_NUMPAD0 + 9) mods |= Qt::KeypadModifier;
  } else if (e.key >= 1 && e.key <= 26) {  // "^X": the control character of a letter
    // Code 3 gives Key_A + 2, so Ctrl+C.
    key = Qt::Key(Qt::Key_A + (e.key - 1));
    mods |= Qt::ControlModifier;
  } else if (e.key >= 0x20 && e.key <= 0xFF) {
    // A character as typed: an upper-case letter needs Shift.
    const QChar c(char16_t(platform::Cp1252ToUnicode(static_cast<unsigned char>(e.key))));
    if (c.isLetter() && c.isUpper()) mods |= Qt::ShiftModifier;
    // Qt names letter keys by their upper-case code: "a" becomes A alone, "A" becomes Shift+A.
    key = Qt::Key(c.toUpper().unicode());
  }
  // On failure *out is left as it was.
  if (key == Qt::Key_unknown) return false;
  *out = QKeySequence(QKeyCombination(mods, key));
  return true;
}

int InstallAccelerators(const AcceleratorTable& table, QWidget* window, QWidget* route) {
  if (!window || !route) return -1;
  int installed = 0;
  for (const AccelEntry& e : table.entries) {
    QKeySequence keys;
    // An entry without a Qt key is skipped, so the count returned can be below the table's size;
    // -1 means a missing window or route.
    if (!AcceleratorKeySequence(e, &keys)) continue;
    auto* action = new QAction(window);
    action->setShortcut(keys);
    // The shortcut works while its window is the active one, whichever child has the focus.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setProperty(kCommandProp, e.cmd);
    const int id = e.cmd;
    QPointer<QWidget> guard(route);
    QObject::connect(action, &QAction::triggered, action, [guard, id] {
      if (guard) RouteCommand(guard, id, kFromAccelerator);
    });
    // A parent alone does not make the shortcut live; the action must also be added to the widget.
    window->addAction(action);
    ++installed;
  }
  return installed;
}

}  // namespace wnd
