#include "transactions/umsatz_columns.h"

#include <algorithm>
#include <cstdlib>

#include "app/user_global_daten.h"

namespace transactions {

namespace {

// An account label of eight letters, a blank and ten zeros.
constexpr const char* kSamples[kColumns] = {
    "00000XX",        "00.00.0000XX",       "LANGE RUBRIKBEZEIC", "XXXXXXXXXXXXXXXXXXXXXXXXXXX",
    "KTO: 00000000000X", "XXXXXXXXXXXXXXXXXX", "GUTSCHRIFT XXXX", "0000000,00 EUR",
    "XXXXXXXX 0000000000"};

}  // namespace

int ColumnLayout::Position(int j) const {
  for (size_t p = 0; p < visible.size(); ++p) {
    if (visible[p] == j) return int(p);
  }
  return -1;
}

ColumnLayout LayoutColumns(const std::array<int32_t, kColumns>& shown, int32_t mode) {
  std::array<bool, kColumns> on{};
  bool any = false;
  for (int j = 0; j < kColumns; ++j) {
    on[size_t(j)] = shown[size_t(j)] != 0 || (mode == kModeSearch && j == kOwnAccountColumn);
    any = any || on[size_t(j)];
  }
  if (!any) on[1] = on[3] = on[7] = true;
  ColumnLayout layout;
  for (int j = 0; j < kColumns; ++j) {
    if (!on[size_t(j)]) continue;
    if (j <= 3) layout.stretch_column = int(layout.visible.size());
    layout.visible.push_back(j);
  }
  layout.sort_column = std::max(0, layout.Position(kDateColumn));
  layout.amount_position = layout.Position(kAmountColumn);
  return layout;
}

std::array<int32_t, kColumns> ReadColumnSettings() {
  app::CUserGlobalDaten settings;
  std::array<int32_t, kColumns> shown{};
  for (int j = 0; j < kColumns; ++j) shown[size_t(j)] = settings.GetListColumn(j);
  return shown;
}

void ApplyColumns(controls::ListModel& model, const ColumnLayout& layout) {
  model.SetColumnCount(int(layout.visible.size()));
  for (size_t p = 0; p < layout.visible.size(); ++p) {
    const int j = layout.visible[p];
    const int format = app::CUserGlobalDaten::GetListColumnFormat(j) ? controls::LVCFMT_RIGHT : controls::LVCFMT_LEFT;
    model.SetColumn(int(p), app::CUserGlobalDaten::GetListColumnTitle(j), format,
                    app::CUserGlobalDaten::GetListColumnSortType(j));
  }
}

std::vector<std::string> WidthSamples(const ColumnLayout& layout) {
  std::vector<std::string> samples;
  for (int j : layout.visible) samples.emplace_back(kSamples[j]);
  return samples;
}

int RowHeight(int lines, int font_height) {
  const int line = font_height != 0 ? std::abs(font_height) + 2 : 14;
  return line * lines + (lines > 1 ? 8 : 0);
}

}  // namespace transactions
