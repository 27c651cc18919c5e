/*
 * Keeps the series of a chart, renders them into a picture as wide as all positions, and copies
 * the part that starts at first_column_ to the screen. Adding or removing one series, a new
 * background colour or a new size clears valid_, and the next Paint renders again; scrolling only
 * moves first_column_ and repaints. Printing skips the picture and draws the same body straight
 * into the target, shifted left by the columns before the first. Drawing, scrolling and the axis
 * all read layout_, so Layout has to run before them.
 */
#include "controls/line_stat_ctrl.h"

#include <algorithm>
#include <vector>

namespace controls {

namespace {

constexpr wnd::COLORREF kGrid = 0xE0E0E0;
// A COLORREF has red in its lowest byte, so 0x0000FF is red and 0x00FFFF is red plus green.
constexpr wnd::COLORREF kRedLabel = 0x0000FF;
constexpr wnd::COLORREF kYellow = 0x00FFFF;
// DT_VCENTER works only together with DT_SINGLELINE. The horizontal alignment is added for each
// label.
constexpr uint32_t kLabelFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX;

}  // namespace

bool CLineStatCtrl::AttachDlgItem(int id, QWidget* parent) {
  if (!SubclassDlgItem(id, parent)) return false;
  ModifyStyle(0, wnd::WS_HSCROLL);
  return true;
}

void CLineStatCtrl::AddSeries(const CStatSeries& series) {
  if (count_ >= kMaxSeries) return;
  series_[size_t(count_++)].CopyFrom(series);
  // Only marks the picture as stale; no repaint is requested here.
  valid_ = false;
}

void CLineStatCtrl::RemoveAll() {
  for (CStatSeries& s : series_) s.Reset();
  count_ = 0;
}

void CLineStatCtrl::RemoveSeries(int index) {
  if (index < 0 || index >= count_) return;
  // Closes the gap and keeps the order, which matters because series 0 supplies the chart type,
  // the labels and the highlight. Removing index 0 of three moves 1 to 0 and 2 to 1, and the
  // former second series then leads.
  for (int i = index; i + 1 < count_; ++i) series_[size_t(i)] = series_[size_t(i + 1)];
  series_[size_t(count_ - 1)] = CStatSeries();
  --count_;
  valid_ = false;
}

void CLineStatCtrl::ScrollTo(int index, bool redraw) {
  const int positions = count_ > 0 ? series_[0].GetCount() : 0;
  // Index 12 of 30 positions gives column 10, index 1 gives 0, and without series the result is 0
  // too. The limit is the number of positions and not last_scroll_, which is known only after a
  // render; UpdateScrollRange then lowers the column if needed.
  first_column_ = std::max(0, std::min(index - 2, positions - 1));
  SyncScrollBar();
  if (redraw) Invalidate();
}

void CLineStatCtrl::OnHScroll(int code, int pos) {
  int first = first_column_;
  if ((code == wnd::SB_LINELEFT || code == wnd::SB_PAGELEFT) && first > 0) --first;
  else if ((code == wnd::SB_LINERIGHT || code == wnd::SB_PAGERIGHT) && first < last_scroll_) ++first;
  else if (code == wnd::SB_THUMBPOSITION || code == wnd::SB_THUMBTRACK) first = pos;
  // A thumb position is passed on as it came, since ScrollToColumn does the clamping.
  ScrollToColumn(first);
}

void CLineStatCtrl::ScrollToColumn(int first) {
  // std::clamp needs a lower bound no greater than the upper; UpdateScrollRange keeps last_scroll_
  // at 0 or more.
  first = std::clamp(first, 0, last_scroll_);
  if (first == first_column_) return;
  first_column_ = first;
  SyncScrollBar();
  Invalidate();
}

int CLineStatCtrl::VisibleColumns() const {
  const int width = GetClientRect().Width() - layout_.axis_width;
  // The inner max prevents a division by zero, the outer one makes a page step move at least one
  // column. A width of 400 with an axis of 50 and columns of 60 gives 350 / 60 = 5.
  return std::max(1, width / std::max(1, layout_.column_width));
}

void CLineStatCtrl::OnKeyDown(uint32_t vk, uint32_t, uint32_t) {
  switch (vk) {
    case wnd::VK_LEFT: ScrollToColumn(first_column_ - 1); break;
    case wnd::VK_RIGHT: ScrollToColumn(first_column_ + 1); break;
    case wnd::VK_PRIOR: ScrollToColumn(first_column_ - VisibleColumns()); break;
    case wnd::VK_NEXT: ScrollToColumn(first_column_ + VisibleColumns()); break;
    case wnd::VK_HOME: ScrollToColumn(0); break;
    case wnd::VK_END: ScrollToColumn(last_scroll_); break;
    default: break;
  }
}

bool CLineStatCtrl::OnMouseWheel(uint32_t, int delta, wnd::Point) {
  // Only the sign of delta counts: one event moves one column, however large the turn.
  if (delta > 0) ScrollToColumn(first_column_ - 1);
  else if (delta < 0) ScrollToColumn(first_column_ + 1);
  return true;
}

intptr_t CLineStatCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // Without this answer the dialog would use the arrow keys to move the focus, and OnKeyDown would
  // not see them.
  if (msg == wnd::WM_GETDLGCODE) return wnd::DLGC_WANTARROWS;
  return Window::WindowProc(msg, wparam, lparam);
}

// The row height follows the client height, and with few positions the column width follows the
// client width, so the picture cannot be reused.
void CLineStatCtrl::OnSize(int, int) { valid_ = false; }

void CLineStatCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (!dis.dc) return;
  const wnd::Rect client = GetClientRect();
  Paint(*dis.dc, client);
  // Drawn after the chart so that it is not covered, and straight into the target, so the cached
  // picture never contains it.
  if (dis.item_state & wnd::ODS_FOCUS) dis.dc->DrawFocusRect(wnd::Rect{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1});
}

TextExtent CLineStatCtrl::Extent(wnd::Dc& dc) const {
  // The function refers to dc without owning it: it must not outlive dc, and it measures in
  // whatever font is selected when it is called.
  return [&dc](std::string_view text) { return dc.GetTextExtent(text); };
}

void CLineStatCtrl::Layout(wnd::Dc& dc, int width, int height) {
  layout_ = ComputeLineStatLayout(Series(), width, height, printing_, Extent(dc));
}

void CLineStatCtrl::UpdateScrollRange(int client_width) {
  // Needs a finished layout, whose column width is at least 1. With 20 positions, a client width
  // of 450 and axis and columns of 50 each, visible is 10 and the last scroll position 12; the 400
  // pixels beside the axis then show positions 12 to 19.
  const int visible = (client_width + layout_.axis_width) / layout_.column_width;
  last_scroll_ = std::max(0, layout_.count - visible + 2);
  first_column_ = std::min(first_column_, last_scroll_);
  SyncScrollBar();
}

void CLineStatCtrl::SyncScrollBar() {
  // Lets ScrollTo run before the chart has a window.
  if (!widget()) return;
  SetScrollRange(wnd::SB_HORZ, 0, last_scroll_);
  SetScrollPos(wnd::SB_HORZ, first_column_);
}

void CLineStatCtrl::Render(int width, int height) {
  // Set even if the picture cannot be created below; Paint tests for a null picture as well and
  // tries again.
  valid_ = true;
  {
    // The picture's width comes from the layout, and the layout needs text measurements, so these
    // are taken on a one-pixel image first.
    QImage scratch(1, 1, QImage::Format_RGB32);
    wnd::Dc measure(&scratch);
    measure.SelectFont(ChartFont(measure.LogPixelsY()));
    Layout(measure, width, height);
  }
  UpdateScrollRange(width);
  // A QImage with a width or height of 0 is null, hence the minimum of 1.
  picture_ = QImage(std::max(1, layout_.picture.Width()), std::max(1, height), QImage::Format_RGB32);
  if (picture_.isNull()) return;
  wnd::Dc dc(&picture_);
  dc.SelectFont(ChartFont(dc.LogPixelsY()));
  // Pen and brush share the background colour, so the rectangle leaves no visible border.
  dc.SelectPen(wnd::SolidPen(background_));
  dc.SelectBrush(wnd::SolidBrush(background_));
  dc.Rectangle(layout_.picture);
  DrawBody(dc, 0, 0);
}

void CLineStatCtrl::RenderForPrint(wnd::Dc& dc, const wnd::Rect& rect, int first) {
  dc.SelectFont(ChartFont(dc.LogPixelsY()));
  Layout(dc, rect.Width(), rect.Height());
  // On paper the axis and the plot share one coordinate system, so the plot moves right to make
  // room for the axis. Layout has just set the value afresh, so the shift does not add up over
  // calls.
  layout_.plot.left += layout_.column_width / 2 + layout_.axis_width;
  // The shift puts column first exactly on the plot's left edge: with first 3 and columns of 40
  // everything moves left by 120.
  DrawBody(dc, first, first * layout_.column_width);
}

void CLineStatCtrl::DrawBody(wnd::Dc& dc, int first, int shift) {
  const LineStatLayout& l = layout_;
  const int cw = l.column_width, rh = l.row_height;
  dc.SelectPen(wnd::SolidPen(kGrid, printing_ ? 4 : 1));
  for (int i = 0; i <= l.plot.Width() / cw; ++i) {
    const int x = i * cw + l.plot.left - shift;
    if (printing_ && x < l.plot.left) continue;
    dc.MoveTo(x, l.plot.top);
    dc.LineTo(x, l.plot.bottom + rh / 2 + 1);
  }
  // Eleven lines bound the ten rows. The plot is ten row heights high, so each line falls on a
  // step of the scale.
  for (int j = 0; j <= 10; ++j) {
    dc.MoveTo(printing_ ? l.plot.left - cw / 2 : 0, j * rh + l.plot.top);
    dc.LineTo(l.plot.right, j * rh + l.plot.top);
  }
  // Without series only the grid and the base line are drawn. The return is needed: DrawStacked
  // reads the points of series count_ - 1.
  if (count_ == 0) {
    dc.SelectPen(wnd::SolidPen(0));
    dc.MoveTo(printing_ ? l.plot.left - cw : 0, l.plot.bottom + rh / 2);
    dc.LineTo(l.plot.right, l.plot.bottom + rh / 2);
    return;
  }
  const CStatSeries& head = series_[0];
  if (l.type == CStatSeries::kBarsWithReference && !printing_) {
    dc.SelectPen(wnd::SolidPen(head.ReferenceColor, 2));
    // Position 0 serves for the whole line, as only x depends on the position.
    const int y = ValueToPoint(l, 0, head.ReferenceValue).y;
    dc.MoveTo(l.plot.left - cw / 2 + cw / 10, y);
    dc.LineTo(l.plot.right - 1, y);
  }
  dc.SelectPen(wnd::SolidPen(0));
  dc.MoveTo(printing_ ? l.plot.left - cw : 0, l.plot.bottom + rh / 2);
  dc.LineTo(l.plot.right, l.plot.bottom + rh / 2);

  dc.SetBkMode(wnd::TRANSPARENT);
  for (int t = printing_ ? first : 0; t < l.count; ++t) {
    wnd::Rect box = XLabelRect(l, t);
    box.Offset(-shift, 0);
    dc.SetTextColor(t == head.GetHighlight() ? kRedLabel : 0);
    dc.DrawText(head.GetLabel(t), box, wnd::DT_CENTER | wnd::DT_BOTTOM | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
  }
  // The series come last and so cover the grid and the base line. Both bar types end up in
  // DrawBars.
  if (l.type == CStatSeries::kLines) DrawLines(dc, shift);
  else if (l.type == CStatSeries::kStacked) DrawStacked(dc, shift);
  else DrawBars(dc, shift);
}

void CLineStatCtrl::DrawValueLabel(wnd::Dc& dc, int i, int shift, wnd::COLORREF color, bool ring) {
  const std::string text = ValueLabelAt(Series(), i, printing_);
  ValueLabel label = GetValueLabelRect(layout_, Series(), i, text, Extent(dc));
  label.rect.Offset(-shift, 0);
  // In print a label that would reach into the axis area is left out whole.
  if (printing_ && label.rect.left < layout_.plot.left) return;
  if (ring) {
    const int th = layout_.text_height;
    // Half the difference between column and label centres the ring on the label: a label of 30 in
    // a column of 50 gives d = 10, and the ring runs from 10 left of the label to 10 right of it.
    const int d = (layout_.column_width - label.rect.Width()) / 2;
    const wnd::Pen pen = dc.SelectPen(wnd::SolidPen(kYellow, 2));
    const wnd::Brush brush = dc.SelectBrush(wnd::NullBrush());
    dc.Ellipse(wnd::Rect{label.rect.left - d, label.rect.top - th / 4, label.rect.left + layout_.column_width - d,
                         label.rect.bottom + th / 4});
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
  }
  dc.SetTextColor(color);
  // The alignment already holds DT_ values: 0 is DT_LEFT and 2 is DT_RIGHT.
  dc.DrawText(text, label.rect, uint32_t(label.alignment) | kLabelFlags);
}

void CLineStatCtrl::DrawLines(wnd::Dc& dc, int shift) {
  // Runs backwards so that series 0, the one with the value labels, lies on top.
  for (int s = count_ - 1; s >= 0; --s) {
    std::vector<wnd::Point> points;
    for (int i = 0; i < series_[size_t(s)].GetCount(); ++i) {
      wnd::Point p = ValueToPoint(layout_, i, series_[size_t(s)].GetValue(i));
      p.x -= shift;
      // Only points before the plot are dropped. x grows with i, so once one point is kept all
      // later ones are too.
      if (printing_ && points.empty() && p.x < layout_.plot.left) continue;
      points.push_back(p);
    }
    dc.SelectPen(wnd::SolidPen(series_[size_t(s)].GetColor(), 3));
    dc.Polyline(points);
  }
  const CStatSeries& head = series_[0];
  // A second pass after all lines, so that no line crosses a label.
  for (int i = 0; i < layout_.count; ++i) {
    const bool lit = i == head.GetHighlight();
    DrawValueLabel(dc, i, shift, lit ? kRedLabel : 0, lit);
  }
}

void CLineStatCtrl::DrawStacked(wnd::Dc& dc, int shift) {
  const int n = layout_.count;
  std::vector<std::vector<wnd::Point>> points(static_cast<size_t>(count_), std::vector<wnd::Point>(static_cast<size_t>(n)));
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int s = 0; s < count_; ++s) {
      // Each point lies at the running total: values 2, 3 and 1 are drawn at 2, 5 and 6.
      sum += series_[size_t(s)].GetValue(i);
      points[size_t(s)][size_t(i)] = ValueToPoint(layout_, i, sum);
      points[size_t(s)][size_t(i)].x -= shift;
    }
  }
  const int left = layout_.plot.left, bottom = layout_.plot.bottom;
  const std::vector<wnd::Point>& top = points[size_t(count_ - 1)];
  // Works on the strips between neighbouring positions, so n positions give n - 1 strips.
  for (int i = 0; i + 1 < n; ++i) {
    for (int s = 0; s < count_; ++s) {
      const wnd::Point a = points[size_t(s)][size_t(i)], b = points[size_t(s)][size_t(i + 1)];
      if (printing_ && a.x < left) continue;
      // The lowest area stands on the plot's bottom, each other one on the upper edge of the
      // series before it.
      const int below_a = s == 0 ? bottom : points[size_t(s - 1)][size_t(i)].y;
      const int below_b = s == 0 ? bottom : points[size_t(s - 1)][size_t(i + 1)].y;
      const wnd::Point polygon[] = {a, b, {b.x, below_b}, {a.x, below_a}, a};
      // No outline, or every strip would show its borders; the black line along the total is drawn
      // separately below.
      dc.SelectPen(wnd::NullPen());
      dc.SelectBrush(wnd::SolidBrush(series_[size_t(s)].GetColor()));
      dc.Polygon(polygon);
    }
    if (printing_ && top[size_t(i)].x < left) continue;
    dc.SelectPen(wnd::SolidPen(0));
    dc.MoveTo(top[size_t(i)].x, top[size_t(i)].y);
    dc.LineTo(top[size_t(i + 1)].x, top[size_t(i + 1)].y);
    DrawValueLabel(dc, i, shift, 0, i == series_[0].GetHighlight());
  }
}

void CLineStatCtrl::DrawBars(wnd::Dc& dc, int shift) {
  const LineStatLayout& l = layout_;
  const int bw = l.bar_width;
  // Centres the group in its column. With two series, bars of 32 and a column of 72, offset is 4
  // and inset 2, so the bars run from x + 6 to x + 34 and from x + 38 to x + 66.
  const int offset = (l.column_width - bw * count_) / 2;
  const int inset = std::max(1, bw / 16);
  // A printed bar is just three digits of the chart font wide, so its value is set in smaller
  // type.
  if (printing_) dc.SelectFont(wnd::PointFont("Arial", 5, dc.LogPixelsY()));
  dc.SetTextColor(0);
  for (int o = 0; o < count_; ++o) {
    const CStatSeries& s = series_[size_t(o)];
    dc.SelectPen(wnd::SolidPen(0));
    dc.SelectBrush(wnd::SolidBrush(s.GetColor()));
    for (int i = 0; i < s.GetCount(); ++i) {
      const wnd::Point p = ValueToPoint(l, i, s.GetValue(i));
      const int x = p.x - shift;
      wnd::Rect bar{bw * o + x + inset + offset, p.y, (o + 1) * bw + x + offset - inset, l.plot.bottom};
      if (printing_ && bar.left < l.plot.left) continue;
      dc.Rectangle(bar);
      // The rectangle, already drawn, now serves for the label: its top moves up by one text
      // height, but stays inside the plot, so the value of a very tall bar is written in the bar
      // itself.
      bar.top = std::max(bar.top - l.text_height, l.plot.top + 1);
      dc.DrawText(IntText(s.GetValue(i)), bar, wnd::DT_CENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    }
  }
}

void CLineStatCtrl::PaintAxis(wnd::Dc& dc, const wnd::Rect& rect) {
  const LineStatLayout& l = layout_;
  const int right = rect.left + l.axis_width, rh = l.row_height;
  // The axis is painted on every call and is not part of the picture, so it stays in place while
  // the chart scrolls.
  dc.FillSolidRect(wnd::Rect{rect.left, rect.top, right, rect.bottom}, background_);
  dc.SelectPen(wnd::SolidPen(0));
  dc.MoveTo(right - 1, rect.top + rh / 2);
  dc.LineTo(right - 1, rect.top + 11 * rh + 1);
  dc.SelectFont(ChartFont(dc.LogPixelsY()));
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(0);
  const bool reference = count_ > 0 && l.type == CStatSeries::kBarsWithReference;
  const int ref_height = dc.GetTextExtent("00").cy + 2;
  const int ref_y = reference ? ValueToPoint(l, 0, series_[0].ReferenceValue).y : 0;
  for (int p = 0; p <= 10; ++p) {
    const wnd::Rect r{rect.left, l.plot.bottom - p * rh - rh / 2, right - l.axis_width / 7, l.plot.bottom - p * rh + rh / 2};
    const int centre = (r.top + r.bottom) / 2;
    // Leaves out a scale value that would collide with the reference value. With a height of 16
    // and ref_y at 100, a label centred at 110 is skipped, while one at 120 is kept because 108
    // lies above 112.
    if (reference && !(ref_height / 2 + ref_y < centre - ref_height / 2 || centre + ref_height / 2 < ref_y - ref_height / 2))
      continue;
    dc.DrawText(AxisLabel(l.scale, p), r, wnd::DT_RIGHT | wnd::DT_VCENTER | wnd::DT_SINGLELINE);
  }
  if (reference) {
    dc.SetTextColor(series_[0].ReferenceColor);
    dc.DrawText(IntText(series_[0].ReferenceValue),
                wnd::Rect{rect.left, ref_y - ref_height / 2, right - l.axis_width / 7, ref_y + ref_height},
                wnd::DT_RIGHT | wnd::DT_SINGLELINE);
  }
}

void CLineStatCtrl::Paint(wnd::Dc& dc, const wnd::Rect& rect) {
  // Both ways out restore this level, so the caller gets its font, pen and colours back.
  const int level = dc.SaveDC();
  if (printing_) {
    RenderForPrint(dc, rect, first_column_);
  } else if (!valid_ || picture_.isNull()) {
    Render(rect.Width(), rect.Height());
  }
  if (!printing_ && picture_.isNull()) {
    dc.RestoreDC(level);
    return;
  }
  // Comes after the rendering, which sets the axis width and the scale used here.
  PaintAxis(dc, rect);
  if (!printing_ && dc.painter()) {
    // For bars the source also skips the plot's left margin once scrolled: with columns of 40, a
    // margin of 20 and first column 3, lines start at 120 and bars at 140.
    const int left = rect.left + layout_.axis_width, from = PictureLeft(layout_, first_column_);
    // Limited by the room beside the axis and by what is left of the picture; a start beyond its
    // end gives 0 and not a negative width.
    const int width = std::max(0, std::min(rect.right - left, picture_.width() - from));
    dc.painter()->drawImage(QPoint(left, rect.top), picture_, QRect(from, 0, width, rect.Height()));
    // Scrolled to its end, the picture may stop short of the right edge.
    if (left + width < rect.right) dc.FillSolidRect(wnd::Rect{left + width, rect.top, rect.right, rect.bottom}, background_);
  }
  dc.RestoreDC(level);
}

}  // namespace controls
