// The frame, child frame, view base and tool bar together: a real main window
// with small test views.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "controls/group_list.h"
#include "frame/ie4bar.h"
#include "frame/main_child_frame.h"
#include "frame/menu_item.h"
#include "frame/new_frame.h"
#include "frame/test_views.h"
#include "wnd/idle.h"
#include "wnd/menu_build.h"
#include "wnd/qt_text.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "ui/color_table.h"

namespace frame {
namespace {

using frame_test::Log;
using frame_test::TestView;

// Commands meant for the stages behind the view: the frame answers 9102 and the application 9104,
// so the log shows how far a command travelled.
constexpr int kFrameCommand = 9102;
constexpr int kAppCommand = 9104;

// Logs the commands it takes. The test view takes kSharedCommand too, so an entry "frame 9105"
// would mean that the frame was asked before the view. Other ids go on to CNewFrame.
class TestFrame : public CNewFrame {
 public:
  bool OnCommand(uint32_t id, int code) override {
    if (id == uint32_t(kFrameCommand) || id == uint32_t(frame_test::kSharedCommand)) {
      Log().push_back("frame " + std::to_string(id));
      return true;
    }
    return CNewFrame::OnCommand(id, code);
  }
  bool OnUpdateCommand(wnd::CmdUI& ui) override {
    // The drop-down button has no command of its own; its update keeps it enabled.
    if (ui.id() == uint32_t(kFrameCommand) || ui.id() == uint32_t(frame_test::kSharedCommand) ||
        ui.id() == uint32_t(frame_test::kDropCommand)) {
      ui.Enable(true);
      return true;
    }
    return CNewFrame::OnUpdateCommand(ui);
  }
};

// The last stage of the route. It must return false for other ids, because the tests use 9106 as a
// command that nobody handles.
class TestApp : public wnd::CommandTarget {
 public:
  bool OnCommand(uint32_t id, int) override {
    if (id != uint32_t(kAppCommand)) return false;
    Log().push_back("app " + std::to_string(id));
    return true;
  }
  bool OnUpdateCommand(wnd::CmdUI& ui) override {
    if (ui.id() != uint32_t(kAppCommand)) return false;
    ui.Enable(true);
    return true;
  }
};

// Gives each test a loaded, visible frame with an empty log, a fake side bar and an application
// target. The tests then switch views through child() and read the effects from Log(), the side
// bar's counters and the widgets.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_test::RegisterTestResources();
    Log().clear();
    // The factory captures the fixture, so it is valid only while this test runs; TearDown takes
    // it back.
    CNewFrame::SetSideBarFactory([this](QWidget* parent, int) {
      auto* bar = new QWidget(parent);
      side_entry_ = new QLineEdit(bar);  // something in the side bar that Tab reaches
      // The empty deleter is needed because side_bar_ is a member of the fixture: a shared pointer
      // that deleted it would free memory that was not allocated on its own.
      return SideBar{bar, std::shared_ptr<SideBarGroups>(&side_bar_, [](SideBarGroups*) {})};
    });
    wnd::SetAppCommandTarget(&app_);
    ASSERT_TRUE(frame_.LoadFrame(frame_test::kMenuA));
    frame_.main_window()->resize(800, 600);
    frame_.main_window()->show();
  }
  void TearDown() override {
    // The frame closes first, while the application target and the side bar are still there. After
    // that the pointers into this fixture, which are held outside it, are reset so that the next
    // test does not meet them.
    frame_.Close();
    wnd::SetAppCommandTarget(nullptr);
    CNewFrame::SetSideBarFactory(nullptr);
  }
  CMainChildFrame* child() { return frame_.child_frame(); }
  QMainWindow* main() { return frame_.main_window(); }
  QMenu* FirstPopup() { return main()->menuBar()->actions().front()->menu(); }
  QAction* MenuItem(int id) { return wnd::FindMenuAction(FirstPopup(), id); }

  // Declared before frame_ on purpose: members are destroyed in reverse order, so the fake side
  // bar and app_ outlive the frame that uses them.
  frame_test::FakeSideBar side_bar_;
  QLineEdit* side_entry_ = nullptr;
  TestApp app_;
  TestFrame frame_;
};

TEST_F(FrameTest, SwitchCreatesTheNewViewBeforeTheOldGoesAndRebuildsTheToolBar) {
  ASSERT_EQ(1, child()->SetView(new TestView("A"), "Erste"));
  CIE4Bar* first_bar = child()->tool_bar();
  ASSERT_NE(nullptr, first_bar);
  EXPECT_EQ(frame_test::kToolBar, child()->tool_bar_id());
  // QPointer turns null once the bar is destroyed, which a plain pointer could not show.
  QPointer<CIE4Bar> old_bar(first_bar);

  ASSERT_EQ(1, child()->SetView(new TestView("B"), "Zweite"));
  // "create B" before "delete A" is the rule under test: the old view stays until the new one
  // exists, so a failed creation can leave it in place. Activation comes last, when A is gone.
  EXPECT_EQ((std::vector<std::string>{"create A", "activated A", "create B", "delete A", "activated B"}), Log());
  // Same tool bar id, still a new band.
  EXPECT_NE(nullptr, child()->tool_bar());
  // No event loop runs here, so the deferred deletion of the old bar has to be delivered by hand
  // before the pointer and the number of bars are checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old_bar.isNull());
  EXPECT_EQ(1, main()->findChildren<CIE4Bar*>().size());
  EXPECT_EQ("Zweite", child()->title());
  EXPECT_EQ(QStringLiteral("Pennaro - [Zweite]"), main()->windowTitle());
  // The view fills the child frame.
  EXPECT_EQ(child()->widget()->size(), child()->view()->widget()->size());
}

TEST_F(FrameTest, F6GoesBetweenTheViewAndTheSideBarAndANewViewTakesTheFocus) {
  main()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
  // Looks up the focus widget at every press, so a sequence of keys follows the focus as it moves.
  auto press = [](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
  };
  ASSERT_EQ(1, child()->SetView(new TestView("A", frame_test::kMenuA, IDR_SIDEBAR, frame_test::kTabStopTemplate), "A"));
  QWidget* edit = child()->view()->GetDlgItem(1003);
  QWidget* button = child()->view()->GetDlgItem(1004);
  EXPECT_EQ(edit, QApplication::focusWidget());  // the first control Tab reaches
  press(Qt::Key_Tab);
  ASSERT_EQ(button, QApplication::focusWidget());
  press(Qt::Key_F6);
  EXPECT_EQ(side_entry_, QApplication::focusWidget());
  press(Qt::Key_F6, Qt::ShiftModifier);
  EXPECT_EQ(button, QApplication::focusWidget());  // back where it was
  // Two presses without Shift: the first goes to the side bar, the second returns to the button
  // rather than to the view's first control, since the view's last focus is remembered.
  press(Qt::Key_F6);
  press(Qt::Key_F6);
  EXPECT_EQ(button, QApplication::focusWidget());
  // Tab goes on from the view's last control to the side bar and back.
  press(Qt::Key_Tab);
  EXPECT_EQ(side_entry_, QApplication::focusWidget());
  press(Qt::Key_Tab);
  EXPECT_EQ(edit, QApplication::focusWidget());
  press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(side_entry_, QApplication::focusWidget());

  // A new view takes the focus, also from the side bar.
  ASSERT_EQ(1, child()->SetView(new TestView("B", frame_test::kMenuA, IDR_SIDEBAR, frame_test::kTabStopTemplate), "B"));
  EXPECT_EQ(child()->view()->GetDlgItem(1003), QApplication::focusWidget());
  // A view without a control for Tab leaves the focus alone.
  press(Qt::Key_F6);
  // The focus is in the side bar at this point, so an unwanted move to view C would show.
  ASSERT_EQ(1, child()->SetView(new TestView("C"), "C"));
  EXPECT_EQ(side_entry_, QApplication::focusWidget());
  press(Qt::Key_F6);  // nothing to go to in the view: the focus stays
  EXPECT_EQ(side_entry_, QApplication::focusWidget());
}

// A failed SetView returns 0 and must leave view, tool bar, menu, title and side bar as they were.
// The same pointers are compared, not just equal contents, so a rebuilt bar would fail as well.
TEST_F(FrameTest, AViewThatCannotBeCreatedChangesNothing) {
  ASSERT_EQ(1, child()->SetView(new TestView("A"), "Erste"));
  CMainChildDlg* hosted = child()->view();
  CIE4Bar* bar = child()->tool_bar();
  const QString menu_title = FirstPopup()->title();
  // The template cannot be created, while the view also brings kMenuB and a title; either would
  // show up below if it were applied before the creation had succeeded.
  EXPECT_EQ(0, child()->SetView(new TestView("kaputt", frame_test::kMenuB, 200, frame_test::kMissingTemplate), "X"));
  EXPECT_EQ(hosted, child()->view());
  EXPECT_EQ(bar, child()->tool_bar());
  EXPECT_EQ(menu_title, FirstPopup()->title());
  EXPECT_EQ("Erste", child()->title());
  EXPECT_EQ(1, side_bar_.loads);
}

// The counters tell whether the groups were touched. A loads them once, B asks for the same menu
// and C for menu 0, so loads stays 1; D brings another menu and makes it 2.
TEST_F(FrameTest, SideBarKeptForTheSameMenuAndForMenuZero) {
  child()->SetView(new TestView("A", frame_test::kMenuA, IDR_SIDEBAR), "A");
  EXPECT_EQ(1, side_bar_.loads);
  child()->SetView(new TestView("B", frame_test::kMenuA, IDR_SIDEBAR), "B");
  child()->SetView(new TestView("C", frame_test::kMenuA, 0), "C");
  EXPECT_EQ(1, side_bar_.loads);
  EXPECT_EQ(1, side_bar_.removes);
  child()->SetView(new TestView("D", frame_test::kMenuA, IDR_OUTPUT), "D");
  EXPECT_EQ(2, side_bar_.loads);
}

TEST_F(FrameTest, NullViewEmptiesTheSideBarAndKeepsMenuAndTitle) {
  child()->SetView(new TestView("A", frame_test::kMenuB), "Erste");
  // Counted from here because showing view A may already have emptied the groups; only the one
  // removal by the null view matters.
  const int removes = side_bar_.removes;
  // A null view counts as a success, so the result is 1, but the title passed with it is dropped
  // and the last view's title and menu stay.
  EXPECT_EQ(1, child()->SetView(nullptr, "ignoriert"));
  EXPECT_EQ(nullptr, child()->view());
  EXPECT_EQ(nullptr, child()->tool_bar());
  EXPECT_EQ(removes + 1, side_bar_.removes);
  EXPECT_EQ(QStringLiteral("&Zweites"), FirstPopup()->title());
  EXPECT_EQ("Erste", child()->title());
  EXPECT_EQ("delete A", Log().back());
}

TEST_F(FrameTest, TitleFromTheStringTableAndEmptyForIdZero) {
  child()->SetViewWithTitleId(new TestView("A"), IDS_KONTENUEBERSICHT);
  // The title is kept in the program's narrow encoding, so it goes through QString to UTF-8 before
  // it is compared with the literal of this source file.
  EXPECT_EQ("Kontenübersicht", wnd::ToQString(child()->title()).toStdString());
  child()->SetViewWithTitleId(new TestView("B"), 0);
  EXPECT_EQ("", child()->title());
  // With an empty title the window shows the program name alone, without the brackets.
  EXPECT_EQ(QStringLiteral("Pennaro"), main()->windowTitle());
}

TEST_F(FrameTest, CommandsTakeTheRouteViewChildFrameApplication) {
  child()->SetView(new TestView("A"), "A");
  Log().clear();
  EXPECT_TRUE(wnd::RouteCommand(main(), frame_test::kViewCommand, 0));
  // View and frame both handle this one; the log must show "view 9105" because the view comes
  // first.
  EXPECT_TRUE(wnd::RouteCommand(main(), frame_test::kSharedCommand, 0));
  EXPECT_TRUE(wnd::RouteCommand(main(), kFrameCommand, 0));
  EXPECT_TRUE(wnd::RouteCommand(main(), kAppCommand, 0));
  // A command that no stage takes returns false and leaves no entry in the log.
  EXPECT_FALSE(wnd::RouteCommand(main(), 9106, 0));
  EXPECT_EQ((std::vector<std::string>{"view 9101", "view 9105", "frame 9102", "app 9104"}), Log());

  // A menu item sends its command the same way.
  Log().clear();
  MenuItem(kFrameCommand)->trigger();
  EXPECT_EQ((std::vector<std::string>{"frame 9102"}), Log());
}

TEST_F(FrameTest, UpdateHandlersEnableMenuItemsAndToolButtons) {
  auto* view = new TestView("A");
  child()->SetView(view, "A");
  // Emitted by hand, since menu items are brought up to date when their popup is about to open and
  // no popup is opened here.
  Q_EMIT FirstPopup()->aboutToShow();
  EXPECT_TRUE(MenuItem(frame_test::kViewCommand)->isEnabled());
  EXPECT_TRUE(MenuItem(kFrameCommand)->isEnabled());
  EXPECT_TRUE(MenuItem(kAppCommand)->isEnabled());
  EXPECT_FALSE(MenuItem(9106)->isEnabled());  // nobody handles it

  view->view_enabled = false;
  Q_EMIT FirstPopup()->aboutToShow();
  EXPECT_FALSE(MenuItem(frame_test::kViewCommand)->isEnabled());

  // On idle: the tool bar and the view's own controls.
  QWidget* button = view->GetDlgItem(1001);
  ASSERT_NE(nullptr, button);
  // Still enabled although view_enabled is already false: opening the menu updates the menu items,
  // while the view's controls wait for the idle pass.
  EXPECT_TRUE(button->isEnabled());
  child()->IdleUpdate();
  frame_.OnIdleUpdateCmdUI();
  EXPECT_FALSE(button->isEnabled());
  EXPECT_FALSE(child()->tool_bar()->ButtonOf(frame_test::kViewCommand)->isEnabled());
  EXPECT_TRUE(child()->tool_bar()->ButtonOf(kFrameCommand)->isEnabled());
  EXPECT_FALSE(child()->tool_bar()->ButtonOf(9106)->isEnabled());
  view->view_enabled = true;
  // This call alone is enough for the tool bar, so its button comes back without another
  // IdleUpdate of the child frame.
  frame_.OnIdleUpdateCmdUI();
  EXPECT_TRUE(child()->tool_bar()->ButtonOf(frame_test::kViewCommand)->isEnabled());

  // The side bar's group list is always enabled.
  wnd::CmdUI ui(controls::kGroupListId);
  EXPECT_TRUE(frame_.OnCmdMsg(controls::kGroupListId, wnd::CN_UPDATE_COMMAND_UI, &ui));
  EXPECT_TRUE(ui.enabled());
}

TEST_F(FrameTest, MenuItemsCarryTheirValueAndTheViewsText) {
  // Set before the view switch so that the menu prepared for the view carries icon 11. The entry
  // does not belong to the fixture, so it is put back to -1 at the end.
  SetCommandIcon(ID_UMSAETZE, 11);
  auto* view = new TestView("A");
  // Longer than the limit on purpose: of the 250 characters 200 are expected in the menu item.
  view->replaced_text = std::string(250, 'x');
  child()->SetView(view, "A");
  const QList<QAction*> bar_items = main()->menuBar()->actions();
  ASSERT_EQ(2, bar_items.size());
  // The first argument is 1 for entries of the menu bar and 0 for those inside a popup; -1 is the
  // icon of an entry that has none.
  EXPECT_EQ(PackMenuItemValue(1, kMenuPopup, -1), bar_items[0]->data().toUInt());
  EXPECT_EQ(PackMenuItemValue(1, kMenuCommand, -1), bar_items[1]->data().toUInt());
  EXPECT_EQ(PackMenuItemValue(0, kMenuCommand, 11), MenuItem(ID_UMSAETZE)->data().toUInt());
  const QAction* separator = FirstPopup()->actions()[2];
  EXPECT_EQ(PackMenuItemValue(0, kMenuSeparator, -1), separator->data().toUInt());
  EXPECT_EQ(QString(200, QLatin1Char('x')), MenuItem(frame_test::kSharedCommand)->text());
  // The text comes back in the narrow encoding, where the single byte E4 is the a umlaut, and with
  // its shortcut after the tab.
  EXPECT_EQ("&Ums\xE4tze\tF5", child()->GetMenuItemText(FirstPopup(), ID_UMSAETZE));
  EXPECT_EQ(child()->menu_style(), FirstPopup()->style());
  SetCommandIcon(ID_UMSAETZE, -1);
}

TEST_F(FrameTest, DropDownButtonIsPressedWhileItsMenuIsOpen) {
  child()->SetView(new TestView("A"), "A");
  CIE4Bar* bar = child()->tool_bar();
  QToolButton* button = bar->ButtonOf(frame_test::kDropCommand);
  ASSERT_NE(nullptr, button);
  bool checked_while_open = false;
  bool menu_seen = false;
  // Must be started before the click: the click does not return while the menu is open, so the
  // checks run from this timer inside the menu's own event loop. Closing the popup there is what
  // lets the click return.
  QTimer::singleShot(50, [&] {
    checked_while_open = button->isChecked();
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menu_seen = popup->actions().size() == 2 && child()->tracked_menu() == popup;
      popup->close();
    }
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(menu_seen);
  EXPECT_TRUE(checked_while_open);
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(nullptr, child()->tracked_menu());
  // A command on no button or in no slot shows nothing.
  EXPECT_EQ(0, bar->OnDropDown(kFrameCommand, child()));
}

TEST_F(FrameTest, ToolBarButtonsShowTheirShortTextAndTheSlotsHoldTen) {
  child()->SetView(new TestView("A"), "A");
  CIE4Bar* bar = child()->tool_bar();
  EXPECT_EQ(QStringLiteral("NO TEXT"), bar->ButtonOf(frame_test::kViewCommand)->text());
  EXPECT_EQ(bar->button_width(), bar->ButtonOf(frame_test::kViewCommand)->width());
  // The view has taken one slot already, so the loop fills the remaining nine and the next call
  // finds none. The ids 8001 to 8009 have no buttons, which does not keep them from taking a slot.
  for (int i = 1; i < CIE4Bar::kDropDownSlots; ++i) EXPECT_EQ(1, bar->SetDropDownMenu(8000 + i, 9003));
  EXPECT_EQ(0, bar->SetDropDownMenu(8100, 9003));
}

TEST_F(FrameTest, ClosingRemovesTheViewOnce) {
  child()->SetView(new TestView("A"), "A");
  // Set by hand so that the reset to 0 by Close can be seen.
  frame_.CurrentViewType = frame_test::kViewType;
  frame_.Close();
  EXPECT_EQ("delete A", Log().back());
  EXPECT_EQ(0, frame_.CurrentViewType);
  EXPECT_FALSE(frame_.HasWindow());
  // A second Close must do nothing, and TearDown closes once more; the view may be deleted only
  // once.
  frame_.Close();
  EXPECT_EQ(1, std::count(Log().begin(), Log().end(), std::string("delete A")));
}

}  // namespace
}  // namespace frame
