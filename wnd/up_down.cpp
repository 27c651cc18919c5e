/*
 * Turns arrow clicks and arrow keys into steps of a position that stays inside a range whose ends
 * may come in either order. Both inputs end in Step, which asks the parent first and moves the
 * position afterwards. Setting the range or the position directly clamps at once and tells nobody.
 * The constructor uses its style argument only for layout and focus; wrapping and key handling
 * read the style stored on the widget when they are needed.
 */
#include "wnd/up_down.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

#include "wnd/window.h"

namespace wnd {

UpDownWidget::UpDownWidget(uint32_t style, QWidget* parent) : QWidget(parent) {
  const bool horizontal = style & UDS_HORZ;
  auto* layout = new QBoxLayout(horizontal ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The arrow towards the maximum is added first, which puts it on top in the vertical layout and
  // on the right in the RightToLeft one.
  for (bool towards_max : {true, false}) {
    auto* arrow = new QToolButton(this);
    arrow->setArrowType(horizontal ? (towards_max ? Qt::RightArrow : Qt::LeftArrow)
                                   : (towards_max ? Qt::UpArrow : Qt::DownArrow));
    arrow->setAutoRepeat(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(arrow);
    (towards_max ? up_ : down_) = arrow;
    QObject::connect(arrow, &QToolButton::clicked, this, [this, towards_max] { Step(towards_max); });
  }
  const bool keys = style & UDS_ARROWKEYS;
  setFocusPolicy(keys ? Qt::StrongFocus : Qt::NoFocus);
  // Room for the focus frame round the arrows.
  if (keys) layout->setContentsMargins(kFocusFrame, kFocusFrame, kFocusFrame, kFocusFrame);
}

int UpDownWidget::Clamp(int v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

void UpDownWidget::SetRange32(int min, int max) {
  min_ = min;
  max_ = max;
  pos_ = Clamp(pos_);
}

int UpDownWidget::SetPos32(int pos) {
  const int old = pos_;
  pos_ = Clamp(pos);
  return old;
}

// With no parent, or a parent that answers 0, the step goes ahead.
void UpDownWidget::Step(bool towards_max) {
  const int direction = max_ >= min_ ? 1 : -1;
  NmUpDown nm;
  nm.hdr = NmHdr{this, uintptr_t(GetDlgCtrlID(this)), UDN_DELTAPOS};
  nm.pos = pos_;
  nm.delta = towards_max ? direction : -direction;
  if (QWidget* parent = parentWidget()) {
    // The parent's handler may destroy this control; nothing of it is touched then.
    QPointer<UpDownWidget> alive(this);
    if (SendMessage(parent, WM_NOTIFY, nm.hdr.id_from, reinterpret_cast<intptr_t>(&nm)) != 0) return;
    if (!alive) return;
  }
  // Range and position are read after the parent has answered, so changes its handler made to them
  // count.
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  const bool wrap = GetStyle(this) & UDS_WRAP;
  // The parent may put any int into delta, so the sum is formed in 64 bits. Wrapping lands on the
  // opposite end without carrying a remainder: in 0..3, position 2 with delta 5 gives 0.
  const int64_t moved = int64_t(pos_) + nm.delta;
  if (moved > hi) {
    pos_ = wrap ? lo : hi;
  } else if (moved < lo) {
    pos_ = wrap ? hi : lo;
  } else {
    pos_ = int(moved);
  }
}

void UpDownWidget::keyPressEvent(QKeyEvent* e) {
  if (GetStyle(this) & UDS_ARROWKEYS) {
    switch (e->key()) {
      case Qt::Key_Up:
      case Qt::Key_Right:
        Step(true);
        return;
      case Qt::Key_Down:
      case Qt::Key_Left:
        Step(false);
        return;
      default:
        break;
    }
  }
  QWidget::keyPressEvent(e);
}

void UpDownWidget::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter p(this);
  const QColor c = palette().color(QPalette::Highlight);
  const int w = width(), h = height(), f = kFocusFrame;
  // The side strips start below the top one and end above the bottom one, so no corner is painted
  // twice.
  p.fillRect(0, 0, w, f, c);
  p.fillRect(0, h - f, w, f, c);
  p.fillRect(0, f, f, h - 2 * f, c);
  p.fillRect(w - f, f, f, h - 2 * f, c);
}

void UpDownWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  update();
}

void UpDownWidget::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

}  // namespace wnd
