/*
 * Turns scroll, mouse, key and paint events into calls on a client that knows the rows. The
 * vertical scroll bar's value is the index of the top row, the horizontal one a pixel offset
 * shared with the header; hit testing, paging and painting derive from these and the fixed row
 * height. SetClient only stores the pointer, so Relayout has to follow it, as it does a change of
 * rows or columns. Press, move and release share the drag fields, which tell a click from a drag.
 */
#include "controls/list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace controls {

ListView::ListView(QWidget* parent) : QAbstractScrollArea(parent) {
  header_ = new QHeaderView(Qt::Horizontal, this);
  header_->setModel(&titles_);
  header_->setSectionsClickable(true);
  header_->setStretchLastSection(false);
  header_->setSectionResizeMode(QHeaderView::Fixed);
  QObject::connect(header_, &QHeaderView::sectionClicked, this, [this](int c) {
    if (client_) client_->HeaderClicked(c);
  });
  setFocusPolicy(Qt::StrongFocus);
  Relayout();
}

int ListView::TopRow() const { return verticalScrollBar()->value(); }

void ListView::SetRowHeight(int height) {
  // RowAt, RowsPerPage and paintEvent divide by this height, so it must not become 0.
  row_height_ = std::max(1, height);
  Relayout();
  viewport()->update();
}

int ListView::RowsPerPage() const { return std::max(1, viewport()->height() / row_height_); }

int ListView::RowAt(int y) const {
  if (!client_ || y < 0) return -1;
  // With row 5 on top and 17-pixel rows, y 40 gives 5 + 40 / 17 = 7.
  int row = TopRow() + y / row_height_;
  return row < client_->RowCount() ? row : -1;
}

void ListView::ScrollToRow(int row) {
  if (row < TopRow()) {
    verticalScrollBar()->setValue(row);
  } else if (row >= TopRow() + RowsPerPage()) {
    // Makes the row the last whole one on the page: with 10 rows from row 10, row 25 sets the top
    // to 16.
    verticalScrollBar()->setValue(row - RowsPerPage() + 1);
  }
}

int ListView::HScrollPos() const { return horizontalScrollBar()->value(); }

void ListView::Relayout() {
  int header_height = header_->sizeHint().height();
  // The margins come first because the header's width and both ranges are measured from the
  // viewport they shrink.
  setViewportMargins(0, header_height, 0, 0);
  header_->setGeometry(frameWidth(), frameWidth(), viewport()->width(), header_height);
  int rows = client_ ? client_->RowCount() : 0;
  verticalScrollBar()->setRange(0, std::max(0, rows - RowsPerPage()));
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
  client_->EraseBackground(dc, viewport()->width(), viewport()->height());
  int first = TopRow();
  // Whole rows alone would leave the bottom strip bare: 100 pixels of 17-pixel rows from row 5
  // give 5 + 5 + 1 = 11, past the cut-off row 10. Without rows, last is -1 and PaintRows is
  // skipped.
  int last = std::min(client_->RowCount() - 1, first + viewport()->height() / row_height_ + 1);
  if (last >= first) client_->PaintRows(dc, first, last, -first * row_height_);
  client_->PaintGridLines(dc, -first * row_height_, viewport()->height());
}

namespace {

// Truncates as the RowAt calls do, so point and row agree: y 33.7 becomes 33, in the second
// 17-pixel row, where rounding would give 34 and the third.
wnd::Point ToPoint(const QMouseEvent* e) { return wnd::Point{int(e->position().x()), int(e->position().y())}; }

}  // namespace

void ListView::mousePressEvent(QMouseEvent* e) {
  setFocus();
  if (!client_) return;
  int row = RowAt(int(e->position().y()));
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
  // The release that ends a double click passes here too and counts as a click, since its press
  // never sets dragged_.
  bool clicked = e->button() == Qt::LeftButton && !dragged_;
  drag_row_ = -1;
  dragged_ = false;
  if (client_ && clicked) client_->RowReleased(RowAt(int(e->position().y())), ToPoint(e));
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (client_ && e->button() == Qt::LeftButton) client_->RowDoubleClicked(RowAt(int(e->position().y())), ToPoint(e));
}

void ListView::keyPressEvent(QKeyEvent* e) {
  if (client_ && client_->KeyPressed(e->key(), e->modifiers())) return;
  QAbstractScrollArea::keyPressEvent(e);
}

void ListView::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // The client goes first, so that column widths it changes here are measured by Relayout.
  if (client_) client_->ViewResized(viewport()->width(), viewport()->height());
  Relayout();
}

void ListView::scrollContentsBy(int dx, int) {
  header_->setOffset(HScrollPos());
  if (dx != 0 && client_) client_->HScrolled(HScrollPos());
  viewport()->update();
}

}  // namespace controls
