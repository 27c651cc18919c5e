#include "driver/twin_matching.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "driver/twin_reference.h"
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

// The twins a plain maximum matching finds.
int ReferenceTwins(const std::vector<std::pair<uint64_t, uint64_t>>& lines, const std::vector<uint64_t>& stored) {
  return driver_test::ReferenceTwins(lines.size(), stored.size(), [&](size_t line, size_t s) {
    return lines[line].first == stored[s] || (lines[line].second != 0 && lines[line].second == stored[s]);
  });
}

// Rows that the first pass, each line to a booking with room, does not solve:
// a line matched first must move to its other booking, once or twice through
// the same booking, or along a chain.
TEST(TwinMatching, LinesMoveToTheirOtherBookingForTheLargestCount) {
  struct Case {
    const char* name;
    std::vector<std::pair<uint64_t, uint64_t>> lines;  // booking now, former booking (0: none)
    std::vector<uint64_t> stored;
    int twins;
  };
  const Case cases[] = {
      {"one line moves", {{1, 2}, {1, 3}, {3, 0}}, {1, 2, 3}, 3},
      {"two searches through one booking",
       {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 0}, {5, 0}},
       {1, 1, 2, 3, 4, 5},
       6},
      {"a chain of moves", {{1, 2}, {2, 3}, {3, 4}, {1, 0}}, {1, 2, 3, 4}, 4},
      {"a move that finds no room", {{1, 2}, {1, 2}, {1, 2}}, {1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.twins, Twins(Matching(c.lines, c.stored).Match()));
    EXPECT_EQ(c.twins, ReferenceTwins(c.lines, c.stored));
  }
}

// Small random fetches against small random stored bookings: as many twins
// as a plain maximum matching finds, whatever the order of the lines.
TEST(TwinMatching, RandomCasesFindAsManyTwinsAsAPlainMaximumMatching) {
  std::mt19937 random(20261217);
  auto any = [&random](int n) { return static_cast<uint64_t>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 20000; ++round) {
    const int bookings = 2 + int(any(5));
    std::vector<std::pair<uint64_t, uint64_t>> lines(1 + any(9));
    for (auto& line : lines) {
      line.first = 1 + any(bookings);
      line.second = any(3) == 0 ? 0 : 1 + any(bookings);
      if (line.second == line.first) line.second = 0;
    }
    std::vector<uint64_t> stored(any(9));
    for (uint64_t& s : stored) s = 1 + any(bookings + 1);  // some bookings no line has
    ASSERT_EQ(ReferenceTwins(lines, stored), Twins(Matching(lines, stored).Match())) << "round " << round;
  }
}

// n lines of the bookings B or C, then n + 1 of A or B, against one stored A
// and n stored of each B and C: the first pass fills B with the first lines
// and A with one of the others, and each of the other n lines needs a path
// through A and B to C. Searches that started B's lines from the beginning
// each time took minutes at 300,000 (a child that is ended after a minute).
TEST(TwinMatching, PathsThroughOneCrowdedBookingTakeLinearTime) {
  constexpr uint64_t kA = 1, kB = 2, kC = 3;
  constexpr size_t n = 300000;
  std::vector<std::pair<uint64_t, uint64_t>> lines(n, {kB, kC});
  lines.resize(2 * n + 1, {kA, kB});
  std::vector<uint64_t> stored(2 * n + 1, kB);
  stored[0] = kA;
  std::fill(stored.begin() + 1 + n, stored.end(), kC);
  const TwinMatching m = Matching(lines, stored);
  const testsupport::ChildRun run =
      testsupport::RunInChild(60, [&m] { return Twins(m.Match()) == int(2 * n + 1) ? 0 : 1; });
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
