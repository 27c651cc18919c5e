// The bitmap list's texts on paper: a title band over rows that fill each
// page, every second row shaded.
#include <QListWidget>

#include <algorithm>

#include "controls/bitmap_list.h"
#include "wnd/qt_text.h"
#include "ui/printer.h"

namespace controls {

// Starts the job and its first page before touching the device context, then draws the rows in
// list order. A widget that is no QListWidget counts as an empty list, which still prints a page
// with the title.
bool CBitmapList::Print(const std::string& title) {
  CPrinter printer;
  if (!printer.BeginPrint(title, 0) || !printer.NewPage()) return false;
  wnd::Dc& dc = *printer.GetPrintDC();
  const int level = dc.SaveDC();
  dc.SelectFont(wnd::PointFont("Arial", 10, dc.LogPixelsY()));
  const wnd::Rect page = printer.GetPageRect();
  const int slot = std::max(1, dc.GetTextExtent("00000.00").cy * 3 / 2);
  // Only whole slots count, and the remainder is spread over the rows. With a text height of 40
  // the slot is 60; a page 1000 high holds 16 slots, so rows become 62 high and 14 remain below
  // the title band.
  const int slot_count = std::max(1, page.Height() / slot);
  const int row_h = page.Height() / slot_count;
  const int per_page = std::max(1, slot_count - 2);
  dc.SetTextColor(0);
  dc.SetBkMode(wnd::TRANSPARENT);
  auto head = [&] {
    dc.DrawText(title, wnd::Rect{page.left, page.top, page.right, page.top + 2 * row_h},
                wnd::DT_LEFT | wnd::DT_TOP | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    dc.SelectPen(wnd::SolidPen(0));
    dc.MoveTo(page.left, page.top + row_h + row_h / 2);
    dc.LineTo(page.right, page.top + row_h + row_h / 2);
  };
  const auto* box = qobject_cast<const QListWidget*>(widget());
  const int count = box ? box->count() : 0;
  head();
  for (int i = 0; i < count; ++i) {
    const int j = i % per_page;
    // The first page is already open, so item 0 must not start another.
    if (i > 0 && j == 0) {
      if (!printer.NewPage()) return false;
      head();
    }
    const wnd::Rect row{page.left, page.top + 2 * row_h + j * row_h, page.right, page.top + 2 * row_h + (j + 1) * row_h};
    // Shading follows the position on the page, so each page begins with a white row.
    dc.FillSolidRect(row, j % 2 ? wnd::RGB(224, 224, 224) : wnd::RGB(255, 255, 255));
    dc.DrawText(wnd::FromQString(box->item(i)->text()), row,
                wnd::DT_LEFT | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
  }
  dc.RestoreDC(level);
  return printer.EndPrint();
}

}  // namespace controls
