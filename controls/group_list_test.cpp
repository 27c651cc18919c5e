#include "controls/group_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include "controls/control_test_support.h"
#include "wnd/frame.h"
#include "wnd/resources.h"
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

TEST(GroupKeys, UpDownHomeAndEndGoThroughTitlesAndOpenEntries) {
  // Three groups: the first shows three entries, the second is closed, the
  // third shows two.
  const std::vector<int> open{3, 0, 2};
  struct Case {
    const char* name;
    GroupItem from;
    uint32_t vk;
    GroupItem to;
  };
  const Case cases[] = {
      {"down from a title to its first entry", {0, -1}, wnd::VK_DOWN, {0, 0}},
      {"down from the last entry to the next title", {0, 2}, wnd::VK_DOWN, {1, -1}},
      {"down past a closed group's title", {1, -1}, wnd::VK_DOWN, {2, -1}},
      {"down at the end stays", {2, 1}, wnd::VK_DOWN, {2, 1}},
      {"up from a title to the entry above", {2, -1}, wnd::VK_UP, {1, -1}},
      {"up from a title to the last entry above", {1, -1}, wnd::VK_UP, {0, 2}},
      {"up at the start stays", {0, -1}, wnd::VK_UP, {0, -1}},
      {"home", {2, 1}, wnd::VK_HOME, {0, -1}},
      {"end", {0, 1}, wnd::VK_END, {2, 1}},
      {"another key leaves it", {0, 1}, wnd::VK_LEFT, {0, 1}},
      {"an entry of a closed group is its title", {1, 4}, 0, {1, -1}},
      {"a group past the last is the last", {7, 0}, 0, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.to, MoveGroupItem(open, c.from, c.vk));
  }
  EXPECT_EQ((GroupItem{0, -1}), MoveGroupItem({}, GroupItem{3, 2}, wnd::VK_DOWN));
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
    ui::ResetColorTable();
    ui::ResetCommandIcons();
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
    ui::ResetCommandIcons();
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

// The groups move before the list paints, never while it paints: a child
// moved during its parent's paint is copied by Qt's accelerated move into a
// picture that is being painted, and on X11 "Optionen" was left half drawn
// beside a stray box once "Banking" closed above it. On the screen every
// group shows what it paints, where it stands.
TEST_F(SideBarTest, ClosingAGroupMovesTheOthersBeforeThePaint) {
  // Notes the groups' moves and sizes, and those that come while the list
  // paints: the list's paint event runs inside the watch.
  class MoveWatch : public QObject {
   public:
    explicit MoveWatch(QWidget* list) : list_(list) {}
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o == list_ && e->type() == QEvent::Paint && !painting_) {
        painting_ = true;
        QCoreApplication::sendEvent(list_, e);
        painting_ = false;
        return true;
      }
      if (e->type() == QEvent::Move || e->type() == QEvent::Resize) {
        ++moves;
        while_painting += painting_ ? 1 : 0;
      }
      return false;
    }
    int moves = 0, while_painting = 0;

   private:
    QWidget* list_;
    bool painting_ = false;
  };
  MoveWatch watch(list().widget());
  list().widget()->installEventFilter(&watch);
  for (int g = 0; g < list().count(); ++g) group(g).widget()->installEventFilter(&watch);
  const Rect button = GroupCollapseButton(group(0).GetClientRect());
  QTest::mouseClick(group(0).widget(), Qt::LeftButton, {}, QPoint(button.left + 4, button.top + 4));
  QTest::qWait(20);
  ASSERT_TRUE(group(0).Collapsed);
  EXPECT_GE(watch.moves, 3);  // the first group shrank, the two below it moved up
  EXPECT_EQ(0, watch.while_painting);
  const QImage screen = frame_widget.screen()->grabWindow(frame_widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_TRUE(screen.save(QString::fromStdString(testsupport::RenderPath("side_bar_first_closed"))));
  for (int g = 0; g < list().count(); ++g) {
    SCOPED_TRACE(group(g).Title);
    QWidget* w = group(g).widget();
    const QImage own = controls_test::Grab(w);
    const QPoint at = w->mapTo(&frame_widget, QPoint(0, 0));
    EXPECT_EQ(own, screen.copy(at.x(), at.y(), own.width(), own.height()));
  }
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
  EXPECT_GT(
      controls_test::CountColor(img, Rect{34, e.y - 8, 150, e.y + 12}, GetColor(ui::ColorSlot::kGroupHoverText)), 0);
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
  EXPECT_EQ(GetColor(ui::ColorSlot::kSideBarBack), Px(img, 1 + 5, 1 + g0.bottom + 5));
  EXPECT_EQ(GetColor(ui::ColorSlot::kGroupTitleBack), Px(img, 1 + g1.left + 5, 1 + g1.top + 5));
  EXPECT_EQ(GetColor(ui::ColorSlot::kGroupFrame), Px(img, 1 + g1.left, 1 + g1.top + 12));
  EXPECT_EQ(GetColor(ui::ColorSlot::kGroupEntryBack), Px(img, 1 + g0.left + 5, 1 + g0.top + 28));  // the open group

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

// The keyboard's item in the groups: (group, item) of the group that shows it.
std::vector<std::pair<int, int>> Marked(CNewGroupList& list) {
  std::vector<std::pair<int, int>> marked;
  for (int g = 0; g < list.count(); ++g) {
    if (list.group(g)->focus_item() != kNoGroupItem) marked.push_back({g, list.group(g)->focus_item()});
  }
  return marked;
}

class SideBarKeysTest : public SideBarTest {
 protected:
  void SetUp() override {
    SideBarTest::SetUp();
    elsewhere = new QWidget(&frame_widget);
    elsewhere->setGeometry(200, 0, 20, 20);
    elsewhere->setFocusPolicy(Qt::StrongFocus);
    elsewhere->show();
    frame_widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_widget));
    elsewhere->setFocus();
  }
  QWidget* elsewhere = nullptr;
  void Press(Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
  }
  using Item = std::pair<int, int>;
};

TEST_F(SideBarKeysTest, TheArrowsWalkTheGroupsAndReturnOrSpaceOpensTheEntry) {
  EXPECT_EQ(Qt::StrongFocus, list().widget()->focusPolicy());  // a tab stop
  EXPECT_TRUE(Marked(list()).empty());
  list().widget()->setFocus();
  EXPECT_EQ((std::vector<Item>{{0, 0}}), Marked(list()));  // the first entry
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);  // past the last entry: the next group's title
  EXPECT_EQ((std::vector<Item>{{1, kGroupTitleItem}}), Marked(list()));
  Press(Qt::Key_Right);  // into the open group
  Press(Qt::Key_Down);
  EXPECT_EQ((std::vector<Item>{{1, 1}}), Marked(list()));
  Press(Qt::Key_Return);
  Press(Qt::Key_Space);
  EXPECT_EQ((std::vector<Message>{controls_test::Command(32812), controls_test::Command(32812)}), frame.seen);
  frame.seen.clear();
  // A Return held down opens the entry once.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
  for (QKeyEvent* e : {&down, &held, &held, &up}) QCoreApplication::sendEvent(list().widget(), e);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ((std::vector<Message>{controls_test::Command(32812)}), frame.seen);
  frame.seen.clear();

  // Left goes to the title, and again closes the group; Right opens it.
  Press(Qt::Key_Left);
  EXPECT_EQ((std::vector<Item>{{1, kGroupTitleItem}}), Marked(list()));
  Press(Qt::Key_Left);
  EXPECT_TRUE(group(1).Collapsed);
  Press(Qt::Key_Down);  // a closed group's entries are passed by
  EXPECT_EQ((std::vector<Item>{{2, kGroupTitleItem}}), Marked(list()));
  Press(Qt::Key_Up);
  Press(Qt::Key_Return);  // Return on a title opens or closes it too
  EXPECT_FALSE(group(1).Collapsed);
  Press(Qt::Key_Right);
  EXPECT_EQ((std::vector<Item>{{1, 0}}), Marked(list()));
  Press(Qt::Key_End);
  EXPECT_EQ((std::vector<Item>{{2, 1}}), Marked(list()));
  Press(Qt::Key_Home);
  EXPECT_EQ((std::vector<Item>{{0, kGroupTitleItem}}), Marked(list()));
  EXPECT_TRUE(frame.seen.empty());

  // The mark goes with the focus; the item stays for its return.
  elsewhere->setFocus();
  EXPECT_TRUE(Marked(list()).empty());
  list().widget()->setFocus();
  EXPECT_EQ((std::vector<Item>{{0, kGroupTitleItem}}), Marked(list()));
}

// Right on a closed group's title opens the group and stays on its title; a
// second Right goes to its first entry.
TEST_F(SideBarKeysTest, RightOnAClosedGroupsTitleOpensIt) {
  list().widget()->setFocus();
  for (int i = 0; i < 3; ++i) Press(Qt::Key_Down);
  Press(Qt::Key_Left);  // "Auswertung" closed
  ASSERT_TRUE(group(1).Collapsed);
  ASSERT_EQ((std::vector<Item>{{1, kGroupTitleItem}}), Marked(list()));
  Press(Qt::Key_Right);
  EXPECT_FALSE(group(1).Collapsed);
  EXPECT_EQ((std::vector<Item>{{1, kGroupTitleItem}}), Marked(list()));
  list().UpdateWindow();
  const QImage img = controls_test::Grab(bar.widget());
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("side_bar_right_opens"))));
  // Drawn open: its entries' band with their texts, the next group below it.
  const Rect g1 = wnd::GetWindowRectInParent(group(1).widget());
  EXPECT_EQ(3 * 22 + 36, g1.Height());
  EXPECT_EQ(GetColor(ui::ColorSlot::kGroupEntryBack), Px(img, 1 + g1.left + 5, 1 + g1.top + 28));
  EXPECT_GT(controls_test::CountDark(img, Rect{1 + g1.left + 34, 1 + g1.top + 32, 1 + g1.right - 4, 1 + g1.top + 54}), 20);
  EXPECT_EQ(g1.bottom + 10, wnd::GetWindowRectInParent(group(2).widget()).top);
  Press(Qt::Key_Right);
  EXPECT_EQ((std::vector<Item>{{1, 0}}), Marked(list()));
}

TEST_F(SideBarKeysTest, AClickMakesTheEntryTheKeyboardsItem) {
  // The list scrolled to its end, the keyboard's item above it: the click
  // that brings the focus hits what the mouse is over.
  bar.widget()->resize(180, 150);
  list().UpdateWindow();
  for (int i = 0; i < 50; ++i) controls_test::Wheel(list().widget(), -120);
  const int scrolled = list().scroll_pos();
  ASSERT_GT(scrolled, 0);
  const wnd::Point last = EntryPoint(2, 1);
  QTest::mouseClick(group(2).widget(), Qt::LeftButton, {}, QPoint(last.x, last.y));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(scrolled, list().scroll_pos());
  EXPECT_EQ((std::vector<Message>{controls_test::Command(57665)}), frame.seen);
  frame.seen.clear();
  elsewhere->setFocus();
  bar.widget()->resize(180, 400);
  list().UpdateWindow();

  // A real click (a spontaneous event), which gives the focus on its way.
  QTest::mouseClick(group(1).widget(), Qt::LeftButton, {}, QPoint(EntryPoint(1, 2).x, EntryPoint(1, 2).y));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(list().widget()->hasFocus());  // the list takes the focus for its groups
  EXPECT_EQ((std::vector<Item>{{1, 2}}), Marked(list()));
  EXPECT_EQ((std::vector<Message>{controls_test::Command(32813)}), frame.seen);
  const Rect button = GroupCollapseButton(group(2).GetClientRect());
  QTest::mouseClick(group(2).widget(), Qt::LeftButton, {}, QPoint(button.left + 4, button.top + 4));
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(group(2).Collapsed);
  EXPECT_EQ((std::vector<Item>{{2, kGroupTitleItem}}), Marked(list()));
}

TEST_F(SideBarKeysTest, TheItemIsFramedAndScrolledIntoView) {
  bar.widget()->resize(180, 150);
  list().UpdateWindow();
  ASSERT_GT(list().scroll_max(), 0);
  const QImage unfocused = controls_test::Grab(group(1).widget());
  list().widget()->setFocus();
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  Press(Qt::Key_Right);  // the first entry of the second group
  EXPECT_EQ((std::vector<Item>{{1, 0}}), Marked(list()));
  // Below the list's first 150 pixels: scrolled so that it shows whole.
  const Rect entry = group(1).ItemRect(0);
  const int top = wnd::GetWindowRectInParent(group(1).widget()).top + entry.top;
  EXPECT_GT(list().scroll_pos(), 0);
  EXPECT_GE(top, 0);
  EXPECT_LE(top + entry.Height(), list().GetClientRect().Height());
  // The row is framed and its text in the colour of the entry under the mouse.
  const QImage focused = controls_test::Grab(group(1).widget());
  int framed = 0;
  for (int x = entry.left + 6; x < entry.right - 2; ++x) framed += focused.pixel(x, entry.top + 1) != unfocused.pixel(x, entry.top + 1);
  EXPECT_GT(framed, (entry.Width() - 8) / 3);
  EXPECT_GT(controls_test::CountColor(focused, Rect{34, entry.top, entry.right, entry.bottom},
                                      GetColor(ui::ColorSlot::kGroupHoverText)), 0);
  EXPECT_EQ(0, controls_test::CountColor(unfocused, Rect{34, entry.top, entry.right, entry.bottom},
                                         GetColor(ui::ColorSlot::kGroupHoverText)));
  Press(Qt::Key_Home);
  EXPECT_EQ(0, list().scroll_pos());
  Press(Qt::Key_End);  // the last entry shows whole at the list's foot
  const Rect last = group(2).ItemRect(1);
  const int last_bottom = wnd::GetWindowRectInParent(group(2).widget()).top + last.bottom;
  EXPECT_LE(last_bottom, list().GetClientRect().Height());
  EXPECT_GT(last_bottom, list().GetClientRect().Height() - 20);
  const QImage img = controls_test::Grab(bar.widget());
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("side_bar_keyboard"))));
}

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
  EXPECT_NE(GetColor(ui::ColorSlot::kSideBarBack), Px(img, logo.left + 16, logo.top + 16));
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
