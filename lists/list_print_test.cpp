/*
 * Checks list printing on two levels: the page arithmetic with plain numbers, and whole print jobs
 * written to a PDF. The fixture directs CPrinter to a file in a scratch folder; a test then
 * prints, reads words and page texts back, and renders a page to look at pixels beside or inside a
 * word's box. Word boxes are in points and images have 300 dots per inch, so positions are
 * converted before a pixel is read. Tests that print several jobs use the same path for all of
 * them and look at the latest result.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls/bitmap_list.h"
#include "lists/list_print_layout.h"
#include "lists/new_jpg_list_ctrl.h"
#include "lists/new_list_ctrl3.h"
#include "store/store_ui.h"
#include "wnd/fonts.h"
#include "ui/printer.h"
#include "tests/support/page_grid.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"

namespace lists {
namespace {

using testsupport::PdfWord;

TEST(ListPrintLayout, FontShrinksToSixPointsAtMostAndOnlyWhenAsked) {
  // Columns 100 pixels per point wide.
  auto width = [](int points) { return points * 100; };
  struct Case {
    int size;
    bool shrink;
    int limit;
    int expected;
  };
  // Limit 750 walks 1000, 900 and 800, all too wide, and stops at 700, which is 7 points. A width
  // equal to the limit fits, so 1000 keeps 10 points while 999 drops to 9. Limit 100 ends at 6
  // although 600 is still too wide, and a start of 5 is not raised.
  const Case cases[] = {
      {10, true, 1000, 10}, {10, true, 999, 9}, {10, true, 750, 7},
      {10, true, 100, 6},   {10, false, 100, 10}, {5, true, 100, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " pt, limit " << c.limit << (c.shrink ? "" : " no shrink"));
    EXPECT_EQ(FitPrintFontSize(c.size, c.shrink, c.limit, width), c.expected);
  }
}

TEST(ListPrintLayout, PlainLineGrid) {
  EXPECT_EQ(PlainLineHeight(100), 120);
  // The added fifth is an integer division, so 4 / 5 adds nothing.
  EXPECT_EQ(PlainLineHeight(4), 4);
  EXPECT_EQ(PlainLineHeight(0), 10);
  struct Case {
    int area, h, per_page;
  };
  // Both 1300 and 1399 hold 13 lines of 100 and leave 10 after the head's three. An area of 400
  // leaves exactly 1, while 100 would leave -2 and is raised to 1. The last case is 5000 / 120 =
  // 41, less 3.
  for (const Case& c : {Case{1300, 100, 10}, Case{1399, 100, 10}, Case{400, 100, 1}, Case{100, 100, 1},
                        Case{5000, 120, 38}}) {
    SCOPED_TRACE(c.area);
    EXPECT_EQ(PlainLinesPerPage(c.area, c.h), c.per_page);
  }
  EXPECT_EQ(PlainPageCount(20, 10), 2);
  // The division rounds up: (21 + 9) / 10 is 3, so a single line left over gets its own page.
  EXPECT_EQ(PlainPageCount(21, 10), 3);
  EXPECT_EQ(PlainPageCount(1, 10), 1);
}

TEST(ListPrintLayout, MarkupPagesBreakBeforeTheBottomAndNeverLeaveAPageEmpty) {
  struct Case {
    const char* name;
    std::vector<MarkupLine> lines;
    int head;
    std::vector<int> starts;
  };
  const std::vector<MarkupLine> nine(9, MarkupLine{10, 10}), ten(10, MarkupLine{10, 10});
  const Case cases[] = {
      {"fits", nine, 0, {0}},
      // 100 high: the tenth line would reach the bottom.
      {"reaching the bottom", ten, 0, {0, 9}},
      {"below a head", ten, 10, {0, 8}},
      {"separators that do not move", {{10, 10}, {2, 0}, {2, 0}, {10, 10}}, 82, {0, 3}},
      {"head taller than the area", {{10, 10}, {10, 10}}, 120, {0, 1}},
      {"nothing", {}, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlanMarkupPages(c.lines, 0, 100, c.head), c.starts);
  }
}

TEST(ListPrintLayout, MarkupRowHeight) {
  // H = 80: E 10, D 120, C 100; title 100: the head takes 470 at D (5530
  // usable), 870 at C (5130 usable).
  MarkupRowMetrics m = ChooseMarkupRowHeight(80, 6000, 100, std::vector<bool>(10, false), false);
  EXPECT_EQ(m.separator, 10);
  EXPECT_EQ(m.row_height, 120);
  EXPECT_EQ(m.estimate, 1);
  // 60 rows: 7200 and 6000 both make 2 pages: D stays.
  m = ChooseMarkupRowHeight(80, 6000, 100, std::vector<bool>(60, false), false);
  EXPECT_EQ(m.row_height, 120);
  EXPECT_EQ(m.estimate, 2);
  // 45 rows and a footer: 5650 at D is 2 pages, 4710 at C is 1: C wins and
  // stretches by (5130 - 4710) / (47 + 3) to 108.
  m = ChooseMarkupRowHeight(80, 6000, 100, std::vector<bool>(45, false), true);
  EXPECT_EQ(m.estimate, 1);
  EXPECT_EQ(m.row_height, 108);
  // Separators count E in both totals and are no text lines.
  std::vector<bool> kinds(45, false);
  kinds.resize(55, true);
  // Ten separators add 100 to each total. D then needs 5750, still 2 pages, and C needs 4810,
  // still 1, so C wins again. The divisor stays 50 because separators are not stretched, and the
  // rows gain 320 / 50 = 6 pixels.
  m = ChooseMarkupRowHeight(80, 6000, 100, kinds, true);
  EXPECT_EQ(m.row_height, 100 + (5130 - 4810) / 50);
  // No usable height: the estimate is 1.
  EXPECT_EQ(ChooseMarkupRowHeight(80, 100, 100, {false}, false).estimate, 1);
}

// Sends every job of a test to a PDF file in its scratch folder.
class PrintTest : public testing::Test {
 protected:
  void SetUp() override {
    pdf_ = (dir_.path() / "list.pdf").string();
    CPrinter::SetPdfOutput(pdf_);
  }
  // The path is a static setting of CPrinter, not part of this object, so it is taken back while
  // the scratch folder still exists.
  void TearDown() override { CPrinter::SetPdfOutput(""); }

  // Page `page` at 300 dpi, kept under the build folder for people to look at.
  QImage Render(const std::string& name, int page = 1) {
    const std::string png = testsupport::RenderPath(name);
    // A failed conversion gives a null image, so tests that read single pixels assert on isNull
    // first.
    if (!testsupport::PdfPageToPng(pdf_, page, 300, png)) return {};
    // In this format every pixel reads back with full alpha, so it can be compared directly with a
    // qRgb value.
    return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
  std::vector<PdfWord> Words() { return testsupport::PdfWords(pdf_); }
  // Returns the first word that matches exactly, or null. The pointer leads into the caller's
  // vector, which has to outlive it; calling this on a temporary from Words() would leave it
  // dangling.
  static const PdfWord* Find(const std::vector<PdfWord>& words, const std::string& text, int page = 1) {
    for (const PdfWord& w : words) {
      if (w.text == text && w.page == page) return &w;
    }
    return nullptr;
  }
  // Points to pixels of a 300 dpi render.
  static int Px(double points) { return int(points * 300.0 / 72.0); }

  testsupport::ScratchDir dir_;
  std::string pdf_;
  QWidget parent_;
};

// The top margin (bottom 10 mm) that leaves room for exactly `lines` lines of
// the plain layout at 10 points on the PDF page.
int TopMarginForLines(int lines) {
  // A probe job supplies the resolution and text height of the page the list will be printed on,
  // so the margin is computed from real measurements instead of fixed numbers.
  CPrinter probe;
  if (!probe.BeginPrint("Messung", 0) || !probe.NewPage()) return -1;
  wnd::Dc& dc = *probe.GetPrintDC();
  dc.SelectFont(wnd::PointFont("Arial", 10, dc.LogPixelsY()));
  const int h = PlainLineHeight(dc.GetTextExtent("aBq").cy);
  const ui::PrinterCaps caps = ui::ReadPrinterCaps(dc);
  // Moves the top margin down a millimetre at a time until the height lies between lines and lines
  // + 1 line heights. A line at 10 points is taller than a millimetre, so the steps cannot jump
  // over that range. The result is -1 when no margin fits or the probe job does not start, and the
  // caller has to check for it.
  for (int top = 0; top < 280; ++top) {
    const int height = ui::PrintableRect(caps, 10, top, 10, 10).Height();
    if (height >= lines * h && height < (lines + 1) * h) return top;
  }
  return -1;
}

TEST_F(PrintTest, PlainListPagesWithHeadSeparatorTitleRowAndShading) {
  CNewListCtrl2 list;
  ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(2);
  list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
  for (int i = 1; i <= 20; ++i) {
    // The leading zero keeps names from containing one another: a search for "Zeile1" would also
    // hit "Zeile10", but "Zeile01" is found only in its own row.
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    const int row = list.InsertRow("Zeile" + n, -1);
    list.SetCellText(row, 1, n + ",00");
  }
  // 13 lines: the head's three and ten rows.
  const int top = TopMarginForLines(13);
  ASSERT_GE(top, 0);
  // The title carries tags and an entity on purpose: they must come out as literal text. It goes
  // in with a single-byte umlaut and is compared as UTF-8 when read back from the PDF.
  ASSERT_TRUE(list.PrintList(CListPrintInfo{"Ums\xE4tze <b>&amp;</b>", 0, 10, 10, top, 10, 10}));

  const std::vector<std::string> pages = testsupport::PdfPages(pdf_);
  ASSERT_EQ(pages.size(), 2u) << "pdftotext missing? run scripts/deps.sh";
  EXPECT_NE(pages[0].find("Umsätze <b>&amp;</b>"), std::string::npos);
  EXPECT_NE(pages[0].find("Seite 1/2"), std::string::npos);
  EXPECT_NE(pages[1].find("Seite 2/2"), std::string::npos);
  size_t at = 0;
  for (int i = 1; i <= 20; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    const std::string& page = pages[i <= 10 ? 0 : 1];
    // Row 11 is the first on the second page, so the search position starts over. Within a page
    // each search begins at the previous hit, which proves the order as well as the presence of
    // the rows.
    if (i == 11) at = 0;
    const size_t found = page.find("Zeile" + n, at);
    ASSERT_NE(found, std::string::npos) << "row " << n << " out of order or missing";
    at = found;
  }
  EXPECT_EQ(pages[1].find("Zeile10"), std::string::npos);

  const QImage image = Render("list_print_plain");
  ASSERT_FALSE(image.isNull());
  const std::vector<PdfWord> words = Words();
  const PdfWord* seite = Find(words, "Seite");
  const PdfWord* name = Find(words, "Name");
  const PdfWord* row1 = Find(words, "Zeile01");
  const PdfWord* row2 = Find(words, "Zeile02");
  ASSERT_TRUE(seite && name && row1 && row2);
  // The title row is navy with white titles; the navy separator lies
  // between the head and it.
  const int right = Px(row1->x1) + 40;
  EXPECT_EQ(image.pixel(right, Px((name->y0 + name->y1) / 2)), qRgb(0, 0, 128));
  bool separator = false;
  // The separator's exact height is not known here, so the whole strip between the head's text and
  // the title row is searched. Stopping 4 pixels early keeps the title row's own navy fill from
  // being taken for the separator.
  for (int y = Px(seite->y1); y < Px(name->y0) - 4; ++y) {
    separator |= image.pixel(right, y) == qRgb(0, 0, 128);
  }
  EXPECT_TRUE(separator);
  // Shading alternates off, on.
  EXPECT_EQ(image.pixel(right, Px((row1->y0 + row1->y1) / 2)), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(right, Px((row2->y0 + row2->y1) / 2)), qRgb(230, 230, 230));
}

// Keeps the store's messages instead of showing them.
class RecordedMessages : public store::StoreUi {
 public:
  // Installs itself and remembers the previous handler, which the destructor puts back. Objects
  // that overlap in time must therefore end in reverse order of creation.
  RecordedMessages() : before_(store::SetStoreUi(this)) {}
  ~RecordedMessages() override { store::SetStoreUi(before_); }
  int MessageBox(const std::string& text, unsigned type) override {
    texts.push_back(text);
    types.push_back(type);
    return store::kIdOk;
  }
  bool ProgressBegin(int32_t, bool) override { return false; }
  void ProgressSetPos(int32_t) override {}
  void ProgressEnd() override {}
  std::vector<std::string> texts;
  std::vector<unsigned> types;

 private:
  store::StoreUi* before_;
};

// A print command on a list without rows asks for no printer and tells the
// user, in every layout a view prints with.
TEST_F(PrintTest, NothingToPrintShowsNoDialogSaysSoAndFails) {
  CNewListCtrl3 list;
  ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(1);
  CNewJpgListCtrl pictures;
  ASSERT_TRUE(pictures.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 2));
  pictures.SetColumnCount(1);
  struct Case {
    const char* what;
    std::function<bool()> print;
  };
  // The same call is made through three layouts, each wrapped in a lambda so that one loop can
  // check the return value, the message and the missing file for all of them.
  const Case kCases[] = {
      {"plain", [&] { return list.PrintList(CListPrintInfo{"Leer"}); }},
      {"markup", [&] { return list.PrintList(CMarkupPrintInfo{"Leer"}); }},
      {"pictures", [&] { return pictures.PrintList("Leer", 0); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Created anew for each case, so the count of one message applies to that layout alone.
    RecordedMessages messages;
    EXPECT_FALSE(c.print());
    ASSERT_EQ(1u, messages.texts.size());
    EXPECT_EQ("Die Liste enth\xE4lt keine Eintr\xE4ge, es gibt nichts zu drucken.", messages.texts[0]);
    EXPECT_EQ(store::kMbOk | store::kMbIconInformation, messages.types[0]);
    // The fixture has set a PDF path, so a job that had been written would have left a file here.
    EXPECT_FALSE(std::filesystem::exists(pdf_));
  }
  // With a row in the list, the next two refusals can no longer come from it being empty.
  list.InsertRow("eine", -1);
  EXPECT_FALSE(list.PrintRange(CPrintRangeInfo{1, 0, "verkehrt"}));
  EXPECT_FALSE(std::filesystem::exists(pdf_));
  EXPECT_EQ(list.PrintToPrinter(CPrintIntoInfo{0, "ohne Drucker", nullptr}), -1);
}

// The footer line's height tells the printed font: with shrinking off the
// wide column keeps 10 points and is cut at the page's edge.
TEST_F(PrintTest, PrintIntoAStartedJobShrinksOnlyWhenThePrinterSaysSo) {
  CNewListCtrl2 list;
  ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(2);
  list.SetColumn(0, "Text", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Ende", LVCFMT_LEFT, kColText);
  // Seventy wide letters make the first column wider than the page at 10 points, so the printer's
  // fit setting decides whether the second column is visible.
  const int row = list.InsertRow(std::string(70, 'W'), -1);
  list.SetCellText(row, 1, "RECHTSAUSSEN");
  int heights[2] = {0, 0};
  for (int fit : {0, 1}) {
    SCOPED_TRACE(fit);
    CPrinter printer;
    printer.SetFitToPage(fit);
    ASSERT_TRUE(printer.BeginPrint("Hinein", 0));
    ASSERT_TRUE(printer.NewPage());
    wnd::Dc& dc = *printer.GetPrintDC();
    dc.SelectFont(wnd::PointFont("Arial", 10, dc.LogPixelsY()));
    // Computed from the same font and sample text as the plain layout's line height, as the
    // reference for the run that must not shrink.
    const int h10 = PlainLineHeight(dc.GetTextExtent("aBq").cy);
    const int end = list.PrintToPrinter(CPrintIntoInfo{50, "Hinein", &printer, 10, 10, 10, 10});
    // One row on the page: the offset, then (1 + 4) lines and one pixel.
    ASSERT_GT(end, 50);
    // Turns the end position back into a line height: with lines of 60, the end is 50 + 5 * 60 + 1
    // = 351, and (351 - 51) / 5 gives 60 again.
    heights[fit] = (end - 50 - 1) / 5;
    if (!fit) {
      EXPECT_EQ(heights[fit], h10);
    }
    ASSERT_TRUE(printer.EndPrint());
    const std::vector<PdfWord> words = Words();
    if (!fit) {
      // Cut at the page's edge: the second column starts beyond it.
      const QImage image = Render("list_print_cut");
      ASSERT_FALSE(image.isNull());
      int ink = 0;
      for (int y = 0; y < image.height(); ++y) {
        // Ten millimetres are about 28.3 points or 118 pixels. The scan covers the right margin
        // from 2 pixels inside it to the page's edge, where text that was not cut would leave dark
        // pixels.
        for (int x = image.width() - Px(10 * 72 / 25.4) + 2; x < image.width(); ++x) ink += qGray(image.pixel(x, y)) < 128;
      }
      EXPECT_EQ(ink, 0);
    } else {
      EXPECT_NE(Find(words, "RECHTSAUSSEN"), nullptr);
    }
  }
  EXPECT_LT(heights[1], heights[0]);
}

// A markup list: headings, a separator, bold, indented and coloured cells and
// a footer strip.
struct MarkupFixture {
  explicit MarkupFixture(QWidget* parent) {
    list.Create(parent, wnd::Rect{0, 0, 300, 200}, 1);
    // The list keeps the address of the fixture's own footer, so a copy of the fixture would still
    // print the original's footer.
    list.SetFooterWnd(&footer);
    list.SetColumnCount(2);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
    list.GroupBkColor = wnd::RGB(200, 220, 255);
    list.GroupTextColor = wnd::RGB(0, 0, 255);
    // Covers every row kind and each of the three colour prefixes, plus bold and indent, so one
    // printed page exercises all branches of the markup drawing.
    const char* rows[][2] = {
        {"<group>Gruppe", ""},        {"<subgroup>Untergruppe", ""}, {"Miete", "<red>-500,00"},
        {"<b>Gehalt", "<green>+20,00"}, {"<line>", ""},               {"<tab>Eingeschoben", "<gray>grau"},
    };
    for (auto& r : rows) {
      const int row = list.InsertRow(r[0], -1);
      list.SetCellText(row, 1, r[1]);
    }
    footer.SetColumnText(0, "Summe");
    footer.SetColumnText(1, "<b>-480,00");
  }
  CNewListCtrl3 list;
  CColumnWnd footer;
};

// Counts the pixels in a word's box that pass the test, edges included. Smoothed letters contain
// many shades, so callers compare the count with a small threshold instead of looking for one
// exact colour.
int CountIn(const QImage& image, const PdfWord& w, const std::function<bool(QRgb)>& test) {
  int n = 0;
  for (int y = int(w.y0 * 300 / 72); y <= int(w.y1 * 300 / 72); ++y) {
    for (int x = int(w.x0 * 300 / 72); x <= int(w.x1 * 300 / 72); ++x) n += test(image.pixel(x, y));
  }
  return n;
}
bool Reddish(QRgb c) { return qRed(c) > qGreen(c) + 50 && qRed(c) > qBlue(c) + 50; }
bool Greenish(QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; }
// The margin of 80 separates text from fill: the group's background (200, 220, 255) has only 55
// more blue than red and does not count, while its text (0, 0, 255) does.
bool Bluish(QRgb c) { return qBlue(c) > qRed(c) + 80 && qBlue(c) > qGreen(c) + 80; }
bool Dark(QRgb c) { return qGray(c) < 110; }
// Measures the spread between the strongest and weakest channel. Black text on white has equal
// channels even in its smoothed edges, so it counts as uncoloured.
bool Coloured(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40; }

TEST_F(PrintTest, MarkupListWithColours) {
  MarkupFixture f(&parent_);
  // The last two values switch colours on and frames off.
  ASSERT_TRUE(f.list.PrintList(CMarkupPrintInfo{"Bericht", 0, 10, 10, 10, 10, 1, 0}));
  const std::string text = testsupport::PdfText(pdf_);
  ASSERT_FALSE(text.empty()) << "pdftotext missing? run scripts/deps.sh";
  EXPECT_NE(text.find("Seite 1 von 1"), std::string::npos);
  size_t at = 0;
  // The words are listed in reading order and each search starts at the previous hit, so a heading
  // or footer printed in the wrong place fails as well as a missing one.
  for (const char* t : {"Bericht", "Name", "Betrag", "Gruppe", "Untergruppe", "Miete", "-500,00", "Gehalt",
                        "+20,00", "Eingeschoben", "grau", "Summe", "-480,00"}) {
    const size_t found = text.find(t, at);
    ASSERT_NE(found, std::string::npos) << t << " missing or out of order";
    at = found;
  }
  // None of the texts contains this character outside its tags, so finding one means that a prefix
  // was printed instead of being taken off.
  EXPECT_EQ(text.find("<"), std::string::npos);

  const QImage image = Render("list_print_markup");
  ASSERT_FALSE(image.isNull());
  const std::vector<PdfWord> words = Words();
  for (const char* t : {"Gruppe", "Untergruppe", "-500,00", "+20,00", "Miete"}) ASSERT_TRUE(Find(words, t)) << t;
  EXPECT_GT(CountIn(image, *Find(words, "Gruppe"), Bluish), 20);
  // The group's fill behind its text, the title band grey.
  const PdfWord& group = *Find(words, "Gruppe");
  EXPECT_EQ(image.pixel(Px(group.x1) + 30, Px((group.y0 + group.y1) / 2)), qRgb(200, 220, 255));
  const PdfWord& title = *Find(words, "Betrag");
  EXPECT_EQ(image.pixel(Px(title.x0) - 10, Px((title.y0 + title.y1) / 2)), qRgb(192, 192, 192));
  // A subgroup after a coloured group is black.
  EXPECT_GT(CountIn(image, *Find(words, "Untergruppe"), Dark), 20);
  EXPECT_EQ(CountIn(image, *Find(words, "Untergruppe"), Coloured), 0);
  EXPECT_GT(CountIn(image, *Find(words, "-500,00"), Reddish), 20);
  EXPECT_GT(CountIn(image, *Find(words, "+20,00"), Greenish), 20);
  EXPECT_EQ(CountIn(image, *Find(words, "Miete"), Coloured), 0);
  // Indented by three gaps, and its column wide enough for the indent: the
  // word's end is printed.
  PdfWord indented = *Find(words, "Eingeschoben");
  EXPECT_GT(indented.x0, Find(words, "Miete")->x0 + 10);
  // Narrows the box to the last eighth of the word: from 100 to 180 points it becomes 170 to 180.
  // Dark pixels there show that the final letter was not cut off.
  indented.x0 = indented.x1 - (indented.x1 - indented.x0) / 8;
  EXPECT_GT(CountIn(image, indented, Dark), 10);
}

TEST_F(PrintTest, MarkupListWithoutColoursAndWithFrames) {
  MarkupFixture f(&parent_);
  ASSERT_TRUE(f.list.PrintList(CMarkupPrintInfo{"Bericht", 1, 10, 10, 10, 10, 0, 1}));
  const QImage image = Render("list_print_markup_grid");
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(image.width(), image.height());  // landscape
  const std::vector<PdfWord> words = Words();
  for (const char* t : {"Gruppe", "-500,00", "+20,00", "Miete"}) ASSERT_TRUE(Find(words, t)) << t;
  // Tested with Bluish and not with Coloured, because the group's fill is painted even without
  // colours and its channel spread of 55 would count.
  EXPECT_EQ(CountIn(image, *Find(words, "Gruppe"), Bluish), 0);
  EXPECT_GT(CountIn(image, *Find(words, "Gruppe"), Dark), 20);
  EXPECT_EQ(CountIn(image, *Find(words, "-500,00"), Coloured), 0);
  EXPECT_EQ(CountIn(image, *Find(words, "+20,00"), Coloured), 0);
  // A frame line in grey (80, 80, 80) left of "Miete".
  const PdfWord& miete = *Find(words, "Miete");
  bool frame = false;
  // The frame lies a text gap to the left of the word, and that gap depends on the font, so a
  // strip of 60 pixels is searched for the exact grey.
  for (int x = Px(miete.x0) - 60; x < Px(miete.x0); ++x) {
    frame |= image.pixel(x, Px((miete.y0 + miete.y1) / 2)) == qRgb(80, 80, 80);
  }
  EXPECT_TRUE(frame);
}

// Title band, headings, cells and footer in one grid that fills the area
// between the margins: every frame line and every band begins and ends at the
// same edges, with and without colours, in both orientations.
TEST_F(PrintTest, MarkupRowsShareOneGridAcrossTheArea) {
  for (const int landscape : {0, 1}) {
    SCOPED_TRACE(landscape);
    MarkupFixture f(&parent_);
    // Portrait runs with colours and landscape without, so two jobs cover both switches.
    ASSERT_TRUE(f.list.PrintList(CMarkupPrintInfo{"Bericht", landscape, 10, 10, 10, 10, 1 - landscape, 1}));
    const QImage image = Render(landscape ? "list_print_grid_landscape" : "list_print_grid");
    ASSERT_FALSE(image.isNull());
    const std::vector<testsupport::InkSpan> rules = testsupport::HorizontalRules(image);
    // Above and below the title row, and one under each of the eight lines.
    ASSERT_GE(rules.size(), 10u);
    const int margin = Px(10 * 72 / 25.4);
    for (const testsupport::InkSpan& rule : rules) {
      SCOPED_TRACE(rule.y);
      // The tolerance is wide against the page margin, where millimetres are rounded to device
      // pixels and again to image pixels, and narrow among the rules themselves, which come from
      // the same edges.
      EXPECT_NEAR(margin, rule.left, 8);
      EXPECT_NEAR(image.width() - margin, rule.right, 8);
      EXPECT_NEAR(rules.front().left, rule.left, 2);
      EXPECT_NEAR(rules.front().right, rule.right, 2);
    }
    // The grey title band and the group's band end at the grid's edges too.
    const std::vector<PdfWord> words = Words();
    for (const char* t : {"Name", "Gruppe"}) {
      SCOPED_TRACE(t);
      const PdfWord* w = Find(words, t);
      ASSERT_TRUE(w);
      const testsupport::InkSpan band = testsupport::InkSpanOf(image, Px((w->y0 + w->y1) / 2));
      EXPECT_NEAR(rules.front().left, band.left, 2);
      EXPECT_NEAR(rules.front().right, band.right, 2);
    }
  }
}

// Rows of full-width dark lines: the footer's separator (and no other here).
int FullWidthLines(const QImage& image) {
  // A pixel row counts when more than three quarters of it is dark, which a line of text does not
  // reach: in an image 2400 wide that is more than 1800 pixels. A thick line counts once for every
  // pixel row it covers, so callers only ask whether the result is 0.
  int lines = 0;
  for (int y = 0; y < image.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 100;
    lines += dark > image.width() * 3 / 4;
  }
  return lines;
}

TEST_F(PrintTest, MarkupFooterLinesPrintEvenWhenEmpty) {
  CNewListCtrl3 list;
  CColumnWnd footer;
  ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetColumnCount(1);
  list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
  list.InsertRow("Eins", -1);
  // Margins of 0 select the whole page, so a separator would span nearly the full width. The grid
  // stays off because its grey of 80 is below the limit of 100 and its frames would count as lines
  // too.
  ASSERT_TRUE(list.PrintList(CMarkupPrintInfo{"Ohne Fu\xDF", 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(FullWidthLines(Render("list_print_no_footer")), 0);
  list.SetFooterWnd(&footer);
  list.SetColumnCount(1);
  // The footer has no texts, yet its three lines are still added, and the separator among them is
  // what the next check finds.
  ASSERT_TRUE(list.PrintList(CMarkupPrintInfo{"Mit Fu\xDF", 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_GT(FullWidthLines(Render("list_print_empty_footer")), 0);
}

// However many rows, the count in the head is the count printed.
TEST_F(PrintTest, MarkupPageCountIsThePagesPrinted) {
  // Different lengths put the page breaks in different places, and the longest has to reach a
  // second page or the test would prove nothing about breaks.
  for (int rows : {30, 75, 140}) {
    SCOPED_TRACE(rows);
    CNewListCtrl3 list;
    ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
    list.SetColumnCount(2);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Wert", LVCFMT_RIGHT, kColText);
    for (int i = 0; i < rows; ++i) {
      // The test for 7 comes first, so row 35 is a separator and not a heading. Mixing the kinds
      // gives the lines different heights, which a count based on rows alone would get wrong.
      const int row = list.InsertRow(i % 7 == 0 ? "<line>" : i % 5 == 0 ? "<group>Gruppe" : "Zeile", -1);
      list.SetCellText(row, 1, std::to_string(i));
    }
    // The title has two lines, so the head is higher and the planning has to allow for the
    // measured title height.
    ASSERT_TRUE(list.PrintList(CMarkupPrintInfo{"Mehrseitig\nzweite Titelzeile", 0, 10, 10, 10, 10, 0, 0}));
    const std::vector<std::string> pages = testsupport::PdfPages(pdf_);
    ASSERT_GE(pages.size(), 1u);
    for (size_t p = 0; p < pages.size(); ++p) {
      // The expected total is the number of pages found in the PDF, not a value from the list
      // code, so planning and printing are checked against each other.
      const std::string expected = "Seite " + std::to_string(p + 1) + " von " + std::to_string(pages.size());
      EXPECT_NE(pages[p].find(expected), std::string::npos) << expected;
    }
    if (rows == 140) {
      EXPECT_GE(pages.size(), 2u);
    }
  }
}

TEST(ListPrintWidths, MarkupHeadingsAndSeparatorsDoNotWidenPlainColumns) {
  // A small image is enough to measure text, so neither a printer nor a created list window is
  // needed.
  QImage image(10, 10, QImage::Format_RGB32);
  wnd::Dc dc(&image);
  CNewListCtrl3 list;
  // Measured on the same device context as the cases, so the test does not depend on which font is
  // installed.
  const int word = dc.GetTextExtent("Wort").cx;
  struct Case {
    const char* text;
    int width;
  };
  for (const Case& c : {Case{"<group>Eine sehr lange Gruppe", 0}, Case{"<subgroup>Untergruppe", 0},
                        Case{"<line>", 0}, Case{"<b><group>fett", 0}, Case{"<red><line>", 0}, Case{"Wort", word},
                        Case{"<b>Wort", word}, Case{"<green>Wort", word}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(list.GetPrintTextWidth(dc, c.text), c.width);
  }
  CNewListCtrl2 plain;
  // The base class knows no tags and measures the whole text, so the result is wider than one
  // word.
  EXPECT_GT(plain.GetPrintTextWidth(dc, "<group>Eine sehr lange Gruppe"), word);
}

}  // namespace
}  // namespace lists

namespace lists {
namespace {

TEST_F(PrintTest, PictureListPrintsWithMarginsColoursAndFrames) {
  CNewJpgListCtrl list;
  CColumnWnd footer;
  ASSERT_TRUE(list.Create(&parent_, wnd::Rect{0, 0, 300, 200}, 1));
  list.SetFooterWnd(&footer);
  list.SetColumnCount(2);
  list.SetColumn(0, "Bild", LVCFMT_LEFT, kColText);
  list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
  // The path names no existing picture; the row has to print its texts all the same.
  const int row = list.InsertRowWithImage("Urlaub", "/nicht/da.jpg");
  list.SetCellText(row, 1, "<red>-80,00");
  footer.SetColumnText(0, "Summe\nzweite Zeile");
  footer.SetColumnText(1, "<gray>-80,00");
  ASSERT_TRUE(list.PrintList("Bilder", 0));

  const std::string text = testsupport::PdfText(pdf_);
  EXPECT_NE(text.find("Summe"), std::string::npos);
  EXPECT_EQ(text.find("zweite"), std::string::npos);
  const std::vector<PdfWord> words = Words();
  for (const PdfWord& w : words) EXPECT_GE(w.x0, 10 * 72 / 25.4) << w.text;
  const QImage image = Render("picture_list_print");
  ASSERT_FALSE(image.isNull());
  const PdfWord* red = nullptr;
  const PdfWord* gray = nullptr;
  for (const PdfWord& w : words) {
    // The row and the footer show the same amount, so they are told apart by order: the first hit
    // is taken as the row's, a later one as the footer's.
    if (w.text == "-80,00") (red ? gray : red) = &w;
  }
  ASSERT_TRUE(red && gray);
  EXPECT_GT(CountIn(image, *red, Reddish), 20);
  // The limit of 40 lies below the grey of 80 used for such cells, so only text printed in black
  // passes.
  EXPECT_GT(CountIn(image, *gray, [](QRgb c) { return qGray(c) < 40; }), 10);  // black, not grey
  int frame = 0;
  for (int y = 0; y < image.height(); ++y) frame += image.pixel(Px(red->x1) + 20, y) == qRgb(80, 80, 80);
  EXPECT_GT(frame, 3);
}

// The items that fit one page: the page less the title band's two slots.
int BitmapItemsPerPage() {
  CPrinter probe;
  if (!probe.BeginPrint("Messung", 0) || !probe.NewPage()) return -1;
  wnd::Dc& dc = *probe.GetPrintDC();
  dc.SelectFont(wnd::PointFont("Arial", 10, dc.LogPixelsY()));
  // An item takes one and a half text heights, and two such slots go to the title band: a page of
  // 3300 with text 50 high has 3300 / 75 = 44 slots and holds 42 items.
  return probe.GetPageRect().Height() / (dc.GetTextExtent("00000.00").cy * 3 / 2) - 2;
}

TEST_F(PrintTest, BitmapListFillsPagesUnderATitleBand) {
  const int per_page = BitmapItemsPerPage();
  ASSERT_GT(per_page, 5);
  struct Case {
    int items;
    size_t pages;
  };
  // The cases sit on the edges: an empty list still prints its title page, a page filled exactly
  // must not start a second one, and one item more must.
  for (const Case& c : {Case{0, 1}, Case{per_page, 1}, Case{per_page + 1, 2}}) {
    SCOPED_TRACE(c.items);
    QListWidget box;
    controls::CBitmapList list;
    ASSERT_TRUE(list.Attach(&box));
    for (int i = 0; i < c.items; ++i) list.AddItem("Eintrag " + std::to_string(i), i % 3, 0);
    ASSERT_TRUE(list.Print("Symbole"));
    const std::vector<std::string> pages = testsupport::PdfPages(pdf_);
    ASSERT_EQ(pages.size(), c.pages);
    for (const std::string& page : pages) EXPECT_NE(page.find("Symbole"), std::string::npos);
    if (c.items > 0) {
      EXPECT_NE(pages.back().find("Eintrag " + std::to_string(c.items - 1)), std::string::npos);
    }
    list.Detach();
  }
  // The PDF now holds the last case, the one with two pages, and this renders its first.
  const QImage image = Render("bitmap_list_print");
  ASSERT_FALSE(image.isNull());
  // Shaded rows: the second item's row is light grey right of its text.
  const std::vector<PdfWord> words = Words();
  const PdfWord* second = nullptr;
  for (const PdfWord& w : words) {
    // "Eintrag 1" is read back as two words, and items are numbered from 0, so a lone "1" marks
    // the second row. The page is checked because the list runs on to another one.
    if (w.text == "1" && w.page == 1) second = &w;
  }
  ASSERT_TRUE(second);
  EXPECT_EQ(image.pixel(Px(second->x1) + 60, Px((second->y0 + second->y1) / 2)), qRgb(224, 224, 224));
}

}  // namespace
}  // namespace lists
