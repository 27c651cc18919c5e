// The transaction view's period: one value for the whole program, so leaving
// and re-entering the view keeps it. The first showing sets it from the
// settings ("UMSATZANZEIGE" 1 with "ANZEIGETAGE" > 0: the last N days, else
// the current month so far); StepPeriod moves it by whole months or, for a
// period of January to December, by whole years. GUI thread only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_PERIOD_H_
#define PENNARO_TRANSACTIONS_UMSATZ_PERIOD_H_

#include "app/zeitraum.h"

namespace transactions {

app::CZeitraum& ViewPeriod();
// True the first time in the process (the period was set then).
bool InitViewPeriodOnce();
// Forgets the first showing; tests use it.
void ResetViewPeriod();

// The period as settings would start it today.
app::CZeitraum StartPeriod(int32_t period_mode, int32_t days);

// delta > 0 moves one step back, < 0 one step on, 0 leaves it. The end is set
// through SetEnd, so it is open exactly when it falls on today.
void StepPeriod(app::CZeitraum& period, int delta);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_PERIOD_H_
