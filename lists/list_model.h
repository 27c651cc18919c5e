// ListModel holds what a list control shows: its columns (title, alignment
// bits, value type, stored width) and its rows (one raw text and one image
// index per cell, item data, selected, focused, checked and drop-highlighted
// state). The list widgets paint it; sorting, widths, exports and totals work
// on it without a display. Texts are Windows-1252. Rows and columns that do
// not exist read as empty (image -1) and writes to them do nothing, as the
// list view does.
// Lists of several 100,000 rows are common (a year's bookings, a detailed
// report), so a row is a small fixed record, its cells a run of records in
// one table and their characters packed in large blocks (CellTexts): a fill
// allocates nothing per cell, and sorting moves only the row records. A view
// from CellText stays valid until the next change of the list's texts or rows.
// Not thread-safe: it belongs to its widget's thread.
//
// A model tells its one ListRowsWatcher (the list control showing it) of every
// change of its rows, whoever makes it, so that the widget's scroll range and
// the rows it shows follow a fill made straight into the model.
//
// ColumnStrip is the data of the column strip docked under a list: up to
// kMaxColumns texts, widths, alignments and a horizontal scroll offset. Indices
// outside 0..kMaxColumns-1 are ignored, so no count can write past it.
#ifndef PENNARO_LISTS_LIST_MODEL_H_
#define PENNARO_LISTS_LIST_MODEL_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/cell_texts.h"
#include "platform/large_memory.h"
#include "store/list_column.h"

namespace lists {

// The column vocabulary, shared with the lists' column tables.
using store::ColumnType;
using store::kColDateAsc;
using store::kColDateDesc;
using store::kColDayMonth;
using store::kColNumberAsc;
using store::kColNumberDesc;
using store::kColText;
using store::kColTimeAsc;
using store::kColTrailingAsc;
using store::kColTrailingDesc;
using store::LVCFMT_CENTER;
using store::LVCFMT_JUSTIFYMASK;
using store::LVCFMT_LEFT;
using store::LVCFMT_RIGHT;

class ColumnStrip {
 public:
  static constexpr int kMaxColumns = 20;

  void SetColumnCount(int count);
  int ColumnCount() const { return count_; }
  void SetColumnWidth(int index, int width);
  int ColumnWidth(int index) const;
  // Alignment as DrawText values: 0 left, 1 centred, 2 right.
  int SetColumnFormat(int index, int alignment);
  int ColumnFormat(int index) const;
  void SetColumnText(int index, std::string_view text);
  std::string GetColumnText(int index) const;
  void SetScrollOffset(int pixels) { scroll_offset_ = pixels; }
  int ScrollOffset() const { return scroll_offset_; }

 private:
  static bool InRange(int i) { return i >= 0 && i < kMaxColumns; }
  int count_ = 0;
  int scroll_offset_ = 0;
  std::array<int, kMaxColumns> widths_{};
  std::array<int, kMaxColumns> formats_{};
  std::array<std::string, kMaxColumns> texts_;
};

struct ListColumn {
  std::string title;
  int format = LVCFMT_LEFT;
  ColumnType type = kColText;
  int stored_width = 0;  // the wanted width; fitting derives the shown one
  int width = 0;         // the width the view shows
};

// A row's state; its cells are the model's, from first_cell on.
struct ListRow {
  uint32_t first_cell = 0;
  int32_t data = 0;
  bool selected = false;
  bool focused = false;
  bool checked = false;
  bool drop_hilited = false;  // the insertion mark of a row drag lies above it
};

// Told after rows were inserted or deleted, all of them deleted, put in
// another order, or the model's rows replaced by another's. Changes of cells
// and of a row's states are not told.
class ListRowsWatcher {
 public:
  virtual ~ListRowsWatcher() = default;
  virtual void RowsChanged() = 0;
};

class ListModel {
 public:
  ListModel() = default;
  // A copy or a moved-to model has no watcher; an assigned one keeps its own
  // and tells it.
  ListModel(const ListModel& other);
  ListModel& operator=(const ListModel& other);
  ListModel(ListModel&& other) noexcept;
  ListModel& operator=(ListModel&& other) noexcept;

  // The watcher is not owned; null tells nobody.
  void SetRowsWatcher(ListRowsWatcher* watcher) { watcher_ = watcher; }

  // Makes the column count `count`; the types and stored widths of every
  // column become 0 (also when the count stays), titles of kept columns stay.
  void SetColumnCount(int count);
  int ColumnCount() const { return int(columns_.size()); }
  bool SetColumn(int column, std::string_view title, int format, ColumnType type);
  void SetColumnFormat(int column, int format);
  int GetColumnFormat(int column) const;
  void SetColumnType(int column, ColumnType type);
  ColumnType GetColumnType(int column) const;
  // At most 79 characters.
  std::string GetColumnTitle(int column) const;
  void SetStoredWidth(int column, int width);
  int StoredWidth(int column) const;
  void SetShownWidth(int column, int width);
  int ShownWidth(int column) const;

  // Returns the new row's index, -1 on failure; index -1 appends.
  int InsertRow(std::string_view text, int image, int index = -1);
  bool DeleteRow(int row);
  void DeleteAllRows();
  // Room for n rows of the current columns, so a long fill does not move the
  // rows it has made.
  void ReserveRows(int n);
  int RowCount() const { return int(rows_.size()); }

  void PutCellText(int row, int column, std::string_view text);
  // The same for a text the caller hands over; it is copied into the packed
  // texts all the same.
  void MoveCellText(int row, int column, std::string text);
  // The raw text, at most 1022 characters (the rest is not kept); empty
  // outside the list.
  std::string GetCellText(int row, int column) const;
  // A view of the raw text, for readers that must not copy (painting, sort).
  std::string_view CellText(int row, int column) const {
    const Cell* c = CellAt(row, column);
    return c ? std::string_view(c->text, c->size) : std::string_view();
  }
  void SetCellImage(int row, int column, int image);
  int GetCellImage(int row, int column) const;
  void SetItemData(int row, int32_t data);
  int32_t GetItemData(int row) const {
    const ListRow* r = Row(row);
    return r ? r->data : 0;
  }
  int FindRowByData(int32_t data) const;

  bool IsRowSelected(int row) const;
  // Returns whether the state changed.
  bool SetRowSelected(int row, bool on);
  bool IsRowFocused(int row) const;
  void SetRowFocused(int row, bool on);
  bool IsRowChecked(int row) const;
  void SetRowChecked(int row, bool on);
  bool IsRowDropHilited(int row) const;
  void SetRowDropHilited(int row, bool on);
  // The first focused row, -1 when none is.
  int FocusedRow() const;

  // Puts the rows in the order of `order` (a permutation of row indices;
  // anything else leaves the rows as they are). Rows are moved, not copied.
  void Reorder(const std::vector<int>& order);

  // Whether the rows, looked at in up to 256 places, lie in the order of their
  // cells (or its reverse), as after a fill: a walk over the rows then reads
  // memory in one direction, which the processor's own prefetching serves.
  bool CellsSeemInRowOrder() const;

  // Inline, as sorting reads one of each per row.
  const ListRow* Row(int row) const { return row >= 0 && row < RowCount() ? &rows_[size_t(row)] : nullptr; }
  const ListColumn* Column(int column) const;
  // Asks the memory for a cell's record, or with `characters` for its text
  // (whose record should have been asked for a while before), so that a walk
  // over the rows in a sorted order need not wait at every row. Always
  // inlined: GCC takes a function that only prefetches for one without any
  // effect and drops the calls to it.
  [[gnu::always_inline]] void PrefetchCell(int row, int column, bool characters) const {
    const Cell* c = CellAt(row, column);
    if (!c) return;
    if (characters) {
      __builtin_prefetch(c->text);
    } else {
      __builtin_prefetch(c);
    }
  }

 private:
  static constexpr size_t kMaxCellText = 1022;
  struct Cell {
    const char* text = nullptr;  // in texts_
    uint32_t size = 0;
    int32_t image = -1;
  };

  ListRow* MutableRow(int row);
  Cell* MutableCell(int row, int column);
  const Cell* CellAt(int row, int column) const {
    const ListRow* r = Row(row);
    if (!r || column < 0 || size_t(column) >= stride_) return nullptr;
    return &cells_[r->first_cell + size_t(column)];
  }
  void SetText(Cell& cell, std::string_view text);
  void TellRowsChanged() {
    if (watcher_) watcher_->RowsChanged();
  }
  // Gives the cells of a deleted row back for the next inserted one.
  void ReleaseCells(uint32_t first);
  // Copies the texts still in use into a fresh store: once most of the old
  // one's bytes are replaced texts, and for a copy of the list.
  void CompactTexts();

  std::vector<ListColumn> columns_;
  std::vector<ListRow, platform::LargeAllocator<ListRow>> rows_;
  size_t stride_ = 1;  // cells per row: the column count, at least 1
  std::vector<Cell, platform::LargeAllocator<Cell>> cells_;
  std::vector<uint32_t> free_cells_;  // first cells of deleted rows' runs
  CellTexts texts_;
  ListRowsWatcher* watcher_ = nullptr;
};

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_MODEL_H_
