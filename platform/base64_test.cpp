/*
 * Checks Base64 encoding against fixed texts, decodes each text back, and compares piecewise
 * decoding with decoding in one go. The round trip covers padded, unpadded and wrapped forms,
 * since the decoder ignores both padding and line breaks. The second test takes the whole-text
 * result as its reference, so it relies on the first for correctness.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Base64, FormsAndRoundTrip) {
  struct Case {
    std::string bytes;
    bool pad;
    size_t line;
    std::string text;
  };
  // With lines of 4, "foobar" fills its last line exactly and still gets a CR LF. With lines of 3,
  // the padding of "foob" moves to a line of its own, left without a break because it is shorter.
  const Case kCases[] = {
      {"", true, 0, ""},
      {"f", true, 0, "Zg=="},
      {"fo", true, 0, "Zm8="},
      {"foo", true, 0, "Zm9v"},
      {"f", false, 0, "Zg"},
      {"fo", false, 0, "Zm8"},
      {std::string("\xFB\xFF\x00", 3), true, 0, "+/8A"},
      {"foobar", true, 4, "Zm9v\r\nYmFy\r\n"},
      {"fooba", true, 4, "Zm9v\r\nYmE=\r\n"},
      {"foob", true, 4, "Zm9v\r\nYg==\r\n"},
      {"foob", true, 3, "Zm9\r\nvYg\r\n=="},
      // A 22-byte digest is 30 characters without padding.
      {std::string(22, '\x01'), false, 0, "AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQ"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    std::string text;
    ASSERT_TRUE(Base64Encode(c.bytes, c.pad, c.line, &text));
    EXPECT_EQ(c.text, text);
    std::string back;
    ASSERT_TRUE(Base64Decode(text, &back));
    EXPECT_EQ(c.bytes, back);
  }
  std::string out;
  ASSERT_TRUE(Base64Decode("Z m\n9\xFFv!", &out));  // stray bytes are skipped
  EXPECT_EQ("foo", out);
  ASSERT_TRUE(Base64Decode("Zm9vY", &out));  // a lone trailing character is dropped
  EXPECT_EQ("foo", out);
}

TEST(Base64, PiecesCutAnywhereDecodeAsTheWhole) {
  std::string bytes;
  // The factor is odd, so the 200 bytes are all different modulo 256, many of them above 0x7F.
  for (int i = 0; i < 200; ++i) bytes.push_back(char(i * 37));
  std::string text;
  ASSERT_TRUE(Base64Encode(bytes, true, 76, &text));
  text += "Zm9vY";  // a group of five: the lone last character is dropped
  std::string whole;
  ASSERT_TRUE(Base64Decode(text, &whole));
  // A full line is 76 characters plus CR LF: the first cut at 77 falls between CR and LF, the one
  // at 78 right after them. The small cuts split groups.
  for (size_t cut : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{77}, size_t{78}}) {
    SCOPED_TRACE(cut);
    Base64Decoder decoder;
    std::string out;
    for (size_t at = 0; at < text.size(); at += cut) decoder.Feed(std::string_view(text).substr(at, cut), &out);
    decoder.Finish(&out);
    EXPECT_EQ(whole, out);
  }
}

}  // namespace
}  // namespace platform
