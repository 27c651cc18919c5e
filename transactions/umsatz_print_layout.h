// The page breaks of the transaction list's printout: rows are never split, a
// row that would reach the page's bottom starts a new page (the last row
// together with the footer), and a row taller than a whole page stands alone.
// Pure; the print code and its tests share it.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_PRINT_LAYOUT_H_
#define PENNARO_TRANSACTIONS_UMSATZ_PRINT_LAYOUT_H_

#include <vector>

namespace transactions {

// The first row of each page, for row heights and the space below the page
// head; footer is the height the footer needs below the last row (0: none).
std::vector<int> PaginateRows(const std::vector<int>& heights, int space, int footer);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_PRINT_LAYOUT_H_
