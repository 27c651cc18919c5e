/*
 * Checks the text form of binary PDF data, the buffer that holds it and the Helvetica glyph
 * widths. Two tests walk tables of inputs and expected results, and the trace names the failing
 * row. The middle one fills streams step by step, so its expectations depend on the order of the
 * calls.
 */
#include "pdf/pdf_stream.h"

#include <gtest/gtest.h>

#include "pdf/helvetica.h"

namespace pdf {
namespace {

TEST(Ascii85, GroupsZerosAndShortEnds) {
  struct Case {
    std::string bytes;
    const char* encoded;
  };
  // A short group of n bytes gives n + 1 characters: "A" is 65 << 24, whose leading base-85 digits
  // 20 and 75, counted from '!', are "5l".
  const Case cases[] = {
      {"", "~>"},
      {"A", "5l~>"},
      {"Man ", "9jqo^~>"},
      {"Man s", "9jqo^Er~>"},  // 5 bytes: 7 characters
      {std::string(4, '\0'), "z~>"},
      {std::string(3, '\0'), "!!!!~>"},  // a short zero group is no "z"
      {std::string("abcd") + std::string(4, '\0') + "ef", "@:E_WzAS(~>"},
      {"\xFF\xFF\xFF\xFF", "s8W-!~>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(c.encoded, Ascii85(c.bytes));
  }
}

TEST(CPdfStream, WritesReplaceAppendsAddAndCopyCarriesLargeContents) {
  CPdfStream s;
  s.Append("abc");
  s.WriteRaw("xy");
  EXPECT_EQ("xy", s.View());
  s.WriteAscii85(std::string(4, '\0'));
  EXPECT_EQ("z~>", s.View());
  // The length includes the end mark: one "z" plus "~>".
  EXPECT_EQ(3u, s.GetLength());

  CPdfStream big;
  std::string bytes(70001, 'q');
  // One differing byte gives away pieces copied to the wrong place.
  bytes[30000] = 'X';
  big.WriteRaw(bytes);
  CPdfStream target;
  target.Append("head");
  big.CopyTo(&target);
  EXPECT_EQ("head" + bytes, target.View());
}

TEST(GetHelveticaWidth, StandardMetricsAndFiveHundredOutside) {
  struct Case {
    int code;
    int regular;
    int bold;
  };
  const Case cases[] = {
      {' ', 278, 278}, {'0', 556, 556}, {'9', 556, 556}, {'A', 667, 722}, {'m', 833, 889},
      {39, 222, 278},  {96, 222, 278},  {'z', 500, 500}, {'i', 222, 278}, {'W', 944, 944},
      {'@', 1015, 975}, {31, 500, 500}, {'{', 500, 500}, {200, 500, 500}, {0x80, 500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.regular, GetHelveticaWidth(static_cast<unsigned char>(c.code), false));
    EXPECT_EQ(c.bold, GetHelveticaWidth(static_cast<unsigned char>(c.code), true));
  }
}

}  // namespace
}  // namespace pdf
