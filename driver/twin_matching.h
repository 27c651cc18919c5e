// Which fetched statement lines are twins of stored transactions. A line is
// a booking in one form, or in two where the former statement reading gave
// it otherwise (CHbciUmsatz::AsReadBefore); a stored transaction is the twin
// of a line when it is the same booking (CUmsatz::IsSameBooking) as either
// form, and each stored transaction drops at most one line. TwinMatching
// takes as many lines as twins as can be, whatever the order of the stored
// transactions: a stored booking that only one form of a line can meet gets
// that line, however early another stored booking met its other form.
//
// The forms are sorted into bookings by their hash (only forms of one hash
// are compared), and the stored transactions are counted per booking. The
// lines with one booking that stored transactions hold take it while it has
// room; the lines with two are then matched to the room left
// (driver/two_way_lines.h) within a bound of work linear in them, which only
// shapes built against the matching reach: a line left undecided there is
// kUnchecked, neither twin nor new, and must not be filed. The lines with two
// bookings held are few in real fetches (both forms of a line are stored only
// where the two readings filed twins). Time is linear in the lines besides.
//
// Use: Add every form, Seal, TakeStored for each stored transaction, Match.
// A plain object, one thread at a time; nothing throws but std::bad_alloc.
#ifndef PENNARO_DRIVER_TWIN_MATCHING_H_
#define PENNARO_DRIVER_TWIN_MATCHING_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "driver/two_way_lines.h"

namespace driver {

class TwinMatching {
 public:
  // A form names its line and whether it is the former reading.
  static int32_t Form(int32_t line, bool former) { return 2 * line + (former ? 1 : 0); }
  static int32_t LineOf(int32_t form) { return form / 2; }

  // One form of a line (line >= 0), with the hash of its booking.
  void Add(uint64_t hash, int32_t line, bool former) { forms_.push_back({hash, Form(line, former)}); }

  // Sorts the forms into bookings; same(a, b) says whether forms a and b
  // (of one hash) are the same booking.
  template <typename Same>
  void Seal(Same same) {
    std::sort(forms_.begin(), forms_.end(),
              [](const Entry& a, const Entry& b) { return a.hash != b.hash ? a.hash < b.hash : a.form < b.form; });
    int32_t lines = 0;
    for (const Entry& e : forms_) lines = std::max(lines, LineOf(e.form) + 1);
    bookings_of_line_.assign(static_cast<size_t>(lines), {-1, -1});
    size_t group = 0;  // the first booking of the current hash
    for (size_t k = 0; k < forms_.size(); ++k) {
      if (k == 0 || forms_[k].hash != forms_[k - 1].hash) group = hash_.size();
      size_t booking = group;
      while (booking < hash_.size() && !same(representative_[booking], forms_[k].form)) ++booking;
      if (booking == hash_.size()) {
        hash_.push_back(forms_[k].hash);
        representative_.push_back(forms_[k].form);
      }
      bookings_of_line_[static_cast<size_t>(LineOf(forms_[k].form))][forms_[k].form % 2] =
          static_cast<int32_t>(booking);
    }
    forms_ = std::vector<Entry>();
    stored_.assign(hash_.size(), 0);
  }

  // One stored transaction of the hash; same(form) says whether it is the
  // same booking as that form. It counts for the first booking it is.
  template <typename Same>
  void TakeStored(uint64_t hash, Same same) {
    const auto first = std::lower_bound(hash_.begin(), hash_.end(), hash);
    for (auto at = first; at != hash_.end() && *at == hash; ++at) {
      const size_t booking = static_cast<size_t>(at - hash_.begin());
      if (same(representative_[booking])) {
        ++stored_[booking];
        return;
      }
    }
  }

  enum class Verdict : uint8_t { kNew, kTwin, kUnchecked };
  struct Result {
    std::vector<Verdict> lines;  // of each line up to the highest one added
    bool cancelled = false;      // cancelled said stop; lines are then not decided
  };
  // Which lines are twins. cancelled, when given, is asked while the lines of
  // two bookings are matched (see MatchTwoWayLines for it and the bound).
  Result Match(const std::function<bool()>& cancelled = {}, int64_t work_per_line = kWorkPerLine) const;

 private:
  struct Entry {
    uint64_t hash;
    int32_t form;
  };

  std::vector<Entry> forms_;  // until Seal
  // The bookings in the order of their hash, each with a form that is it.
  std::vector<uint64_t> hash_;
  std::vector<int32_t> representative_;
  std::vector<int32_t> stored_;  // stored transactions of each booking
  // The booking of each line's form as read now and of its former one (-1).
  std::vector<std::array<int32_t, 2>> bookings_of_line_;
};

}  // namespace driver

#endif  // PENNARO_DRIVER_TWIN_MATCHING_H_
