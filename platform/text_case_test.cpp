#include "platform/text_case.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCase, FoldsTheWesternCodePage) {
  // Every byte: lower and upper are inverse on letters and leave others alone.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const char c = static_cast<char>(b);
    const char lower = platform::ToLower1252(c);
    const char upper = platform::ToUpper1252(c);
    if (lower != c) {
      EXPECT_EQ(c, platform::ToUpper1252(lower));
    }
    if (upper != c) {
      EXPECT_EQ(c, platform::ToLower1252(upper));
    }
  }
  EXPECT_EQ("\xE4\xF6\xFC\xDF" "abc\x9A\x9C\x9E\xFF\xD7", platform::ToLower1252("\xC4\xD6\xDC\xDF" "ABC\x8A\x8C\x8E\x9F\xD7"));
  EXPECT_EQ("\xC4\xF7", platform::ToUpper1252("\xE4\xF7"));
  EXPECT_TRUE(platform::EqualsNoCase("Stra\xDF" "e \xC4", "STRA\xDF" "E \xE4"));
  EXPECT_FALSE(platform::EqualsNoCase("abc", "abd"));
  EXPECT_FALSE(platform::EqualsNoCase("abc", "ab"));
  EXPECT_FALSE(platform::EqualsNoCase("[", "{"));  // not ASCII +0x20 blindly
}

}  // namespace
