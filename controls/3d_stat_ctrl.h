// C3DStatCtrl is the pie chart of the group statistics: an owner-drawn button
// showing up to 20 values as slices of a flattened 5:2 ellipse with a rim
// below its front half, each slice labelled with its percentage, under an
// optional caption. Slice i has colour ChartColors[i] (pie_chart.h), as the
// legend's row of that index. Print draws it into a rectangle of a printer's
// page. Indices outside 0..19 and counts above 20 are ignored.
// GUI thread only; nothing is reported.
#ifndef PENNARO_CONTROLS_3D_STAT_CTRL_H_
#define PENNARO_CONTROLS_3D_STAT_CTRL_H_

#include <array>
#include <cstdint>
#include <string>

#include "controls/pie_chart.h"
#include "wnd/window.h"

class CPrinter;

namespace controls {

class C3DStatCtrl : public wnd::Window {
 public:
  C3DStatCtrl();

  void Reset();
  // 64 bits: a slice may hold more than the 32-bit range of cents.
  void SetValue(int index, int64_t value);
  void SetCount(int n);
  int GetCount() const { return count_; }
  void Redraw();
  void ComputeShares();
  double GetShare(int index) const { return index >= 0 && index < kPieSlices ? shares_[size_t(index)] : 0.0; }

  // Slices, rim and percentages into box, in the font selected in dc; a
  // percentage that would crowd its neighbours moves outward within area or
  // is left out (PlacePieLabels).
  void DrawPie(wnd::Dc& dc, const wnd::Rect& box, const wnd::Rect& area);
  // Caption and pie in rect; the percentages at 8 points of the printer.
  // Shares not computed yet are computed first. Always true.
  bool Print(CPrinter& printer, const wnd::Rect& rect);
  // Caption and pie into a client rectangle.
  void PaintInto(wnd::Dc& dc, const wnd::Rect& client);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  // A click neither presses nor clicks the button.
  void OnLButtonDown(uint32_t, wnd::Point) override {}
  void OnLButtonDblClk(uint32_t, wnd::Point) override {}

  wnd::COLORREF BackgroundColor;
  std::string Caption;
  std::array<wnd::COLORREF, kPieSlices> Colors = ChartColors;

 private:
  std::array<double, kPieSlices> values_{};
  std::array<double, kPieSlices> shares_{};
  std::array<wnd::COLORREF, kPieSlices> sides_{};
  int count_ = 0;
  bool stale_ = true;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_3D_STAT_CTRL_H_
