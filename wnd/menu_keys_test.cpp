// The letters of an open menu of the bar, opened with Alt and its letter as a
// user does: an item that shares its letter with a disabled one runs, items
// that share an enabled letter are marked in turn, a letter only disabled
// items bear does nothing.
#include "wnd/menu_keys.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <string>
#include <vector>

#include "wnd/dialog_keys.h"
#include "wnd/frame.h"
#include "wnd/menu_build.h"
#include "wnd/resources.h"

namespace wnd {
namespace {

constexpr int kDetails = 9301, kDelete = 9302, kPeriod = 9303, kSearch = 9304, kSave = 9305, kRefresh = 9306,
              kHidden = 9308;  // 9307 "&Bearbeiten" is grayed

constexpr char kMenus[] = R"(
9300 MENU
BEGIN
    POPUP "&Umsatz"
    BEGIN
        MENUITEM "Umsatzdetails &anzeigen", 9301
        MENUITEM "Ums&atz entfernen", 9302
        MENUITEM SEPARATOR
        MENUITEM "&Zeitraum setzen", 9303
        MENUITEM "&Suchen", 9304
        MENUITEM "&Speichern", 9305
        MENUITEM "&Bearbeiten", 9307, GRAYED
        MENUITEM "&Versteckt", 9308
        MENUITEM SEPARATOR
        MENUITEM "&Aktualisieren", 9306
    END
END
)";

// The view disables the details and the deletion, as with no row selected,
// and notes what reaches it.
class View : public CommandTarget {
 public:
  std::vector<uint32_t> got;
  bool OnCommand(uint32_t id, int) override {
    got.push_back(id);
    return true;
  }
  bool OnUpdateCommand(CmdUI& ui) override {
    if (ui.id() != uint32_t(kDetails) && ui.id() != uint32_t(kDelete)) return false;
    ui.Enable(false);
    return true;
  }
};

struct ShownMenu {
  QMainWindow window;
  View view;
  ChildFrameWindow child;
  FrameWindow frame;
  QMenu* menu = nullptr;
  ShownMenu() {
    static const bool registered = [] {
      std::string error;
      EXPECT_TRUE(RegisterMenuResources(kMenus, &error)) << error;
      return true;
    }();
    (void)registered;
    frame.Attach(&window);
    child.SetRoutedView(&view);
    frame.SetActiveChild(&child);
    FillMenuBar(window.menuBar(), *FindMenuResource(9300), &window);
    menu = window.menuBar()->actions().front()->menu();
    FindMenuAction(menu, kHidden)->setVisible(false);
    window.setCentralWidget(new QWidget);
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  ~ShownMenu() {
    if (menu->isVisible()) menu->close();
    frame.Detach();
  }
  // Alt+U as a user presses it where the focus is.
  bool Open() {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    return QApplication::activePopupWidget() == menu;
  }
  int Marked() const { return CommandIdOf(menu->activeAction()); }
};

TEST(MenuKeys, ALetterReachesTheEnabledItemsThatBearIt) {
  struct Case {
    const char* name;
    std::vector<Qt::Key> keys;
    Qt::KeyboardModifiers mods;
    std::vector<uint32_t> commands;  // what reached the view
    bool open_after;
    int marked;  // the item marked in the open menu (the keys open it on the first usable one)
  };
  const Case kCases[] = {
      {"a letter two disabled items share with one enabled runs that one", {Qt::Key_A}, {}, {kRefresh}, false, 0},
      {"with Alt as well", {Qt::Key_A}, Qt::AltModifier, {kRefresh}, false, 0},
      {"the only item with its letter runs", {Qt::Key_Z}, {}, {kPeriod}, false, 0},
      {"a letter two enabled items share marks the first", {Qt::Key_S}, {}, {}, true, kSearch},
      {"and the next press the second", {Qt::Key_S, Qt::Key_S}, {}, {}, true, kSave},
      {"and round to the first again", {Qt::Key_S, Qt::Key_S, Qt::Key_S}, {}, {}, true, kSearch},
      {"Return runs the one marked", {Qt::Key_S, Qt::Key_S, Qt::Key_Return}, {}, {kSave}, false, 0},
      {"a letter only a disabled item bears leaves the mark", {Qt::Key_B}, {}, {}, true, kPeriod},
      {"so does a hidden item's letter", {Qt::Key_V}, {}, {}, true, kPeriod},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ShownMenu s;
    ASSERT_TRUE(s.Open());
    for (Qt::Key key : c.keys) {
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(nullptr, popup);
      QTest::keyClick(popup, key, key == Qt::Key_Return ? Qt::KeyboardModifiers() : c.mods);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(c.commands, s.view.got);
    EXPECT_EQ(c.open_after, s.menu->isVisible());
    if (c.open_after) {
      EXPECT_EQ(c.marked, s.Marked());
    }
  }
}

// Every menu, not only those of the bar: a context menu of its own.
TEST(MenuKeys, AContextMenuPassesOverItsDisabledItemToo) {
  InstallDialogKeys();  // as the program's first dialog does
  QWidget owner;
  owner.resize(300, 200);
  owner.show();
  QMenu menu(&owner);
  menu.addAction(QStringLiteral("&Anzeigen"))->setEnabled(false);
  QAction* refresh = menu.addAction(QStringLiteral("&Aktualisieren"));
  int runs = 0;
  QObject::connect(refresh, &QAction::triggered, [&runs] { ++runs; });
  menu.popup(owner.mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::keyClick(&menu, Qt::Key_A);
  EXPECT_EQ(1, runs);
  EXPECT_FALSE(menu.isVisible());
}

}  // namespace
}  // namespace wnd
