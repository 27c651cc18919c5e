/*
 * Computes periods from two dates and an open-end flag, and builds the twelve-month menu that
 * picks whole months. SetEnd compares the end with today once and keeps the answer in open_end;
 * Contains then relies on that flag, not on the clock. Menu entries and the way back from a
 * command to a month offset share one table, so both must keep the same order.
 */
#include "app/zeitraum.h"

#include <cstdio>

#include "res/ids/commands.h"

namespace app {
namespace {

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

// Position i stands for 11 - i months back. The ids are not consecutive, so a command is searched
// for here and not computed.
constexpr int kMonthCommands[12] = {ID_MONAT0, ID_MONAT1, ID_MONAT2, ID_MONAT3, ID_MONAT4, ID_MONAT5,
                                    ID_MONAT6, ID_MONAT7, ID_MONAT8, ID_MONAT9, ID_MONAT10, ID_MONAT11};

std::string MonthText(const store::CDatum& d) {
  char year[16];
  std::snprintf(year, sizeof year, " %04d", d.GetYear());
  return store::CDatum::GetMonthName(d.GetMonth() - 1) + year;
}

}  // namespace

CZeitraum::CZeitraum() {
  to = Today();
  from = to;
  from.SubtractDays(30);
  open_end = 1;
}

void CZeitraum::SetEnd(const store::CDatum& date) {
  to = date;
  open_end = (!date.IsEmpty() && date == Today()) ? 1 : 0;
}

bool CZeitraum::Contains(const store::CDatum& date) const {
  if (date.IsEmpty() || date < from) return false;
  return open_end != 0 || !(date > to);
}

std::string CZeitraum::GetText() const {
  if (!from.IsEmpty() && !to.IsEmpty() && from.GetDay() == 1 && to.GetDay() == to.GetDaysInMonth() &&
      from.GetMonth() == to.GetMonth() && from.GetYear() == to.GetYear()) {
    return MonthText(from);
  }
  return from.Format() + " - " + to.Format();
}

void CZeitraum::SetMonthBack(int months_back) {
  store::CDatum d = Today();
  d.Subtract(0, months_back, 0);
  d.SetDay(1);
  from = d;
  // SetDay clamps to the month's length: 31 becomes 28 in February 2010. The first day was already
  // copied to from.
  d.SetDay(31);
  SetEnd(d);
}

std::vector<MonthMenuItem> BuildMonthMenu() {
  std::vector<MonthMenuItem> items;
  int previous_year = 0;
  for (int i = 0; i < 12; ++i) {
    MonthMenuItem item;
    item.months_back = 11 - i;
    item.command = kMonthCommands[i];
    store::CDatum d = Today();
    d.Subtract(0, item.months_back, 0);
    d.SetDay(1);
    item.text = MonthText(d);
    // previous_year starts at 0, so without i > 0 the oldest entry would get a separator.
    item.separator_before = i > 0 && d.GetYear() != previous_year;
    previous_year = d.GetYear();
    items.push_back(item);
  }
  return items;
}

int MonthsBackOfCommand(int command) {
  for (int i = 0; i < 12; ++i) {
    if (kMonthCommands[i] == command) return 11 - i;
  }
  return -1;
}

bool RunsBackwards(const store::CDatum& from, const store::CDatum& to) {
  return !from.IsEmpty() && !to.IsEmpty() && from > to;
}

}  // namespace app
