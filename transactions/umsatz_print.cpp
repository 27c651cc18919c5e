// The transaction list's printout: a title and "Seite p von n" over every
// page, a grey band of column titles as wide as the columns, the rows (every
// second row of a page shaded, cells wrapped, the "<b>", "<tab>", "<green>"
// and "<red>" prefixes read) and the footer strip's texts, their markup read,
// under a line after the last row.
#include <algorithm>

#include "lists/list_markup.h"
#include "lists/list_print.h"
#include "platform/printf_format.h"
#include "transactions/umsatz_list_ctrl.h"
#include "transactions/umsatz_print_layout.h"
#include "ui/printer.h"

namespace transactions {

namespace {

constexpr int kMinPoints = 6;
constexpr wnd::COLORREF kHeaderBand = wnd::RGB(192, 192, 192);
constexpr wnd::COLORREF kShade = wnd::RGB(224, 224, 224);
constexpr wnd::COLORREF kPrintGreen = wnd::RGB(0, 120, 0);
constexpr wnd::COLORREF kPrintRed = wnd::RGB(120, 0, 0);
// DT_NOPREFIX prints an "&" in a partner's name as it stands instead of underlining the next
// letter.
constexpr uint32_t kCellFlags = wnd::DT_WORDBREAK | wnd::DT_NOPREFIX;
constexpr uint32_t kLineFlags = wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_VCENTER;

uint32_t Alignment(int format) {
  if (format & lists::LVCFMT_RIGHT) return wnd::DT_RIGHT;
  if (format & lists::LVCFMT_CENTER) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

// The strip gives its alignment as a plain number, the list columns as flag bits, hence two
// functions.
uint32_t StripAlignment(int format) {
  if (format == 2) return wnd::DT_RIGHT;
  if (format == 1) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

// The footer's text as the strip shows it, without its markup: the band is
// bold and black throughout.
std::string FooterText(const lists::ColumnStrip& strip, int column) {
  // Measuring and drawing both go through here, so the column width fits the text that is printed.
  return std::string(lists::ReadStripMarkup(strip.GetColumnText(column)).text);
}

// An empty text counts as one line, "a\nb" as two.
int LineCount(std::string_view text) { return 1 + int(std::count(text.begin(), text.end(), '\n')); }

// The widest line of a text.
int TextWidth(wnd::Dc& dc, std::string_view text) {
  int widest = 0;
  size_t start = 0;
  // The "<=" lets an empty text, or the empty piece after a closing line break, be measured once.
  // For "ab\nc" the pieces start at 0 and 3; then start is 5, past the size of 4, and the loop
  // ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    widest = std::max(widest, dc.GetTextExtent(text.substr(start, end - start)).cx);
    start = end + 1;
  }
  return widest;
}

// Make sets body, bold and header from one size; the title is set apart and keeps its 14 points
// when the others shrink.
struct Fonts {
  wnd::LogFont title, body, bold, header;
  void Make(int points, int dpi) {
    body = wnd::PointFont("MS Sans Serif", points, dpi);
    bold = body;
    bold.weight = wnd::FW_BOLD;
    header = bold;
    header.underline = true;
  }
};

}  // namespace

// Measures all columns and rows first, fixes the page breaks, then draws. Returns false for an
// empty list (the user is told), for no columns, and when the print or a page cannot be started.
// Without colour the green and red rows come out black.
bool CUmsatzListCtrl::Print(const std::string& title, int landscape, const PrintMargins& margins, bool colour) {
  const lists::ListModel& m = model();
  const int rows = m.RowCount();
  const int columns = m.ColumnCount();
  if (rows == 0) {
    lists::TellNothingToPrint();
    return false;
  }
  if (columns == 0) return false;
  CPrinter printer;
  printer.SetFontSize(10);
  printer.SetFitToPage(1);
  printer.SetHookOption(1);
  if (!printer.BeginPrint(title, landscape ? CPrinter::kLandscape : 0)) return false;
  // Read back from the printer after BeginPrint, and raised to the floor at which the shrinking
  // below stops.
  int points = std::max(printer.GetFontSize(), kMinPoints);
  // The first page is opened here, so the row loop opens only the later ones.
  if (!printer.NewPage()) return false;
  wnd::Dc& dc = *printer.GetPrintDC();
  const wnd::Rect area = margins.Empty() ? printer.GetPageRect()
                                         : CPrinter::GetPrintableRect(dc, margins.left, margins.top, margins.right,
                                                                      margins.bottom);
  const int dpi = dc.LogPixelsY();
  Fonts fonts;
  fonts.title = wnd::PointFont("MS Sans Serif", 14, dpi);
  fonts.title.weight = wnd::FW_BOLD;

  // Column widths in the bold body font; the size drops to 6 points while the
  // columns are wider than the page, then the widths are scaled.
  std::vector<int> widths(size_t(columns), 0);
  int margin = 0;
  // Sets the fonts, margin and widths for the present value of points and returns the sum of the
  // widths; it must run again after each change of points, or the three no longer belong together.
  auto measure = [&]() {
    fonts.Make(points, dpi);
    dc.SelectFont(fonts.bold);
    margin = dc.GetTextExtent("0").cx;
    int total = 0;
    for (int c = 0; c < columns; ++c) {
      int w = dc.GetTextExtent(m.GetColumnTitle(c)).cx;
      for (int r = 0; r < rows; ++r) w = std::max(w, TextWidth(dc, GetDisplayText(r, c)));
      if (FooterStrip) w = std::max(w, dc.GetTextExtent(FooterText(*FooterStrip, c)).cx);
      widths[size_t(c)] = w + 2 * margin;
      total += widths[size_t(c)];
    }
    return total;
  };
  int total = measure();
  while (total > area.Width() - margin && points > kMinPoints) {
    --points;
    total = measure();
  }
  if (total > area.Width() - margin && total > 0) {
    // With 800 free and a total of 1000 the scale is 0.8, and a width of 105 becomes 84. Rounding
    // down keeps the sum within the page.
    const double scale = double(area.Width() - margin) / total;
    for (int& w : widths) w = int(w * scale);
  }

  // The band, the shading and the footer's line end with the last column.
  int table_right = area.left;
  for (int w : widths) table_right += w;
  table_right = std::min(table_right, area.right);

  dc.SelectFont(fonts.bold);
  const int line = dc.GetTextExtent("0").cy;
  const int h = 3 * line / 2;
  dc.SelectFont(fonts.title);
  const int title_height = dc.GetTextExtent(title.empty() ? std::string("0") : title).cy;
  // With a title 40 high and a line of 20, h is 30 and head is 40 + 90 + 2 = 132. The grey band
  // runs from 70 to 102 and the first row starts at 132.
  const int head = title_height + 3 * h + line / 8;
  std::vector<int> heights(size_t(rows), 0);
  for (int r = 0; r < rows; ++r) {
    int lines = 0;
    for (int c = 0; c < columns; ++c) lines = std::max(lines, LineCount(GetDisplayText(r, c)));
    // The extra line is split into half a line above and half below the text: two lines of 20 give
    // a row of 60.
    heights[size_t(r)] = std::max(lines + 1, 2) * line;
  }
  const int screen_line = LineHeight > 0 ? LineHeight : 14;
  // The room for the strip drawn at the end: its gap below the rule and its band of 2 * h.
  // PaginateRows gets it along with the row heights.
  const int footer = FooterStrip ? line / 8 + screen_line + 2 * h : 0;
  // Counted with the breaks the rows really get, since rows are never split.
  const std::vector<int> starts = PaginateRows(heights, area.Height() - head, footer);
  // The number of pages must be known before the first head is drawn, as every head prints it.
  const int pages = int(starts.size());

  auto page_head = [&](int page) {
    dc.SetBkMode(wnd::TRANSPARENT);
    dc.SetTextColor(0);
    dc.SelectFont(fonts.title);
    wnd::Rect band{area.left, area.top, area.right, area.top + title_height};
    dc.DrawText(title, band, wnd::DT_LEFT | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    dc.SelectFont(fonts.body);
    dc.DrawText(platform::FormatPrintf("Seite %d von %d", page, pages), band,
                wnd::DT_RIGHT | wnd::DT_BOTTOM | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX);
    const int band_top = area.top + title_height + h;
    dc.FillSolidRect(wnd::Rect{area.left, band_top, table_right, band_top + h + 2}, kHeaderBand);
    dc.SelectFont(fonts.header);
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      dc.DrawText(m.GetColumnTitle(c), wnd::Rect{x, band_top, x + widths[size_t(c)], band_top + h + 2},
                  wnd::DT_CENTER | kLineFlags);
      x += widths[size_t(c)];
    }
  };

  bool ok = true;
  int page = 1;
  int y = area.top + head;
  int on_page = 0;
  page_head(page);
  for (int r = 0; r < rows && ok; ++r) {
    // page counts from 1 and starts from 0, so starts[page] is the first row of the following
    // page: with starts 0, 25, 50, page 1 ends before row 25. The test of page against pages keeps
    // the index in range on the last page.
    if (page < pages && r == starts[size_t(page)]) {
      if (!printer.NewPage()) {
        ok = false;
        break;
      }
      ++page;
      page_head(page);
      y = area.top + head;
      // Shading counts rows from the top of the page, so each page begins with a white row.
      on_page = 0;
    }
    const int height = heights[size_t(r)];
    if (on_page % 2 == 1) dc.FillSolidRect(wnd::Rect{area.left, y, table_right, y + height}, kShade);
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      std::string_view raw = m.CellText(r, c);
      // Each prefix is looked for in what the one before left over, so the order is "<b>",
      // "<tab>", then a colour. raw serves only to find the style; the printed text comes from
      // MarkupDisplayText.
      const bool bold = lists::TakePrefix(raw, "<b>", &raw);
      const bool indent = lists::TakePrefix(raw, "<tab>", &raw);
      wnd::COLORREF ink = 0;
      if (lists::TakePrefix(raw, "<green>", &raw)) {
        if (colour) ink = kPrintGreen;
      } else if (lists::TakePrefix(raw, "<red>", &raw)) {
        if (colour) ink = kPrintRed;
      }
      dc.SelectFont(bold ? fonts.bold : fonts.body);
      dc.SetTextColor(ink);
      // With a margin of 8 an indented text starts 32 from the column's left edge, others 8.
      wnd::Rect cell{x + margin + (indent ? 3 * margin : 0), y + line / 2, x + widths[size_t(c)] - margin,
                     y + height - line / 2};
      dc.DrawText(lists::MarkupDisplayText(m.CellText(r, c)), &cell, Alignment(m.GetColumnFormat(c)) | kCellFlags);
      x += widths[size_t(c)];
    }
    y += height;
    ++on_page;
  }
  // y now stands just below the last row. After a failed page the strip is left out, but EndPrint
  // still runs and the caller gets false.
  if (ok && FooterStrip) {
    dc.SelectPen(wnd::SolidPen(0));
    dc.MoveTo(area.left, y);
    dc.LineTo(table_right, y);
    const int band_top = y + screen_line;
    dc.SelectFont(fonts.bold);
    dc.SetTextColor(0);
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      dc.DrawText(FooterText(*FooterStrip, c), wnd::Rect{x + margin, band_top, x + widths[size_t(c)] - margin,
                                                         band_top + 2 * h},
                  StripAlignment(FooterStrip->ColumnFormat(c)) | kLineFlags);
      x += widths[size_t(c)];
    }
  }
  printer.EndPrint();
  return ok;
}

}  // namespace transactions
