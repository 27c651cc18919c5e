/*
 * Checks the conversions in both directions: all 256 bytes through UTF-8 and back, chosen
 * characters against fixed values, and the treatment of text that cannot be converted. DecodeUtf8
 * is also tested directly, for both its result and the index it leaves behind.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Cp1252, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(all, Utf8ToCp1252(Cp1252ToUtf8(all)));
}

TEST(Cp1252, KnownCharacters) {
  struct Case { unsigned char byte; char32_t cp; };
  // Some cases sit on the edges of the table's range, 0x80, 0x9F and 0xA0; 0x81 is an unassigned
  // byte.
  constexpr Case kCases[] = {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160}, {0x9F, 0x0178},
                             {0xA0, 0x00A0}, {0xC4, 0x00C4}, {0xDF, 0x00DF}, {0xFC, 0x00FC}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(c.cp, Cp1252ToUnicode(c.byte));
    EXPECT_EQ(c.byte, UnicodeToCp1252(c.cp));
  }
  EXPECT_EQ("\xC4nderung \x80", Utf8ToCp1252("Änderung €"));
  EXPECT_EQ("Änderung €", Cp1252ToUtf8("\xC4nderung \x80"));
}

TEST(Cp1252, UnmappableAndMalformedBecomeQuestionMarks) {
  // The literal is split because the hex escape would otherwise take the b as another digit.
  EXPECT_EQ("a?b", Utf8ToCp1252("a\xE2\x82\xBD" "b"));  // rouble sign
  EXPECT_EQ("?", Utf8ToCp1252("\xC3"));                 // truncated sequence
  // Neither byte can start a sequence, so each gives its own question mark.
  EXPECT_EQ("??", Utf8ToCp1252("\xFF\xFE"));
  EXPECT_EQ(-1, UnicodeToCp1252(0x0100));
}

TEST(Cp1252, DecodeUtf8TakesOneSequenceAndPassesWhatIsMalformed) {
  struct Case {
    const char* name;
    std::string_view text;
    long code_point;
    size_t next;
  };
  const Case cases[] = {
      {"ASCII", "ab", 'a', 1},
      {"two bytes", "\xC3\xA4x", 0xE4, 2},
      {"three bytes", "\xE2\x82\xAC", 0x20AC, 3},
      {"four bytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
      {"lone continuation byte", "\x80" "a", -1, 1},
      {"byte that starts nothing", "\xF8\x80", -1, 1},
      {"cut short by the end", "\xE2\x82", -1, 2},
      {"cut short by a byte that does not continue", "\xE2\x82" "a", -1, 2},
      {"second byte not a continuation", "\xC3" "a", -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t i = 0;
    EXPECT_EQ(c.code_point, DecodeUtf8(c.text, &i));
    EXPECT_EQ(c.next, i);
  }
  // Starting at 1 shows that the index counts from the start of the text, not of the sequence.
  size_t i = 1;
  EXPECT_EQ(0xE4, DecodeUtf8("a\xC3\xA4", &i));
  EXPECT_EQ(3u, i);
}

}  // namespace
}  // namespace platform
