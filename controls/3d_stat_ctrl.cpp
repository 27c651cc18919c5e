#include "controls/3d_stat_ctrl.h"

#include <QRegion>

#include <cmath>
#include <string>
#include <vector>

#include "ui/color_table.h"
#include "ui/printer.h"

namespace controls {

C3DStatCtrl::C3DStatCtrl() : BackgroundColor(GetColor(ui::ColorSlot::kDialogBack)) { Reset(); }

void C3DStatCtrl::Reset() {
  stale_ = true;
  values_.fill(0.0);
  shares_.fill(0.0);
  count_ = 0;
}

void C3DStatCtrl::SetValue(int index, int64_t value) {
  if (index >= 0 && index < kPieSlices) values_[size_t(index)] = double(value);
}

void C3DStatCtrl::SetCount(int n) {
  if (n >= 0 && n <= kPieSlices) count_ = n;
}

void C3DStatCtrl::Redraw() {
  if (!widget()) return;
  Invalidate();
  UpdateWindow();
}

void C3DStatCtrl::ComputeShares() {
  shares_ = ComputePieShares(values_, count_);
  for (size_t i = 0; i < sides_.size(); ++i) sides_[i] = SideColor(Colors[i]);
  stale_ = false;
}

void C3DStatCtrl::PaintInto(wnd::Dc& dc, const wnd::Rect& client) {
  if (stale_) ComputeShares();
  const int level = dc.SaveDC();
  wnd::LogFont caption = wnd::PointFont("Ms Sans Serif", 14, dc.LogPixelsY());
  caption.weight = wnd::FW_BOLD;
  dc.SelectFont(caption);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.DrawText(Caption, client, wnd::DT_CENTER | wnd::DT_NOPREFIX);
  dc.RestoreDC(level);
  DrawPie(dc, PieBox(client), client);
}

void C3DStatCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (!dis.dc) return;
  dis.dc->FillSolidRect(GetClientRect(), BackgroundColor);
  PaintInto(*dis.dc, GetClientRect());
}

bool C3DStatCtrl::Print(CPrinter& printer, const wnd::Rect& rect) {
  wnd::Dc* dc = printer.GetPrintDC();
  if (!dc) return true;
  const int level = dc->SaveDC();
  dc->SelectFont(wnd::PointFont("Ms Sans Serif", 8, dc->LogPixelsY()));
  PaintInto(*dc, rect);
  dc->RestoreDC(level);
  return true;
}

void C3DStatCtrl::DrawPie(wnd::Dc& dc, const wnd::Rect& box, const wnd::Rect& area) {
  const std::vector<PieSlice> slices = LayoutPie(shares_, count_, box);
  const int rx = box.Width() / 2;
  const int cx = box.left + rx, cy = box.top + box.Height() / 2;
  const int level = dc.SaveDC();
  dc.SelectPen(wnd::SolidPen(0));
  dc.SelectBrush(wnd::NullBrush());
  const int c = dc.GetTextExtent("0").cy * 5 / 3;
  // The side wall: the ellipse moved down, below the centre line moved down,
  // with the band between the two centre lines, less the pie's own ellipse.
  const QRect ellipse(box.left, box.top, box.Width(), box.Height());
  QRegion rim = QRegion(ellipse.translated(0, c), QRegion::Ellipse) &
                QRegion(box.left, cy + c, box.Width(), box.Height());
  rim += QRegion(box.left, cy, box.Width(), c);
  rim -= QRegion(ellipse, QRegion::Ellipse);
  wnd::Rect moved = box;
  moved.Offset(0, c);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(0);
  double d = 0.0;
  for (const PieSlice& slice : slices) {
    const size_t i = size_t(slice.index);
    // Next to 3 o'clock the truncated points of a slice of nearly nothing, or
    // of nearly everything, may go round the wrong way: the thin one would
    // fill the whole pie over the slices before it, the wide one only a
    // sliver. The thin one is outlined only, the wide one is the ellipse.
    const bool wrapped = std::abs(wnd::Dc::ArcTurn(box, slice.end, slice.start) - slice.share) > 0.5;
    const bool outline_only = (slice.start == slice.end || wrapped) && slice.share < 0.5;
    const wnd::Brush old = dc.SelectBrush(outline_only ? wnd::NullBrush() : wnd::SolidBrush(Colors[i]));
    if (slice.share == 1.0 || (wrapped && slice.share >= 0.5)) dc.Ellipse(box);
    else dc.Pie(box, slice.end, slice.start);
    if (d < 0.5 && (slice.start.y > cy || slice.start.x > cx)) {
      wnd::Point s = slice.start, e = slice.end;
      // Past 9 o'clock the wall behind is hidden; a slice that comes round
      // to the centre line again (nearly the whole pie) is cut there too.
      if (e.y < cy || d + slice.share > 0.5) e = wnd::Point{cx - rx, cy};
      s.y += c;
      e.y += c;
      const QRect span = QRect(QPoint(std::min(e.x, s.x), box.top + c), QPoint(std::max(e.x, s.x) - 1, box.bottom + c - 1));
      dc.FillRegion(rim & QRegion(span), wnd::SolidBrush(sides_[i]));
      if (d == 0.0) {
        dc.MoveTo(s.x, s.y - c);
        dc.LineTo(s.x, s.y);
      }
      dc.Arc(moved, e, s);
      dc.MoveTo(e.x, e.y - c);
      dc.LineTo(e.x, e.y);
    }
    dc.SelectBrush(old);
    d += slice.share;
  }
  // The percentages last, so no later slice paints over one that reaches into it.
  std::vector<std::string> labels;
  std::vector<wnd::Size> sizes;
  for (const PieSlice& slice : slices) {
    labels.push_back(PieLabel(slice.share));
    sizes.push_back(dc.GetTextExtent(labels.back()));
  }
  const std::vector<wnd::Rect> places = PlacePieLabels(slices, sizes, box, c, area);
  for (size_t i = 0; i < slices.size(); ++i) {
    if (places[i].IsEmpty()) continue;
    const wnd::Rect& p = places[i];
    dc.DrawText(labels[i], wnd::Rect{p.left, p.top, p.left + 2 * sizes[i].cx, p.top + 2 * sizes[i].cy},
                wnd::DT_LEFT | wnd::DT_NOPREFIX);
  }
  dc.RestoreDC(level);
}

}  // namespace controls
