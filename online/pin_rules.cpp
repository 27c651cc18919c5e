#include "online/pin_rules.h"

#include <limits>

#include "banking/driver/online_driver.h"

namespace online {

EntryCheck CheckPin(std::string_view pin) {
  if (pin.size() < banking::kMinPinLength) return {kPinWrongText, kPinEdit};
  return kAccepted;
}

EntryCheck CheckNewPin(std::string_view new_pin, std::string_view repeated_pin, std::string_view tan) {
  if (new_pin.size() < banking::kMinPinLength || new_pin != repeated_pin) return {kNewPinWrongText, kNewPinEdit};
  if (tan.size() != size_t(kTanLength)) return {kTanWrongText, kTanEdit};
  return kAccepted;
}

EntryCheck CheckTanListEntry(std::string_view old_tan, std::string_view new_tan, int32_t list_number,
                             bool list_number_required) {
  if (old_tan.size() != size_t(kTanLength)) return {kTanWrongText, kTanEdit};
  if (new_tan.size() != size_t(kTanLength)) return {kTanWrongText, kNewListTanEdit};
  if (list_number_required && list_number <= 0) return {kListNumberMissingText, kListNumberEdit};
  return kAccepted;
}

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
    if (n > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (at == digits_start) return false;
  skip_blanks();
  if (at != text.size()) return false;
  if (negative) n = -n;
  if (n > std::numeric_limits<int32_t>::max() || n < std::numeric_limits<int32_t>::min()) return false;
  *value = int32_t(n);
  return true;
}

}  // namespace online
