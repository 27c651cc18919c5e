/*
 * Walks the rows once, adding up heights: with space 100 and rows of 60, 30 and 10, a footer of 5
 * sends the last row to a second page.
 */
#include "transactions/umsatz_print_layout.h"

#include <cstddef>

namespace transactions {

std::vector<int> PaginateRows(const std::vector<int>& heights, int space, int footer) {
  std::vector<int> starts;
  int used = 0;
  for (int r = 0; r < int(heights.size()); ++r) {
    const bool last = r + 1 == int(heights.size());
    const int need = heights[std::size_t(r)] + (last ? footer : 0);
    if (starts.empty() || (used > 0 && used + need > space)) {
      starts.push_back(r);
      used = 0;
    }
    used += heights[std::size_t(r)];
  }
  return starts;
}

}  // namespace transactions
