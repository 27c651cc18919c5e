/*
 * Tests the item data, the markup and the letter search as plain functions, then the controls that
 * use them. Drawing is checked in two ways: DrawOne hands a control a single draw request on an
 * image, and the IconBoxes tests show a real dialog and grab what its boxes paint. The pixel
 * checks look for a colour or for dark pixels inside a rectangle, so they depend on the 18-pixel
 * icon cell and row height. The drawn images are also saved under RenderPath.
 */
#include "controls/bitmap_combo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "controls/bitmap_list.h"
#include "controls/control_test_support.h"
#include "wnd/dialog.h"
#include "wnd/resources.h"
#include "res/ids/bitmaps.h"
#include "tests/support/render_path.h"

namespace controls {
namespace {

using controls_test::Px;
using wnd::Rect;

TEST(IconItemData, ValueTimesTwoHundredFiftySixPlusTheIconsLowEightBits) {
  struct Case {
    uint32_t value;
    int icon;
    uint32_t data;
    int shown_icon;
  };
  // Icon 300 keeps only its low 8 bits, 300 - 256 = 44. Value 16777216 is 2 to the 24th, one more
  // than fits, so nothing of it is left and the word is just the icon.
  const Case cases[] = {{0, 5, 5, 5}, {7, 5, 1797, 5}, {18, 5, 18 * 256 + 5, 5},
                        {7, 300, 7 * 256 + 44, 44}, {16777215, 255, 0xFFFFFFFFu, 255}, {16777216, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + "/" + std::to_string(c.icon));
    const uint32_t d = MakeItemData(c.value, c.icon);
    EXPECT_EQ(c.data, d);
    EXPECT_EQ(c.shown_icon, ItemDataIcon(d));
    // The expected value is masked as well, since only 24 bits survive the packing.
    EXPECT_EQ(c.value & 0xFFFFFF, ItemDataValue(d));
  }
}

TEST(ComboItemText, MarkersAtTheStartAndEverywhere) {
  struct Case {
    const char* raw;
    const char* text;
    int indent;
    bool bold;
    const char* plain;
  };
  // Text and plain differ only in the third row, where a marker stands out of order. The last row
  // shows that markers are case-sensitive.
  const Case cases[] = {
      {"Konto", "Konto", 0, false, "Konto"},
      {"<tab><b>Miete", "Miete", 8, true, "Miete"},
      {"<b><tab>Miete", "<tab>Miete", 0, true, "Miete"},  // "<tab>" after "<b>" is text
      {"<n>Ki<n>ta", "Kita", 0, false, "Kita"},
      {"<tab><n><b>X", "X", 8, true, "X"},
      {"<B>Gross", "<B>Gross", 0, false, "<B>Gross"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    const ComboItemText t = ParseComboItemText(c.raw);
    EXPECT_EQ(c.text, t.text);
    EXPECT_EQ(c.indent, t.indent);
    EXPECT_EQ(c.bold, t.bold);
    EXPECT_EQ(c.plain, PlainComboText(c.raw));
  }
}

TEST(ComboLetters, TheNextMatchAfterTheSelectionWrappingRound) {
  // The last two items start with a marker, so they are found under K and B only if the search
  // looks past the markup.
  const std::vector<std::string> items{"Konto", "Kasse", "Bank", "<b>kredit", "<tab>Bar"};
  struct Case {
    int current;
    char letter;
    int next;
  };
  // Case {3, 'k', 0}: item 4 is "<tab>Bar" and does not match, so the search wraps round and stops
  // at item 0, "Konto".
  const Case cases[] = {
      {2, 'K', 3},  {3, 'k', 0},  {0, 'K', 1},  {1, 'B', 2}, {2, 'B', 4},
      {4, 'B', 2},  {2, 'Z', -1}, {2, 'b', 4},
      {-1, 'K', 1},  // nothing selected: the search starts after item 0
      {0, 'k', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + c.letter);
    EXPECT_EQ(c.next, NextItemByLetter(items, c.current, c.letter));
  }
  EXPECT_EQ(-1, NextItemByLetter({}, -1, 'A'));
  EXPECT_EQ(-1, NextItemByLetter({"Konto"}, 0, 'K'));  // only itself: the selection stays
}

TEST(BitmapCombo, LetterKeysSelectWithoutTellingTheParent) {
  QComboBox box;
  CBitmapCombo combo;
  ASSERT_TRUE(combo.Attach(&box));
  EXPECT_EQ(0, combo.AddItem("Konto", 0, 11));
  EXPECT_EQ(1, combo.AddItem("Kasse", 5, 12));
  EXPECT_EQ(2, combo.InsertItem(2, "Bank", 300, 13));
  EXPECT_EQ(44, combo.GetItemIcon(2));
  EXPECT_EQ(13u, combo.GetItemValue(2));
  EXPECT_EQ(16777215u, combo.GetItemValue(7));  // the error value divided unsigned
  // Selected before the spy is made, so this change is not counted.
  box.setCurrentIndex(2);
  QSignalSpy changes(&box, &QComboBox::currentIndexChanged);
  std::vector<int> picked;
  for (int i = 0; i < 3; ++i) {
    controls_test::Tap(&box, Qt::Key_K, "k");
    picked.push_back(box.currentIndex());
  }
  // From item 2 nothing follows, so the first K wraps to 0; the second moves on to 1; the third
  // passes "Bank" and wraps to 0 again.
  EXPECT_EQ((std::vector<int>{0, 1, 0}), picked);
  // The selection moved three times, yet no signal was sent.
  EXPECT_EQ(0, changes.count());
  controls_test::Tap(&box, Qt::Key_X, "x");  // no match: the selection stays
  EXPECT_EQ(0, box.currentIndex());
}

TEST(BitmapCombo, InsertIconItemWorksOnAnyListBox) {
  QListWidget list;
  EXPECT_EQ(0, InsertIconItem(&list, -1, "Miete", 3, 70));
  // Inserting before "Miete" pushes it to row 1; the checks below show that its data word moves
  // along with it.
  EXPECT_EQ(0, InsertIconItem(&list, 0, "Strom", 4, 71));
  EXPECT_EQ(MakeItemData(71, 4), uint32_t(wnd::GetItemData(&list, 0)));
  EXPECT_EQ(MakeItemData(70, 3), uint32_t(wnd::GetItemData(&list, 1)));
  CBitmapCheckList checks;
  ASSERT_TRUE(checks.Attach(&list));
  // The list already holds two items from before the control was attached, so the new one is
  // number 2.
  EXPECT_EQ(2, checks.AddItem("Gas", 1, 72));
  EXPECT_EQ(72u, checks.GetItemValue(2));
  wnd::MeasureItemStruct mis;
  // Below the minimum of 18, so MeasureItem has to raise it.
  mis.item_height = 13;
  checks.MeasureItem(mis);
  EXPECT_EQ(18, mis.item_height);
  checks.Detach();
  EXPECT_EQ(-1, InsertIconItem(nullptr, 0, "x", 0, 0));
}

// One item drawn as an owner-draw request does it.
QImage DrawOne(wnd::Window& control, int index, uint32_t data, uint32_t state, int width = 160) {
  QImage img(width, 18, QImage::Format_RGB32);
  // Magenta marks each pixel the control leaves unpainted.
  img.fill(Qt::magenta);
  wnd::Dc dc(&img);
  wnd::DrawItemStruct dis;
  // The combo reads its text from the box by this index, while the icon comes from item_data
  // below. The item must therefore exist in the box, and the caller passes a matching data word.
  dis.item_id = uint32_t(index);
  dis.item_action = wnd::ODA_DRAWENTIRE;
  dis.item_state = state;
  dis.dc = &dc;
  dis.rect = Rect{0, 0, width, 18};
  dis.item_data = data;
  control.DrawItem(dis);
  return img;
}

TEST(BitmapCombo, ItemsAreDrawnWithIconTextMarkupAndTheDisabledLook) {
  QComboBox box;
  CBitmapCombo combo;
  ASSERT_TRUE(combo.Attach(&box));
  ASSERT_TRUE(combo.LoadImages(IDB_SYMBOLS));
  combo.AddItem("<tab><b>Miete", 1, 1);
  combo.AddItem("<b><tab>Miete", 1, 1);
  combo.AddItem("Konto", 0, 2);
  // The first two items hold the same markers in opposite order, so only the first is indented.
  std::vector<QImage> rows{DrawOne(combo, 0, MakeItemData(1, 1), 0), DrawOne(combo, 1, MakeItemData(1, 1), 0),
                           DrawOne(combo, 2, MakeItemData(2, 0), wnd::ODS_SELECTED)};
  box.setEnabled(false);
  // The same item and state as the row before; only the disabled box makes the difference.
  rows.push_back(DrawOne(combo, 2, MakeItemData(2, 0), wnd::ODS_SELECTED));
  QImage sheet(160, 4 * 20, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    // The block ends the painter before the image is saved.
    QPainter p(&sheet);
    for (size_t i = 0; i < rows.size(); ++i) p.drawImage(0, int(i) * 20, rows[i]);
  }
  ASSERT_TRUE(sheet.save(QString::fromStdString(testsupport::RenderPath("bitmap_combo_items"))));
  const COLORREF window = wnd::FromQColor(QApplication::palette().color(QPalette::Base));
  const COLORREF face = wnd::FromQColor(QApplication::palette().color(QPalette::Button));
  // The icon in the 18-pixel cell; the indented text starts later than the shown "<tab>".
  EXPECT_GT(controls_test::CountColor(rows[0], Rect{0, 0, 18, 18}, wnd::RGB(40, 160, 40)), 0);
  // The indented text begins at 18 + 8 = 26, so these 8 columns stay free of dark pixels; in row 1
  // the text already starts at 18.
  EXPECT_EQ(0, controls_test::CountDark(rows[0], Rect{18, 0, 26, 18}));
  EXPECT_GT(controls_test::CountDark(rows[1], Rect{18, 0, 26, 18}), 0);
  // Column 17 is the last of the icon cell, just right of the 16-pixel icon. It keeps the window
  // colour although the item is selected, as the highlight starts at 18.
  EXPECT_EQ(window, Px(rows[2], 17, 1));
  EXPECT_GT(controls_test::CountColor(rows[2], Rect{18, 0, 160, 18},
                                      wnd::FromQColor(QApplication::palette().color(QPalette::Highlight))),
            0);
  // Disabled: grey text on the button face, no highlight.
  EXPECT_EQ(face, Px(rows[3], 17, 1));
  EXPECT_GT(controls_test::CountColor(rows[3], Rect{18, 0, 160, 18}, wnd::RGB(128, 128, 128)), 0);
  // The row is requested as selected, but disabled wins: no dark pixel may remain beside the grey
  // ones.
  EXPECT_EQ(0, controls_test::CountDark(rows[3], Rect{18, 0, 160, 18}));
  // Without images only the text, 8 pixels in.
  box.setEnabled(true);
  combo.DeleteImages();
  const QImage plain = DrawOne(combo, 2, MakeItemData(2, 0), 0);
  EXPECT_EQ(0, controls_test::CountColor(plain, Rect{0, 0, 8, 18}, 0));
  // The text now begins inside the former icon cell, at 8 instead of 18.
  EXPECT_GT(controls_test::CountDark(plain, Rect{8, 0, 18, 18}), 0);
}

TEST(BitmapList, TheMarkedItemIsBoldWithAStarAndDisabledTextsAreGrey) {
  QListWidget box;
  CBitmapList list;
  ASSERT_TRUE(list.Attach(&box));
  ASSERT_TRUE(list.LoadImages(IDB_SYMBOLS));
  EXPECT_FALSE(list.LoadImages(99999));  // a missing strip changes nothing
  EXPECT_EQ(85, list.Icons.Count());  // the strip of the 85 category symbols
  box.addItem("Miete");
  // Written out by hand, so GetItemValue is checked against the layout itself and not against
  // MakeItemData.
  wnd::SetItemData(&box, 0, 18 * 256 + 5);
  EXPECT_EQ(18u, list.GetItemValue(0));
  // Carries the same text as item 0, so the comparison of dark pixels below measures only the bold
  // type and the star.
  EXPECT_EQ(1, list.AddItem("Miete", 6, 19));
  const QImage plain = DrawOne(list, 0, 18 * 256 + 5, 0);
  list.SetMarkedItem(1);
  const QImage marked = DrawOne(list, 1, MakeItemData(19, 6), 0);
  box.setEnabled(false);
  // Marked, selected and disabled at once: the grey has to win over both other looks.
  const QImage grey = DrawOne(list, 1, MakeItemData(19, 6), wnd::ODS_SELECTED);
  QImage sheet(160, 60, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    p.drawImage(0, 0, plain);
    p.drawImage(0, 20, marked);
    p.drawImage(0, 40, grey);
  }
  ASSERT_TRUE(sheet.save(QString::fromStdString(testsupport::RenderPath("bitmap_list_items"))));
  // Icon 5, the folder, before the text.
  EXPECT_GT(controls_test::CountColor(plain, Rect{0, 0, 18, 18}, wnd::RGB(240, 200, 90)), 0);
  EXPECT_GT(controls_test::CountColor(marked, Rect{0, 0, 18, 18}, wnd::RGB(20, 60, 200)), 0);
  // Bold with "*": more ink, further right.
  EXPECT_GT(controls_test::CountDark(marked, Rect{18, 0, 160, 18}), controls_test::CountDark(plain, Rect{18, 0, 160, 18}));
  EXPECT_EQ(0, controls_test::CountDark(grey, Rect{18, 0, 160, 18}));
  EXPECT_GT(controls_test::CountColor(grey, Rect{18, 0, 160, 18}, wnd::RGB(128, 128, 128)), 0);
  wnd::MeasureItemStruct mis;
  list.MeasureItem(mis);
  EXPECT_EQ(18, mis.item_height);
  list.Detach();
}

// Two owner-drawn boxes that the tests subclass by their ids 300 and 301. The HASSTRINGS styles
// make the boxes keep the item texts, which the controls read back while drawing.
constexpr char kIconBoxes[] = R"(
9150 DIALOGEX 0, 0, 140, 100
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "",300,"ComboBox",CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_TABSTOP,4,4,120,80
    CONTROL "",301,"ListBox",LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_TABSTOP,4,24,120,60
END
)";

TEST(IconBoxes, TemplateBoxesShowIconsAndTextsThroughTheLayersItemPainting) {
  std::string error;
  // Both IconBoxes tests register this template, so registering 9150 again in one run must succeed
  // too.
  ASSERT_TRUE(wnd::RegisterDialogTemplates(kIconBoxes, &error)) << error;
  wnd::Dialog dlg(9150);
  ASSERT_TRUE(dlg.Create(9150, nullptr));
  CBitmapCombo combo;
  CBitmapList list;
  ASSERT_TRUE(combo.SubclassDlgItem(300, dlg.widget()));
  ASSERT_TRUE(list.SubclassDlgItem(301, dlg.widget()));
  ASSERT_TRUE(combo.LoadImages(IDB_SYMBOLS));
  ASSERT_TRUE(list.LoadImages(IDB_SYMBOLS));
  combo.AddItem("<b>Girokonto", 1, 4711);
  combo.AddItem("Kasse", 5, 4712);
  list.AddItem("Miete", 5, 1);
  list.AddItem("Strom", 6, 2);
  list.SetMarkedItem(1);
  // Selects the item with icon 1, whose green is looked for in the closed field below.
  wnd::SetCurSel(combo.widget(), 0);
  dlg.widget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.widget()));
  const QImage closed = controls_test::Grab(combo.widget());
  // The viewport is grabbed, not the list, so row 0 starts at y = 0 without the frame.
  const QImage rows = controls_test::Grab(static_cast<QListWidget*>(list.widget())->viewport());
  ASSERT_TRUE(closed.save(QString::fromStdString(testsupport::RenderPath("bitmap_combo_field"))));
  ASSERT_TRUE(rows.save(QString::fromStdString(testsupport::RenderPath("bitmap_list"))));
  EXPECT_GT(controls_test::CountColor(closed, Rect{0, 0, 24, closed.height()}, wnd::RGB(40, 160, 40)), 0);
  // The closed field shows the selection in the highlight colours.
  const COLORREF highlight = wnd::FromQColor(QApplication::palette().color(QPalette::Highlight));
  const COLORREF highlight_text = wnd::FromQColor(QApplication::palette().color(QPalette::HighlightedText));
  EXPECT_GT(controls_test::CountColor(closed, Rect{18, 0, 120, closed.height()}, highlight), 0);
  EXPECT_GT(controls_test::CountColor(closed, Rect{18, 0, 120, closed.height()}, highlight_text), 0);
  // Row 1 begins right where the 18 pixels of row 0 end, which the rectangles for the two icons
  // below rely on.
  EXPECT_EQ(18, static_cast<QListWidget*>(list.widget())->visualItemRect(static_cast<QListWidget*>(list.widget())->item(1)).top());
  EXPECT_GT(controls_test::CountColor(rows, Rect{0, 0, 18, 18}, wnd::RGB(240, 200, 90)), 0);
  EXPECT_GT(controls_test::CountColor(rows, Rect{0, 18, 18, 36}, wnd::RGB(20, 60, 200)), 0);
  EXPECT_EQ(4711u, combo.GetItemValue(0));
  // Ends the window while combo and list still exist. Both are declared after dlg, so at the end
  // of the scope they would be destroyed before it.
  dlg.DestroyWindow();
}

// The focused item carries the dotted focus rectangle while its list has the
// focus, and loses it with the focus: every paint draws the whole item.
TEST(IconBoxes, TheFocusedItemIsDottedWhileItsListHasTheFocus) {
  std::string error;
  ASSERT_TRUE(wnd::RegisterDialogTemplates(kIconBoxes, &error)) << error;
  wnd::Dialog dlg(9150);
  ASSERT_TRUE(dlg.Create(9150, nullptr));
  CBitmapCombo combo;
  CBitmapList list;
  ASSERT_TRUE(combo.SubclassDlgItem(300, dlg.widget()));
  ASSERT_TRUE(list.SubclassDlgItem(301, dlg.widget()));
  ASSERT_TRUE(list.LoadImages(IDB_SYMBOLS));
  list.AddItem("Miete", 5, 1);
  list.AddItem("Strom", 6, 2);
  auto* box = static_cast<QListWidget*>(list.widget());
  box->setCurrentRow(1);
  dlg.widget()->show();
  dlg.widget()->activateWindow();
  // A widget has the keyboard focus only in the active window, so hasFocus below depends on this
  // wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.widget()));
  // Row 1's top line right of its icon, above its text: dark only where the
  // dots are.
  auto dots = [&] {
    // Grabs anew on each call, so the result reflects the focus at that moment.
    const QImage rows = controls_test::Grab(box->viewport());
    const int top = box->visualItemRect(box->item(1)).top();
    return controls_test::CountDark(rows, Rect{20, top, 100, top + 1});
  };
  box->setFocus();
  ASSERT_TRUE(box->hasFocus());
  const QImage focused = controls_test::Grab(box->viewport());
  ASSERT_TRUE(focused.save(QString::fromStdString(testsupport::RenderPath("bitmap_list_focus"))));
  // The strip is 80 pixels wide and one high; with every second pixel dark that makes about 40,
  // and 30 leaves some room.
  EXPECT_GE(dots(), 30);
  // The combo serves only as another place for the focus to go.
  combo.widget()->setFocus();
  ASSERT_FALSE(box->hasFocus());
  EXPECT_EQ(0, dots());
  dlg.DestroyWindow();
}

}  // namespace
}  // namespace controls
