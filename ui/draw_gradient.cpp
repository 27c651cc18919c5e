/*
 * Fills an off-screen band row by row, one colour to a row, then hands the band to the Dc at the
 * rectangle's corner.
 */
#include "ui/draw_gradient.h"

#include <QImage>

using wnd::COLORREF;

void DrawGradient(wnd::Dc& dc, const wnd::Rect& rect, COLORREF top, COLORREF bottom, int solid_height) {
  const int w = rect.Width(), h = rect.Height();
  if (w <= 0 || h <= 0) return;
  QImage band(w, h, QImage::Format_RGB32);
  int s = solid_height;
  // Height 10 with solid_height 20 gives s = 8 and n = 2; height 1 gives s = -1, and its one row
  // takes the bottom colour.
  if (h < s + 2) s = h - 2;
  const int n = std::max(1, h - s);
  const double steps[3] = {double(wnd::GetRValue(bottom) - wnd::GetRValue(top)) / n,
                           double(wnd::GetGValue(bottom) - wnd::GetGValue(top)) / n,
                           double(wnd::GetBValue(bottom) - wnd::GetBValue(top)) / n};
  for (int y = 0; y < h; ++y) {
    QRgb colour;
    if (y < s) {
      colour = qRgb(wnd::GetRValue(top), wnd::GetGValue(top), wnd::GetBValue(top));
    } else if (y == h - 1) {
      // The blend would stop at d = n - 1, one step short of bottom, so the last row is set
      // outright.
      colour = qRgb(wnd::GetRValue(bottom), wnd::GetGValue(bottom), wnd::GetBValue(bottom));
    } else {
      const int d = y - s;
      colour = qRgb(int(wnd::GetRValue(top) + d * steps[0]) & 0xFF, int(wnd::GetGValue(top) + d * steps[1]) & 0xFF,
                    int(wnd::GetBValue(top) + d * steps[2]) & 0xFF);
    }
    auto* line = reinterpret_cast<QRgb*>(band.scanLine(y));
    std::fill(line, line + w, colour);
  }
  dc.DrawImage(band, rect.left, rect.top);
}
