#include "driver/twin_matching.h"

namespace driver {
namespace {

// The lines that may go to either of two bookings, matched to the room the
// lines of one booking left: a bipartite matching between these lines and
// the bookings' places, grown by augmenting paths.
class TwoWayLines {
 public:
  TwoWayLines(const std::vector<std::array<int32_t, 2>>& options, std::vector<int32_t>& room)
      : options_(options), room_(room), matched_(options.size(), -1), seen_(room.size(), 0) {
    // Each booking's lines, for the search to find the lines it may move.
    begin_.assign(room.size() + 1, 0);
    for (const auto& o : options_) {
      ++begin_[static_cast<size_t>(o[0]) + 1];
      ++begin_[static_cast<size_t>(o[1]) + 1];
    }
    for (size_t b = 1; b < begin_.size(); ++b) begin_[b] += begin_[b - 1];
    lines_.resize(begin_.back());
    std::vector<size_t> fill(begin_.begin(), begin_.end() - 1);
    for (size_t k = 0; k < options_.size(); ++k) {
      for (int32_t b : options_[k]) lines_[fill[static_cast<size_t>(b)]++] = static_cast<int32_t>(k);
    }
  }

  // Each line to a booking with room where it has one, then each line left by
  // an augmenting path; the booking of each line, or -1.
  const std::vector<int32_t>& Match() {
    for (size_t k = 0; k < options_.size(); ++k) {
      for (int32_t b : options_[k]) {
        if (room_[static_cast<size_t>(b)] > 0) {
          --room_[static_cast<size_t>(b)];
          matched_[k] = b;
          break;
        }
      }
    }
    for (size_t k = 0; k < options_.size(); ++k) {
      if (matched_[k] < 0) Augment(static_cast<int32_t>(k));
    }
    return matched_;
  }

 private:
  // One step of a path: the line goes into the booking, whose lines from
  // `next` on are still to be tried for moving on.
  struct Step {
    int32_t booking;
    int32_t line;
    size_t next;
  };

  int32_t Other(int32_t line, int32_t booking) const {
    const auto& o = options_[static_cast<size_t>(line)];
    return o[0] == booking ? o[1] : o[0];
  }

  // A path from the unmatched line through full bookings, each of which gives
  // a line on to its other booking, to a booking with room; every line on it
  // moves one step. A booking is entered once: a search that found no room
  // from it finds none again until a path moves lines, so the bookings seen
  // are forgotten only then, and the searches that fail in a row cost one
  // walk over the lines together.
  void Augment(int32_t start) {
    std::vector<Step>& path = path_;
    for (int32_t first : options_[static_cast<size_t>(start)]) {
      if (seen_[static_cast<size_t>(first)] == stamp_) continue;
      seen_[static_cast<size_t>(first)] = stamp_;
      path.assign(1, {first, start, begin_[static_cast<size_t>(first)]});
      while (!path.empty()) {
        const int32_t booking = path.back().booking;
        if (room_[static_cast<size_t>(booking)] > 0) {
          --room_[static_cast<size_t>(booking)];
          for (const Step& step : path) matched_[static_cast<size_t>(step.line)] = step.booking;
          ++stamp_;
          return;
        }
        bool deeper = false;
        while (!deeper && path.back().next < begin_[static_cast<size_t>(booking) + 1]) {
          const int32_t line = lines_[path.back().next++];
          if (matched_[static_cast<size_t>(line)] != booking) continue;
          const int32_t to = Other(line, booking);
          if (seen_[static_cast<size_t>(to)] == stamp_) continue;
          seen_[static_cast<size_t>(to)] = stamp_;
          path.push_back({to, line, begin_[static_cast<size_t>(to)]});
          deeper = true;
        }
        if (!deeper) path.pop_back();
      }
    }
  }

  const std::vector<std::array<int32_t, 2>>& options_;
  std::vector<int32_t>& room_;
  std::vector<int32_t> matched_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 1;  // a booking is seen when seen_ holds the stamp
  std::vector<size_t> begin_;  // booking b's lines lie in lines_[begin_[b], begin_[b + 1])
  std::vector<int32_t> lines_;
  std::vector<Step> path_;
};

}  // namespace

std::vector<bool> TwinMatching::Match() const {
  std::vector<bool> twin(bookings_of_line_.size(), false);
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
        twin[line] = true;
      }
    }
  }
  if (two_way.empty()) return twin;
  TwoWayLines lines(two_way, room);
  const std::vector<int32_t>& matched = lines.Match();
  for (size_t k = 0; k < matched.size(); ++k) {
    if (matched[k] >= 0) twin[static_cast<size_t>(two_way_line[k])] = true;
  }
  return twin;
}

}  // namespace driver
