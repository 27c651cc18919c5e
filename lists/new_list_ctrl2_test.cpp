#include "lists/new_list_ctrl2.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "wnd/menu_build.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "res/ids/strings.h"
#include "tests/support/render_path.h"

namespace lists {
namespace {

// The parent's view of a list: the selection messages it is posted and the
// notifications it is sent.
class Parent : public wnd::Window {
 public:
  Parent() { Attach(&widget); }
  ~Parent() override { Detach(); }
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == WM_LISTSELCHANGED) posts.push_back(int(intptr_t(wparam)));
    if (msg == wnd::WM_COMMAND) commands.push_back(int(wnd::LOWORD(wparam)));
    if (msg == wnd::WM_NOTIFY) {
      const auto* nm = reinterpret_cast<const NmListView*>(lparam);
      notes.push_back(*nm);
    }
    return Window::WindowProc(msg, wparam, lparam);
  }
  std::vector<int> Posts() {
    QCoreApplication::processEvents();
    return std::exchange(posts, {});
  }
  std::vector<int> Codes() const {
    std::vector<int> out;
    for (const NmListView& n : notes) out.push_back(n.hdr.code);
    return out;
  }
  QWidget widget;
  std::vector<int> posts;
  std::vector<NmListView> notes;
  std::vector<int> commands;
};

struct Fixture {
  explicit Fixture(int rows, bool multi = true, bool checks = false) {
    list.Create(&parent.widget, wnd::Rect{0, 0, 240, 200}, 77);
    list.SetColumnCount(2);
    list.model().SetShownWidth(0, 120);
    list.model().SetShownWidth(1, 100);
    for (int i = 0; i < rows; ++i) list.SetItemData(list.InsertRow("Zeile " + std::to_string(i), -1), 100 + i);
    list.SetMultiSelect(multi);
    list.SetCheckBoxes(checks);
  }
  std::vector<int> Selected() const {
    std::vector<int> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) {
      if (list.IsRowSelected(r)) rows.push_back(r);
    }
    return rows;
  }
  Parent parent;
  CNewListCtrl2 list;
};

struct Key {
  int key;
  Qt::KeyboardModifiers mods = Qt::NoModifier;
};

TEST(ListKeys, SequencesMoveFocusAndSelectionWithTheirMessages) {
  const Qt::KeyboardModifiers shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  struct Case {
    const char* name;
    bool multi;
    int start;  // SelectOnly before the keys, -1 none
    std::vector<Key> keys;
    std::vector<int> selected;
    int focus;
    std::vector<int> posts;  // WM_LISTSELCHANGED wParams in order
  };
  const Case cases[] = {
      {"down without a focus takes row 0", false, -1, {{Qt::Key_Down}}, {0}, 0, {0}},
      {"down twice: loss before gain", false, 0, {{Qt::Key_Down}, {Qt::Key_Down}}, {2}, 2, {-1, 1, -1, 2}},
      {"up at the top changes nothing", false, 0, {{Qt::Key_Up}}, {0}, 0, {}},
      {"end then home", false, 2, {{Qt::Key_End}, {Qt::Key_Home}}, {0}, 0, {-1, 5, -1, 0}},
      {"shift extends from the anchor", true, 1, {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}}, {1, 2, 3}, 3, {2, 3}},
      {"shift back shrinks",
       true,
       1,
       {{Qt::Key_Down, shift}, {Qt::Key_Down, shift}, {Qt::Key_Up, shift}},
       {1, 2},
       2,
       {2, 3, -1}},
      {"shift home selects up to the top in row order", true, 3, {{Qt::Key_Home, shift}}, {0, 1, 2, 3}, 0, {0, 1, 2}},
      {"shift in a single-select list moves", false, 1, {{Qt::Key_Down, shift}}, {2}, 2, {-1, 2}},
      {"ctrl moves the focus, ctrl space adds the row",
       true,
       1,
       {{Qt::Key_Down, ctrl}, {Qt::Key_Down, ctrl}, {Qt::Key_Space, ctrl}},
       {1, 3},
       3,
       {3}},
      {"a plain key collapses a range", true, 1, {{Qt::Key_Down, shift}, {Qt::Key_Down}}, {3}, 3, {2, -1, -1, 3}},
      {"space without check boxes selects the focus", true, 1, {{Qt::Key_Down, ctrl}, {Qt::Key_Space}}, {2}, 2, {-1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(6, c.multi);
    if (c.start >= 0) f.list.SelectOnly(c.start);
    f.parent.Posts();
    for (const Key& k : c.keys) EXPECT_TRUE(f.list.KeyPressed(k.key, k.mods));
    EXPECT_EQ(c.selected, f.Selected());
    EXPECT_EQ(c.focus, f.list.GetFocusedRow());
    EXPECT_EQ(c.posts, f.parent.Posts());
  }
}

TEST(ListKeys, KeysReachTheListThroughTheViewAndScrollTheFocusIntoView) {
  Fixture f(40, true);
  ListView* view = f.list.view();
  f.list.SelectOnly(30);
  EXPECT_EQ(0, view->TopRow());  // selecting alone does not scroll
  const int per_page = view->RowsPerPage();
  ASSERT_LT(per_page, 30);
  QTest::keyClick(view, Qt::Key_Home);
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_EQ(per_page - 1, f.list.GetFocusedRow());
  QTest::keyClick(view, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(2 * per_page - 2, f.list.GetFocusedRow());
  EXPECT_EQ(per_page, f.list.GetSelectedCount());  // from the anchor p-1 to 2p-2
  EXPECT_EQ(per_page - 1, view->TopRow());  // the focus is the page's last row
  QTest::keyClick(view, Qt::Key_End);
  EXPECT_EQ((std::vector<int>{39}), f.Selected());
  EXPECT_EQ(40 - per_page, view->TopRow());
}

// Return opens the selected row as the mouse would: what a double click (in
// a one-click list, a click) tells the parent. Where the parent does nothing
// with that, or no row is selected, the key goes on to the dialog.
TEST(ListKeys, ReturnTellsWhatOpeningTheSelectedRowWithTheMouseTells) {
  struct Case {
    const char* name;
    int bound;  // the notification the parent handles, 0 none
    bool one_click;
    int selected;  // -1 none
    int return_command;
    bool taken;
    std::vector<int> codes;  // notifications sent
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"a double-click handler opens the row", NM_DBLCLK, false, 2, 0, true, {NM_DBLCLK, LVN_ITEMACTIVATE}, {}},
      {"an item-activate handler does too", LVN_ITEMACTIVATE, false, 2, 0, true, {NM_DBLCLK, LVN_ITEMACTIVATE}, {}},
      {"nothing handles it: on to the dialog", 0, false, 2, 0, false, {NM_DBLCLK, LVN_ITEMACTIVATE}, {}},
      {"no selected row: on to the dialog", NM_DBLCLK, false, -1, 0, false, {}, {}},
      {"a one-click list clicks the row", NM_CLICK, true, 1, 0, true, {NM_CLICK, LVN_ITEMACTIVATE}, {}},
      {"a return command is posted", NM_DBLCLK, false, 2, 32780, true, {}, {32780}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(4);
    if (c.one_click) f.list.EnableOneClickActivate();
    f.list.ReturnCommand = c.return_command;
    std::vector<int> rows;
    if (c.bound != 0) f.parent.HandleNotify<NmListView>(77, c.bound, [&](NmListView& nm) { rows.push_back(nm.item); });
    if (c.selected >= 0) f.list.SelectOnly(c.selected);
    f.parent.notes.clear();
    EXPECT_EQ(c.taken, f.list.KeyPressed(Qt::Key_Return, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(c.codes, f.parent.Codes());
    EXPECT_EQ(c.commands, f.parent.commands);
    if (c.taken && c.return_command == 0) {
      EXPECT_EQ(std::vector<int>{c.selected}, rows);
    }
  }
}

// Delete posts the delete command of the list's owner, unless the button of
// that id is disabled or hidden or the command's update handler disables it.
TEST(ListKeys, DeletePostsTheOwnersDeleteCommandWhileItIsEnabled) {
  class Owner : public Parent {
   public:
    bool OnUpdateCommand(wnd::CmdUI& ui) override {
      if (ui.id() != 32799) return false;
      ui.Enable(enabled);
      return true;
    }
    bool enabled = true;
  };
  struct Case {
    const char* name;
    int command;
    int button;  // 0: none, 1: enabled, 2: disabled, 3: hidden
    bool update_enabled;
    bool taken;
    std::vector<int> commands;
  };
  const Case cases[] = {
      {"no delete command: the key goes on", 0, 0, true, false, {}},
      {"the view's command", 32799, 0, true, true, {32799}},
      {"the command disabled by its update handler", 32799, 0, false, true, {}},
      {"the dialog's button", 32799, 1, false, true, {32799}},
      {"a disabled button", 32799, 2, true, true, {}},
      {"a hidden button", 32799, 3, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner;
    CNewListCtrl2 list;
    ASSERT_TRUE(list.Create(&owner.widget, wnd::Rect{0, 0, 200, 100}, 77));
    list.SetColumnCount(1);
    list.InsertRow("Zeile", -1);
    list.SelectOnly(0);
    list.DeleteCommand = c.command;
    owner.enabled = c.update_enabled;
    QWidget button(&owner.widget);
    if (c.button != 0) {
      wnd::SetDlgCtrlID(&button, 32799);
      button.setEnabled(c.button != 2);
      button.setHidden(c.button == 3);
    }
    EXPECT_EQ(c.taken, list.KeyPressed(Qt::Key_Delete, Qt::NoModifier));
    QCoreApplication::processEvents();
    EXPECT_EQ(c.commands, owner.commands);
    EXPECT_EQ(1, list.GetItemCount());  // the owner deletes, the key does not
  }
}

// The context-menu key and Shift+F10 open the list's context menu at the
// selected row, which is scrolled into view; without a menu they go on.
TEST(ListKeys, TheMenuKeyOpensTheContextMenuAtTheSelectedRow) {
  ASSERT_TRUE(wnd::RegisterMenuResources(
      "9502 MENU\nBEGIN\n    POPUP \"Liste\"\n    BEGIN\n        MENUITEM \"&Anzeigen\", 32772\n    END\nEND\n"));
  for (const Key& key : {Key{Qt::Key_Menu}, Key{Qt::Key_F10, Qt::ShiftModifier}}) {
    SCOPED_TRACE(key.key);
    Fixture f(40);
    Parent target;
    ListView* view = f.list.view();
    f.parent.widget.show();
    EXPECT_FALSE(f.list.KeyPressed(key.key, key.mods));  // no menu yet
    f.list.SetContextMenu(9502, &target);
    f.list.SelectOnly(30);
    ASSERT_EQ(0, view->TopRow());
    EXPECT_TRUE(f.list.KeyPressed(key.key, key.mods));
    QMenu* menu = view->findChild<QMenu*>();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_GT(view->TopRow(), 0);
    const int row_top = (30 - view->TopRow()) * view->RowHeight();
    const QPoint at = view->viewport()->mapFromGlobal(menu->pos());
    EXPECT_GE(at.y(), row_top);
    EXPECT_LE(at.y(), row_top + view->RowHeight());
    wnd::FindMenuAction(menu, 32772)->trigger();
    EXPECT_EQ((std::vector<int>{32772}), target.commands);
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QMenu* m : view->findChildren<QMenu*>()) m->close();
  }
}

// Of the F10 keys only Shift+F10 is the list's: F10 alone opens the main
// window's menu bar, and Ctrl+F10 and Ctrl+Shift+F10 open nothing here.
TEST(ListKeys, OnlyShiftF10OfTheF10KeysOpensTheContextMenu) {
  ASSERT_TRUE(wnd::RegisterMenuResources(
      "9503 MENU\nBEGIN\n    POPUP \"Liste\"\n    BEGIN\n        MENUITEM \"&Anzeigen\", 32772\n    END\nEND\n"));
  struct Case {
    const char* keys;
    Qt::KeyboardModifiers mods;
    bool opens;
  };
  const Case kCases[] = {{"F10", Qt::NoModifier, false},
                         {"Ctrl+Shift+F10", Qt::ControlModifier | Qt::ShiftModifier, false},
                         {"Ctrl+F10", Qt::ControlModifier, false},
                         {"Shift+F10", Qt::ShiftModifier, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Fixture f(5);
    Parent target;
    f.list.SetContextMenu(9503, &target);
    f.list.SelectOnly(1);
    ListView* view = f.list.view();
    f.parent.widget.show();
    f.parent.widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.parent.widget));
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F10, c.mods);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_EQ(c.opens, menu != nullptr);
    if (menu) menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// While the list has the focus a dotted rectangle marks the row the keys act
// on; it goes with the focus.
TEST(ListKeys, TheFocusedRowIsDottedWhileTheListHasTheFocus) {
  Fixture f(5);
  QWidget other(&f.parent.widget);
  other.setFocusPolicy(Qt::StrongFocus);
  f.parent.widget.show();
  f.parent.widget.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.parent.widget));
  ListView* view = f.list.view();
  // How many pixels of the top line of a row differ from the picture
  // without the focus.
  auto marked = [&](int row) {
    const QImage with = view->viewport()->grab().toImage();
    other.setFocus();
    const QImage without = view->viewport()->grab().toImage();
    view->setFocus();
    const int y = row * view->RowHeight();
    int n = 0;
    for (int x = 0; x < 200; ++x) n += with.pixel(x, y) != without.pixel(x, y);
    return n;
  };
  view->setFocus();
  ASSERT_TRUE(view->hasFocus());
  EXPECT_GE(marked(0), 60);  // no focused row before: the first row shown
  QTest::keyClick(view, Qt::Key_Down);
  ASSERT_EQ(1, f.list.GetFocusedRow());
  view->viewport()->grab().save(QString::fromStdString(testsupport::RenderPath("list_focus")));
  EXPECT_GE(marked(1), 60);  // also on the selection's fill
  EXPECT_EQ(0, marked(0));
}

// A list that takes the focus with no row selected selects the row its mark
// rings, so Return, Space and Delete act on it at once; a click chooses its
// own row, and a selection the list has stays.
TEST(ListKeys, TheRingedRowIsSelectedWhenTheListTakesTheFocus) {
  struct Case {
    const char* name;
    int rows;
    int top;       // the first row shown
    int focused;   // SetFocusedRow before, -1 none
    int selected;  // SelectOnly before, -1 none
    bool by_click;  // a click on row 2 instead of Tab
    std::vector<int> now_selected;
    int now_focused;
    std::vector<int> posts;
  };
  const Case cases[] = {
      {"no row focused: the first row", 6, 0, -1, -1, false, {0}, 0, {0}},
      {"scrolled: the first row shown", 40, 10, -1, -1, false, {10}, 10, {10}},
      {"the focused row", 6, 0, 3, -1, false, {3}, 3, {3}},
      {"a selection stays", 6, 0, 1, 4, false, {4}, 1, {}},
      {"a click selects only its row", 6, 0, -1, -1, true, {2}, 2, {2}},
      {"an empty list", 0, 0, -1, -1, false, {}, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.rows);
    QWidget before(&f.parent.widget);
    before.setFocusPolicy(Qt::StrongFocus);
    QWidget::setTabOrder(&before, f.list.view());
    before.setFocus();  // where the window's focus starts
    f.parent.widget.show();
    f.parent.widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.parent.widget));
    ASSERT_TRUE(before.hasFocus());
    ListView* view = f.list.view();
    view->verticalScrollBar()->setValue(c.top);
    ASSERT_EQ(c.top, view->TopRow());
    if (c.selected >= 0) f.list.SelectOnly(c.selected);
    if (c.focused >= 0) f.list.SetFocusedRow(c.focused);
    f.parent.Posts();
    if (c.by_click) {
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(20, 2 * view->RowHeight() + 4));
    } else {
      QTest::keyClick(&before, Qt::Key_Tab);
    }
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(c.now_selected, f.Selected());
    EXPECT_EQ(c.now_focused, f.list.GetFocusedRow());
    EXPECT_EQ(c.posts, f.parent.Posts());
    if (c.now_selected.empty()) continue;
    // Drawn: the selected row stands on the selection's fill at once.
    const int row = c.now_selected[0];
    const QImage shot = view->viewport()->grab().toImage();
    const int y = (row - view->TopRow()) * view->RowHeight() + view->RowHeight() / 2;
    int filled = 0;
    for (int x = 0; x < 120; ++x) filled += wnd::FromQColor(shot.pixelColor(x, y)) == wnd::RGB(10, 36, 106);
    EXPECT_GT(filled, 40);
  }
}

// After Tab the keys act on the ringed row without an arrow first.
TEST(ListKeys, ReturnAndDeleteActOnTheRingedRowRightAfterTab) {
  Fixture f(4);
  QWidget before(&f.parent.widget);
  before.setFocusPolicy(Qt::StrongFocus);
  QWidget::setTabOrder(&before, f.list.view());
  before.setFocus();
  f.parent.widget.show();
  f.parent.widget.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.parent.widget));
  ASSERT_TRUE(before.hasFocus());
  std::vector<int> opened;
  f.parent.HandleNotify<NmListView>(77, NM_DBLCLK, [&](NmListView& nm) { opened.push_back(nm.item); });
  f.list.DeleteCommand = 32799;
  QTest::keyClick(&before, Qt::Key_Tab);
  ASSERT_TRUE(f.list.view()->hasFocus());
  QTest::keyClick(f.list.view(), Qt::Key_Return);
  QTest::keyClick(f.list.view(), Qt::Key_Delete);
  QCoreApplication::processEvents();
  EXPECT_EQ(std::vector<int>{0}, opened);
  EXPECT_EQ(std::vector<int>{32799}, f.parent.commands);
  QTest::keyClick(f.list.view(), Qt::Key_Space);  // the ringed row stays the selected one
  EXPECT_EQ(std::vector<int>{0}, f.Selected());
}

TEST(ListKeys, EveryStateChangeIsSentAsItemChanged) {
  Fixture f(3, false);
  f.list.SelectOnly(0);
  f.parent.notes.clear();
  f.list.KeyPressed(Qt::Key_Down, Qt::NoModifier);
  ASSERT_EQ(2u, f.parent.notes.size());
  const NmListView& lost = f.parent.notes[0];
  const NmListView& won = f.parent.notes[1];
  EXPECT_EQ(LVN_ITEMCHANGED, lost.hdr.code);
  EXPECT_EQ(77u, lost.hdr.id_from);
  EXPECT_EQ(0, lost.item);
  EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, lost.old_state);
  EXPECT_EQ(0u, lost.new_state);
  EXPECT_EQ(LVIF_STATE, lost.changed);
  EXPECT_EQ(1, won.item);
  EXPECT_EQ(LVIS_SELECTED | LVIS_FOCUSED, won.new_state);
  EXPECT_EQ(101, won.param);  // the row's item data

  // Keys the list does not know go on to the view; Delete only with a command.
  EXPECT_FALSE(f.list.KeyPressed(Qt::Key_A, Qt::NoModifier));
  EXPECT_FALSE(f.list.KeyPressed(Qt::Key_Delete, Qt::NoModifier));
  Fixture empty(0);
  EXPECT_TRUE(empty.list.KeyPressed(Qt::Key_Down, Qt::NoModifier));
  EXPECT_EQ(-1, empty.list.GetFocusedRow());
}

// The rows read anew, as the views read them: straight into the model or by
// the control's own row operations. The scroll range follows every such
// change: the last row of a grown list is reached by End, the wheel and the
// scroll bar, and a list shrunk to one row shows that row, however far it
// was scrolled.
TEST(ListScroll, TheScrollRangeFollowsEveryChangeOfTheRows) {
  using Refill = void (*)(CNewListCtrl2& list, int rows);
  struct Case {
    const char* name;
    Refill refill;
  };
  const Case cases[] = {
      {"model",
       [](CNewListCtrl2& list, int rows) {
         list.model().DeleteAllRows();
         for (int i = 0; i < rows; ++i) list.model().SetItemData(list.model().InsertRow("Neu " + std::to_string(i), -1), i);
       }},
      {"control",
       [](CNewListCtrl2& list, int rows) {
         while (list.GetItemCount() > 0) list.DeleteRow(0);
         for (int i = 0; i < rows; ++i) list.SetItemData(list.InsertRow("Neu " + std::to_string(i), -1), i);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(3);
    f.parent.widget.resize(240, 200);
    f.parent.widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.parent.widget));
    ListView* view = f.list.view();
    const int per_page = view->RowsPerPage();
    // A key or the wheel right after the fill, before the window's events ran.
    ASSERT_EQ(0, view->verticalScrollBar()->maximum());
    c.refill(f.list, 40);
    f.list.KeyPressed(Qt::Key_End, Qt::NoModifier);
    EXPECT_EQ(40 - per_page, view->TopRow());
    c.refill(f.list, 3);
    lists_test::RunEvents();
    ASSERT_EQ(0, view->verticalScrollBar()->maximum());
    c.refill(f.list, 40);
    lists_test::Wheel(view, -1);
    EXPECT_EQ(QApplication::wheelScrollLines(), view->TopRow());
    lists_test::ExpectTheLastRowReached(f.list, &f.parent.widget, wnd::RGB(10, 36, 106),
                                        std::string("list_scroll_grown_by_") + c.name);
    ASSERT_EQ(40 - per_page, view->TopRow());  // left at the end by the scroll bar
    c.refill(f.list, 1);
    lists_test::ExpectAllRowsShown(f.list, &f.parent.widget, wnd::RGB(10, 36, 106),
                                   std::string("list_scroll_shrunk_by_") + c.name);
  }
}

// Rows read anew: the chosen ones, found by their data, are chosen again
// wherever they now stand, and no other row is.
TEST(ListChoice, EveryChosenRowIsChosenAgainWhereverTheNewReadingPutsIt) {
  struct Case {
    const char* name;
    std::vector<int32_t> before;   // item data in row order
    std::vector<int> clicked;      // rows clicked, the first plainly, the others with Ctrl
    std::vector<int32_t> after;    // item data of the rows read anew
    std::vector<int> selected;     // rows chosen after
    int focused;
  };
  const Case cases[] = {
      {"two of three, their data out of row order", {105, 103, 109}, {0, 1}, {109, 103, 105}, {1, 2}, 1},
      {"the focus on the first one chosen", {105, 103, 109}, {1, 0}, {109, 103, 105}, {1, 2}, 2},
      {"three of five, read in reverse", {100, 101, 102, 103, 104}, {4, 0, 2}, {104, 103, 102, 101, 100}, {0, 2, 4}, 2},
      {"one of them gone, a new row above", {105, 103, 109}, {2, 0}, {111, 103, 105}, {2}, 2},
      {"the focused one gone", {105, 103, 109}, {0, 1}, {109, 105}, {1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(0);
    for (int32_t data : c.before) f.list.SetItemData(f.list.InsertRow("Zeile " + std::to_string(data), -1), data);
    for (size_t i = 0; i < c.clicked.size(); ++i) {
      const int row = c.clicked[i];
      f.list.RowPressed(row, wnd::Point{150, row * 17 + 8}, i == 0 ? Qt::NoModifier : Qt::ControlModifier, false);
    }
    ASSERT_EQ(int(c.clicked.size()), f.list.GetSelectedCount());
    const CNewListCtrl2::Choice choice = f.list.GetChoice();
    f.list.model().DeleteAllRows();
    for (int32_t data : c.after) f.list.SetItemData(f.list.InsertRow("Zeile " + std::to_string(data), -1), data);
    f.list.RestoreChoice(choice);
    EXPECT_EQ(c.selected, f.Selected());
    EXPECT_EQ(c.focused, f.list.GetFocusedRow());
  }
}

// A Shift key after the rows were read anew extends the choice from the row
// the focus came back to, not from where the chosen row stood before.
TEST(ListChoice, ShiftExtendsFromTheFocusedRowAfterARestoredChoice) {
  struct Case {
    const char* name;
    Key key;
    std::vector<int> selected;
    int focused;
  };
  const Case cases[] = {
      {"Shift+Down", {Qt::Key_Down, Qt::ShiftModifier}, {3, 4}, 4},
      {"Shift+Up", {Qt::Key_Up, Qt::ShiftModifier}, {2, 3}, 2},
      {"Shift+Home", {Qt::Key_Home, Qt::ShiftModifier}, {0, 1, 2, 3}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(5);  // data 100 to 104
    QTest::mouseClick(f.list.view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 17 + 8));
    ASSERT_EQ((std::vector<int>{1}), f.Selected());
    ASSERT_EQ(101, f.list.GetItemData(1));
    const CNewListCtrl2::Choice choice = f.list.GetChoice();
    f.list.model().DeleteAllRows();
    for (int32_t data = 104; data >= 100; --data) f.list.SetItemData(f.list.InsertRow("Zeile", -1), data);
    f.list.RestoreChoice(choice);
    ASSERT_EQ((std::vector<int>{3}), f.Selected());
    QTest::keyClick(f.list.view(), Qt::Key(c.key.key), c.key.mods);
    EXPECT_EQ(c.selected, f.Selected());
    EXPECT_EQ(c.focused, f.list.GetFocusedRow());
  }
}

TEST(ListChecks, ClickOnTheBoxAndSpaceFlipTheCheckWithoutSelectionMessages) {
  Fixture f(4, true, true);
  EXPECT_EQ(LVS_EX_CHECKBOXES, f.list.GetExtendedStyle() & LVS_EX_CHECKBOXES);
  f.list.SelectOnly(1);
  f.parent.Posts();
  f.parent.notes.clear();

  f.list.RowPressed(2, wnd::Point{5, 2 * 17 + 8}, Qt::NoModifier, false);  // on the box of row 2
  EXPECT_TRUE(f.list.GetCheck(2));
  EXPECT_EQ((std::vector<int>{1}), f.Selected());
  ASSERT_EQ(1u, f.parent.notes.size());
  EXPECT_EQ(LVN_ITEMCHANGED, f.parent.notes[0].hdr.code);
  EXPECT_EQ(INDEXTOSTATEIMAGEMASK(1), f.parent.notes[0].old_state & LVIS_STATEIMAGEMASK);
  EXPECT_EQ(INDEXTOSTATEIMAGEMASK(2), f.parent.notes[0].new_state & LVIS_STATEIMAGEMASK);

  f.list.KeyPressed(Qt::Key_Space, Qt::NoModifier);  // the focused row 1
  EXPECT_TRUE(f.list.GetCheck(1));
  f.list.KeyPressed(Qt::Key_Space, Qt::NoModifier);
  EXPECT_FALSE(f.list.GetCheck(1));
  f.list.RowDoubleClicked(2, wnd::Point{5, 2 * 17 + 8});  // the second press of a double click
  EXPECT_FALSE(f.list.GetCheck(2));
  f.list.SetCheck(3, true);
  f.list.SetCheck(3, true);  // no change, no notification
  EXPECT_EQ(5u, f.parent.notes.size());
  EXPECT_TRUE(f.parent.Posts().empty());

  // A press on the label selects and leaves the check alone.
  f.list.RowPressed(3, wnd::Point{60, 3 * 17 + 8}, Qt::NoModifier, false);
  EXPECT_EQ((std::vector<int>{3}), f.Selected());
  EXPECT_TRUE(f.list.GetCheck(3));

  f.list.SetCheckBoxes(false);
  f.list.KeyPressed(Qt::Key_Space, Qt::NoModifier);
  EXPECT_TRUE(f.list.GetCheck(3));
}

TEST(ListMouse, ClicksSelectAsTheListViewDoesAndNotify) {
  Fixture f(6);
  auto press = [&](int row, Qt::KeyboardModifiers mods) {
    f.list.RowPressed(row, wnd::Point{150, row * 17 + 8}, mods, false);
  };
  press(1, Qt::NoModifier);
  press(4, Qt::ShiftModifier);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), f.Selected());
  press(2, Qt::ControlModifier);
  EXPECT_EQ((std::vector<int>{1, 3, 4}), f.Selected());
  EXPECT_EQ(2, f.list.GetFocusedRow());
  press(5, Qt::ShiftModifier | Qt::ControlModifier);  // adds 2..5 from the new anchor
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), f.Selected());
  press(-1, Qt::NoModifier);  // below the rows
  EXPECT_TRUE(f.Selected().empty());
  EXPECT_EQ(5, f.list.GetFocusedRow());
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, -1, 2, 5, -1, -1, -1, -1, -1}), f.parent.Posts());

  f.parent.notes.clear();
  f.list.RowReleased(3, wnd::Point{150, 3 * 17 + 8});
  f.list.RowDoubleClicked(3, wnd::Point{150, 3 * 17 + 8});
  f.list.RowReleased(-1, wnd::Point{150, 190});
  EXPECT_EQ((std::vector<int>{NM_CLICK, NM_DBLCLK, LVN_ITEMACTIVATE, NM_CLICK}), f.parent.Codes());
  EXPECT_EQ(3, f.parent.notes[0].item);
  EXPECT_EQ((wnd::Point{150, 3 * 17 + 8}), f.parent.notes[0].action);
  EXPECT_EQ(-1, f.parent.notes[3].item);

  f.list.EnableOneClickActivate();
  f.parent.notes.clear();
  f.list.RowReleased(3, wnd::Point{150, 3 * 17 + 8});
  f.list.RowDoubleClicked(3, wnd::Point{150, 3 * 17 + 8});
  EXPECT_EQ((std::vector<int>{NM_CLICK, LVN_ITEMACTIVATE, NM_DBLCLK}), f.parent.Codes());

  Fixture single(3, false);
  single.list.RowPressed(0, wnd::Point{150, 8}, Qt::NoModifier, false);
  single.list.RowPressed(2, wnd::Point{150, 2 * 17 + 8}, Qt::ControlModifier, false);
  EXPECT_EQ((std::vector<int>{2}), single.Selected());
}

TEST(ListStyles, StylesCarryTheirWindowsBits) {
  Fixture f(3);
  const uint32_t ex = f.list.GetExtendedStyle();
  EXPECT_EQ(0x22u, ex);  // full-row select and sub-item images from SetListStyles
  EXPECT_TRUE(wnd::GetStyle(f.list.view()) & wnd::LVS_SHOWSELALWAYS);
  f.list.EnableGridLines();
  EXPECT_TRUE(f.list.GridLines);
  EXPECT_EQ(0x23u, f.list.GetExtendedStyle());
  f.list.EnableOneClickActivate();
  EXPECT_EQ(0x63u, f.list.GetExtendedStyle());

  f.list.SetMultiSelect(false);
  EXPECT_TRUE(wnd::GetStyle(f.list.view()) & wnd::LVS_SINGLESEL);
  EXPECT_FALSE(f.list.IsMultiSelect());

  // A sortable header has button sections; a click sorts, also a second time
  // in the same direction.
  EXPECT_TRUE(f.list.IsSortableHeader());
  EXPECT_EQ(HDS_BUTTONS, f.list.GetHeaderStyle());
  f.list.SetColumnType(1, kColNumberDesc);
  f.list.PutCellText(0, 1, "1");
  f.list.PutCellText(1, 1, "3");
  f.list.PutCellText(2, 1, "2");
  f.list.SetSortableHeader(false);
  EXPECT_TRUE(wnd::GetStyle(f.list.view()) & wnd::LVS_NOSORTHEADER);
  EXPECT_FALSE(f.list.view()->HeaderClickable());
  f.list.HeaderClicked(1);
  EXPECT_EQ(100, f.list.GetItemData(0));
  f.list.SetSortableHeader(true);
  EXPECT_TRUE(f.list.view()->HeaderClickable());
  Q_EMIT f.list.view()->header()->sectionClicked(1);
  EXPECT_EQ((std::vector<int32_t>{101, 102, 100}),
            (std::vector<int32_t>{f.list.GetItemData(0), f.list.GetItemData(1), f.list.GetItemData(2)}));
  Q_EMIT f.list.view()->header()->sectionClicked(1);
  EXPECT_EQ(101, f.list.GetItemData(0));
  EXPECT_EQ(1, f.list.SortColumn);
}

TEST(ListStyles, TemplateStylesDecideHeaderAndSelection) {
  QWidget dialog;
  auto* old = new QWidget(&dialog);
  wnd::SetDlgCtrlID(old, 1006);
  wnd::SetStyle(old, wnd::LVS_REPORT | wnd::LVS_SINGLESEL | wnd::LVS_NOSORTHEADER);
  CNewListCtrl2 list;
  ASSERT_TRUE(list.AttachDlgItem(1006, &dialog));
  EXPECT_FALSE(list.IsMultiSelect());
  EXPECT_FALSE(list.IsSortableHeader());
  EXPECT_FALSE(list.view()->HeaderClickable());
  EXPECT_EQ(0u, list.GetHeaderStyle() & HDS_BUTTONS);
  EXPECT_EQ(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES, list.GetExtendedStyle());
}

TEST(ListImages, ImageListsComeFromBitmapsOrTheCaller) {
  Fixture f(2);
  EXPECT_EQ(nullptr, f.list.GetImageList(LVSIL_SMALL));
  f.list.SetSmallImages(IDB_SYMBOLS, 24);
  ASSERT_NE(nullptr, f.list.GetImageList(LVSIL_SMALL));
  EXPECT_EQ(&f.list.SmallImages, f.list.GetImageList(LVSIL_SMALL));
  EXPECT_EQ(16, f.list.SmallImages.Width());
  EXPECT_GT(f.list.SmallImages.Count(), 3);
  f.list.SetSmallImages(99999, 24);  // a bitmap that does not load
  EXPECT_TRUE(f.list.SmallImages.IsEmpty());
  EXPECT_EQ(nullptr, f.list.GetImageList(LVSIL_SMALL));
  f.list.SetSmallImages(0, 0);
  EXPECT_EQ(nullptr, f.list.GetImageList(LVSIL_SMALL));
  wnd::ImageList shared(16, 16);
  f.list.SetImageList(&shared, LVSIL_SMALL);
  EXPECT_EQ(&shared, f.list.GetImageList(LVSIL_SMALL));
  f.list.CreateImages(IDB_SYMBOLS, 24, 32, 16);
  EXPECT_EQ(&f.list.SmallImages, f.list.GetImageList(LVSIL_NORMAL));
  EXPECT_EQ(32, f.list.SmallImages.Width());

  f.list.SetItemImage(1, 3);
  EXPECT_EQ(3, f.list.GetItemImage(1));
  EXPECT_EQ(-1, f.list.GetItemImage(0));
  EXPECT_EQ(-1, f.list.GetItemImage(7));
}

wnd::COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

TEST(ListImages, BaseListPaintsBoxesImagesAndGridLines) {
  Fixture f(3, true, true);
  f.list.SetSmallImages(IDB_SYMBOLS, 24);
  f.list.EnableGridLines();
  f.list.SetItemImage(0, 0);
  f.list.SetCellImage(1, 1, 0);
  f.list.PutCellText(1, 1, "Bild");
  f.list.SetCheck(1, true);
  f.list.SelectOnly(2);
  QImage img(240, 100, QImage::Format_RGB32);
  f.list.Render(&img);
  const wnd::COLORREF grid = wnd::RGB(220, 220, 220);
  // The box's frame at (1, 1); the tick of the checked image at (11, 4).
  EXPECT_EQ(wnd::RGB(60, 60, 60), Pixel(img, 1, 1));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 11, 4));
  EXPECT_EQ(0u, Pixel(img, 11, 17 + 4));
  // The account-card icon of row 0 in the icon area (x 16..31): its band at
  // y 5..6, the key colour around it left transparent.
  EXPECT_EQ(wnd::RGB(40, 77, 130), Pixel(img, 16 + 6, 6));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 16, 1));
  // The sub-item image 2 pixels into column 1.
  EXPECT_EQ(wnd::RGB(40, 77, 130), Pixel(img, 120 + 2 + 6, 17 + 6));
  // The selection fills the label of column 0 and column 1; box and icon stay white.
  EXPECT_EQ(0x6A240Au, Pixel(img, 40, 2 * 17 + 2));
  EXPECT_EQ(0x6A240Au, Pixel(img, 200, 2 * 17 + 2));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 20, 2 * 17 + 1));
  // Grid lines at each row's foot, on below the rows, and at each column's edge.
  for (int y : {16, 33, 50, 67, 84}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(grid, Pixel(img, 60, y));
  }
  EXPECT_EQ(grid, Pixel(img, 119, 8));
  EXPECT_EQ(grid, Pixel(img, 219, 90));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 230, 90));  // right of the last column
}

QMouseEvent Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  return QMouseEvent(type, QPointF(at), QPointF(at), Qt::LeftButton, buttons, Qt::NoModifier);
}

TEST(ListDrag, MovingAPressedRowBeginsADragWithoutAClick) {
  Fixture f(5);
  QWidget* vp = f.list.view()->viewport();
  const QPoint start(60, 17 + 8);
  QMouseEvent press = Mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
  QApplication::sendEvent(vp, &press);
  QMouseEvent small_move = Mouse(QEvent::MouseMove, start + QPoint(0, 1), Qt::LeftButton);
  QApplication::sendEvent(vp, &small_move);
  EXPECT_EQ((std::vector<int>{LVN_ITEMCHANGED}), f.parent.Codes());  // row 1 selected, no drag yet
  const QPoint far = start + QPoint(0, QApplication::startDragDistance() + 20);
  QMouseEvent move = Mouse(QEvent::MouseMove, far, Qt::LeftButton);
  QApplication::sendEvent(vp, &move);
  QApplication::sendEvent(vp, &move);  // one drag per press
  QMouseEvent release = Mouse(QEvent::MouseButtonRelease, far, Qt::NoButton);
  QApplication::sendEvent(vp, &release);
  ASSERT_EQ((std::vector<int>{LVN_ITEMCHANGED, LVN_BEGINDRAG}), f.parent.Codes());
  EXPECT_EQ(1, f.parent.notes[1].item);
  EXPECT_EQ((wnd::Point{start.x(), start.y()}), f.parent.notes[1].action);
  EXPECT_EQ(101, f.parent.notes[1].param);

  // The owner marks the drop row; the mark is a state like the others.
  f.parent.notes.clear();
  f.list.SetDropHilited(3, true);
  EXPECT_TRUE(f.list.IsDropHilited(3));
  ASSERT_EQ(1u, f.parent.notes.size());
  EXPECT_EQ(LVIS_DROPHILITED, f.parent.notes[0].new_state & LVIS_DROPHILITED);
  EXPECT_TRUE(f.parent.Posts() == std::vector<int>{1});  // only the press's selection

  // A plain click still reports NM_CLICK at the release.
  f.parent.notes.clear();
  QMouseEvent press2 = Mouse(QEvent::MouseButtonPress, QPoint(60, 8), Qt::LeftButton);
  QMouseEvent release2 = Mouse(QEvent::MouseButtonRelease, QPoint(60, 8), Qt::NoButton);
  QApplication::sendEvent(vp, &press2);
  QApplication::sendEvent(vp, &release2);
  EXPECT_EQ(NM_CLICK, f.parent.Codes().back());
  EXPECT_EQ(0, f.parent.notes.back().item);
}

TEST(ListMouse, RightClickShowsTheContextMenuAndMovesOnlyTheMark) {
  ASSERT_TRUE(wnd::RegisterMenuResources(
      "9501 MENU\nBEGIN\n    POPUP \"Liste\"\n    BEGIN\n        MENUITEM \"&L\xC3\xB6schen\", 32771\n    END\nEND\n"));
  Fixture f(6);
  Parent target;
  f.list.SelectOnly(1);
  f.list.RowPressed(3, wnd::Point{150, 3 * 17 + 8}, Qt::NoModifier, true);  // no menu id: nothing
  EXPECT_EQ(nullptr, f.list.view()->findChild<QMenu*>());
  f.list.SetContextMenu(9501, &target);
  f.list.RowPressed(3, wnd::Point{150, 3 * 17 + 8}, Qt::NoModifier, true);
  QMenu* menu = f.list.view()->findChild<QMenu*>();
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ((std::vector<int>{1}), f.Selected());
  EXPECT_EQ(1, f.list.GetFocusedRow());
  QAction* remove = wnd::FindMenuAction(menu, 32771);
  ASSERT_NE(nullptr, remove);
  remove->trigger();
  EXPECT_EQ((std::vector<int>{32771}), target.commands);
  menu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Below the rows the menu still shows and the mark stays on row 3.
  EXPECT_TRUE(f.list.view()->findChildren<QMenu*>().empty());
  f.list.RowPressed(-1, wnd::Point{150, 190}, Qt::NoModifier, true);
  ASSERT_EQ(1, f.list.view()->findChildren<QMenu*>().size());
  f.list.view()->findChild<QMenu*>()->close();
  EXPECT_EQ((std::vector<int>{1}), f.Selected());
  // The clicked row is the mark a Shift selection starts from.
  f.list.RowPressed(5, wnd::Point{150, 5 * 17 + 8}, Qt::ShiftModifier, false);
  EXPECT_EQ((std::vector<int>{3, 4, 5}), f.Selected());
  f.list.SetContextMenu(4711, &target);  // a menu that does not exist
  EXPECT_EQ(nullptr, f.list.ShowContextMenu(wnd::Point{1, 1}));
}

TEST(ListStyles, GridLinesReachTheFooterAndTextsComeFromTheStringTable) {
  Fixture f(3);
  CColumnWnd footer;
  f.list.SetFooterWnd(&footer);
  f.list.EnableGridLines();
  EXPECT_TRUE(footer.Separators());
  f.list.SetFooterWnd(nullptr);

  f.list.SetColumnCount(3);
  f.list.SetColumn(2, "alt", LVCFMT_RIGHT, kColNumberAsc);
  EXPECT_TRUE(f.list.SetColumnTitles(IDS_FIELD_BETRAG));  // it and the next exist, the third does not
  EXPECT_EQ("Betrag", f.list.GetColumnTitle(0));
  EXPECT_EQ("Eigenes Konto", f.list.GetColumnTitle(1));
  EXPECT_EQ("alt", f.list.GetColumnTitle(2));
  EXPECT_EQ(LVCFMT_RIGHT, f.list.GetColumnFormat(2));
  int row = f.list.InsertRowFromString(IDS_FIELD_DATUM, 2, 0);
  EXPECT_EQ(0, row);
  EXPECT_EQ("Datum", f.list.GetCellText(0, 0));
  EXPECT_EQ(2, f.list.GetItemImage(0));
  f.list.SetCellTextFromString(0, 1, IDS_FIELD_RUBRIK);
  EXPECT_EQ("Rubrik", f.list.GetCellText(0, 1));
  f.list.SetRowSelected(1, true);
  f.list.SetRowSelected(3, true);
  EXPECT_EQ(2, f.list.GetSelectedCount());
}

TEST(ListStyles, ColumnsComeFromTheListsTableAllOrTheShownOnesInTheirOrder) {
  constexpr store::ListColumnSpec kTable[] = {
      {IDS_FIELD_DATUM, "00.00.0000", kColDateDesc, LVCFMT_LEFT},
      {IDS_FIELD_RUBRIK, nullptr, kColText, LVCFMT_LEFT},
      {IDS_FIELD_BETRAG, "0000,00 EUR", kColNumberAsc, LVCFMT_RIGHT},
  };
  Fixture f(2);
  f.list.SetColumns(kTable);
  ASSERT_EQ(3, f.list.model().ColumnCount());
  EXPECT_EQ("Datum", f.list.GetColumnTitle(0));
  EXPECT_EQ(kColDateDesc, f.list.model().GetColumnType(0));
  EXPECT_EQ("Rubrik", f.list.GetColumnTitle(1));
  EXPECT_EQ(LVCFMT_RIGHT, f.list.GetColumnFormat(2));
  EXPECT_EQ((std::vector<std::string>{"00.00.0000", "", "0000,00 EUR"}), CNewListCtrl2::ColumnSamples(kTable));

  const std::vector<int> shown = {2, 0};
  f.list.SetColumns(kTable, &shown);
  ASSERT_EQ(2, f.list.model().ColumnCount());
  EXPECT_EQ("Betrag", f.list.GetColumnTitle(0));
  EXPECT_EQ(kColNumberAsc, f.list.model().GetColumnType(0));
  EXPECT_EQ(LVCFMT_RIGHT, f.list.GetColumnFormat(0));
  EXPECT_EQ("Datum", f.list.GetColumnTitle(1));
  EXPECT_EQ(LVCFMT_LEFT, f.list.GetColumnFormat(1));
  EXPECT_EQ((std::vector<std::string>{"0000,00 EUR", "00.00.0000"}), CNewListCtrl2::ColumnSamples(kTable, &shown));
}

TEST(ListIconMode, CellsFromTheTopAsManyToALineAsTheWidthHoldsAndClicksHitTheirItem) {
  Parent parent;
  CNewListCtrl2 list;
  list.Create(&parent.widget, wnd::Rect{0, 0, 250, 300}, 77);
  EXPECT_FALSE(list.SetIconView());  // no normal images yet
  list.CreateImages(IDB_OPTION_ICONS, 24, 64, 48);
  ASSERT_TRUE(list.SetIconView());
  list.SetColumnCount(1);
  for (int i = 0; i < 5; ++i) list.SetItemData(list.InsertRow("Befehl " + std::to_string(i), i), 100 + i);
  parent.widget.resize(250, 300);
  parent.widget.show();
  list.view()->show();
  QCoreApplication::processEvents();

  ListView* v = list.view();
  ASSERT_TRUE(v->IconMode());
  EXPECT_FALSE(v->header()->isVisible());
  const wnd::Rect cell = v->IconCell(0);
  EXPECT_EQ(64 + 44, cell.Width());
  EXPECT_GT(cell.Height(), 48);
  const int per_line = v->viewport()->width() / cell.Width();
  ASSERT_EQ(2, per_line);
  EXPECT_EQ((wnd::Rect{cell.Width(), 0, 2 * cell.Width(), cell.Height()}), v->IconCell(1));
  EXPECT_EQ((wnd::Rect{0, 2 * cell.Height(), cell.Width(), 3 * cell.Height()}), v->IconCell(4));
  EXPECT_EQ(3, v->HitItem(QPoint(cell.Width() + 3, cell.Height() + 3)));
  EXPECT_EQ(-1, v->HitItem(QPoint(cell.Width() + 3, 2 * cell.Height() + 3)));  // beside the last item
  EXPECT_EQ(-1, v->HitItem(QPoint(2 * cell.Width() + 1, 3)));                  // past the last column

  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.Width() + 10, cell.Height() + 10));
  ASSERT_FALSE(parent.notes.empty());
  EXPECT_EQ(NM_CLICK, parent.notes.back().hdr.code);
  EXPECT_EQ(3, parent.notes.back().item);
  EXPECT_TRUE(list.IsRowSelected(3));

  // By keyboard the arrows move among the icons as they stand: beside and
  // above or below, staying at the edges.
  struct Step {
    Qt::Key key;
    int focus;
  };
  const Step steps[] = {{Qt::Key_Left, 2}, {Qt::Key_Up, 0}, {Qt::Key_Up, 0},    {Qt::Key_Right, 1},
                        {Qt::Key_Down, 3}, {Qt::Key_Down, 3}, {Qt::Key_Left, 2}, {Qt::Key_Down, 4}};
  list.SelectOnly(3);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.key << " to " << s.focus);
    QTest::keyClick(v, s.key);
    EXPECT_EQ(s.focus, list.GetFocusedRow());
    EXPECT_EQ(1, list.GetSelectedCount());
    EXPECT_TRUE(list.IsRowSelected(s.focus));
  }

  // A wider list takes more to a line, from the top again.
  list.view()->resize(3 * cell.Width() + 20, 300);
  QCoreApplication::processEvents();
  EXPECT_EQ(3, v->ItemsPerLine());
  EXPECT_EQ((wnd::Rect{0, cell.Height(), cell.Width(), 2 * cell.Height()}), v->IconCell(3));

  // Painted: the image of item 0 in the middle of its cell, its text below.
  QImage shot = v->viewport()->grab().toImage();
  const int image_left = (cell.Width() - 64) / 2;
  EXPECT_EQ(QColor(40, 40, 60), shot.pixelColor(image_left + 8, 4 + 20));
  bool text_below = false;
  for (int x = 0; x < cell.Width(); ++x) text_below = text_below || shot.pixelColor(x, 4 + 48 + 4 + 6) != QColor(Qt::white);
  EXPECT_TRUE(text_below);
}

// Icons read anew straight into the model: the scroll range covers every
// line of cells, a last line only partly filled too, so that the wheel and
// End bring the last icon whole into view; fewer icons than the view holds
// stand from the top, however far it was scrolled.
TEST(ListIconMode, TheScrollRangeFollowsTheIconsToTheirLastLine) {
  Parent parent;
  CNewListCtrl2 list;
  list.Create(&parent.widget, wnd::Rect{0, 0, 250, 300}, 77);
  list.CreateImages(IDB_OPTION_ICONS, 24, 64, 48);
  ASSERT_TRUE(list.SetIconView());
  list.SetColumnCount(1);
  parent.widget.resize(250, 300);
  parent.widget.show();
  ListView* v = list.view();
  v->show();
  const int cell_height = v->IconCell(0).Height();
  v->resize(250, 2 * cell_height + cell_height / 2);  // two lines and a half in view
  lists_test::RunEvents();
  ASSERT_EQ(2, v->ItemsPerLine());
  struct Case {
    int icons, last_top_line;
  };
  // 5 icons: a last line of one; 2: one line, shown after a scroll.
  for (const Case c : {Case{5, 1}, Case{9, 3}, Case{8, 2}, Case{2, 0}}) {
    SCOPED_TRACE(c.icons);
    list.model().DeleteAllRows();
    for (int i = 0; i < c.icons; ++i) list.model().SetItemData(list.model().InsertRow("Befehl", i), i);
    lists_test::RunEvents();
    EXPECT_LE(v->TopRow(), c.last_top_line);
    EXPECT_EQ(c.last_top_line, v->verticalScrollBar()->maximum());
    lists_test::WheelTo(v, true);
    const wnd::Rect last = v->IconCell(c.icons - 1);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, v->viewport()->height());
    lists_test::WheelTo(v, false);
    v->setFocus();
    QTest::keyClick(v, Qt::Key_End);
    EXPECT_EQ(c.icons - 1, list.GetFocusedRow());
    EXPECT_EQ(c.last_top_line, v->TopRow());
  }
}

}  // namespace
}  // namespace lists
