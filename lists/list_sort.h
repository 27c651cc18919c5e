// Sorting a list by the value type of one column: numbers as numbers, dates as
// dates, each type in its own fixed direction, equal values ordered by the
// rows' item data while the tie-break is on. A row is found by its item data,
// so rows that share item data all compare with the text of the first of
// them. Numbers are read as decimal only (no "nan", "inf" or hex), so every
// comparison is a strict order. Pure functions; nothing fails.
#ifndef PENNARO_LISTS_LIST_SORT_H_
#define PENNARO_LISTS_LIST_SORT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_model.h"

namespace lists {

// The text that sorting, measuring, exports and totals see for a cell.
using DisplayTextFn = std::function<std::string(int row, int column)>;

// The texts a list shows, read for sorting without a string per row: a view
// of the cell's stored text, or of `scratch` where the text has to be made.
// The view stays valid until the next call.
class ShownTexts {
 public:
  virtual ~ShownTexts() = default;
  virtual std::string_view ShownText(int row, int column, std::string& scratch) const = 0;
};

// The texts a markup list shows for the cells of a model (the cells'
// MarkupDisplayView), for sorting a model apart from its widget.
class MarkupShownTexts final : public ShownTexts {
 public:
  explicit MarkupShownTexts(const ListModel& model) : model_(model) {}
  std::string_view ShownText(int row, int column, std::string& scratch) const override;

 private:
  const ListModel& model_;
};

// The C library's decimal conversion, locale-free: leading blanks skipped, the
// longest prefix of sign, digits, point and exponent that forms a number; 0
// when there is none. Out-of-range values give the largest finite value.
double ParseSortNumber(std::string_view text);

// The comparison of two rows given by their item data: negative when the row
// of a belongs before the row of b, positive after, 0 equal.
int CompareItems(const ListModel& model, int32_t a, int32_t b, int sort_column, const DisplayTextFn& text,
                 bool tie_break = true);

// The row order that sorting by `sort_column` gives: each row's text is read
// and parsed once into a key (an order-keeping 64-bit value, or a view of the
// lower-cased text), then the keys are stably sorted; the order is the same
// as CompareItems gives pair by pair.
std::vector<int> SortOrder(const ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break = true);
std::vector<int> SortOrder(const ListModel& model, int sort_column, const ShownTexts& shown, bool tie_break = true);

// Sorts the model's rows in place, moving them (no text is copied); with a
// comparison of the caller's it is used on the item data in place of
// CompareItems.
void SortRows(ListModel& model, int sort_column, const DisplayTextFn& text, bool tie_break = true);
void SortRows(ListModel& model, int sort_column, const ShownTexts& shown, bool tie_break = true);
void SortRows(ListModel& model, const std::function<int(int32_t, int32_t)>& compare);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_SORT_H_
