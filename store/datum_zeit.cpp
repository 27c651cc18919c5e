/*
 * Moves a date and time of day together and measures the minutes between two such moments. Both
 * calculations turn the time into minutes since midnight and carry whole days of 1440 minutes over
 * to the date.
 */
#include "store/datum_zeit.h"

#include <algorithm>

#include "platform/clock.h"

namespace store {

CDatumZeit::CDatumZeit() {
  const platform::LocalTime now = platform::Now();
  Datum.Set(now.day, now.month, now.year);
  Zeit.Set(now.hour, now.minute);
}

bool CDatumZeit::Add(int hours, int minutes, int days, int months, int years) {
  if (Datum.IsEmpty()) return false;
  if (hours > 0 || minutes > 0) {
    // The sum is 64-bit because hours * 60 can exceed an int. 23:30 plus 45 minutes is 1455: one
    // day and 00:15.
    const int64_t total =
        std::max(0, Zeit.ToMinutes()) + static_cast<int64_t>(hours) * 60 + static_cast<int64_t>(minutes);
    int64_t whole_days = total / 1440;
    int64_t rest = total % 1440;
    // Division truncates toward zero, so a negative sum needs this step: 00:30 with 1 hour and
    // -120 minutes is -30, which becomes 23:30 on the day before.
    if (rest < 0) {
      rest += 1440;
      --whole_days;
    }
    // At most 2^31 * 61 / 1440 days: fits an int.
    if (whole_days > 0) Datum.AddDays(static_cast<int>(whole_days));
    if (whole_days < 0) Datum.SubtractDays(static_cast<int>(-whole_days));
    Zeit.FromMinutes(static_cast<int>(rest));
  }
  if (days > 0 || months > 0 || years > 0) Datum.Add(days, months, years);
  return true;
}

int CDatumZeit::MinutesFrom(const CDatumZeit& other) const {
  if (Datum.IsEmpty() || other.Datum.IsEmpty()) return -1;
  int minutes = std::max(0, Zeit.ToMinutes()) - std::max(0, other.Zeit.ToMinutes());
  // From 23:50 to 00:10 the next day the times differ by -1420; adding 1440 gives 20.
  if (other.Datum > Datum) {
    minutes -= 1440;
  } else if (other.Datum < Datum) {
    minutes += 1440;
  }
  return minutes;
}

}  // namespace store
