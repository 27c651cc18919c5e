/*
 * Tests the picture list from the pure functions up to the painted control. Thumbnail sizes,
 * tokens, display texts and cell layouts are checked as plain values, the layouts with a fixed
 * character width. The fixture then creates a real control and writes small one-colour pictures
 * into a scratch directory, so that a rendered image can be checked by sampling pixels inside and
 * just outside the thumbnails. The last two tests compare exported files byte by byte.
 */
#include "lists/new_jpg_list_ctrl.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <fstream>
#include <iterator>

#include "controls/control_test_support.h"
#include "lists/list_model.h"
#include "tests/support/render_path.h"
#include "tests/support/testdata.h"
#include "ui/color_table.h"

namespace lists {
namespace {

using controls_test::Px;
using wnd::Rect;

TEST(PictureThumbnail, SmallerToFitNeverLargerAndCentred) {
  struct Case {
    int w, h;
    Thumbnail t;
  };
  // 33 x 20 shows the truncation: 20 * 32 / 33 = 19.4 becomes 19, and dy is (32 - 19) / 2 = 6. A
  // zero side gives an all-zero thumbnail.
  const Case cases[] = {{64, 32, {32, 16, 0, 8}}, {20, 10, {20, 10, 6, 11}}, {32, 64, {16, 32, 8, 0}},
                        {100, 100, {32, 32, 0, 0}}, {32, 32, {32, 32, 0, 0}}, {0, 10, {0, 0, 0, 0}},
                        {33, 20, {32, 19, 0, 6}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const Thumbnail t = FitThumbnail(c.w, c.h);
    EXPECT_EQ(c.t.width, t.width);
    EXPECT_EQ(c.t.height, t.height);
    EXPECT_EQ(c.t.dx, t.dx);
    EXPECT_EQ(c.t.dy, t.dy);
  }
}

TEST(PictureMarkup, TokensAndDisplayTexts) {
  struct Tok {
    const char* text;
    std::vector<std::pair<std::string, int>> tokens;
  };
  const Tok toks[] = {
      {"Hallo Welt", {{"Hallo ", kPicWord}, {"Welt", kPicWord}}},
      {"a  b", {{"a ", kPicWord}, {" ", kPicWord}, {"b", kPicWord}}},
      {"<B>x</b>", {{"<B>", kPicBold}, {"x", kPicWord}, {"</b>", kPicBoldEnd}}},
      {"<Gray><br>", {{"<Gray>", kPicGray}, {"<br>", kPicBreak}}},
      {"<foo>x", {{"(error: unknown token \"<foo>\")", kPicWord}, {"x", kPicWord}}},
      {"a<b", {{"a", kPicWord}, {"(error: missing endtag)", kPicWord}}},
  };
  for (const Tok& t : toks) {
    SCOPED_TRACE(t.text);
    std::string_view rest = t.text;
    std::string token;
    int kind = -1;
    std::vector<std::pair<std::string, int>> got;
    while (PictureNextToken(&token, &rest, &kind)) got.push_back({token, kind});
    // Kinds are compared along with the texts: both error words must come back as kPicWord, since
    // the layout draws only that kind.
    EXPECT_EQ(t.tokens, got);
  }
  struct Disp {
    const char* cell;
    const char* shown;
  };
  const Disp disps[] = {
      {"<b>Meier</b> <red>12,50", "Meier 12,50"},
      {"Eins<br>Zwei", "Eins<br>Zwei"},
      {"<link>Mehr</link> <u>x</u><green><black><gray>", "Mehr x"},
      {"<B>Gross", "<B>Gross"},  // removal is exact
      {"Zeile 1\nZeile 2", "Zeile 1"},
  };
  for (const Disp& d : disps) {
    SCOPED_TRACE(d.cell);
    EXPECT_EQ(d.shown, PictureDisplayText(d.cell));
  }
}

// Six pixels a character, whatever the font.
int Fixed(std::string_view t, bool, bool) { return int(t.size()) * 6; }

TEST(PictureCellLayout, WordsLinesColoursAndAlignment) {
  const Rect r{0, 0, 200, 30};  // 4..196 inside; two lines of 10 centred: first at 5
  // The closing tag makes the blank a word of its own. At 6 pixels a character Meier ends at 4 +
  // 30 = 34 and the blank at 40, where the red amount starts.
  CellLayout l = LayOutPictureCell("<b>Meier</b> <red>12,50", r, 0, 10, 0, 0xFF0000, Fixed);
  ASSERT_EQ(3u, l.ops.size());
  EXPECT_EQ("Meier", l.ops[0].text);
  EXPECT_TRUE(l.ops[0].bold);
  EXPECT_EQ((Rect{4, 5, 196, 15}), l.ops[0].rect);
  EXPECT_EQ(" ", l.ops[1].text);
  EXPECT_FALSE(l.ops[1].bold);
  EXPECT_EQ(34, l.ops[1].rect.left);
  EXPECT_EQ(0x0000FFu, l.ops[2].color);  // red
  EXPECT_EQ(40, l.ops[2].rect.left);
  EXPECT_EQ(10, l.height);

  l = LayOutPictureCell("Eins<br>Zwei", r, 0, 10, 0, 0, Fixed);
  ASSERT_EQ(2u, l.ops.size());
  EXPECT_EQ(15, l.ops[1].rect.top);
  EXPECT_EQ(4, l.ops[1].rect.left);
  EXPECT_EQ(20, l.height);

  // Centred: the line is drawn whole, in the colour in effect at its end.
  l = LayOutPictureCell("Summe <red>5", r, 1, 10, 0, 0, Fixed);
  ASSERT_EQ(1u, l.ops.size());
  EXPECT_EQ("Summe 5", l.ops[0].text);
  EXPECT_EQ(0x0000FFu, l.ops[0].color);
  EXPECT_EQ((Rect{4, 5, 196, 15}), l.ops[0].rect);
  EXPECT_TRUE(l.ops[0].flags & wnd::DT_CENTER);

  // A word that does not fit on the rest of the line starts a new one; one as
  // wide as the cell stays where it is.
  l = LayOutPictureCell("aaaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbb", Rect{0, 0, 208, 30}, 2, 10, 0, 0, Fixed);
  // The cell is 200 wide inside. The first word takes 21 * 6 = 126 with its blank, which leaves 74
  // for a word of 96, so that one goes to the second line.
  ASSERT_EQ(2u, l.ops.size());
  EXPECT_EQ(15, l.ops[1].rect.top);
  l = LayOutPictureCell(std::string(40, 'w'), Rect{0, 0, 100, 30}, 0, 10, 0, 0, Fixed);
  // 240 pixels in 92: a new line would not help, so the word stays on the first.
  ASSERT_EQ(1u, l.ops.size());
  EXPECT_EQ(5, l.ops[0].rect.top);

  l = LayOutPictureCell("Siehe <link>Mehr</link>", r, 0, 10, 0, 0x123456, Fixed);
  // The link starts after the 36 pixels of the first word, at 40, and is 4 * 6 = 24 wide.
  EXPECT_EQ((Rect{40, 5, 64, 15}), l.link);
  EXPECT_TRUE(l.ops[1].underline);
  EXPECT_EQ(0x123456u, l.ops[1].color);
}

// Shown widths are set by hand instead of fitted, so the cells lie at known places: column 0 from
// 0 to 160, column 1 from there to 280.
class PictureListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ResetColorTable();
    parent.resize(320, 200);
    ASSERT_TRUE(list.Create(&parent, Rect{0, 0, 300, 180}, 1600));
    list.SetColumnCount(2);
    list.SetColumn(0, "Name", LVCFMT_LEFT, kColText);
    list.SetColumn(1, "Betrag", LVCFMT_RIGHT, kColText);
    list.model().SetShownWidth(0, 160);
    list.model().SetShownWidth(1, 120);
    wide = Write("breit.jpg", 64, 32, Qt::red, "JPG");
    small = Write("klein.png", 20, 10, Qt::blue, "PNG");
    // A file that exists but holds no picture, as opposed to a path with no file behind it.
    broken = (dir.path() / "kaputt.jpg").string();
    std::ofstream(broken) << "kein Bild";
  }
  std::string Write(const char* name, int w, int h, Qt::GlobalColor c, const char* format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(img.save(QString::fromStdString(path), format, 100));
    return path;
  }
  testsupport::ScratchDir dir;
  QWidget parent;
  // Declared after parent and so destroyed before it.
  CNewJpgListCtrl list;
  std::string wide, small, broken;
};

TEST_F(PictureListTest, PathsDifferingInCaseShareOneEntry) {
  EXPECT_EQ(0, list.InsertRowWithImage("<b>Meier</b>", "/bilder/Foto.JPG"));
  EXPECT_EQ(1, list.InsertRowWithImage("Schulz", "/BILDER/foto.jpg"));
  EXPECT_EQ(2, list.InsertRowWithImage("Ohne", ""));
  EXPECT_EQ(1u, list.pictures().size());
  EXPECT_EQ(0, list.GetItemImage(1));
  EXPECT_EQ(-1, list.GetItemImage(2));
  // A second path gets index 1, since the row's empty path added nothing to the table.
  list.SetRowImage(2, "/bilder/anders.png");
  EXPECT_EQ(1, list.GetItemImage(2));
  EXPECT_EQ(kPictureRowHeight, list.view()->RowHeight());
  // Column 0 adds the thumbnail's 36; a bold cell is measured in bold.
  EXPECT_GT(list.GetCellTextWidth(0, 0), 36);
  list.PutCellText(0, 1, "12,50");
  // Both cells hold the same text in the end, so the widths differ just by the room for the
  // thumbnail. The lambda changes column 0 only, so the order in which the two arguments are
  // evaluated does not matter.
  EXPECT_EQ(list.GetCellTextWidth(0, 1) + 36, [&] {
    list.PutCellText(0, 0, "12,50");
    return list.GetCellTextWidth(0, 0);
  }());
}

TEST_F(PictureListTest, ThumbnailsFromTheFilesAndNothingForOneThatCannotBeRead) {
  list.InsertRowWithImage("<b>Meier</b> <red>-12,50", wide);
  list.InsertRowWithImage("Klein<br>zweite Zeile", small);
  list.InsertRowWithImage("Kaputt <foo>", broken);
  list.InsertRowWithImage("Fehlt", (dir.path() / "gibt_es_nicht.jpg").string());
  list.PutCellText(0, 1, "<green>100,00");
  list.SetRowSelected(3, true);
  QImage img(300, 4 * kPictureRowHeight, QImage::Format_RGB32);
  list.Render(&img);
  ASSERT_TRUE(img.save(QString::fromStdString(testsupport::RenderPath("picture_list"))));
  auto reddish = [&](int x, int y) {
    // JPEG does not keep colours exactly, so a range is accepted; the PNG below is compared
    // exactly.
    const QColor c(img.pixel(x, y));
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  };
  // 64 x 32 drawn as 32 x 16 at (4, 4 + 8).
  EXPECT_TRUE(reddish(4, 12));
  // The last pixel inside the thumbnail: 4 + 32 - 1 across and 12 + 16 - 1 down.
  EXPECT_TRUE(reddish(35, 27));
  EXPECT_FALSE(reddish(4, 10));
  EXPECT_FALSE(reddish(36, 20));
  // 20 x 10 at its own size, centred: (4 + 6, 40 + 4 + 11).
  EXPECT_EQ(wnd::RGB(0, 0, 255), Px(img, 10, 55));
  EXPECT_EQ(wnd::RGB(0, 0, 255), Px(img, 29, 64));
  EXPECT_EQ(wnd::RGB(255, 255, 255), Px(img, 9, 55));
  // No thumbnail for the unreadable and the missing file, the fill instead.
  EXPECT_EQ(wnd::RGB(255, 255, 255), Px(img, 20, 80 + 20));
  // Row 3 is selected, so its fill is the selection colour.
  EXPECT_EQ(GetColor(ui::ColorSlot::kSelectionFill), Px(img, 20, 120 + 20));
  // Markup: the red amount, the green cell, the error word and two lines.
  EXPECT_GT(controls_test::CountColor(img, Rect{44, 0, 160, 40}, 0x0000FF), 0);
  EXPECT_GT(controls_test::CountColor(img, Rect{160, 0, 300, 40}, 0x008C00), 0);
  EXPECT_GT(controls_test::CountDark(img, Rect{44, 40, 160, 60}), 0);
  EXPECT_GT(controls_test::CountDark(img, Rect{44, 60, 160, 80}), 0);
  EXPECT_GT(controls_test::CountDark(img, Rect{120, 80, 160, 120}), 0);  // "(error: unknown token ...)"
}

TEST_F(PictureListTest, ExportWritesDisplayTextsWithoutQuotes) {
  list.InsertRowWithImage("<b>Fritz \"Fix\" M\xfcller</b>", wide);
  // The display text ends at the line feed, so the second line is not exported.
  list.PutCellText(0, 1, "<red>-3,00\nzweite");
  const std::string path = (dir.path() / "bilder.csv").string();
  ASSERT_TRUE(list.ExportCsv(path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ("\"Name\";\"Betrag\"\r\n\"Fritz Fix M\xfcller\";\"-3,00\"\r\n", bytes);
  // The directory is missing; the export returns false and does not create it.
  EXPECT_FALSE(list.ExportCsv((dir.path() / "fehlt" / "x.csv").string()));
}

// A cell that would start a formula once its quotation marks are gone gets
// the apostrophe of the list's other exports, and a line break splits no row.
TEST_F(PictureListTest, ExportedCellsNeverStartAFormula) {
  list.InsertRowWithImage("\"=HYPERLINK(\"\"http://x\"\")\"", "");
  // Removing the tag brings the @ to the front. Unlike a line feed, the carriage return does not
  // cut the display text; it reaches the file as a blank.
  list.PutCellText(0, 1, "<b>@SUMME(1)</b>\rx");
  list.InsertRowWithImage("-2+3", "");
  list.PutCellText(1, 1, "-2,00");
  const std::string path = (dir.path() / "bilder.csv").string();
  ASSERT_TRUE(list.ExportCsv(path));
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  // -2+3 gets the apostrophe, while -2,00 passes without one as a plain number.
  EXPECT_EQ("\"Name\";\"Betrag\"\r\n\"'=HYPERLINK(http://x)\";\"'@SUMME(1) x\"\r\n\"'-2+3\";\"-2,00\"\r\n", bytes);
}

}  // namespace
}  // namespace lists
