/*
 * Checks the exports at three levels: exact bytes of a page and of both text forms, the fields a
 * CSV reader gets back from them, and the files left on disk. One fixture with every row kind
 * serves the byte-exact tests, while the others build small lists around one difficult text. The
 * file tests work in scratch folders and look at what remains after a failed write as well as at
 * the return value.
 */
#include "lists/list_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "lists/list_markup.h"
#include "tests/support/csv_reader.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/testdata.h"

namespace lists {
namespace {

// A markup list with every row kind, prefixes, a percentage and "&" in texts.
ListModel MarkupFixture() {
  ListModel m;
  m.SetColumnCount(3);
  m.SetColumn(0, "Datum", LVCFMT_LEFT, kColDateAsc);
  m.SetColumn(1, "Betrag;EUR", LVCFMT_RIGHT, kColNumberAsc);
  m.SetColumn(2, "Anteil", LVCFMT_CENTER, kColText);
  // The prefix is in capitals here and in small letters in the next row; the expected page shows
  // both recognised.
  m.InsertRow("<GROUP>Wohnen & Leben", -1);
  // A group row spans the table in HTML, so this text is missing there, while the text exports
  // still write it.
  m.PutCellText(0, 1, "ignored");
  m.InsertRow("<subgroup>Miete <2026>", -1);
  int r = m.InsertRow("01.02.2026", -1);
  m.PutCellText(r, 1, "<b><red>-750,00");
  m.PutCellText(r, 2, "<proz>75");
  m.InsertRow("<line>", -1);
  r = m.InsertRow("", -1);
  // The empty first cell makes this row a blank spacer in HTML; the text exports keep the cell.
  m.PutCellText(r, 1, "not shown");
  r = m.InsertRow("<tab>15.02.2026", -1);
  m.PutCellText(r, 1, "<green>12,50 \"EUR\"");
  // The HTML export does not take "<icon>" off, so the page shows it escaped, whereas the display
  // text in the CSV test is just "3".
  m.PutCellText(r, 2, "<icon>3");
  return m;
}

// Spelled out instead of using kHtmlFont, so that a change to the constant fails the test. As a
// macro it joins with the string literals around it.
#define FONT "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>"

TEST(ListExport, HtmlPageIsByteExact) {
  ListModel m = MarkupFixture();
  ColumnStrip footer;
  footer.SetColumnCount(3);
  footer.SetColumnText(1, "-737.50 EUR & mehr");
  // Strip codes 2 and 1 have to come out as right and center. Column 0 keeps its default, which
  // gives left.
  footer.SetColumnFormat(1, 2);
  footer.SetColumnFormat(2, 1);
  const std::string expected =
      "<html>\r\n<head>\r\n<meta charset=\"windows-1252\">\r\n"
      "<title>\r\nMiete &amp; &lt;Nebenkosten&gt;\r\n</title>\r\n</head>\r\n<body>\r\n<p align=center>\r\n"
      FONT "<b>Miete &amp; &lt;Nebenkosten&gt;</b></font></p>\r\n"
      "<p align=center><table border=0 cellpadding=2 cellspacing=1>\r\n"
      "<tr bgcolor=#e0e0e0>\r\n"
      "<td align=center>" FONT "Datum</font></td>\r\n"
      "<td align=center>" FONT "Betrag;EUR</font></td>\r\n"
      "<td align=center>" FONT "Anteil</font></td>\r\n"
      "</tr>\r\n"
      "<tr bgcolor=#90c0f0><td colspan=3>&nbsp;<b>" FONT "Wohnen &amp; Leben</font></b></td></tr>\r\n"
      "<tr bgcolor=#f0f0f0><td colspan=3>&nbsp;" FONT "Miete &lt;2026&gt;</font></td></tr>\r\n"
      "<tr bgcolor=#f0f0f0>\r\n"
      "<td align=left>&nbsp;" FONT "01.02.2026</font>&nbsp;</td>\r\n"
      "<td align=right>&nbsp;<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000><b>-750,00</b></font>&nbsp;</td>\r\n"
      "<td align=center>&nbsp;" FONT "75%</font>&nbsp;</td>\r\n"
      "</tr>\r\n"
      "<tr bgcolor=#f0f0f0><td colspan=3><hr size=1 color=#000000></td></tr>\r\n"
      "<tr><td colspan=3>&nbsp;</td></tr>\r\n"
      "<tr bgcolor=#f0f0f0>\r\n"
      "<td align=left>&nbsp;" FONT "15.02.2026</font>&nbsp;</td>\r\n"
      "<td align=right>&nbsp;<font size=2 face=\"Ms Sans Serif,Arial\" color=#20c080>12,50 \"EUR\"</font>&nbsp;</td>\r\n"
      "<td align=center>&nbsp;" FONT "&lt;icon&gt;3</font>&nbsp;</td>\r\n"
      "</tr>\r\n"
      "<tr bgcolor=#e0e0e0>\r\n"
      "<td align=left>&nbsp;" FONT "</font>&nbsp;</td>\r\n"
      "<td align=right>&nbsp;" FONT "-737.50 EUR &amp; mehr</font>&nbsp;</td>\r\n"
      "<td align=center>&nbsp;" FONT "</font>&nbsp;</td>\r\n"
      "</tr>\r\n"
      "</table></p>\r\n</body>\r\n</html>\r\n";
  std::string page = HtmlExportBytes(m, "Miete & <Nebenkosten>", &footer);
  EXPECT_EQ(expected, page);

  // Without a strip the table ends after the last row.
  std::string bare = HtmlExportBytes(m, "T", nullptr);
  // The title row has the same background colour, so the search includes the start of a footer
  // cell; title cells are centred and have no "&nbsp;".
  EXPECT_EQ(std::string::npos, bare.find("<tr bgcolor=#e0e0e0>\r\n<td align=left>&nbsp;"));
  EXPECT_NE(std::string::npos, bare.find("</tr>\r\n</table></p>\r\n"));
}

// Puts tags into each place that takes outside text: the page title, a column title, an ordinary
// cell and a group heading.
TEST(ListExport, OutsideTextNeverBecomesMarkup) {
  ListModel m;
  m.SetColumnCount(1);
  m.SetColumn(0, "<script>", LVCFMT_LEFT, kColText);
  // The leading "<b>" is a real prefix and makes the cell bold; only what follows it must be
  // escaped.
  m.InsertRow("<b><img src=x onerror=alert(1)>", -1);
  m.InsertRow("<group><script>alert(1)</script>", -1);
  std::string page = HtmlExportBytes(m, "</title><script>", nullptr);
  // Searched without the closing bracket, so a tag with attributes would be found too. The escaped
  // form begins with "&lt;" and does not match.
  EXPECT_EQ(std::string::npos, page.find("<script"));
  EXPECT_EQ(std::string::npos, page.find("<img"));
  EXPECT_NE(std::string::npos, page.find("&lt;img src=x onerror=alert(1)&gt;"));
}

TEST(ListExport, CsvVariantsAreByteExact) {
  ListModel m = MarkupFixture();
  // Removes the markup prefixes before the guard sees the text. With "<b><red>" still in front,
  // "-750,00" would not be judged by its own first character.
  DisplayTextFn text = [&](int r, int c) { return MarkupDisplayText(m.CellText(r, c)); };
  // The title's semicolon becomes a comma, which then forces the quotation marks. The "<proz>"
  // cell has an empty display text, and the separator row comes out as three empty fields, ";;".
  EXPECT_EQ(
      "Datum;\"Betrag,EUR\";Anteil\r\n"
      "Wohnen & Leben;ignored;\r\n"
      "Miete <2026>;;\r\n"
      "01.02.2026;\"-750,00\";\r\n"
      ";;\r\n"
      ";not shown;\r\n"
      "15.02.2026;\"12,50 \"\"EUR\"\"\";3\r\n",
      CsvExportBytes(m, text));
  // Here the title keeps its semicolon, because the enclosing quotation marks already hold the
  // field together.
  EXPECT_EQ(
      "\"Datum\";\"Betrag;EUR\";\"Anteil\"\r\n"
      "\"Wohnen & Leben\";\"ignored\";\"\"\r\n"
      "\"Miete <2026>\";\"\";\"\"\r\n"
      "\"01.02.2026\";\"-750,00\";\"\"\r\n"
      "\"\";\"\";\"\"\r\n"
      "\"\";\"not shown\";\"\"\r\n"
      "\"15.02.2026\";\"12,50 \"\"EUR\"\"\";\"3\"\r\n",
      CsvQuotedExportBytes(m, text));
}

TEST(ListExport, TextCellsThatWouldStartAFormulaGetAnApostrophe) {
  struct Case {
    const char* text;
    const char* written;
  };
  // A sign alone does not decide: "-2+3" and "-A1" contain characters no amount has, and "-" and
  // "- EUR" have no digit, so all four are marked. "-1.234,56 \x80" passes once its unit and sign
  // are off.
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
      {"+1+1", "'+1+1"},
      {"-2+3", "'-2+3"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"\t=1", "'\t=1"},
      {"\r=1", "' =1"},
      {"-A1", "'-A1"},
      {"=1", "'=1"},
      {"=-1,5", "'=-1,5"},
      {"\"=HYPERLINK(\"\"http://x\"\")\"", "'\"=HYPERLINK(\"\"http://x\"\")\""},
      {"\"", "'\""},
      {"-", "'-"},
      {"- EUR", "'- EUR"},
      // The program's own numbers and ordinary texts stay as they are.
      {"-750,00", "-750,00"},
      {"-0.99 EUR", "-0.99 EUR"},
      {"+12,5%", "+12,5%"},
      {"-1.234,56 \x80", "-1.234,56 \x80"},
      {"01.02.2026", "01.02.2026"},
      {"Miete = hoch", "Miete = hoch"},
      {"", ""},
      // No line break splits a row.
      {"Zeile\r\nzwei\rdrei\nvier", "Zeile  zwei drei vier"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.written, CsvCellText(c.text));
  }
  ListModel m;
  m.SetColumnCount(2);
  m.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
  m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
  const int r = m.InsertRow("=1+1\r\nx", -1);
  m.PutCellText(r, 1, "-5,00");
  // With no text function the model's own texts are used. The two blanks come from CR and LF, and
  // "-5,00" is quoted for its comma, not for its sign.
  EXPECT_EQ("Name;Betrag\r\n'=1+1  x;\"-5,00\"\r\n", CsvExportBytes(m, nullptr));
  EXPECT_EQ("\"Name\";\"Betrag\"\r\n\"'=1+1  x\";\"-5,00\"\r\n", CsvQuotedExportBytes(m, nullptr));
}

// A spreadsheet that opens either file gets each cell as one field holding
// its text: a quotation mark or a tab in a plain field does not cut it or
// unquote it into a formula.
TEST(ListExport, EveryCellReadsBackAsOneFieldOfItsText) {
  // The text put into the list, then what a reader gets back from the plain and from the quoted
  // file. The two differ only where a semicolon became a comma.
  struct Case {
    const char* text;
    const char* plain;
    const char* quoted;
  };
  // In the second case the leading quotation mark brings the apostrophe, and the plain form then
  // turns ";" into ",". Read back, that is '"=1",=2 as a single field.
  const Case cases[] = {
      {"\"=HYPERLINK(\"\"http://x\"\")\"", "'\"=HYPERLINK(\"\"http://x\"\")\"",
       "'\"=HYPERLINK(\"\"http://x\"\")\""},
      {"\"=1\";=2", "'\"=1\",=2", "'\"=1\";=2"},
      {"Say \"hi\"", "Say \"hi\"", "Say \"hi\""},
      {"\"", "'\"", "'\""},
      {"a\tb", "a\tb", "a\tb"},
      {"a\t=1", "a\t=1", "a\t=1"},
      {"Miete; Juni", "Miete, Juni", "Miete; Juni"},
      {"12,50 \"EUR\"", "12,50 \"EUR\"", "12,50 \"EUR\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ListModel m;
    m.SetColumnCount(3);
    m.SetColumn(0, "Name \"kurz\"", LVCFMT_LEFT, kColText);
    m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
    m.SetColumn(2, "Notiz", LVCFMT_LEFT, kColText);
    const int r = m.InsertRow(c.text, -1);
    m.PutCellText(r, 1, "-5,00");
    // The fixed last column exposes a cut: if the first cell fell into two fields, the row would
    // read back with more than three.
    m.PutCellText(r, 2, "x");
    using Rows = std::vector<std::vector<std::string>>;
    EXPECT_EQ((Rows{{"Name \"kurz\"", "Betrag", "Notiz"}, {c.plain, "-5,00", "x"}}),
              testsupport::ReadCsv(CsvExportBytes(m, nullptr)));
    EXPECT_EQ((Rows{{"Name \"kurz\"", "Betrag", "Notiz"}, {c.quoted, "-5,00", "x"}}),
              testsupport::ReadCsv(CsvQuotedExportBytes(m, nullptr)));
  }
  // A plain field is quoted only where it must be.
  EXPECT_EQ("\"a\"\"b\"", CsvPlainField("a\"b"));
  EXPECT_EQ("\"a\tb\"", CsvPlainField("a\tb"));
  EXPECT_EQ("\"a,b\"", CsvPlainField("a;b"));
  // A blank alone is no reason to quote.
  EXPECT_EQ("a b", CsvPlainField("a b"));
}

// An import set to split at semicolons and commas (and tabs) finds no cell
// that starts a formula in either file: a field that holds a comma, as a
// semicolon becomes in the plain file, is quoted, so no piece of it stands
// alone.
TEST(ListExport, NoCellStartsAFormulaWhenSplitAtCommasToo) {
  // "Kauf;=1+1;-5" is the critical one: the plain file holds "Kauf,=1+1,-5", and without quotation
  // marks a split at commas would yield a cell "=1+1".
  const char* const texts[] = {"=1+1;-5", "Kauf;=1+1;-5", "Kauf,@SUM(A1)", "a\t+1", "Miete; Juni", "-750,00"};
  // What the guard would mark, which holds every formula start.
  const auto formula = [](const std::string& cell) { return CsvCellText(cell) != cell; };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    ListModel m;
    m.SetColumnCount(3);
    m.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    m.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColNumberAsc);
    m.SetColumn(2, "Notiz", LVCFMT_LEFT, kColText);
    const int r = m.InsertRow(text, -1);
    m.PutCellText(r, 1, "-5,00");
    // The same text stands first and last in the row, so both the start and the end of a line are
    // covered.
    m.PutCellText(r, 2, text);
    for (const std::string& bytes : {CsvExportBytes(m, nullptr), CsvQuotedExportBytes(m, nullptr)}) {
      SCOPED_TRACE(bytes);
      // The second argument makes the reader split at commas as well as at semicolons.
      for (const auto& row : testsupport::ReadCsv(bytes, ";,")) {
        for (const std::string& cell : row) EXPECT_FALSE(formula(cell)) << cell;
      }
    }
  }
}

TEST(ListExport, FileIsReplacedWholeOrNotAtAll) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "bericht.html").string();
  ASSERT_TRUE(WriteExportFile(path, "old"));
  // The second write meets an existing file, so this covers replacing and not just creating.
  ASSERT_TRUE(WriteExportFile(path, "new\r\n"));
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ("new\r\n", got.str());
  // A folder that does not exist: failure, and nothing left behind.
  platform::FileError error;
  EXPECT_FALSE(WriteExportFile((dir.path() / "fehlt" / "x.csv").string(), "x", &error));
  EXPECT_NE(platform::kFileNone, error.cause);
  EXPECT_NE(std::string::npos, error.path.find("fehlt"));
  // A target that is a folder: the rename fails, the temporary file is gone.
  std::filesystem::create_directory(dir.path() / "ordner");
  EXPECT_FALSE(WriteExportFile((dir.path() / "ordner").string(), "x"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
  // Only bericht.html may remain. The folder "ordner" is not a regular file, so a count of 2 would
  // mean a temporary file was left behind.
  EXPECT_EQ(1, files);
}

// A write that fails half-way leaves the previous export whole: an export
// written in place would leave it cut.
TEST(ListExport, WriteThatFailsHalfWayKeepsTheOldExport) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "umsaetze.csv").string();
  // Written before the limit is set, so its 3000 bytes may exceed the 1000 allowed later.
  const std::string old(3000, 'a');
  ASSERT_TRUE(WriteExportFile(path, old));
  // Starts as true so that only an actual false from the write can satisfy the check after the
  // block.
  bool written = true;
  {
    // The limit lies below the 5000 bytes of the new export, so the write has to fail. The block
    // ends the limit object before the results are read.
    testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.IsSet());
    written = WriteExportFile(path, std::string(5000, 'b'));
  }
  EXPECT_FALSE(written);
  std::ifstream in(path, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(old, got.str());
  // Counts every entry in the folder: the old export and no temporary file beside it.
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

// A link placed at the temporary names a writer might guess is never
// followed: its target keeps its bytes.
TEST(ListExport, LinkBesideTheExportIsNeverFollowed) {
  testsupport::ScratchDir dir;
  const std::filesystem::path victim = dir.path() / "fremd.txt";
  // The unnamed stream is destroyed at the end of the statement, so the bytes are in the file
  // before the links are made.
  std::ofstream(victim) << "fremd";
  const std::string path = (dir.path() / "bericht.html").string();
  // Two guessable names, one with the process id and one without, both pointing at the file that
  // must not change.
  std::filesystem::create_symlink(victim, path + ".tmp" + std::to_string(::getpid()));
  std::filesystem::create_symlink(victim, path + ".tmp");
  // The export has to succeed despite the links; refusing to write would not be enough.
  ASSERT_TRUE(WriteExportFile(path, "<html>"));
  std::ifstream in(victim, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ("fremd", got.str());
  struct stat st {};
  ASSERT_EQ(0, ::stat(path.c_str(), &st));
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(0600u, st.st_mode & 0777);  // an export holds bank data
}

}  // namespace
}  // namespace lists
