#include "lists/new_list_ctrl3.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "lists/column_wnd.h"
#include "wnd/qt_test_app.h"
#include "res/ids/bitmaps.h"
#include "tests/support/html_charset.h"
#include "tests/support/testdata.h"
#include "tests/support/render_path.h"

namespace lists {
namespace {

// Records what the list posts to its parent.
class Recorder : public wnd::Window {
 public:
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == WM_LISTSELCHANGED || msg == wnd::WM_COMMAND) seen.push_back({msg, intptr_t(wparam), lparam});
    return Window::WindowProc(msg, wparam, lparam);
  }
  struct Msg {
    uint32_t msg;
    intptr_t wparam;
    intptr_t lparam;
    bool operator==(const Msg&) const = default;
  };
  std::vector<Msg> seen;
};

void Drain() { QCoreApplication::processEvents(); }

TEST(NewListCtrl, SelectionChangesPostRowOrMinusOneWithTheId) {
  QWidget parent;
  Recorder rec;
  ASSERT_TRUE(rec.Attach(&parent));
  CNewListCtrl3 list;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 200, 120}, 1234));
  list.SetColumnCount(1);
  for (int i = 0; i < 3; ++i) list.InsertRow("Zeile", -1);

  list.SelectOnly(1);
  list.SelectOnly(2);
  list.SelectOnly(2);          // nothing changes, nothing posted
  list.SelectOnly(3);          // at the row count: nothing
  list.SetRowSelected(0, true);
  list.SelectOnly(-1);
  Drain();
  using M = Recorder::Msg;
  const std::vector<M> expected = {{WM_LISTSELCHANGED, 1, 1234},  {WM_LISTSELCHANGED, -1, 1234},
                                   {WM_LISTSELCHANGED, 2, 1234},  {WM_LISTSELCHANGED, 0, 1234},
                                   {WM_LISTSELCHANGED, -1, 1234}, {WM_LISTSELCHANGED, -1, 1234}};
  EXPECT_EQ(expected, rec.seen);

  // The usual loop over the selected rows.
  list.SetRowSelected(0, true);
  list.SetRowSelected(2, true);
  int pos = -1;
  std::vector<int> rows;
  while (list.GetNextSelected(&pos) >= 0) rows.push_back(pos);
  EXPECT_EQ((std::vector<int>{0, 2}), rows);
  pos = 2;
  EXPECT_EQ(-1, list.GetNextSelected(&pos));
  EXPECT_EQ(2, pos);

  // Delete posts its command only when one is set.
  Drain();
  rec.seen.clear();
  EXPECT_FALSE(list.KeyPressed(Qt::Key_Delete, Qt::NoModifier));
  list.DeleteCommand = 32771;
  EXPECT_TRUE(list.KeyPressed(Qt::Key_Delete, Qt::NoModifier));
  Drain();
  EXPECT_EQ((std::vector<M>{{wnd::WM_COMMAND, 32771, 0}}), rec.seen);
  rec.Detach();
}

COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

TEST(NewListCtrl, MarkupRowsPaintAtTheirPixels) {
  CNewListCtrl3 list;
  QWidget parent;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(3);
  list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Anteil", LVCFMT_LEFT, kColNumberAsc);
  list.SetColumn(2, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
  for (int c = 0; c < 3; ++c) list.model().SetShownWidth(c, 106);  // text rect of column 1: 100
  list.InsertRow("<Group>Konten", -1);
  list.InsertRow("Miete", -1);
  list.PutCellText(1, 1, "<proz>75");
  list.PutCellText(1, 2, "<red>-750,00");
  list.InsertRow("Strom", -1);
  list.PutCellText(2, 1, "<proz>-40");
  list.InsertRow("<line>", -1);
  list.InsertRow("Null", -1);
  list.PutCellText(4, 1, "<proz>0");
  list.InsertRow("Viel", -1);
  list.PutCellText(5, 1, "<proz>250");
  list.InsertRow("Gewaehlt", -1);
  list.PutCellText(6, 2, "<green>12,00");
  list.SetRowSelected(6, true);

  QImage img(318, 7 * 17, QImage::Format_RGB32);
  list.Render(&img);
  const int h = 17;
  // Group band across all columns in the group colour.
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 2, 1));
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 315, h - 1));
  // Bars start 3 pixels into column 1 (x 106 + 3), 2 pixels inside the row.
  auto bar_end = [&](int row) {
    int y = row * h + h / 2, x = 109;
    while (x < 318 && Pixel(img, x, y) != 0xFFFFFF) ++x;
    return x - 109;
  };
  EXPECT_EQ(0x64E032u, Pixel(img, 109, 1 * h + 2));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 109, 1 * h + 1));
  EXPECT_EQ(75, bar_end(1));
  EXPECT_EQ(0x5050E0u, Pixel(img, 109, 2 * h + h / 2));
  EXPECT_EQ(40, bar_end(2));
  EXPECT_EQ(5, bar_end(4));
  EXPECT_EQ(98, bar_end(5));
  // The separator line at the middle of its row, in the group colour.
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 150, 3 * h + h / 2));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 150, 3 * h + 2));
  // A selected row is filled with the highlight colour.
  EXPECT_EQ(list.HighlightBkColor, Pixel(img, 2, 6 * h + 1));

  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("markup_list"))));
}

TEST(NewListCtrl, DisplayTextWidthsAndExportsGoThroughTheMarkup) {
  CNewListCtrl3 list;
  QWidget parent;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 302, 100}, 1));
  list.SetColumnCount(2);
  list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberDesc);
  int r = list.InsertRow("<b><tab>fett", -1);
  list.PutCellText(r, 1, "<icon>3");
  list.SetItemData(r, 1);
  r = list.InsertRow("<line>", -1);
  list.PutCellText(r, 1, "<proz>75");
  list.SetItemData(r, 2);
  EXPECT_EQ("fett", list.GetDisplayText(0, 0));
  EXPECT_EQ("3", list.GetDisplayText(0, 1));
  EXPECT_EQ("", list.GetDisplayText(1, 0));
  EXPECT_EQ("", list.GetDisplayText(1, 1));
  EXPECT_EQ(1, list.GetCellTextWidth(1, 0));
  EXPECT_GT(list.GetCellTextWidth(0, 0), list.StringWidth("fett"));  // bold and + 1

  list.Sort(1);  // descending numbers: 3 before 0
  EXPECT_EQ(1, list.GetItemData(0));
  EXPECT_EQ(1, list.SortColumn);

  list.SetRowColors(3, 0x00FF00, 0x0000FF);
  EXPECT_EQ(1, list.RowColorMode);
  EXPECT_EQ(0xFFFFFFu, list.GetRowBkColor(2));
  EXPECT_EQ(0x00FF00u, list.GetRowBkColor(3));
  EXPECT_EQ(0u, list.GetRowTextColor(7));

  testsupport::ScratchDir dir;
  EXPECT_TRUE(list.ExportCsv((dir.path() / "liste.csv").string()));
  EXPECT_FALSE(list.ExportHtml((dir.path() / "fehlt" / "bericht.html").string(), "T"));
  list.DeleteAllRows();
  EXPECT_EQ(0, list.RowColorMode);
  EXPECT_EQ(0, list.GetItemCount());
}

TEST(NewListCtrl, MarkupListDrawsBoxesImagesIconCellsAndTheDropMark) {
  QWidget parent;
  CNewListCtrl3 list;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 340, 200}, 1));
  list.SetCheckBoxes(true);
  list.SetSmallImages(IDB_SYMBOLS, 24);
  list.EnableGridLines();
  list.SetColumnCount(3);
  list.SetColumn(0, "Konto", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Status", LVCFMT_LEFT, kColText);
  list.SetColumn(2, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
  const int widths[] = {130, 110, 80};
  for (int c = 0; c < 3; ++c) list.model().SetShownWidth(c, widths[c]);
  list.InsertRow("<group>Girokonten", 0);
  list.InsertRow("Haushalt", 0);                 // 1: checked, three icons
  list.PutCellText(1, 1, "<icon>3");
  list.SetCellImage(1, 1, 1);
  list.PutCellText(1, 2, "<green>1.250,00");
  list.SetCheck(1, true);
  list.InsertRow("<tab>Urlaub", 0);              // 2: indented, box and image move right
  list.PutCellText(2, 1, "<icon>3");             // no cell image: drawn as text
  list.PutCellText(2, 2, "<red>-80,00");
  list.InsertRow("Sparbuch", -1);                // 3: selected
  list.PutCellText(3, 1, "<icon>99");
  list.SetCellImage(3, 1, 1);
  list.SetRowSelected(3, true);
  list.InsertRow("<line>", -1);
  list.InsertRow("Depot", 0);                    // 5: the drop mark above it
  list.SetDropHilited(5, true);

  QImage img(340, 7 * 17, QImage::Format_RGB32);
  list.Render(&img);
  const int h = 17;
  EXPECT_EQ(1, list.HasCheckBoxes);
  // Boxes at 1 pixel into column 0: the tick of the checked row 1 at (11, y+4),
  // row 5 unchecked; a group row has no box.
  EXPECT_EQ(0u, Pixel(img, 11, 1 * h + 4));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 11, 5 * h + 4));
  EXPECT_EQ(wnd::RGB(60, 60, 60), Pixel(img, 1, 5 * h + 1));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 1, 0 * h + 1));
  // The row image in the icon cell (x 16..31); the group row's too, on its band.
  EXPECT_EQ(wnd::RGB(40, 77, 130), Pixel(img, 16 + 6, 1 * h + 6));
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 16, 0 * h + 1));
  EXPECT_EQ(wnd::RGB(255, 255, 255), Pixel(img, 16 + 3, 0 * h + 4));  // the card's white face
  // Indented: the box in the icon area (x 17), the image at the label's left (x 32).
  EXPECT_EQ(wnd::RGB(60, 60, 60), Pixel(img, 17, 2 * h + 1));
  EXPECT_EQ(wnd::RGB(40, 77, 130), Pixel(img, 32 + 6, 2 * h + 6));
  // Three icons 16 pixels apart from 3 pixels into column 1 (x 133), no fourth.
  const wnd::COLORREF green = wnd::RGB(40, 160, 40);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(green, Pixel(img, 133 + 16 * i + 8, 1 * h + 3));
  }
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 133 + 48 + 8, 1 * h + 3));
  // "<icon>" without a cell image is text: something dark in the cell.
  bool ink = false;
  for (int x = 133; x < 200 && !ink; ++x) {
    for (int y = 2 * h + 2; y < 3 * h - 2; ++y) ink = ink || img.pixelColor(x, y).lightness() < 120;
  }
  EXPECT_TRUE(ink);
  // A count of 99 stops at the cell's text rectangle (x 133..236).
  EXPECT_NE(list.HighlightBkColor, Pixel(img, 133 + 6 * 16 + 8, 3 * h + 3));
  EXPECT_EQ(list.HighlightBkColor, Pixel(img, 240, 3 * h + 3));
  // The insertion mark: dotted RGB(20, 80, 160) along row 5's top from x 5 to
  // 5 pixels short of the last column's right edge (320).
  const wnd::COLORREF mark = wnd::RGB(20, 80, 160);
  int first = -1, last = -1;
  for (int x = 0; x < 340; ++x) {
    if (Pixel(img, x, 5 * h) == mark) {
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_EQ(5, first);
  EXPECT_LT(last, 315);
  EXPECT_GT(last, 300);
  EXPECT_NE(mark, Pixel(img, 6, 5 * h));  // dotted, not solid
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("list_icons"))));

  // RowColorMode 2 shows the row's colour only in column 0's image cell, one
  // pixel in from its edges.
  list.SetRowColors(5, wnd::RGB(250, 220, 120), 0);
  list.RowColorMode = 2;
  list.SetCellImage(5, 0, -1);
  list.SetDropHilited(5, false);
  list.Render(&img);
  EXPECT_EQ(wnd::RGB(250, 220, 120), Pixel(img, 24, 5 * h + 8));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 16, 5 * h + 8));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 60, 5 * h + 2));
}

TEST(NewListCtrl, DragImageIsTheRowInBlackOnWhite) {
  QWidget parent;
  CNewListCtrl3 list;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 300, 120}, 1));
  list.SetSmallImages(IDB_SYMBOLS, 24);
  list.SetColumnCount(2);
  list.model().SetShownWidth(0, 100);
  list.model().SetShownWidth(1, 80);
  list.InsertRow("<b>Miete", 0);
  list.PutCellText(0, 1, "<red>-750,00");
  list.InsertRow("Strom", -1);
  wnd::ImageList drag;
  wnd::Point hot = list.CreateRowDragImage(1, &drag);
  EXPECT_EQ(2, hot.x);
  EXPECT_EQ(17 + list.view()->header()->height(), hot.y);
  hot = list.CreateRowDragImage(0, &drag);
  ASSERT_EQ(1, drag.Count());
  EXPECT_EQ(180, drag.Width());
  EXPECT_EQ(17, drag.Height());
  const QImage* image = drag.Image(0);
  ASSERT_NE(nullptr, image);
  // The row's image at its icon place, the texts without markup in black: no
  // red, no highlight, and dark pixels in both columns.
  EXPECT_EQ(wnd::RGB(40, 77, 130), wnd::FromQColor(image->pixelColor(6, 6)));
  int dark0 = 0, dark1 = 0, red = 0;
  for (int y = 0; y < 17; ++y) {
    for (int x = 16; x < 180; ++x) {
      QColor c = image->pixelColor(x, y);
      if (c.red() > 150 && c.green() < 80) ++red;
      if (c.lightness() < 100) ++(x < 100 ? dark0 : dark1);
    }
  }
  EXPECT_GT(dark0, 10);
  EXPECT_GT(dark1, 10);
  EXPECT_EQ(0, red);
  EXPECT_EQ(2, list.CreateRowDragImage(7, &drag).x);  // no such row: the list is left alone
  EXPECT_EQ(1, drag.Count());
}


// The exported page says which character set its bytes are in, and a reader
// that goes by it gets every letter back: umlauts, "ß" and the euro sign
// (0x80, which Latin-1 lacks) in the title, a column title, a cell, a heading
// and the footer.
TEST(NewListCtrl, TheHtmlExportReadsBackUnderTheCharsetItDeclares) {
  struct Case {
    const char* bytes;  // Windows-1252, as the list holds it
    const char* shown;  // UTF-8, what a reader must see
  };
  const Case cases[] = {
      {"Kontoums\xE4tze M\xE4rz \x80", "Kontoumsätze März €"},
      {"Geb\xFChr", "Gebühr"},
      {"Stra\xDF" "e \xC4rger \xD6l \xDC" "bertrag", "Straße Ärger Öl Übertrag"},
      {"\xE4\xF6\xFC\xDF\x80", "äöüß€"},
      {"Summe: -12,50 \x80", "Summe: -12,50 €"},
  };
  QWidget parent;
  CNewListCtrl3 list;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 300, 120}, 1));
  list.SetColumnCount(2);
  list.SetColumn(0, cases[1].bytes, LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
  list.InsertRow(std::string("<group>") + cases[2].bytes, -1);
  const int row = list.InsertRow("01.03.2026", -1);
  list.PutCellText(row, 1, std::string("<red>") + cases[3].bytes);
  CColumnWnd footer;
  footer.SetColumnCount(2);
  footer.SetColumnText(1, cases[4].bytes);
  list.SetFooterWnd(&footer);
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "bericht.html").string();
  ASSERT_TRUE(list.ExportHtml(path, cases[0].bytes));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();

  const testsupport::HtmlReading page = testsupport::ReadHtmlAsBrowser(bytes.str());
  EXPECT_EQ("windows-1252", page.charset);
  ASSERT_TRUE(page.known);
  // Declared ahead of the title, the first text a reader decodes.
  EXPECT_LT(bytes.str().find("<meta charset=\"windows-1252\">"), bytes.str().find("<title>"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_TRUE(page.text.contains(QString::fromUtf8(c.shown))) << page.text.toStdString();
  }
  EXPECT_FALSE(page.text.contains(QChar(0xFFFD)));
}

}  // namespace
}  // namespace lists

