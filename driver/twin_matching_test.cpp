#include "driver/twin_matching.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/child_run.h"

namespace {

using driver::TwinMatching;

// Bookings by their hash alone: forms of one hash are the same booking.
TwinMatching Matching(const std::vector<std::pair<uint64_t, uint64_t>>& lines, const std::vector<uint64_t>& stored) {
  TwinMatching m;
  for (size_t k = 0; k < lines.size(); ++k) {
    m.Add(lines[k].first, static_cast<int32_t>(k), false);
    if (lines[k].second != 0) m.Add(lines[k].second, static_cast<int32_t>(k), true);
  }
  std::vector<uint64_t> hash_of_form(2 * lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    hash_of_form[2 * k] = lines[k].first;
    hash_of_form[2 * k + 1] = lines[k].second;
  }
  m.Seal([&](int32_t a, int32_t b) { return hash_of_form[size_t(a)] == hash_of_form[size_t(b)]; });
  for (uint64_t hash : stored) {
    m.TakeStored(hash, [&](int32_t form) { return hash_of_form[size_t(form)] == hash; });
  }
  return m;
}

int Twins(const std::vector<bool>& twin) {
  int n = 0;
  for (bool t : twin) n += t;
  return n;
}

// Lines whose booking and former booking are both held, far more lines than
// places: each search for a path that fails must not walk the lines again,
// which took hours at 200,000 such lines (a child that is ended after a
// minute).
TEST(TwinMatching, ManyLinesForFewPlacesTakeLinearTime) {
  constexpr size_t kLines = 200000;
  const std::vector<std::pair<uint64_t, uint64_t>> lines(kLines, {1, 2});
  const TwinMatching m = Matching(lines, {1, 2});
  const testsupport::ChildRun run = testsupport::RunInChild(60, [&m] { return Twins(m.Match()) == 2 ? 0 : 1; });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// Hashes that collide are told apart by the booking itself: a stored
// transaction takes only a line it is the same booking as.
TEST(TwinMatching, BookingsOfOneHashAreToldApart) {
  TwinMatching m;
  m.Add(7, 0, false);
  m.Add(7, 1, false);
  m.Add(7, 2, false);
  const int booking[] = {10, 11, 10};  // lines 0 and 2 are one booking
  m.Seal([&](int32_t a, int32_t b) { return booking[a / 2] == booking[b / 2]; });
  m.TakeStored(7, [&](int32_t form) { return booking[form / 2] == 11; });
  m.TakeStored(7, [&](int32_t form) { return booking[form / 2] == 12; });  // no line of it
  EXPECT_EQ((std::vector<bool>{false, true, false}), m.Match());
}

}  // namespace
