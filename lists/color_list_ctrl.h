// CColorListCtrl is the legend of the pie chart: a markup list whose first
// column shows a swatch in the colour of the pie slice its row stands for,
// and whose "<line>" cells are dotted separators. A row's item data holds
// both: bits 0..7 the slice's colour index (255: no swatch), bits 8..31 a
// value of the owner's. Print puts the rows into a rectangle of a printer's
// page, without paging. GUI thread only; nothing is reported.
#ifndef PENNARO_LISTS_COLOR_LIST_CTRL_H_
#define PENNARO_LISTS_COLOR_LIST_CTRL_H_

#include <array>
#include <cstdint>

#include "controls/pie_chart.h"
#include "lists/new_list_ctrl3.h"

class CPrinter;

namespace lists {

// The item data word: colour index in the low byte (-1 and anything outside
// 0..254 keep their low 8 bits, -1 giving 255), value above it.
constexpr uint32_t WithColorIndex(uint32_t data, int index) { return (data & ~0xFFu) | (uint32_t(index) & 0xFFu); }
constexpr uint32_t WithItemValue(uint32_t data, uint32_t value) { return value * 256u + (data & 0xFFu); }
constexpr int ColorIndexOf(uint32_t data) { return (data & 0xFFu) == 255u ? -1 : int(data & 0xFFu); }
constexpr uint32_t ItemValueOf(uint32_t data) { return data / 256u; }

class CColorListCtrl : public CNewListCtrl3 {
 public:
  CColorListCtrl() = default;

  void SetItemColorIndex(int row, int index);
  int GetItemColorIndex(int row) const;
  void SetItemValue(int row, uint32_t value);
  uint32_t GetItemValue(int row) const;

  // Rows from rect's top at 4/3 of the text height, 10 points (8 when the
  // rows do not fit); rows that still do not fit run below rect. Always true.
  bool Print(CPrinter& printer, const wnd::Rect& rect);

  void PaintRows(wnd::Dc& dc, int first, int last, int top) override;

  std::array<wnd::COLORREF, controls::kPieSlices> Colors = controls::ChartColors;
  wnd::COLORREF RowBkColor = 0xFFFFFF;
  wnd::COLORREF TextColor = 0;

 private:
  uint32_t Data(int row) const { return uint32_t(GetItemData(row)); }
  wnd::COLORREF SwatchColor(int row) const;
};

}  // namespace lists

#endif  // PENNARO_LISTS_COLOR_LIST_CTRL_H_
