// ListView is the widget a template's list view becomes: a scroll area on Qt's
// item views with a header (QHeaderView over a title model) and rows of a fixed
// height that its client paints through the drawing wrapper. The widget owns
// no row data; its client (the list control) holds the ListModel and answers
// paint, click, key, size and scroll events. GUI thread only.
#ifndef PENNARO_CONTROLS_LIST_VIEW_H_
#define PENNARO_CONTROLS_LIST_VIEW_H_

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QStandardItemModel>

#include "platform/qt/dc.h"

namespace controls {

class ListViewClient {
 public:
  virtual ~ListViewClient() = default;
  // Paints rows first..last (inclusive) with row 0 of the view at y = top.
  virtual void PaintRows(wnd::Dc& dc, int first, int last, int top) = 0;
  virtual void RowPressed(int row, Qt::KeyboardModifiers mods, bool right) = 0;
  virtual void HeaderClicked(int column) = 0;
  virtual bool KeyPressed(int key) = 0;
  virtual void ViewResized(int width, int height) = 0;
  virtual void HScrolled(int pos) = 0;
  virtual int RowCount() const = 0;
};

class ListView : public QAbstractScrollArea {
 public:
  explicit ListView(QWidget* parent = nullptr);

  void SetClient(ListViewClient* client) { client_ = client; }
  QHeaderView* header() const { return header_; }
  QStandardItemModel* titles() { return &titles_; }
  int RowHeight() const { return row_height_; }
  int TopRow() const;
  int RowsPerPage() const;
  // The row at a viewport y, or -1.
  int RowAt(int y) const;
  void ScrollToRow(int row);
  int HScrollPos() const;
  // Header, scroll ranges and viewport after a change of rows or columns.
  void Relayout();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  ListViewClient* client_ = nullptr;
  QStandardItemModel titles_;
  QHeaderView* header_ = nullptr;
  int row_height_ = 17;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_LIST_VIEW_H_
