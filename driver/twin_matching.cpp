#include "driver/twin_matching.h"

namespace driver {
namespace {

// The lines that may go to either of two bookings, matched to the room the
// lines of one booking left: a bipartite matching between these lines and
// the bookings' places, grown in phases of shortest augmenting paths
// (Hopcroft and Karp). A phase lays the bookings out in layers by their
// distance from the unmatched lines, then moves lines along paths that step
// one layer down at a time; each booking keeps its place in its list of
// lines for the whole phase, since a line passed over there leads nowhere
// until the phase ends. A phase walks each line a bounded number of times,
// and the paths grow longer from phase to phase, so there are few.
class TwoWayLines {
 public:
  TwoWayLines(const std::vector<std::array<int32_t, 2>>& options, std::vector<int32_t>& room)
      : options_(options), room_(room), matched_(options.size(), -1), layer_(room.size(), kNoLayer) {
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
    next_.assign(room.size(), 0);
  }

  // Each line to a booking with room where it has one, then phases of
  // augmenting paths until none is left; the booking of each line, or -1.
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
    while (Layer()) {
      for (size_t k = 0; k < options_.size(); ++k) {
        if (matched_[k] < 0) Augment(static_cast<int32_t>(k));
      }
      for (int32_t b : reached_) layer_[static_cast<size_t>(b)] = kNoLayer;
    }
    return matched_;
  }

 private:
  static constexpr int32_t kNoLayer = -1;

  // One step of a path: the line goes into the booking.
  struct Step {
    int32_t booking;
    int32_t line;
  };

  int32_t Other(int32_t line, int32_t booking) const {
    const auto& o = options_[static_cast<size_t>(line)];
    return o[0] == booking ? o[1] : o[0];
  }

  // The bookings of the unmatched lines are layer 0; a full booking's lines
  // lead on to their other bookings, one layer further, up to the first
  // layer that holds a booking with room (the last layer). Whether any path
  // is left.
  bool Layer() {
    reached_.clear();
    auto reach = [this](int32_t b, int32_t layer) {
      if (layer_[static_cast<size_t>(b)] != kNoLayer) return;
      layer_[static_cast<size_t>(b)] = layer;
      next_[static_cast<size_t>(b)] = begin_[static_cast<size_t>(b)];
      reached_.push_back(b);
    };
    for (size_t k = 0; k < options_.size(); ++k) {
      if (matched_[k] < 0) {
        for (int32_t b : options_[k]) reach(b, 0);
      }
    }
    last_ = kNoLayer;
    for (size_t at = 0; at < reached_.size(); ++at) {
      const int32_t booking = reached_[at];
      const int32_t layer = layer_[static_cast<size_t>(booking)];
      if (room_[static_cast<size_t>(booking)] > 0) {
        if (last_ == kNoLayer) last_ = layer;
        continue;
      }
      if (last_ != kNoLayer) continue;  // this layer is the last one
      for (size_t i = begin_[static_cast<size_t>(booking)]; i < begin_[static_cast<size_t>(booking) + 1]; ++i) {
        const int32_t line = lines_[i];
        if (matched_[static_cast<size_t>(line)] == booking) reach(Other(line, booking), layer + 1);
      }
    }
    return last_ != kNoLayer;
  }

  // A path from the unmatched line through full bookings, each of which gives
  // a line on to its other booking in the next layer, to a booking with room;
  // every line on it moves one step. A booking's lines are tried from its
  // place on, which moves past every line tried: a line moved out of it is
  // no longer its own, and one that led nowhere leads nowhere again in this
  // phase.
  void Augment(int32_t start) {
    std::vector<Step>& path = path_;
    for (int32_t first : options_[static_cast<size_t>(start)]) {
      if (layer_[static_cast<size_t>(first)] != 0) continue;
      path.assign(1, {first, start});
      while (!path.empty()) {
        const int32_t booking = path.back().booking;
        const size_t b = static_cast<size_t>(booking);
        if (room_[b] > 0) {
          --room_[b];
          for (const Step& step : path) matched_[static_cast<size_t>(step.line)] = step.booking;
          return;
        }
        bool deeper = false;
        while (!deeper && layer_[b] < last_ && next_[b] < begin_[b + 1]) {
          const int32_t line = lines_[next_[b]++];
          if (matched_[static_cast<size_t>(line)] != booking) continue;
          const int32_t to = Other(line, booking);
          if (layer_[static_cast<size_t>(to)] != layer_[b] + 1) continue;
          path.push_back({to, line});
          deeper = true;
        }
        if (!deeper) path.pop_back();
      }
    }
  }

  const std::vector<std::array<int32_t, 2>>& options_;
  std::vector<int32_t>& room_;
  std::vector<int32_t> matched_;
  std::vector<int32_t> layer_;    // of each booking in this phase, or kNoLayer
  std::vector<int32_t> reached_;  // the bookings given a layer in this phase
  int32_t last_ = kNoLayer;       // the layer of the bookings with room
  std::vector<size_t> begin_;     // booking b's lines lie in lines_[begin_[b], begin_[b + 1])
  std::vector<size_t> next_;      // booking b's place in them in this phase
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
