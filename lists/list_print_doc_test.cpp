/*
 * Checks the markup print layout by rendering small lists into a CPrintDoc and examining the items
 * it collected, by text, kind, colour and rectangle. Fill builds the common list with one row of
 * each markup form, and Texts, FindText and CountKind query the result. The first test goes
 * further and also saves a PDF, reads its text back and paints a preview image. The others each
 * vary one aspect: colours, page breaks, column widths, grid style and refused input.
 */
#include "lists/markup_print_doc_info.h"

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include "lists/column_wnd.h"
#include "lists/new_list_ctrl3.h"
#include "store/paths.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"

namespace lists {
namespace {

using controls::CPrintDoc;
using controls::CPrintItem;
using wnd::Rect;
using wnd::RGB;

// Gives ordinary_rows + 5 rows, 8 by default. Row 0 is the group heading and row 1 the first
// ordinary row; tests that overwrite cells depend on these positions.
void Fill(CNewListCtrl3* list, int ordinary_rows = 3) {
  list->SetColumnCount(3);
  list->SetColumn(0, "Datum", LVCFMT_LEFT, kColText);
  list->SetColumn(1, "Verwendungszweck", LVCFMT_LEFT, kColText);
  list->SetColumn(2, "Betrag", LVCFMT_RIGHT, kColText);
  auto row = [&](std::initializer_list<const char*> cells) {
    const int r = list->InsertRow(*cells.begin(), -1);
    int c = 0;
    for (const char* text : cells) list->PutCellText(r, c++, text);
  };
  row({"<group>Girokonto"});
  for (int i = 0; i < ordinary_rows; ++i) row({"01.02.2026", "<b>Miete", "<red>-750,00"});
  row({"<subgroup>Sparen"});
  row({"02.02.2026", "<tab>Zinsen (Quartal)", "<green>12,34"});
  row({"<line>"});
  row({"03.02.2026", "Anteil", "<proz>50"});
}

// The pointers belong to the document and are valid only while it keeps its items. They come in
// drawing order, so the title is first and the page number second.
std::vector<const CPrintItem*> Texts(const CPrintDoc& doc) {
  std::vector<const CPrintItem*> out;
  for (const auto& item : doc.Items()) {
    if (item->kind == CPrintItem::kText) out.push_back(item.get());
  }
  return out;
}

// Returns the first exact match in drawing order, or null. Texts that occur several times, such as
// "Miete" or the column titles on later pages, yield the earliest.
const CPrintItem* FindText(const CPrintDoc& doc, std::string_view text) {
  for (const CPrintItem* item : Texts(doc)) {
    if (item->text == text) return item;
  }
  return nullptr;
}

int CountKind(const CPrintDoc& doc, int kind, COLORREF color) {
  int n = 0;
  // The comparison result is added as 0 or 1.
  for (const auto& item : doc.Items()) n += item->kind == kind && item->color == color;
  return n;
}

TEST(RenderToPrintDoc, LaysOutHeadRowsAndFooter) {
  CNewListCtrl3 list;
  Fill(&list);
  CColumnWnd footer;
  footer.SetColumnCount(3);
  footer.SetColumnText(0, "Summe");
  footer.SetColumnText(2, "-737,66");
  list.SetFooterWnd(&footer);
  CPrintDoc doc;
  // After the margins come colour, grid, stretch column and landscape; -1 means no stretch column.
  // The literal is split because b and e are hex digits and would otherwise be read as part of the
  // \xFC escape.
  CMarkupPrintDocInfo info{&doc, "Konto\xFC" "bersicht", 10, 10, 10, 10, 1, 0, -1, 0};
  ASSERT_TRUE(list.RenderToPrintDoc(info));

  const auto texts = Texts(doc);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ("Konto\xFC" "bersicht", texts[0]->text);
  EXPECT_EQ(14, texts[0]->font_size);
  EXPECT_EQ(1, texts[0]->bold);
  // 10 mm margins on a page 2100 wide leave 100 to 2000. The bottom depends on the measured title
  // height, so it is taken from the item itself.
  EXPECT_EQ((Rect{100, 100, 2000, texts[0]->rect.bottom}), texts[0]->rect) << "the area inside the margins";
  EXPECT_EQ("Seite 1 von 1", texts[1]->text);
  EXPECT_TRUE(texts[1]->text_format & wnd::DT_RIGHT);
  EXPECT_EQ(12, texts[1]->font_size);
  EXPECT_EQ(1, CountKind(doc, CPrintItem::kFilledRect, RGB(230, 230, 230))) << "the title band";
  EXPECT_EQ(1, CountKind(doc, CPrintItem::kFilledRect, list.GroupBkColor));
  EXPECT_EQ(1, CountKind(doc, CPrintItem::kFilledRect, kProzBarPositive));
  // Without a grid each separator is one line: the "<line>" row and the one above the footer.
  EXPECT_EQ(2, CountKind(doc, CPrintItem::kLine, RGB(230, 230, 230))) << "the separator row and the footer's";
  EXPECT_EQ(1, doc.GetPageCount());

  const CPrintItem* group = FindText(doc, "Girokonto");
  ASSERT_NE(nullptr, group);
  EXPECT_EQ(list.GroupTextColor, group->color);
  EXPECT_EQ(1, group->bold);
  EXPECT_EQ(0, FindText(doc, "Sparen")->color) << "a subgroup after a group prints black";
  EXPECT_EQ(RGB(120, 0, 0), FindText(doc, "-750,00")->color);
  EXPECT_TRUE(FindText(doc, "-750,00")->text_format & wnd::DT_RIGHT);
  EXPECT_EQ(1, FindText(doc, "Miete")->bold);
  EXPECT_EQ(RGB(0, 120, 0), FindText(doc, "12,34")->color);
  // Both texts are in the same column, so their left edges differ by the indent alone: three gaps,
  // each the width of a "0" at size 12.
  EXPECT_EQ(FindText(doc, "Miete")->rect.left + 3 * CPrintDoc::TextWidth("0", 12, false),
            FindText(doc, "Zinsen (Quartal)")->rect.left)
      << "an indented cell";
  EXPECT_NE(nullptr, FindText(doc, "Summe"));
  // The percentage cell becomes a bar, so its markup must not turn up as text.
  EXPECT_EQ(nullptr, FindText(doc, "<proz>50"));

  testsupport::ScratchDir dir;
  const auto path = dir.path() / "liste.pdf";
  ASSERT_TRUE(doc.SaveAsPdf(path.string(), false));
  const auto text = testsupport::RunPdfTool("pdftotext", path.string());
  EXPECT_EQ("", text.err);
  // The tool returns UTF-8, so the umlaut given as one Windows-1252 byte is expected back as two.
  for (const char* s : {"Konto\xC3\xBC" "bersicht", "Seite 1 von 1", "Girokonto", "Miete", "-750,00", "Zinsen (Quartal)",
                        "Summe", "-737,66", "Verwendungszweck"}) {
    EXPECT_NE(std::string::npos, text.out.find(s)) << s << " in\n" << text.out;
  }

  QImage img(600, 850, QImage::Format_RGB32);
  // A grey unlike the band's 230, so the pixel check below fails if the band was not painted.
  img.fill(QColor(128, 128, 128));
  {
    // The inner scope ends the painting before the image is saved and read.
    wnd::Dc dc(&img);
    doc.PaintPreview(dc, 0, 0, 600, 850, 0);
  }
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("markup_list_print_doc"))));
  // texts[2] is the first column title, so its rectangle lies in the band. The pixel is taken near
  // the corner, away from the centred letters.
  const Rect band = doc.ToDevice(100, texts[2]->rect.top, 2000, texts[2]->rect.bottom);
  EXPECT_EQ(RGB(230, 230, 230), wnd::FromQColor(img.pixelColor(band.left + 2, band.top + 1)));
}

TEST(RenderToPrintDoc, ColouredTextsOnlyWithTheColourOption) {
  CNewListCtrl3 list;
  Fill(&list);
  CPrintDoc doc;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&doc, "T", 0, 0, 0, 0, 0, 0, -1, 0}));
  // Covers the group heading as well as the "<red>" and "<green>" cells: with the colour option
  // off they all print black.
  for (const CPrintItem* t : Texts(doc)) EXPECT_EQ(0u, t->color) << t->text;
}

TEST(RenderToPrintDoc, PagesBreakAndCountTheirNumber) {
  CNewListCtrl3 list;
  // 155 rows, enough for more than one page. The grid is on, so frames are checked against the
  // margins too.
  Fill(&list, 150);
  CPrintDoc doc;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&doc, "Lang", 15, 15, 15, 15, 1, 1, -1, 0}));
  const int pages = doc.GetPageCount();
  ASSERT_GT(pages, 1);
  for (int p = 1; p <= pages; ++p) {
    const std::string head = "Seite " + std::to_string(p) + " von " + std::to_string(pages);
    EXPECT_NE(nullptr, FindText(doc, head)) << head;
  }
  // Every item lies inside the area between the margins.
  for (const auto& item : doc.Items()) {
    // A page break has no position of its own.
    if (item->kind == CPrintItem::kPageBreak) continue;
    // 15 mm margins put the area at 150 to 2820; the upper bound allows one unit of tolerance.
    EXPECT_GE(item->rect.top, 149);
    EXPECT_LE(item->rect.bottom, 2970 - 150) << item->kind << " " << item->text;
  }
}

TEST(RenderToPrintDoc, HeadingsDoNotWidenAndTheStretchColumnGivesWayFirst) {
  auto title_left = [](const CPrintDoc& doc, const char* title) { return FindText(doc, title)->rect.left; };
  CNewListCtrl3 plain;
  Fill(&plain);
  CPrintDoc a;
  ASSERT_TRUE(plain.RenderToPrintDoc(CMarkupPrintDocInfo{&a, "", 0, 0, 0, 0, 0, 0, -1, 0}));
  CNewListCtrl3 heading;
  Fill(&heading);
  heading.PutCellText(0, 0, "<group>Eine sehr lange Gruppe, breiter als jede Spalte");
  CPrintDoc b;
  ASSERT_TRUE(heading.RenderToPrintDoc(CMarkupPrintDocInfo{&b, "", 0, 0, 0, 0, 0, 0, -1, 0}));
  // The third column's left edge is the sum of the first two widths, so it would move if the long
  // heading had widened column 0.
  EXPECT_EQ(title_left(a, "Betrag"), title_left(b, "Betrag"));

  // A text too wide for the page: the stretch column gives up the excess and
  // the size stays 12; without one the size goes down.
  const std::string wide(70, 'W');
  CNewListCtrl3 list;
  Fill(&list);
  // Row 1 is an ordinary row, so unlike a heading this text does count towards the column width.
  list.PutCellText(1, 1, wide);
  CPrintDoc stretched;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&stretched, "", 10, 10, 10, 10, 0, 0, 1, 0}));
  EXPECT_EQ(12, FindText(stretched, "Betrag")->font_size);
  const CPrintItem* amount = FindText(stretched, "Betrag");
  // The columns may use the area less one gap, so the last one has to end that far before the
  // right edge at 2000.
  EXPECT_LE(amount->rect.right, 2000 - CPrintDoc::TextWidth("0", 12, false));
  CPrintDoc shrunk;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&shrunk, "", 10, 10, 10, 10, 0, 0, -1, 0}));
  EXPECT_LT(FindText(shrunk, "Betrag")->font_size, 12);
  CPrintDoc landscape;
  // Landscape leaves 2770 between the margins instead of 1900, so the same text needs less
  // shrinking.
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&landscape, "", 10, 10, 10, 10, 0, 0, -1, 1}));
  EXPECT_GT(FindText(landscape, "Betrag")->font_size, FindText(shrunk, "Betrag")->font_size)
      << "the wider page holds more";
}

TEST(RenderToPrintDoc, GridFramesOrRowLinesByStyleLevel) {
  CNewListCtrl3 list;
  Fill(&list);
  // The argument 0 reads the level without changing it. The setting is shared, so the value found
  // is put back once both documents are rendered.
  const int level = store::UiStyleLevel(0);
  store::UiStyleLevel(1);
  CPrintDoc frames;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&frames, "", 0, 0, 0, 0, 0, 1, -1, 0}));
  store::UiStyleLevel(2);
  CPrintDoc lines;
  ASSERT_TRUE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&lines, "", 0, 0, 0, 0, 0, 1, -1, 0}));
  store::UiStyleLevel(level);
  const int rows = list.GetItemCount();
  // Three columns, each framed twice in the head and once for every list row: 3 * (2 + 8) = 30.
  // The separator row is framed as well.
  EXPECT_EQ(3 * (2 + rows), CountKind(frames, CPrintItem::kFrame, RGB(230, 230, 230)));
  EXPECT_EQ(0, CountKind(frames, CPrintItem::kLine, RGB(230, 230, 230))) << "the separator row draws nothing";
  EXPECT_EQ(0, CountKind(lines, CPrintItem::kFrame, RGB(230, 230, 230)));
  // With 8 rows, one line under the band plus 7 under the rows. The separator row is left out
  // because it returns before its line is drawn.
  EXPECT_EQ(1 + rows - 1, CountKind(lines, CPrintItem::kLine, RGB(230, 230, 230)))
      << "one under the title band and each printed row";
}

TEST(RenderToPrintDoc, NothingForAnEmptyListOrNoDocument) {
  CNewListCtrl3 list;
  list.SetColumnCount(1);
  CPrintDoc doc;
  EXPECT_FALSE(list.RenderToPrintDoc(CMarkupPrintDocInfo{&doc, "T", 0, 0, 0, 0, 0, 0, -1, 0}));
  EXPECT_TRUE(doc.Items().empty());
  // With a row present, the missing document is the only reason left for the second refusal.
  list.InsertRow("x", -1);
  EXPECT_FALSE(list.RenderToPrintDoc(CMarkupPrintDocInfo{nullptr, "T", 0, 0, 0, 0, 0, 0, -1, 0}));
}

}  // namespace
}  // namespace lists
