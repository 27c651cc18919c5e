/*
 * Checks the markup label from the bottom up: tokens first, then layout numbers and link hit
 * tests, then real controls that are painted and clicked. The layout tests run on FixedMeasurer,
 * whose character widths of 6 pixels in the small font and 7 in the big one let positions be
 * worked out by hand. The control tests use real widgets, so they check text rows as ranges and
 * must grab the widget before reading values that painting fills in.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "res/ids/bitmaps.h"
#include "ui/fixed_measurer_test.h"
#include "ui/html_text_ctrl.h"
#include "ui/html_text_layout.h"

namespace ui {
namespace {

std::vector<std::pair<std::string, int>> Tokens(std::string_view text) {
  std::vector<std::pair<std::string, int>> out;
  std::string token;
  int kind = 0;
  while (HtmlTextNextToken(token, text, kind)) out.emplace_back(token, kind);
  return out;
}

// Tag tokens keep the spelling of the input, so the upper-case bold tag comes back unchanged but
// with the same kind as a lower-case one. Errors come back as words of kind 0, and a missing end
// bracket also drops the rest of the text.
TEST(HtmlTextToken, WordsTagsAndErrors) {
  using T = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* text;
    T tokens;
  };
  const Case cases[] = {
      {"Neue Suche", {{"Neue ", 0}, {"Suche", 0}}},
      {"a  b", {{"a ", 0}, {" ", 0}, {"b", 0}}},
      {"<B>fett</b>", {{"<B>", kHtBold}, {"fett", 0}, {"</b>", kHtBoldEnd}}},
      {"<LINK>x</Link><br><line>", {{"<LINK>", kHtLink}, {"x", 0}, {"</Link>", kHtLinkEnd}, {"<br>", kHtBreak},
                                    {"<line>", kHtLine}}},
      {"< b>x", {{"(error: unknown token \"< b>\")", 0}, {"x", 0}}},
      {"<foo>", {{"(error: unknown token \"<foo>\")", 0}}},
      {"ab<big rest", {{"ab", 0}, {"(error: missing endtag)", 0}}},
      {"Ums\xE4tze\nKein Konto", {{"Ums\xE4tze", 0}, {"\n", kHtBreak}, {"Kein ", 0}, {"Konto", 0}}},
      {"a \n\nb", {{"a ", 0}, {"\n", kHtBreak}, {"\n", kHtBreak}, {"b", 0}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Tokens(c.text), c.tokens);
  }
}

// The three colours differ so that a test can tell which one an operation took. The rectangle's
// height of 100 does not matter, as the layout does not read its bottom.
HtmlTextLayout Layout(std::string_view text, int width = 200) {
  HtmlTextStyle style;
  style.link_color = 44;
  style.text_color = 1;
  style.line_color = 58;
  return LayoutHtmlText(text, wnd::Rect{0, 0, width, 100}, FixedMeasurer(), style);
}

// Line height: "Abq" in the 10-point font: 13 + 2.
constexpr int kLh = 15;

TEST(HtmlTextLayout, LineBoxesAndWrapping) {
  // Inset width 200 - 8 = 192, 6 pixels a character in the small font.
  const HtmlTextLayout empty = Layout("");
  // The first line box exists before any token is read, so an empty text still measures one line.
  EXPECT_EQ(empty.height, kLh);
  EXPECT_TRUE(empty.ops.empty());

  const HtmlTextLayout two = Layout("Kontonummer <br>Betrag");
  ASSERT_EQ(two.ops.size(), 2u);
  EXPECT_EQ(two.ops[0].x, 4);
  EXPECT_EQ(two.ops[0].y, 2);  // 2 below the box top in the small font
  EXPECT_EQ(two.ops[1].clip, (wnd::Rect{4, kLh, 196, 2 * kLh}));
  EXPECT_EQ(two.height, 2 * kLh);

  // A line feed of a string-table text starts the next line with its word.
  const HtmlTextLayout fed = Layout("Ums\xE4tze\nKein Konto");
  ASSERT_EQ(fed.ops.size(), 3u);
  EXPECT_EQ(fed.ops[0].text, "Ums\xE4tze");
  EXPECT_EQ(fed.ops[1].text, "Kein ");
  EXPECT_EQ(fed.ops[1].x, 4);
  EXPECT_EQ(fed.ops[1].clip.top, kLh);
  EXPECT_EQ(fed.height, 2 * kLh);

  // 20 characters = 120 px: the second does not fit the room left and wraps.
  const HtmlTextLayout wrap = Layout("aaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbbb");
  // The first word with its blank ends at 4 + 120 = 124, leaving 72 pixels up to 196; the second
  // needs 120, which is below 192, so it moves to a new line.
  ASSERT_EQ(wrap.ops.size(), 2u);
  EXPECT_EQ(wrap.ops[1].x, 4);
  EXPECT_EQ(wrap.ops[1].clip.top, kLh);

  // A word at least as wide as the line stays where it is and is cut.
  const HtmlTextLayout wide = Layout("ab " + std::string(40, 'w'));
  ASSERT_EQ(wide.ops.size(), 2u);
  // The blank counts: three characters of 6 pixels move x from 4 to 22. The 240-pixel word is not
  // below 192, so no wrap happens.
  EXPECT_EQ(wide.ops[1].x, 4 + 18);
  EXPECT_EQ(wide.ops[1].clip, (wnd::Rect{22, 0, 196, kLh}));
  EXPECT_EQ(wide.height, kLh);
}

TEST(HtmlTextLayout, BigFontRuleAndLink) {
  const HtmlTextLayout big = Layout("<big>Titel</big> x");
  // The blank after </big> is a word of its own.
  ASSERT_EQ(big.ops.size(), 3u);
  EXPECT_EQ(big.ops[0].y, 0);  // big words sit at the box top
  EXPECT_EQ(big.ops[0].font.height, -13);
  EXPECT_EQ(big.ops[1].text, " ");
  EXPECT_EQ(big.ops[2].x, 4 + 5 * 7 + 6);
  EXPECT_EQ(big.ops[2].font.height, -11);
  EXPECT_EQ(big.ops[2].y, 2);

  const HtmlTextLayout rule = Layout("a<line>b<br>c");
  ASSERT_EQ(rule.ops.size(), 4u);
  EXPECT_EQ(rule.ops[1].kind, HtmlTextOp::kRule);
  EXPECT_EQ(rule.ops[1].clip, (wnd::Rect{0, kLh, 200, kLh + 4}));
  EXPECT_EQ(rule.ops[1].y, kLh + 2);
  EXPECT_EQ(rule.ops[2].x, 0);                        // after a rule x is the rectangle's left
  EXPECT_EQ(rule.ops[2].clip, (wnd::Rect{0, kLh, 200, kLh + 4}));  // in the 4-pixel box
  // The break steps down by the rule box's 4 pixels, so c starts at 19 and the total is 19 + 15 =
  // 34.
  EXPECT_EQ(rule.ops[3].clip.top, kLh + 4);
  EXPECT_EQ(rule.height, 2 * kLh + 4);

  // Thirteen characters come before the second run and seven are in it, so it spans 4 + 78 = 82 to
  // 4 + 120 = 124.
  const HtmlTextLayout link = Layout("Ein <link>Link</link> und <link>zweiter</link>");
  // Only the last run counts.
  EXPECT_EQ(link.link, (wnd::Rect{4 + 6 * 13, 0, 4 + 6 * 20, kLh}));
  EXPECT_EQ(link.ops[1].color, 44u);
  EXPECT_TRUE(link.ops[1].font.underline);
  EXPECT_EQ(link.ops[2].color, 1u);

  // The end-underline tag clears the underline that the link tag set but leaves the colour alone.
  const HtmlTextLayout no_underline = Layout("<link></u>Link</link>");
  EXPECT_FALSE(no_underline.ops[0].font.underline);
  EXPECT_EQ(no_underline.ops[0].color, 44u);
}

TEST(HtmlTextLayout, HitTestOfPlainAndWrappedLinks) {
  const wnd::Rect client{0, 0, 200, 60};
  // Plain: left/top inclusive, right/bottom exclusive.
  const wnd::Rect plain{10, 0, 50, kLh};
  struct Case {
    int x, y;
    bool hit;
  };
  for (const Case& c : {Case{10, 0, true}, Case{49, kLh - 1, true}, Case{50, 5, false}, Case{9, 5, false}}) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    EXPECT_EQ(HtmlTextHitTestLink(plain, kLh, client, c.x, c.y), c.hit);
  }
  // Wrapped: started at x 150 on line 0 and ended at x 40 on line 1.
  const HtmlTextLayout wrapped = Layout(std::string(24, 'a') + " <link>" + std::string(10, 'l') + " " +
                                        std::string(10, 'l') + "</link>");
  const wnd::Rect link = wrapped.link;
  ASSERT_GT(link.left, link.right);
  ASSERT_EQ(link.bottom, 2 * kLh);
  for (const Case& c : {Case{link.left, 1, true}, Case{link.left - 1, 1, false}, Case{199, 1, true},
                        Case{0, kLh + 1, true}, Case{link.right - 1, kLh + 1, true}, Case{link.right, kLh + 1, false},
                        Case{5, 2 * kLh, false}}) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    EXPECT_EQ(HtmlTextHitTestLink(link, kLh, client, c.x, c.y), c.hit);
  }
  // An unclosed link has no clickable region.
  const wnd::Rect open = Layout("abc <link>weiter").link;
  // Right and bottom are set only by the end tag, so the strip loop finds no full line between top
  // and bottom.
  EXPECT_FALSE(HtmlTextHitTestLink(open, kLh, client, open.left + 1, 1));
}

class Parent : public wnd::Window {
 public:
  int clicks = 0;
  bool OnCommand(uint32_t, int code) override {
    clicks += code == wnd::BN_CLICKED;
    return true;
  }
};

// Returns -1 for a blank image, which fails the lower bounds in the placement test, so a label
// that draws nothing cannot pass.
int FirstInkRow(const QImage& image, QRgb background) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) return y;
  return -1;
}

TEST(HtmlTextCtrl, PlacementCachedHeightAndLinkClicks) {
  QWidget host;
  Parent parent;
  ASSERT_TRUE(parent.CreateChild(&host, wnd::Rect{0, 0, 300, 200}, 1, wnd::WS_VISIBLE));
  struct Case {
    const char* name;
    bool bottom, centre;
    int min_row, max_row;
  };
  const Case cases[] = {{"top", false, false, 0, 6}, {"bottom", true, false, 55, 80}, {"centre", false, true, 25, 45}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHtmlTextCtrl ctrl;
    ctrl.BackColor = wnd::RGB(255, 255, 255);
    ctrl.AlignBottom = c.bottom;
    ctrl.CenterVertically = c.centre;
    ASSERT_TRUE(ctrl.CreateChild(parent.widget(), wnd::Rect{0, 0, 200, 80}, 7, wnd::WS_VISIBLE, "<b>Umsatz</b>"));
    const QImage image = ctrl.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int row = FirstInkRow(image, qRgb(255, 255, 255));
    EXPECT_GE(row, c.min_row);
    EXPECT_LE(row, c.max_row);
    EXPECT_EQ(ctrl.cached_height(), ctrl.line_height());
  }

  CHtmlTextCtrl ctrl;
  ASSERT_TRUE(ctrl.CreateChild(parent.widget(), wnd::Rect{0, 0, 200, 30}, 8, wnd::WS_VISIBLE,
                               "Neue <link>Suche...</link>"));
  ctrl.widget()->grab();
  const wnd::Rect link = ctrl.link_rect();
  ASSERT_GT(link.Width(), 0);
  QTest::mouseClick(ctrl.widget(), Qt::LeftButton, {}, QPoint(link.left + 2, link.top + 3));
  EXPECT_EQ(parent.clicks, 1);
  QTest::mouseClick(ctrl.widget(), Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(parent.clicks, 1);
  // A change of width alone keeps the measured height.
  const int cached = ctrl.cached_height();
  // The cached height is keyed on the text alone, so the repaint at 40 pixels lays the text out
  // again but keeps the stored value.
  ctrl.widget()->resize(40, 30);
  ctrl.widget()->grab();
  EXPECT_EQ(ctrl.cached_height(), cached);
}

TEST(HtmlTextCtrl, IconFromStripAndIndent) {
  QWidget host;
  CHtmlTextCtrl ctrl;
  ctrl.BitmapId = IDB_MESSAGE_ICONS;
  ctrl.IconIndex = 2;  // the error sign: red
  ctrl.BackColor = wnd::RGB(255, 255, 255);
  ASSERT_TRUE(ctrl.CreateChild(&host, wnd::Rect{0, 0, 200, 40}, 9, wnd::WS_VISIBLE, "x"));
  const QImage image = ctrl.widget()->grab().toImage();
  // The icon is centred at (40 - 32) / 2 = 4, so this pixel is column 24, row 16 of the icon.
  EXPECT_TRUE(qRed(image.pixel(24, 20)) > 150 && qGreen(image.pixel(24, 20)) < 80);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // masked corner shows the background
  EXPECT_EQ(ctrl.link_rect(), wnd::Rect{});
}

}  // namespace
}  // namespace ui
