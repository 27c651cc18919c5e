#include "wnd/modal_owner.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace wnd {

namespace {

bool Shown(const QWidget* w) { return w && w->isVisible(); }

QWidget* MainWindow() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  const auto main = std::find_if(windows.begin(), windows.end(),
                                 [](const QWidget* w) { return Shown(w) && w->windowType() == Qt::Window; });
  return main != windows.end() ? *main : nullptr;
}

}  // namespace

QWidget* ModalOwner(QWidget* parent) {
  for (QWidget* w = parent ? parent->window() : nullptr; w;
       w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
    if (Shown(w)) return w;
  }
  if (QWidget* modal = QApplication::activeModalWidget(); Shown(modal)) return modal;
  if (QWidget* active = QApplication::activeWindow(); Shown(active)) return active;
  return MainWindow();
}

void CentreOverOwner(QWidget* dialog, QWidget* owner) {
  if (!dialog || !owner) return;
  const QWidget* over = owner->window();
  QRect r(QPoint(), dialog->size());
  r.moveCenter(over->geometry().center());
  if (const QScreen* screen = over->screen()) {
    const QWindow* handle = over->windowHandle();
    const QRect room = screen->availableGeometry().marginsRemoved(handle ? handle->frameMargins() : QMargins());
    // A window asked to be maximised a moment ago (the main window at
    // start-up, under the login) may still report its normal place until
    // the window manager has maximised it; it will fill the room.
    if (over->isMaximized()) r.moveCenter(room.center());
    // A dialog larger than the room keeps its title bar on the screen.
    r.moveLeft(std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width())));
    r.moveTop(std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height())));
  }
  // The client rectangle, not the frame position: the dialog's frame is not
  // known before the window manager has framed it.
  dialog->setGeometry(r);
}

void ReturnActivation(QWidget* owner, QWidget* focus) {
  if (QApplication::activeWindow() != nullptr) return;
  QWidget* target = QApplication::activeModalWidget();
  if (!Shown(target)) target = Shown(owner) ? owner->window() : MainWindow();
  if (!target) return;
  if (focus && focus->window() == target && focus->isVisible() && focus->isEnabled()) {
    // In a window that is not active yet this makes it the window's focus,
    // which the activation then gives the keyboard.
    focus->setFocus(Qt::ActiveWindowFocusReason);
  }
  target->activateWindow();
}

}  // namespace wnd
