#include "controls/group_list.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/control_test_support.h"
#include "platform/qt/frame.h"
#include "platform/qt/resources.h"
#include "res/ids/bitmaps.h"
#include "res/ids/commands.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace controls {
namespace {

using controls_test::Message;
using controls_test::Px;
using wnd::Rect;

TEST(GroupGeometry, HeightsHitTestsAndTheCollapseButton) {
  for (auto [text, entry] : {std::pair{13, 22}, {16, 22}, {26, 32}, {0, 22}}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(entry, GroupEntryHeight(text));
  }
  EXPECT_EQ(24, GroupHeight(true, 500));
  EXPECT_EQ(102, GroupHeight(false, 66));
  EXPECT_EQ(36, GroupHeight(false, 0));

  const std::vector<int> heights{22, 32, 22};
  const Rect c{0, 0, 150, 112};
  struct Case {
    int x, y, entry;
  };
  const Case cases[] = {{40, 32, 0},  {40, 53, 0},  {40, 54, 1},  {40, 85, 1}, {40, 86, 2},  {40, 107, 2},
                        {40, 108, -1}, {40, 31, -1}, {33, 40, -1}, {34, 40, 0}, {149, 40, 0}, {10, 10, -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
    EXPECT_EQ(k.entry, HitTestGroupEntries(heights, c, k.x, k.y));
  }
  EXPECT_EQ((Rect{129, 3, 145, 19}), GroupCollapseButton(c));
}

TEST(GroupStack, FromTenWithTenBetweenAndScrolled) {
  const std::vector<int> heights{24, 58, 24};
  std::vector<int> widths_asked;
  auto height_at = [&](int i, int width) {
    widths_asked.push_back(width);
    return heights[size_t(i)];
  };
  GroupPlacement p = LayOutGroupStack(3, height_at, Rect{0, 0, 200, 100}, 0);
  EXPECT_EQ((std::vector<Rect>{{10, 10, 190, 34}, {10, 44, 190, 102}, {10, 112, 190, 136}}), p.rects);
  EXPECT_EQ(46, p.scroll_max);  // 146 - 100
  EXPECT_EQ((std::vector<int>{180, 180, 180}), widths_asked);
  p = LayOutGroupStack(3, height_at, Rect{0, 0, 200, 100}, 20);
  EXPECT_EQ((Rect{10, -10, 190, 14}), p.rects[0]);
  EXPECT_EQ(0, LayOutGroupStack(1, height_at, Rect{0, 0, 200, 300}, 0).scroll_max);
  EXPECT_EQ(5, LayOutGroupStack(0, height_at, Rect{0, 0, 200, 5}, 0).scroll_max);  // the first 10 pixels count
}

TEST(GroupStack, ScrollStepsOfTenWithinTheRange) {
  struct Case {
    const char* name;
    int code, pos, thumb, max, result;
  };
  const Case cases[] = {
      {"line up", wnd::SB_LINEUP, 25, 0, 46, 15},       {"line up at top", wnd::SB_LINEUP, 5, 0, 46, 0},
      {"page up", wnd::SB_PAGEUP, 25, 0, 46, 15},       {"line down", wnd::SB_LINEDOWN, 0, 0, 46, 10},
      {"line down at end", wnd::SB_LINEDOWN, 40, 0, 46, 46}, {"page down", wnd::SB_PAGEDOWN, 30, 0, 46, 40},
      {"thumb track", wnd::SB_THUMBTRACK, 0, 33, 46, 33},    {"thumb position", wnd::SB_THUMBPOSITION, 0, 12, 46, 12},
      {"end scroll", wnd::SB_ENDSCROLL, 17, 40, 46, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, ScrollGroupList(c.code, c.pos, c.thumb, c.max));
  }
  EXPECT_EQ(10, WheelGroupList(-120, 0, 46));
  EXPECT_EQ(10, WheelGroupList(-960, 0, 46));  // one step whatever the delta
  EXPECT_EQ(10, WheelGroupList(360, 20, 46));
  EXPECT_EQ(20, WheelGroupList(0, 20, 46));
}

constexpr char kSideMenu[] = R"(
9133 MENU
BEGIN
    POPUP "Banking"
    BEGIN
        MENUITEM "Kontenübersicht", 32801
        MENUITEM "Umsätze", 32802
        MENUITEM SEPARATOR
        MENUITEM "Suchen", 32803
        POPUP "Verschachtelt"
        BEGIN
            MENUITEM "Nie", 32899
        END
    END
    MENUITEM "Kein Menü", 32898
    POPUP "Auswertung"
    BEGIN
        MENUITEM "Berichte", 32811
        MENUITEM "Gruppenstatistik", 32812
        MENUITEM "Jahresstatistik", 32813
    END
    POPUP "Optionen"
    BEGIN
        MENUITEM "Einstellungen", 32821
        MENUITEM "Beenden", 57665
    END
END
)";

class FrameRecorder : public wnd::FrameWindow {
 public:
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND) seen.push_back({msg, wparam, lparam});
    return FrameWindow::WindowProc(msg, wparam, lparam);
  }
  std::vector<Message> seen;
};

class SideBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetColorTable();
    ResetCommandIcons();
    static const bool registered = [] {
      std::string error;
      EXPECT_TRUE(wnd::RegisterMenuResources(kSideMenu, &error)) << error;
      return true;
    }();
    (void)registered;
    SetCommandIcon(ID_SUCHEN, 0);
    SetCommandIcon(32802, 4);
    SetCommandIcon(32811, 6);
    frame_widget.resize(400, 500);
    ASSERT_TRUE(frame.Attach(&frame_widget));
    ASSERT_TRUE(bar.Create(&frame_widget, Rect{0, 0, 180, 400}));
    frame_widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_widget));
    ASSERT_TRUE(bar.LoadGroups(9133));
    list().UpdateWindow();  // the first paint places the groups
  }
  void TearDown() override {
    frame.Detach();
    ResetCommandIcons();
  }
  CNewGroupList& list() { return bar.GroupList; }
  CNewGroupCtrl& group(int i) { return *list().group(i); }
  // The middle of entry e of group g, in the group's coordinates.
  wnd::Point EntryPoint(int g, int e) {
    int top = 32;
    for (int i = 0; i < e; ++i) top += GroupEntryHeight(13);
    (void)g;
    return {60, top + 5};
  }

  QWidget frame_widget;
  FrameRecorder frame;
  CNewDialogBar bar;
};

TEST_F(SideBarTest, PopUpsBecomeGroupsAndTheirCommandsEntries) {
  ASSERT_EQ(3, list().count());
  EXPECT_EQ("Banking", group(0).Title);
  EXPECT_EQ("Auswertung", group(1).Title);
  EXPECT_EQ("Optionen", group(2).Title);
  ASSERT_EQ(3, group(0).count());
  EXPECT_EQ("Konten\xfc" "bersicht", group(0).item_text(0));
  EXPECT_EQ("Ums\xe4tze", group(0).item_text(1));
  EXPECT_EQ(32803, group(0).item_value(2));
  EXPECT_EQ(3, group(1).count());
  EXPECT_EQ(2, group(2).count());
  EXPECT_EQ((std::vector<int>{0, 4, -1}), (std::vector<int>{group(0).item_icon(0), group(0).item_icon(1), group(0).item_icon(2)}));
  EXPECT_EQ(6, group(1).item_icon(0));
  EXPECT_EQ(9133, bar.menu_id());
  // Without a logo the list takes the bar's whole height.
  EXPECT_EQ((Rect{1, 1, 180, 399}), wnd::GetWindowRectInParent(list().widget()));
  // Groups from y 10, 10 apart: one-line entries are 22 high.
  EXPECT_EQ(10, wnd::GetWindowRectInParent(group(0).widget()).top);
  EXPECT_EQ(3 * 22 + 36, group(0).GetHeight());
  EXPECT_EQ(10 + 102 + 10, wnd::GetWindowRectInParent(group(1).widget()).top);
  EXPECT_EQ(10 + (102 + 10) * 2 + 80 + 10, list().GetTotalHeight());
}

TEST_F(SideBarTest, AnEntryClickGivesItsCommandToTheFrame) {
  QWidget* g = group(0).widget();
  const wnd::Point e1 = EntryPoint(0, 1);
  const wnd::Point e0 = EntryPoint(0, 0);
  // Press on one entry, release on another: nothing.
  controls_test::Mouse(g, QEvent::MouseButtonPress, e0.x, e0.y);
  controls_test::Mouse(g, QEvent::MouseButtonRelease, e1.x, e1.y);
  // On the icon column: no entry.
  controls_test::Click(g, 20, e1.y);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(frame.seen.empty());
  controls_test::Click(g, e1.x, e1.y);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ((std::vector<Message>{controls_test::Command(32802)}), frame.seen);
}

TEST_F(SideBarTest, CollapsingMovesTheGroupsBelowUpAndShrinksTheRange) {
  bar.widget()->resize(180, 200);
  list().UpdateWindow();
  const int max_open = list().scroll_max();
  EXPECT_EQ(list().GetTotalHeight() - 198, max_open);
  const Rect button = GroupCollapseButton(group(0).GetClientRect());
  controls_test::Click(group(0).widget(), button.left + 4, button.top + 4);
  QCoreApplication::sendPostedEvents();
  list().UpdateWindow();
  EXPECT_TRUE(group(0).Collapsed);
  EXPECT_EQ(24, wnd::GetWindowRectInParent(group(0).widget()).Height());
  EXPECT_EQ(10 + 24 + 10, wnd::GetWindowRectInParent(group(1).widget()).top);
  EXPECT_EQ(max_open - (102 - 24), list().scroll_max());
  // A collapsed group has no entries to hit.
  EXPECT_EQ(-1, group(0).HitTest(60, 40));
}

TEST_F(SideBarTest, WheelAndScrollBarMoveTheGroupsByTen) {
  bar.widget()->resize(180, 200);
  list().UpdateWindow();
  const int top = wnd::GetWindowRectInParent(group(0).widget()).top;
  controls_test::Wheel(list().widget(), -120);
  EXPECT_EQ(10, list().scroll_pos());
  EXPECT_EQ(top - 10, wnd::GetWindowRectInParent(group(0).widget()).top);
  wnd::SendMessage(list().widget(), wnd::WM_VSCROLL, wnd::SB_THUMBTRACK | (uintptr_t(30) << 16));
  EXPECT_EQ(30, list().scroll_pos());
  EXPECT_EQ(top - 30, wnd::GetWindowRectInParent(group(1).widget()).top - (102 + 10));
  controls_test::Wheel(list().widget(), 480);
  EXPECT_EQ(20, list().scroll_pos());
  for (int i = 0; i < 50; ++i) controls_test::Wheel(list().widget(), -120);
  EXPECT_EQ(list().scroll_max(), list().scroll_pos());
}

TEST_F(SideBarTest, TheLimitsOfTwentyGroupsAndFiftyEntries) {
  list().RemoveAll();
  EXPECT_EQ(0, list().count());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(i, list().AddGroup("G" + std::to_string(i)));
  EXPECT_EQ(-1, list().AddGroup("G20"));
  for (int i = 0; i < 50; ++i) EXPECT_EQ(i, list().AddEntry(3, "E", -1, 100 + i));
  EXPECT_EQ(-1, list().AddEntry(3, "E", -1, 150));
  EXPECT_EQ(-1, list().AddEntry(20, "E", -1, 1));
  EXPECT_EQ(-1, list().AddEntry(-1, "E", -1, 1));
  // Messages with indices out of range change nothing.
  wnd::SendMessage(list().widget(), kMsgToggleGroup, 25);
  wnd::SendMessage(list().widget(), kMsgGroupEntry, 3, 50);
  wnd::SendMessage(list().widget(), kMsgGroupEntry, 3, -1);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(frame.seen.empty());
  EXPECT_TRUE(list().RemoveGroup(0));
  EXPECT_EQ(19, list().count());
  EXPECT_EQ(2, wnd::GetDlgCtrlID(list().group(2)->widget()));  // renumbered
  EXPECT_EQ(50, list().group(2)->count());
}

TEST_F(SideBarTest, HoverUnderlinesTheEntryUntilTheMouseLeaves) {
  QWidget* g = group(1).widget();
  const wnd::Point e = EntryPoint(1, 2);
  controls_test::Move(g, e.x, e.y);
  EXPECT_EQ(2, group(1).hover_entry());
  EXPECT_TRUE(g->testAttribute(Qt::WA_SetCursor));
  QImage img = controls_test::Grab(g);
  EXPECT_GT(controls_test::CountColor(img, Rect{34, e.y - 8, 150, e.y + 12}, GetColor(ColorSlot::kGroupHoverText)), 0);
  controls_test::Leave(g);
  EXPECT_EQ(-1, group(1).hover_entry());
}

TEST_F(SideBarTest, TheSideBarWithOneGroupOpenAndOneCollapsed) {
  // A long entry wraps at this width and gets two lines plus 6.
  list().AddEntry(2, "Ein sehr langer Eintrag, der umbrochen wird", -1, 32899);
  list().Refresh();
  wnd::SendMessage(list().widget(), kMsgToggleGroup, 1);
  controls_test::Move(group(0).widget(), EntryPoint(0, 0).x, EntryPoint(0, 0).y);
  list().UpdateWindow();
  const QImage img = controls_test::Grab(bar.widget());
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("side_bar"))));
  const Rect g0 = wnd::GetWindowRectInParent(group(0).widget());
  const Rect g1 = wnd::GetWindowRectInParent(group(1).widget());
  const Rect g2 = wnd::GetWindowRectInParent(group(2).widget());
  EXPECT_EQ(24, g1.Height());
  EXPECT_EQ(g0.bottom + 10, g1.top);
  // The wrapped entry is a whole number of text lines, more than one, plus 6.
  QImage scratch(1, 1, QImage::Format_RGB32);
  wnd::Dc measure(&scratch);
  measure.SelectFont(wnd::PointFont("MS Sans Serif", 8));
  const int line = measure.GetTextMetrics().height;
  const int wrapped = g2.Height() - 36 - 2 * 22;
  EXPECT_GE(wrapped, 2 * line + 6);
  EXPECT_EQ(0, (wrapped - 6) % line);
  // Bar background between the groups, title band and frame of the groups.
  EXPECT_EQ(GetColor(ColorSlot::kSideBarBack), Px(img, 1 + 5, 1 + g0.bottom + 5));
  EXPECT_EQ(GetColor(ColorSlot::kGroupTitleBack), Px(img, 1 + g1.left + 5, 1 + g1.top + 5));
  EXPECT_EQ(GetColor(ColorSlot::kGroupFrame), Px(img, 1 + g1.left, 1 + g1.top + 12));
  EXPECT_EQ(GetColor(ColorSlot::kGroupEntryBack), Px(img, 1 + g0.left + 5, 1 + g0.top + 28));  // the open group

  // A wider bar measures again: the long entry needs fewer lines.
  bar.widget()->resize(400, 400);
  list().UpdateWindow();
  EXPECT_LT(wnd::GetWindowRectInParent(group(2).widget()).Height(), g2.Height());
}

// A main window that notes the commands posted to it.
class MainRecorder : public wnd::Window {
 public:
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND) seen.push_back({msg, wparam, lparam});
    return Window::WindowProc(msg, wparam, lparam);
  }
  std::vector<Message> seen;
};

TEST_F(SideBarTest, TheLogoBelowTheListIsACommandButton) {
  SetBitmapId(9, IDB_ABOUT);  // 32 x 32
  SetBitmapId(10, 32899);  // its command
  MainRecorder main;
  frame.Detach();
  ASSERT_TRUE(main.Attach(&frame_widget));
  bar.UpdateWindow();
  const Rect logo = bar.logo_rect();
  EXPECT_EQ((Rect{74, 400 - 32 - 15, 106, 400 - 15}), logo);
  // The list makes room for the logo and its 15 pixels.
  EXPECT_EQ(400 - 47 - 2, wnd::GetWindowRectInParent(list().widget()).Height());
  const QImage img = controls_test::Grab(bar.widget());
  EXPECT_NE(GetColor(ColorSlot::kSideBarBack), Px(img, logo.left + 16, logo.top + 16));
  controls_test::Move(bar.widget(), logo.left + 5, logo.top + 5);
  EXPECT_TRUE(bar.widget()->testAttribute(Qt::WA_SetCursor));
  controls_test::Click(bar.widget(), logo.left + 5, logo.top + 5);
  controls_test::Click(bar.widget(), 5, logo.top - 5);  // beside it: nothing
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ((std::vector<Message>{controls_test::Command(32899)}), main.seen);
  main.Detach();
  ASSERT_TRUE(frame.Attach(&frame_widget));
  SetBitmapId(9, 0);
  SetBitmapId(10, 0);
}

}  // namespace
}  // namespace controls
