/*
 * Holds the rules for changing a clock time. Every change made here ends in Set or Clear, and Set
 * checks both fields before it writes either, so a refused value leaves the old time whole. Moving
 * by minutes goes through the minute of the day and back.
 */
#include "store/uhrzeit.h"

#include "platform/clock.h"
#include "store/date_strings.h"
#include "store/number_text.h"
#include "text/lang_string.h"

namespace store {

bool CUhrzeit::Set(int hour, int minute) {
  if (hour == -1 && minute == 0) {
    Clear();
    return true;
  }
  if (!IsValidTime(hour, minute)) return false;
  hour_ = hour;
  minute_ = minute;
  return true;
}

void CUhrzeit::SetNow() {
  const platform::LocalTime now = platform::Now();
  Set(now.hour, now.minute);
}

uint16_t CUhrzeit::ToPacked() const {
  return static_cast<uint16_t>((static_cast<uint32_t>(hour_) & 0xFF) | ((static_cast<uint32_t>(minute_) & 0xFF) << 8));
}

bool CUhrzeit::FromPacked(uint16_t value) {
  const int hour = static_cast<int8_t>(value & 0xFF);
  return Set(hour, value >> 8);
}

void CUhrzeit::MoveMinutes(int64_t n) {
  if (IsEmpty()) return;
  // The remainder takes the sign of the total: 00:30 less 90 minutes gives -60, and adding 1440
  // makes it 1380, which is 23:00.
  int64_t total = (ToMinutes() + n) % 1440;
  if (total < 0) total += 1440;
  FromMinutes(static_cast<int>(total));
}

void CUhrzeit::AddMinutes(int n) { MoveMinutes(n); }
// Widened before the negation, because the smallest int has no positive counterpart in int.
void CUhrzeit::SubtractMinutes(int n) { MoveMinutes(-static_cast<int64_t>(n)); }

int CUhrzeit::MinutesBetween(const CUhrzeit& a, const CUhrzeit& b) {
  if (a.IsEmpty() || b.IsEmpty()) return 0;
  return a.ToMinutes() - b.ToMinutes();
}

std::string CUhrzeit::Format() const {
  if (IsEmpty()) return std::string();
  std::string text;
  FormatLangString(&text, kTimeFormat, hour_, minute_);
  return text;
}

bool CUhrzeit::Parse(std::string_view text) {
  if (text.empty()) {
    Clear();
    return true;
  }
  int hour = 0;
  int minute = 0;
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos && colon != 0 && colon != text.size() - 1) {
    // Set's own rule decides here, so "-1:0" clears like Set(-1, 0).
    return Set(ParseInt(text.substr(0, colon)), ParseInt(text.substr(colon + 1)));
  }
  if (text.size() == 3 || text.size() == 4) {
    hour = ParseInt(text.substr(0, text.size() - 2));
    minute = ParseInt(text.substr(text.size() - 2));
  } else {
    hour = ParseInt(text);
  }
  // Checked ahead of Set so that a lone "-1", read as hour -1 and minute 0, is refused and does
  // not clear the time.
  if (!IsValidTime(hour, minute)) return false;
  return Set(hour, minute);
}

}  // namespace store
