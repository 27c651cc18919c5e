/*
 * Paints a combo box that cannot be edited in two layers: the style draws the box without text or
 * icon, then PaintField draws the label, over the highlight colour when focused. Editable boxes
 * keep QComboBox's own painting.
 */
#include "wnd/drop_list_combo.h"

#include "wnd/dc.h"

namespace wnd {

DropListComboBox::DropListComboBox(QWidget* parent) : QComboBox(parent) {}

void DropListComboBox::paintEvent(QPaintEvent* e) {
  if (isEditable()) {
    QComboBox::paintEvent(e);
    return;
  }
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  QStyleOptionComboBox frame = opt;
  frame.currentText.clear();
  frame.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, frame);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  PaintField(p, opt, field, hasFocus());
}

void DropListComboBox::PaintField(QStylePainter& p, QStyleOptionComboBox& opt, const QRect& field, bool focused) {
  if (focused) {
    p.fillRect(field, opt.palette.color(QPalette::Highlight));
    const QColor text = opt.palette.color(QPalette::HighlightedText);
    // Covers the roles a style may take the label's colour from.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
      opt.palette.setColor(role, text);
    p.setPen(text);
  } else {
    p.setPen(opt.palette.color(QPalette::Text));
  }
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
  if (focused) {
    p.save();
    Dc dc(&p);
    // QRect::right() is left + width - 1, one short of the edge passed here.
    dc.DrawFocusRect(Rect{field.left(), field.top(), field.left() + field.width(), field.top() + field.height()});
    p.restore();
  }
}

}  // namespace wnd
