// For the end-to-end runs: the user's mouse on a row of the program's lists
// (rows and icon cells alike), the row scrolled into sight first.
#ifndef PENNARO_TESTS_E2E_LIST_CLICKS_H_
#define PENNARO_TESTS_E2E_LIST_CLICKS_H_

#include <string>

namespace lists {
class CNewListCtrl2;
}

namespace e2e {

// The first row whose cell of column holds part, or -1.
int FindRow(const lists::CNewListCtrl2& list, int column, const std::string& part);
// The first row, looking column by column, with a cell that holds part, or -1.
int FindRowInAnyColumn(const lists::CNewListCtrl2& list, const std::string& part);

// A click, or a double click, into the middle of the row (of the item's cell
// in icon mode); false when the list has no such row.
bool ClickRow(lists::CNewListCtrl2& list, int row);
bool DoubleClickRow(lists::CNewListCtrl2& list, int row);

}  // namespace e2e

#endif  // PENNARO_TESTS_E2E_LIST_CLICKS_H_
