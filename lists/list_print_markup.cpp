// The markup list's printing: its rows in the plain layout, and the markup
// layout with headings, separators, bold and coloured cells.
#include <algorithm>

#include "lists/list_markup.h"
#include "lists/list_print.h"
#include "lists/list_print_layout.h"
#include "lists/new_list_ctrl3.h"
#include "platform/printf_format.h"
#include "ui/printer.h"

namespace lists {

namespace {

constexpr uint32_t kLineFlags = wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX;
constexpr COLORREF kPlainHeading = wnd::RGB(164, 204, 255);
constexpr COLORREF kPlainGreen = wnd::RGB(0, 144, 32);
constexpr COLORREF kPlainRed = wnd::RGB(192, 0, 0);
constexpr COLORREF kGreen = wnd::RGB(0, 120, 0);
constexpr COLORREF kRed = wnd::RGB(120, 0, 0);
constexpr COLORREF kGray = wnd::RGB(80, 80, 80);
constexpr COLORREF kTitleBand = wnd::RGB(192, 192, 192);
constexpr COLORREF kWhite = wnd::RGB(255, 255, 255);

uint32_t AlignmentFlags(int format) {
  if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) return wnd::DT_RIGHT;
  if ((format & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) return wnd::DT_CENTER;
  return wnd::DT_LEFT;
}

// Removes a prefix when the text starts with it.
bool Strip(std::string_view* text, std::string_view prefix) { return TakePrefix(*text, prefix, text); }

// A printed line of the markup layout: a row, or one of the three footer lines.
enum class FooterLine { kNone, kEmpty, kSeparator, kTexts };

// Either row is an index into the model and footer is kNone, or row is -1 and footer names the
// line. Code that reads model cells has to test footer first.
struct PrintLine {
  int row = -1;
  FooterLine footer = FooterLine::kNone;
};

}  // namespace

// Measures in whatever font dc has selected, so the caller picks it beforehand. Headings and
// separators span the row rather than sit in a column and count as 0, or one long heading would
// widen its column. The bold tag is taken off first, so "<b><group>fett" is 0 too.
int CNewListCtrl3::GetPrintTextWidth(wnd::Dc& dc, std::string_view text) const {
  Strip(&text, "<b>");
  if (!Strip(&text, "<green>")) Strip(&text, "<red>");
  std::string_view rest;
  if (ReadRowKind(text, &rest) != RowKind::kOrdinary) return 0;
  return dc.GetTextExtent(text).cx;
}

void CNewListCtrl3::PrintRow(wnd::Dc& dc, const wnd::Rect& r, const std::vector<int>& widths, int gap, int row,
                             bool shaded) {
  if (row < 0) {
    CNewListCtrl2::PrintRow(dc, r, widths, gap, row, shaded);
    return;
  }
  // Every case breaks out of the switch to the RestoreDC below, so the pen, colours and background
  // mode set here do not reach the next row; a return inside the switch would skip that.
  const int level = dc.SaveDC();
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SetTextColor(0);
  std::string_view rest;
  switch (ReadRowKind(model().CellText(row, 0), &rest)) {
    case RowKind::kGroup:
      dc.FillSolidRect(r, kPlainHeading);
      dc.DrawText(rest, r, wnd::DT_LEFT | kLineFlags);
      break;
    case RowKind::kSubgroup:
      dc.DrawText(rest, r, wnd::DT_LEFT | kLineFlags);
      break;
    case RowKind::kLine: {
      dc.SelectPen(wnd::SolidPen(kPlainHeading, 4));
      const int y = (r.top + r.bottom) / 2;
      dc.MoveTo(r.left, y);
      dc.LineTo(r.right, y);
      break;
    }
    case RowKind::kOrdinary: {
      int x = r.left;
      // Columns that begin at or beyond the right edge are dropped and the one that crosses it is
      // cut: with r.right 500, a column 100 wide at x 450 gets a cell 50 wide.
      for (int c = 0; c < int(widths.size()) && x < r.right; ++c) {
        const wnd::Rect cell{x, r.top, std::min(x + widths[size_t(c)], r.right), r.bottom};
        std::string_view text = model().CellText(row, c);
        Strip(&text, "<b>");
        Strip(&text, "<tab>");
        COLORREF colour = 0;
        if (Strip(&text, "<green>")) colour = kPlainGreen;
        else if (Strip(&text, "<red>")) colour = kPlainRed;
        dc.SetTextColor(colour);
        if (!text.empty()) dc.DrawText(text, cell, AlignmentFlags(GetColumnFormat(c)) | kLineFlags);
        x += widths[size_t(c)] + gap;
      }
      break;
    }
  }
  dc.RestoreDC(level);
}

bool CNewListCtrl3::PrintList(const CMarkupPrintInfo& info) { return PrintMarkup(info, MarkupPrintRules{}); }

// Works in three passes over one list of lines. It first measures the columns and settles the
// font, then computes row heights and page starts, and only then draws, because the head of page 1
// already shows the total. The head height, row height and separator advance used in drawing must
// therefore match those used in planning. Returns false for an empty list, for a job or page that
// does not start and for a job that does not end properly.
bool CNewListCtrl3::PrintMarkup(const CMarkupPrintInfo& info, const MarkupPrintRules& rules) {
  const int rows = GetItemCount();
  if (rows == 0) {
    TellNothingToPrint();
    return false;
  }
  CPrinter printer;
  printer.SetFontSize(12);
  printer.SetFitToPage(1);
  printer.SetHookOption(1);
  if (!printer.BeginPrint(info.title, info.landscape ? 1 : 0)) return false;
  int size = rules.raise_to_min_size ? std::max(printer.GetFontSize(), kMinPrintPoints) : printer.GetFontSize();
  if (!printer.NewPage()) return false;
  wnd::Dc& dc = *printer.GetPrintDC();
  const int level = dc.SaveDC();
  // The OR is 0 only when all four margins are 0; a single non-zero margin selects the computed
  // rectangle.
  const wnd::Rect area = (info.left | info.top | info.right | info.bottom) == 0
                             ? printer.GetPageRect()
                             : CPrinter::GetPrintableRect(dc, info.left, info.top, info.right, info.bottom);
  const int dpi = dc.LogPixelsY();
  wnd::LogFont title_font = wnd::PointFont("MS Sans Serif", 14, dpi);
  title_font.weight = wnd::FW_BOLD;
  wnd::LogFont body, bold;
  auto make_fonts = [&](int points) {
    body = wnd::PointFont("MS Sans Serif", points, dpi);
    bold = body;
    bold.weight = wnd::FW_BOLD;
  };

  std::vector<PrintLine> lines;
  for (int r = 0; r < rows; ++r) lines.push_back({r, FooterLine::kNone});
  if (HasFooter()) {
    for (FooterLine f : {FooterLine::kEmpty, FooterLine::kSeparator, FooterLine::kTexts}) lines.push_back({-1, f});
  }
  const int columns = model().ColumnCount();
  std::vector<int> widths(size_t(std::max(columns, 0)), 0);
  int gap = 0;
  // The columns' total with one gap, measured in the bold body font.
  auto measure = [&](int points) {
    // Besides returning a total, each call overwrites body, bold, gap and widths and leaves the
    // bold font selected.
    make_fonts(points);
    dc.SelectFont(bold);
    gap = dc.GetTextExtent("0").cx;
    int sum = 0;
    for (int c = 0; c < columns; ++c) {
      int w = dc.GetTextExtent(GetColumnTitle(c)).cx;
      for (int r = 0; r < rows; ++r) {
        // An indented cell needs its indent too, or its end is cut off.
        std::string_view raw = model().CellText(r, c);
        Strip(&raw, "<b>");
        const int indent = TakePrefix(raw, "<tab>") ? 3 * gap : 0;
        w = std::max(w, GetPrintTextWidth(dc, GetDisplayText(r, c)) + indent);
      }
      if (HasFooter()) w = std::max(w, dc.GetTextExtent(Footer->GetColumnText(c)).cx);
      // One gap on each side, the same two the drawing loop takes off a cell before it places the
      // text.
      widths[size_t(c)] = w + 2 * gap;
      sum += widths[size_t(c)];
    }
    return sum + gap;
  };
  size = FitPrintFontSize(size, true, area.Width(), measure);
  // Measured again because the search may have tested another size last, or none: when it comes
  // down to 6 points, the widths and fonts still belong to 7. Subtracting gap removes the extra
  // one that measure adds and leaves the plain sum of the widths.
  const int total = measure(size) - gap;
  wnd::LogFont underlined = body;
  underlined.underline = true;
  // One grid for every line: the columns take the area's width, wider or
  // narrower than they measured, so that the title band, the headings, the
  // separators and the cells of every row end at the same edges.
  if (total > 0 && total != area.Width()) {
    const double scale = double(area.Width()) / double(total);
    int sum = 0;
    for (int& w : widths) sum += (w = int(w * scale));
    // Truncation loses pixels, which go to the last column: widths of 100 and 200 in an area of
    // 1000 become 333 and 666, and the last one grows to 667.
    widths.back() += area.Width() - sum;
  }

  // Taken while the bold body font from measure is still selected; one line further down it would
  // give the title's height.
  const int text_height = dc.GetTextExtent("0").cy;
  dc.SelectFont(title_font);
  wnd::Rect title_rect{area.left, area.top, area.right, area.top};
  const uint32_t title_flags = wnd::DT_LEFT | wnd::DT_WORDBREAK | wnd::DT_NOPREFIX;
  // DT_CALCRECT computes the wrapped height and draws nothing. print_head draws with the same
  // flags and width, so the title needs this same height there.
  const int title_height = dc.DrawText(info.title, &title_rect, title_flags | wnd::DT_CALCRECT);
  auto is_separator = [&](const PrintLine& line) {
    if (line.footer != FooterLine::kNone) return line.footer == FooterLine::kSeparator;
    std::string_view rest;
    return ReadRowKind(model().CellText(line.row, 0), &rest) == RowKind::kLine;
  };
  std::vector<bool> separators;
  // Only the rows go in: ChooseMarkupRowHeight adds the footer's lines itself when told there is a
  // footer, and would otherwise count them twice.
  for (int r = 0; r < rows; ++r) separators.push_back(is_separator(lines[size_t(r)]));
  const MarkupRowMetrics metrics = ChooseMarkupRowHeight(text_height, area.Height(), title_height, separators, HasFooter());
  const int row_h = metrics.row_height, sep_h = metrics.separator;
  std::vector<MarkupLine> steps;
  for (const PrintLine& line : lines) {
    // With a grid a separator moves nothing, just as the drawing loop leaves y alone for it; if
    // the two disagreed, pages would break at the wrong line.
    steps.push_back(is_separator(line) ? MarkupLine{sep_h, info.grid ? 0 : sep_h} : MarkupLine{row_h, row_h});
  }
  // The three rows are the empty one under the title, the column titles and the one beneath them.
  // print_head moves y by the same amount.
  const std::vector<int> starts = PlanMarkupPages(steps, area.top, area.bottom, title_height + 3 * row_h);
  const int pages = int(starts.size());

  const wnd::Pen grid_pen = wnd::SolidPen(kGray);
  // Frames around each cell of one line, inside the area.
  auto frame_cells = [&](int top, int bottom) {
    const int saved = dc.SaveDC();
    dc.SelectPen(grid_pen);
    dc.SelectBrush(wnd::NullBrush());
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      // Each later frame starts a pixel before its column, so neighbours overlap: from area.left
      // 50 with a first width of 100, the frames start at 50 and 149.
      const int left = c == 0 ? area.left + 1 : x;
      const int right = c == columns - 1 ? area.right - 1 : x + widths[size_t(c)];
      dc.Rectangle(wnd::Rect{left - 1, top, right, bottom});
      x += widths[size_t(c)];
    }
    dc.RestoreDC(saved);
  };
  int y = area.top;
  auto print_head = [&](int page) {
    dc.SelectFont(title_font);
    dc.SetTextColor(0);
    wnd::Rect r{area.left, area.top, area.right, area.top + title_height};
    dc.DrawText(info.title, &r, title_flags);
    y = area.top + title_height;
    dc.SelectFont(body);
    dc.DrawText(platform::FormatPrintf("Seite %d von %d", page, pages), wnd::Rect{area.left, area.top, area.right, y - 2},
                wnd::DT_RIGHT | wnd::DT_SINGLELINE | wnd::DT_BOTTOM | wnd::DT_NOPREFIX);
    y += row_h;
    dc.FillSolidRect(wnd::Rect{area.left, y, area.right, y + row_h + 2}, kTitleBand);
    dc.SelectFont(underlined);
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      dc.DrawText(GetColumnTitle(c), wnd::Rect{x, y, x + widths[size_t(c)], y + row_h}, wnd::DT_CENTER | kLineFlags);
      x += widths[size_t(c)];
    }
    if (info.grid) {
      frame_cells(y + 1, y + row_h);
      frame_cells(y + row_h, y + 2 * row_h);
    }
    y += 2 * row_h;
  };

  dc.SetBkMode(wnd::TRANSPARENT);
  // starts[0] is the page printed before the loop. After the increment, next_page is both the
  // index of the following start and the number of the page now begun.
  size_t next_page = 1;
  print_head(1);
  for (int i = 0; i < int(lines.size()); ++i) {
    if (next_page < starts.size() && starts[next_page] == i) {
      ++next_page;
      // A failed page start has released the device context.
      if (!printer.NewPage()) return false;
      dc.SetBkMode(wnd::TRANSPARENT);
      print_head(int(next_page));
    }
    const PrintLine& line = lines[size_t(i)];
    if (info.grid) frame_cells(y - 1, y + row_h);
    std::string_view raw0 = line.footer == FooterLine::kNone ? model().CellText(line.row, 0) : std::string_view();
    std::string_view rest;
    const RowKind kind = line.footer == FooterLine::kSeparator ? RowKind::kLine : ReadRowKind(raw0, &rest);
    if (kind == RowKind::kGroup || kind == RowKind::kSubgroup) {
      const bool group = kind == RowKind::kGroup;
      wnd::Rect r{area.left, y, area.right, y + row_h};
      // The fill is drawn after the frames, so it is kept a pixel inside them.
      if (info.grid) r.Deflate(1, 1);
      dc.FillSolidRect(r, group ? GroupBkColor : kWhite);
      dc.SelectFont(group ? bold : body);
      dc.SetTextColor(group && info.color ? GroupTextColor : 0);
      dc.DrawText(rest, wnd::Rect{r.left + gap, r.top, r.right, r.bottom}, wnd::DT_LEFT | kLineFlags);
      y += row_h;
      continue;
    }
    if (kind == RowKind::kLine) {
      if (!info.grid) {
        const wnd::Pen old = dc.SelectPen(wnd::SolidPen(0));
        dc.MoveTo(area.left, y + sep_h / 2);
        dc.LineTo(area.right, y + sep_h / 2);
        dc.SelectPen(old);
        y += sep_h;
      }
      continue;
    }
    int x = area.left;
    for (int c = 0; c < columns; ++c) {
      // Declared outside the branch because text becomes a view into it and is used until
      // DrawText.
      std::string footer_text;
      std::string_view text;
      if (line.footer == FooterLine::kTexts) {
        footer_text = Footer->GetColumnText(c);
        if (rules.footer_first_line) footer_text = footer_text.substr(0, footer_text.find('\n'));
        text = footer_text;
      }
      else if (line.footer == FooterLine::kNone) text = model().CellText(line.row, c);
      wnd::Rect cell{x, y, x + widths[size_t(c)], y + row_h};
      x += widths[size_t(c)];
      // Prefixes are read in the order bold, indent, colour. One that stands in another order
      // stays in the text, so "<red><b>x" prints as "<b>x".
      dc.SelectFont(Strip(&text, "<b>") ? bold : body);
      if (Strip(&text, "<tab>")) cell.left += 3 * gap;
      COLORREF colour = 0;
      if (Strip(&text, "<green>")) colour = kGreen;
      else if (Strip(&text, "<red>")) colour = kRed;
      else if (Strip(&text, "<gray>")) colour = line.footer == FooterLine::kTexts && rules.footer_gray_black ? 0 : kGray;
      dc.SetTextColor(info.color ? colour : 0);
      if (!text.empty()) {
        dc.DrawText(text, wnd::Rect{cell.left + gap, cell.top, cell.right - gap, cell.bottom},
                    AlignmentFlags(GetColumnFormat(c)) | kLineFlags);
      }
    }
    y += row_h;
  }
  dc.RestoreDC(level);
  return printer.EndPrint();
}

}  // namespace lists
