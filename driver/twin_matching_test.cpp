#include "driver/twin_matching.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "driver/twin_reference.h"
#include "tests/support/child_run.h"
#include "tests/support/sanitized.h"

namespace {

using driver::TwinMatching;
using Verdict = TwinMatching::Verdict;

// A line's booking as read now and its former booking (0: none).
using Lines = driver_test::TwinShape;

// Bookings by their hash alone: forms of one hash are the same booking.
TwinMatching Matching(const Lines& lines, const std::vector<uint64_t>& stored) {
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

int Count(const TwinMatching::Result& result, Verdict verdict) {
  int n = 0;
  for (Verdict v : result.lines) n += v == verdict;
  return n;
}
int Twins(const TwinMatching::Result& result) { return Count(result, Verdict::kTwin); }

// The twins a plain maximum matching finds.
int ReferenceTwins(const Lines& lines, const std::vector<uint64_t>& stored) {
  return driver_test::ReferenceTwins(lines.size(), stored.size(), [&](size_t line, size_t s) {
    return lines[line].first == stored[s] || (lines[line].second != 0 && lines[line].second == stored[s]);
  });
}

// Whether the lines taken as twins can be twins at once: each of a stored
// transaction of one of its bookings, none taken twice.
bool TwinsFitTheStored(const Lines& lines, const std::vector<uint64_t>& stored, const TwinMatching::Result& result) {
  Lines taken;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (result.lines[k] == Verdict::kTwin) taken.push_back(lines[k]);
  }
  return ReferenceTwins(taken, stored) == static_cast<int>(taken.size());
}

// Lines whose booking and former booking are both held, far more lines than
// places: each search for a path that fails must not walk the lines again,
// which took hours at 200,000 such lines (a child that is ended after a
// minute).
TEST(TwinMatching, ManyLinesForFewPlacesTakeLinearTime) {
  constexpr size_t kLines = 200000;
  const Lines lines(kLines, {1, 2});
  const TwinMatching m = Matching(lines, {1, 2});
  const testsupport::ChildRun run = testsupport::RunInChild(60, [&m] { return Twins(m.Match()) == 2 ? 0 : 1; });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// Rows that the first pass, each line to a booking with room, does not solve:
// a line matched first must move to its other booking, once or twice through
// the same booking, or along a chain.
TEST(TwinMatching, LinesMoveToTheirOtherBookingForTheLargestCount) {
  struct Case {
    const char* name;
    Lines lines;  // booking now, former booking (0: none)
    std::vector<uint64_t> stored;
    int twins;
  };
  const Case cases[] = {
      {"one line moves", {{1, 2}, {1, 3}, {3, 0}}, {1, 2, 3}, 3},
      {"two searches through one booking", {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {4, 0}, {5, 0}}, {1, 1, 2, 3, 4, 5}, 6},
      {"a chain of moves", {{1, 2}, {2, 3}, {3, 4}, {1, 0}}, {1, 2, 3, 4}, 4},
      {"a move that finds no room", {{1, 2}, {1, 2}, {1, 2}}, {1, 2}, 2},
      {"a cycle with room at its end", {{1, 2}, {2, 3}, {3, 1}, {1, 2}, {3, 4}}, {1, 2, 3, 4}, 4},
      {"two cycles, one short of room", {{1, 2}, {2, 1}, {1, 2}, {3, 4}, {4, 3}}, {1, 2, 3, 4}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.twins, Twins(Matching(c.lines, c.stored).Match()));
    EXPECT_EQ(c.twins, ReferenceTwins(c.lines, c.stored));
  }
}

// Random fetches against random stored bookings: as many twins as a plain
// maximum matching finds, each of them a twin that fits, whatever the order
// of the lines. Of the 20,000 small ones 2 are left to a phase of augmenting
// paths; of the larger ones, with lines of two bookings over few bookings,
// 286 need one phase and 13 two; where a line's former booking is the one
// after its own, as in a chain of moves, 874 need one and 135 two to four. A
// phase that keeps a booking's layer or its place in its lines from the phase
// before loses twins there (and would never end without the bound: in a
// child that is ended after two minutes). Under AddressSanitizer a tenth of
// the rounds.
TEST(TwinMatching, RandomCasesFindAsManyTwinsAsAPlainMaximumMatching) {
  struct Family {
    const char* name;
    int most_lines, fewest_bookings, most_bookings, most_stored;
    int single_in;  // one line in this many has no former booking
    bool chained;   // a line's former booking is the one after its booking
  };
  const Family families[] = {
      {"small", 9, 2, 6, 8, 3, false},
      {"larger", 30, 3, 12, 30, 8, false},
      {"chained", 30, 3, 12, 30, 30, true},
  };
  const testsupport::ChildRun run = testsupport::RunInChild(120, [&families] {
    std::mt19937 random(20261217);
    auto any = [&random](int n) { return static_cast<uint64_t>(random() % static_cast<unsigned>(n)); };
    for (const Family& f : families) {
      for (int round = 0; round < (testsupport::kUnderAddressSanitizer ? 2000 : 20000); ++round) {
        const int bookings = f.fewest_bookings + static_cast<int>(any(f.most_bookings - f.fewest_bookings + 1));
        Lines lines(1 + any(f.most_lines));
        for (auto& line : lines) {
          line.first = 1 + any(bookings);
          line.second = any(f.single_in) == 0 ? 0 : f.chained ? 1 + line.first % uint64_t(bookings) : 1 + any(bookings);
          if (line.second == line.first) line.second = 0;
        }
        std::vector<uint64_t> stored(any(f.most_stored + 1));
        for (uint64_t& s : stored) s = 1 + any(bookings + 1);  // some bookings no line has
        const TwinMatching::Result result = Matching(lines, stored).Match();
        if (result.cancelled || Count(result, Verdict::kUnchecked) != 0 || !TwinsFitTheStored(lines, stored, result) ||
            Twins(result) != ReferenceTwins(lines, stored)) {
          std::printf("%s, round %d\n", f.name, round);
          return 1;
        }
      }
    }
    return 0;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// The shape that took 29 s (driver_test::ChainShape): the first pass put
// each middle line on its Xi, so that the last line needed a path through all
// of them, one phase for each length over all the parts. Under
// AddressSanitizer, where only the size of the shape would take long, 200
// parts.
TEST(TwinMatching, TheChainOfMovesTakesLinearTime) {
  std::vector<uint64_t> stored;
  const int parts = testsupport::kUnderAddressSanitizer ? 200 : 629;
  const Lines lines = driver_test::ChainShape(parts, &stored);
  const int count = parts * (parts + 1) / 2 + 2 * parts;
  ASSERT_EQ(static_cast<size_t>(count), lines.size());  // 199,393 lines of 629 parts, 20,500 of 200
  const TwinMatching m = Matching(lines, stored);
  const testsupport::ChildRun run = testsupport::RunInChild(60, [&] {
    const auto start = std::chrono::steady_clock::now();
    const TwinMatching::Result result = m.Match();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("matched in %.3f s\n", seconds);
    // Every line is a twin: each part holds as many stored transactions as
    // it has lines.
    return Twins(result) == count && seconds < 5 ? 0 : 1;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// The crowded shape (driver_test::CrowdedShape): the first pass fills B with
// the first lines and A with one of the others, and each of the other n lines
// needs a path through A and B to C. Searches that started B's lines from the
// beginning each time took minutes at 300,000 (a child that is ended after a
// minute).
TEST(TwinMatching, PathsThroughOneCrowdedBookingTakeLinearTime) {
  constexpr size_t n = 300000;
  std::vector<uint64_t> stored;
  const Lines lines = driver_test::CrowdedShape(n, &stored);
  const TwinMatching m = Matching(lines, stored);
  const testsupport::ChildRun run =
      testsupport::RunInChild(60, [&m] { return Twins(m.Match()) == int(2 * n + 1) ? 0 : 1; });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// Past the bound of work the lines not matched yet are unchecked, never new,
// and those taken as twins fit; with room for the work the same shape gives
// the largest count. The import's own bound stops the shape of 200 chains
// (40,602 lines, every one a twin) in a few milliseconds, where the phases
// would take 20 times as long; under AddressSanitizer 100 chains (10,302
// lines) show it.
TEST(TwinMatching, AShapeBuiltAgainstThePhasesStopsAtTheBoundUnchecked) {
  std::vector<uint64_t> stored;
  Lines lines = driver_test::HubShape(20, &stored);
  const TwinMatching small = Matching(lines, stored);
  const int largest = ReferenceTwins(lines, stored);
  EXPECT_EQ(static_cast<int>(lines.size()), largest);  // every line is a twin
  const TwinMatching::Result bounded = small.Match({}, 8);
  EXPECT_FALSE(bounded.cancelled);
  EXPECT_EQ(0, Count(bounded, Verdict::kNew));
  EXPECT_GT(Count(bounded, Verdict::kUnchecked), 0);
  EXPECT_TRUE(TwinsFitTheStored(lines, stored, bounded));
  const TwinMatching::Result whole = small.Match({}, 1000);
  EXPECT_EQ(0, Count(whole, Verdict::kUnchecked));
  EXPECT_EQ(largest, Twins(whole));

  const int chains = testsupport::kUnderAddressSanitizer ? 100 : 200;
  lines = driver_test::HubShape(chains, &stored);
  ASSERT_EQ(static_cast<size_t>((chains + 1) * (chains + 2)), lines.size());
  const TwinMatching large = Matching(lines, stored);
  const TwinMatching::Result stopped = large.Match();
  EXPECT_EQ(0, Count(stopped, Verdict::kNew));
  EXPECT_GT(Count(stopped, Verdict::kUnchecked), 0);
  EXPECT_EQ(static_cast<int>(lines.size()), Twins(large.Match({}, 1000)));
}

// The bound is each part's own: the work of the parts before it never counts
// against a part. Two thousand parts of four bookings, each of which needs a
// phase to take four of its five lines and leaves the fifth new, finish whole;
// with the bound counted from the first part on, nearly all would end with
// that line unchecked.
TEST(TwinMatching, EachPartHasABoundOfItsOwn) {
  Lines lines;
  std::vector<uint64_t> stored;
  for (uint64_t a = 1; a < 4 * 2000; a += 4) {
    const uint64_t b = a + 1, c = a + 2, d = a + 3;
    // The first choice of each line leaves C D and C A without room; the
    // phase moves A B on to B and B D on to D.
    lines.insert(lines.end(), {{a, b}, {c, d}, {a, c}, {b, d}, {a, c}});
    stored.insert(stored.end(), {a, b, c, d});
  }
  const Lines one(lines.begin(), lines.begin() + 5);
  ASSERT_EQ(4, ReferenceTwins(one, {1, 2, 3, 4}));
  const TwinMatching::Result result = Matching(lines, stored).Match();
  EXPECT_EQ(0, Count(result, Verdict::kUnchecked));
  for (size_t part = 0; part < 2000; ++part) {
    int twins = 0;
    for (size_t k = 5 * part; k < 5 * part + 5; ++k) twins += result.lines[k] == Verdict::kTwin;
    ASSERT_EQ(4, twins) << "part " << part;
  }
}

// The trigger decides, one booking after the other, U (room for its one
// line), W (room for its two then), the hub (room for all its lines then) and
// each chain from its end on: matched whole, before any phase.
TEST(TwinMatching, DecisionsThatFollowEachOtherTakeTheHubApart) {
  std::vector<uint64_t> stored;
  const Lines lines = driver_test::HubShape(200, &stored, true);
  const TwinMatching::Result result = Matching(lines, stored).Match();
  EXPECT_EQ(0, Count(result, Verdict::kUnchecked));
  EXPECT_EQ(static_cast<int>(lines.size()), Twins(result));
}

// A cancel ends the matching within a second even where its phases would
// take many seconds (a bound far above the one of the import). The cancel
// comes once the matching has asked for it a few times, so it falls into
// the phases however long a loaded machine takes to get there.
TEST(TwinMatching, ACancelEndsTheMatchingWithinASecond) {
  std::vector<uint64_t> stored;
  const Lines lines = driver_test::HubShape(600, &stored);
  const TwinMatching m = Matching(lines, stored);
  const testsupport::ChildRun run = testsupport::RunInChild(60, [&m] {
    std::atomic<bool> cancel{false};
    std::atomic<int> looks{0};
    std::chrono::steady_clock::time_point asked;
    std::thread canceller([&] {
      const auto latest = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (looks < 4 && std::chrono::steady_clock::now() < latest)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      asked = std::chrono::steady_clock::now();
      cancel = true;
    });
    const auto cancelled = [&] {
      ++looks;
      return cancel.load();
    };
    const TwinMatching::Result result = m.Match(cancelled, int64_t{1} << 40);
    const auto ended = std::chrono::steady_clock::now();
    canceller.join();
    const double after = std::chrono::duration<double>(ended - asked).count();
    std::printf("ended %.3f s after the cancel\n", after);
    return result.cancelled && after < 1.0 ? 0 : 1;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// The cancel is asked every 65,536 steps, not at every step past the first
// 65,536: the import's bound over a shape built against the phases asks it a
// few dozen times.
TEST(TwinMatching, TheCancelIsAskedEveryFewThousandSteps) {
  std::vector<uint64_t> stored;
  const Lines lines = driver_test::HubShape(200, &stored);
  size_t looks = 0;
  const TwinMatching::Result result = Matching(lines, stored).Match([&looks] {
    ++looks;
    return false;
  });
  EXPECT_FALSE(result.cancelled);
  EXPECT_GT(Count(result, Verdict::kUnchecked), 0);
  EXPECT_LE(looks, static_cast<size_t>(driver::kWorkPerLine) * (lines.size() + stored.size()) / 65536 + 2);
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
  EXPECT_EQ((std::vector<Verdict>{Verdict::kNew, Verdict::kTwin, Verdict::kNew}), m.Match().lines);
}

}  // namespace
