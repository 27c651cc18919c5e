// The column set of the transaction list: the fixed columns of
// app::kUmsatzColumns, of which the user's settings show some. A layout
// says which are shown, in order, where the sort and stretch columns stand and
// where the amount column is. Pure functions; nothing fails.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_COLUMNS_H_
#define PENNARO_TRANSACTIONS_UMSATZ_COLUMNS_H_

#include <array>
#include <cstdint>
#include <vector>

#include "app/umsatz_column_table.h"
#include "lists/list_model.h"

namespace transactions {

// The list modes: the current account's statement, or search results.
inline constexpr int32_t kModeStatement = 0;
inline constexpr int32_t kModeSearch = 1;

struct ColumnLayout {
  std::vector<int> visible;  // the shown columns j, in order
  int sort_column = 0;       // position of the date column, 0 when hidden
  int stretch_column = 0;    // position of the last shown column j <= 3
  int amount_position = -1;  // position of the amount column, -1 when hidden

  int Position(int j) const;
};

// From the nine "UmsatzFeld" flags: search mode always shows the own account;
// with nothing shown, date, partner/purpose and amount are.
ColumnLayout LayoutColumns(const std::array<int32_t, app::kListColumns>& shown, int32_t mode);
// Reads the flags from the user's settings.
std::array<int32_t, app::kListColumns> ReadColumnSettings();

// Gives the model the layout's columns: title, alignment and sort type from
// the table.
void ApplyColumns(lists::ListModel& model, const ColumnLayout& layout);

// Row height in pixels for a view font of font_height (0: the view has none):
// the line is |height| + 2 (14 without font); more than one line adds 8.
int RowHeight(int lines, int font_height);

}  // namespace transactions

#endif  // PENNARO_TRANSACTIONS_UMSATZ_COLUMNS_H_
