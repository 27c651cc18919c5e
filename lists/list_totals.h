// Column totals of a list: the sum, average or count of a column as the text
// of the footer strip's column, and the integer sum of a column of amounts
// (points and commas removed, so texts with two decimals add up in cents).
// Numbers are read locale-free and written with a point. Pure functions.
#ifndef PENNARO_LISTS_LIST_TOTALS_H_
#define PENNARO_LISTS_LIST_TOTALS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "lists/list_model.h"
#include "lists/list_sort.h"

namespace lists {

enum TotalKind : int { kTotalSum = 0, kTotalAverage = 1, kTotalCount = 2 };

// The footer text of a total; false for an unknown kind (nothing to write).
bool FooterTotalText(const ListModel& model, int column, int kind, std::string_view unit, const DisplayTextFn& text,
                     std::string* out);

// Writes the total into the strip's column; nothing without a strip.
void ComputeFooterTotals(const ListModel& model, int column, int kind, std::string_view unit,
                         const DisplayTextFn& text, ColumnStrip* footer);

// The sum over all rows of the integer that starts each text once "." and ","
// are removed; 0 for a column outside the list. Saturates at the 64-bit range.
int64_t SumColumn(const ListModel& model, int column, const DisplayTextFn& text);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_TOTALS_H_
