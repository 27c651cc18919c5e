/*
 * Checks the window-free rules of the message box with tables of inputs and expected values. One
 * test decodes style words, two check the markup made from message texts, and two check button
 * positions and growth. The loops put the current row into the failure trace, so a failing row can
 * be told from the others.
 */
#include "boxes/message_box_layout.h"
#include "res/ids/controls.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using boxes::MessageBoxSetup;
using boxes::SetupFromStyle;

TEST(MessageBoxSetup, StyleWordGivesButtonsDefaultAndImage) {
  struct Case {
    unsigned style;
    std::array<int, 3> results;
    bool yes_no;
    int default_id;
    int image;
  };
  // A style is a sum of fields: 0x121 is 0x1 (add Cancel), 0x20 (question image, index 1) and
  // 0x100 (second button as default).
  const Case cases[] = {
      {0x0, {1, 0, 0}, false, IDC_BUTTON_FIRST, 3},
      {0x1, {1, 2, 0}, false, IDC_BUTTON_FIRST, 3},
      {0x3, {6, 7, 2}, true, IDC_BUTTON_FIRST, 3},
      {0x21, {1, 2, 0}, false, IDC_BUTTON_FIRST, 1},
      {0x24, {6, 7, 0}, true, IDC_BUTTON_FIRST, 1},
      {0x30, {1, 0, 0}, false, IDC_BUTTON_FIRST, 3},
      {0x40, {1, 0, 0}, false, IDC_BUTTON_FIRST, 0},
      {0x10, {1, 0, 0}, false, IDC_BUTTON_FIRST, 2},
      {0x101, {1, 2, 0}, false, IDC_BUTTON_SECOND, 3},
      {0x121, {1, 2, 0}, false, IDC_BUTTON_SECOND, 1},
      {0x203, {6, 7, 2}, true, IDC_BUTTON_THIRD, 3},
      // The kinds the program never asks for, as the bit tests make them.
      {0x2, {1, 0, 0}, false, IDC_BUTTON_FIRST, 3},
      {0x5, {6, 7, 2}, true, IDC_BUTTON_FIRST, 3},
      {0x6, {6, 7, 0}, true, IDC_BUTTON_FIRST, 3},
      // A default naming a hidden button falls back to the first.
      {0x201, {1, 2, 0}, false, IDC_BUTTON_FIRST, 3},
      {0x204, {6, 7, 0}, true, IDC_BUTTON_FIRST, 3},
      {0x100, {1, 0, 0}, false, IDC_BUTTON_FIRST, 3},
      // The icon is the whole field: 0x50 is no icon and shows the warning.
      {0x50, {1, 0, 0}, false, IDC_BUTTON_FIRST, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
    const MessageBoxSetup s = SetupFromStyle(c.style);
    EXPECT_EQ(s.results, c.results);
    EXPECT_EQ(s.yes_no, c.yes_no);
    EXPECT_EQ(s.default_id, c.default_id);
    EXPECT_EQ(s.image, c.image);
  }
}

TEST(MessageBoxMarkup, ImageFirstAndEveryLineIndentedRightOfIt) {
  EXPECT_EQ(boxes::MessageBoxMarkup("<strong>Titel</strong><br>eins<br>zwei<br>drei", 1),
            "<img1><tab40><strong>Titel</strong><br><tab40>eins<br><tab40>zwei<br><tab40>drei");
  // A percent sign in the text must come through unchanged, as the markup is built with a printf
  // format.
  EXPECT_EQ(boxes::MessageBoxMarkup("100% sicher", 3), "<img3><tab40>100% sicher");
  EXPECT_EQ(boxes::MessageBoxMarkup("", 0), "<img0><tab40>");
}

TEST(MessageBoxMarkup, PlainTextCannotBecomeMarkup) {
  // Angle brackets turn into the characters 0x8B and 0x9B, so "<br>" in the input stays visible
  // text. Both "\r\n" and the final "\n" become one real break each. The expected literal is split
  // because "b" would be read as a further hex digit.
  EXPECT_EQ(boxes::PlainTextAsMarkup("Datei <x>\r\nZeile <br> zwei\n"),
            "Datei \x8Bx\x9B<br>Zeile \x8B" "br\x9B zwei<br>");
}

TEST(MessageBoxLayout, ButtonsCentredWithEightPixelGaps) {
  // The left edges are worked out for all three places: one button of 75 in 411 starts at (411 -
  // 75) / 2 = 168, and the unused places follow at steps of 83. In a width of 100 the half of 25
  // truncates to 12.
  struct Case {
    int count, client, width;
    std::array<int, 3> lefts;
  };
  // IDD_MESSAGE_BOX: client 411 pixels wide, buttons 75.
  const Case cases[] = {
      {1, 411, 75, {168, 251, 334}},
      {2, 411, 75, {126, 209, 292}},
      {3, 411, 75, {85, 168, 251}},
      {2, 200, 75, {21, 104, 187}},
      {1, 100, 75, {12, 95, 178}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::array<int, 3> x = boxes::ButtonLefts(c.count, c.client, c.width);
    // Only the first count edges matter to a caller, so the rest of the row is not compared.
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(x[size_t(i)], c.lefts[size_t(i)]) << i;
    for (int i = 1; i < c.count; ++i) EXPECT_EQ(x[size_t(i)] - x[size_t(i) - 1] - c.width, 8);
  }
}

TEST(MessageBoxLayout, GrowthToTheText) {
  struct Case {
    int text_height, client_height, growth;
  };
  // The needed height is the text height, at least 40, plus 20. A text of 211 needs 231, which is
  // 200 more than a view of 31; one pixel more makes the growth jump to 300.
  const Case cases[] = {
      {13, 31, 29},    // one line: the view still becomes 60 high
      {0, 60, 0},
      {45, 65, 0},     // exactly enough
      {46, 65, 1},
      {211, 31, 200},  // 200 stays
      {212, 31, 300},  // 201 becomes 300
      {261, 31, 300},  // 250 more
      {1011, 31, 300}, // 1000 more: the rest scrolls
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text_height << " in " << c.client_height);
    EXPECT_EQ(boxes::GrowthToText(c.text_height, c.client_height), c.growth);
  }
}

}  // namespace
