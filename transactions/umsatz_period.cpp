/*
 * Keeps the shared period and the flag of its first showing in function-local statics, so both are
 * built on first use. InitViewPeriodOnce fills the period through StartPeriod one time, until
 * ResetViewPeriod clears the two together; StepPeriod changes whichever period it is handed.
 */
#include "transactions/umsatz_period.h"

#include "app/user_global_daten.h"

namespace transactions {

namespace {

bool& Initialised() {
  static bool done = false;
  return done;
}

store::CDatum Today() {
  store::CDatum d;
  d.SetToday();
  return d;
}

}  // namespace

app::CZeitraum& ViewPeriod() {
  static app::CZeitraum period;
  return period;
}

bool InitViewPeriodOnce() {
  if (Initialised()) return false;
  Initialised() = true;
  app::CUserGlobalDaten settings;
  ViewPeriod() = StartPeriod(settings.GetListPeriodMode(), settings.GetListDays());
  return true;
}

void ResetViewPeriod() {
  Initialised() = false;
  ViewPeriod() = app::CZeitraum();
}

app::CZeitraum StartPeriod(int32_t period_mode, int32_t days) {
  app::CZeitraum period;
  const store::CDatum today = Today();
  period.from = today;
  if (period_mode != 0 && days > 0) {
    period.from.SubtractDays(days);
  } else {
    period.from.SetDay(1);
  }
  period.SetEnd(today);
  return period;
}

void StepPeriod(app::CZeitraum& period, int delta) {
  if (delta == 0) return;
  // January to December 2026 with delta 1 becomes January to December 2025.
  const bool whole_years = period.from.GetMonth() == 1 && period.to.GetMonth() == 12;
  store::CDatum start = period.from.IsEmpty() ? Today() : period.from;
  const int step = delta > 0 ? -1 : 1;
  if (whole_years) {
    start = store::CDatum(1, 1, start.GetYear() + step);
  } else {
    // The day goes to 1 before the month moves, so a start on 31 March cannot meet a February
    // without that day.
    start.SetDay(1);
    start.AddMonthsYears(step, 0);
  }
  period.from = start;
  if (whole_years) {
    period.SetEnd(store::CDatum(31, 12, start.GetYear()));
  } else {
    period.SetEnd(store::CDatum(start.GetDaysInMonth(), start.GetMonth(), start.GetYear()));
  }
}

}  // namespace transactions
