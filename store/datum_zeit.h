// CDatumZeit is a date with a time of day. A fresh one holds today and the
// current time, read from one reading of platform::Now(). A plain value; an
// empty time counts as 00:00 in its arithmetic.
#ifndef PENNARO_STORE_DATUM_ZEIT_H_
#define PENNARO_STORE_DATUM_ZEIT_H_

#include "store/datum.h"
#include "store/uhrzeit.h"

namespace store {

class CDatumZeit {
 public:
  CDatumZeit();
  CDatumZeit(const CDatum& date, const CUhrzeit& time) : Datum(date), Zeit(time) {}

  // False for an empty date. Hours and minutes (when either is above 0) move
  // the time on, every full day moving the date; then days, months and years
  // (when any is above 0) move the date as CDatum::Add does.
  bool Add(int hours, int minutes, int days, int months, int years);

  // This time minus the other's in minutes, corrected by one day when the
  // other date is later or earlier: exact for moments at most a day apart.
  // -1 when either date is empty.
  int MinutesFrom(const CDatumZeit& other) const;
  // Negative for a moment in the past.
  int MinutesFromNow() const { return MinutesFrom(CDatumZeit()); }

  CDatum Datum;
  CUhrzeit Zeit;
};

}  // namespace store

#endif  // PENNARO_STORE_DATUM_ZEIT_H_
