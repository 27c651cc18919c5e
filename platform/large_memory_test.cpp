/*
 * Checks the allocator through its contract alone: pointer alignment, writable bytes, vector
 * growth, failure on an impossible size, and reuse of a freed run. Each test frees what it
 * allocates with the same byte count it asked for, because FreeLarge takes the size from the
 * caller.
 */
#include "platform/large_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace platform {
namespace {

TEST(LargeMemory, LargeRunsAreAlignedAndWholeAndSmallOnesWorkToo) {
  for (size_t bytes : {size_t(0), size_t(100), kLargeBytes - 1, kLargeBytes, 3 * kLargeBytes + 17}) {
    SCOPED_TRACE(bytes);
    char* p = static_cast<char*>(AllocateLarge(bytes));
    ASSERT_NE(nullptr, p);
    if (bytes >= kLargeBytes) {
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % kLargeBytes);
    }
    // One write per 4 KB touches each small page of the block, so a run that was not wholly mapped
    // would fault here.
    for (size_t i = 0; i < bytes; i += 4096) p[i] = char(i);
    if (bytes > 0) {
      p[bytes - 1] = 'e';
      EXPECT_EQ('e', p[bytes - 1]);
    }
    FreeLarge(p, bytes);
  }
  FreeLarge(nullptr, kLargeBytes);
}

TEST(LargeMemory, VectorsGrowAcrossTheLargeSize) {
  std::vector<int64_t, LargeAllocator<int64_t>> v;
  for (int64_t i = 0; i < 1000000; ++i) v.push_back(i * 3);
  int64_t sum = 0;
  for (int64_t x : v) sum += x;
  EXPECT_EQ(int64_t(3) * 999999 * 1000000 / 2, sum);
  // max_size() itself passes the vector's own length check, so the failure has to come from the
  // allocator as std::bad_alloc or a class derived from it.
  EXPECT_THROW(v.reserve(v.max_size()), std::bad_alloc);  // no memory: no run, no crash
}

// A list filled again should get the pages of its last fill back, but not a
// run far larger than it asked for.
TEST(LargeMemory, FreedRunsServeTheNextFittingRequest) {
  char* first = static_cast<char*>(AllocateLarge(3 * kLargeBytes));
  ASSERT_NE(nullptr, first);
  first[3 * kLargeBytes - 1] = 'x';
  FreeLarge(first, 3 * kLargeBytes);
  char* again = static_cast<char*>(AllocateLarge(3 * kLargeBytes - 100));
  EXPECT_EQ(first, again);
  // The request was 100 bytes short of three runs, yet the last byte of the third is writable,
  // since requests are rounded up to whole runs.
  again[3 * kLargeBytes - 1] = 'y';
  FreeLarge(again, 3 * kLargeBytes - 100);
  char* small = static_cast<char*>(AllocateLarge(kLargeBytes));
  EXPECT_NE(first, small);
  FreeLarge(small, kLargeBytes);
  FreeLarge(AllocateLarge(3 * kLargeBytes), 3 * kLargeBytes);
}

}  // namespace
}  // namespace platform
