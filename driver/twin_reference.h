// For the tests of the twin matching: the size of a plain maximum matching of
// lines to stored transactions, each stored transaction taking at most one
// line it meets. Augmenting paths from each line in turn, every search afresh
// (Kuhn): slow, but too simple to share a fault with TwinMatching. Header only.
#ifndef PENNARO_DRIVER_TWIN_REFERENCE_H_
#define PENNARO_DRIVER_TWIN_REFERENCE_H_

#include <cstddef>
#include <functional>
#include <vector>

namespace driver_test {

inline int ReferenceTwins(size_t lines, size_t stored, const std::function<bool(size_t line, size_t s)>& meets) {
  std::vector<int> line_of(stored, -1);
  std::vector<bool> seen;
  std::function<bool(size_t)> augment = [&](size_t line) {
    for (size_t s = 0; s < stored; ++s) {
      if (seen[s] || !meets(line, s)) continue;
      seen[s] = true;
      if (line_of[s] < 0 || augment(static_cast<size_t>(line_of[s]))) {
        line_of[s] = static_cast<int>(line);
        return true;
      }
    }
    return false;
  };
  int twins = 0;
  for (size_t line = 0; line < lines; ++line) {
    seen.assign(stored, false);
    twins += augment(line) ? 1 : 0;
  }
  return twins;
}

}  // namespace driver_test

#endif  // PENNARO_DRIVER_TWIN_REFERENCE_H_
