// The text boxes: DrawTextBox paints a filled box with one text, understanding
// the exact prefixes "<b>" (bold), then "<c>" (centred) or "<r>" (right); the
// dialogs paint their owner-drawn statics with it. CNewTextCtrl is a label that
// paints itself through DrawTextBox; CTextWnd is a one-line text window with an
// optional 16 x 16 icon and a bold option that the views set while they run
// (it is also the store's CTextWindow). GUI thread of their dialog only.
#ifndef PENNARO_UI_TEXT_WND_H_
#define PENNARO_UI_TEXT_WND_H_

#include <cstdint>
#include <memory>
#include <string>

#include "wnd/dc.h"
#include "wnd/image_list.h"
#include "wnd/window.h"
#include "store/progress_control.h"

void DrawTextBox(wnd::Dc& dc, const wnd::Rect& rect, const std::string& text, wnd::COLORREF fill,
                 wnd::COLORREF text_color, uint32_t alignment, int points, const std::string& face,
                 const wnd::LogFont* font, bool rounded);

class CNewTextCtrl : public wnd::Window {
 public:
  void SetBkColor(wnd::COLORREF c) { fill_ = c; }
  void SetTextColor(wnd::COLORREF c) { text_color_ = c; }
  void DrawItem(wnd::DrawItemStruct& dis) override;

  int PointSize = 8;
  std::string FaceName = "Ms Sans Serif";
  bool Rounded = false;
  uint32_t Alignment = wnd::DT_VCENTER;

 protected:
  // The rounded corners are left unpainted: the parent's background shows there.
  void OnAttached() override;

 private:
  wnd::COLORREF fill_ = wnd::RGB(255, 255, 192);
  wnd::COLORREF text_color_ = 0;
};

class CTextWnd : public wnd::Window, public store::CTextWindow {
 public:
  CTextWnd();

  // Repaints at once, and only when the text changed.
  void SetText(const std::string& text) override;
  std::string GetText() const override { return GetWindowText(); }
  void SetIcon(int index);
  void SetImageList(int bitmap_id);
  uint32_t SetAlignment(uint32_t alignment);
  void SetTextId(uint32_t string_id);
  void SetInt(int32_t value);
  void SetLong(int32_t value);
  void SetDouble(double value, uint32_t alignment, bool no_decimals);
  void SetByteSize(double count);
  void SetBold(bool bold) { bold_ = bold; }
  void SetColors(wnd::COLORREF back, wnd::COLORREF text) {
    back_color_ = back;
    text_color_ = text;
  }
  void SetWrap(bool wrap) { wrap_ = wrap; }

  void DrawItem(wnd::DrawItemStruct& dis) override;
  int repaints() const { return repaints_; }

 private:
  uint32_t alignment_ = 0;
  wnd::COLORREF text_color_;
  wnd::COLORREF back_color_;
  bool bold_ = false;
  std::unique_ptr<wnd::ImageList> images_;
  int icon_ = -1;
  bool wrap_ = false;
  int repaints_ = 0;
};

namespace ui {

// The store's progress display over a progress bar of a dialog.
class ProgressBarControl : public store::CProgressControl {
 public:
  explicit ProgressBarControl(QWidget* progress_bar) : bar_(progress_bar) {}
  void SetRange(int32_t lower, int32_t upper) override;
  void SetPos(int32_t position) override;
  int32_t GetPos() const override;

 private:
  QWidget* bar_;
};

}  // namespace ui

#endif  // PENNARO_UI_TEXT_WND_H_
