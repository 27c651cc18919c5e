// DropListComboBox is a drop-down list combo box (CBS_DROPDOWNLIST) whose
// closed field shows the focus as Windows draws it: while the box has the
// focus, the shown item stands in the highlight text colour on the highlight
// colour inside a dotted rectangle, however the focus came (Qt's styles mark
// a combo box only after a key moved the focus, so one that gets a dialog's
// first focus would show none). An editable box paints as Qt's does. A
// subclass that paints the item itself overrides PaintField. GUI thread only.
#ifndef PENNARO_WND_DROP_LIST_COMBO_H_
#define PENNARO_WND_DROP_LIST_COMBO_H_

#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace wnd {

class DropListComboBox : public QComboBox {
 public:
  explicit DropListComboBox(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
  // Paints the current item into field (the box's frame and button are
  // drawn); focused while the box has the focus.
  virtual void PaintField(QStylePainter& p, QStyleOptionComboBox& opt, const QRect& field, bool focused);
};

}  // namespace wnd

#endif  // PENNARO_WND_DROP_LIST_COMBO_H_
