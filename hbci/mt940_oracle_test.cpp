// The statement reader against its own oracle (hbci/fuzz/mt940_oracle.h) over
// fixed seeds: one change of a statement read whole loses no booking untold.
// The fuzz target mt940_oracle_fuzz runs the same oracle without end.
#include "hbci/fuzz/mt940_oracle.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <random>

#include "platform/clock.h"

namespace {

using mt940_oracle::Change;
using mt940_oracle::Verdict;

TEST(Mt940Oracle, TheFixturesReadWhole) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  for (size_t f = 0; f < mt940_oracle::kFixtures.size(); ++f) {
    SCOPED_TRACE(f);
    EXPECT_TRUE(mt940_oracle::ReadsWhole(f));
  }
}

// Every kind of change in every fixture and line end, at places and bytes of
// fixed seeds; a byte changed to one of the bytes the reader looks at more
// often than to any other.
TEST(Mt940Oracle, OneChangeLosesNoBookingUntold) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  constexpr int kSeeds = 6000;
  const char kTelling[] = ":-@\r\n ?,0123CDRN";
  std::array<std::array<int, mt940_oracle::kVerdicts>, mt940_oracle::kChanges> seen = {};
  int faults = 0;
  for (int seed = 0; seed < kSeeds; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(seed));
    mt940_oracle::Recipe recipe;
    recipe.fixture = random() % mt940_oracle::kFixtures.size();
    recipe.ends = static_cast<mt940_oracle::LineEnds>(random() % mt940_oracle::kLineEnds);
    recipe.change = static_cast<Change>(random() % mt940_oracle::kChanges);
    recipe.where = random();
    recipe.byte = random() % 2 ? static_cast<uint8_t>(kTelling[random() % (sizeof kTelling - 1)])
                               : static_cast<uint8_t>(random());
    const mt940_oracle::Outcome outcome = mt940_oracle::Judge(recipe);
    ++seen[static_cast<size_t>(recipe.change)][static_cast<size_t>(outcome.verdict)];
    if (outcome.verdict == Verdict::kFault && ++faults <= 5) {
      ADD_FAILURE() << "seed " << seed << ", " << outcome.why << " of " << ::testing::PrintToString(outcome.data);
    }
  }
  EXPECT_EQ(0, faults);
  std::cout << "oracle over " << kSeeds << " seeds (whole, told, other booking, repeat, fault):\n";
  for (size_t c = 0; c < mt940_oracle::kChanges; ++c) {
    std::cout << "  " << mt940_oracle::kChangeNames[c] << ":";
    for (int n : seen[c]) std::cout << " " << n;
    std::cout << "\n";
    // Every change was made and left the bookings whole somewhere, and each
    // that can lose one was told somewhere, so that the sweep reaches both
    // sides; a "-" before a line and a footer lose none.
    const bool harmless = static_cast<Change>(c) == Change::kFooterBetween || static_cast<Change>(c) == Change::kDashBefore;
    EXPECT_GT(seen[c][static_cast<size_t>(Verdict::kWhole)], 0) << mt940_oracle::kChangeNames[c];
    if (!harmless) {
      EXPECT_GT(seen[c][static_cast<size_t>(Verdict::kTold)], 0) << mt940_oracle::kChangeNames[c];
    }
  }
  EXPECT_GT(seen[static_cast<size_t>(Change::kByteChanged)][static_cast<size_t>(Verdict::kOtherBooking)], 0);
}

}  // namespace
