/*
 * Steps through prepared pictures, one per paint. AddFrame flattens a bitmap onto the background
 * colour into the next slot, OnTimer merely invalidates, and Paint advances current_ before
 * drawing, so the timer itself holds no frame state. running_ tells Stop whether there is a timer
 * to kill.
 */
#include "controls/animate_ctrl.h"

#include <QPainter>
#include <QWidget>

#include "controls/control_bitmap.h"

namespace controls {

int NextAnimationFrame(int current, int count) {
  if (count <= 0) return 0;
  const int next = current + 1;
  return next >= count ? 0 : next;
}

bool CMyAnimateCtrl::AddFrame(int bitmap_id) {
  if (count_ >= kMaxAnimationFrames) return false;
  const QImage picture = LoadControlBitmap(bitmap_id);
  if (picture.isNull()) return false;
  size_ = wnd::Size{picture.width(), picture.height()};
  // White is the pictures' transparent colour: it becomes the background.
  QImage frame(picture.size(), QImage::Format_RGB32);
  // The colour is baked in here; changing BackColor later leaves the frames already added as they
  // are.
  frame.fill(wnd::ToQColor(BackColor));
  {
    QPainter p(&frame);
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
      for (int x = 0; x < masked.width(); ++x) {
        // Only exact white counts, whatever its alpha; alpha 0 lets the fill show through.
        if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = 0;
      }
    }
    p.drawImage(0, 0, masked);
  }
  frames_[size_t(count_++)] = CNewBitmap(std::move(frame));
  return true;
}

void CMyAnimateCtrl::SizeToFrame() {
  if (!HasWindow() || (size_.cx == 0 && size_.cy == 0)) return;
  widget()->resize(size_.cx, size_.cy);
  Invalidate();
}

bool CMyAnimateCtrl::Start() {
  // Stopping first leaves running_ false if SetTimer then fails.
  Stop();
  if (!SetTimer(kAnimationTimerId, kAnimationIntervalMs)) return false;
  running_ = true;
  return true;
}

bool CMyAnimateCtrl::Stop() {
  if (running_) KillTimer(kAnimationTimerId);
  running_ = false;
  return true;
}

void CMyAnimateCtrl::Paint(wnd::Dc& dc) {
  current_ = NextAnimationFrame(current_, count_);
  if (count_ == 0) return;
  frames_[size_t(current_)].DrawStretched(dc, wnd::Rect{0, 0, size_.cx, size_.cy});
}

void CMyAnimateCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc);
}

intptr_t CMyAnimateCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // Reports the background as erased, so it is not wiped between two frames.
  if (msg == wnd::WM_ERASEBKGND) return 1;
  return Window::WindowProc(msg, wparam, lparam);
}

void CMyAnimateCtrl::OnTimer(uint32_t id) {
  if (id == kAnimationTimerId) Invalidate();
}

void CMyAnimateCtrl::OnDestroy() { running_ = false; }

}  // namespace controls
