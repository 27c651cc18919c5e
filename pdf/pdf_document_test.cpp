/*
 * Checks the PDF writer by comparing exact bytes. Small drawing calls are matched against the
 * operator text in PageContent, and whole documents against golden files or fragments of Output.
 * Most tests start from a fresh CPdfDocument, draw, call EndPage and Build where a finished file
 * is needed, and then compare. Pictures and saved files live in a ScratchDir, and a decoder lambda
 * stands in for a real picture decoder. One test also passes the saved file to pdfinfo and
 * pdftotext, and the last one calls ReadJpegHeader directly.
 */
#include "pdf/pdf_document.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/pdf_tools.h"
#include "tests/support/testdata.h"

namespace pdf {
namespace {

using platform::win::RGB;

// Binary mode keeps CR LF intact for the byte comparisons. A file that cannot be opened reads as
// an empty string, so a lost golden file shows up as a mismatch.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// next call reads them.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

std::string Golden(const char* name) { return ReadFile(std::filesystem::path(PENNARO_PDF_GOLDEN_DIR) / name); }

// The start of a JPEG file: SOI, an APP0 segment, then a baseline frame header
// of the given size and component count, then the end marker.
std::string JpegBytes(int width, int height, int components) {
  std::string b = "\xFF\xD8\xFF\xE0";
  // The explicit size 4 is needed because the first byte is zero and would end a C string. The
  // length 4 counts its own two bytes plus "JF".
  b += std::string("\x00\x04JF", 4);
  b += "\xFF\xC0";
  b += char(0);
  // Length of the frame segment: 2 for itself, 1 precision, 2 height, 2 width, 1 count, then 3 per
  // component, so 17 for three components.
  b += char(8 + 3 * components);
  b += char(8);
  b += char(height >> 8);
  b += char(height & 0xFF);
  b += char(width >> 8);
  b += char(width & 0xFF);
  b += char(components);
  b += std::string(size_t(3 * components), '\x11');
  b += "\xFF\xD9";
  return b;
}

// Components are cut to hundredths: 128 gives (500 + 5) / 10 = 50, written 0.50; 1 gives (3 + 5) /
// 10 = 0; 254 gives (992 + 5) / 10 = 99, written 0.99. FillRect must write the earlier fill colour
// again after its own, or later texts would take the rectangle's colour.
TEST(CPdfDocument, OperatorsForColoursLinesRectanglesAndImages) {
  CPdfDocument doc;
  doc.SetFillColor(RGB(255, 128, 0));
  doc.SetStrokeColor(RGB(0, 0, 255));
  doc.Line(10, 20, 30, 900);  // the end lies below the page: y 0
  // The PDF rectangle starts at its lower left corner, so y is 842 - 130 = 712, followed by width
  // 100 and height 30.
  doc.FrameRect(Rect{50, 100, 150, 130});
  doc.FillRect(Rect{0, 0, 10, 10}, RGB(64, 1, 254));
  doc.DrawImage(5, 800, 40, 100, 2);  // 842 - 800 - 100 < 0: y 0
  // No picture was added: DrawImage writes the number it is given into the name. Here y is 842 -
  // 100 - 100 = 642.
  doc.DrawImage(5, 100, 40, 100, 3);
  EXPECT_EQ(
      "1.00 0.50 0.00 rg\r\n"
      "0.00 0.00 1.00 RG\r\n"
      "10 822 m\r\n30 0 l\r\nS\r\n"
      "50 712 100 30 re\r\nS\r\n"
      "0.25 0.00 0.99 rg\r\n0 832 10 10 re\r\nf\r\n1.00 0.50 0.00 rg\r\n"
      "q\r\n40 0 0 100 5 0 cm\r\n/Im2 Do\r\nQ\r\n"
      "q\r\n40 0 0 100 5 642 cm\r\n/Im3 Do\r\nQ\r\n",
      doc.PageContent());
}

TEST(CPdfDocument, NumbersIgnoreAGermanLocale) {
  // Copied into a string because a later setlocale call may overwrite the buffer the pointer
  // refers to.
  const std::string old = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  CPdfDocument doc;
  doc.SetFillColor(RGB(255, 128, 0));
  // Restored before the comparison so that the German locale does not leak into other tests.
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ("1.00 0.50 0.00 rg\r\n", doc.PageContent());
}

// The baseline lies one font size below the top edge: 842 - 100 - 10 = 732. With a width of 22 in
// a 100 point rectangle, right alignment starts at 200 - 22 = 178 and centring at 100 + 78 / 2 =
// 139. Clipping keeps at least one character, as "WW" in 1 point shows.
TEST(CPdfDocument, SingleLineTextsAlignEscapeAndClip) {
  struct Case {
    const char* text;
    Rect rect;
    uint32_t format;
    bool clip;
    const char* written;
  };
  using namespace platform::win;
  // 10 points: "Hallo" is 5 * ... = 2500 + ... units; width (722+556+222+222+556) * 10 / 1000 = 22.
  const Case cases[] = {
      {"Hallo", {100, 100, 200, 120}, DT_SINGLELINE, false, "BT\r\n/F0 10 Tf\r\n100 732 Td\r\n(Hallo) Tj\r\nET\r\n"},
      {"Hallo", {100, 100, 200, 120}, DT_SINGLELINE | DT_RIGHT, false, "BT\r\n/F0 10 Tf\r\n178 732 Td\r\n(Hallo) Tj\r\nET\r\n"},
      {"Hallo", {100, 100, 200, 120}, DT_SINGLELINE | DT_CENTER, false, "BT\r\n/F0 10 Tf\r\n139 732 Td\r\n(Hallo) Tj\r\nET\r\n"},
      // too wide to centre or right-align: starts at the left edge
      {"Hallo", {100, 100, 110, 120}, DT_SINGLELINE | DT_RIGHT, false, "BT\r\n/F0 10 Tf\r\n100 732 Td\r\n(Hallo) Tj\r\nET\r\n"},
      // 20 high, 10 of it spare: lowered by 5
      {"Hallo", {100, 100, 200, 120}, DT_SINGLELINE | DT_VCENTER, false, "BT\r\n/F0 10 Tf\r\n100 727 Td\r\n(Hallo) Tj\r\nET\r\n"},
      {"a(b)c\\d", {0, 0, 200, 20}, DT_SINGLELINE, false, "BT\r\n/F0 10 Tf\r\n0 832 Td\r\n(a\\(b\\)c\\\\d) Tj\r\nET\r\n"},
      // Windows-1252 bytes go out unchanged
      {"\xE4\x80", {0, 0, 200, 20}, DT_SINGLELINE, false, "BT\r\n/F0 10 Tf\r\n0 832 Td\r\n(\xE4\x80) Tj\r\nET\r\n"},
      // clipped to 12 points: "Hal" is 15 wide, "Ha" 12
      {"Hallo", {100, 100, 112, 120}, DT_SINGLELINE, true, "BT\r\n/F0 10 Tf\r\n100 732 Td\r\n(Ha) Tj\r\nET\r\n"},
      {"WW", {100, 100, 101, 120}, DT_SINGLELINE, true, "BT\r\n/F0 10 Tf\r\n100 732 Td\r\n(W) Tj\r\nET\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    CPdfDocument doc;
    doc.SetClipTexts(c.clip);
    // DrawText takes a pointer to a rectangle it may change, so it gets a copy of the constant
    // case.
    Rect r = c.rect;
    EXPECT_EQ(10, doc.DrawText(c.text, &r, c.format));
    EXPECT_EQ(c.written, doc.PageContent());
  }
}

TEST(CPdfDocument, MultiLineTextsWrapAndMeasure) {
  CPdfDocument doc;
  doc.SetFont(1, 10);  // line height 12
  // "aaa bbb ccc": each word 16 wide, a space 2; 40 points hold "aaa bbb" (34).
  Rect r{0, 0, 40, 100};
  std::vector<std::string> lines;
  EXPECT_EQ(2, doc.WrapLines("aaa bbb ccc", 40, &lines, true));
  EXPECT_EQ((std::vector<std::string>{"aaa bbb", "ccc"}), lines);
  // The same vector is passed again without being cleared; the comparisons below hold only if
  // WrapLines replaces its old content.
  EXPECT_EQ(1, doc.WrapLines("aaa bbb ccc", 40, &lines, false));
  // CR LF counts as one break, while the two bare LFs leave an empty line between them.
  EXPECT_EQ(4, doc.WrapLines("eins\r\nzwei\n\ndrei", 400, &lines, true));
  EXPECT_EQ((std::vector<std::string>{"eins", "zwei", "", "drei"}), lines) << "an empty line is kept";
  // A word too wide for any line comes after an empty line.
  EXPECT_EQ(2, doc.WrapLines("aaaaaaaaaaaa", 20, &lines, true));
  EXPECT_EQ((std::vector<std::string>{"", "aaaaaaaaaaaa"}), lines);

  // Two lines of height 12 make 24. The first baseline is 842 - 10 = 832, the second 12 lower at
  // 820.
  EXPECT_EQ(24, doc.DrawText("aaa bbb ccc", &r, platform::win::DT_WORDBREAK));
  EXPECT_EQ(
      "BT\r\n/F1 10 Tf\r\n0 832 Td\r\n(aaa bbb) Tj\r\nET\r\n"
      "BT\r\n/F1 10 Tf\r\n0 820 Td\r\n(ccc) Tj\r\nET\r\n",
      doc.PageContent());

  CPdfDocument calc;
  Rect m{10, 0, 500, 100};
  EXPECT_EQ(24, calc.DrawText("aaa\nbb", &m, platform::win::DT_CALCRECT));
  // "aaa" is 3 * 556 * 10 / 1000 = 16 wide, so the right edge moves from 500 to 10 + 16 = 26.
  EXPECT_EQ(26, m.right) << "left + the widest line";
  Rect one{10, 0, 500, 100};
  EXPECT_EQ(10, calc.DrawText("aaa", &one, platform::win::DT_SINGLELINE | platform::win::DT_CALCRECT));
  EXPECT_EQ(26, one.right);
  EXPECT_TRUE(calc.PageContent().empty());

  CPdfDocument clipped;
  clipped.SetClipTexts(true);
  Rect low{0, 0, 400, 5};  // lower than one line: one line still drawn
  // The return value covers all three lines, 3 * 12 = 36, although clipping lets only the first be
  // drawn.
  EXPECT_EQ(36, clipped.DrawText("a\nb\nc", &low, 0));
  EXPECT_EQ("BT\r\n/F0 10 Tf\r\n0 832 Td\r\n(a) Tj\r\nET\r\n", clipped.PageContent());

  CPdfDocument zero;  // a size of 0 has lines of height 0: all are drawn
  zero.SetFont(0, 0);
  zero.SetClipTexts(true);
  Rect z{0, 0, 100, 100};
  EXPECT_EQ(0, zero.DrawText("a\nb", &z, 0));
  EXPECT_EQ("BT\r\n/F0 0 Tf\r\n0 842 Td\r\n(a) Tj\r\nET\r\nBT\r\n/F0 0 Tf\r\n0 842 Td\r\n(b) Tj\r\nET\r\n",
            zero.PageContent());
}

TEST(CPdfDocument, EmptyPagesAreDroppedAndInitKeepsTheOpenPage) {
  CPdfDocument doc;
  doc.EndPage();
  doc.Line(0, 0, 1, 1);
  doc.EndPage();
  // Nothing was drawn since the previous EndPage, so this call must not add a second page.
  doc.EndPage();
  EXPECT_EQ(1u, doc.Pages().size());
  doc.Line(0, 0, 2, 2);
  // Init clears the finished pages, but the line just drawn stays in the page still being built.
  doc.Init(595, 842);
  EXPECT_TRUE(doc.Pages().empty());
  EXPECT_FALSE(doc.PageContent().empty());
}

TEST(CPdfDocument, EmptyDocumentMatchesTheGoldenFile) {
  CPdfDocument doc;
  ASSERT_TRUE(doc.Build());
  EXPECT_EQ(Golden("empty.pdf"), doc.Output());
}

TEST(CPdfDocument, OnePageMatchesTheGoldenFileAndPopplerReadsIt) {
  CPdfDocument doc;
  doc.SetStrokeColor(RGB(255, 0, 0));
  doc.Line(10, 20, 100, 20);
  doc.FrameRect(Rect{50, 100, 150, 200});
  doc.SetFont(1, 12);
  doc.SetFillColor(0);
  Rect r{50, 300, 300, 320};
  // Parentheses and the backslash are escaped in the file; pdftotext must give back the plain text
  // below.
  doc.DrawText("Hallo (Welt) C:\\", &r, platform::win::DT_SINGLELINE);
  doc.EndPage();
  ASSERT_TRUE(doc.Build());
  EXPECT_EQ(Golden("one_page.pdf"), doc.Output());

  testsupport::ScratchDir dir;
  const auto path = dir.path() / "one.pdf";
  ASSERT_TRUE(doc.SaveToFile(path.string()));
  const auto info = testsupport::RunPdfTool("pdfinfo", path.string());
  EXPECT_EQ(0, info.exit_code);
  // Poppler reports damage it can repair on the error stream, so the exit code alone would not be
  // enough.
  EXPECT_EQ("", info.err);
  EXPECT_NE(std::string::npos, info.out.find("Pages:           1"));
  const auto text = testsupport::RunPdfTool("pdftotext", path.string());
  EXPECT_EQ("", text.err);
  EXPECT_NE(std::string::npos, text.out.find("Hallo (Welt) C:\\")) << text.out;
}

TEST(CPdfDocument, PicturesByContentNotByName) {
  testsupport::ScratchDir dir;
  const auto misnamed_jpeg = dir.path() / "bild.png";
  const auto png_named_jpg = dir.path() / "bild.jpg";
  const std::string jpeg = JpegBytes(3, 2, 1);
  WriteFile(misnamed_jpeg, jpeg);
  WriteFile(png_named_jpg, "\x89PNG not really");

  CPdfDocument doc;
  int decoded = 0;
  // Only the file without the JPEG signature may arrive here, whatever its extension says.
  doc.SetImageDecoder([&](const std::string& bytes, PdfImage* image) {
    ++decoded;
    EXPECT_EQ("\x89PNG not really", bytes);
    image->kind = PdfImage::Kind::kIndexed;
    image->width = 2;
    image->height = 1;
    // Two pixels, one index each, match width 2 * height 1; LoadPdfImage refuses any other size.
    image->data = std::string("\x00\x01", 2);
    image->palette = {0xFF0000, 0x00A0FF};
    return true;
  });
  EXPECT_EQ(1, doc.AddImage(misnamed_jpeg.string()));
  EXPECT_EQ(2, doc.AddImage(png_named_jpg.string()));
  doc.DrawImage(0, 0, 10, 10, 1);
  doc.EndPage();
  ASSERT_TRUE(doc.Build());
  EXPECT_EQ(2, decoded) << "each picture is loaded twice";
  const std::string out(doc.Output());
  // One page: resources 6, fonts 7 and 8, pictures 9 and 10, the colour table 11.
  EXPECT_NE(std::string::npos, out.find("/XObject <<\r\n/Im1 9 0 R\r\n/Im2 10 0 R\r\n>>\r\n/ColorSpace <<\r\n/Cs11 11 0 R\r\n>>\r\n>>\r\nendobj"));
  EXPECT_NE(std::string::npos,
            out.find("9 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im1\r\n/Width 3\r\n/Height 2\r\n"
                     "/ColorSpace /DeviceGray\r\n/BitsPerComponent 8\r\n/Filter /DCTDecode\r\n/Length " +
                     std::to_string(jpeg.size()) + "\r\n>>\r\nstream\r\n" + jpeg + "\r\nendstream\r\nendobj\r\n"));
  // The bytes 00 01 are padded to 65536, whose base-85 digits are 0 0 9 6 1. Three are kept,
  // giving "!!*", and "~>" brings the length to 5.
  EXPECT_NE(std::string::npos,
            out.find("10 0 obj\r\n<< /Type /XObject\r\n/Subtype /Image\r\n/Name /Im2\r\n/Width 2\r\n/Height 1\r\n"
                     "/ColorSpace 11 0 R\r\n/BitsPerComponent 8\r\n/Filter /ASCII85Decode\r\n/Length 5\r\n>>\r\n"
                     "stream\r\n!!*~>\r\nendstream\r\nendobj\r\n"));
  EXPECT_NE(std::string::npos, out.find("11 0 obj\r\n[ /Indexed /DeviceRGB 1 <FF0000 00A0FF>]\r\nendobj\r\n"));
  // Objects 1 to 11 plus the reserved entry 0 make 12.
  EXPECT_NE(std::string::npos, out.find("xref\r\n0 12\r\n"));
}

TEST(CPdfDocument, UnloadablePictureFailsTheBuildWithTheMessage) {
  testsupport::ScratchDir dir;
  const auto broken = dir.path() / "kaputt.bmp";
  WriteFile(broken, "BM?");
  struct Case {
    std::filesystem::path path;
    bool with_decoder;
  };
  // One case for each way to fail: the decoder refuses, there is no decoder, the file does not
  // exist.
  const Case cases[] = {{broken, true}, {broken, false}, {dir.path() / "fehlt.jpg", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    CPdfDocument doc;
    std::vector<std::string> reports;
    if (c.with_decoder) doc.SetImageDecoder([](const std::string&, PdfImage*) { return false; });
    doc.SetFailureReporter([&](const std::string& text) { reports.push_back(text); });
    doc.AddImage(c.path.string());
    EXPECT_FALSE(doc.Build());
    // Comparing the whole vector also proves that the message is reported exactly once.
    EXPECT_EQ((std::vector<std::string>{"Die Grafikdatei:\n" + c.path.string() + "\nkonnte nicht geladen werden"}),
              reports);
  }
}

TEST(CPdfDocument, SaveReplacesAtomicallyAndFailsOnAMissingFolder) {
  testsupport::ScratchDir dir;
  CPdfDocument doc;
  ASSERT_TRUE(doc.Build());
  const auto path = dir.path() / "out.pdf";
  WriteFile(path, "old");
  ASSERT_TRUE(doc.SaveToFile(path.string()));
  EXPECT_EQ(Golden("empty.pdf"), ReadFile(path));
  EXPECT_FALSE(doc.SaveToFile((dir.path() / "missing" / "out.pdf").string()));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing"));
}

TEST(CPdfDocument, MillimetresToPoints) {
  // Fractions are dropped, not rounded: 297 mm is 297 * 72 / 25.4 = 841.89 points and becomes 841.
  const Rect r = CPdfDocument::MmToPoints(10, 20, 210, 297);
  EXPECT_EQ((Rect{28, 56, 595, 841}), r);
}

TEST(ReadJpegHeader, RefusesTruncatedAndFramelessFiles) {
  PdfImage image;
  EXPECT_TRUE(ReadJpegHeader(JpegBytes(640, 480, 3), &image));
  EXPECT_EQ(640, image.width);
  EXPECT_EQ(480, image.height);
  EXPECT_EQ(3, image.components);
  const std::string good = JpegBytes(640, 480, 3);
  // In order: cut inside the frame header, nothing after the start marker but the end marker, a
  // segment length beyond the file, zero width, and an unsupported count of 2 components.
  const std::string cases[] = {good.substr(0, 12), "\xFF\xD8\xFF\xD9", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6),
                               JpegBytes(0, 480, 3), JpegBytes(4, 4, 2)};
  for (const std::string& bad : cases) EXPECT_FALSE(ReadJpegHeader(bad, &image));
}

}  // namespace
}  // namespace pdf
