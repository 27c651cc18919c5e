#include "driver/two_way_lines.h"

#include <utility>

namespace driver {
namespace {

constexpr int32_t kNew = TwoWayMatch::kNew;
constexpr int32_t kUnchecked = TwoWayMatch::kUnchecked;
constexpr int32_t kPending = -3;  // a line not decided yet
constexpr int32_t kNoLayer = -1;
constexpr int64_t kWorkPerCancelCheck = int64_t{1} << 16;

// Each booking's lines, of those lines that keep is true for.
struct LinesOfBookings {
  std::vector<size_t> begin;  // booking b's lines lie in lines[begin[b], begin[b + 1])
  std::vector<int32_t> lines;

  template <typename Keep>
  void Build(const std::vector<std::array<int32_t, 2>>& options, size_t bookings, Keep keep) {
    begin.assign(bookings + 1, 0);
    for (size_t k = 0; k < options.size(); ++k) {
      if (!keep(k)) continue;
      ++begin[static_cast<size_t>(options[k][0]) + 1];
      ++begin[static_cast<size_t>(options[k][1]) + 1];
    }
    for (size_t b = 1; b < begin.size(); ++b) begin[b] += begin[b - 1];
    lines.resize(begin.back());
    std::vector<size_t> fill(begin.begin(), begin.end() - 1);
    for (size_t k = 0; k < options.size(); ++k) {
      if (!keep(k)) continue;
      for (int32_t b : options[k]) lines[fill[static_cast<size_t>(b)]++] = static_cast<int32_t>(k);
    }
  }
  size_t Begin(int32_t b) const { return begin[static_cast<size_t>(b)]; }
  size_t End(int32_t b) const { return begin[static_cast<size_t>(b) + 1]; }
};

class Matcher {
 public:
  Matcher(const std::vector<std::array<int32_t, 2>>& options, std::vector<int32_t> room,
          const std::function<bool()>& cancelled, int64_t work_per_line)
      : options_(options),
        room_(std::move(room)),
        cancelled_(cancelled),
        work_per_line_(work_per_line),
        booking_(options.size(), kPending) {}

  TwoWayMatch Run() {
    Peel();
    MatchParts();
    return {std::move(booking_), stopped_};
  }

 private:
  // One step of a path: the line goes into the booking.
  struct Step {
    int32_t booking;
    int32_t line;
  };

  int32_t Other(int32_t line, int32_t booking) const {
    const auto& o = options_[static_cast<size_t>(line)];
    return o[0] == booking ? o[1] : o[0];
  }
  int32_t& Room(int32_t b) { return room_[static_cast<size_t>(b)]; }
  int32_t& Booking(int32_t line) { return booking_[static_cast<size_t>(line)]; }

  // Counts steps and asks the cancel now and then; false once it said stop.
  bool Spend(int64_t steps) {
    work_ += steps;
    if (work_ >= next_check_) {
      next_check_ = work_ + kWorkPerCancelCheck;
      if (cancelled_ && cancelled_()) stopped_ = true;
    }
    return !stopped_;
  }

  // Takes away, one at a time, each booking with room for all its lines left
  // (it takes them) and each without room (its lines go to their other
  // booking while that has room, else they are new), until none is left.
  void Peel() {
    LinesOfBookings all;
    all.Build(options_, room_.size(), [](size_t) { return true; });
    std::vector<int32_t> degree(room_.size());
    for (size_t b = 0; b < room_.size(); ++b) degree[b] = static_cast<int32_t>(all.begin[b + 1] - all.begin[b]);
    auto decides = [&](int32_t b) {
      const int32_t d = degree[static_cast<size_t>(b)];
      return d > 0 && (Room(b) == 0 || Room(b) >= d);
    };
    std::vector<int32_t> ready;
    for (size_t b = 0; b < room_.size(); ++b) {
      if (decides(static_cast<int32_t>(b))) ready.push_back(static_cast<int32_t>(b));
    }
    while (!ready.empty()) {
      const int32_t b = ready.back();
      ready.pop_back();
      if (!decides(b)) continue;
      const bool takes_all = Room(b) > 0;
      for (size_t i = all.Begin(b); i < all.End(b); ++i) {
        const int32_t line = all.lines[i];
        if (Booking(line) != kPending) continue;
        const int32_t other = Other(line, b);
        const int32_t to = takes_all ? b : Room(other) > 0 ? other : kNew;
        Booking(line) = to;
        if (to >= 0) --Room(to);
        --degree[static_cast<size_t>(b)];
        --degree[static_cast<size_t>(other)];
        if (decides(other)) ready.push_back(other);
      }
    }
  }

  // The lines left after the peeling, part by part: the bookings they join,
  // each part's lines in their order.
  void MatchParts() {
    lines_.Build(options_, room_.size(), [this](size_t k) { return booking_[k] == kPending; });
    std::vector<int32_t> part_of(room_.size(), -1);
    std::vector<int32_t> bookings;  // part by part
    std::vector<size_t> part_begin;
    for (size_t start = 0; start < room_.size(); ++start) {
      if (part_of[start] >= 0 || lines_.Begin(static_cast<int32_t>(start)) == lines_.End(static_cast<int32_t>(start)))
        continue;
      const int32_t part = static_cast<int32_t>(part_begin.size());
      part_begin.push_back(bookings.size());
      part_of[start] = part;
      bookings.push_back(static_cast<int32_t>(start));
      for (size_t at = part_begin.back(); at < bookings.size(); ++at) {
        const int32_t b = bookings[at];
        for (size_t i = lines_.Begin(b); i < lines_.End(b); ++i) {
          const int32_t other = Other(lines_.lines[i], b);
          if (part_of[static_cast<size_t>(other)] >= 0) continue;
          part_of[static_cast<size_t>(other)] = part;
          bookings.push_back(other);
        }
      }
    }
    part_begin.push_back(bookings.size());
    // The lines of each part in their order, as they came.
    const size_t parts = part_begin.size() - 1;
    std::vector<size_t> line_begin(parts + 1, 0);
    for (size_t k = 0; k < options_.size(); ++k) {
      if (booking_[k] == kPending) ++line_begin[static_cast<size_t>(part_of[static_cast<size_t>(options_[k][0])]) + 1];
    }
    for (size_t p = 1; p <= parts; ++p) line_begin[p] += line_begin[p - 1];
    std::vector<int32_t> lines(line_begin.back());
    std::vector<size_t> fill(line_begin.begin(), line_begin.end() - 1);
    for (size_t k = 0; k < options_.size(); ++k) {
      if (booking_[k] == kPending) {
        lines[fill[static_cast<size_t>(part_of[static_cast<size_t>(options_[k][0])])]++] = static_cast<int32_t>(k);
      }
    }
    layer_.assign(room_.size(), kNoLayer);
    next_.assign(room_.size(), 0);
    for (size_t p = 0; p < parts && !stopped_; ++p) {
      const size_t line_count = line_begin[p + 1] - line_begin[p];
      const size_t booking_count = part_begin[p + 1] - part_begin[p];
      MatchPart(&lines[line_begin[p]], line_count, work_per_line_ * static_cast<int64_t>(line_count + booking_count));
    }
  }

  // Each line of the part to a booking with room where it has one, then
  // phases of augmenting paths until none is left or the work passes the
  // part's bound.
  void MatchPart(const int32_t* lines, size_t count, int64_t bound) {
    const int64_t limit = work_ + bound;
    for (size_t k = 0; k < count; ++k) {
      const int32_t line = lines[k];
      Booking(line) = kNew;
      for (int32_t b : options_[static_cast<size_t>(line)]) {
        if (Room(b) > 0) {
          --Room(b);
          Booking(line) = b;
          break;
        }
      }
    }
    if (!Spend(static_cast<int64_t>(count))) return;
    while (Layer(lines, count)) {
      for (size_t k = 0; k < count && Spend(1); ++k) {
        if (Booking(lines[k]) == kNew) Augment(lines[k]);
      }
      for (int32_t b : reached_) layer_[static_cast<size_t>(b)] = kNoLayer;
      if (stopped_) return;
      if (work_ > limit) {
        for (size_t k = 0; k < count; ++k) {
          if (Booking(lines[k]) == kNew) Booking(lines[k]) = kUnchecked;
        }
        return;
      }
    }
  }

  // The bookings of the part's unmatched lines are layer 0; a full booking's
  // lines lead on to their other bookings, one layer further, up to the first
  // layer that holds a booking with room (the last layer). Whether any path
  // is left.
  bool Layer(const int32_t* lines, size_t count) {
    reached_.clear();
    auto reach = [this](int32_t b, int32_t layer) {
      if (layer_[static_cast<size_t>(b)] != kNoLayer) return;
      layer_[static_cast<size_t>(b)] = layer;
      next_[static_cast<size_t>(b)] = lines_.Begin(b);
      reached_.push_back(b);
    };
    for (size_t k = 0; k < count; ++k) {
      if (Booking(lines[k]) == kNew) {
        for (int32_t b : options_[static_cast<size_t>(lines[k])]) reach(b, 0);
      }
    }
    last_ = kNoLayer;
    int64_t steps = static_cast<int64_t>(count);
    for (size_t at = 0; at < reached_.size(); ++at) {
      const int32_t booking = reached_[at];
      const int32_t layer = layer_[static_cast<size_t>(booking)];
      if (Room(booking) > 0) {
        if (last_ == kNoLayer) last_ = layer;
        continue;
      }
      if (last_ != kNoLayer) continue;  // this layer is the last one
      steps += static_cast<int64_t>(lines_.End(booking) - lines_.Begin(booking));
      for (size_t i = lines_.Begin(booking); i < lines_.End(booking); ++i) {
        const int32_t line = lines_.lines[i];
        if (Booking(line) == booking) reach(Other(line, booking), layer + 1);
      }
    }
    // Without a path the layers are cleared here; with one, after the phase.
    if (last_ == kNoLayer) {
      for (int32_t b : reached_) layer_[static_cast<size_t>(b)] = kNoLayer;
    }
    return Spend(steps) && last_ != kNoLayer;
  }

  // A path from the unmatched line through full bookings, each of which gives
  // a line on to its other booking in the next layer, to a booking with room;
  // every line on it moves one step. A booking's lines are tried from its
  // place on, which moves past every line tried: a line moved out of it is
  // no longer its own, and one that led nowhere leads nowhere again in this
  // phase.
  void Augment(int32_t start) {
    for (int32_t first : options_[static_cast<size_t>(start)]) {
      if (layer_[static_cast<size_t>(first)] != 0) continue;
      path_.assign(1, {first, start});
      while (!path_.empty()) {
        const int32_t booking = path_.back().booking;
        const size_t b = static_cast<size_t>(booking);
        if (Room(booking) > 0) {
          --Room(booking);
          for (const Step& step : path_) Booking(step.line) = step.booking;
          return;
        }
        bool deeper = false;
        while (!deeper && layer_[b] < last_ && next_[b] < lines_.End(booking)) {
          const int32_t line = lines_.lines[next_[b]++];
          if (!Spend(1)) return;
          if (Booking(line) != booking) continue;
          const int32_t to = Other(line, booking);
          if (layer_[static_cast<size_t>(to)] != layer_[b] + 1) continue;
          path_.push_back({to, line});
          deeper = true;
        }
        if (!deeper) path_.pop_back();
      }
    }
  }

  const std::vector<std::array<int32_t, 2>>& options_;
  std::vector<int32_t> room_;
  const std::function<bool()>& cancelled_;
  const int64_t work_per_line_;
  std::vector<int32_t> booking_;  // of each line, or kPending, kNew, kUnchecked
  int64_t work_ = 0;
  int64_t next_check_ = 0;
  bool stopped_ = false;

  LinesOfBookings lines_;         // the lines left after the peeling
  std::vector<int32_t> layer_;    // of each booking in this phase, or kNoLayer
  std::vector<int32_t> reached_;  // the bookings given a layer in this phase
  int32_t last_ = kNoLayer;       // the layer of the bookings with room
  std::vector<size_t> next_;      // booking b's place in its lines in this phase
  std::vector<Step> path_;
};

}  // namespace

TwoWayMatch MatchTwoWayLines(const std::vector<std::array<int32_t, 2>>& lines, std::vector<int32_t> room,
                             const std::function<bool()>& cancelled, int64_t work_per_line) {
  return Matcher(lines, std::move(room), cancelled, work_per_line).Run();
}

}  // namespace driver
