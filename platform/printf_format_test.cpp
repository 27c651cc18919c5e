/*
 * Checks FormatPrintf and PrintfConversions against tables of formats with fixed expected texts.
 * Each table is built first and then walked by one loop, so a failing row doesn't stop the rows
 * after it. A separate test changes the numeric locale of the process and has to put it back,
 * since the locale outlives the test.
 */
#include "platform/printf_format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using platform::FormatPrintf;

enum Colour { kRed = 3 };
// uint8_t is unsigned, so FormatArg unwraps this enum into its unsigned kind; read as a signed
// byte, 200 would come out as -56.
enum class Size : uint8_t { kLarge = 200 };

TEST(FormatPrintf, FormatsLikeTheCLibrary) {
  struct Case {
    const char* name;
    // Filled while the table is built, so the formatting of a whole table has run before its first
    // comparison.
    std::string got;
    const char* expected;
  };
  const std::string text = "Konto";
  // Some rows rest on the cutting rule: %hhu keeps the low 8 bits, so 257 - 256 = 1, and %lu of
  // -1L gives 4294967295 even where long has 64 bits. %I64d is not cut, so 1 << 40 stays
  // 1099511627776.
  const Case cases[] = {
      {"plain", FormatPrintf("100%% sicher"), "100% sicher"},
      {"int", FormatPrintf("%d Buchungen", 12), "12 Buchungen"},
      {"negative", FormatPrintf("%d", -7), "-7"},
      {"int min", FormatPrintf("%d", std::numeric_limits<int32_t>::min()), "-2147483648"},
      {"user folder", FormatPrintf("%06ld", 1L), "000001"},
      {"zero pad negative", FormatPrintf("%05d", -42), "-0042"},
      {"left", FormatPrintf("[%-4d]", 7), "[7   ]"},
      {"right", FormatPrintf("[%4s]", "ab"), "[  ab]"},
      {"star width", FormatPrintf("[%*d]", 3, 5), "[  5]"},
      {"plus", FormatPrintf("%+d %+d", 3, -3), "+3 -3"},
      {"precision int", FormatPrintf("%.3d", 7), "007"},
      {"zero with zero precision", FormatPrintf("[%.0d]", 0), "[]"},
      {"u of negative", FormatPrintf("%u", -1), "4294967295"},
      {"lu of negative", FormatPrintf("%lu", -1L), "4294967295"},
      {"llu of negative", FormatPrintf("%llu", -1LL), "18446744073709551615"},
      {"I64d", FormatPrintf("%I64d", int64_t{1} << 40), "1099511627776"},
      {"d cuts to 32 bits", FormatPrintf("%d", uint32_t{0xFFFFFFFF}), "-1"},
      {"hex", FormatPrintf("%x %X %#x %02X", 255, 255, 255, 10), "ff FF 0xff 0A"},
      {"octal", FormatPrintf("%o %#o", 8, 8), "10 010"},
      {"hh", FormatPrintf("%hhu", 257), "1"},
      {"char", FormatPrintf("%c%c", 'O', 75), "OK"},
      {"string kinds", FormatPrintf("%s/%s/%s", "a", text, std::string_view("b")), "a/Konto/b"},
      {"string precision", FormatPrintf("%.3s", "abcdef"), "abc"},
      {"null text", FormatPrintf("%s", static_cast<const char*>(nullptr)), "(null)"},
      {"cp1252 bytes pass", FormatPrintf("%s \x80", "\xFC"), "\xFC \x80"},
      {"two decimals", FormatPrintf("%.2lf", 12.345), "12.35"},
      {"two decimals negative", FormatPrintf("%.2f", -0.5), "-0.50"},
      {"default precision", FormatPrintf("%f", 1.5), "1.500000"},
      {"exponent", FormatPrintf("%e", 1500.0), "1.500000e+03"},
      {"general", FormatPrintf("%g %G", 0.0001, 1e20), "0.0001 1E+20"},
      {"float width", FormatPrintf("[%08.2f]", -3.14159), "[-0003.14]"},
      {"int for %f", FormatPrintf("%.1f", 2), "2.0"},
      {"enums", FormatPrintf("%d %u", kRed, Size::kLarge), "3 200"},
      {"int for %s", FormatPrintf("%s", 42), "42"},
      {"text for %d", FormatPrintf("%d", "x"), "x"},
      {"missing argument", FormatPrintf("a%db%sc", 1), "a1bc"},
      {"extra argument", FormatPrintf("a", 1, 2), "a"},
      {"unknown conversion", FormatPrintf("%y%d", 4), "%y4"},
      {"trailing percent", FormatPrintf("50%"), "50%"},
      {"trailing spec", FormatPrintf("x%-5"), "x%-5"},
      {"huge width is capped", FormatPrintf("%99999999d", 1).substr(0, 1), " "},
  };
  for (const Case& c : cases) {
    // Puts the row's name into a failure message, as the rows share one source line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.got);
  }
}

TEST(FormatPrintf, IgnoresTheProcessLocale) {
  // A German locale writes a comma in printf; the formatter must not.
  const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // setlocale gives null when the locale isn't installed; the check then runs under the locale
  // already set. EXPECT_EQ rather than ASSERT_EQ lets a failure still reach the reset below.
  EXPECT_EQ("1234.50", FormatPrintf("%.2f", 1234.5));
  if (set) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace

namespace {

TEST(PrintfConversions, NamesTheArgumentsAFormatTakes) {
  struct Case {
    const char* format;
    const char* kinds;
  };
  // A star takes an integer of its own ahead of the value: %-*.*s takes width, precision and text,
  // hence iis.
  const Case cases[] = {
      {"kein Platzhalter", ""},
      {"100%% sicher", ""},
      {"%d Buchungen", "i"},
      {"%06ld / %I64d / %lu / %x", "iiii"},
      {"%.2lf EUR", "f"},
      {"%-*.*s|", "iis"},
      {"Konto %s am %02d.%02d.%04d", "siii"},
      {"%c%5.1e", "cf"},
      {"ein %q bleibt Text", ""},
      {"Rest %", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(platform::PrintfConversions(c.format), c.kinds);
  }
}

}  // namespace
