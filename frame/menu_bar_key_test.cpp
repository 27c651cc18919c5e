// F10 in the real main window with a view: the menu bar opens at its first
// menu; Shift+F10 stays the focused control's.
#include "frame/menu_bar_key.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "frame/main_child_frame.h"
#include "frame/new_frame.h"
#include "frame/test_views.h"

namespace frame {
namespace {

TEST(MenuBarKey, F10OpensTheFirstMenuOfTheBar) {
  frame_test::RegisterTestResources();
  CNewFrame frame;
  frame.UseSideBar = false;
  ASSERT_TRUE(frame.LoadFrame(frame_test::kMenuA));
  ASSERT_EQ(1, frame.child_frame()->SetView(new frame_test::TestView("A"), "A"));
  QMainWindow* main = frame.main_window();
  main->resize(800, 600);
  main->show();
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main;

  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(nullptr, QApplication::activePopupWidget());

  QTest::keyClick(focus, Qt::Key_F10);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(main->menuBar()->actions().front()->menu(), popup);
  EXPECT_EQ(main->menuBar()->actions().front(), main->menuBar()->activeAction());
  popup->close();
  frame.Close();
}

TEST(MenuBarKey, ABarWithoutAUsableMenuOpensNothing) {
  QMainWindow main;
  EXPECT_FALSE(OpenMenuBar(main.menuBar()));  // not shown
  main.show();
  EXPECT_FALSE(OpenMenuBar(main.menuBar()));  // no menus
  main.menuBar()->addMenu(QStringLiteral("&Aus"))->menuAction()->setEnabled(false);
  EXPECT_FALSE(OpenMenuBar(main.menuBar()));
  QMenu* file = main.menuBar()->addMenu(QStringLiteral("&Datei"));
  file->addAction(QStringLiteral("&Ende"));
  EXPECT_TRUE(OpenMenuBar(main.menuBar()));
  EXPECT_TRUE(file->isVisible());  // the first one that can open
  file->close();
}

}  // namespace
}  // namespace frame
