// Memory for large tables that are filled once and read often (the cells of a
// list of 100,000s of rows, and the keys of sorting it). A request of at least
// kMappedFrom is mapped on its own as a run of whole kLargeBytes, aligned to
// them and marked for the kernel's transparent huge pages, so that the first
// write to it costs one page fault per 2 MB instead of one per 4 KB; smaller
// requests go to the ordinary heap. Freed runs, up to 128 MB, stay mapped for
// the next requests, as the heap keeps its pages.
// LargeAllocator is a standard allocator over it for std::vector.
// AllocateLarge returns nullptr when no memory is left; the allocator throws
// std::bad_alloc as std::allocator would. Thread-safe.
#ifndef PENNARO_PLATFORM_LARGE_MEMORY_H_
#define PENNARO_PLATFORM_LARGE_MEMORY_H_

#include <cstddef>
#include <new>

namespace platform {

inline constexpr size_t kLargeBytes = size_t(2) << 20;
inline constexpr size_t kMappedFrom = size_t(256) << 10;

void* AllocateLarge(size_t bytes);
// `bytes` as given to AllocateLarge; nullptr is ignored.
void FreeLarge(void* p, size_t bytes);

template <typename T>
struct LargeAllocator {
  using value_type = T;
  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = AllocateLarge(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) { FreeLarge(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeAllocator<U>&) const {
    return true;
  }
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_LARGE_MEMORY_H_
