/*
 * Gives the program its wall-clock time, a millisecond tick and a sleep. Now() reads g_fixed under
 * g_mutex and falls back to the system clock when it is empty; FixClock is the one writer of
 * g_fixed, and ScopedFixedClock goes through it. The tick and the sleep ignore a fixed time, so
 * waits still take real time.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform {
namespace {

std::mutex g_mutex;
std::optional<LocalTime> g_fixed;

// Sakamoto's rule on the real (Gregorian) calendar.
int DayOfWeek(int y, int m, int d) {
  static constexpr int kOffset[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  // 29 February 2024 counts as year 2023: 2023 + 505 - 20 + 5 + 3 + 29 = 2545, and 2545 % 7 = 4, a
  // Thursday.
  return (y + y / 4 - y / 100 + y / 400 + kOffset[(m - 1) % 12] + d) % 7;
}

}  // namespace

LocalTime Now() {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_fixed) return *g_fixed;
  }
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalTime now;
  now.year = tm.tm_year + 1900;
  now.month = tm.tm_mon + 1;
  now.day = tm.tm_mday;
  now.hour = tm.tm_hour;
  now.minute = tm.tm_min;
  // A leap second may arrive as 60, outside the range of LocalTime.
  now.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  now.day_of_week = tm.tm_wday;
  return now;
}

void FixClock(std::optional<LocalTime> fixed) {
  if (fixed) fixed->day_of_week = DayOfWeek(fixed->year, fixed->month, fixed->day);
  std::lock_guard<std::mutex> lock(g_mutex);
  g_fixed = fixed;
}

uint32_t TickCount() {
  static const auto start = std::chrono::steady_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  return static_cast<uint32_t>(ms.count());
}

void SleepMs(uint32_t milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

ScopedFixedClock::ScopedFixedClock(int year, int month, int day, int hour, int minute, int second) {
  LocalTime t;
  t.year = year;
  t.month = month;
  t.day = day;
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  FixClock(t);
}

// Clears the fix outright; an earlier fixed time is not restored.
ScopedFixedClock::~ScopedFixedClock() { FixClock(std::nullopt); }

}  // namespace platform
