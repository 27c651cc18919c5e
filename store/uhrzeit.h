// CUhrzeit is a time of day in hours and minutes, or empty (hour -1, minute 0).
// An empty time sorts before every time. A plain copyable value: setters and
// Parse return false and leave the time unchanged on bad input (an empty text
// given to Parse clears it); nothing throws. The current time comes from
// platform::Now().
#ifndef PENNARO_STORE_UHRZEIT_H_
#define PENNARO_STORE_UHRZEIT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace store {

class CUhrzeit {
 public:
  CUhrzeit() = default;
  // Through Set; an invalid time leaves it empty.
  CUhrzeit(int hour, int minute) { Set(hour, minute); }

  void Clear() {
    hour_ = -1;
    minute_ = 0;
  }
  bool IsEmpty() const { return hour_ == -1; }
  static bool IsValidTime(int hour, int minute) { return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59; }
  // True for the empty time.
  bool IsValid() const { return IsEmpty() || IsValidTime(hour_, minute_); }

  // (-1, 0) clears and is true; otherwise a valid time is stored.
  bool Set(int hour, int minute);
  void SetNow();
  int GetHour() const { return hour_; }
  int GetMinute() const { return minute_; }

  bool operator==(const CUhrzeit& other) const { return hour_ == other.hour_ && minute_ == other.minute_; }
  bool operator!=(const CUhrzeit& other) const { return !(*this == other); }
  bool operator<(const CUhrzeit& other) const {
    return hour_ < other.hour_ || (hour_ == other.hour_ && minute_ < other.minute_);
  }
  bool operator>(const CUhrzeit& other) const { return other < *this; }
  bool operator<=(const CUhrzeit& other) const { return !(other < *this); }
  bool operator>=(const CUhrzeit& other) const { return !(*this < other); }

  // Packed time: bits 0-7 the hour's low byte, bits 8-15 the minute; the empty
  // time packs as 0x00FF. FromPacked reads the hour as a signed byte, so
  // 0x00FF gives the empty time again.
  uint16_t ToPacked() const;
  bool FromPacked(uint16_t value);

  // hour * 60 + minute; -1 for the empty time.
  int ToMinutes() const { return IsEmpty() ? -1 : hour_ * 60 + minute_; }
  bool FromMinutes(int minutes) { return Set(minutes / 60, minutes % 60); }
  // Around the clock (23:00 plus 90 minutes is 00:30); no effect on the empty
  // time. A negative count moves the other way.
  void AddMinutes(int n);
  void SubtractMinutes(int n);
  // a - b in minutes; 0 when either is empty.
  static int MinutesBetween(const CUhrzeit& a, const CUhrzeit& b);

  // "09:30 Uhr" (string IDS_TIME_FORMAT); "" for the empty time.
  std::string Format() const;

  // "9:5" (hour:minute), "930" and "1745" (the last two digits are minutes),
  // "7" (hours only); the empty text clears and is true.
  bool Parse(std::string_view text);

 private:
  void MoveMinutes(int64_t n);

  int32_t hour_ = -1;
  int32_t minute_ = 0;
};

}  // namespace store

#endif  // PENNARO_STORE_UHRZEIT_H_
