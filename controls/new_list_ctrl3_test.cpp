/*
 * Exercises the markup list on real Qt widgets that are never shown: the messages posted to the
 * parent, the pixels painted for each kind of row, and the display texts, sorting, row colours and
 * exports. Messages are posted rather than sent, so Drain must run the event loop before a
 * Recorder's list is compared. Painting is checked through Render into an image, with rows 17
 * pixels high and fixed column widths.
 */
#include "controls/new_list_ctrl3.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>

#include "platform/qt/qt_test_app.h"
#include "tests/support/testdata.h"

namespace controls {
namespace {

// Records what the list posts to its parent.
class Recorder : public wnd::Window {
 public:
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    // The cast to a signed type turns the posted all-ones value back into -1, so it can be
    // compared directly.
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
  // Row 0 joins the selected row 2, so the following SelectOnly(-1) has two rows to clear and
  // posts -1 twice.
  list.SetRowSelected(0, true);
  list.SelectOnly(-1);
  Drain();
  using M = Recorder::Msg;
  // In order: row 1 gained; row 1 lost, then row 2 gained; row 0 gained; rows 0 and 2 lost.
  const std::vector<M> expected = {{WM_LISTSELCHANGED, 1, 1234},  {WM_LISTSELCHANGED, -1, 1234},
                                   {WM_LISTSELCHANGED, 2, 1234},  {WM_LISTSELCHANGED, 0, 1234},
                                   {WM_LISTSELCHANGED, -1, 1234}, {WM_LISTSELCHANGED, -1, 1234}};
  EXPECT_EQ(expected, rec.seen);

  // The usual loop over the selected rows.
  list.SetRowSelected(0, true);
  list.SetRowSelected(2, true);
  // The cursor starts before row 0.
  int pos = -1;
  std::vector<int> rows;
  while (list.GetNextSelected(&pos) >= 0) rows.push_back(pos);
  EXPECT_EQ((std::vector<int>{0, 2}), rows);
  // The cursor is on the last of three rows, so the search ends at once and leaves it at 2.
  pos = 2;
  EXPECT_EQ(-1, list.GetNextSelected(&pos));
  EXPECT_EQ(2, pos);

  // Delete posts its command only when one is set.
  Drain();
  // Drops the two messages from selecting rows 0 and 2, so that only what the keys post is left to
  // compare.
  rec.seen.clear();
  EXPECT_FALSE(list.KeyPressed(Qt::Key_Delete));
  list.DeleteCommand = 32771;
  EXPECT_TRUE(list.KeyPressed(Qt::Key_Delete));
  Drain();
  EXPECT_EQ((std::vector<M>{{wnd::WM_COMMAND, 32771, 0}}), rec.seen);
  // Unhooks the recorder while the parent widget and the list still exist.
  rec.Detach();
}

COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

TEST(NewListCtrl, MarkupRowsPaintAtTheirPixels) {
  CNewListCtrl3 list;
  // Declared after the list and so destroyed before it, taking the view along. The list's
  // destructor then finds its view pointer null.
  QWidget parent;
  ASSERT_TRUE(list.Create(&parent, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(3);
  list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Anteil", LVCFMT_LEFT, kColNumberAsc);
  list.SetColumn(2, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
  // Set straight in the model, past FitColumns, so that a pixel in column 1 is one percent.
  for (int c = 0; c < 3; ++c) list.model().SetShownWidth(c, 106);  // text rect of column 1: 100
  // The capital letter shows that the prefix is matched without regard to case.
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

  // Three columns of 106 pixels by seven rows of 17.
  QImage img(318, 7 * 17, QImage::Format_RGB32);
  list.Render(&img);
  const int h = 17;
  // Group band across all columns in the group colour.
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 2, 1));
  // The last pixel line of the row still belongs to the band, while the next line starts row 1.
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 315, h - 1));
  // Bars start 3 pixels into column 1 (x 106 + 3), 2 pixels inside the row.
  auto bar_end = [&](int row) {
    // Walks right along the middle of the row until the first white pixel, so it needs a row on a
    // white background.
    int y = row * h + h / 2, x = 109;
    while (x < 318 && Pixel(img, x, y) != 0xFFFFFF) ++x;
    return x - 109;
  };
  EXPECT_EQ(0x64E032u, Pixel(img, 109, 1 * h + 2));
  // One line higher than the bar's first line the cell is still white.
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 109, 1 * h + 1));
  EXPECT_EQ(75, bar_end(1));
  EXPECT_EQ(0x5050E0u, Pixel(img, 109, 2 * h + h / 2));
  EXPECT_EQ(40, bar_end(2));
  // Zero percent still shows the shortest bar.
  EXPECT_EQ(5, bar_end(4));
  // 250 percent is cut to the text width of 100 less 2.
  EXPECT_EQ(98, bar_end(5));
  // The separator line at the middle of its row, in the group colour.
  EXPECT_EQ(list.GroupBkColor, Pixel(img, 150, 3 * h + h / 2));
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 150, 3 * h + 2));
  // A selected row is filled with the highlight colour.
  EXPECT_EQ(list.HighlightBkColor, Pixel(img, 2, 6 * h + 1));

  std::filesystem::create_directories("renders");
  EXPECT_TRUE(img.save("renders/markup_list.png"));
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
  // A bar cell has no display text, so in the sort below it counts as 0.
  EXPECT_EQ("", list.GetDisplayText(1, 1));
  EXPECT_EQ(1, list.GetCellTextWidth(1, 0));
  EXPECT_GT(list.GetCellTextWidth(0, 0), list.StringWidth("fett"));  // bold and + 1

  list.Sort(1);  // descending numbers: 3 before 0
  EXPECT_EQ(1, list.GetItemData(0));
  EXPECT_EQ(1, list.SortColumn);

  // The list has two rows, and colours for row 3 are accepted all the same. Row 2 gets the white
  // filler, and row 7 lies past the vectors and reads as black.
  list.SetRowColors(3, 0x00FF00, 0x0000FF);
  EXPECT_EQ(1, list.RowColorMode);
  EXPECT_EQ(0xFFFFFFu, list.GetRowBkColor(2));
  EXPECT_EQ(0x00FF00u, list.GetRowBkColor(3));
  EXPECT_EQ(0u, list.GetRowTextColor(7));

  testsupport::ScratchDir dir;
  EXPECT_TRUE(list.ExportCsv((dir.path() / "liste.csv").string()));
  // The folder was never created, so the write has to fail and say so.
  EXPECT_FALSE(list.ExportHtml((dir.path() / "fehlt" / "bericht.html").string(), "T"));
  list.DeleteAllRows();
  EXPECT_EQ(0, list.RowColorMode);
  EXPECT_EQ(0, list.GetItemCount());
}

}  // namespace
}  // namespace controls

