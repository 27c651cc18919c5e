// The plain print layout of the report list.
#include <algorithm>

#include "lists/list_print_layout.h"
#include "lists/new_list_ctrl2.h"
#include "lists/list_print.h"
#include "platform/printf_format.h"
#include "res/ids/strings.h"
#include "store/store_ui.h"
#include "text/lang_string.h"
#include "ui/printer.h"

namespace lists {

namespace {

constexpr wnd::COLORREF kNavy = wnd::RGB(0, 0, 128);
constexpr wnd::COLORREF kShade = wnd::RGB(230, 230, 230);
constexpr wnd::COLORREF kWhite = wnd::RGB(255, 255, 255);
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX prints an ampersand in
// a title or cell as itself instead of underlining the character after it.
constexpr uint32_t kLineFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX;

// Compares only the justification bits, so other bits in a column format cannot hide a right or
// centred column. Everything else falls back to left.
uint32_t AlignmentFlags(int format) {
  if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) return wnd::DT_RIGHT;
  if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

}  // namespace

void TellNothingToPrint() {
  store::StoreMessageBox(text::LangText(IDS_NOTHING_TO_PRINT), store::kMbOk | store::kMbIconInformation);
}

// The settings of one PrintPlain run, filled by PrintList, PrintRange and PrintToPrinter. first
// and last are both inclusive, so the defaults 0 and -1 describe no rows.
struct CNewListCtrl2::PlainPrint {
  int first = 0;
  int last = -1;
  bool footer = false;
  // Widths through GetPrintTextWidth (PrintList) or the raw text's extent.
  bool print_text_width = true;
  int top_offset = 0;
  std::string title;
  int font_size = 10;
  bool shrink = true;
  int left = 0, top = 0, right = 0, bottom = 0;
};

wnd::Rect CNewListCtrl2::GetPrintLineRect(int line, const wnd::Rect& area, int line_height) {
  return wnd::Rect{area.left, area.top + line * line_height, area.right, area.top + (line + 1) * line_height};
}

int CNewListCtrl2::GetPrintTextWidth(wnd::Dc& dc, std::string_view text) const { return dc.GetTextExtent(text).cx; }

// Title and page number share one rectangle, aligned to its two sides. RestoreDC brings back the
// regular font PrintPlain selected, which the rows drawn afterwards rely on.
void CNewListCtrl2::PrintPageHead(wnd::Dc& dc, const wnd::Rect& r, int page, int pages, const std::string& title,
                                  int font_size) {
  const int level = dc.SaveDC();
  wnd::LogFont bold = wnd::PointFont("Arial", font_size, dc.LogPixelsY());
  bold.weight = wnd::FW_BOLD;
  dc.SelectFont(bold);
  dc.SetTextColor(0);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.DrawText(title, r, wnd::DT_LEFT | kLineFlags);
  dc.DrawText(platform::FormatPrintf("Seite %d/%d", page, pages), r, wnd::DT_RIGHT | kLineFlags);
  dc.RestoreDC(level);
}

void CNewListCtrl2::PrintSeparatorLine(wnd::Dc& dc, const wnd::Rect& r) {
  const wnd::Pen old = dc.SelectPen(wnd::SolidPen(kNavy, 2));
  const int y = (r.top + r.bottom) / 2;
  dc.MoveTo(r.left, y);
  dc.LineTo(r.right, y);
  dc.SelectPen(old);
}

// row picks the source of the texts: -1 the column titles, -2 the footer, 0 and up a list row.
// RestoreDC undoes the colours, so the white text of the title row does not carry over to the next
// one.
void CNewListCtrl2::PrintRow(wnd::Dc& dc, const wnd::Rect& r, const std::vector<int>& widths, int gap, int row,
                             bool shaded) {
  const int level = dc.SaveDC();
  if (row < 0) {
    dc.SelectPen(wnd::SolidPen(kNavy));
    dc.SelectBrush(wnd::SolidBrush(kNavy));
    dc.Rectangle(r);
    dc.SetTextColor(kWhite);
  } else {
    if (shaded) dc.FillSolidRect(r, kShade);
    dc.SetTextColor(0);
  }
  dc.SetBkMode(wnd::TRANSPARENT);
  int x = r.left;
  // The column crossing the right edge is cut to it and those beyond are dropped, so widths that
  // still do not fit stay inside the area.
  for (int c = 0; c < int(widths.size()) && x < r.right; ++c) {
    const wnd::Rect cell{x, r.top, std::min(x + widths[size_t(c)], r.right), r.bottom};
    const std::string text = row == -1 ? GetColumnTitle(c)
                             : row == -2 ? (Footer ? Footer->GetColumnText(c) : std::string())
                                         : GetCellText(row, c);
    const uint32_t align = row == -1 ? wnd::DT_CENTER : AlignmentFlags(GetColumnFormat(c));
    if (!text.empty()) dc.DrawText(text, cell, align | kLineFlags);
    x += widths[size_t(c)] + gap;
  }
  dc.RestoreDC(level);
}

// Expects a page to be started already and starts further ones itself. *end_y is written only when
// every page was drawn.
bool CNewListCtrl2::PrintPlain(CPrinter& printer, const PlainPrint& job, int* end_y) {
  wnd::Dc& dc = *printer.GetPrintDC();
  const int level = dc.SaveDC();
  // The OR is zero only when all four margins are; one non-zero margin is enough to measure from
  // the given values.
  wnd::Rect area = (job.left | job.top | job.right | job.bottom) == 0
                       ? printer.GetPageRect()
                       : CPrinter::GetPrintableRect(dc, job.left, job.top, job.right, job.bottom);
  area.top += job.top_offset;
  const int dpi = dc.LogPixelsY();
  const int columns = model().ColumnCount();
  std::vector<int> widths(size_t(std::max(columns, 0)), 0);
  int gap = 0;
  // Besides returning the sum it selects the font into dc and overwrites widths and gap, so the
  // last call decides what is drawn.
  auto measure = [&](int points) {
    dc.SelectFont(wnd::PointFont("Arial", points, dpi));
    gap = dc.GetTextExtent("A").cx;
    int sum = 0;
    for (int c = 0; c < columns; ++c) {
      int w = dc.GetTextExtent(GetColumnTitle(c)).cx;
      for (int r = job.first; r <= job.last; ++r) {
        const std::string text = GetCellText(r, c);
        w = std::max(w, job.print_text_width ? GetPrintTextWidth(dc, text) : dc.GetTextExtent(text).cx);
      }
      if (job.footer) w = std::max(w, dc.GetTextExtent(Footer->GetColumnText(c)).cx);
      widths[size_t(c)] = w + gap / 2;
      sum += widths[size_t(c)];
    }
    return sum;
  };
  const int size = FitPrintFontSize(job.font_size, job.shrink, area.Width() + 10, measure);
  // Measured once more because the last size tried need not be the chosen one; the line height
  // below also comes from the font this selects.
  measure(size);

  const int h = PlainLineHeight(dc.GetTextExtent("aBq").cy);
  const int per_page = PlainLinesPerPage(area.Height(), h);
  const int rows = job.last - job.first + 1;
  const int lines = rows + (job.footer ? 1 : 0);
  const int pages = PlainPageCount(lines, per_page);
  int on_last_page = 0;
  for (int p = 0; p < pages; ++p) {
    // A failed page start has released the device context: nothing more to draw.
    if (p > 0 && !printer.NewPage()) return false;
    PrintPageHead(dc, GetPrintLineRect(0, area, h), p + 1, pages, job.title, size);
    PrintSeparatorLine(dc, GetPrintLineRect(1, area, h));
    PrintRow(dc, GetPrintLineRect(2, area, h), widths, gap, -1, false);
    // Restarts on each page, so the first row under the titles is unshaded.
    bool shaded = false;
    const int end = std::min(lines, (p + 1) * per_page);
    for (int i = p * per_page; i < end; ++i) {
      const int row = i < rows ? job.first + i : -2;
      PrintRow(dc, GetPrintLineRect(3 + i - p * per_page, area, h), widths, gap, row, shaded);
      shaded = !shaded;
    }
    on_last_page = end - p * per_page;
  }
  // Counts from the area's top before the offset, so it can serve as the next top_offset. Six
  // lines on the last page give 10 line heights: three of head, six of rows, one blank.
  if (end_y) *end_y = job.top_offset + (on_last_page + 4) * h + 1;
  dc.RestoreDC(level);
  return true;
}

bool CNewListCtrl2::PrintPlainJob(const CListPrintInfo& info, PlainPrint job) {
  CPrinter printer;
  printer.SetFontSize(info.font_size);
  printer.SetFitToPage(1);
  printer.SetHookOption(1);
  if (!printer.BeginPrint(info.title, info.landscape)) return false;
  // PrintPlain starts pages only from the second on, so the first is started here.
  if (!printer.NewPage()) return false;
  job.title = info.title;
  // Read back after BeginPrint, so the layout follows the values the printer holds by then rather
  // than those in info.
  job.font_size = printer.GetFontSize();
  job.shrink = printer.GetFitToPage() != 0;
  job.left = info.left, job.top = info.top, job.right = info.right, job.bottom = info.bottom;
  if (!PrintPlain(printer, job, nullptr)) return false;
  return printer.EndPrint();
}

bool CNewListCtrl2::PrintList(const CListPrintInfo& info) {
  if (GetItemCount() == 0) {
    TellNothingToPrint();
    return false;
  }
  PlainPrint job;
  job.first = 0;
  job.last = GetItemCount() - 1;
  job.footer = HasFooter();
  return PrintPlainJob(info, job);
}

bool CNewListCtrl2::PrintRange(const CPrintRangeInfo& info) {
  // Clamps to the existing rows: -5 to 999 in a list of 20 becomes 0 to 19. An empty list gives
  // last = -1 and returns false without a message.
  const int first = std::max(info.first, 0), last = std::min(info.last, GetItemCount() - 1);
  if (last < first) return false;
  PlainPrint job;
  job.first = first;
  job.last = last;
  job.print_text_width = false;
  return PrintPlainJob({info.title, info.landscape, info.font_size, info.left, info.top, info.right, info.bottom},
                       job);
}

// Draws on the owner's current page and neither begins nor ends the job. Returns the position
// below the print, or -1 if there was nothing to print, no device context or a failed page.
int CNewListCtrl2::PrintToPrinter(const CPrintIntoInfo& info) {
  if (GetItemCount() == 0 || !info.printer || !info.printer->GetPrintDC()) return -1;
  PlainPrint job;
  job.first = 0;
  job.last = GetItemCount() - 1;
  job.footer = HasFooter();
  job.print_text_width = false;
  job.top_offset = info.top_offset;
  job.title = info.title;
  job.font_size = info.printer->GetFontSize();
  job.shrink = info.printer->GetFitToPage() != 0;
  job.left = info.left, job.top = info.top, job.right = info.right, job.bottom = info.bottom;
  int end_y = -1;
  return PrintPlain(*info.printer, job, &end_y) ? end_y : -1;
}

}  // namespace lists
