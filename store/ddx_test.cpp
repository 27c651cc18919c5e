/*
 * Pins how the dialog-field functions turn typed text into numbers, dates, times and combo
 * selections, and how the values turn back into text. Most tests walk a table of texts and
 * expected results and check each row with EXPECT, so one wrong row does not hide the next. Two
 * tests depend on surrounding state: the cents test changes the decimal separator and puts it
 * back, and the date test fixes the clock for its own scope.
 */
#include "store/ddx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/clock.h"
#include "store/amount.h"

namespace store {
namespace {

// One row of a table: the text as typed and the number it must save as. The tenths test reuses it,
// so cents holds tenths there.
struct CentsCase {
  const char* text;
  int32_t cents;
};

TEST(DdxAmount, SavesForgivingEntry) {
  // Decimals past the second are dropped, not rounded: "12,345" gives 1234. The row with \xE4
  // splits its literal because a hex escape would take the following 5 as a further digit. The
  // limits are exact to one cent, and "42949673" would be 4294967300 cents, which wraps to 4 in 32
  // bits; the expected 0 shows that no wrapped value gets through.
  constexpr CentsCase kCases[] = {
      {"12,5", 1250},        {"12.05", 1205},        {"-0,50", -50},          {",5", 50},
      {"1.234,56", 123456},  {"1,234.56", 123456},   {"1.234.567,8", 123456780}, {"12 EUR", 1200},
      {"12,345", 1234},      {"", 0},                {"-12,5", -1250},        {"+7", 700},
      {"12.", 1200},         {"-,5", -50},           {"1.2.3", 120},          {"abc", 0},
      {"0,07", 7},           {"-0.07", -7},          {"12 345,00", 1234500},  {"\xE4" "5,\xFC" "5", 550},
      // 32 bits at most: beyond, the entry reads as unreadable text.
      {"21474836,47", 2147483647}, {"21474836,48", 0}, {"-21474836,48", -2147483647 - 1},
      {"-21474836,49", 0},   {"99999999999999999999999", 0}, {"4294967296", 0}, {"42949673", 0},
  };
  for (const CentsCase& c : kCases) {
    // All rows share one EXPECT line, so the trace names the text that failed.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.cents, DdxAmountSave(c.text));
  }
  // Very long entries must end in a plain 0 as well, whether they overflow or hold no digit at
  // all.
  EXPECT_EQ(0, DdxAmountSave(std::string(100000, '9')));
  EXPECT_EQ(0, DdxAmountSave(std::string(100000, '.')));
}

TEST(DdxCents, SavesAtTheDecimalSeparator) {
  // These rows run with "." as the separator setting. "1.2.3" gives 102 here but 120 in
  // DdxAmountSave, so the two functions cannot stand in for each other.
  constexpr CentsCase kCases[] = {
      {"3,75", 375},   {"-0.99", -99},  {"12.5", 1250}, {".5", 50},          {"12", 1200},
      {"1.234,56", 123456}, {"1,234.56", 123456}, {"12.", 1200}, {"1.2.3", 102}, {"-.5", -50},
      {"21474836.48", 0}, {"", 0},
  };
  for (const CentsCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.cents, DdxCentsSave(c.text));
  }
  // With "," as the separator setting, the first "," decides.
  DecimalSeparator(',');
  EXPECT_EQ(1205, DdxCentsSave("12,05"));
  // A lone "." still marks the decimals although the setting is ",".
  EXPECT_EQ(1205, DdxCentsSave("12.05"));
  EXPECT_EQ(102, DdxCentsSave("1,2,3"));
  EXPECT_EQ(1230, DdxCentsSave("1,2.3")) << "with both, the last one is the separator";
  // The setting outlives this test, so it is put back for whatever runs next. The checks above are
  // EXPECT and not ASSERT, so a failed one still reaches this line.
  DecimalSeparator('.');
}

TEST(DdxAmount, LoadsAmountTexts) {
  EXPECT_EQ("0.00 EUR", DdxAmountLoad(0, "EUR"));
  EXPECT_EQ("-1.00 EUR", DdxAmountLoad(-100, "EUR"));
  EXPECT_EQ("19.99 EUR", DdxAmountLoad(1999, "EUR"));
  // The whole part of -5 cents is 0, which carries no sign, so the minus has to come from the
  // amount itself.
  EXPECT_EQ("-0.05 EUR", DdxAmountLoad(-5, "EUR"));
  // An empty unit still leaves the blank after the number.
  EXPECT_EQ("0.05 ", DdxAmountLoad(5, ""));
  // Whatever is shown reads back as the same amount.
  for (int32_t cents : {0, 1, -1, 99, -100, 123456, 2147483647, -2147483647 - 1}) {
    // The list includes both ends of the 32-bit range; the lowest value has no positive
    // counterpart in 32 bits, so negating it to format the digits would overflow.
    SCOPED_TRACE(cents);
    EXPECT_EQ(cents, DdxAmountSave(DdxAmountLoad(cents, "EUR")));
    EXPECT_EQ(cents, DdxCentsSave(DdxAmountLoad(cents, "EUR")));
  }
}

TEST(DdxTenthsAndAmount4, OneAndFourDecimals) {
  EXPECT_EQ("1.5 km", DdxTenthsLoad(15, "km"));
  EXPECT_EQ("0.5 km", DdxTenthsLoad(5, "km"));
  EXPECT_EQ("-0.5 ", DdxTenthsLoad(-5, ""));
  EXPECT_EQ("-12.3 ", DdxTenthsLoad(-123, ""));
  // The expected numbers are tenths: "1,55" is cut to 15, and "7" without decimals becomes 70.
  // "214748364,8" would be 2147483648 tenths, one more than 32 bits hold, and gives 0.
  constexpr CentsCase kTenths[] = {
      {"1,55", 15}, {"1.5 km", 15}, {"-0,5", -5}, {"7", 70}, {"7,", 70}, {"1.234,5", 12345}, {"214748364,8", 0},
  };
  for (const CentsCase& c : kTenths) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.cents, DdxTenthsSave(c.text));
  }

  // The value counts ten-thousandths, so 98765000 is 9876.5, but the text shows two decimals.
  EXPECT_EQ("9876.50 l", DdxAmount4Load(98765000, "l"));
  // A separate row type, because these values need 64 bits.
  struct Case {
    const char* text;
    int64_t value;
  };
  // The fifth decimal is dropped, so "1,56789" gives 15678. "922337203685477,5807" is exactly the
  // largest 64-bit value; the next whole number, 922337203685478, no longer fits once multiplied
  // by 10000 and gives 0.
  constexpr Case kCases[] = {
      {"1,5", 15000},      {"1,05", 10500},        {"1,56789", 15678},  {"-0,0001", -1},
      {"3", 30000},        {"1.234,5", 12345000},  {"", 0},             {"922337203685477,5807", INT64_MAX},
      {"922337203685478", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, DdxAmount4Save(c.text));
  }
}

TEST(DdxDateTime, EmptyOrRefusedTextClears) {
  // A day alone takes its month and year from the clock, so "5" becomes 05.07.2010 only while the
  // date is fixed in July 2010.
  platform::ScopedFixedClock clock(2010, 7, 14);
  // A day past the end of the month is pulled back to the last one instead of being refused.
  EXPECT_EQ("28.02.2010", DdxDateSave("31.02.2010").FormatGerman());
  EXPECT_TRUE(DdxDateSave("abc").IsEmpty());
  EXPECT_TRUE(DdxDateSave("").IsEmpty());
  EXPECT_EQ("05.07.2010", DdxDateSave("5").FormatGerman());
  // Only 63 characters are read: the rest of a long text is not seen.
  EXPECT_EQ("05.07.2010", DdxDateSave("5.7.2010" + std::string(55, ' ') + "garbage").FormatGerman());
  EXPECT_EQ("05.07.2010", DdxDateLoad(CDatum(5, 7, 2010)));
  EXPECT_EQ("", DdxDateLoad(CDatum()));

  EXPECT_EQ(CUhrzeit(9, 30), DdxTimeSave("930"));
  // 24:00 is refused, which leaves the time empty just as an empty text does.
  EXPECT_TRUE(DdxTimeSave("24:00").IsEmpty());
  EXPECT_TRUE(DdxTimeSave("").IsEmpty());
  EXPECT_EQ("09:30 Uhr", DdxTimeLoad(CUhrzeit(9, 30)));
  EXPECT_EQ("", DdxTimeLoad(CUhrzeit()));

  // The check fails for an empty date when the first argument is true; with false the same empty
  // date passes.
  EXPECT_FALSE(DdvDateRequired(true, CDatum()));
  EXPECT_TRUE(DdvDateRequired(false, CDatum()));
  EXPECT_TRUE(DdvDateRequired(true, CDatum(1, 1, 2010)));
}

TEST(DdxNumbers, UnitsAndEmptyFields) {
  EXPECT_EQ("5 Monate", DdxIntUnitLoad(5, "Monate"));
  EXPECT_EQ("-5 %", DdxIntUnitLoad(-5, "%"));
  // In the "OrEmpty" functions -1 stands for an empty field, while 0 is an ordinary value with a
  // text.
  EXPECT_EQ("", DdxIntOrEmptyLoad(-1, "Tage"));
  EXPECT_EQ("0 Tage", DdxIntOrEmptyLoad(0, "Tage"));
  EXPECT_EQ("12.50 %", DdxDoubleUnitLoad(12.5, "%"));
  EXPECT_EQ("", DdxDoubleOrEmptyLoad(-1.0, "%"));
  // The empty marker is -1 and not every negative number, so -0.5 keeps its text.
  EXPECT_EQ("-0.50 %", DdxDoubleOrEmptyLoad(-0.5, "%"));

  // One text with four expected results: integer and floating, each with 0 or -1 for an empty
  // field.
  struct Case {
    const char* text;
    int32_t unit_value, or_empty;
    double floating, floating_or_empty;
  };
  // An empty text gives -1 in the "OrEmpty" columns, but "abc" gives 0 because the field is not
  // empty. "3000000000" is too large for 32 bits yet fine as a double. In "1e400" the integer
  // reader stops at the "e" and gives 1, while the double overflows and gives 0 rather than
  // infinity.
  constexpr Case kCases[] = {
      {"5 Monate", 5, 5, 5.0, 5.0},       {"", 0, -1, 0.0, -1.0},          {"  -7", -7, -7, -7.0, -7.0},
      {"12,75 %", 12, 12, 12.75, 12.75},  {"abc", 0, 0, 0.0, 0.0},         {"3000000000", 0, 0, 3e9, 3e9},
      {"1e400", 1, 1, 0.0, 0.0},          {"\xB9\xB2", 0, 0, 0.0, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.unit_value, DdxIntUnitSave(c.text));
    EXPECT_EQ(c.or_empty, DdxIntOrEmptySave(c.text));
    EXPECT_DOUBLE_EQ(c.floating, DdxDoubleUnitSave(c.text));
    EXPECT_DOUBLE_EQ(c.floating_or_empty, DdxDoubleOrEmptySave(c.text));
  }
  // Number fields read 98 characters: digits beyond them are not seen.
  EXPECT_EQ(0, DdxIntUnitSave(std::string(98, ' ') + "5"));
  // 97 blanks put the 5 at the 98th character, the last one read.
  EXPECT_EQ(5, DdxIntUnitSave(std::string(97, ' ') + "5"));
}

TEST(DdxText, LimitedBuffer) {
  char buffer[6];
  // Filling with 'x' leaves no zero byte in the buffer, so the string checks below would show a
  // missing terminator.
  std::memset(buffer, 'x', sizeof buffer);
  // Six bytes hold five characters and the zero, so the text is cut after "Hallo".
  DdxTextLimitedSave("Hallo Welt", buffer, sizeof buffer);
  EXPECT_STREQ("Hallo", buffer);
  DdxTextLimitedSave("Hi", buffer, sizeof buffer);
  EXPECT_STREQ("Hi", buffer);
  EXPECT_EQ("Hi", DdxTextLimitedLoad(buffer, sizeof buffer));
  // With size 0 there is no room even for the terminator, so the buffer must stay as it was.
  DdxTextLimitedSave("ignored", buffer, 0);
  EXPECT_STREQ("Hi", buffer);
  // A full buffer without a zero must be read up to its size and no further.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ("abc", DdxTextLimitedLoad(unterminated, 3));
}

TEST(DdxCombo, LookupsOverItemData) {
  // Item data packs a value times 256 plus a low byte: 7 * 256 + 1 is 1793, with the value 7. Two
  // items share the value 7, so a search by value and one by the whole data give different
  // answers.
  const ComboItems items = {{"10 Tage", 5 * 256 + 3}, {"20 Tage", 7 * 256 + 1}, {"30 Tage", 7 * 256 + 2},
                            {"kein", -1}};
  EXPECT_EQ(1, ComboIndexOfData(items, 7 * 256 + 1));
  // 7 is the value inside the data, not the whole number 1793, so this search finds nothing.
  EXPECT_EQ(-1, ComboIndexOfData(items, 7));
  EXPECT_EQ(1, ComboIndexOfValue(items, 7)) << "the first item with the value";
  EXPECT_EQ(0, ComboIndexOfValue(items, 5));
  EXPECT_EQ(-1, ComboIndexOfValue(items, 9));
  // The flag chooses between comparing the value (true) and the whole data (false).
  EXPECT_EQ(1, ComboIndexOfValueOrData(items, 7, true));
  EXPECT_EQ(-1, ComboIndexOfValueOrData(items, 7, false));
  EXPECT_EQ(2, ComboIndexOfTextNumber(items, 30));
  EXPECT_EQ(-1, ComboIndexOfTextNumber(items, 40));
  EXPECT_EQ(3, ComboIndexOfTextNumber(items, 0)) << "a text without digits reads as 0";

  EXPECT_EQ(7 * 256 + 2, ComboDataAt(items, 2));
  EXPECT_EQ(7, ComboValueAt(items, 2));
  EXPECT_EQ(7, ComboValueOrDataAt(items, 2, true));
  EXPECT_EQ(7 * 256 + 2, ComboValueOrDataAt(items, 2, false));
  // No selection, one past the last item, and far outside.
  for (int none : {-1, 4, 1000}) {
    SCOPED_TRACE(none);
    EXPECT_EQ(-1, ComboDataAt(items, none));
    EXPECT_EQ(0, ComboValueAt(items, none));
    EXPECT_EQ(0, ComboValueOrDataAt(items, none, false));
    // 99 is a marker: a failed lookup must leave the caller's number alone.
    int32_t number = 99;
    EXPECT_FALSE(ComboTextNumberAt(items, none, &number));
    EXPECT_EQ(99, number);
  }
  int32_t number = 0;
  EXPECT_TRUE(ComboTextNumberAt(items, 1, &number));
  EXPECT_EQ(20, number);
  // An empty list finds nothing, even for 0.
  EXPECT_EQ(-1, ComboIndexOfData({}, 0));
}

}  // namespace
}  // namespace store
