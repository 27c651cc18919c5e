// CHtmlTextCtrl: the small markup label (headings, one-line captions with one
// clickable link, an optional 32 x 32 icon at its left). Its text is the window
// text. A click on the link reaches the parent as the button's click; a press
// anywhere else is swallowed. GUI thread of its dialog only.
#ifndef PENNARO_UI_HTML_TEXT_CTRL_H_
#define PENNARO_UI_HTML_TEXT_CTRL_H_

#include <QCursor>

#include <memory>
#include <string>

#include "wnd/image_list.h"
#include "wnd/window.h"
#include "ui/html_text_layout.h"

class CHtmlTextCtrl : public wnd::Window {
 public:
  CHtmlTextCtrl();

  // Owners assign these before the first paint.
  int IconIndex = -1;
  unsigned BitmapId = 0;
  wnd::COLORREF BackColor = 0xFFFFFF;
  wnd::COLORREF TextColor = 0;
  wnd::COLORREF LinkColor;
  wnd::COLORREF LineColor;
  bool AlignBottom = false;
  bool CenterVertically = false;
  bool GradientBackground = false;

  void DrawItem(wnd::DrawItemStruct& dis) override;
  // Lays out the window text in rect and paints it unless measure_only; the
  // height of the laid-out text.
  int RenderText(wnd::Dc& dc, const wnd::Rect& rect, bool measure_only);
  bool HitTestLink(int x, int y) const;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;

  const wnd::Rect& link_rect() const { return link_; }
  int line_height() const { return line_height_; }
  int cached_height() const { return cached_height_; }

 protected:
  void OnDestroy() override;

 private:
  std::unique_ptr<wnd::ImageList> images_;
  wnd::Rect link_;
  int line_height_ = 10;
  bool have_cursor_ = false;
  QCursor hand_;
  int cached_height_ = 0;
  std::string cached_text_;
};

#endif  // PENNARO_UI_HTML_TEXT_CTRL_H_
