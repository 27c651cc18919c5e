/*
 * Registers a small resource text and checks what the menu and accelerator functions make of it:
 * action texts, ids and states, the route a command takes, and the key sequence of an accelerator
 * entry. The resources are registered once for the whole process through TestMenu(), which must
 * run before anything is looked up by id. Tests that send or update commands build their own
 * Routed, a window whose route runs from a logging view to a logging frame. What arrives, and at
 * which of the two, is then read from their got lists.
 */
#include "wnd/menu_build.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "wnd/frame.h"
#include "wnd/resources.h"

namespace wnd {
namespace {

const char kMenus[] = R"(
9100 MENU
BEGIN
    POPUP "&Datei"
    BEGIN
        MENUITEM "&Drucken...\tStrg+P", 32884
        MENUITEM SEPARATOR
        POPUP "&Export"
        BEGIN
            MENUITEM "&HTML...", 32919, CHECKED
            MENUITEM "&Text...", 32921, GRAYED
        END
    END
    POPUP "&Ansicht"
    BEGIN
        MENUITEM "&Symbolleiste", 59392
        MENUITEM "&Statusleiste", 59393
        MENUITEM "Gesperrt", 59394
    END
    MENUITEM "&Zurück", 32770
END
9101 TOOLBAR 22, 20
BEGIN
    BUTTON 32884
    SEPARATOR
END
9102 ACCELERATORS
BEGIN
    "P", 32884, VIRTKEY, CONTROL
    VK_F1, 59394, VIRTKEY
END
)";

// The view handles and updates the commands; the frame logs what reaches it.
class View : public CommandTarget {
 public:
  std::vector<std::pair<uint32_t, int>> got;
  bool OnCommand(uint32_t id, int code) override {
    got.emplace_back(id, code);
    // The id is logged before it is refused, so 32770 shows up in both the view's list and the
    // frame's.
    return id != 32770;
  }
  bool OnUpdateCommand(CmdUI& ui) override {
    // Three ids cover the three kinds of change: check, rename, disable. For other ids false says
    // that the view has no update handler.
    if (ui.id() == 59392) ui.SetCheck(1);
    else if (ui.id() == 59393) ui.SetText("Status&leiste aus");
    else if (ui.id() == 59394) ui.Enable(false);
    else return false;
    return true;
  }
};

class Frame : public FrameWindow {
 public:
  std::vector<uint32_t> got;
  // Handles whatever arrives, so an id in this list is one the view did not take.
  bool OnCommand(uint32_t id, int) override {
    got.push_back(id);
    return true;
  }
};

// Members are destroyed in reverse order: the frame goes first, while the child, view and window
// it was linked to still exist.
struct Routed {
  QMainWindow window;
  View view;
  ChildFrameWindow child;
  Frame frame;
  Routed() {
    frame.Attach(&window);
    child.SetRoutedView(&view);
    frame.SetActiveChild(&child);
  }
};

const MenuResource& TestMenu() {
  // The static initialiser runs once per process, so later tests reuse the registered resources
  // instead of parsing the text again.
  static const bool registered = [] {
    std::string error;
    EXPECT_TRUE(RegisterMenuResources(kMenus, &error)) << error;
    return true;
  }();
  (void)registered;
  const MenuResource* m = FindMenuResource(9100);
  EXPECT_NE(m, nullptr);
  // Returned when the lookup fails, since a reference cannot be null; the failure is already
  // recorded by then.
  static const MenuResource empty;
  return m ? *m : empty;
}

TEST(MenuBuild, RegisteredResourcesAreFoundById) {
  TestMenu();
  ASSERT_NE(FindToolBarResource(9101), nullptr);
  // The separator is kept as id 0 among the buttons.
  EXPECT_EQ(FindToolBarResource(9101)->buttons, (std::vector<int>{32884, 0}));
  ASSERT_NE(FindAcceleratorTable(9102), nullptr);
  EXPECT_EQ(FindAcceleratorTable(9102)->entries.size(), 2u);
  // Ids are looked up per kind of resource: 9101 is a toolbar and 9100 a menu, so neither is found
  // as another kind.
  EXPECT_EQ(FindMenuResource(9101), nullptr);
  EXPECT_EQ(FindAcceleratorTable(9100), nullptr);
  // Bad text registers nothing and keeps what was there.
  std::string error;
  EXPECT_FALSE(RegisterMenuResources("9100 MENU\nBEGIN\nMENUITEM\nEND\n", &error));
  EXPECT_NE(error.find("line 4: menu text expected"), std::string::npos) << error;
  ASSERT_NE(FindMenuResource(9100), nullptr);
  EXPECT_EQ(FindMenuResource(9100)->items.size(), 3u);
}

TEST(MenuBuild, MenuBarCarriesTextsIdsAndStates) {
  Routed r;
  FillMenuBar(r.window.menuBar(), TestMenu(), &r.window);
  const QList<QAction*> top = r.window.menuBar()->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), "&Datei");
  EXPECT_EQ(top[2]->text(), QString::fromUtf8("&Zurück"));
  EXPECT_EQ(CommandIdOf(top[2]), 32770);
  QMenu* file = top[0]->menu();
  ASSERT_NE(file, nullptr);
  const QList<QAction*> items = file->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), "&Drucken...\tStrg+P");
  EXPECT_EQ(CommandIdOf(items[0]), 32884);
  EXPECT_FALSE(items[0]->data().isValid());
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(CommandIdOf(items[1]), 0);
  EXPECT_EQ(CommandIdOf(items[2]), 0);
  // 32919 sits in the nested "&Export" pop-up, so finding it from file shows that the search goes
  // down into sub-menus.
  QAction* html = FindMenuAction(file, 32919);
  ASSERT_NE(html, nullptr);
  EXPECT_TRUE(html->isChecked());
  QAction* text = FindMenuAction(file, 32921);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(text->isEnabled());
  // 59392 belongs to the neighbouring pop-up, which a search from file must not reach.
  EXPECT_EQ(FindMenuAction(file, 59392), nullptr);

  // A second fill replaces the menus instead of adding to them.
  FillMenuBar(r.window.menuBar(), TestMenu(), &r.window);
  EXPECT_EQ(r.window.menuBar()->actions().size(), 3);
}

TEST(MenuBuild, ChosenItemsTakeTheCommandRoute) {
  Routed r;
  FillMenuBar(r.window.menuBar(), TestMenu(), &r.window);
  QMenu* file = r.window.menuBar()->actions()[0]->menu();
  FindMenuAction(file, 32884)->trigger();
  EXPECT_EQ(r.view.got, (std::vector<std::pair<uint32_t, int>>{{32884, 0}}));
  EXPECT_TRUE(r.frame.got.empty());
  // The view does not handle 32770: the frame gets it next.
  r.window.menuBar()->actions()[2]->trigger();
  EXPECT_EQ(r.frame.got, std::vector<uint32_t>{32770});
  // A command its update handler disables is not sent.
  EXPECT_FALSE(RouteCommand(&r.window, 59394, 0));
  // The two entries are 32884 and the refused 32770; 59394 never reached OnCommand.
  EXPECT_EQ(r.view.got.size(), 2u);
  EXPECT_FALSE(RouteCommand(nullptr, 32884, 0));
}

TEST(MenuBuild, UpdateHandlersRunBeforeAPopupShows) {
  Routed r;
  FillMenuBar(r.window.menuBar(), TestMenu(), &r.window);
  QMenu* view = r.window.menuBar()->actions()[1]->menu();
  ASSERT_NE(view, nullptr);
  QAction* bar = FindMenuAction(view, 59392);
  QAction* status = FindMenuAction(view, 59393);
  QAction* locked = FindMenuAction(view, 59394);
  // Filling the bar runs no update handlers, so the items still have their resource states here.
  EXPECT_FALSE(bar->isChecked());
  EXPECT_TRUE(locked->isEnabled());
  // Emitting the signal by hand runs the update without opening a pop-up window.
  Q_EMIT view->aboutToShow();
  EXPECT_TRUE(bar->isChecked());
  EXPECT_EQ(status->text(), "Status&leiste aus");
  EXPECT_FALSE(locked->isEnabled());
}

TEST(MenuBuild, DropDownMenuFromTheFirstPopup) {
  Routed r;
  QMenu* menu = BuildPopupMenu(TestMenu().items[0].items, &r.window, &r.window);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent(), &r.window);
  EXPECT_NE(FindMenuAction(menu, 32921), nullptr);
  FindMenuAction(menu, 32919)->trigger();
  EXPECT_EQ(r.view.got, (std::vector<std::pair<uint32_t, int>>{{32919, 0}}));
}

TEST(MenuBuild, AcceleratorKeySequences) {
  struct Case {
    const char* name;
    AccelEntry entry;
    const char* keys;  // portable text of the sequence; null: no sequence
  };
  // Without FVIRTKEY the key is a character: 3 is Ctrl with the third letter, C, and a capital 'X'
  // needs Shift where 'x' does not. 0xE4 is ä, whose key is named by the capital Ä, C3 84 in
  // UTF-8.
  const Case cases[] = {
      {"Ctrl+P", {FVIRTKEY | FCONTROL, 'P', 1}, "Ctrl+P"},
      {"F1", {FVIRTKEY, VK_F1, 1}, "F1"},
      {"F24", {FVIRTKEY, uint16_t(VK_F1 + 23), 1}, "F24"},
      {"Shift+Del", {FVIRTKEY | FSHIFT | FNOINVERT, VK_DELETE, 1}, "Shift+Del"},
      {"Ctrl+Alt+Shift+Return", {FVIRTKEY | FCONTROL | FALT | FSHIFT, VK_RETURN, 1}, "Ctrl+Alt+Shift+Return"},
      {"PageUp", {FVIRTKEY, VK_PRIOR, 1}, "PgUp"},
      {"digit", {FVIRTKEY | FCONTROL, '5', 1}, "Ctrl+5"},
      {"numpad plus", {FVIRTKEY, VK_ADD, 1}, "+"},
      {"^C", {0, 3, 1}, "Ctrl+C"},
      {"lower-case character", {0, 'x', 1}, "X"},
      {"upper-case character", {0, 'X', 1}, "Shift+X"},
      {"Alt with a character", {FALT, 'k', 1}, "Alt+K"},
      {"punctuation", {0, '+', 1}, "+"},
      {"umlaut", {0, 0xE4, 1}, "\xC3\x84"},
      {"unknown virtual key", {FVIRTKEY, 0xE5, 1}, nullptr},
      {"control character below 1", {0, 0, 1}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QKeySequence keys;
    ASSERT_EQ(AcceleratorKeySequence(c.entry, &keys), c.keys != nullptr);
    if (c.keys) {
      // Portable text does not depend on the language of the system, unlike the native form.
      EXPECT_EQ(keys.toString(QKeySequence::PortableText), QString::fromUtf8(c.keys));
    }
  }
}

TEST(MenuBuild, AcceleratorsSendTheirCommandFromTheWindow) {
  Routed r;
  // Called only to register the resources; the menu it returns is not needed.
  TestMenu();
  const AcceleratorTable* table = FindAcceleratorTable(9102);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(InstallAccelerators(*table, nullptr, &r.window), -1);
  EXPECT_EQ(InstallAccelerators(*table, &r.window, &r.window), 2);
  r.window.show();
  // The shortcuts work only while their window is active, so the key presses must wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&r.window));
  QTest::keyClick(&r.window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(r.view.got, (std::vector<std::pair<uint32_t, int>>{{32884, 1}}));
  // F1 names a command its update handler disables.
  QTest::keyClick(&r.window, Qt::Key_F1);
  // Still just the Ctrl+P entry: the shortcut for F1 is installed, but its command is stopped
  // before OnCommand.
  EXPECT_EQ(r.view.got.size(), 1u);
}

}  // namespace
}  // namespace wnd
