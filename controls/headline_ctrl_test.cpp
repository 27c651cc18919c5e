/*
 * Compares the controls' pure helpers with tables of expected results, and paints the controls
 * themselves into images whose pixels are then measured. Headlines are painted straight into an
 * image, while the line and the image button are grabbed from their child widgets and also
 * clicked, with the parent recording what reaches it. Expected positions come from margins and
 * measured text, so the checks allow a pixel or two for the blank edge of a glyph. The headline
 * and line pictures are also saved to the render path before they are checked.
 */
#include "controls/headline_ctrl.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "controls/control_test_support.h"
#include "res/ids/bitmaps.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace controls {
namespace {

using controls_test::Px;
using wnd::Rect;

TEST(HeadlineText, SplitsAtTheFirstLineFeedAfterTheStart) {
  struct Case {
    const char* text;
    const char* first;
    const char* second;
    bool has_second;
  };
  // Only one split is made: in "A\nB\nC" the later line feed stays inside the second line.
  const Case cases[] = {
      {"Konten", "Konten", "", false},
      {"Konten\nalle Banken", "Konten", "alle Banken", true},
      {"\nKonten", "\nKonten", "", false},  // a leading line feed: all of it is the first line
      {"Konten\n", "Konten", "", false},
      {"A\nB\nC", "A", "B\nC", true},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HeadlineLines l = SplitHeadline(c.text);
    EXPECT_EQ(c.first, l.first);
    EXPECT_EQ(c.second, l.second);
    EXPECT_EQ(c.has_second, l.has_second);
  }
}

TEST(LineControl, TheLineRunsThroughTheMiddleRow) {
  struct Case {
    int height, line;
  };
  // The row is the height halved with the remainder dropped, so 15 gives 7 and 16 gives 8. At
  // height 1 the line is the whole control and both bands are empty.
  for (const Case& c : {Case{15, 7}, Case{16, 8}, Case{1, 0}, Case{2, 1}}) {
    SCOPED_TRACE(c.height);
    const LineLayout l = LayOutLine(Rect{0, 0, 50, c.height});
    EXPECT_EQ(c.line, l.y);
    EXPECT_EQ((Rect{0, 0, 50, c.line}), l.above);
    // The line takes one row, so the lower band starts at line + 1 and the three parts cover the
    // height without gap or overlap.
    EXPECT_EQ((Rect{0, c.line + 1, 50, c.height}), l.below);
  }
}

class SmallControlsTest : public ::testing::Test {
 protected:
  // Colours are read from a shared table, so every test starts from its reset state.
  void SetUp() override { ui::ResetColorTable(); }
  controls_test::Parent parent;
};

// The first column at or after x0 of row band [top, bottom) holding text.
int FirstInk(const QImage& img, int x0, int top, int bottom) {
  for (int x = x0; x < img.width(); ++x)
    if (controls_test::CountDark(img, Rect{x, top, x + 1, bottom}) > 0) return x;
  // -1 also passes an upper bound such as "less than 8", so such a check needs proof of ink
  // beforehand.
  return -1;
}

TEST_F(SmallControlsTest, HeadlinesSideBySideOrOneBelowTheOther) {
  CNewHeadlineCtrl h1, h2, pic;
  const COLORREF band = wnd::RGB(250, 250, 250);
  for (CNewHeadlineCtrl* h : {&h1, &h2, &pic}) {
    h->BackColor = band;
    h->TextColor = 0;
  }
  h1.SideBySide = true;
  pic.BitmapId = IDB_ABOUT;  // 32 x 32
  ASSERT_TRUE(h1.CreateChild(parent.w(), Rect{0, 0, 300, 40}, 1, wnd::BS_OWNERDRAW, "Konten\nalle Banken"));
  ASSERT_TRUE(h2.CreateChild(parent.w(), Rect{0, 0, 300, 40}, 2, wnd::BS_OWNERDRAW, "Konten\nalle Banken"));
  ASSERT_TRUE(pic.CreateChild(parent.w(), Rect{0, 0, 300, 40}, 3, wnd::BS_OWNERDRAW, "Konten"));
  QImage sheet(300, 130, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  std::vector<QImage> shots;
  for (CNewHeadlineCtrl* h : {&h1, &h2, &pic}) {
    QImage img(300, 40, QImage::Format_RGB32);
    wnd::Dc dc(&img);
    h->Paint(dc, Rect{0, 0, 300, 40});
    shots.push_back(img);
  }
  {
    // The block ends the painter before the sheet is saved and before a Dc opens on it, as an
    // image takes one painter at a time.
    QPainter p(&sheet);
    for (int i = 0; i < 3; ++i) p.drawImage(0, i * 44, shots[size_t(i)]);
  }
  ASSERT_TRUE(sheet.save(QString::fromStdString(testsupport::RenderPath("headlines"))));

  const QImage& side = shots[0];
  EXPECT_EQ(band, Px(side, 0, 0));
  EXPECT_EQ(0, controls_test::CountDark(side, Rect{0, 0, 300, 20}));  // both lines on the bottom edge
  const int first_ink = FirstInk(side, 0, 20, 40);  // 4 from the left, less the glyph's own margin
  EXPECT_GE(first_ink, 4);
  EXPECT_LE(first_ink, 6);
  wnd::Dc measure(&sheet);
  measure.SelectFont(wnd::PointFont("Ms Sans Serif", 10));
  // The first line is drawn in weight 700, so its end has to be measured in that font; the regular
  // one would give another width.
  wnd::LogFont bold = wnd::PointFont("Ms Sans Serif", 10);
  bold.weight = 700;
  measure.SelectFont(bold);
  const int first_end = 4 + measure.GetTextExtent("Konten").cx;
  // The second line starts 16 pixels after the bold first one.
  const int second = FirstInk(side, first_end + 1, 20, 40);
  EXPECT_GE(second, first_end + 16);
  EXPECT_LE(second, first_end + 18);

  const QImage& below = shots[1];
  EXPECT_GT(controls_test::CountDark(below, Rect{0, 0, 300, 14}), 0);
  // Ink in these rows also guarantees that FirstInk below finds a column and does not return -1.
  EXPECT_GT(controls_test::CountDark(below, Rect{0, 20, 300, 34}), 0);
  EXPECT_LT(FirstInk(below, 0, 20, 34), 8);  // under the first line, from the left

  const QImage& with_pic = shots[2];
  // The picture at 4, the text 8 pixels right of it.
  EXPECT_NE(band, Px(with_pic, 4 + 16, 20));
  // The picture covers columns 4 to 35, so the search starts at 37 to keep its dark pixels from
  // counting as text; 36 + 8 gives the expected 44.
  const int text_ink = FirstInk(with_pic, 37, 0, 40);
  EXPECT_GE(text_ink, 44);
  EXPECT_LE(text_ink, 46);
}

TEST_F(SmallControlsTest, LineControlDrawsRowSevenOfFifteenAndSwallowsPresses) {
  CLineCtrl line;
  line.BackColor = wnd::RGB(240, 240, 240);
  ASSERT_TRUE(line.CreateChild(parent.w(), Rect{0, 0, 60, 15}, 1400, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, ""));
  const QImage img = controls_test::Grab(line.widget());
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("line_control"))));
  for (int y = 0; y < 15; ++y) {
    SCOPED_TRACE(y);
    // LineColor is left alone, so this also checks that its default is the table's line colour.
    EXPECT_EQ(y == 7 ? GetColor(ui::ColorSlot::kLine) : wnd::RGB(240, 240, 240), Px(img, 30, y));
  }
  // Column 59 is the last one: the line reaches the right edge.
  EXPECT_EQ(GetColor(ui::ColorSlot::kLine), Px(img, 59, 7));
  controls_test::Click(line.widget(), 30, 7);
  EXPECT_TRUE(parent.Take().empty());
}

TEST_F(SmallControlsTest, ImageButtonShowsOneSquareOfTheStrip) {
  // The bar's 30 x 10 strip: up, down, dot.
  CImagelistButton b;
  b.BitmapId = IDB_BAR_ARROWS;
  b.BackColor = wnd::RGB(255, 255, 255);
  ASSERT_TRUE(b.CreateChild(parent.w(), Rect{0, 0, 40, 40}, 1500, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW, ""));
  // The 40 x 40 window shrinks to 10 x 10, and the strip of 30 then holds three images.
  EXPECT_TRUE(b.SetImageSize(10));
  EXPECT_EQ(10, b.widget()->width());
  b.SetImage(1);
  QImage img = controls_test::Grab(b.widget());
  EXPECT_EQ(3, b.image_count());
  // The downward triangle: wide at the top, narrow at the bottom.
  EXPECT_GT(controls_test::CountDark(img, Rect{0, 2, 10, 4}), controls_test::CountDark(img, Rect{0, 6, 10, 8}));
  controls_test::Click(b.widget(), 5, 5);
  EXPECT_EQ(std::vector<controls_test::Message>{controls_test::Clicked(b.widget())}, parent.Take());

  CImagelistButton none;  // resource-id-table entry 7 is 0: nothing painted
  EXPECT_EQ(0, none.BitmapId);
  QImage blank(32, 32, QImage::Format_RGB32);
  // Green differs from the colours the control would use, so a pixel that is still green shows
  // that nothing was painted.
  blank.fill(Qt::green);
  wnd::Dc dc(&blank);
  none.Paint(dc, Rect{0, 0, 32, 32});
  EXPECT_EQ(wnd::RGB(0, 255, 0), Px(blank, 5, 5));
  EXPECT_FALSE(none.SetImageSize(32));  // no window
}

}  // namespace
}  // namespace controls
