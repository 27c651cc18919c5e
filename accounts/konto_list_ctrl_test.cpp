// The account list: its markup reader, its measuring and its painting, looked
// at pixel by pixel in pictures of the real control.
#include "accounts/konto_list_ctrl.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <algorithm>

#include "program/color_scheme_test_support.h"
#include "wnd/fonts.h"
#include "wnd/qt_test_app.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"

namespace accounts {
namespace {

struct TokenCase {
  const char* text;
  std::vector<std::pair<int, std::string>> tokens;
};

TEST(KontoMarkup, NextTokenReadsWordsTagsAndBrokenTags) {
  const TokenCase cases[] = {
      {"<b>Konto", {{kTokenBold, "<b>"}, {kTokenWord, "Konto"}}},
      {"<B>", {{kTokenBold, "<B>"}}},
      {"<Big><RED>x", {{kTokenBig, "<Big>"}, {kTokenRed, "<RED>"}, {kTokenWord, "x"}}},
      {"Summe <b", {{kTokenWord, "Summe "}, {kTokenWord, "(error: missing endtag)"}}},
      {"<x>Text", {{kTokenWord, "(error: unknown token \"<x>\")"}, {kTokenWord, "Text"}}},
      {"<red>123 (Synchronisieren)", {{kTokenRed, "<red>"}, {kTokenWord, "123 "}, {kTokenWord, "(Synchronisieren)"}}},
      {"a  b", {{kTokenWord, "a "}, {kTokenWord, " "}, {kTokenWord, "b"}}},
      {"", {}},
  };
  for (const TokenCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view rest = c.text;
    std::string token;
    int kind = -1;
    std::vector<std::pair<int, std::string>> got;
    while (CKontoListCtrl::NextToken(&token, &rest, &kind)) got.emplace_back(kind, token);
    EXPECT_EQ(c.tokens, got);
    EXPECT_TRUE(rest.empty());
  }
}

TEST(KontoMarkup, StyleOfACellAndItsDisplayText) {
  MarkupStyle s = ReadMarkup("<big><b>Giro <red><green>konto", 0x123456);
  EXPECT_EQ("Giro konto", s.text);
  EXPECT_TRUE(s.bold);
  EXPECT_EQ(10, s.points);
  EXPECT_EQ(kMarkupGreen, s.color);  // the last colour wins
  s = ReadMarkup("<link>Netz", 0x123456);
  EXPECT_EQ(0x123456u, s.color);
  EXPECT_TRUE(s.underline);
  EXPECT_EQ(8, s.points);

  EXPECT_EQ("Konto", MarkupDisplayText("<b><big>Konto"));
  EXPECT_EQ("<B>Konto", MarkupDisplayText("<B>Konto"));
  EXPECT_EQ("12 (Synchronisieren)", MarkupDisplayText("<red>12 (Synchronisieren)"));
}

COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

// A list of 400 x 300 pixels in a parent that answers the row height.
struct Fixture {
  Fixture() {
    parent.resize(420, 320);
    list.Create(&parent, wnd::Rect{0, 0, 400, 300}, IDC_HOME_LIST);
    list.view()->SetRowHeight(kKontoRowHeight);
    list.SetColumnCount(4);
    for (int c = 0; c < 4; ++c) list.SetColumn(c, "Spalte", c == 3 ? lists::LVCFMT_RIGHT : 0, lists::kColText);
    list.SetColumnFormat(3, lists::LVCFMT_RIGHT);
  }
  QImage Grab() {
    list.view()->resize(400, 300);
    return list.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  QWidget parent;
  CKontoListCtrl list;
};

TEST(KontoListCtrl, RowsStripesSymbolsAndLines) {
  Fixture f;
  f.list.InsertRow("<big><b>Girokonto", 0);
  f.list.InsertRow("<big><b>Sparbuch", -1);
  f.list.InsertRow("<big><b>Depot", 2);
  for (int r = 0; r < 3; ++r) {
    f.list.SetCellText(r, 1, r == 1 ? "<red>1234567 (Synchronisieren)" : "1234567 Testbank");
    f.list.SetCellText(r, 3, "100.00 EUR");
  }
  f.list.AutoSizeColumns(-1);
  f.list.SelectOnly(2);
  const QImage img = f.Grab();
  img.save(QString::fromStdString(testsupport::RenderPath("konto_list")));

  const int right = std::min(f.list.CellRect(0, 3, 0).right, img.width());
  // Row grounds by parity, the selected row in entry 33; the line on each last pixel row.
  EXPECT_EQ(wnd::RGB(255, 255, 255), Pixel(img, right - 2, 5));
  EXPECT_EQ(wnd::RGB(235, 235, 235), Pixel(img, right - 2, 34 + 5));
  EXPECT_EQ(GetColor(ui::ColorSlot::kSelectionFill), Pixel(img, right - 2, 68 + 5));
  for (int r = 0; r < 3; ++r) EXPECT_EQ(kKontoLineColor, Pixel(img, 10, 34 * r + 33)) << r;
  // Symbol 0 at (4, 1): its bank notes are not the row's white; the key colour never shows.
  const wnd::ImageList& symbols = f.list.SymbolImages;
  ASSERT_EQ(kSymbolCount, symbols.Count());
  int drawn = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const COLORREF p = Pixel(img, 4 + x, 1 + y);
      EXPECT_NE(wnd::kStripMaskColor, p);
      if (p != wnd::RGB(255, 255, 255)) ++drawn;
    }
  }
  EXPECT_GT(drawn, 100);
  // Row 1 has no symbol: its ground is plain where a symbol would stand.
  for (int x = 4; x < 36; x += 3) EXPECT_EQ(wnd::RGB(235, 235, 235), Pixel(img, x, 34 + 16));
  // Column 0's text starts 40 pixels right of the row's edge (4 more for the
  // markup's margin), with or without a symbol.
  for (int r = 0; r < 2; ++r) {
    int first_ink = -1;
    for (int x = 0; x < 120 && first_ink < 0; ++x) {
      for (int y = 34 * r + 2; y < 34 * r + 32; ++y) {
        const COLORREF p = Pixel(img, x, y);
        if (x >= 36 && p != f.list.EvenRowColor && p != f.list.OddRowColor) {
          first_ink = x;
          break;
        }
      }
    }
    EXPECT_GE(first_ink, 44) << r;
    EXPECT_LE(first_ink, 47) << r;
  }
  // The unsynchronised account's number is red.
  bool red = false;
  const wnd::Rect c1 = f.list.CellRect(1, 1, 0);
  for (int x = c1.left; x < c1.right && !red; ++x)
    for (int y = c1.top; y < c1.bottom - 1 && !red; ++y) red = Pixel(img, x, y) == kMarkupRed;
  EXPECT_TRUE(red);
}

// Under the red "Sparkassen" scheme the selection is red too: the selected
// row's red account number and its other texts turn to the selection's text
// colour, while an unselected row keeps its red.
TEST(KontoListCtrl, ASelectedRowStaysReadableUnderTheSparkassenScheme) {
  program_test::SchemeInForce sparkassen(2);
  ASSERT_TRUE(sparkassen.written());
  ASSERT_EQ(wnd::RGB(0xFF, 0x37, 0x37), GetColor(ui::ColorSlot::kSelectionFill));
  Fixture f;
  for (int r = 0; r < 2; ++r) {
    f.list.InsertRow("<big><b>Girokonto", 0);
    f.list.SetCellText(r, 1, "<red>1234567 (Synchronisieren)");
    f.list.SetCellText(r, 3, "<link>100.00 EUR");
  }
  f.list.AutoSizeColumns(-1);
  f.list.SelectOnly(1);
  const QImage img = f.Grab();
  img.save(QString::fromStdString(testsupport::RenderPath("konto_list_sparkassen")));

  // Red ink: red with hardly any green or blue. The fill and its blends with
  // dark text keep the fill's share of green (55 to 255), so they never count.
  auto count = [&](int row, int column, auto&& is_ink) {
    const wnd::Rect c = f.list.CellRect(row, column, 0);
    int n = 0;
    for (int x = c.left; x < std::min(c.right, img.width()); ++x)
      for (int y = c.top; y < c.bottom - 1; ++y) n += is_ink(Pixel(img, x, y)) ? 1 : 0;
    return n;
  };
  const COLORREF fill = GetColor(ui::ColorSlot::kSelectionFill);
  const COLORREF text = GetColor(ui::ColorSlot::kMenuText);
  auto reddish = [&](COLORREF p) {
    const int r = wnd::GetRValue(p);
    return p != fill && r > 150 && wnd::GetGValue(p) * 100 < r * 15 && wnd::GetBValue(p) * 100 < r * 15;
  };
  auto dark = [&](COLORREF p) { return wnd::GetRValue(p) + wnd::GetGValue(p) + wnd::GetBValue(p) < 200; };
  ASSERT_TRUE(dark(text));
  for (int column : {1, 3}) {
    SCOPED_TRACE(column);
    EXPECT_GT(count(0, column, reddish), 20);  // unselected: the number red, the amount the scheme's link red
    EXPECT_EQ(0, count(1, column, reddish));
    EXPECT_GT(count(1, column, dark), 20);
  }
}

TEST(KontoListCtrl, AnEmptyListIsStripedFromBelowTheHeader) {
  Fixture f;
  const QImage img = f.Grab();
  img.save(QString::fromStdString(testsupport::RenderPath("konto_list_empty")));
  const int stripes = img.height() / kKontoRowHeight;
  ASSERT_GE(stripes, 4);
  for (int i = 0; i < stripes; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i % 2 ? wnd::RGB(235, 235, 235) : wnd::RGB(255, 255, 255), Pixel(img, 200, 34 * i + 1));
    EXPECT_EQ(kKontoLineColor, Pixel(img, 200, 34 * i + 33));
  }
  // The viewport starts below the header: the header itself is not striped.
  EXPECT_GT(f.list.view()->header()->height(), 0);
  EXPECT_GE(f.list.view()->viewport()->y(), f.list.view()->header()->height());
}

TEST(KontoListCtrl, MeasuresMarkupCellsAndWantsHeightForItsRows) {
  Fixture f;
  f.list.InsertRow("<b><big>Girokonto", 0);
  f.list.SetCellText(0, 1, "<B>Konto");
  f.list.SetCellText(0, 2, "12.03.2024");
  EXPECT_EQ("Girokonto", f.list.GetDisplayText(0, 0));
  EXPECT_EQ("<B>Konto", f.list.GetDisplayText(0, 1));

  wnd::LogFont bold10 = wnd::PointFont("MS Sans Serif", 10);
  bold10.weight = wnd::FW_BOLD;
  const int text = QFontMetrics(wnd::ToQFont(bold10)).horizontalAdvance(QStringLiteral("Girokonto"));
  EXPECT_EQ(text + 36, f.list.GetCellTextWidth(0, 0));
  // A cell without "<b>" or "<big>" measures as the markup list does.
  EXPECT_EQ(f.list.CNewListCtrl3::GetCellTextWidth(0, 2), f.list.GetCellTextWidth(0, 2));

  EXPECT_EQ(54, f.list.GetWantedHeight());
  for (int i = 1; i < 10; ++i) f.list.InsertRow("x", -1);
  EXPECT_EQ(360, f.list.GetWantedHeight());
}

TEST(KontoListCtrl, TheParentChoosesTheRowHeight) {
  class Parent : public wnd::Window {
   public:
    bool OnMeasureItem(int id, wnd::MeasureItemStruct& mis) override {
      if (id != IDC_HOME_LIST) return false;
      mis.item_height = 34;
      return true;
    }
  } parent;
  QWidget w;
  parent.Attach(&w);
  QWidget* old = new QWidget(&w);
  wnd::SetDlgCtrlID(old, IDC_HOME_LIST);
  CKontoListCtrl list;
  ASSERT_TRUE(list.Bind(IDC_HOME_LIST, &w));
  EXPECT_EQ(34, list.view()->RowHeight());
  parent.Detach();
}

}  // namespace
}  // namespace accounts
