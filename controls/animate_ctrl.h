// CMyAnimateCtrl shows a looping sequence of up to kMaxAnimationFrames
// bitmaps while a long operation runs. Start sets a 200 ms timer of the GUI
// thread that invalidates the control; every paint, also one the system asks
// for while stopped, shows the next frame, stretched to the frame size (the
// size of the last picture added). The first paint shows frame 1, so n frames
// run 1, 2, ..., n - 1, 0, 1, ... White pixels of a picture show the
// background colour. Painting without frames draws nothing.
//
// Attach: construct, Attach (or SubclassDlgItem) to the layer's owner-drawn
// widget, AddFrame for each picture, SizeToFrame, Start; destroying the
// widget stops the timer. GUI thread only.
#ifndef PENNARO_CONTROLS_ANIMATE_CTRL_H_
#define PENNARO_CONTROLS_ANIMATE_CTRL_H_

#include <array>

#include "wnd/dc.h"
#include "wnd/window.h"
#include "ui/new_bitmap.h"

namespace controls {

using wnd::COLORREF;

inline constexpr int kMaxAnimationFrames = 20;
inline constexpr int kAnimationIntervalMs = 200;
inline constexpr uint32_t kAnimationTimerId = 1;

// The frame a paint shows after current, of count frames (0 without frames).
int NextAnimationFrame(int current, int count);

class CMyAnimateCtrl : public wnd::Window {
 public:
  COLORREF BackColor = wnd::RGB(255, 255, 255);

  // False when kMaxAnimationFrames frames exist or the bitmap is missing.
  bool AddFrame(int bitmap_id);
  void SizeToFrame();
  // Stops a running animation first; false without a window.
  bool Start();
  bool Stop();
  bool IsRunning() const { return running_; }

  int frame_count() const { return count_; }
  int current_frame() const { return current_; }
  wnd::Size frame_size() const { return size_; }

  void Paint(wnd::Dc& dc);

  void DrawItem(wnd::DrawItemStruct& dis) override;
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnTimer(uint32_t id) override;
  void OnDestroy() override;

 private:
  std::array<CNewBitmap, kMaxAnimationFrames> frames_;
  int count_ = 0;
  int current_ = 0;
  bool running_ = false;
  wnd::Size size_;
};

}  // namespace controls

#endif  // PENNARO_CONTROLS_ANIMATE_CTRL_H_
