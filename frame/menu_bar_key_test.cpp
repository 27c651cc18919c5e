// F10 in the real main window with a view: the menu bar opens at its first
// menu; Shift+F10 stays the focused control's, and F10 in another window is
// that window's.
#include "frame/menu_bar_key.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>

#include "frame/main_child_frame.h"
#include "frame/new_frame.h"
#include "frame/test_views.h"

namespace frame {
namespace {

// The real main window with a view, shown; closed as its close box does.
struct ShownFrame {
  ShownFrame() {
    frame_test::RegisterTestResources();
    frame.UseSideBar = false;
    loaded = frame.LoadFrame(frame_test::kMenuA) &&
             frame.child_frame()->SetView(new frame_test::TestView("A"), "A") == 1;
    main = frame.main_window();
    main->resize(800, 600);
    main->show();
  }
  ~ShownFrame() { frame.Close(); }
  // Where a user's key goes once the main window is active; null when it
  // cannot be made active.
  QWidget* KeyTarget() {
    main->activateWindow();
    if (!QTest::qWaitForWindowActive(main)) return nullptr;
    return QApplication::focusWidget() ? QApplication::focusWidget() : main;
  }
  CNewFrame frame;
  QMainWindow* main = nullptr;
  bool loaded = false;
};

TEST(MenuBarKey, F10OpensTheFirstMenuOfTheBar) {
  ShownFrame f;
  ASSERT_TRUE(f.loaded);
  QWidget* focus = f.KeyTarget();
  ASSERT_NE(nullptr, focus);

  QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_EQ(nullptr, QApplication::activePopupWidget());

  QTest::keyClick(focus, Qt::Key_F10);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(f.main->menuBar()->actions().front()->menu(), popup);
  EXPECT_EQ(f.main->menuBar()->actions().front(), f.main->menuBar()->activeAction());
  popup->close();
}

// F10 belongs to the main window: pressed in another active top-level
// window it leaves the main window's bar closed and drawn as it was.
TEST(MenuBarKey, F10InAnotherActiveWindowLeavesTheMenuBarClosed) {
  ShownFrame f;
  ASSERT_TRUE(f.loaded);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.main));
  QMenuBar* bar = f.main->menuBar();
  const QImage closed = bar->grab().toImage();

  // A second window of its own, and a modeless dialog above the main window.
  for (QWidget* parent : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(f.main)}) {
    SCOPED_TRACE(parent ? "dialog" : "second window");
    std::unique_ptr<QWidget> other(parent ? new QDialog(parent) : new QWidget);
    auto* edit = new QLineEdit(other.get());
    other->resize(300, 100);
    other->show();
    other->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(other.get()));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    EXPECT_EQ(nullptr, bar->activeAction());
    EXPECT_TRUE(closed == bar->grab().toImage()) << "the bar is drawn otherwise";
  }

  // The same key in the main window opens the bar, and the picture shows it.
  QWidget* focus = f.KeyTarget();
  ASSERT_NE(nullptr, focus);
  QTest::keyClick(focus, Qt::Key_F10);
  ASSERT_NE(nullptr, QApplication::activePopupWidget());
  EXPECT_FALSE(closed == bar->grab().toImage()) << "the open bar is drawn as the closed one";
  QApplication::activePopupWidget()->close();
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
