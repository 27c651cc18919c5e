// CLineStatCtrl is the chart of the year statistics: an owner-drawn button
// showing up to ten series of up to 100 values on one scale of ten grid rows,
// as lines, stacked areas or groups of bars, with a label under every x
// position (the highlighted one red), a value axis at the left and horizontal
// scrolling through the positions. The chart is drawn once into a cached
// picture of its full width; paints and scrolling copy the visible part next
// to the freshly painted axis. Print puts it on one landscape page with a
// title and a legend. The arithmetic lives in line_stat_layout.h.
// GUI thread only. An eleventh series and indices outside the data are ignored.
#ifndef PENNARO_CONTROLS_LINE_STAT_CTRL_H_
#define PENNARO_CONTROLS_LINE_STAT_CTRL_H_

#include <QImage>

#include <array>
#include <span>
#include <string>

#include "controls/line_stat_layout.h"
#include "controls/stat_series.h"
#include "wnd/window.h"

namespace controls {

class CLineStatCtrl : public wnd::Window {
 public:
  static constexpr int kMaxSeries = 10;

  CLineStatCtrl() = default;

  bool AttachDlgItem(int id, QWidget* parent);
  void SetBackgroundColor(wnd::COLORREF c) { background_ = c; valid_ = false; }
  void AddSeries(const CStatSeries& series);
  void RemoveAll();
  void RemoveSeries(int index);
  int GetSeriesCount() const { return count_; }
  std::span<const CStatSeries> Series() const { return {series_.data(), size_t(count_)}; }

  // First visible column index - 2, clamped into the first series' positions.
  void ScrollTo(int index, bool redraw);
  // SB_LINELEFT/RIGHT, SB_PAGELEFT/RIGHT move one column, SB_THUMBPOSITION
  // and SB_THUMBTRACK take pos.
  void OnHScroll(int code, int pos) override;
  // With the focus: Left and Right one column, Page Up and Page Down the
  // columns in view, Home and End to either end.
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  // A notch away from the user one column back, towards the user one on.
  bool OnMouseWheel(uint32_t flags, int delta, wnd::Point screen_pt) override;
  // The arrows are the chart's: it is no push button for Return.
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  int GetFirstColumn() const { return first_column_; }
  int GetLastScrollPos() const { return last_scroll_; }

  // Title "Statistik" when empty; landscape; false when the job or its page
  // cannot start.
  bool Print(const std::string& title, int first_column);

  // The chart into rect of dc: the cached picture on screen, drawn directly
  // when printing.
  void Paint(wnd::Dc& dc, const wnd::Rect& rect);
  void DrawItem(wnd::DrawItemStruct& dis) override;
  void OnSize(int cx, int cy) override;

  const LineStatLayout& layout() const { return layout_; }
  const QImage& picture() const { return picture_; }
  bool printing() const { return printing_; }

 protected:
  void OnDestroy() override { picture_ = QImage(); }

 private:
  // The layout for dc and a target size, in the chart font selected into dc.
  void Layout(wnd::Dc& dc, int width, int height);
  // Draws the picture: on screen into the cached image, for print into dc.
  void Render(int width, int height);
  void RenderForPrint(wnd::Dc& dc, const wnd::Rect& rect, int first);
  // The chart body shared by both: grid, base line, labels and series, with
  // x positions shifted left by shift and the print rules when printing.
  void DrawBody(wnd::Dc& dc, int first, int shift);
  void DrawLines(wnd::Dc& dc, int shift);
  void DrawStacked(wnd::Dc& dc, int shift);
  void DrawBars(wnd::Dc& dc, int shift);
  void DrawValueLabel(wnd::Dc& dc, int i, int shift, wnd::COLORREF color, bool ring);
  void UpdateScrollRange(int client_width);
  // The first visible column clamped into 0..last scroll position; the
  // scroll bar follows and the chart repaints when it moved.
  void ScrollToColumn(int first);
  int VisibleColumns() const;
  void SyncScrollBar();
  void PaintAxis(wnd::Dc& dc, const wnd::Rect& rect);
  TextExtent Extent(wnd::Dc& dc) const;
  wnd::LogFont ChartFont(int dpi) const { return wnd::PointFont("Ms Sans Serif", 8, dpi); }

  std::array<CStatSeries, kMaxSeries> series_;
  int count_ = 0;
  int first_column_ = 0;
  int last_scroll_ = 0;
  bool valid_ = false;
  bool printing_ = false;
  wnd::COLORREF background_ = 0xFFFFFF;
  QImage picture_;
  LineStatLayout layout_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_LINE_STAT_CTRL_H_
