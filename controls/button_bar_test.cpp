/*
 * Checks the bar at two levels. The parsing, layout and hit-test functions are called directly
 * with tables of cases, while the fixture drives a real child widget with mouse events and
 * compares posted messages and painted pixels. TestBar replaces the blocking menu with a record of
 * its arguments, and FrameRecorder collects the commands that reach a frame. The widget tests
 * depend on the paint made in SetUp, because the mouse positions are computed from the rectangles
 * it produces.
 */
#include "controls/button_bar.h"

#include <gtest/gtest.h>

#include "controls/control_test_support.h"
#include "wnd/frame.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

using controls_test::Message;
using controls_test::Px;
using wnd::Rect;

TEST(ButtonBarText, PartsBecomeCaptionsUpToTwenty) {
  std::string many;
  // Builds 25 parts, "0" to "24", to go past the limit; the twentieth and last one kept is "19".
  for (int i = 0; i < 25; ++i) many += (i ? "|" : "") + std::to_string(i);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> captions;
    std::vector<bool> bold;
  };
  const Case cases[] = {
      {"plain", "Neu|Alle", {"Neu", "Alle"}, {false, false}},
      {"two separators", "A||B", {"A", "", "B"}, {false, false, false}},
      {"trailing separator", "A|B|", {"A", "B", ""}, {false, false, false}},
      {"bold any case", "<B>Fett|<b>x|y<b>", {"Fett", "x", "y<b>"}, {true, true, false}},
      {"empty", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BarCaption> parts = ParseButtonBarText(c.text);
    ASSERT_EQ(c.captions.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(c.captions[i], parts[i].text);
      EXPECT_EQ(c.bold[i], parts[i].bold);
    }
  }
  const std::vector<BarCaption> first20 = ParseButtonBarText(many);
  ASSERT_EQ(20u, first20.size());
  EXPECT_EQ("19", first20.back().text);
}

// Uses 5 as the width of "A", so a button takes its caption width plus 20. In the case that is too
// wide, the last edge is 251 and the room left is 200 - 252 - 1 = -53, so alignment 2 moves
// nothing.
TEST(ButtonBarLayout, WidthsSeparatorsAndRightAlignment) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    std::vector<bool> menus;
    int alignment;
    std::vector<Rect> rects;
  };
  const Rect client{0, 0, 200, 20};
  const Case cases[] = {
      // caption + 4 x "A" (5), 16 more with a menu, one pixel between buttons
      {"left", {10, 20}, {false, true}, 0, {{0, 0, 30, 20}, {31, 0, 87, 20}}},
      // the last ends two pixels left of the client's right edge
      {"right", {10, 20}, {false, true}, 2, {{111, 0, 141, 20}, {142, 0, 198, 20}}},
      {"too wide to push", {150, 60}, {false, false}, 2, {{0, 0, 170, 20}, {171, 0, 251, 20}}},
      {"empty caption", {0}, {false}, 0, {{0, 0, 20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rects, LayOutButtonBar(c.widths, c.menus, 5, client, c.alignment));
  }
  // Without menus the buttons span 0 to 30 and 31 to 71. Right and bottom edges lie outside, which
  // is why x = 71 and y = 20 miss.
  const std::vector<Rect> rects = LayOutButtonBar({10, 20}, {false, false}, 5, client, 0);
  EXPECT_EQ(0, HitTestButtonBar(rects, 0, 0));
  EXPECT_EQ(0, HitTestButtonBar(rects, 29, 19));
  EXPECT_EQ(-1, HitTestButtonBar(rects, 30, 5));  // the separator pixel
  EXPECT_EQ(1, HitTestButtonBar(rects, 31, 5));
  EXPECT_EQ(-1, HitTestButtonBar(rects, 71, 5));
  EXPECT_EQ(-1, HitTestButtonBar(rects, 5, 20));
}

// Notes the drop-down menus it is asked to open instead of running one.
class TestBar : public CButtonBar {
 public:
  std::vector<std::pair<int, wnd::Point>> menus;

 protected:
  // The real method would run a menu loop and hold up the test until someone closed it.
  void TrackDropDown(int menu_id, wnd::Point anchor) override { menus.push_back({menu_id, anchor}); }
};

class FrameRecorder : public wnd::FrameWindow {
 public:
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND) seen.push_back({msg, wparam, lparam});
    // Still passes the message on, so recording does not change how the frame handles it.
    return FrameWindow::WindowProc(msg, wparam, lparam);
  }
  std::vector<Message> seen;
};

// Removes button-click notifications, recognised by a nonzero lparam. The bar posts its commands
// with lparam 0, and a small id such as 500 has a zero high word as well, so lparam is what tells
// the two apart.
std::vector<Message> Commands(std::vector<Message> all) {
  std::erase_if(all, [](const Message& m) { return wnd::HIWORD(m.wparam) == wnd::BN_CLICKED && m.lparam != 0; });
  return all;
}

class ButtonBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bar.CreateChild(parent.w(), Rect{0, 0, 300, 22}, 1200, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW,
                                "Neu|<b>Alle|Men\xfc|Aus"));
    // Has to come before the setters below, which ignore indices until the captions exist.
    bar.SetButtonsFromText();
    bar.SetButtonCommand(0, 500);
    bar.SetButtonCommand(1, 501);
    bar.SetButtonCommand(2, 502);
    bar.SetButtonMenu(2, 9000);
    bar.SetButtonCommand(3, 503);
    bar.EnableButton(3, false);
    img = controls_test::Grab(bar.widget());  // the first paint lays the buttons out
    ASSERT_EQ(4u, bar.rects().size());
  }
  // Reads the current rectangles at each call, so positions stay right if the bar is laid out
  // again.
  wnd::Point Mid(int i) const {
    const Rect& r = bar.rects()[size_t(i)];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  void Press(int i) { controls_test::Mouse(bar.widget(), QEvent::MouseButtonPress, Mid(i).x, Mid(i).y); }
  void Release(int i) { controls_test::Mouse(bar.widget(), QEvent::MouseButtonRelease, Mid(i).x, Mid(i).y); }

  controls_test::Parent parent;
  TestBar bar;
  QImage img;
};

TEST_F(ButtonBarTest, CaptionsComeFromTheTextWhichIsEmptiedThen) {
  EXPECT_EQ(4, bar.count());
  EXPECT_EQ("Alle", bar.caption(1));
  EXPECT_TRUE(bar.bold(1));
  EXPECT_EQ("", bar.GetWindowText());
  // A menu makes the button 16 pixels wider than its caption needs.
  EXPECT_EQ(bar.rects()[2].left, bar.rects()[1].right + 1);
}

// Of the four press and release pairs only the first may post: the second ends on another button,
// the third is disabled, and the fourth has a menu. The single expected message therefore covers
// all of them.
TEST_F(ButtonBarTest, OnlyAPressAndReleaseOnTheSameEnabledButtonPostsItsCommand) {
  Press(0);
  EXPECT_EQ(0, bar.pressed_index());
  Release(0);
  Press(0);
  Release(1);
  Press(3);  // disabled
  Release(3);
  Press(2);  // a menu outside frame mode: nothing
  Release(2);
  EXPECT_EQ((std::vector<Message>{controls_test::Command(500)}), Commands(parent.Take()));
  EXPECT_TRUE(bar.menus.empty());
  EXPECT_EQ(-1, bar.pressed_index());
  EXPECT_EQ(-1, bar.hover_index());
}

TEST_F(ButtonBarTest, FrameModeSendsCommandsToTheFrameAndOpensMenusEvenWhenDisabled) {
  QWidget frame_widget;
  FrameRecorder frame;
  ASSERT_TRUE(frame.Attach(&frame_widget));
  // Puts the frame above the bar's parent, so the search for a target has to climb past the
  // parent.
  parent.w()->setParent(&frame_widget);
  bar.FrameMode = true;
  bar.EnableButton(2, false);
  Press(2);
  // The press was already cleared when the menu call returned, so this release posts nothing even
  // though button 2 has a command id.
  Release(2);
  ASSERT_EQ(1u, bar.menus.size());
  EXPECT_EQ(9000, bar.menus[0].first);
  EXPECT_EQ((wnd::Point{bar.rects()[2].left, bar.rects()[2].bottom}), bar.menus[0].second);
  bar.MenusUpward = true;
  Press(2);
  EXPECT_EQ((wnd::Point{bar.rects()[2].left, bar.rects()[2].top}), bar.menus[1].second);
  Release(2);
  Press(1);
  Release(1);
  // The command is only queued by the release; it has to be delivered before the recorder is read.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ((std::vector<Message>{controls_test::Command(501)}), frame.seen);
  EXPECT_TRUE(Commands(parent.Take()).empty());
  // A QWidget deletes its children, and frame_widget ends with this test, so the fixture's parent
  // must be taken out first.
  parent.w()->setParent(nullptr);
  frame.Detach();
}

TEST_F(ButtonBarTest, HoverPressedCheckedAndDisabledLooks) {
  const COLORREF back = wnd::RGB(237, 233, 217), hover = wnd::RGB(247, 243, 227), frame = wnd::RGB(157, 153, 137),
                 separator = wnd::RGB(207, 203, 187);
  // Row 2 lies above the caption text, so the pixel shows the fill alone.
  EXPECT_EQ(back, Px(img, Mid(0).x, 2));
  EXPECT_EQ(separator, Px(img, bar.rects()[0].right, 10));
  controls_test::Move(bar.widget(), Mid(1).x, Mid(1).y);
  EXPECT_EQ(1, bar.hover_index());
  bar.SetButtonChecked(0, true);
  // Takes the hover away from button 1 as well, so the fill expected on button 0 can come only
  // from its checked state.
  controls_test::Move(bar.widget(), Mid(3).x, Mid(3).y);  // disabled: no hover fill
  img = controls_test::Grab(bar.widget());
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("button_bar"))));
  EXPECT_EQ(hover, Px(img, Mid(0).x, 2));    // checked
  EXPECT_EQ(frame, Px(img, bar.rects()[0].left, 10));
  EXPECT_EQ(back, Px(img, Mid(3).x, 2));
  EXPECT_GT(controls_test::CountColor(img, bar.rects()[3], wnd::RGB(177, 173, 157)), 0);
  // The checked button's dot and the menu button's triangle stand after the captions.
  const Rect right_of_menu{Mid(2).x, 0, bar.rects()[2].right, 22};
  EXPECT_GT(controls_test::CountColor(img, right_of_menu, wnd::RGB(60, 60, 60)), 0);
  EXPECT_GT(controls_test::CountColor(img, bar.rects()[0], wnd::RGB(60, 60, 60)), 0);
  controls_test::Move(bar.widget(), Mid(1).x, Mid(1).y);
  img = controls_test::Grab(bar.widget());
  EXPECT_EQ(hover, Px(img, Mid(1).x, 2));
  EXPECT_NE(frame, Px(img, bar.rects()[1].left, 10));  // hover fills, only pressing frames
  Press(1);
  img = controls_test::Grab(bar.widget());
  EXPECT_EQ(frame, Px(img, bar.rects()[1].left, 10));
  Release(1);
}

}  // namespace
}  // namespace controls
