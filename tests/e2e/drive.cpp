/*
 * Drives the main window by mouse and key events sent to its widgets. The waits all rest on
 * WaitUntil, which keeps the event loop turning until a condition holds. A menu command goes from
 * OpenMenu through MenuItem to ClickMenuItem, while clicks and keys for single widgets first make
 * their window active. Most steps report failure by false or null, so a caller has to check the
 * result before it goes on.
 */
#include "tests/e2e/drive.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDockWidget>
#include <QTest>

#include "controls/group_ctrl.h"
#include "controls/group_list.h"
#include "wnd/idle.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"

namespace e2e {

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  QElapsedTimer clock;
  clock.start();
  // The condition is asked before the clock, so one that already holds succeeds even with a limit
  // of 0.
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

bool SettleIdle(int timeout_ms) {
  bool ran = false;
  const int handle = wnd::AddIdleHandler([&ran] { ran = true; });
  wnd::ScheduleIdle();
  const bool settled = WaitUntil([&ran] { return ran; }, timeout_ms);
  // The handler refers to the local variable ran, so it has to go before the return, after a
  // timeout as well.
  wnd::RemoveIdleHandler(handle);
  return settled;
}

QMainWindow* MainWindow(const program::CpennaroApp& pennaro) {
  return pennaro.main_frame() ? pennaro.main_frame()->main_window() : nullptr;
}

::testing::AssertionResult ShowAtSize(QWidget* window, QSize size) {
  window->showNormal();
  window->resize(size);
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return ::testing::AssertionFailure() << "the window did not become active";
  if (!SettleIdle()) return ::testing::AssertionFailure() << "the idle handlers did not run";
  // A resize is bound by the window's minimum and maximum size, so the size reached may differ
  // from the one asked for.
  if (window->size() != size)
    return ::testing::AssertionFailure() << "the window is " << window->width() << "x" << window->height();
  return ::testing::AssertionSuccess();
}

QMenu* OpenMenu(QMainWindow* window, const QString& title) {
  if (!window) return nullptr;
  QMenuBar* bar = window->menuBar();
  for (QAction* action : bar->actions()) {
    QMenu* menu = action->menu();
    // The title has to match in full, including the "&" of its access key.
    if (!menu || action->text() != title) continue;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    return WaitUntil([menu] { return menu->isVisible(); }) ? menu : nullptr;
  }
  return nullptr;
}

QAction* MenuItem(const QMenu* menu, const QString& text) {
  if (!menu) return nullptr;
  for (QAction* action : menu->actions()) {
    // A shortcut shown in the item follows a tab and is left out: "&Open\tCtrl+O" is found as
    // "&Open".
    if (action->text().section('\t', 0, 0) == text) return action;
  }
  return nullptr;
}

bool ClickMenuItem(QMenu* menu, const QString& text) {
  QAction* item = MenuItem(menu, text);
  if (!item || !item->isEnabled()) return false;
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  return true;
}

bool ChooseMenu(QMainWindow* window, const QString& title, const QString& text) {
  QMenu* menu = OpenMenu(window, title);
  if (!menu) return false;
  if (ClickMenuItem(menu, text)) return true;
  // The pop-up is still open when the item could not be clicked, and would take the input of the
  // next step.
  menu->hide();
  return false;
}

namespace {

// Input of a real mouse or keyboard goes to an active window (after a modal
// dialog the window manager gives the activation back; offscreen does not).
void ActivateWindowOf(QWidget* widget) {
  QWidget* window = widget->window();
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  // The outcome is not passed on: after five seconds without activation the input is sent all the
  // same.
  WaitUntil([window] { return QApplication::activeWindow() == window; }, 5000);
}

}  // namespace

void Click(QWidget* widget) {
  if (!widget) return;
  ActivateWindowOf(widget);
  QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

bool ClickSideBarEntry(const program::CpennaroApp& pennaro, const QString& text) {
  QDockWidget* dock = pennaro.main_frame() ? pennaro.main_frame()->side_bar_dock() : nullptr;
  if (!dock) return false;
  // The groups are placed by the list's first paint, once the bar shows.
  const auto lists = dock->findChildren<QWidget*>();
  for (QWidget* child : lists) {
    auto* list = dynamic_cast<controls::CNewGroupList*>(wnd::WindowFromWidget(child));
    if (list && !WaitUntil([list] { return !list->layout_pending(); }, 5000)) return false;
  }
  // The children are fetched anew, because the waits above handled events, and those can create or
  // delete widgets.
  for (QWidget* child : dock->findChildren<QWidget*>()) {
    auto* group = dynamic_cast<controls::CNewGroupCtrl*>(wnd::WindowFromWidget(child));
    if (!group || !child->isVisible()) continue;
    for (int entry = 0; entry < group->count(); ++entry) {
      if (wnd::ToQString(group->item_text(entry)) != text) continue;
      // The group knows where its entries lie only by hit test: the first
      // row of the entry, a little inside its text.
      const int x = 40;
      // Walks down one pixel at a time; the first hit is the entry's upper edge, and the click
      // goes three pixels below it.
      for (int y = 0; y < child->height(); ++y) {
        if (group->HitTest(x, y) != entry) continue;
        ActivateWindowOf(child);
        QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(x, y + 3));
        return true;
      }
      // The first visible group with this text decides. If no point at this x hits the entry,
      // later groups are not tried.
      return false;
    }
  }
  return false;
}

void PressKey(QWidget* widget, Qt::Key key) {
  if (!widget) return;
  // Only the window is made active. The key goes to the widget itself, and the focus is not moved
  // to it first.
  ActivateWindowOf(widget);
  QTest::keyClick(widget, key);
}

void TypeInto(QWidget* edit, const QString& text) {
  if (!edit) return;
  Click(edit);
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  // Deleting is a step of its own because an empty text sends no keys, and the old content would
  // then stay selected but unchanged.
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

}  // namespace e2e
