// ListView is the widget a template's list view becomes: a scroll area on Qt's
// item views with a header (QHeaderView over a title model) and rows of a fixed
// height that its client paints through the drawing wrapper. The widget owns
// no row data; its client (the list control) holds the ListModel and answers
// paint, click, double-click, drag, key, size and scroll events. Points are
// viewport pixels; a row of -1 is the empty space below the rows. GUI thread
// only.
//
// The scroll range follows the client's rows: told of a change (RowsChanged),
// the view lays itself out once at the next turn of the event loop, so that a
// fill of many rows costs one layout, and at once where it scrolls itself
// (ScrollToRow, the wheel). Until then TopRow never lies past the rows, so a
// list that shrank shows its rows.
//
// Icon mode (SetIconCells): no header; each item is a cell of the given size,
// laid out left to right and from the top, as many to a line as the width
// holds, so a resize arranges them again from the top; the scroll bar moves by
// lines of cells, and a point hits the item whose cell holds it.
#ifndef PENNARO_LISTS_LIST_VIEW_H_
#define PENNARO_LISTS_LIST_VIEW_H_

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QStandardItemModel>

#include "wnd/dc.h"

namespace lists {

class ListViewClient {
 public:
  virtual ~ListViewClient() = default;
  // Paints rows first..last (inclusive) with row 0 of the view at y = top.
  virtual void PaintRows(wnd::Dc& dc, int first, int last, int top) = 0;
  // Drawn over the rows: lines between rows and columns down to `height`.
  virtual void PaintGridLines(wnd::Dc& dc, int top, int height) = 0;
  virtual void RowPressed(int row, wnd::Point pt, Qt::KeyboardModifiers mods, bool right) = 0;
  virtual void RowReleased(int row, wnd::Point pt) = 0;
  virtual void RowDoubleClicked(int row, wnd::Point pt) = 0;
  // The left button moved the drag distance away from its press on a row.
  virtual void RowDragged(int row, wnd::Point start) = 0;
  virtual void HeaderClicked(int column) = 0;
  virtual bool KeyPressed(int key, Qt::KeyboardModifiers mods) = 0;
  virtual void ViewResized(int width, int height) = 0;
  virtual void HScrolled(int pos) = 0;
  virtual int RowCount() const = 0;
  // Icon mode: paints one item into its cell (viewport coordinates).
  virtual void PaintIconItem(wnd::Dc& /*dc*/, int /*item*/, const wnd::Rect& /*cell*/) {}
  // Paints the viewport (below the header) before the rows; the ground is
  // white already. A list that paints its empty part overrides it.
  virtual void EraseBackground(wnd::Dc& /*dc*/, int /*width*/, int /*height*/) {}
  // The row the keyboard stands on, or -1.
  virtual int FocusedRow() const { return -1; }
  // The view took the keyboard focus other than by a click or a closing
  // menu; ringed is the row the focus mark stands on (-1: no rows).
  virtual void FocusTaken(int /*ringed*/) {}
};

class ListView : public QAbstractScrollArea {
 public:
  // While the view has the keyboard focus, a dotted rectangle marks where the
  // keys act: the ringed row (RingedRow), else the empty view.
  wnd::Rect FocusMark() const;
  // The focused row (item), else the first row shown (the first item in icon
  // mode); -1 without rows.
  int RingedRow() const;

  explicit ListView(QWidget* parent = nullptr);

  void SetClient(ListViewClient* client) { client_ = client; }
  QHeaderView* header() const { return header_; }
  QStandardItemModel* titles() { return &titles_; }
  int RowHeight() const { return row_height_; }
  // Rows of another height (at least 1 pixel), for lists with pictures.
  void SetRowHeight(int height);
  // The first row shown: the scroll position, within the rows there are.
  int TopRow() const;
  int RowsPerPage() const;
  // The row at a viewport y, or -1.
  int RowAt(int y) const;
  void ScrollToRow(int row);
  int HScrollPos() const;
  // Header, scroll ranges and viewport after a change of rows or columns.
  void Relayout();
  // The client's rows changed (inserted, deleted, reordered).
  void RowsChanged();
  // A sortable header has button sections that report clicks.
  void SetHeaderClickable(bool on) { header_->setSectionsClickable(on); }
  bool HeaderClickable() const { return header_->sectionsClickable(); }

  // Icon mode with cells of width x height pixels; 0 x 0 goes back to rows.
  void SetIconCells(int width, int height);
  bool IconMode() const { return cell_width_ > 0 && cell_height_ > 0; }
  int ItemsPerLine() const;
  // The item's cell in viewport coordinates (icon mode; empty otherwise).
  wnd::Rect IconCell(int item) const;
  // The row (or in icon mode the item) at a viewport point, or -1.
  int HitItem(QPoint pt) const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  // The largest TopRow the rows allow (in icon mode the line of cells).
  int LastTopRow() const;
  // Relayout when the rows changed since the last one.
  void SyncRows();

  ListViewClient* client_ = nullptr;
  QStandardItemModel titles_;
  QHeaderView* header_ = nullptr;
  int row_height_ = 17;
  int cell_width_ = 0;
  int cell_height_ = 0;
  int drag_row_ = -1;  // the row a left press may start dragging
  QPoint drag_start_;
  bool dragged_ = false;
  bool rows_changed_ = false;
  bool sync_posted_ = false;
};

}  // namespace lists

#endif  // PENNARO_LISTS_LIST_VIEW_H_
