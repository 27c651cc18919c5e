/*
 * Checks CPrintDoc from measuring and wrapping text to preview, PDF export and printing. The plain
 * tests compare numbers, items and pixels in memory; those on the PrintDocFiles fixture write
 * pictures and documents into a scratch directory and examine the results, partly with pdfinfo and
 * pdftotext. Print jobs are turned into PDF files by static settings of CPrinter, which a test has
 * to clear again because they would carry over into later tests. The default file chooser is
 * static as well and needs the same care.
 */
#include "controls/print_doc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/printer.h"

namespace controls {
namespace {

using wnd::RGB;

// Binary mode keeps the PDF's line ends and stream bytes unchanged. A file that can't be opened
// gives an empty string, so the searches that follow fail instead of the reading.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search goes on one character after each hit, so overlapping hits count: "aa" is found twice
// in "aaa".
size_t Count(std::string_view hay, std::string_view needle) {
  size_t n = 0;
  for (size_t pos = hay.find(needle); pos != std::string_view::npos; pos = hay.find(needle, pos + 1)) ++n;
  return n;
}

// Each page's content, decoded from the built file's ASCII85 streams.
std::string AllPageContent(const pdf::CPdfDocument& pdf) {
  std::string all;
  for (const std::string& page : pdf.Pages()) all += page;
  return all;
}

TEST(CPrintDocMeasure, WidthsAndHeightsFromTheHelveticaTables) {
  // "Summe" regular: 667 + 556 + 833 + 833 + 556 = 3445 units.
  EXPECT_EQ(3445, CPrintDoc::TextUnits("Summe", false));
  EXPECT_EQ(3445 * 12 * 354 / 100000, CPrintDoc::TextWidth("Summe", 12, false));  // 146
  // 3.445 x 12 x 3.5278 is 145.8, cut to 145: one less than the coarser factor of 3.54 gives
  // above.
  EXPECT_EQ(145, CPrintDoc::TextWidthExact("Summe", 12, false));
  EXPECT_EQ(2000, CPrintDoc::TextUnits("\xE4\xFC\xF6\x80", true)) << "bytes above 127 count 500";
  EXPECT_EQ(49, CPrintDoc::LineHeight(12));  // (12 + 2) x 3.5278
  EXPECT_EQ(35, CPrintDoc::LineHeight(9));   // (9 + 1) x 3.5278

  Rect r{100, 0, 100, 0};
  // The result is the height of both lines, and r.right is moved out from 100 to 245 to hold the
  // wider one.
  EXPECT_EQ(2 * 49, CPrintDoc::MeasureText("ab\r\nSumme", &r, 12, false));
  EXPECT_EQ(100 + int(3445 / 1000.0 * 12 * 3.5278), r.right) << "the longer line";

  // The five letter widths add up to 3445 units, which is 121 tenths at 10 points and a mean of 24
  // per letter. The height of 42 is (10 + 2) x 3.5278, cut.
  EXPECT_EQ((wnd::Size{int((667 + 667 + 722 + 722 + 667) * 10 * 35.4 / 10000) / 5, 42}), CPrintDoc::GetCharCell(10, false));
  EXPECT_EQ((wnd::Size{5, 5}), CPrintDoc::GetCharCell(1, false)) << "at least 5 each";
}

TEST(CPrintDocMeasure, BreakLinesEndsWordsAfterSpacesAndSigns) {
  std::vector<std::pair<std::string, int>> lines;
  // Limit 4000 less two spaces (556): "aa " is 1390, "bb-" 1445, "cc" 1000;
  // a line breaks when it would reach the limit.
  EXPECT_EQ(2, CPrintDoc::BreakLines("aa bb-cc", 4000, &lines, true, false));
  EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"aa bb-", 2835}, {"cc", 1000}}), lines);
  EXPECT_EQ(2, CPrintDoc::BreakLines("aa bb-cc", 4391, &lines, true, false)) << "3835 reaches 4391 - 556";
  EXPECT_EQ(1, CPrintDoc::BreakLines("aa bb-cc", 4392, &lines, true, false));
  // With the first flag off the width is ignored: 3835 units stay on one line in spite of the
  // limit of 3000.
  EXPECT_EQ(1, CPrintDoc::BreakLines("aa bb-cc", 3000, &lines, false, false));
  EXPECT_EQ("aa bb-cc", lines[0].first);
  // The limit is too large to matter, so the line ends alone divide the text; CR LF counts as one
  // end, just like a bare LF.
  EXPECT_EQ(3, CPrintDoc::BreakLines("eins\r\nzwei\nx", 100000, &lines, true, false));
  EXPECT_EQ("zwei", lines[1].first);
  // A line feed after a too long word stores line and word as two lines.
  EXPECT_EQ(2, CPrintDoc::BreakLines("aa bbbbb\n", 3500, &lines, true, false));
  EXPECT_EQ("aa ", lines[0].first);
  EXPECT_EQ("bbbbb", lines[1].first);

  // MeasureWrapped converts the width into units before it breaks: 300 tenths
  // at 10 points are 847 units, far more than "Summe Summe" needs per word.
  EXPECT_EQ(2 * CPrintDoc::LineHeight(10), CPrintDoc::MeasureWrapped("Summe Summe", Rect{0, 0, 150, 0}, 10, false));
  EXPECT_EQ(CPrintDoc::LineHeight(10), CPrintDoc::MeasureWrapped("Summe Summe", Rect{0, 0, 300, 0}, 10, false));
}

TEST(CPrintDocMeasure, WrapTextJoinsWordsBySpaces) {
  std::vector<std::pair<std::string, int>> lines;
  const int summe = CPrintDoc::TextWidth("Summe", 10, false);  // 121
  const int a = CPrintDoc::TextWidth("A", 10, false);
  // The limit is 2 x 121 + 23 + 1 = 266 tenths, enough for two words and the space between them
  // but not for a third word.
  EXPECT_EQ(2, CPrintDoc::WrapText("Summe Summe Summe", &lines, 2 * summe + a + 1, 10, false));
  EXPECT_EQ("Summe Summe", lines[0].first);
  EXPECT_EQ(CPrintDoc::TextWidth("Summe Summe", 10, false), lines[0].second);
  EXPECT_EQ("Summe", lines[1].first);
  // An over-long first word comes after an empty line.
  EXPECT_EQ(2, CPrintDoc::WrapText("Summe", &lines, 10, 10, false));
  EXPECT_EQ("", lines[0].first);
  // The line feed breaks although 1000 tenths would hold the whole text, and the words after it
  // are joined again.
  EXPECT_EQ(2, CPrintDoc::WrapText("a\nb c", &lines, 1000, 10, false));
  EXPECT_EQ("b c", lines[1].first);
}

TEST(CPrintDocGeometry, FitCentresThePageAndCountsPages) {
  CPrintDoc doc;
  doc.FitToRect(Rect{0, 0, 1000, 1000});
  // The page is 2100 x 2970 tenths of a millimetre. In a square the height is the tighter side, so
  // it sets the scale.
  EXPECT_DOUBLE_EQ(1000.0 / 2970, doc.Scale());
  EXPECT_EQ((Rect{146, 0, 853, 1000}), doc.Target()) << "707 wide, 146 from the left";
  // Here the width is the tighter side: 210 / 2100 gives a scale of 0.1 and a height of 297. The
  // 1683 left over are halved to 841, which puts the top at 861.
  doc.FitToRect(Rect{10, 20, 220, 2000});
  EXPECT_EQ((Rect{10, 20 + (1980 - 297) / 2, 220, 20 + (1980 - 297) / 2 + 297}), doc.Target());
  doc.FitToRect(Rect{0, 0, 2100, 2970});
  EXPECT_EQ((Rect{0, 0, 2100, 2970}), doc.Target());
  doc.FitToRect(Rect{0, 0, 1050, 1485});
  // At a scale of 0.5 the halves are cut, not rounded: 15 gives 7, 21 gives 10 and 25 gives 12.
  EXPECT_EQ((Rect{5, 7, 10, 12}), doc.ToDevice(10, 15, 21, 25));
  // A size may shrink to nothing: 1 x 0.5 is cut to 0.
  EXPECT_EQ((wnd::Size{50, 0}), doc.ScaleSize(101, 1));

  // A document without items still counts as one page.
  EXPECT_EQ(1, doc.GetPageCount());
  doc.AddLine(0, 0, 1, 1);
  doc.AddPageBreak();
  doc.AddPageBreak();
  doc.AddLine(0, 0, 1, 1);
  EXPECT_EQ(3, doc.GetPageCount()) << "two breaks in a row make an empty page";
  // The items are line, break, break, line. Page 1 starts at item 2, the second break, and page 2
  // at item 3. A page before the first gives 0 and one after the last gives the item count, so
  // loops over a page's range need no checks of their own.
  EXPECT_EQ(0, doc.FirstItemOfPage(-1));
  EXPECT_EQ(2, doc.FirstItemOfPage(1));
  EXPECT_EQ(3, doc.FirstItemOfPage(2));
  EXPECT_EQ(4, doc.FirstItemOfPage(7));
}

TEST(CPrintDocBuild, ItemsTakeTheCurrentSettings) {
  CPrintDoc doc;
  doc.SetLineColor(RGB(1, 2, 3));
  doc.SetTextColor(RGB(4, 5, 6));
  doc.SetLineWidth(3);
  doc.SetFontName("Courier");
  // An empty text adds no item and returns null, so a caller that wants to change the returned
  // item has to test it.
  EXPECT_EQ(nullptr, doc.AddText("", Rect{}, 0, 10, 0, 0));
  const CPrintItem* text = doc.AddText("a\r\nb", Rect{1, 2, 3, 4}, wnd::DT_CENTER, 14, 1, 90);
  ASSERT_NE(nullptr, text);
  // Line ends are reduced to a bare line feed when the item is stored.
  EXPECT_EQ("a\nb", text->text);
  EXPECT_EQ(RGB(4, 5, 6), text->color);
  EXPECT_EQ("Courier", text->font_name);
  const CPrintItem* line = doc.AddLine(0, 0, 5, 5);
  EXPECT_EQ(RGB(1, 2, 3), line->color);
  EXPECT_EQ(3, line->line_width);
  // A filled rectangle takes the colour it is given, not the current line colour set above.
  EXPECT_EQ(RGB(9, 9, 9), doc.AddFilledRect(0, 0, 1, 1, RGB(9, 9, 9))->color);
  EXPECT_EQ(wnd::SRCCOPY, doc.AddImage(1, 0, 0, 1, 1)->raster_op);
  // Reset drops the items and also the settings: the next line is black and the next text is in
  // Arial again.
  doc.Reset();
  EXPECT_TRUE(doc.Items().empty());
  EXPECT_EQ(0u, doc.AddLine(0, 0, 1, 1)->color);
  EXPECT_EQ("Arial", doc.AddText("x", Rect{}, 0, 10, 0, 0)->font_name);
}

// Helpers for the tests that need real files. A failed save is recorded as a test failure, but the
// path is still returned and the test goes on. GoogleTest makes a new fixture object for each
// test, so files don't carry over from one to the next.
class PrintDocFiles : public ::testing::Test {
 protected:
  // Writes a picture of 4 x 2 pixels in one colour. Name and format are independent, so a test can
  // give a file an extension that doesn't match its content.
  std::filesystem::path Picture(const char* name, const char* format, QImage::Format kind = QImage::Format_RGB32) {
    QImage image(4, 2, kind);
    if (kind == QImage::Format_Indexed8) {
      image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
      // In an indexed picture fill takes a table position, not a colour: 1 is the blue entry.
      image.fill(1);
    } else {
      image.fill(QColor(0, 128, 255));
    }
    const auto path = dir_.path() / name;
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format));
    return path;
  }
  std::filesystem::path Save(CPrintDoc& doc, const char* name) {
    const auto path = dir_.path() / name;
    EXPECT_TRUE(doc.SaveAsPdf(path.string(), false));
    return path;
  }

  testsupport::ScratchDir dir_;
};

TEST_F(PrintDocFiles, LoadImageFindsEntriesByPathAndNeverReusesIds) {
  CPrintDoc doc;
  const auto png = Picture("Bild.png", "PNG");
  // A file that isn't there gives id 0, unlike one that exists but can't be decoded, which gets an
  // entry and an id.
  EXPECT_EQ(0, doc.LoadImage((dir_.path() / "fehlt.png").string()));
  const int id = doc.LoadImage(png.string());
  EXPECT_GE(id, 1);
  EXPECT_EQ(id, doc.LoadImage(png.string()));
  // Paths are compared with their case, so this name gets an entry of its own beside Bild.png.
  const int upper = doc.LoadImage(Picture("BILD.PNG", "PNG").string());
  EXPECT_NE(id, upper) << "another file";
  EXPECT_FALSE(doc.Images()[0]->image.isNull());
  CPrintDoc other;
  // The counter is shared by all documents, so an id taken from one document can't match a picture
  // of another by accident.
  EXPECT_GT(other.LoadImage(png.string()), id) << "ids grow across documents";
  doc.Reset();
  // Reset forgets the entries but doesn't set the counter back. The same file gets a new id, above
  // the ones given out before.
  EXPECT_GT(doc.LoadImage(png.string()), id + 1);
}

TEST_F(PrintDocFiles, EveryItemKindReachesThePdf) {
  CPrintDoc doc;
  const int jpeg = doc.LoadImage(Picture("foto.dat", "JPEG").string());
  const int png = doc.LoadImage(Picture("grafik.jpg", "PNG").string());  // misnamed: decoded
  const int indexed = doc.LoadImage(Picture("palette.bmp", "BMP", QImage::Format_Indexed8).string());
  doc.SetLineColor(RGB(255, 0, 0));
  doc.AddLine(100, 100, 2000, 100);
  doc.AddFrame(100, 200, 1000, 400);
  doc.AddFilledRect(100, 500, 500, 600, RGB(0, 0, 255));
  doc.AddFramedRect(600, 500, 1000, 600, RGB(0, 255, 0));
  doc.SetTextColor(RGB(0, 0, 128));
  doc.AddText("Kontostand (neu) 1.234,56", Rect{100, 700, 2000, 800}, wnd::DT_SINGLELINE, 12, 1, 0);
  doc.AddText("zweite Zeile\ndritte Zeile", Rect{100, 900, 2000, 1200}, wnd::DT_WORDBREAK, 10, 0, 0);
  doc.AddImage(jpeg, 100, 1300, 500, 1500);
  doc.AddImage(png, 600, 1300, 1000, 1500);
  doc.AddImage(indexed, 1100, 1300, 1500, 1500);
  doc.AddImage(0, 0, 0, 10, 10);  // a missing file's id: skipped
  doc.AddPageBreak();
  doc.AddPageBreak();
  doc.AddText("Seite zwei", Rect{100, 100, 2000, 200}, wnd::DT_SINGLELINE, 10, 0, 0);
  const auto path = Save(doc, "alles.pdf");

  const std::string out = ReadFile(path);
  // Only the true JPEG, named .dat, keeps its own compression. The PNG that is called .jpg must
  // not be counted, which shows that the content decides and not the extension.
  EXPECT_EQ(1u, Count(out, "/Filter /DCTDecode"));
  // The 1 is the highest table position, followed by the red and the blue that Picture put into
  // the table.
  EXPECT_EQ(1u, Count(out, "[ /Indexed /DeviceRGB 1 <FF0000 0000FF>]"));
  const std::string content = AllPageContent(doc.Pdf());
  EXPECT_EQ(3u, Count(content, " Do\r\n")) << "the image of id 0 draws nothing";
  // GetPageCount would say 3 for the same breaks: the empty page counts there but gets no page in
  // the PDF.
  EXPECT_EQ(2u, doc.Pdf().Pages().size()) << "two breaks in a row give one PDF page";
  // PDF colours run from 0 to 1, so a blue of 255 is written as 1.00.
  EXPECT_NE(std::string::npos, content.find("0.00 0.00 1.00 rg\r\n")) << "the filled rectangle";

  const auto info = testsupport::RunPdfTool("pdfinfo", path.string());
  EXPECT_EQ(0, info.exit_code) << info.err;
  // The tool reports damage in a file as error output, so this has to stay empty even when the
  // exit code is 0.
  EXPECT_EQ("", info.err);
  EXPECT_NE(std::string::npos, info.out.find("Pages:           2"));
  const auto text = testsupport::RunPdfTool("pdftotext", path.string());
  EXPECT_EQ("", text.err);
  // Parentheses delimit strings in PDF, so the first text also shows that they survive the
  // writing.
  for (const char* s : {"Kontostand (neu) 1.234,56", "zweite Zeile", "dritte Zeile", "Seite zwei"}) {
    EXPECT_NE(std::string::npos, text.out.find(s)) << s << " in\n" << text.out;
  }
}

TEST_F(PrintDocFiles, GuideItemsStayOutOfThePdfExceptTheirFills) {
  CPrintDoc doc;
  doc.SetLineColor(kPreviewOnlyColor);
  doc.AddLine(0, 0, 100, 100);
  doc.AddFrame(0, 0, 100, 100);
  doc.AddFilledRect(0, 0, 100, 100, kPreviewOnlyColor);
  ASSERT_TRUE(doc.ExportPdf(false));
  const std::string content = AllPageContent(doc.Pdf());
  // S is the PDF operator that strokes a path. None may appear, since the line and the frame are
  // left out.
  EXPECT_EQ(0u, Count(content, " S\r\n") + Count(content, "\r\nS\r\n"));
  // The rectangle is 100 tenths wide, which is 28 points at 595 / 2100. PDF counts y from the
  // bottom, so its lower edge is at 842 - 28 = 814.
  EXPECT_EQ("0.00 0.00 0.00 rg\r\n0 814 28 28 re\r\nf\r\n0.00 0.00 0.00 rg\r\n", content);
}

TEST_F(PrintDocFiles, AnUndecodablePictureFailsTheExportAndSavesNothing) {
  const auto broken = dir_.path() / "kaputt.png";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // LoadImage reads it.
  std::ofstream(broken) << "keine Grafik";
  CPrintDoc doc;
  std::vector<std::string> reports;
  doc.SetFailureReporter([&](const std::string& t) { reports.push_back(t); });
  const int id = doc.LoadImage(broken.string());
  EXPECT_GE(id, 1) << "the entry exists without a picture";
  EXPECT_TRUE(doc.Images()[0]->image.isNull());
  doc.AddImage(id, 0, 0, 100, 100);
  const auto target = dir_.path() / "out.pdf";
  // The bad picture makes the export fail, and SaveAsPdf returns before it opens the target file.
  EXPECT_FALSE(doc.SaveAsPdf(target.string(), false));
  EXPECT_FALSE(std::filesystem::exists(target));
  // There is one report only, although the file is used both when it is loaded and when the export
  // adds it.
  EXPECT_EQ((std::vector<std::string>{"Die Grafikdatei:\n" + broken.string() + "\nkonnte nicht geladen werden"}),
            reports);
}

TEST_F(PrintDocFiles, SaveAsPdfAsksThroughTheChooser) {
  CPrintDoc doc;
  doc.AddText("x", Rect{0, 0, 100, 100}, wnd::DT_SINGLELINE, 10, 0, 0);
  std::vector<std::string> asked;
  // An empty answer plays the user who cancels the dialog.
  std::string answer;
  doc.SetFileChooser([&](const std::string& filter, const std::string& ext, const std::string& proposal,
                         std::string* path) {
    asked = {filter, ext, proposal};
    if (answer.empty()) return false;
    *path = answer;
    return true;
  });
  // With ask set the chooser is called even though a name is given; the name then serves as the
  // proposal.
  EXPECT_FALSE(doc.SaveAsPdf("vorschlag.pdf", true)) << "cancelled";
  EXPECT_EQ((std::vector<std::string>{"*.pdf | PDF-Datei ||", "pdf", "vorschlag.pdf"}), asked);
  answer = (dir_.path() / "gewaehlt.pdf").string();
  EXPECT_TRUE(doc.SaveAsPdf("", false)) << "an empty name asks too";
  EXPECT_TRUE(std::filesystem::exists(answer));
  // Cleared so that the next call can show it asked nothing: a given name without ask is used
  // directly.
  asked.clear();
  EXPECT_TRUE(doc.SaveAsPdf((dir_.path() / "direkt.pdf").string(), false));
  EXPECT_TRUE(asked.empty());
  // The folder doesn't exist, so the build succeeds and the writing fails; the result has to
  // report that too.
  EXPECT_FALSE(doc.SaveAsPdf((dir_.path() / "fehlt" / "x.pdf").string(), false));
}

TEST_F(PrintDocFiles, DocumentsMadeAfterTheDefaultChooserIsSetAskThroughIt) {
  const std::string chosen = (dir_.path() / "standard.pdf").string();
  int asked = 0;
  // Made before the default is set, to show that a document takes the default at its creation and
  // doesn't look it up when saving.
  CPrintDoc before;
  CPrintDoc::SetDefaultFileChooser([&](const std::string&, const std::string&, const std::string&, std::string* path) {
    ++asked;
    *path = chosen;
    return true;
  });
  CPrintDoc after;
  // Taken away at once: the second document must work with the chooser it already has. The lambda
  // also refers to locals of this test and must not stay behind for later ones.
  CPrintDoc::SetDefaultFileChooser(nullptr);
  after.AddText("x", Rect{0, 0, 100, 100}, wnd::DT_SINGLELINE, 10, 0, 0);
  EXPECT_TRUE(after.SaveAsPdf("vorschlag.pdf", true));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(std::filesystem::exists(chosen));
  before.AddText("x", Rect{0, 0, 100, 100}, wnd::DT_SINGLELINE, 10, 0, 0);
  EXPECT_FALSE(before.SaveAsPdf("vorschlag.pdf", true)) << "made before: no chooser";
  EXPECT_EQ(asked, 1);
}

// A document of five pages, each with its number, a guide line and a black line.
void FivePages(CPrintDoc* doc) {
  for (int p = 1; p <= 5; ++p) {
    // A break stands between pages only, so four breaks make the five pages and none is left over
    // at the end.
    if (p > 1) doc->AddPageBreak();
    doc->AddText("Blatt " + std::to_string(p), Rect{200, 200, 2000, 300}, wnd::DT_SINGLELINE, 12, 0, 0);
    doc->SetLineColor(kPreviewOnlyColor);
    // Texts don't take the line colour, so the marker is set on the returned item.
    doc->AddText("Hilfslinie", Rect{200, 400, 2000, 500}, wnd::DT_SINGLELINE, 12, 0, 0)->color = kPreviewOnlyColor;
    doc->AddLine(200, 600, 2000, 600);
    // Back to black, or the next line would be a guide as well.
    doc->SetLineColor(0);
    doc->AddLine(200, 700, 2000, 700);
  }
}

TEST_F(PrintDocFiles, PrintingTakesTheChosenPagesAndLeavesGuidesOut) {
  const auto path = dir_.path() / "gedruckt.pdf";
  CPrinter::SetPdfOutput(path.string());
  // Stands in for the range a user would enter in the print dialog, counted from 1.
  CPrinter::SetPdfPageRange(2, 3);
  CPrintDoc doc;
  FivePages(&doc);
  doc.SetPageRanges(true);
  const bool printed = doc.Print(false, nullptr);
  // Both settings are cleared before the assertion, because a failed ASSERT leaves the test at
  // once and would pass them on to later tests.
  CPrinter::SetPdfPageRange(0, 0);
  CPrinter::SetPdfOutput("");
  ASSERT_TRUE(printed);
  const auto info = testsupport::RunPdfTool("pdfinfo", path.string());
  EXPECT_NE(std::string::npos, info.out.find("Pages:           2")) << info.out;
  const std::vector<std::string> sheets = testsupport::PdfPages(path.string());
  ASSERT_EQ(2u, sheets.size());
  EXPECT_NE(std::string::npos, sheets[0].find("Blatt 2"));
  EXPECT_NE(std::string::npos, sheets[1].find("Blatt 3"));
  for (const std::string& sheet : sheets) {
    EXPECT_EQ(std::string::npos, sheet.find("Hilfslinie")) << "guides are not printed";
  }

  // Without page ranges the range is not asked for: all five pages.
  CPrinter::SetPdfOutput(path.string());
  // The range is set again but must have no effect, since this document doesn't turn page ranges
  // on.
  CPrinter::SetPdfPageRange(2, 3);
  CPrintDoc all;
  FivePages(&all);
  EXPECT_TRUE(all.Print(true, nullptr));
  CPrinter::SetPdfPageRange(0, 0);
  CPrinter::SetPdfOutput("");
  EXPECT_NE(std::string::npos, testsupport::RunPdfTool("pdfinfo", path.string()).out.find("Pages:           5"));
}

TEST_F(PrintDocFiles, PrintPageDrawsOnePageAndRestoresTheLineMode) {
  CPrintDoc doc;
  FivePages(&doc);
  const int id = doc.LoadImage(Picture("b.png", "PNG").string());
  // Added after the last break, so the picture belongs to the fifth page, the one printed below.
  doc.AddImage(id, 200, 800, 400, 900);
  const auto path = dir_.path() / "seite.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path.string()));
  {
    // The block ends the painting before the file is examined; QPrinter completes the PDF only
    // then.
    wnd::Dc dc(&printer);
    // Pages count from 0 here, so 4 is the sheet with the text "Blatt 5".
    EXPECT_EQ(1, doc.PrintPage(dc, 4));
    // SetROP2 returns the mode that was in force, so setting the default again is a way to read
    // it.
    EXPECT_EQ(wnd::R2_COPYPEN, dc.SetROP2(wnd::R2_COPYPEN)) << "the picture's line mode is not left behind";
  }
  const auto text = testsupport::RunPdfTool("pdftotext", path.string());
  EXPECT_NE(std::string::npos, text.out.find("Blatt 5"));
  EXPECT_EQ(std::string::npos, text.out.find("Blatt 4"));
  EXPECT_EQ(std::string::npos, text.out.find("Hilfslinie"));
}

TEST(CPrintDocPreview, PaintsTheSheetGuidesAndItems) {
  CPrintDoc doc;
  doc.PageFrameColor = RGB(0, 0, 0);
  doc.SetLineColor(kPreviewOnlyColor);
  doc.AddLine(0, 1485, 2100, 1485);
  doc.SetLineColor(RGB(255, 0, 0));
  doc.AddLine(0, 2000, 2100, 2000);
  doc.AddFilledRect(300, 300, 900, 900, RGB(0, 0, 255));
  doc.AddFramedRect(1200, 300, 1800, 900, RGB(0, 200, 0));
  doc.AddText("Vorschau", Rect{300, 1000, 2000, 1200}, wnd::DT_SINGLELINE, 40, 1, 0);
  doc.AddPageBreak();
  doc.AddFilledRect(0, 2500, 2100, 2600, RGB(255, 0, 255));  // page 1: not shown

  QImage img(1000, 1000, QImage::Format_RGB32);
  // Neither white nor black, so the area beside the sheet can be told from the sheet and its
  // frame.
  img.fill(QColor(100, 100, 100));
  {
    wnd::Dc dc(&img);
    EXPECT_EQ(1, doc.PaintPreview(dc, 0, 0, 1000, 1000, 0));
  }
  // The picture is kept for looking at; the checks below read the image in memory.
  EXPECT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("print_doc_preview"))));
  auto at = [&](int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); };
  // The sheet is 1000 pixels high, starts at x = 146 and y = 0, and every checked point is worked
  // out from that. The guide at 1485 tenths, for instance, lies in row 500.
  const double s = 1000.0 / 2970;
  EXPECT_EQ(RGB(100, 100, 100), at(100, 500)) << "left of the sheet";
  EXPECT_EQ(RGB(0, 0, 0), at(146, 500)) << "the sheet's frame";
  EXPECT_EQ(RGB(255, 255, 255), at(500, 100)) << "the sheet";
  EXPECT_EQ(RGB(224, 224, 224), at(500, int(1485 * s))) << "a guide line, light grey";
  EXPECT_EQ(RGB(255, 0, 0), at(500, int(2000 * s)));
  EXPECT_EQ(RGB(0, 0, 255), at(146 + int(600 * s), int(600 * s)));
  EXPECT_EQ(RGB(0, 200, 0), at(146 + int(1500 * s), int(600 * s)));
  // 1200 tenths are 404 pixels, so this is column 550, the rectangle's left edge. It fails if the
  // green fill covers the outline.
  EXPECT_EQ(RGB(0, 0, 0), at(146 + int(1200 * s), int(600 * s))) << "the framed rectangle's black outline";
  EXPECT_EQ(RGB(255, 255, 255), at(500, int(2550 * s))) << "page 1 is not on page 0";
  int dark = 0;
  // Glyph shapes depend on the installed fonts, so dark pixels are counted over the text's area,
  // from its left edge to the right edge of the sheet, instead of testing single points.
  for (int x = 146 + int(300 * s); x < 853; ++x) {
    for (int y = int(1000 * s); y < int(1200 * s); ++y) dark += qGray(img.pixel(x, y)) < 128;
  }
  EXPECT_GT(dark, 100) << "the text";
}

}  // namespace
}  // namespace controls
