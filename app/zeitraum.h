// CZeitraum is the period of a list, report or statistics: a from-date, a
// to-date and an open-end flag. With the open end set every date from the
// from-date on belongs to the period; the flag is fixed when the end is set (it
// is set exactly when the end was today's date at that moment). A new period
// runs from 30 days before today to today, with the open end set. "Today" is
// the program clock's (platform/clock.h), so tests fix it. A plain value.
#ifndef PENNARO_APP_ZEITRAUM_H_
#define PENNARO_APP_ZEITRAUM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "store/datum.h"

namespace app {

class CZeitraum {
 public:
  CZeitraum();

  // The end becomes the date; the open end is set when it equals today.
  void SetEnd(const store::CDatum& date);
  // A non-empty date, not before from, and (open end or) not after to.
  bool Contains(const store::CDatum& date) const;
  // "Februar 2010" for a whole month, else "01.02.2010 - 27.02.2010" in the
  // date format in force; the open end does not change the text.
  std::string GetText() const;

  // The whole month that lies months_back months before today's month (0 =
  // this month), as the period dialog's month menu sets it: from its first to
  // its last day, the end applied through SetEnd.
  void SetMonthBack(int months_back);

  store::CDatum from;
  store::CDatum to;
  int32_t open_end = 0;
};

// Whether a period from `from` to `to` would run backwards: both dates set
// and from after to. An empty date is never after the other, since the
// period dialog keeps the start for an empty from-date and takes an empty
// to-date as today.
bool RunsBackwards(const store::CDatum& from, const store::CDatum& to);

// One entry of the period dialog's month menu.
struct MonthMenuItem {
  std::string text;        // "Januar 2010"
  int command = 0;         // the menu command
  int months_back = 0;     // what the command passes to SetMonthBack
  bool separator_before = false;  // a year boundary lies before this entry
};

// The twelve months up to today's, oldest first, with their commands
// (ID_MONAT0 to ID_MONAT11, the last for the current month).
std::vector<MonthMenuItem> BuildMonthMenu();

// The months back a month command stands for; -1 for any other command.
int MonthsBackOfCommand(int command);

}  // namespace app

#endif  // PENNARO_APP_ZEITRAUM_H_
