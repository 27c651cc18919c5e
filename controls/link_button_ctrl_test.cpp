/*
 * Checks the links from plain parsing and layout up to a live control. The first two tests run
 * tables of cases through ParseLinks and LayOutLinks without a window. The rest share a fixture
 * that holds the control and its parent, grab an image to force a paint, and send mouse and key
 * input to the control. Results are read from the control's indices and rectangles, the messages
 * the parent got and the pixels of grabbed images.
 */
#include "controls/link_button_ctrl.h"

#include <gtest/gtest.h>

#include <QTest>

#include "controls/control_test_support.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace controls {
namespace {

using controls_test::Px;
using wnd::Rect;

TEST(LinkTexts, TokensBetweenBarsWithTheCentreMarkWrittenExactly) {
  std::string many;
  // Gives "|L0|L1" up to "|L20": 21 tokens, one more than kMaxLinks, so L20 must be dropped.
  for (int i = 0; i < 21; ++i) many += "|L" + std::to_string(i);
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> texts;
    int centre;
  };
  const Case cases[] = {
      {"empty", "", {}, -1},
      {"runs of bars count once", "||Jan||Feb|", {"Jan", "Feb"}, -1},
      {"blanks trimmed", "  Jan | Feb  ", {"Jan", "Feb"}, -1},
      {"blank token is an empty link", "A|   |B", {"A", "", "B"}, -1},
      {"centre", "<<|<center>2026|>>", {"<<", "2026", ">>"}, 1},
      {"centre after blanks", "a| <center>b", {"a", "b"}, 1},
      {"centre is case-sensitive", "<CENTER>x|y", {"<CENTER>x", "y"}, -1},
      {"21 tokens", many, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkTexts l = ParseLinks(c.text);
    // The expected texts in this row are only a filler, so it is picked out by name and checked by
    // length and last token.
    if (std::string(c.name) == "21 tokens") {
      ASSERT_EQ(20u, l.texts.size());
      EXPECT_EQ("L19", l.texts.back());
      continue;
    }
    EXPECT_EQ(c.texts, l.texts);
    EXPECT_EQ(c.centre, l.centre);
  }
}

TEST(LinkLayout, ProportionalWithoutCentreAndTheRestToTheCentre) {
  struct Case {
    const char* name;
    std::vector<int> widths;
    int centre;
    Rect r;
    std::vector<Rect> rects;
  };
  // space 5: padded widths are text + 10
  const Case cases[] = {
      // padded 20, 40, 40 of 100 scaled to 200: neighbours share their border
      {"proportional", {10, 30, 30}, -1, {0, 0, 200, 20}, {{0, 0, 40, 20}, {39, 0, 119, 20}, {118, 0, 200, 20}}},
      {"offset", {10, 10}, -1, {10, 5, 50, 25}, {{10, 5, 30, 25}, {29, 5, 50, 25}}},
      // padded 80 of 200: the centre link gets the 120 spare
      {"centre", {10, 30, 10}, 1, {0, 0, 200, 20}, {{0, 0, 20, 20}, {19, 0, 179, 20}, {178, 0, 200, 20}}},
      // too narrow: the centre still gets 10 more, the control overflows, the last ends at the right
      {"centre overflow", {40, 40, 40}, 1, {0, 0, 100, 20}, {{0, 0, 50, 20}, {49, 0, 109, 20}, {108, 0, 100, 20}}},
      {"nothing", {}, -1, {0, 0, 100, 20}, {}},
  };
  // In the offset case both padded widths are 20 in a rectangle 40 wide, so the scale is 1: the
  // first link runs from 10 to 30, the second from 29 to 49, and its end is then moved to 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.rects, LayOutLinks(c.widths, 5, c.centre, c.r));
  }
}

class LinkListTest : public ::testing::Test {
 protected:
  // The grab paints the control, and that first paint makes the layout; without it count() would
  // be 0 and rects() empty. A failed ASSERT here leaves only Make, not the calling test.
  void Make(const char* text) {
    ASSERT_TRUE(links.CreateChild(parent.w(), Rect{0, 0, 300, 24}, 1300, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, text));
    img = controls_test::Grab(links.widget());
  }
  // Needs a finished layout and an index within rects(), as nothing is checked here.
  wnd::Point Mid(int i) const {
    const Rect& r = links.rects()[size_t(i)];
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Declared before links, so the control is destroyed before its parent.
  controls_test::Parent parent;
  CLinkButtonCtrl links;
  QImage img;
};

TEST_F(LinkListTest, APressSelectsTheLinkBeforeTheClickReachesTheParent) {
  Make("Januar|Februar|M\xe4rz");
  ASSERT_EQ(3, links.count());
  EXPECT_EQ(300, links.rects()[2].right);
  std::vector<int> selected;
  parent.on_message = [&](uint32_t msg, uintptr_t, intptr_t) {
    // Read while the message is being handled, so a choice made only after the click was sent
    // would show up as the old index.
    if (msg == wnd::WM_COMMAND) selected.push_back(links.GetSelectedIndex());
  };
  QWidget* w = links.widget();
  controls_test::Click(w, Mid(1).x, Mid(1).y);
  controls_test::Click(w, Mid(2).x, Mid(2).y);
  w->setFocus();
  controls_test::Tap(w, Qt::Key_Space, " ");  // the keyboard clicks without changing the choice
  EXPECT_EQ((std::vector<int>{1, 2, 2}), selected);
  EXPECT_EQ((std::vector<controls_test::Message>(3, controls_test::Clicked(w))), parent.Take());
}

TEST_F(LinkListTest, TheCentreLinkIsBoldNeverHighlightedAndClearsTheChoice) {
  Make("<<|<center>2026|>>");
  ASSERT_EQ(1, links.centre_index());
  QWidget* w = links.widget();
  controls_test::Click(w, Mid(0).x, Mid(0).y);
  EXPECT_EQ(0, links.GetSelectedIndex());
  controls_test::Click(w, Mid(1).x, Mid(1).y);
  EXPECT_EQ(-1, links.GetSelectedIndex());
  controls_test::Move(w, Mid(1).x, Mid(1).y);
  EXPECT_EQ(-1, links.hover_index());
  controls_test::Move(w, Mid(2).x, Mid(2).y);
  EXPECT_EQ(2, links.hover_index());
  img = controls_test::Grab(w);
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("link_list_centre"))));
  // Two columns in from the left edge lies past the border and short of the centred text, so the
  // sample is the plain fill.
  EXPECT_EQ(GetColor(ui::ColorSlot::kLinkListHoverFace), Px(img, links.rects()[2].left + 2, 3));  // hover fill
  EXPECT_EQ(GetColor(ui::ColorSlot::kHeadBack), Px(img, links.rects()[1].left + 2, 3));
  EXPECT_EQ(GetColor(ui::ColorSlot::kLinkListOutline), Px(img, links.rects()[1].left, 3));      // shared border
  controls_test::Leave(w);
  EXPECT_EQ(-1, links.hover_index());
}

TEST_F(LinkListTest, AnEmptyListDrawsNothingAndReportsMinusOne) {
  Make("");
  EXPECT_EQ(0, links.count());
  controls_test::Click(links.widget(), 100, 10);
  EXPECT_EQ(-1, links.GetSelectedIndex());
  EXPECT_EQ(-1, links.HitTest(100, 10));
  // With no links the draw loop in Paint runs zero times, and its count() check holds back the
  // focus frame too.
  EXPECT_EQ(0, controls_test::CountDark(img, Rect{0, 0, 300, 24}));  // no frame, no text
}

TEST_F(LinkListTest, HoverFollowsTheMouseOverChoosableLinksAndSizeLaysOutAgain) {
  // A visible Qt widget gets its resize event at once, a hidden one only before it is shown; the
  // HitTest check after the resize below needs OnSize to have run.
  parent.w()->show();
  Make("Eins|Zwei|Drei");
  QWidget* w = links.widget();
  controls_test::Move(w, Mid(0).x, Mid(0).y);
  EXPECT_EQ(0, links.hover_index());
  EXPECT_TRUE(w->testAttribute(Qt::WA_SetCursor));
  controls_test::Click(w, Mid(0).x, Mid(0).y);
  controls_test::Move(w, Mid(0).x, Mid(0).y);  // the selected link shows no hover
  EXPECT_EQ(-1, links.hover_index());
  img = controls_test::Grab(w);
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("link_list"))));
  EXPECT_GT(controls_test::CountDark(img, links.rects()[0]), controls_test::CountDark(img, links.rects()[1]) / 2);
  w->resize(150, 24);
  // rects() still holds the layout for width 300, so Mid gives a point from the old row; HitTest
  // refuses it because OnSize cleared the flag.
  EXPECT_EQ(-1, links.HitTest(Mid(0).x, Mid(0).y));  // until the next paint
  controls_test::Grab(w);
  EXPECT_EQ(150, links.rects()[2].right);
  EXPECT_EQ(0, links.GetSelectedIndex());  // the choice survives the layout
}

TEST_F(LinkListTest, TheArrowsChooseALinkPastTheCentreAndSpaceOrReturnClicks) {
  ASSERT_TRUE(links.CreateChild(parent.w(), Rect{0, 0, 300, 24}, 1300,
                                wnd::WS_VISIBLE | wnd::WS_TABSTOP | wnd::BS_OWNERDRAW, "<<|<center>2026|>>"));
  QWidget* w = links.widget();
  parent.w()->show();
  parent.w()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(parent.w()));
  // Takes the focus first, so that an image without the focus frame can be grabbed.
  auto* other = new QWidget(parent.w());
  other->setFocusPolicy(Qt::StrongFocus);
  other->setGeometry(0, 40, 20, 20);
  other->show();
  other->setFocus();
  const QImage unfocused = controls_test::Grab(w);
  w->setFocus();
  std::vector<int> chosen;
  // From no choice, Right gives 0, Right passes 1 to reach 2, Right would give 3 and stays at 2,
  // Left passes 1 to reach 0, and Up would give -1 and stays at 0.
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up}) {
    QTest::keyClick(w, key);
    chosen.push_back(links.GetSelectedIndex());
  }
  EXPECT_EQ((std::vector<int>{0, 2, 2, 0, 0}), chosen);  // the centre is passed by, the ends hold
  EXPECT_TRUE(parent.Take().empty());  // choosing is no click
  // The focus frame stands in the chosen link.
  const QImage focused = controls_test::Grab(w);
  const Rect r0 = links.rects()[0];
  int inside = 0, outside = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      // The choice went from -1 to 0 between the two images, but with a centre link DrawLink
      // ignores it, so the focus frame is the only difference expected.
      if (focused.pixel(x, y) == unfocused.pixel(x, y)) continue;
      (r0.Contains(x, y) ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, r0.Width() / 2);
  EXPECT_EQ(0, outside);
  std::vector<int> clicked;
  parent.on_message = [&](uint32_t msg, uintptr_t, intptr_t) {
    if (msg == wnd::WM_COMMAND) clicked.push_back(links.GetSelectedIndex());
  };
  QTest::keyClick(w, Qt::Key_Space);
  EXPECT_EQ(std::vector<int>{0}, clicked);
  // Return presses it too: it is a button to the dialog's Enter.
  EXPECT_TRUE(wnd::IsPushButton(w));
}

}  // namespace
}  // namespace controls
