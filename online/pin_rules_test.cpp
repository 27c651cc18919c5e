/*
 * Checks the entry rules without opening a dialog, mostly by tables of inputs and expected
 * results. An EntryCheck is compared as a whole, so both the message and the control to focus must
 * be right.
 */
#include "online/pin_rules.h"

#include <gtest/gtest.h>

#include "res/ids/controls.h"
#include "res/ids/strings.h"

namespace online {
namespace {

// Tests both sides of the minimum: four characters fail, five pass.
TEST(PinRules, PinNeedsFiveCharacters) {
  const EntryCheck short_pin{IDS_PIN_WRONG_TEXT, IDC_PIN_EDIT};
  EXPECT_EQ(CheckPin(""), short_pin);
  EXPECT_EQ(CheckPin("1234"), short_pin);
  EXPECT_TRUE(CheckPin("12345").accepted());
  // Letters and a blank are accepted, because only the length counts.
  EXPECT_TRUE(CheckPin("ab c9x").accepted());
}

// Rows with several faults fix the order of the checks: with everything empty, the PIN is reported
// and not the TAN.
TEST(PinRules, NewPinThenTanInThatOrder) {
  struct Case {
    const char* pin;
    const char* repeat;
    const char* tan;
    EntryCheck expect;
  };
  const EntryCheck pin_wrong{IDS_NEW_PIN_WRONG_TEXT, IDC_NEUE_PIN_EDIT};
  const EntryCheck tan_wrong{IDS_TAN_WRONG_TEXT, IDC_NEUE_PIN_TAN_EDIT};
  const Case cases[] = {
      {"abcde", "abcde", "123456", kAccepted},
      {"abcdef", "abcdef", "000000", kAccepted},
      {"abcde", "abcde", "12345", tan_wrong},
      {"abcde", "abcde", "1234567", tan_wrong},
      {"abcde", "abcde", "", tan_wrong},
      {"abcde", "ABCDE", "123456", pin_wrong},  // case counts
      {"abcd", "abcd", "123456", pin_wrong},
      {"", "", "", pin_wrong},
      {"abcde", "abcdf", "", pin_wrong},  // the PIN is told before the TAN
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pin) + "/" + c.repeat + "/" + c.tan);
    EXPECT_EQ(CheckNewPin(c.pin, c.repeat, c.tan), c.expect);
  }
}

// Each refusal differs by text or focus. The row 11111, 22222, 0 breaks all three rules and must
// name the old TAN, the first one tested.
TEST(PinRules, TanListEntriesOldTanNewTanThenListNumber) {
  struct Case {
    const char* old_tan;
    const char* new_tan;
    int32_t number;
    bool required;
    EntryCheck expect;
  };
  const Case cases[] = {
      {"111111", "222222", 0, false, kAccepted},
      {"111111", "222222", -4, false, kAccepted},
      {"111111", "222222", 7, true, kAccepted},
      {"111111", "222222", 0, true, {IDS_LIST_NUMBER_MISSING_TEXT, IDC_TANLISTENNUMMER_EDIT}},
      {"111111", "222222", -1, true, {IDS_LIST_NUMBER_MISSING_TEXT, IDC_TANLISTENNUMMER_EDIT}},
      {"111111", "22222", 7, true, {IDS_TAN_WRONG_TEXT, IDC_NEW_TAN_EDIT}},
      {"11111", "22222", 0, true, {IDS_TAN_WRONG_TEXT, IDC_OLD_TAN_EDIT}},
      {"1111111", "222222", 0, false, {IDS_TAN_WRONG_TEXT, IDC_OLD_TAN_EDIT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old_tan) + "/" + c.new_tan + "/" + std::to_string(c.number));
    EXPECT_EQ(CheckTanListEntry(c.old_tan, c.new_tan, c.number, c.required), c.expect);
  }
}

// Covers blanks, signs, the 32-bit limits and texts that are only partly numeric.
TEST(PinRules, ListNumberIsAWholeInteger) {
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  };
  // 2147483648 is one above the maximum and fails, while -2147483648 is the minimum and passes.
  // The twenty nines would not fit 64 bits either, so they show that the scan gives up early.
  const Case cases[] = {
      {"0", true, 0},        {"42", true, 42},     {" 17 ", true, 17},   {"-3", true, -3},
      {"+8", true, 8},       {"2147483647", true, 2147483647},          {"-2147483648", true, INT32_MIN},
      {"", false, 0},        {"  ", false, 0},     {"-", false, 0},      {"12a", false, 0},
      {"1 2", false, 0},     {"2147483648", false, 0},                   {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // 99 is not the result of any row, so finding it afterwards proves that a failed parse left
    // the output alone.
    int32_t value = 99;
    EXPECT_EQ(ParseListNumber(c.text, &value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 99);
  }
}

}  // namespace
}  // namespace online
