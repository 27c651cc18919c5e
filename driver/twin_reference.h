// For the tests of the twin matching: the size of a plain maximum matching of
// lines to stored transactions, each stored transaction taking at most one
// line it meets. Augmenting paths from each line in turn, every search afresh
// (Kuhn): slow, but too simple to share a fault with TwinMatching. And the
// shapes of fetches that the matching once took long for, or takes up to its
// bound of work. Header only.
#ifndef PENNARO_DRIVER_TWIN_REFERENCE_H_
#define PENNARO_DRIVER_TWIN_REFERENCE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace driver_test {

inline int ReferenceTwins(size_t lines, size_t stored, const std::function<bool(size_t line, size_t s)>& meets) {
  std::vector<std::vector<size_t>> met(lines);  // the stored transactions each line meets
  for (size_t line = 0; line < lines; ++line) {
    for (size_t s = 0; s < stored; ++s) {
      if (meets(line, s)) met[line].push_back(s);
    }
  }
  std::vector<int> line_of(stored, -1);
  std::vector<bool> seen;
  std::function<bool(size_t)> augment = [&](size_t line) {
    for (size_t s : met[line]) {
      if (seen[s]) continue;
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

// Shapes of fetches for the twin matching's tests and benchmark, as pairs of
// the booking a line is read as now and the one it was read as before
// (bookings numbered from 1, 0: no former booking), with the bookings of the
// stored transactions. Every line of each is a twin.
using TwinShape = std::vector<std::pair<uint64_t, uint64_t>>;

// For k = 1 .. parts a part of k + 1 bookings X0 .. Xk and a booking Y, each
// held once; a line that can only be Y, k lines read now as Xi and before as
// Xi+1, and last one read as X0 and before as Y: the first pass of a matching
// puts each middle line on its Xi, so that the last line needs a path
// through all of them. 629 parts are 199,393 lines.
inline TwinShape ChainShape(int parts, std::vector<uint64_t>* stored) {
  TwinShape lines;
  stored->clear();
  uint64_t next = 1;
  for (int k = 1; k <= parts; ++k) {
    const uint64_t y = next++;
    const uint64_t x0 = next;
    next += static_cast<uint64_t>(k) + 1;
    for (uint64_t b = y; b < next; ++b) stored->push_back(b);
    lines.push_back({y, 0});
    for (int i = 0; i < k; ++i) lines.push_back({x0 + uint64_t(i), x0 + uint64_t(i) + 1});
    lines.push_back({x0, y});
  }
  return lines;
}

// n lines read now as B and before as C, then n + 1 read now as A and before
// as B, against one stored A and n stored each of B and C: 2n + 1 lines whose
// twins all pass one crowded booking.
inline TwinShape CrowdedShape(size_t n, std::vector<uint64_t>* stored) {
  constexpr uint64_t kA = 1, kB = 2, kC = 3;
  TwinShape lines(n, {kB, kC});
  lines.resize(2 * n + 1, {kA, kB});
  stored->assign(2 * n + 1, kB);
  (*stored)[0] = kA;
  std::fill(stored->begin() + std::ptrdiff_t(1 + n), stored->end(), kC);
  return lines;
}

// A shape built against the phases of the twin matching: for k = 1 ..
// chains a chain of
// bookings X0 .. Xk, each held once, whose lines Xi, Xi+1 the first pass puts
// on Xi, and one more line X0, X1 that needs the path through the whole chain
// to Xk; every X is held by one more stored transaction of a hub H, reached by
// a line H, X that the first pass puts on H, and H by two lines with a
// booking W. No booking decides itself; each phase finds the paths of one
// length, and walks the whole part. With the trigger, W
// is held twice and has a third line with a booking U held once: then U, W, H
// and each chain from its end decide themselves one after the other.
inline TwinShape HubShape(int chains, std::vector<uint64_t>* stored, bool trigger = false) {
  const uint64_t hub = 1, w = 2, u = 3;
  TwinShape lines = {{hub, w}, {w, hub}};
  stored->assign({hub, w});
  if (trigger) {
    lines.push_back({u, w});
    stored->insert(stored->end(), {w, u});
  }
  uint64_t next = 4;
  for (int k = 1; k <= chains; ++k) {
    const uint64_t x0 = next;
    next += static_cast<uint64_t>(k) + 1;
    for (int i = 0; i < k; ++i) lines.push_back({x0 + uint64_t(i), x0 + uint64_t(i) + 1});
    lines.push_back({x0, x0 + 1});
    for (uint64_t x = x0; x < next; ++x) {
      stored->push_back(x);
      stored->push_back(hub);
      lines.push_back({hub, x});
    }
  }
  return lines;
}

}  // namespace driver_test

#endif  // PENNARO_DRIVER_TWIN_REFERENCE_H_
