/*
 * Looks up German date and time texts by string number in a table whose order must follow the
 * numbers.
 */
#include "store/date_strings.h"

namespace store {
namespace {

// Stand-in until the text loader is there.
const char* const kTexts[] = {"Januar", "Februar", "M\xE4rz", "April", "Mai", "Juni", "Juli", "August",
                              "September", "Oktober", "November", "Dezember", "%02d:%02d Uhr", "", "",
                              "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};

}  // namespace

std::string LoadText(int id) {
  // Unsigned subtraction: 29015 wraps and converts to -1, which the range check catches.
  const int index = id - kFirstMonthName;
  if (index < 0 || index >= static_cast<int>(sizeof kTexts / sizeof kTexts[0])) return std::string();
  // The two empty entries keep 29031 at index 15, "Montag".
  return kTexts[index];
}

int DateFormatCode() { return 0; }

}  // namespace store
