// Column widths of a list: stored (wanted) widths made from contents, sample
// texts, digit counts or an equal share, and the fitting that derives the
// shown widths from them for a client width: all columns scaled, or one
// stretch column taking up the free width. Text widths come from the caller's
// measure in the list's font, so the arithmetic is tested without a display.
// Pure functions over the model; nothing fails.
#ifndef PENNARO_LISTS_LIST_WIDTHS_H_
#define PENNARO_LISTS_LIST_WIDTHS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_model.h"

namespace lists {

using MeasureFn = std::function<int(std::string_view text)>;
using CellWidthFn = std::function<int(int row, int column)>;

// The shown widths for stored widths and a client width W; empty when nothing
// is to change (the stored widths add up to 0, or W is 0).
std::vector<int> FitWidths(const std::vector<int>& stored, int stretch_column, int client_width);

// Fits the model's shown widths (and the strip's widths, its scroll offset 0)
// to the client width. False when nothing changed.
bool FitColumns(ListModel& model, int stretch_column, int client_width, ColumnStrip* footer);

// Stored widths from the contents: title + 20, a wider cell + 20, a wider
// strip text + "XX"; column 0 grows by 20 with check boxes.
void AutoSizeStoredWidths(ListModel& model, const MeasureFn& measure, const CellWidthFn& cell_width,
                          const ColumnStrip* footer, bool check_boxes);
// Stored widths from one sample text per column (+14, column 0 +30).
void SampleStoredWidths(ListModel& model, const MeasureFn& measure, const std::vector<std::string>& samples,
                        bool check_boxes);
// Stored widths from digit counts: digit width x count +14, column 0 +30.
void DigitStoredWidths(ListModel& model, const MeasureFn& measure, const std::vector<int>& counts, bool check_boxes);
// An equal share of the client width (less 20 with check boxes), at least 5.
void EqualStoredWidths(ListModel& model, int client_width, bool check_boxes);
// The number of digits a shown width holds.
int WidthInDigits(const ListModel& model, int column, const MeasureFn& measure, bool check_boxes);

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_WIDTHS_H_
