// The fetched lines that may be the twin of a stored transaction of either of
// two bookings, each matched to one of them within the room the other lines
// left there (how many stored transactions of the booking are still free):
// as many lines as can be, no booking past its room. The bookings are the
// nodes of a graph and the lines its edges, and the largest count is a
// capacitated orientation of it. That holds every bipartite matching: a left
// node of degree d is a booking of room d - 1 with a line to each of its
// right nodes of room 1, and the largest count is the sum of those rooms and
// the size of the largest matching. For that no method is known to us that
// takes linear time on every shape and that a program can use (the phases of
// Hopcroft and Karp below may number about the square root of the lines; the
// flow methods of almost-linear time are theory), so the work is bounded.
//
// First the bookings that decide themselves are taken away one at a time: a
// booking with room for all its lines takes them all, and one without room
// leaves each of its lines to its other booking alone, which takes it while it
// has room; either choice is in some largest matching. That leaves nothing of a
// forest, such as a chain of lines that each move one booking on. What is left
// is matched per connected part: each line to a booking with room, then in
// phases of shortest augmenting paths (Hopcroft and Karp) that move lines
// already matched to their other booking, each phase in time linear in the
// part. A part may take kWorkPerLine steps for each of its lines and bookings
// (a few nanoseconds a step): past that bound its lines not matched yet are
// TwoWayMatch::kUnchecked, never taken as new, since some of them may be twins.
// The bound binds only shapes built against the phases: parts of up to 30
// lines, in 60,000 random shapes of the tests, all finish below it.
//
// Plain function, one thread; nothing throws but std::bad_alloc.
#ifndef PENNARO_DRIVER_TWO_WAY_LINES_H_
#define PENNARO_DRIVER_TWO_WAY_LINES_H_

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace driver {

// Steps a part may take for each of its lines and bookings.
inline constexpr int64_t kWorkPerLine = 64;

struct TwoWayMatch {
  // What became of a line besides a booking (0 .. room.size() - 1).
  static constexpr int32_t kNew = -1;        // no room is left for it
  static constexpr int32_t kUnchecked = -2;  // the bound was reached before it was decided

  std::vector<int32_t> booking;  // of each line: its booking, kNew or kUnchecked
  bool cancelled = false;        // cancelled said stop; booking is then not decided
};

// lines[k] holds the two bookings of line k (distinct, each below
// room.size()); room[b] how many lines booking b may take. cancelled, when
// given, is asked every 65,536 steps; true ends the matching within a few
// milliseconds.
TwoWayMatch MatchTwoWayLines(const std::vector<std::array<int32_t, 2>>& lines, std::vector<int32_t> room,
                             const std::function<bool()>& cancelled = {}, int64_t work_per_line = kWorkPerLine);

}  // namespace driver

#endif  // PENNARO_DRIVER_TWO_WAY_LINES_H_
