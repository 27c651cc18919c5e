/*
 * Binds F10 to a shortcut of the window whose handler fetches the menu bar at each press and
 * activates its first usable entry.
 */
#include "frame/menu_bar_key.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace frame {

bool OpenMenuBar(QMenuBar* bar) {
  if (!bar || !bar->isVisible()) return false;
  for (QAction* action : bar->actions()) {
    // Entries without a menu are skipped, since activating one would drop nothing down.
    if (action->menu() && action->isVisible() && action->isEnabled()) {
      bar->setActiveAction(action);
      return true;
    }
  }
  return false;
}

void InstallMenuBarKey(QMainWindow* window) {
  if (!window) return;
  auto* key = new QShortcut(QKeySequence(Qt::Key_F10), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [window] { OpenMenuBar(window->menuBar()); });
}

}  // namespace frame
