// The string numbers of the texts that dates and times are shown with; they are
// loaded through the translating text loader (text/lang_string.h).
#ifndef PENNARO_STORE_DATE_STRINGS_H_
#define PENNARO_STORE_DATE_STRINGS_H_

#include <cstdint>

namespace store {

// 29016 "Januar" .. 29027 "Dezember".
constexpr uint32_t kFirstMonthName = 29016;
// 29028 "%02d:%02d Uhr", formatted with hour and minute.
constexpr uint32_t kTimeFormat = 29028;
// 29031 "Montag" .. 29037 "Sonntag".
constexpr uint32_t kFirstWeekdayName = 29031;

}  // namespace store

#endif  // PENNARO_STORE_DATE_STRINGS_H_
