/*
 * Finds a text by binary search over the generated table, which works only while the rows are
 * sorted by id.
 */
#include "text/string_table.h"

#include <algorithm>

namespace text {

bool FindResourceString(uint32_t id, std::string_view* text) {
  using text::detail::kStringTable;
  const auto* end = kStringTable + text::detail::kStringTableSize;
  const auto* row = std::lower_bound(kStringTable, end, id,
                                     [](const auto& entry, uint32_t key) { return entry.id < key; });
  // For an absent id the search stops at the next higher row or the end.
  if (row == end || row->id != id) return false;
  *text = std::string_view(row->text, row->size);
  return true;
}

}  // namespace text
