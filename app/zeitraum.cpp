#include "app/zeitraum.h"

#include <cstdio>

namespace app {
namespace {

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

constexpr int kMonthCommands[12] = {32892, 32893, 32896, 32897, 32898, 32899,
                                   32900, 32901, 32902, 32903, 32904, 32905};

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

}  // namespace app
