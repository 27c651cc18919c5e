/*
 * Keeps a list model, a Qt list view and an optional footer strip showing the same columns, and
 * paints the rows with Win32-style drawing calls. Titles, formats and stored widths go into the
 * model first; fitting then turns stored widths into shown ones, which are pushed to the view's
 * header and the footer. Painting and hit rectangles derive their positions from the shown widths
 * and the view's scroll offset. The view is created once, by attaching or creating, and much of
 * the code tolerates its absence, because the parent may destroy it first.
 */
#include "lists/new_list_ctrl2.h"

#include <QFontMetrics>
#include <QScrollBar>

#include <algorithm>

#include "lists/list_sort.h"
#include "lists/list_totals.h"
#include "lists/list_widths.h"
#include "wnd/qt_text.h"
#include "wnd/resources.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace lists {

namespace {

// COLORREF keeps red in the low byte, so 0x6A240A is red 10, green 36, blue 106: a dark blue, not
// a brown.
constexpr COLORREF kSelectionFill = 0x6A240A;  // the platform's highlight colour
constexpr COLORREF kGridLineColor = wnd::RGB(220, 220, 220);
// Icon mode: the cell is this much wider than the image; image and text keep
// this gap around them.
constexpr int kIconCellExtraWidth = 44;
constexpr int kIconGap = 4;

// The table's indices the columns come from: `shown`, or every one.
std::vector<int> TableColumns(std::span<const store::ListColumnSpec> table, const std::vector<int>* shown) {
  // The indices are copied unchecked and the callers use them directly on the table, so each must
  // be below table.size(). A `shown` of {2, 0} puts the table's third column first.
  if (shown) return *shown;
  std::vector<int> all(table.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  return all;
}

}  // namespace

CNewListCtrl2::~CNewListCtrl2() {
  // Without a window the view is going already (an AutoDelete list deletes
  // itself while the view is destroyed) and must not be touched.
  if (HasWindow() && view_) view_->SetClient(nullptr);
  // Only a view made by Create is deleted here; one made by AttachDlgItem is left to its Qt
  // parent. The pointer is copied before view_ is cleared, since the delete still needs it after
  // Detach.
  if (own_view_) {
    ListView* v = view_;
    view_ = nullptr;
    if (Detach()) delete v;
  }
}

bool CNewListCtrl2::AttachDlgItem(int id, QWidget* parent) {
  QWidget* old = parent ? wnd::GetDlgItem(parent, id) : nullptr;
  // A second attach is refused, as is one after Create: the control serves one view in its life.
  if (!old || view_) return false;
  auto* v = new ListView(parent);
  wnd::ReplaceControl(old, v);
  view_ = v;
  view_->SetClient(this);
  if (!Attach(v)) return false;
  // The header state must follow the view's style, which may forbid sorting. Create needs no such
  // step: it sets a style without LVS_NOSORTHEADER, and header_style_ starts with HDS_BUTTONS, so
  // the two already agree.
  SyncStyleFromView();
  SetListStyles();
  return true;
}

bool CNewListCtrl2::Create(QWidget* parent, const wnd::Rect& r, int id) {
  if (view_) return false;
  auto* v = new ListView(parent);
  v->setGeometry(r.left, r.top, r.Width(), r.Height());
  wnd::SetDlgCtrlID(v, id);
  wnd::SetWindowClassName(v, "SysListView32");
  wnd::SetStyle(v, wnd::WS_CHILD | wnd::WS_VISIBLE | wnd::LVS_REPORT);
  view_ = v;
  own_view_ = true;
  view_->SetClient(this);
  if (!Attach(v)) return false;
  SetListStyles();
  return true;
}

// LVS_NOSORTHEADER is a negative bit: its absence means sortable. The style is the source here,
// and header_style_ and the header's clickability are derived from it; SetSortableHeader changes
// all three together.
void CNewListCtrl2::SyncStyleFromView() {
  if (!view_) return;
  bool sortable = !(wnd::GetStyle(view_) & wnd::LVS_NOSORTHEADER);
  header_style_ = sortable ? (header_style_ | HDS_BUTTONS) : (header_style_ & ~HDS_BUTTONS);
  view_->SetHeaderClickable(sortable);
}

void CNewListCtrl2::SetListStyles() {
  if (view_) wnd::SetStyle(view_, wnd::GetStyle(view_) | wnd::LVS_SHOWSELALWAYS);
  AddExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
}

// Bits are only ever added. The check-box bit goes through SetCheckBoxes because the bit alone
// would neither set the CheckBoxes flag, which the painting and width code read, nor load the box
// images.
void CNewListCtrl2::AddExtendedStyle(uint32_t bits) {
  if (bits & LVS_EX_CHECKBOXES) SetCheckBoxes(true);
  ex_style_ |= bits;
  if (view_) view_->viewport()->update();
}

// Adding LVS_EX_GRIDLINES through AddExtendedStyle alone draws the lines in the list but leaves
// the GridLines flag and the footer's separators unset.
void CNewListCtrl2::EnableGridLines() {
  AddExtendedStyle(LVS_EX_GRIDLINES);
  GridLines = true;
  if (Footer) {
    Footer->SetSeparators(true);
    Footer->Invalidate();
  }
}

void CNewListCtrl2::SetSortableHeader(bool on) {
  if (!view_ || on == IsSortableHeader()) return;
  uint32_t style = wnd::GetStyle(view_);
  wnd::SetStyle(view_, on ? (style & ~wnd::LVS_NOSORTHEADER) : (style | wnd::LVS_NOSORTHEADER));
  header_style_ = on ? (header_style_ | HDS_BUTTONS) : (header_style_ & ~HDS_BUTTONS);
  view_->SetHeaderClickable(on);
}

bool CNewListCtrl2::IsSortableHeader() const { return view_ && !(wnd::GetStyle(view_) & wnd::LVS_NOSORTHEADER); }

void CNewListCtrl2::SetMultiSelect(bool on) {
  if (!view_ || on == IsMultiSelect()) return;
  uint32_t style = wnd::GetStyle(view_);
  wnd::SetStyle(view_, on ? (style & ~wnd::LVS_SINGLESEL) : (style | wnd::LVS_SINGLESEL));
}

bool CNewListCtrl2::IsMultiSelect() const { return view_ && !(wnd::GetStyle(view_) & wnd::LVS_SINGLESEL); }

// The box images are loaded when first needed and kept when the boxes are switched off. Switching
// on points state_list_ at them, replacing a state list given earlier to SetImageList, so a custom
// one must be set afterwards.
void CNewListCtrl2::SetCheckBoxes(bool on) {
  CheckBoxes = on;
  ex_style_ = on ? (ex_style_ | LVS_EX_CHECKBOXES) : (ex_style_ & ~LVS_EX_CHECKBOXES);
  if (on && state_images_.IsEmpty()) {
    state_images_ = wnd::ImageList(13, 13);
    state_images_.Add(wnd::LoadBitmapResource(GetBitmapId(1)), wnd::kStripMaskColor);
  }
  state_list_ = on ? &state_images_ : nullptr;
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::SetSmallImages(int bitmap_id, int /*colors*/) {
  SmallImages = wnd::ImageList(16, 16);
  // The pointer is cleared first, so that bitmap 0 or a bitmap yielding no images leaves no small
  // list, and PaintRows then reserves no icon space.
  small_list_ = nullptr;
  if (bitmap_id != 0 && SmallImages.Add(wnd::LoadBitmapResource(bitmap_id), wnd::kStripMaskColor) > 0) {
    small_list_ = &SmallImages;
  }
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::CreateImages(int bitmap_id, int /*colors*/, int width, int height) {
  SmallImages = wnd::ImageList(width, height);
  SmallImages.Add(wnd::LoadBitmapResource(bitmap_id), wnd::kStripMaskColor);
  // The normal list points at the same SmallImages object that SetSmallImages refills, so a later
  // call there replaces the icons too. Large and small images needed together must come from
  // SetImageList for one of the kinds.
  normal_list_ = &SmallImages;
}

void CNewListCtrl2::SetImageList(const wnd::ImageList* list, int kind) {
  if (kind == LVSIL_NORMAL) normal_list_ = list;
  if (kind == LVSIL_SMALL) small_list_ = list;
  if (kind == LVSIL_STATE) state_list_ = list;
  if (view_) view_->viewport()->update();
}

const wnd::ImageList* CNewListCtrl2::GetImageList(int kind) const {
  return kind == LVSIL_NORMAL ? normal_list_ : kind == LVSIL_SMALL ? small_list_ : kind == LVSIL_STATE ? state_list_ : nullptr;
}

// The cell size is taken from the image list once, here. After changing to a normal list of
// another size, call this again.
bool CNewListCtrl2::SetIconView() {
  if (!view_ || !normal_list_ || normal_list_->Width() <= 0) return false;
  QFontMetrics fm(wnd::ToQFont(ListFont()));
  const int width = normal_list_->Width() + kIconCellExtraWidth;
  // Top to bottom: gap, image, gap, two text lines, two gaps. A 32x32 image with a 13-pixel font
  // line gives 4 + 32 + 4 + 26 + 8 = 74 high and 32 + 44 = 76 wide. PaintIconItem places its parts
  // by the same gaps, so both must change together.
  const int height = kIconGap + normal_list_->Height() + kIconGap + 2 * fm.height() + 2 * kIconGap;
  view_->SetIconCells(width, height);
  return true;
}

void CNewListCtrl2::ArrangeIcons() {
  if (view_) view_->Relayout();
}

void CNewListCtrl2::PaintIconItem(wnd::Dc& dc, int item, const wnd::Rect& cell) {
  if (!normal_list_) return;
  const bool selected = model_.IsRowSelected(item);
  const int image_left = cell.left + (cell.Width() - normal_list_->Width()) / 2;
  normal_list_->Draw(dc, model_.GetCellImage(item, 0), image_left, cell.top + kIconGap, wnd::ILD_TRANSPARENT);
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SelectFont(ListFont());
  const uint32_t flags = wnd::DT_CENTER | wnd::DT_WORDBREAK | wnd::DT_NOPREFIX;
  wnd::Rect text{cell.left + 2, cell.top + 2 * kIconGap + normal_list_->Height(), cell.right - 2, cell.bottom - kIconGap};
  const std::string_view label = model_.CellText(item, 0);
  if (selected) {
    wnd::Rect box = text;
    // DT_CALCRECT draws nothing; it shrinks the box to the wrapped label. With a text area 72 wide
    // and a label 40 wide, the box starts 16 pixels in, and the fill runs from 15 to 57. The fill
    // is cut at text.bottom because a long label can measure taller than the area.
    dc.DrawText(label, &box, flags | wnd::DT_CALCRECT);
    const int left = text.left + (text.Width() - box.Width()) / 2;
    dc.FillSolidRect(wnd::Rect{left - 1, box.top, left + box.Width() + 1, std::min(box.bottom, text.bottom)},
                     kSelectionFill);
  }
  dc.SetTextColor(selected ? 0xFFFFFF : 0);
  dc.DrawText(label, &text, flags);
}

// Measuring and painting both take the font from here; if they differed, columns sized to their
// text would cut it off or leave gaps.
wnd::LogFont CNewListCtrl2::ListFont() const { return wnd::PointFont("MS Shell Dlg", 8); }

int CNewListCtrl2::StringWidth(std::string_view text) const {
  QFontMetrics fm(wnd::ToQFont(ListFont()));
  return fm.horizontalAdvance(wnd::ToQString(text));
}

int CNewListCtrl2::GetCellTextWidth(int row, int column) const { return StringWidth(GetDisplayText(row, column)); }

void CNewListCtrl2::SetColumnCount(int count) {
  // The footer grows before the model and shrinks after it, so a footer that was in step never has
  // fewer columns than the model in between. Its texts are blanked in either case, even when the
  // count stays the same, so totals have to be computed again afterwards.
  if (Footer && count >= model_.ColumnCount()) {
    Footer->SetColumnCount(count);
    for (int i = 0; i < count; ++i) Footer->SetColumnText(i, "");
  }
  // Must be read before the model takes the new count; afterwards the comparison would be false
  // every time.
  bool shrank = count < model_.ColumnCount();
  model_.SetColumnCount(count);
  if (Footer && shrank) {
    Footer->SetColumnCount(count);
    for (int i = 0; i < count; ++i) Footer->SetColumnText(i, "");
  }
  SyncHeader();
}

bool CNewListCtrl2::SetColumn(int column, std::string_view title, int format, ColumnType type) {
  if (!model_.SetColumn(column, title, format, type)) return false;
  // The strip has its own alignment numbers, 0 left, 1 centre and 2 right, so the format bits are
  // translated. SetColumnFormat does the same.
  if (Footer) Footer->SetColumnFormat(column, (format & LVCFMT_RIGHT) ? 2 : ((format & LVCFMT_CENTER) ? 1 : 0));
  SyncHeader();
  return true;
}

bool CNewListCtrl2::SetColumnTitles(int first_string_id) {
  for (int i = 0; i < model_.ColumnCount(); ++i) {
    CLangString title;
    // A title that loads also resets its column to left-aligned text, so set formats and types
    // after this call. With first id 500 and three columns, strings 500, 501 and 502 are tried.
    if (title.LoadString(uint32_t(first_string_id + i))) SetColumn(i, title, LVCFMT_LEFT, kColText);
  }
  return true;
}

void CNewListCtrl2::SetColumns(std::span<const store::ListColumnSpec> table, const std::vector<int>* shown) {
  const std::vector<int> columns = TableColumns(table, shown);
  SetColumnCount(int(columns.size()));
  for (size_t p = 0; p < columns.size(); ++p) {
    // p is the column's place in this list, columns[p] its place in the table: with `shown` {3,
    // 1}, column 0 takes entry 3 and column 1 entry 1. ColumnSamples must be given the same
    // `shown`, or widths land on the wrong columns.
    const store::ListColumnSpec& c = table[size_t(columns[p])];
    SetColumnFromString(int(p), int(c.title), c.format, c.type);
  }
}

std::vector<std::string> CNewListCtrl2::ColumnSamples(std::span<const store::ListColumnSpec> table,
                                                      const std::vector<int>* shown) {
  std::vector<std::string> samples;
  // A null sample becomes "", since a std::string must not be built from a null pointer; the
  // result keeps one entry per column.
  for (int i : TableColumns(table, shown)) samples.emplace_back(table[size_t(i)].sample ? table[size_t(i)].sample : "");
  return samples;
}

bool CNewListCtrl2::SetColumnFromString(int column, int string_id, int format, ColumnType type) {
  CLangString title;
  title.LoadString(uint32_t(string_id));
  // The column's format and type are set even when the string did not load, unlike in
  // SetColumnTitles, which then leaves the column alone.
  return SetColumn(column, title, format, type);
}

void CNewListCtrl2::SetColumnFormat(int column, int format) {
  model_.SetColumnFormat(column, format);
  if (Footer) Footer->SetColumnFormat(column, (format & LVCFMT_RIGHT) ? 2 : ((format & LVCFMT_CENTER) ? 1 : 0));
  SyncHeader();
}

// Copies in one direction, model to view. Whatever changes titles, formats or shown widths must
// end here, or the header keeps the old ones.
void CNewListCtrl2::SyncHeader() {
  if (!view_) return;
  QStandardItemModel* t = view_->titles();
  t->setColumnCount(model_.ColumnCount());
  for (int c = 0; c < model_.ColumnCount(); ++c) {
    // The item model takes ownership of the new item and deletes the one it replaces, so repeated
    // calls do not pile up items.
    t->setHorizontalHeaderItem(c, new QStandardItem(wnd::ToQString(model_.GetColumnTitle(c))));
    view_->header()->resizeSection(c, std::max(0, model_.ShownWidth(c)));
  }
  view_->Relayout();
}

// Reached through the watcher the constructor registers with the model. That is why InsertRow and
// DeleteRow ask for no repaint themselves, while the cell setters do.
void CNewListCtrl2::RowsChanged() {
  if (view_) view_->RowsChanged();
}

int CNewListCtrl2::InsertRow(std::string_view text, int image, int index) { return model_.InsertRow(text, image, index); }

int CNewListCtrl2::InsertRowFromString(int string_id, int image, int index) {
  return InsertRow(text::LangText(uint32_t(string_id)), image, index);
}

void CNewListCtrl2::SetCellTextFromString(int row, int column, int string_id) {
  PutCellText(row, column, text::LangText(uint32_t(string_id)));
}

void CNewListCtrl2::SetCellImage(int row, int column, int image) {
  model_.SetCellImage(row, column, image);
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::PutCellText(int row, int column, std::string_view text) {
  model_.PutCellText(row, column, text);
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::SetCellText(int row, int column, std::string_view text, int image) {
  PutCellText(row, column, text);
  // Setting the image after PutCellText needs no second repaint request: update() only schedules a
  // paint, which then finds both changes. A negative image keeps the present one.
  if (image >= 0) model_.SetCellImage(row, column, image);
}

bool CNewListCtrl2::DeleteRow(int row) { return model_.DeleteRow(row); }

// Start with *position at -1 and stop at the first -1 returned; a null position finds the first
// selected row. With five rows, of which 1 and 3 are selected, the calls give 1, 3, -1, and the
// position is back at -1, so a further call would start over.
int CNewListCtrl2::GetNextSelected(int* position) const {
  int start = position ? *position : -1;
  // A position on the last row ends the walk at once and is left as it is, without the reset made
  // below.
  if (start >= model_.RowCount() - 1 && position) return -1;
  for (int r = start + 1; r < model_.RowCount(); ++r) {
    if (model_.IsRowSelected(r)) {
      if (position) *position = r;
      return r;
    }
  }
  if (position) *position = -1;
  return -1;
}

void CNewListCtrl2::EnsureRowVisible(int row, bool select) {
  // ScrollToEnd on an empty list passes -1 and stops here.
  if (row < 0 || row >= model_.RowCount()) return;
  if (view_) view_->ScrollToRow(row);
  if (select) SelectOnly(row);
}

// A negative column sorts again by the last one. A given `compare` decides the order alone,
// without TieBreak, yet the column is still remembered. Otherwise the rows are ordered by the
// texts ShownText gives, so a subclass sorts by what it displays.
void CNewListCtrl2::Sort(int column, const std::function<int(int32_t, int32_t)>& compare) {
  if (column >= 0) SortColumn = column;
  if (compare) {
    SortRows(model_, compare);
  } else {
    SortRows(model_, SortColumn, static_cast<const ShownTexts&>(*this), TieBreak);
  }
  if (view_) view_->viewport()->update();
}

void CNewListCtrl2::AutoSizeColumns(int stretch_column) {
  // The width setters share two steps: store each column's wanted width in the model, then let
  // FitColumns derive the shown widths. StretchColumn is set first because FitColumns reads it,
  // now and at each later resize.
  StretchColumn = stretch_column;
  AutoSizeStoredWidths(
      model_, [this](std::string_view t) { return StringWidth(t); },
      [this](int r, int c) { return GetCellTextWidth(r, c); }, Footer, CheckBoxes);
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetColumnWidths(int stretch_column, const std::vector<std::string>* samples) {
  if (!samples) return AutoSizeColumns(stretch_column);
  StretchColumn = stretch_column;
  SampleStoredWidths(model_, [this](std::string_view t) { return StringWidth(t); }, *samples, CheckBoxes);
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetColumnWidths(int stretch_column, std::span<const store::ListColumnSpec> table,
                                    const std::vector<int>* shown) {
  const std::vector<std::string> samples = ColumnSamples(table, shown);
  SetColumnWidths(stretch_column, &samples);
}

void CNewListCtrl2::SetColumnWidthsInDigits(int stretch_column, const std::vector<int>* counts) {
  if (!counts) return AutoSizeColumns(stretch_column);
  StretchColumn = stretch_column;
  DigitStoredWidths(model_, [this](std::string_view t) { return StringWidth(t); }, *counts, CheckBoxes);
  FitColumns(-1, -1);
}

void CNewListCtrl2::SetEqualColumnWidths() {
  // No column may take up the spare width here, or the next fit would make the widths unequal
  // again. This is reset even when there are no columns yet.
  StretchColumn = -1;
  if (model_.ColumnCount() == 0) return;
  EqualStoredWidths(model_, view_ ? view_->viewport()->width() : 0, CheckBoxes);
  FitColumns(-1, -1);
}

int CNewListCtrl2::GetColumnWidthInDigits(int column) const {
  return WidthInDigits(model_, column, [this](std::string_view t) { return StringWidth(t); }, CheckBoxes);
}

void CNewListCtrl2::FitColumns(int width, int height) {
  // A negative value in either argument means the viewport's present width, even if the other was
  // given; height serves for nothing else. Without a view a negative width becomes 0.
  if ((width < 0 || height < 0) && view_) width = view_->viewport()->width();
  if (width < 0) width = 0;
  // The qualifier is needed: inside the class the plain name finds this method, not the free
  // function. ComputeFooterTotals does likewise.
  lists::FitColumns(model_, StretchColumn, width, Footer);
  SyncHeader();
  if (Footer) {
    // The view keeps its scroll position when the widths change; the strip
    // must stand where the view's columns now are.
    if (view_) Footer->SetScrollOffset(view_->HScrollPos());
    Footer->RedrawNow();
  }
}

void CNewListCtrl2::ComputeFooterTotals(int column, int kind, std::string_view unit) {
  lists::ComputeFooterTotals(model_, column, kind, unit, DisplayText(), Footer);
  if (Footer) Footer->RedrawNow();
}

void CNewListCtrl2::Render(QImage* image) {
  image->fill(Qt::white);
  wnd::Dc dc(image);
  dc.SelectFont(ListFont());
  // Goes through the virtual PaintRows, so a subclass renders its own look. The view's horizontal
  // scroll still applies through CellRect: a list scrolled 20 pixels right is rendered 20 pixels
  // to the left.
  if (model_.RowCount() > 0) PaintRows(dc, 0, model_.RowCount() - 1, 0);
  PaintGridLines(dc, 0, image->height());
}

// `top` is where row 0 starts, not the row asked for, and is negative once the list is scrolled
// down. With widths 50 and 80, scroll 20, row height 17 and top 0, row 2, column 1 gives x 30 to
// 110 and y 34 to 51. Without a view, rows count as 17 high.
wnd::Rect CNewListCtrl2::CellRect(int row, int column, int top) const {
  int x = view_ ? -view_->HScrollPos() : 0;
  for (int c = 0; c < column; ++c) x += model_.ShownWidth(c);
  int h = view_ ? view_->RowHeight() : 17;
  int y = top + row * h;
  return wnd::Rect{x, y, x + model_.ShownWidth(column), y + h};
}

wnd::Rect CNewListCtrl2::ItemRect(int row, int column, int kind, int top) const {
  wnd::Rect cell = CellRect(row, column, top);
  if (column != 0) return cell;
  Column0Rects parts = SplitColumn0(cell, CheckBoxes, small_list_ != nullptr);
  return kind == LVIR_ICON ? parts.icon : kind == LVIR_LABEL ? parts.label : parts.bounds;
}

void CNewListCtrl2::PaintGridLines(wnd::Dc& dc, int top, int height) {
  const int n = model_.ColumnCount();
  // The column test also protects the CellRect call below, which would otherwise be asked for
  // column -1.
  if (!(ex_style_ & LVS_EX_GRIDLINES) || n == 0) return;
  const int h = view_ ? view_->RowHeight() : 17;
  const int left = CellRect(0, 0, 0).left, right = CellRect(0, n - 1, 0).right;
  // One line at the foot of every row, on into the empty space below the
  // rows, and one at the right edge of every column.
  int first = top + h - 1;
  // Skips whole rows to the first line at or below 0. With top -100 and h 17, first is -84; (84 +
  // 16) / 17 = 5 rows add 85, giving 1, still in step with the rows.
  if (first < 0) first += ((-first + h - 1) / h) * h;
  for (int y = first; y < height; y += h) dc.FillSolidRect(wnd::Rect{left, y, right, y + 1}, kGridLineColor);
  for (int c = 0; c < n; ++c) {
    // The line takes the column's own last pixel column, so it does not run into the next cell.
    int x = CellRect(0, c, 0).right - 1;
    dc.FillSolidRect(wnd::Rect{x, 0, x + 1, height}, kGridLineColor);
  }
}

void CNewListCtrl2::PaintRows(wnd::Dc& dc, int first, int last, int top) {
  const int n = model_.ColumnCount();
  const bool full_row = ex_style_ & LVS_EX_FULLROWSELECT;
  const bool sub_images = (ex_style_ & LVS_EX_SUBITEMIMAGES) && small_list_;
  dc.SetBkMode(wnd::TRANSPARENT);
  dc.SelectFont(ListFont());
  for (int r = first; r <= last; ++r) {
    const bool selected = model_.IsRowSelected(r);
    const unsigned image_style = wnd::ILD_TRANSPARENT | (selected ? wnd::ILD_SELECTED : 0u);
    for (int c = 0; c < n; ++c) {
      const wnd::Rect cell = CellRect(r, c, top);
      // Only column 0 can give up space for a check box and icon; for the others both flags are
      // false.
      const Column0Rects parts = SplitColumn0(cell, c == 0 && CheckBoxes, c == 0 && small_list_);
      wnd::Rect text = parts.label;
      // Selection covers the label of column 0 and, with full-row select, the
      // other cells; the check box and the row's icon stay on white.
      const bool fill = selected && (full_row || c == 0);
      // Order matters: white over the whole cell, then the selection over the label, then images
      // and text on top.
      dc.FillSolidRect(cell, 0xFFFFFF);
      if (fill) dc.FillSolidRect(text, kSelectionFill);
      if (c == 0) {
        // The image index is 0 or 1, one less than the state number reported to the parent. The
        // list is tested too, because SetImageList can remove it while CheckBoxes stays on.
        if (CheckBoxes && state_list_) state_list_->Draw(dc, model_.IsRowChecked(r) ? 1 : 0, parts.state.left + 1, cell.top + 1, 0);
        if (small_list_) small_list_->Draw(dc, model_.GetCellImage(r, 0), parts.icon.left, cell.top, image_style);
      } else if (sub_images && model_.GetCellImage(r, c) >= 0) {
        small_list_->Draw(dc, model_.GetCellImage(r, c), cell.left + 2, cell.top, image_style);
        // Moved only after the fill, so a sub-item image lies on the selection colour. With a
        // 16-pixel image, the text starts 2 + 16 + 2 = 20 pixels from the label's left edge.
        text.left += 2 + small_list_->Width();
      }
      dc.SetTextColor(fill ? 0xFFFFFF : 0);
      text.left += 2;
      uint32_t align = (model_.GetColumnFormat(c) & LVCFMT_RIGHT) ? wnd::DT_RIGHT
                       : (model_.GetColumnFormat(c) & LVCFMT_CENTER) ? wnd::DT_CENTER : wnd::DT_LEFT;
      // DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an ampersand in
      // the data from turning into an underline.
      dc.DrawText(model_.CellText(r, c), &text,
                  align | wnd::DT_VCENTER | wnd::DT_SINGLELINE | wnd::DT_NOPREFIX | wnd::DT_END_ELLIPSIS);
    }
  }
}

void CNewListCtrl2::ViewResized(int width, int height) {
  // Every resize fits the columns again from the stored widths, so the stretch column follows the
  // window. Before any columns exist there is nothing to fit.
  if (model_.ColumnCount() > 0) FitColumns(width, height);
}

// Moves the strip with the rows while scrolling; FitColumns sets the same offset after a width
// change, so the strip's columns stay under the view's on both paths.
void CNewListCtrl2::HScrolled(int pos) {
  if (Footer) {
    Footer->SetScrollOffset(pos);
    Footer->RedrawNow();
  }
}

}  // namespace lists
