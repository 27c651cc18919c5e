// The line and bar chart on one landscape page: a temporary chart of the same
// series drawn straight into the printer's context, a title over it and a
// legend of the series below.
#include "controls/line_stat_ctrl.h"
#include "ui/printer.h"

namespace controls {

bool CLineStatCtrl::Print(const std::string& title, int first_column) {
  const std::string name = title.empty() ? "Statistik" : title;
  CLineStatCtrl chart;
  for (const CStatSeries& s : Series()) chart.AddSeries(s);
  chart.printing_ = true;
  chart.first_column_ = first_column;

  CPrinter printer;
  if (!printer.BeginPrint(name, CPrinter::kLandscape) || !printer.NewPage()) return false;
  wnd::Dc& dc = *printer.GetPrintDC();
  const int level = dc.SaveDC();
  const int dpi = dc.LogPixelsY();
  const wnd::Rect page = CPrinter::GetPrintableRect(dc, 10, 5, 10, 10);
  // A printer context has no device font of its own here: the band is
  // measured in the legend's font, so the legend fits into it.
  const wnd::LogFont legend_font = wnd::PointFont("Arial", 10, dpi);
  dc.SelectFont(legend_font);
  const int band = 3 * dc.GetTextExtent("aBq").cy;
  const wnd::Rect area{page.left, page.top, page.right, page.bottom - band};
  chart.Paint(dc, area);

  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(0);
  dc.SelectFont(wnd::PointFont("Arial", 16, dpi));
  dc.DrawText(name, wnd::Rect{page.left, page.top, page.right, page.top + band},
              wnd::DT_CENTER | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);

  dc.SelectFont(legend_font);
  const wnd::Size swatch = dc.GetTextExtent("00");
  const int top = area.bottom + (band - swatch.cy) / 2;
  int x = page.left + chart.layout().axis_width;
  dc.SelectPen(wnd::SolidPen(0));
  for (const CStatSeries& s : chart.Series()) {
    dc.SelectBrush(wnd::SolidBrush(s.GetColor()));
    dc.Rectangle(wnd::Rect{x, top, x + swatch.cx, top + swatch.cy});
    x += swatch.cx * 3 / 2;
    dc.DrawText(s.GetTitle(), wnd::Rect{x, area.bottom, page.right, page.bottom},
                wnd::DT_LEFT | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    x += dc.GetTextExtent(s.GetTitle()).cx + 2 * swatch.cx;
  }
  dc.RestoreDC(level);
  return printer.EndPrint();
}

}  // namespace controls
