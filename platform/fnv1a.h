// FNV-1a, 64 bits: a quick hash for telling byte runs apart in memory. Not
// for anything stored or for input chosen to collide. Header only.
#ifndef PENNARO_PLATFORM_FNV1A_H_
#define PENNARO_PLATFORM_FNV1A_H_

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr uint64_t kFnv1aBasis = 14695981039346656037ull;
inline constexpr uint64_t kFnv1aPrime = 1099511628211ull;

// Goes on from h (kFnv1aBasis for a first run) over bytes.
inline uint64_t Fnv1a(uint64_t h, std::string_view bytes) {
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnv1aPrime;
  return h;
}

}  // namespace platform

#endif  // PENNARO_PLATFORM_FNV1A_H_
