// What the PIN, PIN-change and TAN-list dialogs accept, as pure checks over the
// typed texts (Windows-1252, one byte a character): each gives the text of the
// string table to show and the control to put the focus on, or kAccepted.
// Thread-safe; nothing fails.
#ifndef PENNARO_ONLINE_PIN_RULES_H_
#define PENNARO_ONLINE_PIN_RULES_H_

#include <cstdint>
#include <string_view>

namespace online {

inline constexpr int kMaxPinLength = 6;
inline constexpr int kTanLength = 6;

struct EntryCheck {
  int text = 0;   // 0: accepted
  int focus = 0;  // the control to mend
  bool accepted() const { return text == 0; }
  bool operator==(const EntryCheck&) const = default;
};

inline constexpr EntryCheck kAccepted{};

// A PIN of at least driver::kMinPinLength (five) characters, the length the
// online driver asks for too.
EntryCheck CheckPin(std::string_view pin);

// A new PIN of at least five characters equal to its repetition (case counts),
// then a TAN of exactly six characters.
EntryCheck CheckNewPin(std::string_view new_pin, std::string_view repeated_pin, std::string_view tan);

// Two TANs of exactly six characters, old list first, then a list number
// above 0 when one is required.
EntryCheck CheckTanListEntry(std::string_view old_tan, std::string_view new_tan, int32_t list_number,
                             bool list_number_required);

// An integer as the list-number field holds it: optional blanks, an optional
// sign, digits, optional blanks; false for anything else or out of 32 bits.
bool ParseListNumber(std::string_view text, int32_t* value);

}  // namespace online

#endif  // PENNARO_ONLINE_PIN_RULES_H_
