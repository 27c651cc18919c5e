/*
 * Works out a list's column widths in two stages. Four functions derive stored widths from
 * contents, samples, digit counts or an equal share; FitColumns then has FitWidths adapt these to
 * the client width and writes the result as shown widths. Fitting reads only stored widths, so it
 * can be repeated for new client widths without rounding losses adding up.
 */
#include "lists/list_widths.h"

#include <algorithm>
#include <cstdint>

namespace lists {

namespace {

void GrowCheckColumn(ListModel& model, bool check_boxes) {
  if (check_boxes && model.ColumnCount() > 0) model.SetStoredWidth(0, model.StoredWidth(0) + 20);
}

int DigitWidth(const MeasureFn& measure) { return measure("0000") / 4; }

}  // namespace

std::vector<int> FitWidths(const std::vector<int>& stored, int stretch_column, int client_width) {
  int64_t sum = 0;
  for (int w : stored) sum += w;
  if (sum == 0 || client_width == 0) return {};
  std::vector<int> shown = stored;
  if (sum >= client_width) return shown;
  if (stretch_column < 0 || size_t(stretch_column) >= stored.size()) {
    // Only a negative index means "no stretch column" and scales them all; an index past the end
    // returns the stored widths unscaled.
    if (stretch_column >= 0) return shown;
    double factor = double(client_width) / double(sum);
    // Truncation keeps the sum within the client width: 100 * 302 / 300 = 100.67 becomes 100.
    for (int& w : shown) w = int(double(w) * factor);
    return shown;
  }
  // Own width plus the free space less 2: for {100, 50, 150} at 400 column 1 gets 50 + 400 - 300 -
  // 2 = 148. With one free pixel the column shrinks by one, hence the clamp at 0 below.
  int64_t w = int64_t(stored[size_t(stretch_column)]) + client_width - sum - 2;
  shown[size_t(stretch_column)] = int(std::max<int64_t>(w, 0));
  return shown;
}

bool FitColumns(ListModel& model, int stretch_column, int client_width, ColumnStrip* footer) {
  std::vector<int> stored(size_t(model.ColumnCount()));
  for (size_t c = 0; c < stored.size(); ++c) stored[c] = model.StoredWidth(int(c));
  std::vector<int> shown = FitWidths(stored, stretch_column, client_width);
  if (shown.empty()) return false;
  if (footer) footer->SetScrollOffset(0);
  for (size_t c = 0; c < shown.size(); ++c) {
    model.SetShownWidth(int(c), shown[c]);
    if (footer) footer->SetColumnWidth(int(c), shown[c]);
  }
  return true;
}

void AutoSizeStoredWidths(ListModel& model, const MeasureFn& measure, const CellWidthFn& cell_width,
                          const ColumnStrip* footer, bool check_boxes) {
  for (int c = 0; c < model.ColumnCount(); ++c) {
    int w = measure(model.GetColumnTitle(c)) + 20;
    for (int r = 0; r < model.RowCount(); ++r) w = std::max(w, cell_width(r, c) + 20);
    if (footer) w = std::max(w, measure(footer->GetColumnText(c) + "XX"));
    model.SetStoredWidth(c, w);
  }
  GrowCheckColumn(model, check_boxes);
}

void SampleStoredWidths(ListModel& model, const MeasureFn& measure, const std::vector<std::string>& samples,
                        bool check_boxes) {
  for (int c = 0; c < model.ColumnCount(); ++c) {
    std::string_view sample = size_t(c) < samples.size() ? std::string_view(samples[size_t(c)]) : std::string_view();
    model.SetStoredWidth(c, measure(sample) + (c == 0 ? 30 : 14));
  }
  GrowCheckColumn(model, check_boxes);
}

void DigitStoredWidths(ListModel& model, const MeasureFn& measure, const std::vector<int>& counts, bool check_boxes) {
  int d = DigitWidth(measure);
  for (int c = 0; c < model.ColumnCount(); ++c) {
    int count = size_t(c) < counts.size() ? counts[size_t(c)] : 0;
    model.SetStoredWidth(c, d * count + (c == 0 ? 30 : 14));
  }
  GrowCheckColumn(model, check_boxes);
}

void EqualStoredWidths(ListModel& model, int client_width, bool check_boxes) {
  if (model.ColumnCount() == 0) return;
  int w = client_width - (check_boxes ? 20 : 0);
  for (int c = 0; c < model.ColumnCount(); ++c) model.SetStoredWidth(c, std::max(w / model.ColumnCount(), 5));
  // Column 0 gets the 20 taken off above: 302 gives (302 - 20) / 3 = 94 each and 114 for column 0.
  GrowCheckColumn(model, check_boxes);
}

int WidthInDigits(const ListModel& model, int column, const MeasureFn& measure, bool check_boxes) {
  // Undoes the padding of DigitStoredWidths, 14, or 14 + 16 = 30 for column 0, and the 20 for
  // check boxes: 78 leaves 28, four digits of 7.
  int w = model.ShownWidth(column) - 14;
  if (column == 0) w -= 16 + (check_boxes ? 20 : 0);
  w = std::max(w, 0);
  int d = DigitWidth(measure);
  return w / (d > 0 ? d : 1);
}

}  // namespace lists
