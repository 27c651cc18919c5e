#include "driver/twin_matching.h"


namespace driver {

TwinMatching::Result TwinMatching::Match(const std::function<bool()>& cancelled, int64_t work_per_line) const {
  Result result;
  result.lines.assign(bookings_of_line_.size(), Verdict::kNew);
  std::vector<int32_t> room = stored_;
  // A form whose booking no stored transaction holds takes no part.
  auto held = [this](int32_t booking) { return booking >= 0 && stored_[static_cast<size_t>(booking)] > 0; };
  std::vector<std::array<int32_t, 2>> two_way;
  std::vector<int32_t> two_way_line;
  for (size_t line = 0; line < bookings_of_line_.size(); ++line) {
    const auto& b = bookings_of_line_[line];
    const bool now = held(b[0]), before = held(b[1]) && b[1] != b[0];
    if (now && before) {
      two_way.push_back(b);
      two_way_line.push_back(static_cast<int32_t>(line));
    } else if (now || before) {
      // A line that can go to one booking only takes its place first: a line
      // of two can go elsewhere.
      int32_t& left = room[static_cast<size_t>(now ? b[0] : b[1])];
      if (left > 0) {
        --left;
        result.lines[line] = Verdict::kTwin;
      }
    }
  }
  if (two_way.empty()) return result;
  const TwoWayMatch matched = MatchTwoWayLines(two_way, std::move(room), cancelled, work_per_line);
  result.cancelled = matched.cancelled;
  for (size_t k = 0; k < matched.booking.size(); ++k) {
    const int32_t booking = matched.booking[k];
    if (booking != TwoWayMatch::kNew) {
      result.lines[static_cast<size_t>(two_way_line[k])] = booking == TwoWayMatch::kUnchecked ? Verdict::kUnchecked : Verdict::kTwin;
    }
  }
  return result;
}

}  // namespace driver
