/*
 * Works out which columns the transaction list shows and passes them to the list model. The flags
 * from ReadColumnSettings go through LayoutColumns, and ApplyColumns reads the resulting layout. A
 * column j is a fixed table index, while a position counts shown columns; with columns 0, 3 and 5
 * shown, column 3 stands at position 1.
 */
#include "transactions/umsatz_columns.h"

#include <algorithm>
#include <cstdlib>

#include "app/user_global_daten.h"

namespace transactions {

using app::kListColumns;

int ColumnLayout::Position(int j) const {
  for (size_t p = 0; p < visible.size(); ++p) {
    if (visible[p] == j) return int(p);
  }
  return -1;
}

ColumnLayout LayoutColumns(const std::array<int32_t, kListColumns>& shown, int32_t mode) {
  std::array<bool, kListColumns> on{};
  bool any = false;
  for (int j = 0; j < kListColumns; ++j) {
    on[size_t(j)] = shown[size_t(j)] != 0 || (mode == kModeSearch && j == app::kUmsatzColOwnAccount);
    any = any || on[size_t(j)];
  }
  // Reached only outside search mode, where the own account already counts as shown.
  if (!any) on[app::kUmsatzColDate] = on[app::kUmsatzColPartner] = on[app::kUmsatzColAmount] = true;
  ColumnLayout layout;
  for (int j = 0; j < kListColumns; ++j) {
    if (!on[size_t(j)]) continue;
    // Taken before the push, the size is the position column j is about to get. Later hits
    // overwrite earlier ones, so the last one stays.
    if (j <= app::kUmsatzColPartner) layout.stretch_column = int(layout.visible.size());
    layout.visible.push_back(j);
  }
  // Position answers -1 for a hidden date column, which max turns into 0, the first shown column.
  // The amount keeps its -1.
  layout.sort_column = std::max(0, layout.Position(app::kUmsatzColDate));
  layout.amount_position = layout.Position(app::kUmsatzColAmount);
  return layout;
}

std::array<int32_t, kListColumns> ReadColumnSettings() {
  app::CUserGlobalDaten settings;
  std::array<int32_t, kListColumns> shown{};
  for (int j = 0; j < kListColumns; ++j) shown[size_t(j)] = settings.GetListColumn(j);
  return shown;
}

void ApplyColumns(lists::ListModel& model, const ColumnLayout& layout) {
  model.SetColumnCount(int(layout.visible.size()));
  for (size_t p = 0; p < layout.visible.size(); ++p) {
    const int j = layout.visible[p];
    const int format = app::CUserGlobalDaten::GetListColumnFormat(j) ? lists::LVCFMT_RIGHT : lists::LVCFMT_LEFT;
    model.SetColumn(int(p), app::CUserGlobalDaten::GetListColumnTitle(j), format,
                    app::CUserGlobalDaten::GetListColumnSortType(j));
  }
}

int RowHeight(int lines, int font_height) {
  // Font heights may be negative, hence the absolute value: -11 with 3 lines gives 13 * 3 + 8 =
  // 47.
  const int line = font_height != 0 ? std::abs(font_height) + 2 : 14;
  return line * lines + (lines > 1 ? 8 : 0);
}

}  // namespace transactions
