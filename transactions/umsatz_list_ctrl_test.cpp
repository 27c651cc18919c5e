/*
 * Checks the transaction list from stored bookings to its visible results: export bytes, painted
 * pixels and printed PDF pages. Each test that needs bookings adds them first; Fill then queries
 * June 2024 for the giro account and puts columns and rows into the list's model. Expected values
 * rely on the newest booking being row 0. The print tests share the same list and send the
 * printer's output to a PDF in the user folder, which they read back as text, words or pixels. A
 * last test checks page breaking on plain numbers without a list.
 */
#include "transactions/umsatz_list_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lists/list_view.h"
#include "wnd/qt_test_app.h"
#include "tests/support/csv_reader.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_fixture.h"
#include "transactions/umsatz_view_logic.h"
#include "transactions/umsatz_print_layout.h"
#include "ui/printer.h"

namespace transactions {
namespace {

using transactions_test::Booking;

// Binary mode keeps CR LF as it stands in the file, which the exact comparisons need. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

wnd::COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

// Right and bottom are excluded. One pixel of exactly this colour is enough, so blended edges of
// letters do not count.
bool HasColour(const QImage& img, const wnd::Rect& r, wnd::COLORREF c) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (Pixel(img, x, y) == c) return true;
    }
  }
  return false;
}

// The list of the view over the fixture's bookings: columns Datum, Rubrik,
// Auftraggeber/Verwendung, Betrag (and, when asked, Notiz).
class UmsatzListTest : public transactions_test::UmsatzFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(list_.Create(&parent_, wnd::Rect{0, 0, 600, 300}, 1006));
    // The list keeps only the pointer, so it reads whatever the map holds at the time of an
    // export.
    list_.SetStoredTexts(&logic_.stored());
    logic_.groups().Clear();
    logic_.groups().SetName(4, "Miete");
    ASSERT_TRUE(logic_.LoadAccounts());
  }
  // The numbers are indexes into the column flags: 1 is the date, 2 the category, 3 partner and
  // purpose, 5 the note and 7 the amount. Columns go into the model before the rows, and bookings
  // outside 1 to 30 June are not queried.
  void Fill(std::initializer_list<int> columns) {
    std::array<int32_t, app::kListColumns> flags{};
    for (int j : columns) flags[size_t(j)] = 1;
    ListQuery q;
    q.account = giro_;
    q.period.from = store::CDatum(1, 6, 2024);
    q.period.SetEnd(store::CDatum(30, 6, 2024));
    logic_.SetQuery(q);
    logic_.SetLayout(LayoutColumns(flags, kModeStatement));
    ApplyColumns(list_.model(), logic_.layout());
    logic_.FillList(list_.model());
  }
  std::string Path(const char* name) const { return folder_.UserFile(name); }

  QWidget parent_;
  CUmsatzListCtrl list_;
  CUmsatzViewLogic logic_;
};

TEST_F(UmsatzListTest, ExportsWriteTheListAsShownWithExactBytes) {
  using D = store::CDatum;
  // Between them the rows hold what the formats must treat differently: a semicolon, an ampersand,
  // umlauts, quotes, a text that looks like markup, a new booking and a negative amount.
  AddBookings({{giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni", 4, true},
               {giro_, D(2, 6, 2024), 100, "M\xFCller & S\xF6hne", "Miete; Juni"},
               {giro_, D(3, 6, 2024), 100, "Say \"<b>hi\"", "x"}});
  Fill({1, 2, 3, 7});

  ASSERT_TRUE(list_.ExportText(Path("umsatz.txt")));
  const std::string text = ReadFile(Path("umsatz.txt"));
  EXPECT_EQ(0u, text.find("Datum;Rubrik;Auftraggeber/Verwendung;Betrag\r\n"));
  // In the plain text file the semicolon inside the purpose becomes a comma, and the line break
  // between partner and purpose becomes a space.
  EXPECT_NE(std::string::npos, text.find("\r\n01.06.2024;Miete;\"Vermieter GmbH Miete, Juni\";-750.00 EUR\r\n"));
  // A booking without a group leaves its category empty, hence the two semicolons in a row; the
  // quotes in the name are doubled.
  EXPECT_NE(std::string::npos, text.find("\r\n03.06.2024;;\"Say \"\"<b>hi\"\" x\";1.00 EUR\r\n"));

  ASSERT_TRUE(list_.ExportCsv(Path("umsatz.csv")));
  const std::string csv = ReadFile(Path("umsatz.csv"));
  EXPECT_EQ(0u, csv.find("\"Datum\";\"Rubrik\";\"Auftraggeber/Verwendung\";\"Betrag\"\r\n"));
  // In the quoted file the purpose keeps its semicolon, as the quotes already hold the field
  // together.
  EXPECT_NE(std::string::npos,
            csv.find("\r\n\"01.06.2024\";\"Miete\";\"Vermieter GmbH Miete; Juni\";\"-750.00 EUR\"\r\n"));
  EXPECT_NE(std::string::npos, csv.find("\"Say \"\"<b>hi\"\" x\""));

  ASSERT_TRUE(list_.ExportHtml(Path("umsatz.html"), "Konto <1> & Co"));
  const std::string html = ReadFile(Path("umsatz.html"));
  EXPECT_NE(std::string::npos, html.find("<title>\r\nKonto &lt;1&gt; &amp; Co\r\n</title>"));
  EXPECT_NE(std::string::npos, html.find("<tr bgcolor=#20a0f0>\r\n<td align=center>"));
  // The newest booking is row 0 and therefore stands on the lighter grey.
  EXPECT_NE(std::string::npos, html.find("<tr bgcolor=#f9f9f9>\r\n<td valign=top align=left><font size=2 "
                                         "face=\"Ms Sans Serif,Arial\" color=#000000>03.06.2024</font></td>"));
  // The 1 June booking is new, so its date is bold, though the exported text itself shows no
  // prefix.
  EXPECT_NE(std::string::npos, html.find("<td valign=top align=left><font size=2 face=\"Ms Sans Serif,Arial\" "
                                         "color=#000000><b>01.06.2024</b></font></td>"));
  EXPECT_NE(std::string::npos, html.find("M\xFCller &amp; S\xF6hne<br>Miete; Juni"));
  EXPECT_NE(std::string::npos, html.find("Say \"&lt;b&gt;hi\"<br>x"));
  // The page writes red as df0000, which differs from the kUmsatzRed used for painting.
  EXPECT_NE(std::string::npos, html.find("<td valign=top align=right><font size=2 face=\"Ms Sans Serif,Arial\" "
                                         "color=#df0000>-750.00 EUR</font></td>"));
  EXPECT_TRUE(html.ends_with("</tr>\r\n</table></p>\r\n</body>\r\n</html>\r\n"));
}

// The sender chooses name and purpose of an incoming transfer: in the text and
// CSV files neither can start a formula nor split a row; amounts stay numbers.
TEST_F(UmsatzListTest, BankTextsNeverStartAFormulaInTheTextExports) {
  using D = store::CDatum;
  // The partner names begin with "=", "@", "-" and a quote in front of "="; the purposes add a
  // carriage return and a tab followed by "=".
  AddBookings({{giro_, D(1, 6, 2024), 100, "=HYPERLINK(\"http://x\")", "a\rb"},
               {giro_, D(2, 6, 2024), -100, "@SUMME(1)", "x"},
               {giro_, D(3, 6, 2024), 100, "-2+3", "x"},
               {giro_, D(4, 6, 2024), 100, "\"=HYPERLINK(\"\"http://x\"\")\"", "\t=1"}});
  Fill({1, 3, 7});
  ASSERT_TRUE(list_.ExportText(Path("umsatz.txt")));
  const std::string text = ReadFile(Path("umsatz.txt"));
  EXPECT_EQ("Datum;Auftraggeber/Verwendung;Betrag\r\n"
            "04.06.2024;\"'\"\"=HYPERLINK(\"\"\"\"http://x\"\"\"\")\"\" \t=1\";1.00 EUR\r\n"
            "03.06.2024;'-2+3 x;1.00 EUR\r\n"
            "02.06.2024;'@SUMME(1) x;-1.00 EUR\r\n"
            "01.06.2024;\"'=HYPERLINK(\"\"http://x\"\") a b\";1.00 EUR\r\n",
            text);
  // What a spreadsheet reads: three cells a row, none a formula.
  using Rows = std::vector<std::vector<std::string>>;
  // Reading undoes one layer of doubling, so the four quotes of the 4 June row become the two that
  // the booking holds.
  EXPECT_EQ((Rows{{"Datum", "Auftraggeber/Verwendung", "Betrag"},
                  {"04.06.2024", "'\"=HYPERLINK(\"\"http://x\"\")\" \t=1", "1.00 EUR"},
                  {"03.06.2024", "'-2+3 x", "1.00 EUR"},
                  {"02.06.2024", "'@SUMME(1) x", "-1.00 EUR"},
                  {"01.06.2024", "'=HYPERLINK(\"http://x\") a b", "1.00 EUR"}}),
            testsupport::ReadCsv(text));
  ASSERT_TRUE(list_.ExportCsv(Path("umsatz.csv")));
  const std::string csv = ReadFile(Path("umsatz.csv"));
  EXPECT_NE(std::string::npos, csv.find("\r\n\"01.06.2024\";\"'=HYPERLINK(\"\"http://x\"\") a b\";\"1.00 EUR\"\r\n"));
  EXPECT_NE(std::string::npos, csv.find("\r\n\"02.06.2024\";\"'@SUMME(1) x\";\"-1.00 EUR\"\r\n"));
}

TEST_F(UmsatzListTest, TheHtmlFooterKeepsItsMarkupAndAnEmptyListKeepsItsHeaders) {
  Fill({1, 3, 7});
  lists::ColumnStrip footer;
  footer.SetColumnCount(3);
  // The markup must arrive in the page unescaped. Format 2 aligns this cell right, while column 0
  // has no text and stays left.
  footer.SetColumnText(1, "<b>Aktueller Saldo:    1234.56 EUR");
  footer.SetColumnFormat(1, 2);
  list_.FooterStrip = &footer;
  ASSERT_TRUE(list_.ExportHtml(Path("leer.html"), "Titel"));
  const std::string html = ReadFile(Path("leer.html"));
  // Body cells are the ones that begin with "<td valign=top", so none may appear when no booking
  // was added.
  EXPECT_EQ(std::string::npos, html.find("<td valign=top"));
  EXPECT_NE(std::string::npos, html.find("<tr bgcolor=#e0e0e0>\r\n<td align=left>&nbsp;<font size=2 face=\"Ms Sans "
                                         "Serif,Arial\" color=#000000></font>&nbsp;</td>\r\n<td align=right>&nbsp;"
                                         "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000><b>Aktueller "
                                         "Saldo:    1234.56 EUR</font>&nbsp;</td>"));
  ASSERT_TRUE(list_.ExportText(Path("leer.txt")));
  EXPECT_EQ("Datum;Auftraggeber/Verwendung;Betrag\r\n", ReadFile(Path("leer.txt")));
  ASSERT_TRUE(list_.ExportCsv(Path("leer.csv")));
  EXPECT_EQ("\"Datum\";\"Auftraggeber/Verwendung\";\"Betrag\"\r\n", ReadFile(Path("leer.csv")));
}

TEST_F(UmsatzListTest, AFailedExportWritesNothingAndSaysWhy) {
  Fill({1, 3, 7});
  // The folder "fehlt" is never created, so there is no place to write the file.
  const std::string missing = (folder_.Root() / "fehlt" / "umsatz.csv").string();
  platform::FileError error;
  EXPECT_FALSE(list_.ExportCsv(missing, &error));
  EXPECT_EQ(missing, error.path);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A folder under the target's name makes the write fail in another way: the place exists but
  // cannot become a file.
  std::filesystem::create_directory(Path("ordner.html"));
  // These calls pass no error object, so failure must also work without one.
  EXPECT_FALSE(list_.ExportHtml(Path("ordner.html"), "x"));
  EXPECT_FALSE(list_.ExportText(missing));
}

TEST_F(UmsatzListTest, RowsPaintInTheirColours) {
  using D = store::CDatum;
  // The note's literal is split after \xFC because the "f" that follows is a hex digit and would
  // otherwise be read as part of the escape.
  AddBookings({{giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni", 4, true},
               {giro_, D(2, 6, 2024), 100, "Arbeitgeber", "Lohn", -1, false, false, "gepr\xFC" "ft"},
               {giro_, D(3, 6, 2024), 2500, "Bank", "Zins"}});
  Fill({1, 3, 5, 7});
  list_.view()->SetRowHeight(RowHeight(2, 0));
  // Four columns of 140 fill the image's 560 pixels: the note spans x 280 to 420 and the amount
  // 420 to 560. The checks below also count on rows 36 pixels high, which start at y 0, 36 and 72.
  for (int c = 0; c < 4; ++c) list_.model().SetShownWidth(c, 140);
  QImage img(560, 3 * 36, QImage::Format_RGB32);
  list_.Render(&img);
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("umsatz_list_scheme0"))));
  // Rows newest first: 03.06 (even), 02.06 (odd), 01.06 (even, new, red).
  EXPECT_EQ(0xFFFFFFu, Pixel(img, 2, 2));
  // The points lie near the corners of a row, clear of text, so they show the plain fill; the one
  // at x 555 proves that it reaches the last column's end.
  EXPECT_EQ(wnd::RGB(235, 235, 235), Pixel(img, 2, 36 + 2));
  EXPECT_EQ(wnd::RGB(235, 235, 235), Pixel(img, 555, 36 + 33));
  EXPECT_TRUE(HasColour(img, wnd::Rect{420, 72, 560, 108}, kUmsatzRed));
  // The positive amount in row 0 must not be red, which shows that the colour belongs to the cell
  // and not to the column.
  EXPECT_FALSE(HasColour(img, wnd::Rect{420, 0, 560, 36}, kUmsatzRed));
  // The note is the green text, and only the 2 June booking has one.
  EXPECT_TRUE(HasColour(img, wnd::Rect{280, 36, 420, 72}, kUmsatzGreen));

  // Changes one of the two row colours: rows 0 and 2 must follow it while row 1 keeps its grey.
  list_.EvenRowColor = wnd::RGB(181, 195, 229);
  list_.Render(&img);
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("umsatz_list_scheme3"))));
  EXPECT_EQ(wnd::RGB(181, 195, 229), Pixel(img, 2, 2));
  EXPECT_EQ(wnd::RGB(181, 195, 229), Pixel(img, 2, 72 + 2));
  EXPECT_EQ(wnd::RGB(235, 235, 235), Pixel(img, 2, 36 + 2));
}

// Partner and two purpose lines in a row of two: the row shows its first two
// lines whole, the second ending in an ellipsis, and nothing of the third.
TEST_F(UmsatzListTest, ARowShowsWholeLinesOnly) {
  // The older booking holds the long text and lands in row 1, below the short one.
  AddBookings({{giro_, store::CDatum(1, 6, 2024), -75000, "Vermieter GmbH", "Miete Juni\nWohnung drei links"},
               {giro_, store::CDatum(2, 6, 2024), -100, "Kiosk", "Zeitung"}});
  Fill({1, 3, 7});
  const int row_height = RowHeight(2, 0);
  list_.view()->SetRowHeight(row_height);
  for (int c = 0; c < 3; ++c) list_.model().SetShownWidth(c, 180);
  QImage img(540, 2 * row_height, QImage::Format_RGB32);
  list_.Render(&img);
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("umsatz_list_three_lines"))));
  // Read after Render, because LineHeight stays 0 until a row has been drawn.
  const int line = list_.LineHeight;
  ASSERT_GT(line, 0);
  // Makes sure that the cell really holds three lines; otherwise the empty space checked below
  // would prove nothing.
  ASSERT_EQ("Vermieter GmbH\nMiete Juni\nWohnung drei links", list_.GetDisplayText(1, 1));
  // Row 1 (newest first): the purpose column from x 180 to 360.
  const int top = row_height + 4;
  const wnd::COLORREF odd = wnd::RGB(235, 235, 235);
  // Looks at y0 up to but not including y1, over the purpose column's full width, for anything
  // other than the odd row's fill.
  auto only_background = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 180; x < 360; ++x)
        if (Pixel(img, x, y) != odd) return false;
    return true;
  };
  // Lines one and two must have left ink. From the end of the second line down to the row's bottom
  // there must be none, not even the top of a cut-off third line.
  EXPECT_FALSE(only_background(top, top + line));
  EXPECT_FALSE(only_background(top + line, top + 2 * line));
  EXPECT_TRUE(only_background(top + 2 * line, 2 * row_height));
}

class UmsatzPrintTest : public UmsatzListTest {
 protected:
  void SetUp() override {
    UmsatzListTest::SetUp();
    pdf_ = Path("liste.pdf");
    // The output path is a static setting of CPrinter, so TearDown has to clear it or it would
    // carry over into later tests.
    CPrinter::SetPdfOutput(pdf_);
  }
  void TearDown() override { CPrinter::SetPdfOutput(""); }
  std::string pdf_;
};

TEST_F(UmsatzPrintTest, TallRowsAreNeverSplitAndThePageCountSaysSo) {
  // Five rows of 41 lines each: two never share a page, although the rows'
  // lines together would fill only four.
  std::string purpose;
  for (int i = 1; i <= 40; ++i) purpose += (i > 1 ? "\n" : "") + std::to_string(i);
  std::vector<Booking> rows;
  // All five bookings borrow the same purpose text, which stays alive beyond AddBookings. The
  // amounts run from -1.00 EUR on 1 June to -5.00 EUR on 5 June.
  for (int d = 1; d <= 5; ++d) rows.push_back({giro_, store::CDatum(d, 6, 2024), -100 * d, "", purpose.c_str()});
  AddBookings(rows);
  Fill({1, 3, 7});
  ASSERT_EQ(5, list_.GetItemCount());
  ASSERT_TRUE(list_.Print("Kontoums\xE4tze 1234567890", 0, PrintMargins{10, 10, 10, 5}, true));
  const std::string text = testsupport::PdfText(pdf_);
  EXPECT_NE(std::string::npos, text.find("Seite 1 von 5"));
  EXPECT_NE(std::string::npos, text.find("Seite 5 von 5"));
  EXPECT_EQ(std::string::npos, text.find("Seite 6"));
  // The oldest booking is the last row, so its amount must stand on page 5.
  EXPECT_NE(std::string::npos, testsupport::PdfText(pdf_, 5).find("-1.00 EUR"));
  EXPECT_TRUE(testsupport::PdfPageToPng(pdf_, 1, 60, testsupport::RenderPath("umsatz_print_page1")));
}

// The grey title band and the shading of every second row end with the last
// column; right of it the paper stays white up to the margin.
TEST_F(UmsatzPrintTest, TheTitleBandAndTheShadingEndWithTheLastColumn) {
  using D = store::CDatum;
  AddBookings({{giro_, D(1, 6, 2024), -75000, "Vermieter", "Miete"},
               {giro_, D(2, 6, 2024), 100, "Kiosk", "Zeitung"},
               {giro_, D(3, 6, 2024), 2500, "Bank", "Zins"}});
  Fill({1, 3, 7});
  ASSERT_TRUE(list_.Print("Kontoums\xE4tze", 0, PrintMargins{10, 10, 10, 5}, true));
  const std::string png = testsupport::RenderPath("umsatz_print_band");
  constexpr int kDpi = 100;
  ASSERT_TRUE(testsupport::PdfPageToPng(pdf_, 1, kDpi, png));
  QImage page(QString::fromStdString(png));
  ASSERT_FALSE(page.isNull());
  page = page.convertToFormat(QImage::Format_RGB32);

  // The right end of a fill of one grey, and its rows: the rows that hold
  // at least 200 pixels of it (so that no edge of a letter counts).
  auto right_end = [&](QRgb grey, int* top, int* bottom) {
    // Stays -1, as does *top, when no row qualifies; *bottom is then left as it was.
    int right = -1;
    *top = -1;
    for (int y = 0; y < page.height(); ++y) {
      int count = 0, row_right = -1;
      for (int x = 0; x < page.width(); ++x) {
        // Masks out the alpha byte so that only red, green and blue are compared.
        if ((page.pixel(x, y) & 0xFFFFFF) != (grey & 0xFFFFFF)) continue;
        ++count;
        row_right = x;
      }
      // At 100 dpi, 200 pixels are two inches, far wider than any stroke of a letter.
      if (count < 200) continue;
      right = std::max(right, row_right);
      if (*top < 0) *top = y;
      *bottom = y;
    }
    return right;
  };
  int band_top = 0, band_bottom = 0, shade_top = 0, shade_bottom = 0;
  const int band_right = right_end(qRgb(192, 192, 192), &band_top, &band_bottom);
  const int shade_right = right_end(qRgb(224, 224, 224), &shade_top, &shade_bottom);
  // Both greys must have been found, since a right end of -1 would make the later comparisons
  // meaningless.
  ASSERT_GT(band_right, 0);
  ASSERT_GT(shade_right, 0);
  // Ten millimetres in pixels: 10 * 100 * 10 / 254 is 39 in whole numbers.
  const int margin_right = page.width() - 10 * kDpi * 10 / 254;

  // The last column's title stands inside the band.
  const std::string title = list_.model().GetColumnTitle(list_.model().ColumnCount() - 1);
  // A title without a space is taken whole, because npos + 1 wraps round to 0.
  const std::string last_word = title.substr(title.rfind(' ') + 1);
  double title_right = -1;
  for (const testsupport::PdfWord& w : testsupport::PdfWords(pdf_)) {
    // Word positions are in points, 72 to the inch, so an x1 of 360 is pixel 500 at 100 dpi.
    if (w.page == 1 && w.text == last_word) title_right = w.x1 * kDpi / 72.0;
  }
  ASSERT_GT(title_right, 0) << last_word;
  // The band must reach past the last title yet stop more than 20 pixels short of the margin, so a
  // band drawn over the full width fails. The shading may differ from it by two pixels at most.
  EXPECT_GT(band_right, int(title_right));
  EXPECT_LT(band_right, margin_right - 20);
  EXPECT_LE(std::abs(shade_right - band_right), 2);
  const int middle = (band_top + band_bottom) / 2;
  // Starts three pixels past the band, so that a soft edge is not taken for a fill.
  for (int x = band_right + 3; x < margin_right; ++x) {
    ASSERT_EQ(0xFFFFFFu, page.pixel(x, middle) & 0xFFFFFF) << x;
  }
}

TEST_F(UmsatzPrintTest, AnEmptyListPrintsNothing) {
  Fill({1, 3, 7});
  // Print must refuse before any output begins, so no PDF file may appear either.
  EXPECT_FALSE(list_.Print("x", 0, PrintMargins{}, true));
  EXPECT_FALSE(std::filesystem::exists(pdf_));
}

TEST(UmsatzPrintLayout, PagesBreakBeforeARowThatWouldReachTheBottom) {
  // The result lists the first row of each page. Two rows of 6 make 12, more than 10, so each row
  // gets its own page.
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), PaginateRows({6, 6, 6, 6, 6}, 10, 0));
  // Two rows of 5 fill the 10 exactly and still share a page; the third starts the next one.
  EXPECT_EQ((std::vector<int>{0, 2}), PaginateRows({5, 5, 5}, 10, 0));
  // 5 and 4 would fit into 10, but the 2 given as last argument brings them to 11, so the second
  // row moves on.
  EXPECT_EQ((std::vector<int>{0, 1}), PaginateRows({5, 4}, 10, 2));
  // A row taller than the page still gets a page of its own, with no empty page before it.
  EXPECT_EQ((std::vector<int>{0, 1}), PaginateRows({20, 3}, 10, 0));
  EXPECT_TRUE(PaginateRows({}, 10, 0).empty());
}

}  // namespace
}  // namespace transactions
