// Time for the whole program: one injectable clock for "today" and "now" (local
// time), so tests fix the date, and a monotonic millisecond tick with sleep for
// waits and timeouts. The clock may be read from any thread; fixing it is for
// tests, before other threads run.
#ifndef PENNARO_PLATFORM_CLOCK_H_
#define PENNARO_PLATFORM_CLOCK_H_

#include <cstdint>
#include <optional>

namespace platform {

// A broken-down local time as the Windows local-time call gives it.
struct LocalTime {
  int year = 0;    // four digits
  int month = 0;   // 1..12
  int day = 0;     // 1..31
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int day_of_week = 0;  // 0 = Sunday .. 6 = Saturday
};

// The current local time, or the fixed time while one is set.
LocalTime Now();

// Fixes what Now() answers (the day of the week is computed); nullopt releases it.
void FixClock(std::optional<LocalTime> fixed);

// Milliseconds from a fixed start, monotonic; wraps after 49 days like the Windows tick.
uint32_t TickCount();

void SleepMs(uint32_t milliseconds);

// Fixes the clock for the lifetime of the object; tests use it.
class ScopedFixedClock {
 public:
  ScopedFixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  ~ScopedFixedClock();
  ScopedFixedClock(const ScopedFixedClock&) = delete;
  ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_CLOCK_H_
