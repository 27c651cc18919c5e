// The string-table texts and the date-format code that dates and times are
// shown with, reached through the translating text loader. Thread-safe as the
// loader is.
#ifndef PENNARO_STORE_DATE_STRINGS_H_
#define PENNARO_STORE_DATE_STRINGS_H_

#include <string>

namespace store {

// 29016 "Januar" .. 29027 "Dezember".
constexpr int kFirstMonthName = 29016;
// 29028 "%02d:%02d Uhr", formatted with hour and minute.
constexpr int kTimeFormat = 29028;
// 29031 "Montag" .. 29037 "Sonntag".
constexpr int kFirstWeekdayName = 29031;

// The text of a string number, translated when translating; "" when the
// table has no such string.
std::string LoadText(int id);

// The program's date-format code (0 German day.month.year .. 4); other values
// are treated as 0 by the callers.
int DateFormatCode();

}  // namespace store

#endif  // PENNARO_STORE_DATE_STRINGS_H_
