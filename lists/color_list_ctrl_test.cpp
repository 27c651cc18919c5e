/*
 * Tests the legend at three levels: the packed item data, the pixels of a rendered image, and a
 * printed PDF page read back as words and as a picture. The printing tests share PiePrintTest,
 * which directs CPrinter to a file in a scratch directory. Their order is BeginPrint, NewPage,
 * Print, EndPrint, and the file is read after EndPrint. Reading its text needs pdftotext.
 */
#include "lists/color_list_ctrl.h"

#include <gtest/gtest.h>

#include <string>

#include <QImage>
#include <QWidget>

#include "controls/3d_stat_ctrl.h"
#include "ui/color_table.h"
#include "ui/printer.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"

namespace lists {
namespace {

TEST(ColorLegend, ItemDataHoldsColourIndexAndValue) {
  QWidget parent;
  CColorListCtrl legend;
  ASSERT_TRUE(legend.Create(&parent, wnd::Rect{0, 0, 200, 100}, 1));
  legend.SetColumnCount(1);
  const int row = legend.InsertRow("Summe", -1);
  legend.SetItemColorIndex(row, -1);
  legend.SetItemValue(row, 300);
  EXPECT_EQ(legend.GetItemData(row), 300 * 256 + 255);
  EXPECT_EQ(legend.GetItemData(row), 77055);
  EXPECT_EQ(legend.GetItemValue(row), 300u);
  EXPECT_EQ(legend.GetItemColorIndex(row), -1);
  legend.SetItemColorIndex(row, 3);
  // The setters must not disturb each other's bits: the word is now 300 * 256 + 3 = 76803.
  EXPECT_EQ(legend.GetItemValue(row), 300u);
  EXPECT_EQ(legend.GetItemColorIndex(row), 3);
  // 0x1FF keeps 0xFF, which is 255 and reads back as no swatch.
  legend.SetItemColorIndex(row, 0x1FF);  // only the low 8 bits
  EXPECT_EQ(legend.GetItemColorIndex(row), -1);
  EXPECT_EQ(legend.GetItemColorIndex(99), -1);  // a missing row has no swatch
}

TEST(ColorLegend, SwatchesAndDottedSeparators) {
  QWidget parent;
  CColorListCtrl legend;
  ASSERT_TRUE(legend.Create(&parent, wnd::Rect{0, 0, 240, 100}, 1));
  legend.SetColumnCount(2);
  legend.SetColumn(0, "Gruppe", LVCFMT_LEFT, kColText);
  legend.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
  wnd::ImageList icons(16, 0);
  legend.SetImageList(&icons, LVSIL_SMALL);  // room for the swatch
  legend.model().SetShownWidth(0, 150);
  legend.model().SetShownWidth(1, 80);
  // The separator row has the marker in both cells, once in capitals, and neither may come out as
  // text.
  const char* rows[][2] = {{"Miete", "500,00"}, {"<LINE>", "<line>"}, {"Summe", "500,00"}};
  for (auto& r : rows) {
    const int row = legend.InsertRow(r[0], -1);
    legend.SetCellText(row, 1, r[1]);
  }
  legend.SetItemColorIndex(0, 3);
  legend.SetItemColorIndex(1, -1);
  legend.SetItemColorIndex(2, -1);
  // Selecting the separator row shows that its line is drawn over the selection fill.
  legend.SetRowSelected(1, true);
  QImage image(240, 3 * 17, QImage::Format_RGB32);
  legend.Render(&image);
  ASSERT_FALSE(image.isNull());
  image.save(QString::fromStdString(testsupport::RenderPath("color_legend")));
  const wnd::Rect swatch = legend.ItemRect(0, 0, LVIR_ICON, 0);
  // Index 3 is yellow; the centre is sampled, clear of the swatch's black outline.
  EXPECT_EQ(image.pixel((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2), qRgb(255, 255, 0));
  // The selected separator: its fill and a grey dotted line, no text.
  const wnd::Rect sep = legend.ItemRect(1, 0, LVIR_LABEL, 0);
  int grey = 0, dark = 0;
  for (int x = sep.left; x < sep.right; ++x) {
    for (int y = sep.top; y < sep.bottom; ++y) {
      // Text would be drawn in black, so a pixel with a grey value under 60 gives it away, while
      // the line's 128 does not.
      const QRgb c = image.pixel(x, y);
      grey += c == qRgb(128, 128, 128);
      dark += qGray(c) < 60;
    }
  }
  EXPECT_GT(grey, 20);
  EXPECT_EQ(dark, 0);
  EXPECT_EQ(image.pixel(sep.left + 3, sep.top + 2),
            QColor(wnd::ToQColor(GetColor(ui::ColorSlot::kSelectionFill))).rgb());
}

// The output file is set on the CPrinter class, not on one printer, so it must be set before
// BeginPrint and reset after each test, or a later test would inherit it.
class PiePrintTest : public testing::Test {
 protected:
  void SetUp() override {
    pdf_ = (dir_.path() / "pie.pdf").string();
    CPrinter::SetPdfOutput(pdf_);
  }
  void TearDown() override { CPrinter::SetPdfOutput(""); }
  testsupport::ScratchDir dir_;
  std::string pdf_;
  QWidget parent_;
};

TEST_F(PiePrintTest, PieBesideItsLegendBeforeEverBeingDrawn) {
  controls::C3DStatCtrl pie;
  // Values 1, 0 and 1 give two slices of 50% and an empty one.
  for (int i = 0; i < 3; ++i) pie.SetValue(i, i == 1 ? 0 : 1);
  pie.SetCount(3);
  CColorListCtrl legend;
  ASSERT_TRUE(legend.Create(&parent_, wnd::Rect{0, 0, 200, 100}, 1));
  legend.SetColumnCount(2);
  const char* rows[][2] = {{"Wohnen", "100,00"}, {"Leer", "0,00"}, {"Auto", "100,00"}, {"<line>", ""}, {"Summe", "200,00"}};
  for (int i = 0; i < 5; ++i) {
    const int row = legend.InsertRow(rows[i][0], -1);
    legend.SetCellText(row, 1, rows[i][1]);
    legend.SetItemColorIndex(row, i < 3 ? i : -1);
    // A value in the upper bits shows that the swatch lookup reads the low byte alone.
    legend.SetItemValue(row, 300);
  }
  CPrinter printer;
  ASSERT_TRUE(printer.BeginPrint("Gruppen", CPrinter::kLandscape));
  ASSERT_TRUE(printer.NewPage());
  const wnd::Rect page = printer.GetPageRect();
  const int half = page.Width() / 2;
  EXPECT_TRUE(pie.Print(printer, wnd::Rect{page.left, page.top, half, page.bottom}));
  EXPECT_TRUE(legend.Print(printer, wnd::Rect{half, page.top + 200, page.right, page.bottom}));
  ASSERT_TRUE(printer.EndPrint());

  const std::string text = testsupport::PdfText(pdf_);
  ASSERT_FALSE(text.empty()) << "pdftotext missing? run scripts/deps.sh";
  size_t at = text.find("50%");
  ASSERT_NE(at, std::string::npos);
  EXPECT_NE(text.find("50%", at + 1), std::string::npos);
  // The first "0%" found must be the tail of the first "50%", one character on.
  EXPECT_EQ(text.find("0%", 0) , text.find("50%") + 1);  // no "0%" of its own
  const auto words = testsupport::PdfWords(pdf_);
  auto find = [&](const std::string& t) -> const testsupport::PdfWord* {
    for (const auto& w : words) {
      if (w.text == t) return &w;
    }
    return nullptr;
  };
  const auto* wohnen = find("Wohnen");
  const auto* auto_row = find("Auto");
  ASSERT_TRUE(wohnen && auto_row && find("Summe") && find("200,00"));
  // At 10 points a word is about 11.5 high and at 8 points 9.2, so a tolerance of 1 tells the two
  // apart.
  EXPECT_NEAR(wohnen->y1 - wohnen->y0, 10 * 1.15, 1.0);  // room for every row: 10 points
  EXPECT_LT(wohnen->y0, auto_row->y0);

  const std::string png = testsupport::RenderPath("pie_print");
  ASSERT_TRUE(testsupport::PdfPageToPng(pdf_, 1, 100, png));
  const QImage image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  int green = 0, red = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // Exact colours are counted, so blended edge pixels do not count.
      green += c == qRgb(0, 224, 0);
      red += c == qRgb(224, 0, 0);
      blue += c == qRgb(0, 0, 224);
    }
  }
  EXPECT_GT(green, 2000);  // slice 0 and its swatch
  EXPECT_GT(blue, 2000);   // slice 2
  EXPECT_GT(red, 0);       // only the swatch of the empty slice
  // A swatch stays under 400 pixels; more red would mean that the empty slice was drawn too.
  EXPECT_LT(red, 400);
}

// At 10 points 30 rows need 30 * 11.5 * 4/3 = 460 points of height and at 8 points still 368,
// while the rectangle's 900 units are 108 points at 600 per inch. So the smaller font is chosen
// and the rows overrun.
TEST_F(PiePrintTest, LegendTooLowForTenPointsPrintsAtEight) {
  CColorListCtrl legend;
  ASSERT_TRUE(legend.Create(&parent_, wnd::Rect{0, 0, 200, 100}, 1));
  legend.SetColumnCount(1);
  for (int i = 0; i < 30; ++i) legend.InsertRow("Zeile" + std::to_string(i), -1);
  CPrinter printer;
  ASSERT_TRUE(printer.BeginPrint("Legende", 0));
  ASSERT_TRUE(printer.NewPage());
  EXPECT_TRUE(legend.Print(printer, wnd::Rect{100, 100, 2000, 1000}));
  ASSERT_TRUE(printer.EndPrint());
  const auto words = testsupport::PdfWords(pdf_);
  ASSERT_EQ(words.size(), 30u);
  EXPECT_NEAR(words[0].y1 - words[0].y0, 8 * 1.15, 1.0);
  // Rows run on below the rectangle, 4/3 of the text height apart.
  EXPECT_GT(words[29].y0, 1000.0 * 72 / 600);
  EXPECT_NEAR(words[1].y0 - words[0].y0, (words[0].y1 - words[0].y0) * 4 / 3, 1.0);
}

}  // namespace
}  // namespace lists
