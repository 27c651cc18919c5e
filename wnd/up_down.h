// The up-down control ("msctls_updown32"): two arrow buttons, stacked, or side
// by side with UDS_HORZ, and a position inside a range. A press on an arrow
// (repeating while it is held) or, with UDS_ARROWKEYS, an arrow key while the
// control has the focus first asks the parent: WM_NOTIFY with UDN_DELTAPOS and
// an NmUpDown of the current position and the proposed change. The parent may
// change the delta, or refuse the step by answering non-zero. Then the position
// moves by the delta, held at the ends of the range or, with UDS_WRAP, going
// round to the other end. The parent is asked also at an end of the range, so
// a control that only reports steps keeps stepping either way.
// As on Windows the default range runs from 100 (minimum) to 0 (maximum) with
// the position 0, and the arrow towards the maximum (up, or right) proposes +1
// when the maximum is at least the minimum, else -1: with the default range the
// up or right arrow proposes -1 and the down or left arrow +1.
// One that takes the arrow keys takes the focus (by Tab with WS_TABSTOP) and
// shows it as a frame in the highlight colour round its arrows.
// GUI thread only.
#ifndef PENNARO_WND_UP_DOWN_H_
#define PENNARO_WND_UP_DOWN_H_

#include <QWidget>

#include <cstdint>

#include "wnd/window.h"

class QToolButton;

namespace wnd {

// The notification of an up-down control (WM_NOTIFY, lParam points at it).
inline constexpr int UDN_DELTAPOS = -722;
struct NmUpDown {
  NmHdr hdr;
  int pos = 0;    // the position before the step
  int delta = 0;  // the proposed change; the parent may change it
};

class UpDownWidget : public QWidget {
 public:
  // style: the control's UDS_ bits (the layout follows UDS_HORZ).
  UpDownWidget(uint32_t style, QWidget* parent);

  // min and max in either order; the position is brought into the range.
  void SetRange32(int min, int max);
  int min() const { return min_; }
  int max() const { return max_; }
  // Sets the position, held inside the range; returns the old one.
  int SetPos32(int pos);
  int GetPos32() const { return pos_; }

  // The arrow towards the maximum (up, or right) and the other one.
  QToolButton* up_arrow() const { return up_; }
  QToolButton* down_arrow() const { return down_; }

  // One step as a press on an arrow gives it.
  void Step(bool towards_max);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  int Clamp(int v) const;
  // The width of the focus frame.
  static constexpr int kFocusFrame = 2;

  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  int min_ = 100;
  int max_ = 0;
  int pos_ = 0;
};

}  // namespace wnd

#endif  // PENNARO_WND_UP_DOWN_H_
