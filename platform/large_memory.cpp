#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform {
namespace {

size_t MappedBytes(size_t bytes) { return (bytes + kLargeBytes - 1) / kLargeBytes * kLargeBytes; }

// Freed runs kept for the next large requests: a list filled again reuses
// the pages of its last fill instead of having fresh ones faulted in and
// cleared. At most kKeptBytes stay mapped this way.
constexpr size_t kKeptBytes = size_t(128) << 20;

struct Run {
  void* p;
  size_t size;
};

struct Kept {
  std::mutex mutex;
  std::vector<Run> runs;
  size_t bytes = 0;
};

Kept& KeptRuns() {
  static Kept* kept = new Kept;  // never destroyed: frees may come late at exit
  return *kept;
}

void* TakeKept(size_t size) {
  Kept& k = KeptRuns();
  std::lock_guard<std::mutex> lock(k.mutex);
  // The smallest run that fits and wastes at most half of itself.
  size_t best = k.runs.size();
  for (size_t i = 0; i < k.runs.size(); ++i) {
    const size_t s = k.runs[i].size;
    if (s >= size && s / 2 <= size && (best == k.runs.size() || s < k.runs[best].size)) best = i;
  }
  if (best == k.runs.size()) return nullptr;
  const Run run = k.runs[best];
  k.runs.erase(k.runs.begin() + std::ptrdiff_t(best));
  k.bytes -= run.size;
  return run.p;
}

bool Keep(void* p, size_t size) {
  Kept& k = KeptRuns();
  std::lock_guard<std::mutex> lock(k.mutex);
  if (k.bytes + size > kKeptBytes) return false;
  k.runs.push_back(Run{p, size});
  k.bytes += size;
  return true;
}

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (bytes < kMappedFrom) return std::malloc(bytes == 0 ? 1 : bytes);
  const size_t size = MappedBytes(bytes);
  if (size < bytes || size + kLargeBytes < size) return nullptr;
  if (void* p = TakeKept(size)) return p;
  // Map one huge page more and give back the ends around an aligned run: a
  // huge page needs its 2 MB alignment.
  void* raw = ::mmap(nullptr, size + kLargeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kLargeBytes - 1) & ~uintptr_t(kLargeBytes - 1);
  if (aligned > start) ::munmap(raw, aligned - start);
  const uintptr_t end = start + size + kLargeBytes;
  if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* p = reinterpret_cast<void*>(aligned);
  // Only advice: without huge pages the memory works in small ones.
  ::madvise(p, size, MADV_HUGEPAGE);
  return p;
}

void FreeLarge(void* p, size_t bytes) {
  if (!p) return;
  if (bytes < kMappedFrom) {
    std::free(p);
    return;
  }
  const size_t size = MappedBytes(bytes);
  if (!Keep(p, size)) ::munmap(p, size);
}

}  // namespace platform
