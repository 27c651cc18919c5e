/*
 * Keeps a list in three layers: row records hold the index of a run of stride_ cells, and the
 * cells point at characters in texts_. Inserting takes a run from free_cells_ or from the end of
 * the table, deleting gives it back, and reordering moves only the row records. Replaced texts are
 * merely reported to the store until CompactTexts copies the live ones and redirects the cells.
 * Inserting, deleting, reordering and assigning tell the watcher last, when the tables agree
 * again. ColumnStrip is a separate fixed-size store with range checks.
 */
#include "lists/list_model.h"

#include <algorithm>
#include <utility>

namespace lists {

namespace {

std::string Clamp(std::string_view text, size_t max) { return std::string(text.substr(0, std::min(text.size(), max))); }

}  // namespace

// The count does not limit the setters: any slot below kMaxColumns can be filled, whether it is
// counted yet or not.
void ColumnStrip::SetColumnCount(int count) { count_ = std::clamp(count, 0, kMaxColumns); }

void ColumnStrip::SetColumnWidth(int index, int width) {
  if (InRange(index)) widths_[size_t(index)] = width;
}

int ColumnStrip::ColumnWidth(int index) const { return InRange(index) ? widths_[size_t(index)] : 0; }

// The index comes back even when it is out of range and nothing was stored.
int ColumnStrip::SetColumnFormat(int index, int alignment) {
  if (InRange(index)) formats_[size_t(index)] = alignment;
  return index;
}

int ColumnStrip::ColumnFormat(int index) const { return InRange(index) ? formats_[size_t(index)] : 0; }

void ColumnStrip::SetColumnText(int index, std::string_view text) {
  if (InRange(index)) texts_[size_t(index)] = std::string(text);
}

std::string ColumnStrip::GetColumnText(int index) const { return InRange(index) ? texts_[size_t(index)] : std::string(); }

// texts_ starts empty; CompactTexts fills it by reading through the copied pointers, so other must
// stay unchanged until this returns. The free runs come along because the copied cell table keeps
// its gaps; their cells are blank and point nowhere.
ListModel::ListModel(const ListModel& other)
    : columns_(other.columns_),
      rows_(other.rows_),
      stride_(other.stride_),
      cells_(other.cells_),
      free_cells_(other.free_cells_) {
  CompactTexts();  // the copied cells still point into the other's texts
}

ListModel& ListModel::operator=(const ListModel& other) {
  // The copy is complete before anything here changes, and the move assignment then tells the
  // watcher once.
  if (this != &other) *this = ListModel(other);
  return *this;
}

// The cells' pointers are taken over as they are, which relies on texts_ keeping its characters in
// place when moved. The source keeps its stride_ and its watcher, and that watcher is not told
// that the rows have left.
ListModel::ListModel(ListModel&& other) noexcept
    : columns_(std::move(other.columns_)),
      rows_(std::move(other.rows_)),
      stride_(other.stride_),
      cells_(std::move(other.cells_)),
      free_cells_(std::move(other.free_cells_)),
      texts_(std::move(other.texts_)) {}

ListModel& ListModel::operator=(ListModel&& other) noexcept {
  if (this == &other) return *this;
  columns_ = std::move(other.columns_);
  rows_ = std::move(other.rows_);
  stride_ = other.stride_;
  cells_ = std::move(other.cells_);
  free_cells_ = std::move(other.free_cells_);
  texts_ = std::move(other.texts_);
  TellRowsChanged();
  return *this;
}

void ListModel::SetColumnCount(int count) {
  count = std::max(count, 0);
  for (ListColumn& c : columns_) {
    c.type = kColText;
    c.stored_width = 0;
  }
  columns_.resize(size_t(count));
  // Even a list without columns needs one cell per row, as InsertRow writes into the first.
  const size_t stride = size_t(std::max(count, 1));
  // Going between 0 and 1 columns ends here, since both mean a stride of 1.
  if (stride == stride_) return;
  // Every row's run takes the new length; runs of deleted rows are dropped.
  std::vector<Cell, platform::LargeAllocator<Cell>> cells;
  cells.reserve(rows_.size() * stride);
  for (ListRow& r : rows_) {
    // Must be taken before first_cell is overwritten with the run's place in the new table.
    const Cell* old = &cells_[r.first_cell];
    r.first_cell = uint32_t(cells.size());
    // From stride 3 to 2, cells 0 and 1 are carried over and the size of cell 2 is released; from
    // 2 to 4, cells 2 and 3 start blank.
    for (size_t k = 0; k < stride; ++k) cells.push_back(k < stride_ ? old[k] : Cell());
    for (size_t k = stride; k < stride_; ++k) texts_.Release(old[k].size);
  }
  cells_ = std::move(cells);
  // These indices belong to the old table; kept, they would hand a live row's cells to a new row.
  free_cells_.clear();
  stride_ = stride;
  if (texts_.WantsCompaction()) CompactTexts();
}

// Leaves both widths of the column as they were.
bool ListModel::SetColumn(int column, std::string_view title, int format, ColumnType type) {
  if (column < 0 || column >= ColumnCount()) return false;
  ListColumn& c = columns_[size_t(column)];
  c.title = std::string(title);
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

void ListModel::SetColumnType(int column, ColumnType type) {
  if (column >= 0 && column < ColumnCount()) columns_[size_t(column)].type = type;
}

ColumnType ListModel::GetColumnType(int column) const {
  const ListColumn* c = Column(column);
  return c ? c->type : kColText;
}

std::string ListModel::GetColumnTitle(int column) const {
  const ListColumn* c = Column(column);
  // Only the copy handed out is cut; the stored title keeps its full length.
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
  // Any index outside 0..RowCount() appends, not just -1.
  if (index < 0 || index > RowCount()) index = RowCount();
  ListRow row;
  if (!free_cells_.empty()) {
    // ReleaseCells has blanked this run, so the columns after the first start empty with image -1,
    // as in a run made by the resize below.
    row.first_cell = free_cells_.back();
    free_cells_.pop_back();
  } else {
    // Row records count their cells in 32 bits.
    if (cells_.size() + stride_ > UINT32_MAX) return -1;
    row.first_cell = uint32_t(cells_.size());
    cells_.resize(cells_.size() + stride_);
  }
  // Fetched only now, because the resize may have moved the table.
  Cell& first = cells_[row.first_cell];
  SetText(first, text);
  first.image = image;
  rows_.insert(rows_.begin() + index, row);
  TellRowsChanged();
  return index;
}

bool ListModel::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return false;
  // The cells have to go while the row record still tells where they are; a compaction after the
  // erase then copies only the remaining rows.
  ReleaseCells(rows_[size_t(row)].first_cell);
  rows_.erase(rows_.begin() + row);
  if (texts_.WantsCompaction()) CompactTexts();
  TellRowsChanged();
  return true;
}

void ListModel::DeleteAllRows() {
  rows_.clear();
  cells_.clear();
  free_cells_.clear();
  // Cleared together with the cells, which point into it. Columns and stride stay, so the list can
  // be filled again at once.
  texts_.Clear();
  TellRowsChanged();
}

void ListModel::ReserveRows(int n) {
  // A negative n would become a huge size_t in the calls below.
  if (n <= 0) return;
  // n is the total number of rows to make room for, not an addition to those present.
  rows_.reserve(size_t(n));
  cells_.reserve(size_t(n) * stride_);
}

void ListModel::ReleaseCells(uint32_t first) {
  for (size_t k = 0; k < stride_; ++k) {
    Cell& c = cells_[first + k];
    texts_.Release(c.size);
    c = Cell();
  }
  free_cells_.push_back(first);
}

void ListModel::SetText(Cell& cell, std::string_view text) {
  // The old size has to be reported before it is overwritten below; WantsCompaction depends on
  // this bookkeeping.
  texts_.Release(cell.size);
  const std::string_view stored = texts_.Store(text.substr(0, std::min(text.size(), kMaxCellText)));
  cell.text = stored.data();
  cell.size = uint32_t(stored.size());
}

// Walks the rows and not the cell table, so free runs are skipped. The old store is replaced only
// after the last cell is redirected, since each text is read from it; views handed out earlier by
// CellText are invalid afterwards.
void ListModel::CompactTexts() {
  CellTexts fresh;
  for (const ListRow& r : rows_) {
    for (size_t k = 0; k < stride_; ++k) {
      Cell& c = cells_[r.first_cell + k];
      c.text = fresh.Store({c.text, c.size}).data();
    }
  }
  texts_ = std::move(fresh);
}

ListRow* ListModel::MutableRow(int row) { return row >= 0 && row < RowCount() ? &rows_[size_t(row)] : nullptr; }

const ListColumn* ListModel::Column(int column) const {
  return column >= 0 && column < ColumnCount() ? &columns_[size_t(column)] : nullptr;
}

ListModel::Cell* ListModel::MutableCell(int row, int column) {
  // Shares CellAt's range check; const may be cast away because this function runs on a non-const
  // model.
  return const_cast<Cell*>(std::as_const(*this).CellAt(row, column));
}

void ListModel::PutCellText(int row, int column, std::string_view text) {
  Cell* c = MutableCell(row, column);
  if (!c) return;
  // The text may be a view of another cell: it is copied before anything moves.
  SetText(*c, text);
  if (texts_.WantsCompaction()) CompactTexts();
}

void ListModel::MoveCellText(int row, int column, std::string text) { PutCellText(row, column, text); }

std::string ListModel::GetCellText(int row, int column) const { return std::string(CellText(row, column)); }

void ListModel::SetCellImage(int row, int column, int image) {
  if (Cell* c = MutableCell(row, column)) c->image = image;
}

int ListModel::GetCellImage(int row, int column) const {
  const Cell* c = CellAt(row, column);
  return c ? c->image : -1;
}

void ListModel::SetItemData(int row, int32_t data) {
  if (ListRow* r = MutableRow(row)) r->data = data;
}

// A linear search in which the lowest row wins among duplicates. Rows that were never given data
// hold 0, so a search for 0 can find them.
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

// A missing row gives false too, so false does not prove that the row has the wanted state.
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

// SetRowFocused does not clear other rows, so several may be focused at once.
int ListModel::FocusedRow() const {
  for (int i = 0; i < RowCount(); ++i) {
    if (rows_[size_t(i)].focused) return i;
  }
  return -1;
}

bool ListModel::CellsSeemInRowOrder() const {
  // 1000 rows give a step of 3, comparing rows 0 and 3, 3 and 6, up to 996 and 999; below 512 rows
  // the step is 1 and every neighbour is compared.
  const size_t step = std::max<size_t>(1, rows_.size() / 256);
  // With no row or a single one the loop never runs and the answer is true.
  bool up = true, down = true;
  for (size_t r = step; r < rows_.size(); r += step) {
    up = up && rows_[r].first_cell > rows_[r - step].first_cell;
    down = down && rows_[r].first_cell < rows_[r - step].first_cell;
  }
  return up || down;
}

// order[i] names the old row that comes to place i: {2, 0, 1} turns a, b, c into c, a, b.
void ListModel::Reorder(const std::vector<int>& order) {
  // With the length equal, in-range indices without repeats leave no row out, so the loop below
  // needs no separate check for missing ones.
  if (order.size() != rows_.size()) return;
  // Anything but a permutation would move a row twice and lose another.
  std::vector<char> seen(rows_.size(), 0);
  for (int i : order) {
    if (i < 0 || size_t(i) >= rows_.size() || seen[size_t(i)]) return;
    seen[size_t(i)] = 1;
  }
  // Only the row records move; the cells stay where they are.
  std::vector<ListRow, platform::LargeAllocator<ListRow>> sorted;
  sorted.reserve(rows_.size());
  for (int i : order) sorted.push_back(rows_[size_t(i)]);
  rows_ = std::move(sorted);
  TellRowsChanged();
}

}  // namespace lists
