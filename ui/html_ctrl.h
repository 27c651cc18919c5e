// CNewHtmlCtrl: the markup view with a vertical scroll bar. It lays the whole
// window text out once into a page image of the text's full height (at least
// the client height) and shows the part at the scroll position; ordinary
// repaints and scrolling only copy from the page. Web and mail links open
// through mail_link.h; a click on a button region or outside every region
// reaches the parent as the button's click. Print puts a text on one portrait
// page at 12 points through the printer object (ui/printer.h).
// A text taller than the view scrolls by its scroll bar, by the wheel (three
// lines a notch) and, while the view has the focus, by keys: Up and Down a
// line, Page Up and Page Down a view less a line, Home and End to the ends.
// The view takes the focus by a click, and by Tab when its template gives it
// WS_TABSTOP; it then shows a focus frame. Return and Escape stay the
// dialog's. GUI thread of its dialog only.
#ifndef PENNARO_UI_HTML_CTRL_H_
#define PENNARO_UI_HTML_CTRL_H_

#include <QCursor>
#include <QImage>

#include <algorithm>
#include <memory>
#include <string>

#include "wnd/image_list.h"
#include "wnd/window.h"
#include "ui/html_page_layout.h"

class CNewHtmlCtrl : public wnd::Window {
 public:
  // The tallest page the view renders; text below it is cut off.
  static constexpr int kMaxPageHeight = 30000;

  CNewHtmlCtrl();

  bool SubclassWithScrollBar(int id, QWidget* parent);
  void SetBkColor(wnd::COLORREF color);
  void SetImageList(int bitmap_id, int image_size);
  void SetHeadingBitmap(const QImage& image) { heading_ = image; valid_ = false; }
  int GetTextHeight();
  wnd::Rect GetContentRect() const;

  void DrawItem(wnd::DrawItemStruct& dis) override;
  void Render(const wnd::Rect& rect, const std::string& text);
  // Lays text out over the printer's page and prints it as one page, named
  // "Text". False when the job or its page cannot start; the screen's page
  // and scroll state stay as they were.
  bool Print(const std::string& text);
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnVScroll(int code, int pos) override;
  void OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) override;
  bool OnMouseWheel(uint32_t flags, int delta, wnd::Point screen_pt) override;
  void OnSize(int cx, int cy) override;
  void OnMouseMove(uint32_t flags, wnd::Point pt) override;
  void OnLButtonDown(uint32_t flags, wnd::Point pt) override;

  int scroll_pos() const { return scroll_pos_; }
  int scroll_max() const { return scroll_max_; }
  int base_line_height() const { return layout_.base_line_height; }
  const ui::HtmlPageLayout& layout() const { return layout_; }
  const QImage& page() const { return page_; }

 protected:
  void OnDestroy() override;

 private:
  ui::HtmlPageLayout Lay(const wnd::Rect& rect, const std::string& text);
  ui::HtmlPageLayout Lay(wnd::Dc& dc, const wnd::Rect& rect, const std::string& text, int points);
  void Paint(wnd::Dc& dc, const ui::HtmlPageLayout& layout, const wnd::Rect& rect);
  void UpdateScrollBar();
  // Moves the scroll position to p, held within the range; repaints when it
  // changed.
  void ScrollTo(int p);
  int LineStep() const { return std::max(1, layout_.base_line_height); }
  int HitTest(wnd::Point pt) const;

  int image_size_ = 16;
  std::unique_ptr<wnd::ImageList> images_;
  QImage page_;
  QImage heading_;
  bool valid_ = false;
  std::string cached_text_;
  int scroll_pos_ = 0;
  int scroll_max_ = 0;
  wnd::Rect page_rect_;
  wnd::COLORREF back_color_ = 0xFFFFFF;
  ui::HtmlPageLayout layout_;
  bool have_cursor_ = false;
  QCursor hand_;
};

#endif  // PENNARO_UI_HTML_CTRL_H_
