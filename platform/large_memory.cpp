#include "platform/large_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

size_t MappedBytes(size_t bytes) { return (bytes + kLargeBytes - 1) / kLargeBytes * kLargeBytes; }

}  // namespace

void* AllocateLarge(size_t bytes) {
  if (bytes < kLargeBytes) return std::malloc(bytes == 0 ? 1 : bytes);
  const size_t size = MappedBytes(bytes);
  if (size < bytes || size + kLargeBytes < size) return nullptr;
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
  if (bytes < kLargeBytes) {
    std::free(p);
    return;
  }
  ::munmap(p, MappedBytes(bytes));
}

}  // namespace platform
