#include "wnd/menu_keys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>

#include <vector>

#include "wnd/dialog_keys.h"
#include "wnd/qt_text.h"

namespace wnd {

bool PressMenuLetter(QMenu* menu, QChar key) {
  if (!menu || key.isNull()) return false;
  std::vector<QAction*> reached;
  bool borne = false;
  int marked = -1;
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || !a->isVisible() || MnemonicOf(FromQString(a->text())) != key) continue;
    borne = true;
    if (!a->isEnabled()) continue;
    if (a == menu->activeAction()) marked = int(reached.size());
    reached.push_back(a);
  }
  if (!borne) return false;
  if (reached.empty()) return true;
  QAction* next = reached[size_t(marked + 1) % reached.size()];
  menu->setActiveAction(next);
  if (reached.size() > 1) return true;
  // Return on the marked item runs it the way the menu itself does: the menus
  // close first and the command goes out once, a sub-menu opens instead.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(menu, &enter);
  return true;
}

}  // namespace wnd
