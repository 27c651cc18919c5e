/*
 * Turns Qt's paint, mouse, key, focus and scroll events into calls on a client that knows the
 * rows. The vertical scroll bar counts whole rows, or lines of cells in icon mode, while the
 * horizontal one counts pixels. Painting, hit testing and the focus mark all start from TopRow, so
 * they agree on what stands where. RowsChanged only marks the scroll ranges as stale; Relayout
 * computes them again, either from the event loop or through SyncRows just before the view
 * scrolls.
 */
#include "lists/list_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace lists {

ListView::ListView(QWidget* parent) : QAbstractScrollArea(parent) {
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(&titles_);
  header_->setSectionsClickable(true);
  header_->setStretchLastSection(false);
  header_->setSectionResizeMode(QHeaderView::Fixed);
  // client_ is read at the click, so the client may be set or replaced after construction.
  QObject::connect(header_, &QHeaderView::sectionClicked, this, [this](int c) {
    if (client_) client_->HeaderClicked(c);
  });
  setFocusPolicy(Qt::StrongFocus);
  Relayout();
}

// The scroll bar may still hold a position from before the rows shrank: at value 50, with 30 rows
// left and 20 to a page, this gives 10.
int ListView::TopRow() const { return std::min(verticalScrollBar()->value(), LastTopRow()); }

int ListView::LastTopRow() const {
  const int count = client_ ? client_->RowCount() : 0;
  if (IconMode()) {
    // Rounded up so that a part-filled line counts: 10 items at 4 to a line make 3 lines.
    const int lines = (count + ItemsPerLine() - 1) / ItemsPerLine();
    return std::max(0, lines - std::max(1, viewport()->height() / cell_height_));
  }
  return std::max(0, count - RowsPerPage());
}

void ListView::RowsChanged() {
  if (rows_changed_) return;  // the layout posted for the first change takes this one too
  rows_changed_ = true;
  // A direct Relayout can clear rows_changed_ while the posted call still waits; that call then
  // serves the new change too, and no second one is queued.
  if (sync_posted_) return;
  sync_posted_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sync_posted_ = false;
        SyncRows();
      },
      Qt::QueuedConnection);
}

void ListView::SyncRows() {
  if (rows_changed_) Relayout();
}

void ListView::SetRowHeight(int height) {
  // The height is a divisor in the page and hit calculations, so it must not be 0.
  row_height_ = std::max(1, height);
  Relayout();
  viewport()->update();
}

int ListView::RowsPerPage() const { return std::max(1, viewport()->height() / row_height_); }

void ListView::SetIconCells(int width, int height) {
  cell_width_ = std::max(0, width);
  cell_height_ = std::max(0, height);
  header_->setVisible(!IconMode());
  Relayout();
}

int ListView::ItemsPerLine() const {
  if (!IconMode()) return 1;
  return std::max(1, viewport()->width() / cell_width_);
}

wnd::Rect ListView::IconCell(int item) const {
  if (!IconMode() || item < 0) return {};
  const int per_line = ItemsPerLine();
  const int x = (item % per_line) * cell_width_;
  const int y = (item / per_line - TopRow()) * cell_height_;
  return wnd::Rect{x, y, x + cell_width_, y + cell_height_};
}

int ListView::HitItem(QPoint pt) const {
  if (!IconMode()) return RowAt(pt.y());
  // Division rounds towards zero, so a point just left of or above the viewport would otherwise
  // hit the first cell.
  if (!client_ || pt.x() < 0 || pt.y() < 0) return -1;
  const int column = pt.x() / cell_width_;
  // The strip to the right of the last whole cell belongs to no item.
  if (column >= ItemsPerLine()) return -1;
  const int item = (TopRow() + pt.y() / cell_height_) * ItemsPerLine() + column;
  return item < client_->RowCount() ? item : -1;
}

int ListView::RowAt(int y) const {
  if (!client_ || y < 0) return -1;
  int row = TopRow() + y / row_height_;
  return row < client_->RowCount() ? row : -1;
}

void ListView::ScrollToRow(int row) {
  // A scroll bar clamps to its range, so rows added since the last layout could not be reached
  // without this.
  SyncRows();
  if (IconMode()) {
    const int line = row / ItemsPerLine();
    const int lines = std::max(1, viewport()->height() / cell_height_);
    if (line < TopRow()) verticalScrollBar()->setValue(line);
    else if (line >= TopRow() + lines) verticalScrollBar()->setValue(line - lines + 1);
    return;
  }
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= TopRow() + RowsPerPage()) {
    // Scrolls just far enough to put the row at the foot: row 30 with 10 to a page gives top row
    // 21.
    verticalScrollBar()->setValue(row - RowsPerPage() + 1);
  }
}

int ListView::HScrollPos() const { return horizontalScrollBar()->value(); }

void ListView::Relayout() {
  rows_changed_ = false;
  if (IconMode()) {
    setViewportMargins(0, 0, 0, 0);
    verticalScrollBar()->setRange(0, LastTopRow());
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / cell_height_));
    horizontalScrollBar()->setRange(0, 0);
    viewport()->update();
    return;
  }
  int header_height = header_->sizeHint().height();
  // The margins come before the ranges because they change the viewport's size, from which the
  // page and the ranges are computed.
  setViewportMargins(0, header_height, 0, 0);
  header_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), header_height);
  verticalScrollBar()->setRange(0, LastTopRow());
  verticalScrollBar()->setPageStep(RowsPerPage());
  int total = header_->length();
  horizontalScrollBar()->setRange(0, std::max(0, total - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  header_->setOffset(HScrollPos());
  viewport()->update();
}

void ListView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  if (!client_) return;
  wnd::Dc dc(&painter);
  if (IconMode()) {
    for (int item = 0; item < client_->RowCount(); ++item) {
      const wnd::Rect cell = IconCell(item);
      if (cell.bottom > 0 && cell.top < viewport()->height()) client_->PaintIconItem(dc, item, cell);
    }
    if (hasFocus()) dc.DrawFocusRect(FocusMark());
    return;
  }
  client_->EraseBackground(dc, viewport()->width(), viewport()->height());
  int first = TopRow();
  // The extra row covers one cut off at the foot. Without rows last is -1, and PaintRows is not
  // called.
  int last = std::min(client_->RowCount() - 1, first + viewport()->height() / row_height_ + 1);
  // The client gets the y of row 0, which may lie far above the viewport: with first 10 and 17
  // pixel rows it is -170, so row 10 lands at 0.
  if (last >= first) client_->PaintRows(dc, first, last, -first * row_height_);
  client_->PaintGridLines(dc, -first * row_height_, viewport()->height());
  if (hasFocus()) dc.DrawFocusRect(FocusMark());
}

int ListView::RingedRow() const {
  if (!client_ || client_->RowCount() == 0) return -1;
  const int focused = client_->FocusedRow();
  // A focused index past the rows is ignored. Icon mode falls back to item 0 because TopRow counts
  // lines there, not items.
  return focused >= 0 && focused < client_->RowCount() ? focused : IconMode() ? 0 : TopRow();
}

wnd::Rect ListView::FocusMark() const {
  const wnd::Rect all{0, 0, viewport()->width(), viewport()->height()};
  const int row = RingedRow();
  if (row < 0) return wnd::Rect{1, 1, all.right - 1, all.bottom - 1};
  if (IconMode()) return IconCell(row);
  // The mark ends with the last column; when no column is left in sight it spans the viewport
  // instead.
  const int width = header_->length() - HScrollPos();
  const int top = (row - TopRow()) * row_height_;
  return wnd::Rect{0, top, width > 0 ? std::min(width, all.right) : all.right, top + row_height_};
}

namespace {

wnd::Point ToPoint(const QMouseEvent* e) { return wnd::Point{int(e->position().x()), int(e->position().y())}; }

}  // namespace

void ListView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (!client_) return;
  int row = HitItem(e->position().toPoint());
  drag_row_ = e->button() == Qt::LeftButton ? row : -1;
  dragged_ = false;
  drag_start_ = e->position().toPoint();
  client_->RowPressed(row, ToPoint(e), e->modifiers(), e->button() == Qt::RightButton);
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
  if (!client_ || drag_row_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
  if ((e->position().toPoint() - drag_start_).manhattanLength() < QApplication::startDragDistance()) return;
  int row = drag_row_;
  drag_row_ = -1;  // one drag per press, and no click at its release
  dragged_ = true;
  client_->RowDragged(row, wnd::Point{drag_start_.x(), drag_start_.y()});
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
  // Must be read before dragged_ is reset below.
  bool clicked = e->button() == Qt::LeftButton && !dragged_;
  drag_row_ = -1;
  dragged_ = false;
  // The row reported is the one under the release, which may differ from the one pressed.
  if (client_ && clicked) client_->RowReleased(HitItem(e->position().toPoint()), ToPoint(e));
}

// Qt delivers the second press of a double click here in place of mousePressEvent, so drag_row_
// stays -1 and no drag starts from it; its release still reaches RowReleased.
void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (client_ && e->button() == Qt::LeftButton) client_->RowDoubleClicked(HitItem(e->position().toPoint()), ToPoint(e));
}

void ListView::keyPressEvent(QKeyEvent* e) {
  // The client has the first say; keys it declines get the scroll area's own handling.
  if (client_ && client_->KeyPressed(e->key(), e->modifiers())) return;
  QAbstractScrollArea::keyPressEvent(e);
}

void ListView::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  // A click chooses its own row; a menu gives back the focus it took.
  if (client_ && e->reason() != Qt::MouseFocusReason && e->reason() != Qt::PopupFocusReason)
    client_->FocusTaken(RingedRow());
  viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  viewport()->update();
}

void ListView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // The client hears of the size first, so column widths it changes in response are counted in the
  // ranges.
  if (client_) client_->ViewResized(viewport()->width(), viewport()->height());
  Relayout();
}

void ListView::wheelEvent(QWheelEvent* e) {
  // With a stale range the wheel would stop at the old last row.
  SyncRows();
  QAbstractScrollArea::wheelEvent(e);
}

void ListView::scrollContentsBy(int dx, int) {
  header_->setOffset(HScrollPos());
  if (dx != 0 && client_) client_->HScrolled(HScrollPos());
  // Vertical steps are rows, not pixels, so the whole viewport is painted again rather than
  // shifted.
  viewport()->update();
}

}  // namespace lists
