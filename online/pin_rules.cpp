/*
 * Decides whether typed PINs, TANs and list numbers are acceptable. The checks test the fields in
 * a fixed order and report the first fault, so one attempt leads to one message and one focus
 * target. Nothing is kept between calls.
 */
#include "online/pin_rules.h"

#include <limits>

#include "driver/online_driver.h"
#include "res/ids/controls.h"
#include "res/ids/strings.h"

namespace online {

EntryCheck CheckPin(std::string_view pin) {
  if (pin.size() < driver::kMinPinLength) return {IDS_PIN_WRONG_TEXT, IDC_PIN_EDIT};
  return kAccepted;
}

EntryCheck CheckNewPin(std::string_view new_pin, std::string_view repeated_pin, std::string_view tan) {
  // Length and repetition share one refusal, so abcd entered twice and abcde against ABCDE give
  // the same result.
  if (new_pin.size() < driver::kMinPinLength || new_pin != repeated_pin)
    return {IDS_NEW_PIN_WRONG_TEXT, IDC_NEUE_PIN_EDIT};
  if (tan.size() != size_t(kTanLength)) return {IDS_TAN_WRONG_TEXT, IDC_NEUE_PIN_TAN_EDIT};
  return kAccepted;
}

EntryCheck CheckTanListEntry(std::string_view old_tan, std::string_view new_tan, int32_t list_number,
                             bool list_number_required) {
  if (old_tan.size() != size_t(kTanLength)) return {IDS_TAN_WRONG_TEXT, IDC_OLD_TAN_EDIT};
  if (new_tan.size() != size_t(kTanLength)) return {IDS_TAN_WRONG_TEXT, IDC_NEW_TAN_EDIT};
  // The number matters only when required; otherwise even -4 passes.
  if (list_number_required && list_number <= 0) return {IDS_LIST_NUMBER_MISSING_TEXT, IDC_TANLISTENNUMMER_EDIT};
  return kAccepted;
}

// Writes *value only on success, so a refused text leaves the caller's number as it was.
bool ParseListNumber(std::string_view text, int32_t* value) {
  size_t at = 0;
  auto skip_blanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  };
  skip_blanks();
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const size_t digits_start = at;
  int64_t n = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    n = n * 10 + (text[at++] - '0');
    // Stopping here keeps n far from overflowing 64 bits on long input. The extra 1 lets
    // 2147483648 through, as it is valid after a minus sign; the range test below refuses it
    // without one.
    if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  // Refuses empty text, blanks alone and a lone sign.
  if (at == digits_start) return false;
  skip_blanks();
  // Anything left over is an error: in "1 2" the scan stops at the 2.
  if (at != text.size()) return false;
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()) return false;
  *value = int32_t(n);
  return true;
}

}  // namespace online
