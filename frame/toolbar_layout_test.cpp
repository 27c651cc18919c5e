/*
 * Checks the tool bar arithmetic and the splitting of command strings as plain functions, without
 * any widget. Tables of cases drive both tests, and each row is traced by name or text so that a
 * failure tells which one broke.
 */
#include "frame/toolbar_layout.h"

#include <gtest/gtest.h>

namespace frame {
namespace {

TEST(ToolbarButtonWidth, FollowsScreenAndCountWithinLimits) {
  struct Case {
    const char* name;
    std::optional<int> screen;
    int buttons, separators, width;
  };
  // The width is what the separators leave, divided by the buttons: 1024 - 8 = 1016, over 30 gives
  // 33. With 16 pixels and two separators, 16 - 24 wraps to nearly 2^32, so the upper limit
  // applies and not the lower.
  const Case cases[] = {
      {"8 buttons, 2 separators on 1024: 125 held to 100", 1024, 8, 2, 100},
      {"30 buttons on 1024", 1024, 30, 0, 33},
      {"only separators count one button", 1024, 0, 3, 100},
      {"narrow screen held to 30", 640, 30, 0, 30},
      {"screen narrower than the separators wraps and is held to 100", 16, 2, 2, 100},
      {"unknown screen", std::nullopt, 8, 2, 50},
      {"exact", 808, 10, 0, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.width, ToolbarButtonWidth(c.screen, c.buttons, c.separators));
  }
}

TEST(ToolbarButtonText, ShortTextAfterTheNewline) {
  struct Case {
    std::optional<std::string> string;
    const char* text;
  };
  // A leading newline alone does not split the string, but a second one lets it split at the
  // first.
  const Case cases[] = {
      {std::string("Kontoauszüge aufrufen\nUmsätze"), "Umsätze"},
      {std::nullopt, "NO TEXT"},
      {std::string("Nur eine Zeile"), "Nur eine Zeile"},
      {std::string("\nKurz"), "\nKurz"},  // the newline must come after the first character
      {std::string("\nA\nB"), "A\nB"},     // then the part after the first one
      {std::string("Leer\n"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.text, ToolbarButtonText(c.string));
  }
  EXPECT_EQ("Kontoauszüge aufrufen", CommandPrompt("Kontoauszüge aufrufen\nUmsätze"));
  EXPECT_EQ("Ohne", CommandPrompt("Ohne"));
}

}  // namespace
}  // namespace frame
