// What the payment views share: the first selected row of a list and the sum
// of an amount column read back from its texts. GUI thread only.
#ifndef PENNARO_PAYMENTS_VIEW_SUPPORT_H_
#define PENNARO_PAYMENTS_VIEW_SUPPORT_H_

#include <cstdint>
#include <string_view>

namespace controls {
class CNewListCtrl2;
}

namespace payments {

// The topmost selected row, -1 when none is selected or there is no list.
int FirstSelectedRow(const controls::CNewListCtrl2* list);

// An amount text as the lists show it ("1234.56 EUR") in cents: every "." is
// dropped and the leading whole number read; 0 when there is none.
int64_t CentsOfAmountText(std::string_view text);

// The cents of column `column` over all rows.
int64_t SumAmountColumn(const controls::CNewListCtrl2& list, int column);

}  // namespace payments

#endif  // PENNARO_PAYMENTS_VIEW_SUPPORT_H_
