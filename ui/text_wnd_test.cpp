/*
 * Checks the text boxes by painting them and looking at the pixels. Box paints into a blue image
 * and InkOf finds the extent of the dark text, from which the tests judge alignment, bold and
 * wrapping. The limits are loose where they depend on glyph shapes and exact where the code fixes
 * a distance. The window tests count repaints, read the formatted text back or grab the widget.
 */
#include "ui/text_wnd.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProgressBar>

#include "res/ids/bitmaps.h"

namespace {

constexpr wnd::COLORREF kFill = wnd::RGB(255, 255, 192);

// The box lies 2 pixels inside the image on each side. At the default size it covers columns 2 to
// 121 and rows 2 to 41, and blue shows wherever nothing was painted.
QImage Box(const std::string& text, uint32_t alignment, bool rounded, int w = 120, int h = 40) {
  QImage image(w + 4, h + 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  wnd::Dc dc(&image);
  DrawTextBox(dc, wnd::Rect{2, 2, 2 + w, 2 + h}, text, kFill, 0, alignment, 8, "Ms Sans Serif", nullptr, rounded);
  return image;
}

// Columns and rows that hold dark text pixels.
struct Ink {
  // The limits start reversed so that the first dark pixel sets all four. Without ink, right and
  // bottom stay -1.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  bool bold_weight = false;
};
// Pure blue has a grey value of only 39 and would pass as dark, so the blue channel is tested as
// well to leave out the margin.
Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) < 150) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(DrawTextBox, RoundedTopCornersOnly) {
  const QImage round = Box("", 0, true);
  const QImage square = Box("", 0, false);
  const auto fill = [](const QImage& i, int x, int y) { return wnd::FromQColor(i.pixelColor(x, y)) == kFill; };
  EXPECT_FALSE(fill(round, 2, 2));     // top corners show what lay below
  EXPECT_FALSE(fill(round, 121, 2));
  EXPECT_TRUE(fill(round, 2, 41));     // bottom corners are square
  EXPECT_TRUE(fill(round, 121, 41));
  // Row 8 is 6 below the top, where the square rectangle begins.
  EXPECT_TRUE(fill(round, 2, 8));
  EXPECT_TRUE(fill(square, 2, 2));
  EXPECT_TRUE(fill(square, 121, 41));
  // Column 122 is the first one outside the box.
  EXPECT_FALSE(fill(square, 122, 41));
}

TEST(DrawTextBox, PrefixesInTheirOrder) {
  const Ink plain = InkOf(Box("Konto", wnd::DT_VCENTER, false));
  const Ink centred = InkOf(Box("<c>Konto", wnd::DT_VCENTER, false));
  const Ink right = InkOf(Box("<r>Konto", 0, false));
  const Ink bold_centred = InkOf(Box("<b><c>Konto", 0, false));
  const Ink centre_first = InkOf(Box("<c><b>Konto", 0, false));
  EXPECT_LT(plain.left, 8);
  EXPECT_GT(plain.top, 10);  // vertically centred single line
  EXPECT_GT(centred.left, 30);
  EXPECT_LT(centred.top, 8);  // "<c>" replaces the caller's alignment, centring too
  EXPECT_GT(right.left, 60);
  EXPECT_GE(right.right, 115);
  EXPECT_GT(bold_centred.left, 30);
  EXPECT_GT(bold_centred.right - bold_centred.left, centred.right - centred.left);  // bold is wider
  // With "<c>" first the "<b>" stays text.
  EXPECT_GT(centre_first.right - centre_first.left, bold_centred.right - bold_centred.left);
}

TEST(DrawTextBox, WideTextWrapsAndShortTextStaysOnOneLine) {
  const Ink one = InkOf(Box("kurz", 0, false, 120, 60));
  const Ink wrapped = InkOf(Box("ein langer Text der nicht passt", 0, false, 120, 60));
  // One line at 8 points stays below 14 rows; more than 20 needs at least a second line.
  EXPECT_LT(one.bottom - one.top, 14);
  EXPECT_GT(wrapped.bottom - wrapped.top, 20);
  EXPECT_LE(wrapped.right, 121);
}

TEST(TextWnd, SameTextDoesNotRepaintAndByteSizes) {
  QWidget host;
  CTextWnd wnd;
  ASSERT_TRUE(wnd.CreateChild(&host, wnd::Rect{0, 0, 200, 20}, 5, wnd::WS_VISIBLE));
  host.show();
  wnd.SetText("Saldo");
  // Taken as a baseline, since showing the host can cause paints of its own.
  const int after_first = wnd.repaints();
  wnd.SetText("Saldo");
  EXPECT_EQ(wnd.repaints(), after_first);
  EXPECT_EQ(wnd.GetText(), "Saldo");

  struct Case {
    double count;
    const char* text;
  };
  // Covers the limit at 1024, which still counts as bytes, and a value that passes through all
  // three divisions.
  const Case cases[] = {{1024, "1024 Bytes"}, {1536, "2 KB"}, {1572864, "1.50 MB"}, {0, "0 Bytes"},
                        {3.0 * 1024 * 1024 * 1024, "3.00 GB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    wnd.SetByteSize(c.count);
    EXPECT_EQ(wnd.GetText(), c.text);
  }
  wnd.SetDouble(2.5, 0, false);
  EXPECT_EQ(wnd.GetText(), "2.50");
  wnd.SetInt(-7);
  EXPECT_EQ(wnd.GetText(), "-7");
}

TEST(TextWnd, IconIndexWithoutListStillIndentsText) {
  QWidget host;
  // Builds a new window for each call, so no icon or image list carries over. On the white
  // background only text and icon count as ink.
  auto ink_left = [&](int icon, int bitmap) {
    CTextWnd wnd;
    wnd.SetColors(wnd::RGB(255, 255, 255), 0);
    EXPECT_TRUE(wnd.CreateChild(&host, wnd::Rect{0, 0, 200, 20}, 5, wnd::WS_VISIBLE, "Text"));
    if (bitmap) wnd.SetImageList(bitmap);
    wnd.SetIcon(icon);
    return InkOf(wnd.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32)).left;
  };
  const int plain = ink_left(-1, 0);
  EXPECT_EQ(ink_left(3, 0), plain + 19);
  EXPECT_LT(ink_left(2, IDB_SYMBOLS), plain + 19);  // the icon itself is drawn and has dark pixels
}

TEST(ProgressBarControl, DrivesAProgressBar) {
  QProgressBar bar;
  ui::ProgressBarControl control(&bar);
  control.SetRange(0, 50);
  control.SetPos(20);
  EXPECT_EQ(bar.maximum(), 50);
  EXPECT_EQ(control.GetPos(), 20);
  // With a null widget SetPos has no effect and GetPos reports 0.
  ui::ProgressBarControl none(nullptr);
  none.SetPos(3);
  EXPECT_EQ(none.GetPos(), 0);
}

}  // namespace
