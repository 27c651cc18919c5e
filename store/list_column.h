// ListColumnSpec describes one column of a list: the string id of its title,
// the sample text its first width is measured by, the value type its sort goes
// by, its alignment and, for a list whose columns the user chooses, the
// settings key of the flag that shows it with that flag's default. Each list
// keeps one constexpr table of them beside its code; the list control, the
// settings pages, exports and printing read that table instead of knowing
// the columns themselves. Qt-free, so the bookkeeping's settings read the same
// table as the widgets. Plain values; nothing fails.
#ifndef PENNARO_STORE_LIST_COLUMN_H_
#define PENNARO_STORE_LIST_COLUMN_H_

#include <cstdint>

namespace store {

// Column format bits of the list view.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr int LVCFMT_JUSTIFYMASK = 3;

// The value type of a column, which the sort comparison goes by. Its own
// type, so that no other numbering of sorts passes for it; the enumerators
// are also names of store itself (store::kColText), as the tables spell them.
enum class ColumnType : int {
  kColText = 0,
  kColNumberAsc = 1,
  kColDateAsc = 2,
  kColTimeAsc = 3,
  kColDayMonth = 4,
  kColNumberDesc = 5,
  kColDateDesc = 6,
  kColTrailingAsc = 7,
  kColTrailingDesc = 8,
};
using enum ColumnType;

// The width sample of a column of amounts: the widest text an amount of 32
// bits makes, a sign and eight digits before the cents ("-21474836.48 EUR").
inline constexpr const char kAmountSample[] = "-00000000.00 EUR";

struct ListColumnSpec {
  uint32_t title = 0;             // string id
  const char* sample = nullptr;   // null: the list sizes this column otherwise
  ColumnType type = kColText;
  int format = LVCFMT_LEFT;
  const char* key = nullptr;      // the shown flag's settings key; null: always shown
  bool shown = true;              // the flag's default
};

}  // namespace store

#endif  // PENNARO_STORE_LIST_COLUMN_H_
