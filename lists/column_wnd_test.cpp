/*
 * Tests the strip by rendering it into images and reading pixels, first alone and then docked
 * under a real list. IsInk and FindInk find smoothed text of one colour and its left and right
 * ends, and PadWidth supplies the margin the strip uses; expected positions are worked out from
 * column widths, that margin and the scroll offset. The Docked fixture connects list and strip, so
 * its tests can change or scroll the list and check that the strip follows.
 */
#include "lists/column_wnd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <cmath>

#include "lists/list_totals.h"
#include "lists/new_list_ctrl3.h"
#include "res/ids/strings.h"
#include "ui/color_table.h"
#include "tests/support/render_path.h"

namespace lists {
namespace {

using wnd::Rect;

COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

// Text is drawn smoothed: a pixel is ink of a colour when it lies at least
// half way from the background towards that colour, and near the line
// between the two.
bool IsInk(COLORREF p, COLORREF color, COLORREF bk) {
  // Projects the pixel onto the line from bk to color: t is 0 at the background and 1 at the full
  // colour. Black text on 240 grey with a pixel of 120 gives t = 0.5, just enough.
  const int pc[3] = {wnd::GetRValue(p), wnd::GetGValue(p), wnd::GetBValue(p)};
  const int cc[3] = {wnd::GetRValue(color), wnd::GetGValue(color), wnd::GetBValue(color)};
  const int bc[3] = {wnd::GetRValue(bk), wnd::GetGValue(bk), wnd::GetBValue(bk)};
  double dot = 0, len = 0;
  for (int i = 0; i < 3; ++i) {
    dot += double(cc[i] - bc[i]) * (pc[i] - bc[i]);
    len += double(cc[i] - bc[i]) * (cc[i] - bc[i]);
  }
  // Equal colours have no line between them; t stays 0 and nothing counts as ink.
  const double t = len > 0 ? dot / len : 0;
  if (t < 0.5) return false;
  for (int i = 0; i < 3; ++i) {
    // Keeps other colours out: for red 192, 0, 0 on 240 grey, a pixel of 120, 120, 120 reaches t
    // 0.54, but its red channel should then be near 214 and is 94 off.
    if (std::abs(pc[i] - (bc[i] + t * (cc[i] - bc[i]))) > 40) return false;
  }
  return true;
}

// Ink of a colour inside a box, and the leftmost and rightmost of it.
struct Ink {
  // With no ink found, left stays at 1048576 and right at -1. An upper bound on right then holds
  // by itself, so the tests check count first.
  int count = 0;
  int left = 1 << 20;
  int right = -1;
};
// Tests that leave bk out count on the strip's background being 240, 240, 240.
Ink FindInk(const QImage& img, const Rect& box, COLORREF color, COLORREF bk = wnd::RGB(240, 240, 240)) {
  Ink ink;
  for (int y = std::max(0, box.top); y < std::min(img.height(), box.bottom); ++y)
    for (int x = std::max(0, box.left); x < std::min(img.width(), box.right); ++x)
      if (IsInk(Pixel(img, x, y), color, bk)) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
      }
  return ink;
}
// Pixels that are neither the background nor the frame.
int CountText(const QImage& img, const Rect& box, const CColumnWnd& s) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = std::max(0, box.left); x < std::min(img.width(), box.right); ++x)
      if (Pixel(img, x, y) != s.BkColor && Pixel(img, x, y) != s.FrameColor) ++n;
  return n;
}

// The width of "a" in the Dc's own font, which the strip pads its texts by.
int PadWidth() {
  // A fresh Dc still has the font that Render's Dc starts with; selecting a font here would shift
  // the expected positions.
  QImage probe(4, 4, QImage::Format_RGB32);
  wnd::Dc dc(&probe);
  return dc.GetTextExtent("a").cx;
}

// The prefixes are read in the order bold, red, green, so one out of turn stays in the text:
// "<red><b>Gesamtsumme" shows "<b>Gesamtsumme" in red and not bold.
TEST(ColumnWnd, TextPrefixesChooseBoldAndColourInTheirOrder) {
  struct Case {
    const char* text;
    const char* shown;
    bool bold;
    COLORREF color;
  };
  const Case cases[] = {
      {"<b><red>Gesamtsumme", "Gesamtsumme", true, wnd::RGB(192, 0, 0)},
      {"<red><b>Gesamtsumme", "<b>Gesamtsumme", false, wnd::RGB(192, 0, 0)},
      {"<B><GREEN>Gesamtsumme", "Gesamtsumme", true, wnd::RGB(0, 120, 0)},
      {"<green><red>Saldo", "<red>Saldo", false, wnd::RGB(0, 120, 0)},
      {"Saldo", "Saldo", false, 0},
  };
  const int m = PadWidth();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CColumnWnd strip;
    strip.SetFrameStyle(CColumnWnd::kFramePlain);
    strip.SetColumnCount(1);
    strip.SetColumnWidth(0, 200);
    strip.SetColumnFormat(0, 2);
    strip.SetColumnText(0, c.text);
    QImage img(220, 20, QImage::Format_RGB32);
    strip.Render(&img);

    // What the text must look like: the rest in its font and colour, right-aligned.
    QImage want(220, 20, QImage::Format_RGB32);
    {
      wnd::Dc dc(&want);
      dc.FillSolidRect(Rect{0, 0, 220, 20}, strip.BkColor);
      wnd::LogFont f = wnd::PointFont("Ms Shell Dlg", 8);
      if (c.bold) f.weight = 700;
      dc.SelectFont(f);
      dc.SetBkMode(wnd::TRANSPARENT);
      dc.SetTextColor(c.color);
      // The strip's box is 0 to 200, so with the margin m on both sides its text ends at 200 - m.
      dc.DrawText(c.shown, Rect{m, 0, 200 - m, 20}, wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_RIGHT);
    }
    EXPECT_EQ(want, img);
    // Equal images could both be empty; this makes sure that text was drawn.
    EXPECT_GT(FindInk(img, Rect{0, 0, 220, 20}, c.color).count, 10);
  }
}

TEST(ColumnWnd, FrameStylesPaintTheirEdges) {
  struct Case {
    int style;
    bool top_left, top, left, right, bottom;
  };
  const Case cases[] = {
      {CColumnWnd::kFramePlain, false, false, false, false, false},
      {CColumnWnd::kFrameOpenTop, true, false, true, true, true},
      {CColumnWnd::kFrameRect, true, true, true, true, true},
      {7, false, false, false, false, false},  // unknown: the plain fill
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CColumnWnd strip;
    strip.SetFrameStyle(c.style);
    QImage img(100, 20, QImage::Format_RGB32);
    // A colour the strip does not use, so a pixel it left unpainted would fail the checks.
    img.fill(Qt::magenta);
    strip.Render(&img);
    auto want = [&](bool frame) { return frame ? strip.FrameColor : strip.BkColor; };
    // In the open-top style the left line reaches the top corner while the middle of the top edge
    // stays background, hence two samples of the top.
    EXPECT_EQ(want(c.top_left), Pixel(img, 0, 0));
    EXPECT_EQ(want(c.top), Pixel(img, 50, 0));
    EXPECT_EQ(want(c.left), Pixel(img, 0, 10));
    EXPECT_EQ(want(c.right), Pixel(img, 99, 10));
    EXPECT_EQ(want(c.bottom), Pixel(img, 50, 19));
    EXPECT_EQ(strip.BkColor, Pixel(img, 50, 10));
  }
}

TEST(ColumnWnd, SeparatorsAndTopLineFollowTheScrollOffset) {
  CColumnWnd strip;
  strip.SetColumnCount(3);
  for (int i = 0; i < 3; ++i) strip.SetColumnWidth(i, 100);
  strip.SetFooterLook();
  EXPECT_TRUE(strip.TopLine());
  EXPECT_TRUE(strip.Separators());
  EXPECT_EQ(CColumnWnd::kFramePlain, strip.FrameStyle());
  QImage img(400, 20, QImage::Format_RGB32);
  strip.Render(&img);
  // The separators stand at the right edges 100 and 200; scrolled by 30 they move to 70 and 170.
  EXPECT_EQ(strip.FrameColor, Pixel(img, 100, 10));
  EXPECT_EQ(strip.FrameColor, Pixel(img, 200, 10));
  EXPECT_EQ(strip.BkColor, Pixel(img, 300, 10));  // none after the last column
  EXPECT_EQ(strip.BkColor, Pixel(img, 150, 10));
  EXPECT_EQ(strip.FrameColor, Pixel(img, 399, 0));  // the top line runs the full width
  strip.SetScrollOffset(30);
  strip.Render(&img);
  EXPECT_EQ(strip.FrameColor, Pixel(img, 70, 10));
  EXPECT_EQ(strip.FrameColor, Pixel(img, 170, 10));
  EXPECT_EQ(strip.BkColor, Pixel(img, 100, 10));
}

// Boxes 0 to 100, 101 to 200 and 201 to 300 scrolled by 150 stand at -150 to -50, -49 to 50 and 51
// to 150: the first is out of view, the second is cut by the left edge, the third is whole.
TEST(ColumnWnd, ColumnsScrolledOutAreLeftOutAndPartlyVisibleOnesClipped) {
  const int m = PadWidth();
  CColumnWnd strip;
  strip.SetFrameStyle(CColumnWnd::kFramePlain);
  strip.SetColumnCount(3);
  for (int i = 0; i < 3; ++i) strip.SetColumnWidth(i, 100);
  strip.SetColumnText(0, "<green>Links");
  strip.SetColumnText(1, "<red>MMMMMMMMMMMM");
  strip.SetColumnFormat(1, 1);
  strip.SetColumnText(2, "<red>R");
  strip.SetScrollOffset(150);
  QImage img(300, 20, QImage::Format_RGB32);
  strip.Render(&img);
  const COLORREF red = wnd::RGB(192, 0, 0);
  EXPECT_EQ(0, FindInk(img, Rect{0, 0, 300, 20}, wnd::RGB(0, 120, 0)).count);
  // Column 1's text box runs from 101 + m - 150 to 200 - m - 150; centred in
  // it, its text shows from x 0 and stops at the box.
  const Ink mid = FindInk(img, Rect{0, 0, 51 + m, 20}, red);
  EXPECT_GT(mid.count, 20);
  // Text reaching the left edge shows that the column is cut, not moved into view.
  EXPECT_LE(mid.left, 3);
  EXPECT_LT(mid.right, 50 - m);
  // Column 2's text still starts at its own box.
  const Ink last = FindInk(img, Rect{51 + m, 0, 300, 20}, red);
  EXPECT_GT(last.count, 3);
  EXPECT_GE(last.left, 51 + m);
  EXPECT_LE(last.left, 51 + m + 2);
}

// A total wider than its column runs on over the empty columns beside it on
// the side it grows to, and stops at a neighbour with text of its own.
TEST(ColumnWnd, AWideTextRunsOnOverEmptyNeighbours) {
  const int m = PadWidth();
  const COLORREF red = wnd::RGB(192, 0, 0);
  // Column 1 is right-aligned and too narrow for its text. An empty column 0 lets it run on to the
  // left; a text there or separators keep it in its box.
  struct Case {
    const char* left_text;
    bool separators;
    bool runs_on;
  } cases[] = {{"", false, true}, {"<green>x", false, false}, {"", true, false}};
  for (const Case& c : cases) {
    CColumnWnd strip;
    strip.SetFrameStyle(CColumnWnd::kFramePlain);
    strip.SetSeparators(c.separators);
    strip.SetColumnCount(2);
    strip.SetColumnWidth(0, 200);
    strip.SetColumnWidth(1, 60);
    strip.SetColumnText(0, c.left_text);
    strip.SetColumnText(1, "<red>MMMMMMMMMMMM");
    strip.SetColumnFormat(1, int(wnd::DT_RIGHT));
    QImage img(262, 20, QImage::Format_RGB32);
    strip.Render(&img);
    const Ink ink = FindInk(img, Rect{0, 0, 262, 20}, red);
    EXPECT_GT(ink.count, 20) << c.left_text;
    EXPECT_LE(ink.right, 261 - m) << c.left_text;
    if (c.runs_on) {
      EXPECT_LT(ink.left, 200) << "the text is cut at its own column";
    } else {
      // The text box starts at 201 + m; one pixel is allowed for smoothing.
      EXPECT_GE(ink.left, 201 + m - 1) << c.left_text << " " << c.separators;
    }
  }
}

TEST(ColumnWnd, HighlightedColumnStandsOnItsOwnBackground) {
  const COLORREF blue = wnd::RGB(0, 0, 200), white = wnd::RGB(255, 255, 255);
  CColumnWnd strip;
  strip.SetFrameStyle(CColumnWnd::kFramePlain);
  strip.SetColumnCount(2);
  strip.SetColumnWidth(0, 100);
  strip.SetColumnWidth(1, 100);
  strip.SetColumnText(0, "Summe");
  strip.SetColumnText(1, "Summe");
  strip.SetHighlight(1, true, white, blue);
  // Neither call may write: the arrays hold 20 entries, 0 to 19.
  strip.SetHighlight(20, true, white, blue);  // past the columns: ignored
  strip.SetHighlight(-1, true, white, blue);
  EXPECT_TRUE(strip.IsHighlighted(1));
  EXPECT_FALSE(strip.IsHighlighted(20));
  QImage img(220, 20, QImage::Format_RGB32);
  strip.Render(&img);
  EXPECT_EQ(0, FindInk(img, Rect{0, 0, 100, 20}, blue).count);
  EXPECT_GT(FindInk(img, Rect{101, 0, 200, 20}, blue).count, 20);  // behind the text
  EXPECT_GT(FindInk(img, Rect{101, 0, 200, 20}, white, blue).count, 5);  // the text
  EXPECT_EQ(strip.BkColor, Pixel(img, 103, 1));                      // not the whole box
  strip.SetFooterLook();
  strip.Render(&img);
  // x 103 lies in column 1's box, which starts at 101, and y 2 below the top line. The last
  // sample, at x 98, is still column 0 and keeps the strip's background.
  EXPECT_EQ(blue, Pixel(img, 103, 2));  // with the top line the whole box
  EXPECT_EQ(blue, Pixel(img, 198, 18));
  EXPECT_EQ(strip.BkColor, Pixel(img, 98, 18));
}

TEST(ColumnWnd, IndicesPastTheArraysAreIgnored) {
  CColumnWnd strip;
  // The count is cut to 20, and the loop below calls the setters on both sides of the valid range.
  strip.SetColumnCount(25);
  EXPECT_EQ(ColumnStrip::kMaxColumns, strip.ColumnCount());
  for (int i = -2; i < 30; ++i) {
    strip.SetColumnWidth(i, 10);
    strip.SetColumnText(i, "<b>9", false);
    strip.SetColumnFormat(i, 2);
  }
  EXPECT_EQ("", strip.GetColumnText(20));
  EXPECT_EQ("<b>9", strip.GetColumnText(19));
  QImage img(300, 20, QImage::Format_RGB32);
  strip.Render(&img);  // twenty columns of 10 pixels
  // Paint returns after the frame when there are no columns, so the text set here must not appear;
  // the frame itself lies outside the counted box.
  strip.SetColumnCount(0);
  strip.SetColumnText(0, "x");
  strip.Render(&img);
  EXPECT_EQ(0, CountText(img, Rect{1, 1, 299, 19}, strip));
}

TEST(ColumnWnd, TextsFromTheStringTableAndAutoDelete) {
  auto* parent = new QWidget;
  auto* strip = new CColumnWnd;
  strip->AutoDelete = true;
  // The widget belongs to parent as its Qt child and is deleted with it at the end.
  ASSERT_TRUE(strip->Attach(new wnd::OwnerDrawWidget(parent)));
  strip->SetColumnCount(2);
  strip->SetColumnTextId(1, IDS_VERSION, true);  // "203"
  EXPECT_EQ("203", strip->GetColumnText(1));
  EXPECT_EQ(1, strip->SetColumnFormat(1, 2));
  strip->SetColors(wnd::RGB(1, 1, 1), wnd::RGB(2, 2, 2));
  EXPECT_EQ(wnd::RGB(1, 1, 1), strip->BkColor);
  EXPECT_EQ(wnd::RGB(2, 2, 2), strip->TextColor);
  EXPECT_EQ(GetColor(ui::ColorSlot::kColumnStripFrame), strip->FrameColor);
  delete parent;
}

// A list with its strip docked below, as the dialogs get them.
class Docked : public ::testing::Test {
 protected:
  void SetUp() override {
    parent.resize(360, 240);
    ASSERT_TRUE(list.Create(&parent, Rect{10, 10, 330, 170}, 1006));
    // The position is a placeholder; of this rectangle only the height of 20 remains after
    // AttachBelow.
    ASSERT_TRUE(strip.CreateChild(&parent, Rect{0, 0, 50, 20}, 1034, wnd::WS_VISIBLE | wnd::BS_OWNERDRAW));
    // Connected before the columns are set, so the column count and formats reach the strip
    // through the list.
    list.SetFooterWnd(&strip);
    strip.AttachBelow(list.view());
    list.SetColumnCount(3);
    list.SetColumn(0, "Datum", LVCFMT_LEFT, kColDateDesc);
    list.SetColumn(1, "Verwendungszweck", LVCFMT_CENTER, kColText);
    list.SetColumn(2, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
    const char* rows[][3] = {{"01.12.2026", "Miete", "-750.00"},
                             {"03.12.2026", "Gehalt", "2450.00"},
                             {"07.12.2026", "Strom", "<red>-64.50"}};
    for (auto& r : rows) {
      int row = list.InsertRow(r[0], -1);
      list.PutCellText(row, 1, r[1]);
      list.PutCellText(row, 2, r[2]);
    }
    parent.show();
  }
  // Stored widths are what the columns ask for; FitColumns turns them into shown widths, stretched
  // if the view has room, and passes them to the strip.
  void SetWidths(int a, int b, int c) {
    list.model().SetStoredWidth(0, a);
    list.model().SetStoredWidth(1, b);
    list.model().SetStoredWidth(2, c);
    list.FitColumns(-1, -1);
  }
  void ExpectInStep() {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(list.model().ShownWidth(c), strip.ColumnWidth(c)) << c;
    EXPECT_EQ(list.view()->HScrollPos(), strip.ScrollOffset());
  }
  QWidget parent;
  CNewListCtrl3 list;
  CColumnWnd strip;
};

TEST_F(Docked, StripSitsBelowTheListAndTakesItsColumns) {
  EXPECT_EQ((Rect{10, 170, 330, 190}), wnd::GetWindowRectInParent(strip.widget()));
  EXPECT_EQ(CColumnWnd::kFrameOpenTop, strip.FrameStyle());
  EXPECT_EQ(3, strip.ColumnCount());
  EXPECT_EQ(0, strip.ColumnFormat(0));
  EXPECT_EQ(1, strip.ColumnFormat(1));
  EXPECT_EQ(2, strip.ColumnFormat(2));
  list.SetColumnFormat(1, LVCFMT_RIGHT);
  EXPECT_EQ(2, strip.ColumnFormat(1));

  // A wider list than its view: the strip gets the widths, and the view's
  // scroll position at every scroll.
  SetWidths(150, 220, 120);
  ExpectInStep();
  list.view()->horizontalScrollBar()->setValue(60);
  ASSERT_EQ(60, list.view()->HScrollPos());
  ExpectInStep();
  // A width change while scrolled keeps the strip under the columns.
  SetWidths(100, 220, 120);
  ExpectInStep();
  list.view()->horizontalScrollBar()->setValue(0);
  ExpectInStep();
  SetWidths(80, 100, 90);  // narrower than the view: the stretched widths
  ExpectInStep();

  CColumnWnd other;
  other.SetColumnCount(3);
  // A leftover offset, to show that TakeColumnWidths resets it.
  other.SetScrollOffset(9);
  other.TakeColumnWidths(list);
  EXPECT_EQ(0, other.ScrollOffset());
  for (int c = 0; c < 3; ++c) EXPECT_EQ(list.model().ShownWidth(c), other.ColumnWidth(c));
}

TEST_F(Docked, TotalsStandUnderTheirColumn) {
  SetWidths(150, 220, 120);
  list.view()->horizontalScrollBar()->setValue(60);
  strip.SetColumnText(0, "<b>Gesamt", false);
  list.ComputeFooterTotals(2, kTotalSum, "EUR");
  EXPECT_FALSE(strip.GetColumnText(2).empty());

  const int m = PadWidth();
  // Columns 490 wide in a view of at most 320 scroll by 170 or more, which brings column 2's right
  // edge into view.
  list.view()->horizontalScrollBar()->setValue(list.view()->horizontalScrollBar()->maximum());
  const int offset = strip.ScrollOffset();
  ASSERT_GT(offset, 150);
  QImage img(320, 20, QImage::Format_RGB32);
  strip.Render(&img);
  // Column 2's box ends at 150 + 220 + 120 less the offset; its total is
  // right-aligned m before that.
  const int right = 490 - offset - m;  // the text box's right edge
  int ink_right = -1;
  // Starts at column 2's left edge, 150 + 220 + 1 = 371 less the offset, and leaves out the rows
  // at the strip's upper and lower edge.
  for (int x = 371 - offset; x < 320; ++x)
    for (int y = 1; y < 19; ++y)
      if (Pixel(img, x, y) != strip.BkColor && Pixel(img, x, y) != strip.FrameColor) ink_right = x;
  EXPECT_LT(ink_right, right);
  EXPECT_GE(ink_right, right - 3);

  // The picture of list and strip together.
  list.view()->horizontalScrollBar()->setValue(0);
  SetWidths(80, 130, 90);
  strip.SetSeparators(true);
  list.ComputeFooterTotals(2, kTotalSum, "EUR");
  strip.SetColumnText(1, "<green>3 Buchungen", true);
  QCoreApplication::processEvents();
  const QImage shot = parent.grab(QRect(0, 0, 340, 200)).toImage();
  // The picture is for looking at; of it the test checks only that it was saved.
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("column_strip"))));
}

// List columns 20 to 24 have no counterpart in the strip: widths, formats and totals for them must
// be dropped, while column 19 still gets its 40.
TEST_F(Docked, ListWithMoreColumnsThanTheStripWritesNothingPastIt) {
  list.SetColumnCount(25);
  EXPECT_EQ(ColumnStrip::kMaxColumns, strip.ColumnCount());
  for (int c = 0; c < 25; ++c) list.model().SetStoredWidth(c, 40);
  list.FitColumns(-1, -1);
  list.ComputeFooterTotals(24, kTotalCount);
  EXPECT_EQ("", strip.GetColumnText(24));
  EXPECT_EQ(40, strip.ColumnWidth(19));
  strip.RedrawNow();
  list.SetColumnCount(2);
  EXPECT_EQ(2, strip.ColumnCount());
}

}  // namespace
}  // namespace lists
