/*
 * Lays a markup list out as texts, rectangles, lines and frames in a print document, measured in
 * tenths of a millimetre on an A4 page. RenderToPrintDoc checks its input and hands over to
 * Layout, whose Build runs in a fixed order: column widths and font size, then row heights, then
 * the page breaks, then the drawing. Each step uses results of the one before. Drawing moves a
 * single position, y_, down the page, and the heights used for planning have to equal the
 * distances it moves.
 */
#include "lists/markup_print_doc_info.h"

#include <algorithm>
#include <vector>

#include "lists/column_wnd.h"
#include "lists/list_markup.h"
#include "lists/list_print_layout.h"
#include "lists/new_list_ctrl3.h"
#include "res/ids/strings.h"
#include "store/paths.h"
#include "text/lang_string.h"

namespace lists {
namespace {

using controls::CPrintDoc;
using wnd::Rect;

constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = wnd::RGB(255, 255, 255);
constexpr COLORREF kBand = wnd::RGB(230, 230, 230);
constexpr COLORREF kGreen = wnd::RGB(0, 120, 0);
constexpr COLORREF kRed = wnd::RGB(120, 0, 0);
constexpr COLORREF kGray = wnd::RGB(80, 80, 80);
constexpr uint32_t kLine = wnd::DT_SINGLELINE | wnd::DT_VCENTER;
constexpr int kTitleSize = 14;

// One line of the layout: a list row, or one of the three footer lines.
struct PrintLine {
  // kEmpty, kSeparator and kFooter follow the rows in that order when the list has a footer. Only
  // kRow has a valid row index.
  enum Kind { kRow, kEmpty, kSeparator, kFooter } kind = kRow;
  int row = -1;
};

class Layout {
 public:
  Layout(const CNewListCtrl3& list, const CMarkupPrintDocInfo& info) : list_(list), info_(info), doc_(*info.document) {
    // Margins come in millimetres: on a portrait page, left and right margins of 10 give an area
    // from 100 to 2000.
    const int width = info.landscape ? 2970 : 2100;
    const int height = info.landscape ? 2100 : 2970;
    area_ = Rect{info.left * 10, info.top * 10, width - info.right * 10, height - info.bottom * 10};
    columns_ = list.model().ColumnCount();
    // The grid has two forms: frames around the cells for style levels below 2, otherwise a line
    // under each row. At most one of the flags is set.
    grid_frames_ = info.grid && store::UiStyleLevel(0) < 2;
    grid_lines_ = info.grid && !grid_frames_;
  }

  void Build() {
    FitWidths();
    std::vector<PrintLine> lines;
    for (int r = 0; r < list_.GetItemCount(); ++r) lines.push_back({PrintLine::kRow, r});
    if (list_.HasFooter()) {
      lines.push_back({PrintLine::kEmpty, -1});
      lines.push_back({PrintLine::kSeparator, -1});
      lines.push_back({PrintLine::kFooter, -1});
    }
    Metrics();
    // One plan for the page count in the head and the breaks themselves.
    std::vector<MarkupLine> plan;
    for (const PrintLine& line : lines) {
      const bool separator = IsSeparator(line);
      // The second value is how far PrintOne moves y_ for the line: a separator takes no height
      // when a grid is on. If the two disagreed, the breaks would no longer fit what is drawn.
      plan.push_back(separator ? MarkupLine{sep_, info_.grid ? 0 : sep_} : MarkupLine{row_, row_});
    }
    // title_height_ + 3 * row_ is the height Head uses on each page. Change both together.
    const std::vector<int> starts = PlanMarkupPages(plan, area_.top, area_.bottom, title_height_ + 3 * row_);
    // Has to be known before the first Head, which prints the total.
    pages_ = int(starts.size());
    // Set once for the whole document: separators, grid lines and frames all take this colour.
    doc_.SetLineColor(kBand);
    size_t next_page = 1;
    y_ = area_.top;
    Head(1);
    for (size_t i = 0; i < lines.size(); ++i) {
      // starts holds the index of each page's first line. starts[0] belongs to the page already
      // begun, so the comparison begins at 1, and the increment turns the index into the page
      // number: the first break heads page 2.
      if (next_page < starts.size() && int(i) == starts[next_page]) {
        doc_.AddPageBreak();
        y_ = area_.top;
        Head(int(++next_page));
      }
      PrintOne(lines[i], IsSeparator(lines[i]));
    }
  }

 private:
  std::string Raw(int row, int column) const { return list_.GetCellText(row, column); }
  bool IsSeparator(const PrintLine& line) const {
    std::string_view rest;
    return line.kind == PrintLine::kSeparator ||
           (line.kind == PrintLine::kRow && ReadRowKind(Raw(line.row, 0), &rest) == RowKind::kLine);
  }
  std::string FooterText(int column) const { return list_.Footer ? list_.Footer->GetColumnText(column) : std::string(); }

  // A cell's width as printed: its display text in its weight; a percentage
  // bar as ten "X".
  int CellWidth(int row, int column, int size) const {
    const std::string raw = Raw(row, column);
    if (TakePrefix(raw, "<proz>")) return CPrintDoc::TextWidth("XXXXXXXXXX", size, false);
    std::string_view rest;
    const bool bold = TakePrefix(raw, "<b>", &rest);
    return CPrintDoc::TextWidth(MarkupDisplayText(raw), size, bold);
  }

  // Column widths at one font size, with a gap on both sides that Cell later takes off again.
  // Titles are measured bold because Head draws them bold.
  std::vector<int> Widths(int size) const {
    const int gap = Gap(size);
    std::vector<int> widths(size_t(columns_), 0);
    for (int c = 0; c < columns_; ++c) {
      int w = std::max(CPrintDoc::TextWidth(list_.GetColumnTitle(c), size, true),
                       CPrintDoc::TextWidth(FooterText(c), size, false));
      for (int r = 0; r < list_.GetItemCount(); ++r) {
        std::string_view rest;
        if (ReadRowKind(Raw(r, 0), &rest) != RowKind::kOrdinary) continue;  // headings never widen
        w = std::max(w, CellWidth(r, c, size));
      }
      widths[size_t(c)] = w + 2 * gap;
    }
    // The stretch column gives up the excess first, or shrinks to its title.
    const int available = area_.Width() - gap;
    const int sum = Sum(widths);
    const int s = info_.stretch_column;
    if (sum > available && s >= 0 && s < columns_) {
      const int excess = sum - available;
      int& w = widths[size_t(s)];
      // With a sum of 2100, 1900 available and a stretch column of 500, that column drops to 300.
      // At 150 it could not cover the excess of 200, so it falls to its title's width and the
      // total may still be too wide.
      w = w > excess ? w - excess : CPrintDoc::TextWidth(list_.GetColumnTitle(s), size, true) + 2 * gap;
    }
    return widths;
  }

  static int Sum(const std::vector<int>& v) {
    int sum = 0;
    for (int w : v) sum += w;
    return sum;
  }

  // Tries sizes from 12 points down. Whatever is still too wide at the chosen size is scaled in
  // proportion: 900 out of 2000 with 1800 available becomes 810. Truncation keeps the new sum
  // within the limit.
  void FitWidths() {
    const int width = area_.Width();
    size_ = FitPrintFontSize(12, true, width, [&](int points) { return Sum(Widths(points)) + Gap(points); });
    widths_ = Widths(size_);
    const int available = width - Gap(size_);
    const int sum = std::max(1, Sum(widths_));
    if (sum > available) {
      for (int& w : widths_) w = int(double(w) * available / sum);
    }
  }

  static int Gap(int size) { return CPrintDoc::TextWidth("0", size, false); }
  int Gap() const { return Gap(size_); }

  // The row height the markup layout chooses for the list's lines, from the
  // line height of the size in the document's measures.
  void Metrics() {
    // A copy, because MeasureText takes the rectangle by pointer and area_ has to stay as it is.
    Rect title = area_;
    title_height_ = info_.title.empty() ? 0 : CPrintDoc::MeasureText(info_.title, &title, kTitleSize, true);
    std::vector<bool> separators;
    for (int r = 0; r < list_.GetItemCount(); ++r) separators.push_back(IsSeparator({PrintLine::kRow, r}));
    const MarkupRowMetrics m = ChooseMarkupRowHeight(CPrintDoc::LineHeight(size_), area_.Height(), title_height_,
                                                     separators, list_.HasFooter());
    sep_ = m.separator;
    row_ = m.row_height;
  }

  void Text(std::string_view text, const Rect& r, uint32_t format, bool bold, COLORREF color) {
    doc_.SetTextColor(color);
    doc_.AddText(text, r, format | wnd::DT_NOCLIP, size_, bold ? 1 : 0, 0);
  }

  // Frames around the cells of one line, the first from the area's left + 1,
  // the last to its right - 1.
  void CellFrames(int top, int bottom) {
    int x = area_.left + 1;
    for (int c = 0; c < columns_; ++c) {
      const int right = c == columns_ - 1 ? area_.right - 1 : x + widths_[size_t(c)];
      doc_.AddFrame(x - 1, top, right, bottom);
      x += widths_[size_t(c)];
    }
  }

  void Head(int page) {
    if (!info_.title.empty()) {
      doc_.SetTextColor(kBlack);
      doc_.AddText(info_.title, Rect{area_.left, y_, area_.right, y_ + title_height_}, 0, kTitleSize, 1, 0);
    }
    y_ += title_height_;
    if (pages_ >= 1) {
      std::string text;
      FormatLangString(&text, IDS_SEITE_VON, page, pages_);
      // Bottom-aligned in the title's space, so the page number stands level with the last line of
      // a title that wraps.
      Text(text, Rect{area_.left, area_.top, area_.right, y_ - 2},
           wnd::DT_RIGHT | wnd::DT_SINGLELINE | wnd::DT_BOTTOM, false, kBlack);
    }
    // Leaves one blank row above the title band. The band's row and another below it make up the
    // three rows counted in Build.
    y_ += row_;
    doc_.AddFilledRect(area_.left, y_, area_.right, y_ + row_ + 2, kBand);
    int x = area_.left;
    for (int c = 0; c < columns_; ++c) {
      Text(list_.GetColumnTitle(c), Rect{x, y_, x + widths_[size_t(c)], y_ + row_}, kLine | wnd::DT_CENTER, true,
           kBlack);
      x += widths_[size_t(c)];
    }
    if (grid_frames_) {
      CellFrames(y_ + 1, y_ + row_);
      CellFrames(y_ + row_, y_ + 2 * row_);
    } else if (grid_lines_) {
      doc_.AddLine(area_.left, y_ + row_ + 2, area_.right, y_ + row_ + 2);
    }
    y_ += 2 * row_;
  }

  void PrintOne(const PrintLine& line, bool separator) {
    // Drawn before the contents, so that the fills of heading rows can cover the column edges
    // inside them.
    if (grid_frames_) CellFrames(y_ - 1, y_ + row_);
    const int gap = Gap();
    // rest is only a view, so the text it points into is kept in a named string until it is drawn.
    const std::string first = line.kind == PrintLine::kRow ? Raw(line.row, 0) : std::string();
    std::string_view rest;
    const RowKind kind = line.kind == PrintLine::kRow ? ReadRowKind(first, &rest) : RowKind::kOrdinary;
    if (separator) {
      if (!info_.grid) {
        doc_.AddLine(area_.left, y_ + sep_ / 2, area_.right, y_ + sep_ / 2);
        y_ += sep_;
      }
      return;
    }
    if (kind == RowKind::kGroup || kind == RowKind::kSubgroup) {
      Rect r{area_.left, y_, area_.right, y_ + row_};
      // Keeps the fill one unit inside the row, so the outer frame stays visible.
      if (info_.grid) r.Deflate(1, 1);
      const bool group = kind == RowKind::kGroup;
      if (group) {
        doc_.AddFilledRect(r.left, r.top, r.right, r.bottom, list_.GroupBkColor);
      } else if (info_.grid) {
        // Without a fill of its own, a subgroup would show the column edges through its text.
        doc_.AddFilledRect(r.left, r.top, r.right, r.bottom, kWhite);
      }
      const COLORREF color = group && info_.colour ? list_.GroupTextColor : kBlack;
      Text(rest, Rect{r.left + gap, r.top, r.right, r.bottom}, kLine, group, color);
    } else {
      int x = area_.left;
      for (int c = 0; c < columns_; ++c) {
        const int w = widths_[size_t(c)];
        Cell(line, c, Rect{x, y_, x + w, y_ + row_}, gap);
        x += w;
      }
    }
    y_ += row_;
    if (grid_lines_) doc_.AddLine(area_.left, y_, area_.right, y_);
  }

  // Prefixes are read in a fixed order: bold, indent, one colour, percentage bar.
  // "<b><tab><red>-5" prints -5 bold, red and indented by three gaps, whereas in "<red><b>x" the
  // "<b>" is no longer recognised as a prefix.
  void Cell(const PrintLine& line, int column, Rect cell, int gap) {
    std::string raw = line.kind == PrintLine::kFooter ? FooterText(column)
                      : line.kind == PrintLine::kRow  ? Raw(line.row, column)
                                                      : std::string();
    std::string_view t = raw;
    std::string_view rest;
    const bool bold = TakePrefix(t, "<b>", &rest);
    if (bold) t = rest;
    if (TakePrefix(t, "<tab>", &rest)) {
      t = rest;
      cell.left += 3 * gap;
    }
    COLORREF color = kBlack;
    if (TakePrefix(t, "<green>", &rest)) {
      color = kGreen;
      t = rest;
    } else if (TakePrefix(t, "<red>", &rest)) {
      color = kRed;
      t = rest;
    } else if (TakePrefix(t, "<gray>", &rest)) {
      color = kGray;
      t = rest;
    }
    // Applied after parsing, so the colour prefix is removed from the text even when colours are
    // off.
    if (!info_.colour) color = kBlack;
    const Rect text{cell.left + gap, cell.top, cell.right - gap, cell.bottom};
    // A bar replaces the cell's text. "<proz>50" passes 50 to ProzBarWidth, a negative number
    // changes the colour, and a width of 0 draws nothing.
    if (TakePrefix(t, "<proz>", &rest)) {
      const int percent = LeadingInt(rest);
      const int bar = ProzBarWidth(text.Width(), percent);
      if (bar > 0) {
        doc_.AddFilledRect(text.left, text.top + 2, text.left + bar, text.bottom - 2,
                           percent >= 0 ? kProzBarPositive : kProzBarNegative);
      }
      return;
    }
    const int format = list_.GetColumnFormat(column) & LVCFMT_JUSTIFYMASK;
    const uint32_t align = format == LVCFMT_RIGHT ? wnd::DT_RIGHT : format == LVCFMT_CENTER ? wnd::DT_CENTER : 0u;
    Text(t, text, kLine | align, bold, color);
  }

  // References to the caller's objects: a Layout must not outlive the call that creates it.
  const CNewListCtrl3& list_;
  const CMarkupPrintDocInfo& info_;
  CPrintDoc& doc_;
  Rect area_;
  int columns_ = 0;
  bool grid_frames_ = false;
  bool grid_lines_ = false;
  int size_ = 12;
  std::vector<int> widths_;
  int title_height_ = 0;
  int sep_ = 0;
  int row_ = 0;
  int pages_ = 1;
  // Top of the next line to draw. Head and PrintOne advance it, and Build resets it after a page
  // break.
  int y_ = 0;
};

}  // namespace

bool CNewListCtrl3::RenderToPrintDoc(const CMarkupPrintDocInfo& info) const {
  // Checked before Layout exists, since its constructor dereferences the document. On false
  // nothing has been added.
  if (!info.document || GetItemCount() == 0) return false;
  Layout(*this, info).Build();
  return true;
}

}  // namespace lists
