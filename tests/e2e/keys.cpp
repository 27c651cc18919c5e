/*
 * Sends keys to whichever widget has the focus and tells where that focus is. TabTo joins the two:
 * it looks with FocusIn, presses Tab through Key and looks again.
 */
#include "tests/e2e/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include "controls/group_list.h"
#include "program/main_frame.h"
#include "program/pennaro_app.h"
#include "wnd/window.h"

namespace e2e {

void Key(Qt::Key key, Qt::KeyboardModifiers mods) {
  QWidget* focus = QApplication::focusWidget();
  // A failed ASSERT_NE leaves only this function, so the caller runs on unless it checks for the
  // failure.
  ASSERT_NE(nullptr, focus) << "no focus for key " << key;
  QTest::keyClick(focus, key, mods);
}

void Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(nullptr, focus) << "no focus to type " << text.toStdString();
  QTest::keyClicks(focus, text);
}

bool FocusIn(const QWidget* w) {
  const QWidget* focus = QApplication::focusWidget();
  return w && focus && (focus == w || w->isAncestorOf(focus));
}

int FocusId(const wnd::Window& window) {
  // Climbs from the focused widget to the direct child of the window, so focus in an inner part of
  // a control gives that control's id.
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (w->parentWidget() == window.widget()) return wnd::GetDlgCtrlID(w);
  }
  return 0;
}

bool TabTo(const wnd::Window& window, int id) {
  QWidget* target = window.GetDlgItem(id);
  // A missing control gets no key presses at all.
  for (int i = 0; i < 40 && target; ++i) {
    if (FocusIn(target)) return true;
    Key(Qt::Key_Tab);
  }
  return FocusIn(target);
}

void BackTo(QWidget* window) {
  if (QApplication::activeWindow() == window) return;
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

controls::CNewGroupList* SideBarList(const program::CpennaroApp& pennaro) {
  for (QWidget* child : pennaro.main_frame()->side_bar_dock()->findChildren<QWidget*>()) {
    if (auto* list = dynamic_cast<controls::CNewGroupList*>(wnd::WindowFromWidget(child))) return list;
  }
  return nullptr;
}

}  // namespace e2e
