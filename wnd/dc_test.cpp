#include "wnd/dc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QPrinter>
#include <QTemporaryDir>

#include "wnd/fonts.h"
#include "wnd/image_list.h"
#include "wnd/qt_test_app.h"
#include "wnd/qt_text.h"

namespace wnd {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

QImage Canvas(int w = 40, int h = 30) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

TEST(Fonts, LayerFamiliesAreInstalled) {
  // Without them Qt substitutes silently and every measured layout moves.
  EXPECT_TRUE(HaveLayerFonts()) << "install fonts-liberation and fonts-dejavu-core";
  for (const char* face : {"MS Sans Serif", "Ms Shell Dlg", "Arial"}) {
    SCOPED_TRACE(face);
    EXPECT_EQ(MapFaceName(face), "Liberation Sans");
    const QFont f = ToQFont(PointFont(face, 8));
    EXPECT_EQ(QFontInfo(f).family(), "Liberation Sans");
    EXPECT_EQ(f.pixelSize(), 11);
  }
  EXPECT_EQ(PointsToHeight(8), -11);
  EXPECT_EQ(PointsToHeight(10), -13);
  EXPECT_EQ(PointsToHeight(12, 600), -100);
}

TEST(Dc, FillAndRectangleLeaveRightAndBottomEdgesOut) {
  QImage image = Canvas();
  {
    Dc dc(&image);
    dc.FillSolidRect(Rect{2, 2, 10, 8}, kRed);
    dc.SelectPen(SolidPen(kBlue));
    dc.SelectBrush(SolidBrush(kRed));
    dc.Rectangle(Rect{20, 5, 30, 15});
    dc.SelectPen(NullPen());
    dc.Rectangle(Rect{2, 20, 10, 28});
  }
  EXPECT_EQ(At(image, 2, 2), kRed);
  EXPECT_EQ(At(image, 9, 7), kRed);
  EXPECT_EQ(At(image, 10, 7), kWhite);
  EXPECT_EQ(At(image, 9, 8), kWhite);
  // Outline on the outermost pixels inside, fill within.
  EXPECT_EQ(At(image, 20, 5), kBlue);
  EXPECT_EQ(At(image, 29, 14), kBlue);
  EXPECT_EQ(At(image, 30, 14), kWhite);
  EXPECT_EQ(At(image, 25, 10), kRed);
  // Without a pen the fill stops one pixel short.
  EXPECT_EQ(At(image, 8, 26), kRed);
  EXPECT_EQ(At(image, 9, 26), kWhite);
  EXPECT_EQ(At(image, 8, 27), kWhite);
}

// In every direction the start pixel is drawn and the end pixel is not, so
// outlines drawn up or left keep their corners.
TEST(Dc, ThinLinesDrawTheStartAndLeaveOutTheEndInEveryDirection) {
  struct Case {
    const char* name;
    Point from, to, inside;
  };
  const Case cases[] = {
      {"right", {10, 10}, {20, 10}, {15, 10}}, {"left", {20, 10}, {10, 10}, {15, 10}},
      {"down", {10, 10}, {10, 20}, {10, 15}},  {"up", {10, 20}, {10, 10}, {10, 15}},
      {"down right", {10, 10}, {20, 20}, {15, 15}}, {"up left", {20, 20}, {10, 10}, {15, 15}},
      {"shallow up right", {10, 20}, {30, 14}, {20, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QImage image = Canvas();
    {
      Dc dc(&image);
      dc.SelectPen(SolidPen(kBlue));
      dc.MoveTo(c.from.x, c.from.y);
      dc.LineTo(c.to.x, c.to.y);
    }
    EXPECT_EQ(At(image, c.from.x, c.from.y), kBlue);
    EXPECT_EQ(At(image, c.to.x, c.to.y), kWhite);
    EXPECT_EQ(At(image, c.inside.x, c.inside.y), kBlue);
  }
}

TEST(Dc, LineToLeavesOutTheEndPoint) {
  QImage image = Canvas();
  {
    Dc dc(&image);
    dc.SelectPen(SolidPen(kBlue));
    dc.MoveTo(2, 3);
    dc.LineTo(12, 3);
    dc.MoveTo(5, 10);
    dc.LineTo(5, 20);
    const Point zigzag[] = {{20, 2}, {30, 2}, {30, 12}};
    dc.Polyline(zigzag);
  }
  EXPECT_EQ(At(image, 2, 3), kBlue);
  EXPECT_EQ(At(image, 11, 3), kBlue);
  EXPECT_EQ(At(image, 12, 3), kWhite);
  EXPECT_EQ(At(image, 5, 19), kBlue);
  EXPECT_EQ(At(image, 5, 20), kWhite);
  EXPECT_EQ(At(image, 30, 2), kBlue);   // the corner belongs to the second segment
  EXPECT_EQ(At(image, 30, 11), kBlue);
  EXPECT_EQ(At(image, 30, 12), kWhite);
}

TEST(Dc, PieGoesCounterClockwiseFromStartToEnd) {
  QImage image = Canvas(41, 41);
  {
    Dc dc(&image);
    dc.SelectPen(NullPen());
    dc.SelectBrush(SolidBrush(kRed));
    // From 3 o'clock to 12 o'clock: the upper right quarter.
    dc.Pie(Rect{0, 0, 41, 41}, Point{40, 20}, Point{20, 0});
  }
  EXPECT_EQ(At(image, 30, 10), kRed);
  EXPECT_EQ(At(image, 10, 10), kWhite);
  EXPECT_EQ(At(image, 30, 30), kWhite);
}

// On a flat ellipse a radial point is a direction, as in GDI: a slice from
// 3 o'clock to the ellipse point at 45 degrees (parametric) covers the points
// up to that line, not a narrower wedge.
TEST(Dc, PieOnAFlatEllipseEndsOnTheRadialLine) {
  QImage image = Canvas(201, 81);
  {
    Dc dc(&image);
    dc.SelectPen(NullPen());
    dc.SelectBrush(SolidBrush(kRed));
    // Centre (100, 40), radii 100 and 40; the end is (100 + 71, 40 - 28).
    dc.Pie(Rect{0, 0, 201, 81}, Point{200, 40}, Point{171, 12});
  }
  EXPECT_EQ(At(image, 165, 22), kRed);    // 35 degrees, within the slice
  EXPECT_EQ(At(image, 180, 36), kRed);    // next to the start line
  EXPECT_EQ(At(image, 146, 14), kWhite);  // 55 degrees, past its end
  EXPECT_EQ(At(image, 165, 58), kWhite);  // below the centre line
}

TEST(Dc, ExcludedClipAndSaveRestore) {
  QImage image = Canvas();
  {
    Dc dc(&image);
    dc.SetTextColor(kRed);
    const int level = dc.SaveDC();
    dc.ExcludeClipRect(Rect{0, 0, 10, 30});
    dc.SetTextColor(kBlue);
    dc.FillSolidRect(Rect{0, 0, 20, 30}, kBlue);
    EXPECT_TRUE(dc.RestoreDC(level));
    EXPECT_EQ(dc.SetTextColor(0), kRed);
    dc.FillSolidRect(Rect{0, 0, 2, 2}, kRed);  // clipping is gone again
    EXPECT_FALSE(dc.RestoreDC());
  }
  EXPECT_EQ(At(image, 1, 1), kRed);
  EXPECT_EQ(At(image, 9, 15), kWhite);
  EXPECT_EQ(At(image, 10, 15), kBlue);
}

TEST(Dc, DrawTextFlags) {
  QImage image = Canvas(200, 100);
  Dc dc(&image);
  dc.SelectFont(PointFont("MS Sans Serif", 8));
  const Size abc = dc.GetTextExtent("Abc");
  const int line = dc.GetTextMetrics().height;
  ASSERT_GT(abc.cx, 0);

  struct Case {
    const char* name;
    const char* text;
    uint32_t flags;
    int width;
    int lines;
  };
  const Case cases[] = {
      {"single line", "Abc", DT_SINGLELINE, abc.cx, 1},
      {"prefix dropped", "&Abc", DT_SINGLELINE, abc.cx, 1},
      {"double ampersand is one", "A&&b", DT_SINGLELINE, dc.GetTextExtent("A&b").cx, 1},
      {"no prefix keeps it", "&Abc", DT_SINGLELINE | DT_NOPREFIX, dc.GetTextExtent("&Abc").cx, 1},
      {"line feeds", "Abc\nAbc\r\nAbc", 0, abc.cx, 3},
      {"word break", "Abc Abc Abc", DT_WORDBREAK, abc.cx, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rect r{10, 10, 10 + abc.cx + 2, 90};
    const int h = dc.DrawText(c.text, &r, c.flags | DT_CALCRECT);
    EXPECT_EQ(r.Width(), c.width);
    EXPECT_EQ(h, c.lines * line);
    EXPECT_EQ(r.Height(), c.lines * line);
  }
  // Vertical centring returns the offset to the text's bottom.
  EXPECT_EQ(dc.DrawText("Abc", Rect{0, 0, 100, 41}, DT_SINGLELINE | DT_VCENTER), (41 - line) / 2 + line);
}

// Whether any pixel of x0..x1-1, y0..y1-1 is dark (text drawn there).
bool DarkIn(const QImage& image, int x0, int x1, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (qGray(image.pixel(x, y)) < 128) return true;
  return false;
}

TEST(Dc, DrawTextPlacesAndCutsText) {
  QImage image = Canvas(120, 40);
  {
    Dc dc(&image);
    dc.SelectFont(PointFont("Arial", 10));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    dc.DrawText("WWWWWWWWWWWWWWWWWWWW", Rect{0, 0, 60, 20}, DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.DrawText("W", Rect{0, 20, 120, 40}, DT_SINGLELINE | DT_RIGHT);
  }
  auto dark_in = [&](int x0, int x1, int y0, int y1) { return DarkIn(image, x0, x1, y0, y1); };
  EXPECT_TRUE(dark_in(0, 60, 0, 20));
  EXPECT_FALSE(dark_in(60, 120, 0, 20));  // clipped and elided within its box
  EXPECT_TRUE(dark_in(100, 120, 20, 40));
  EXPECT_FALSE(dark_in(0, 90, 20, 40));
}

// Three lines in a box of two and a half: a plain word break shows the top
// of the third line; as an edit control shows text, only whole lines, the
// last one ending in an ellipsis when asked.
TEST(Dc, AnEditControlsTextShowsWholeLinesOnly) {
  for (const uint32_t edit : {0u, DT_EDITCONTROL, DT_EDITCONTROL | DT_END_ELLIPSIS}) {
    SCOPED_TRACE(edit);
    QImage image = Canvas(120, 60);
    int line = 0;
    {
      Dc dc(&image);
      dc.SelectFont(PointFont("Arial", 10));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(0);
      line = dc.GetTextMetrics().height;
      dc.DrawText("Abc\nAbc\nAbc", Rect{0, 0, 120, line * 5 / 2}, DT_WORDBREAK | DT_NOPREFIX | edit);
    }
    EXPECT_TRUE(DarkIn(image, 0, 120, line, 2 * line));
    EXPECT_EQ(edit == 0, DarkIn(image, 0, 120, 2 * line, line * 5 / 2));
    // The ellipsis after the second "Abc".
    QImage plain = Canvas(120, 60);
    int abc = 0;
    {
      Dc dc(&plain);
      dc.SelectFont(PointFont("Arial", 10));
      abc = dc.GetTextExtent("Abc").cx;
    }
    EXPECT_EQ((edit & DT_END_ELLIPSIS) != 0, DarkIn(image, abc + 1, 120, line, 2 * line));
  }
}

TEST(Dc, TextWiderThanItsBoxIsClippedAndFittingTextIsWhole) {
  QImage image = Canvas(120, 60);
  {
    Dc dc(&image);
    dc.SelectFont(PointFont("Arial", 10));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    // No ellipsis: the line runs past the box and must be cut at its edge,
    // also vertically where the box is lower than the line.
    dc.DrawText("WWWWWWWWWWWWWWWWWWWW", Rect{0, 0, 50, 20}, DT_SINGLELINE | DT_LEFT);
    dc.DrawText("WWW", Rect{0, 30, 120, 36}, DT_SINGLELINE | DT_TOP);
    dc.DrawText("W", Rect{60, 40, 120, 60}, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  auto dark_in = [&](int x0, int x1, int y0, int y1) { return DarkIn(image, x0, x1, y0, y1); };
  EXPECT_TRUE(dark_in(0, 50, 0, 20));
  EXPECT_FALSE(dark_in(50, 120, 0, 20));
  EXPECT_TRUE(dark_in(0, 120, 30, 36));
  EXPECT_FALSE(dark_in(0, 120, 36, 40));
  EXPECT_TRUE(dark_in(80, 100, 40, 60));
  EXPECT_FALSE(dark_in(0, 80, 40, 60));
}

TEST(Dc, AnotherFontSelectedAfterDrawingIsTheOneMeasuredAndDrawn) {
  QImage image = Canvas(200, 60);
  Dc dc(&image);
  dc.SelectFont(PointFont("Arial", 8));
  const Size small = dc.GetTextExtent("Abc");
  dc.DrawText("Abc", Rect{0, 0, 200, 20}, DT_SINGLELINE);
  LogFont big = PointFont("Arial", 20);
  dc.SelectFont(big);
  EXPECT_GT(dc.GetTextExtent("Abc").cx, small.cx);
  EXPECT_EQ(dc.GetTextMetrics().height, dc.GetTextExtent("Abc").cy);
  Rect r{0, 0, 200, 60};
  const int h = dc.DrawText("Abc", &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(r.Width(), dc.GetTextExtent("Abc").cx);
  EXPECT_GT(h, small.cy);
  // A change of one field is another font too.
  big.weight = 700;
  dc.SelectFont(big);
  EXPECT_GT(dc.GetTextExtent("Abc").cx, r.Width());
  dc.SelectFont(PointFont("Arial", 8));
  EXPECT_EQ(dc.GetTextExtent("Abc").cx, small.cx);
}

TEST(Dc, BorrowedPainterGetsItsPenAndFontBack) {
  QImage image = Canvas(100, 30);
  QPainter p(&image);
  const QFont font("DejaVu Sans", 17);
  p.setFont(font);
  p.setPen(QColor(1, 2, 3));
  {
    Dc dc(&p);
    dc.SelectFont(PointFont("Arial", 8));
    dc.SetTextColor(kRed);
    dc.DrawText("Abc", Rect{0, 0, 100, 30}, DT_SINGLELINE);
    dc.DrawText("Abc", Rect{0, 0, 100, 30}, DT_SINGLELINE);
  }
  EXPECT_EQ(p.pen().color(), QColor(1, 2, 3));
  EXPECT_EQ(p.font().family(), font.family());
  EXPECT_EQ(p.font().pointSize(), 17);
}

TEST(QtText, ConversionIntoABufferReusesItAtAnyLength) {
  QString buffer;
  for (const char* text : {"Gr\xFC\xDF" "e \x80", "", "x", "\x81\x8D\x8F\x90\x9D und mehr Text als zuvor", "ab"}) {
    SCOPED_TRACE(text);
    ToQString(text, &buffer);
    EXPECT_EQ(buffer, ToQString(text));
  }
}

TEST(ImageList, KeyColourIsTransparentAndStripIsCut) {
  QImage strip(48, 16, QImage::Format_RGB32);
  strip.fill(QColor(128, 0, 128));
  for (int i = 0; i < 3; ++i) strip.setPixelColor(i * 16 + 8, 8, i == 1 ? Qt::red : Qt::blue);
  ImageList list(16, 16);
  EXPECT_EQ(list.Add(strip, kStripMaskColor), 3);
  QImage image = Canvas(40, 20);
  {
    Dc dc(&image);
    EXPECT_TRUE(list.Draw(dc, 1, 0, 0, ILD_TRANSPARENT));
    EXPECT_FALSE(list.Draw(dc, 3, 0, 0, ILD_TRANSPARENT));
    list.SetBkColor(RGB(0, 255, 0));
    EXPECT_TRUE(list.Draw(dc, 0, 20, 0, ILD_NORMAL));
  }
  EXPECT_EQ(At(image, 8, 8), kRed);
  EXPECT_EQ(At(image, 0, 0), kWhite);
  EXPECT_EQ(At(image, 20, 0), RGB(0, 255, 0));
  EXPECT_EQ(At(image, 28, 8), kBlue);
}

TEST(Dc, StretchDoublesAndUnscaledKeepsSize) {
  QImage small(2, 2, QImage::Format_RGB32);
  small.fill(Qt::blue);
  small.setPixelColor(0, 0, Qt::red);
  QImage image = Canvas();
  {
    Dc dc(&image);
    dc.StretchImage(small, Rect{0, 0, 4, 4});
    dc.DrawImage(small, 10, 10);
  }
  EXPECT_EQ(At(image, 1, 1), kRed);
  EXPECT_EQ(At(image, 2, 1), kBlue);
  EXPECT_EQ(At(image, 10, 10), kRed);
  EXPECT_EQ(At(image, 11, 11), kBlue);
  EXPECT_EQ(At(image, 12, 12), kWhite);
}

// A clip set before the painter moves stays on the same device pixels, as a
// GDI clip does when the origin moves; one set after it is in the new origin.
TEST(Dc, ClipStaysOnTheDeviceWhenThePainterIsTranslated) {
  QImage image = Canvas();
  {
    Dc dc(&image);
    dc.IntersectClipRect(Rect{0, 0, 20, 30});
    dc.painter()->translate(10, 0);
    dc.ExcludeClipRect(Rect{0, 0, 2, 30});  // device columns 10 and 11
    dc.SaveDC();
    dc.RestoreDC();
    dc.FillSolidRect(Rect{-10, 0, 30, 30}, kBlue);
  }
  EXPECT_EQ(At(image, 0, 5), kBlue);
  EXPECT_EQ(At(image, 9, 5), kBlue);
  EXPECT_EQ(At(image, 10, 5), kWhite);
  EXPECT_EQ(At(image, 11, 5), kWhite);
  EXPECT_EQ(At(image, 19, 5), kBlue);
  EXPECT_EQ(At(image, 20, 5), kWhite);
}

TEST(Dc, PathAndRegionFills) {
  QImage image = Canvas();
  {
    Dc dc(&image);
    QPainterPath path;
    path.addRect(2, 2, 8, 8);
    dc.FillPath(path, SolidBrush(kRed));
    dc.FillRegion(QRegion(20, 2, 5, 5) + QRegion(20, 20, 5, 5), SolidBrush(kBlue));
    dc.FillRegion(QRegion(0, 20, 5, 5), NullBrush());
  }
  EXPECT_EQ(At(image, 5, 5), kRed);
  EXPECT_EQ(At(image, 22, 4), kBlue);
  EXPECT_EQ(At(image, 22, 22), kBlue);
  EXPECT_EQ(At(image, 22, 12), kWhite);
  EXPECT_EQ(At(image, 2, 22), kWhite);
}

TEST(Dc, PrinterPageReportsItsPageLayout) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("caps.pdf"));
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(12, 24, 6, 9), QPageLayout::Point);
  Dc dc(&printer);
  ASSERT_TRUE(dc.IsActive());
  const QRect paint = printer.pageLayout().paintRectPixels(600);
  const QRect paper = printer.pageLayout().fullRectPixels(600);
  EXPECT_EQ(paper.width(), 4958);  // A4 is 595 points wide
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), paper.width());
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), paper.height());
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 100);  // 12 points
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 200);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4958 - 150);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), paint.width());
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), paint.height());
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printer.width());
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
  EXPECT_EQ(dc.LogPixelsY(), 600);
  EXPECT_EQ(dc.GetDeviceCaps(12345), 0);

  QImage image = Canvas();
  Dc screen(&image);
  EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 40);
  EXPECT_EQ(screen.GetDeviceCaps(PHYSICALHEIGHT), 30);
  EXPECT_EQ(screen.GetDeviceCaps(PHYSICALOFFSETX), 0);
  EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSX), 96);
}

}  // namespace
}  // namespace wnd
