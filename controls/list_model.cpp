/*
 * Holds the data behind a list control as plain values: a strip of column headings capped at
 * kMaxColumns, and a list model made of columns and rows. Positions are checked on entry; a bad
 * one makes a setter do nothing and a getter return a neutral value such as 0, -1 or an empty
 * text. Rows and columns are kept in step, so a new column count also resizes the cells of the
 * rows. A row is addressed by its current position, which inserting, deleting and reordering can
 * change, while its item data travels with it.
 */
#include "controls/list_model.h"

#include <algorithm>
#include <utility>

namespace controls {

namespace {

std::string Clamp(std::string_view text, size_t max) { return std::string(text.substr(0, std::min(text.size(), max))); }

}  // namespace

void ColumnStrip::SetColumnCount(int count) { count_ = std::clamp(count, 0, kMaxColumns); }

void ColumnStrip::SetColumnWidth(int index, int width) {
  if (InRange(index)) widths_[size_t(index)] = width;
}

int ColumnStrip::ColumnWidth(int index) const { return InRange(index) ? widths_[size_t(index)] : 0; }

// The index comes back unchanged even when it was out of range and nothing was stored, so the
// result says nothing about success.
int ColumnStrip::SetColumnFormat(int index, int alignment) {
  if (InRange(index)) formats_[size_t(index)] = alignment;
  return index;
}

int ColumnStrip::ColumnFormat(int index) const { return InRange(index) ? formats_[size_t(index)] : 0; }

void ColumnStrip::SetColumnText(int index, std::string_view text) {
  if (InRange(index)) texts_[size_t(index)] = std::string(text);
}

std::string ColumnStrip::GetColumnText(int index) const { return InRange(index) ? texts_[size_t(index)] : std::string(); }

// Columns that survive the change lose their type and stored width but keep title, format and
// shown width. This happens even if the count stays the same, so types have to be set after the
// count.
void ListModel::SetColumnCount(int count) {
  count = std::max(count, 0);
  for (ListColumn& c : columns_) {
    c.type = 0;
    c.stored_width = 0;
  }
  columns_.resize(size_t(count));
  for (ListRow& r : rows_) {
    // One cell remains even for a count of 0, matching the rows InsertRow builds. Going from 3
    // columns to 1 discards the texts of cells 1 and 2, and growing again brings back empty ones
    // with image -1.
    r.texts.resize(size_t(std::max(count, 1)));
    r.images.resize(size_t(std::max(count, 1)), -1);
  }
}

bool ListModel::SetColumn(int column, std::string_view title, int format, int type) {
  if (column < 0 || column >= ColumnCount()) return false;
  ListColumn& c = columns_[size_t(column)];
  c.title = std::string(title);
  // Flags outside the justification bits are dropped before storing.
  c.format = format & LVCFMT_JUSTIFYMASK;
  c.type = type;
  return true;
}

void ListModel::SetColumnFormat(int column, int format) {
  if (column >= 0 && column < ColumnCount()) columns_[size_t(column)].format = format & LVCFMT_JUSTIFYMASK;
}

int ListModel::GetColumnFormat(int column) const {
  const ListColumn* c = Column(column);
  return c ? c->format : 0;
}

void ListModel::SetColumnType(int column, int type) {
  if (column >= 0 && column < ColumnCount()) columns_[size_t(column)].type = type;
}

int ListModel::GetColumnType(int column) const {
  const ListColumn* c = Column(column);
  return c ? c->type : 0;
}

std::string ListModel::GetColumnTitle(int column) const {
  const ListColumn* c = Column(column);
  // The cut to 79 bytes applies to the returned copy; the stored title keeps its full length.
  return c ? Clamp(c->title, 79) : std::string();
}

void ListModel::SetStoredWidth(int column, int width) {
  if (column >= 0 && column < ColumnCount()) columns_[size_t(column)].stored_width = width;
}

int ListModel::StoredWidth(int column) const {
  const ListColumn* c = Column(column);
  return c ? c->stored_width : 0;
}

void ListModel::SetShownWidth(int column, int width) {
  if (column >= 0 && column < ColumnCount()) columns_[size_t(column)].width = width;
}

int ListModel::ShownWidth(int column) const {
  const ListColumn* c = Column(column);
  return c ? c->width : 0;
}

int ListModel::InsertRow(std::string_view text, int image, int index) {
  // An index outside 0 to RowCount, such as -1, appends. The row may thus land elsewhere than
  // asked, and callers should go on with the returned index.
  if (index < 0 || index > RowCount()) index = RowCount();
  ListRow row;
  size_t cells = size_t(std::max(ColumnCount(), 1));
  row.texts.resize(cells);
  row.images.assign(cells, -1);
  row.texts[0] = std::string(text);
  row.images[0] = image;
  rows_.insert(rows_.begin() + index, std::move(row));
  return index;
}

bool ListModel::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return false;
  rows_.erase(rows_.begin() + row);
  return true;
}

// The pointer points into rows_, so it goes stale when the vector has to grow, or when rows are
// deleted, reordered or inserted before it.
ListRow* ListModel::MutableRow(int row) { return row >= 0 && row < RowCount() ? &rows_[size_t(row)] : nullptr; }

const ListRow* ListModel::Row(int row) const { return row >= 0 && row < RowCount() ? &rows_[size_t(row)] : nullptr; }

const ListColumn* ListModel::Column(int column) const {
  return column >= 0 && column < ColumnCount() ? &columns_[size_t(column)] : nullptr;
}

void ListModel::PutCellText(int row, int column, std::string_view text) {
  ListRow* r = MutableRow(row);
  // The bound is the cell count of the row, not ColumnCount, so cell 0 stays usable in a list
  // without columns.
  if (r && column >= 0 && size_t(column) < r->texts.size()) r->texts[size_t(column)] = std::string(text);
}

void ListModel::MoveCellText(int row, int column, std::string text) {
  ListRow* r = MutableRow(row);
  if (r && column >= 0 && size_t(column) < r->texts.size()) r->texts[size_t(column)] = std::move(text);
}

// Returns a view into the stored text, valid until that cell or its row changes. At most 1022
// bytes are shown, though the stored text may be longer; GetCellText copies this view and so has
// the same limit.
std::string_view ListModel::CellText(int row, int column) const {
  const ListRow* r = Row(row);
  if (!r || column < 0 || size_t(column) >= r->texts.size()) return {};
  std::string_view t = r->texts[size_t(column)];
  return t.substr(0, std::min<size_t>(t.size(), 1022));
}

std::string ListModel::GetCellText(int row, int column) const { return std::string(CellText(row, column)); }

void ListModel::SetCellImage(int row, int column, int image) {
  ListRow* r = MutableRow(row);
  if (r && column >= 0 && size_t(column) < r->images.size()) r->images[size_t(column)] = image;
}

int ListModel::GetCellImage(int row, int column) const {
  const ListRow* r = Row(row);
  if (!r || column < 0 || size_t(column) >= r->images.size()) return -1;
  return r->images[size_t(column)];
}

void ListModel::SetItemData(int row, int32_t data) {
  if (ListRow* r = MutableRow(row)) r->data = data;
}

int32_t ListModel::GetItemData(int row) const {
  const ListRow* r = Row(row);
  return r ? r->data : 0;
}

// Scans from the top, so with repeated item data the first row wins. The cost grows with the row
// count.
int ListModel::FindRowByData(int32_t data) const {
  for (int i = 0; i < RowCount(); ++i) {
    if (rows_[size_t(i)].data == data) return i;
  }
  return -1;
}

bool ListModel::IsRowSelected(int row) const {
  const ListRow* r = Row(row);
  return r && r->selected;
}

// True means the state really changed; a missing row and a row already in that state both give
// false.
bool ListModel::SetRowSelected(int row, bool on) {
  ListRow* r = MutableRow(row);
  if (!r || r->selected == on) return false;
  r->selected = on;
  return true;
}

bool ListModel::IsRowFocused(int row) const {
  const ListRow* r = Row(row);
  return r && r->focused;
}

// Focus is not taken from other rows here. If several carry it, FocusedRow reports the topmost.
void ListModel::SetRowFocused(int row, bool on) {
  if (ListRow* r = MutableRow(row)) r->focused = on;
}

bool ListModel::IsRowChecked(int row) const {
  const ListRow* r = Row(row);
  return r && r->checked;
}

void ListModel::SetRowChecked(int row, bool on) {
  if (ListRow* r = MutableRow(row)) r->checked = on;
}

bool ListModel::IsRowDropHilited(int row) const {
  const ListRow* r = Row(row);
  return r && r->drop_hilited;
}

void ListModel::SetRowDropHilited(int row, bool on) {
  if (ListRow* r = MutableRow(row)) r->drop_hilited = on;
}

int ListModel::FocusedRow() const {
  for (int i = 0; i < RowCount(); ++i) {
    if (rows_[size_t(i)].focused) return i;
  }
  return -1;
}

// Entry k of the order names the old row that moves to position k: {2, 0, 1} turns a, b, c into c,
// a, b. The whole order is checked before the first move, so a refused one leaves the rows
// untouched.
void ListModel::Reorder(const std::vector<int>& order) {
  if (order.size() != rows_.size()) return;
  // Anything but a permutation would move a row twice and lose another.
  std::vector<char> seen(rows_.size(), 0);
  for (int i : order) {
    if (i < 0 || size_t(i) >= rows_.size() || seen[size_t(i)]) return;
    seen[size_t(i)] = 1;
  }
  std::vector<ListRow> sorted;
  sorted.reserve(rows_.size());
  // The rows come from all over; asking for them a little ahead overlaps the
  // waits on memory.
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < order.size(); ++k) {
    // The 1 asks for the memory with writing in mind, since moving a row out also modifies its
    // source. The last 16 rounds have nothing left to fetch ahead.
    if (k + kAhead < order.size()) __builtin_prefetch(&rows_[size_t(order[k + kAhead])], 1);
    sorted.push_back(std::move(rows_[size_t(order[k])]));
  }
  rows_ = std::move(sorted);
}

}  // namespace controls
