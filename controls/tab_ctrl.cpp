/*
 * Draws a strip of tabs from one text, its captions divided by '|', and lets the mouse, the arrow
 * keys and the page keys change the selection. A new text or size only marks the layout as
 * pending; the next Paint measures the captions and stores the rectangles, and until then hit
 * testing finds no tab. Keys go through SelectByKey, which also informs the parent, while
 * SetCurSel only stores the index and redraws. The page keys arrive through an event filter on the
 * whole application, since the focus may be in another control of the dialog.
 */
#include "controls/tab_ctrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "wnd/resources.h"
#include "text/lang_string.h"
#include "ui/color_table.h"
#include "ui/draw_gradient.h"

namespace controls {

namespace {

wnd::LogFont NormalFont() { return wnd::PointFont("MS Shell Dlg", 8); }

wnd::LogFont BoldFont() {
  wnd::LogFont f = NormalFont();
  f.weight = 700;
  return f;
}

// Takes the page keys wherever the focus is in the strip's dialog: the key
// goes to the focused control, which may be any of the dialog's. It lives as
// a child of the strip's widget and asks for the strip at each key, so it
// outlives neither.
class PageKeyFilter : public QObject {
 public:
  // Qt removes a filter when its object is destroyed, so nothing has to be uninstalled.
  explicit PageKeyFilter(QWidget* strip) : QObject(strip), strip_(strip) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* obj, QEvent* e) override {
    // Qt sends ShortcutOverride before KeyPress. Accepting the first makes the key arrive as a
    // normal key press instead of firing a shortcut.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    QWidget* focus = QApplication::focusWidget();
    // Once, where the key arrives: not again as it travels up to the parents.
    if (!focus || obj != focus || !strip_) return false;
    const auto* key = static_cast<QKeyEvent*>(e);
    const int step = PageKeyStep(key->key(), key->modifiers());
    QWidget* dialog = strip_->parentWidget();
    if (step == 0 || !dialog || !strip_->isVisible() || !strip_->isEnabled()) return false;
    // The filter sees the keys of every window in the program; those outside the strip's own
    // dialog pass on.
    if (focus != dialog && !dialog->isAncestorOf(focus)) return false;
    auto* tabs = dynamic_cast<CMyTabCtrl*>(wnd::WindowFromWidget(strip_));
    if (!tabs) return false;
    // Claimed, so that no shortcut of the window takes the key first.
    e->accept();
    // The step is taken on KeyPress alone, or the two events would move the selection by two tabs.
    if (e->type() == QEvent::KeyPress) tabs->SelectByKey(StepTab(tabs->GetCurSel(), step, tabs->GetItemCount()));
    return true;
  }

 private:
  QPointer<QWidget> strip_;
};

}  // namespace

int PageKeyStep(int qt_key, Qt::KeyboardModifiers modifiers) {
  // Keys on the number pad carry an extra modifier, which would make the comparison below fail.
  const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
  const bool shift = mods & Qt::ShiftModifier;
  // Control must be held, with or without Shift; with Alt as well, the key is not a page key.
  if ((mods & ~Qt::ShiftModifier) != Qt::ControlModifier) return 0;
  switch (qt_key) {
    case Qt::Key_Tab: return shift ? -1 : 1;
    // Qt usually reports Shift+Tab as a key of its own, so both forms step back.
    case Qt::Key_Backtab: return -1;
    case Qt::Key_PageDown: return shift ? 0 : 1;
    case Qt::Key_PageUp: return shift ? 0 : -1;
    default: return 0;
  }
}

int StepTab(int selected, int step, int count) {
  if (count <= 0) return selected;
  // Without a valid selection, stepping forward starts at the first tab and stepping back at the
  // last.
  if (selected < 0 || selected >= count) return step > 0 ? 0 : count - 1;
  // The remainder of a negative number is negative in C++, hence the added count: from tab 0 of 3
  // a step back gives -1, then 2.
  return ((selected + step) % count + count) % count;
}

TabLayout LayOutTabs(std::string_view text, const wnd::Rect& client, const TabMeasureFn& measure) {
  TabLayout out;
  int x = client.left + 16;
  size_t start = 0;
  // Empty pieces are skipped and use up no index, so "A||B" gives tabs 0 and 1. After the last
  // piece start is one past the text's length, which ends the loop.
  while (start <= text.size() && out.count < kMaxTabs) {
    size_t end = text.find('|', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;
    const wnd::Size size = measure(piece);
    const int i = out.count++;
    out.captions[size_t(i)] = std::string(piece);
    // For a caption of 30 x 13 in a client area 30 high, the first tab runs from 16 to 66 across
    // and from 9 to 29 down; the next one starts at 66.
    out.rects[size_t(i)] = wnd::Rect{x, client.bottom - size.cy - 8, x + size.cx + 20, client.bottom - 1};
    x = out.rects[size_t(i)].right;
  }
  return out;
}

int HitTestTabs(const TabLayout& layout, int x, int y) {
  for (int i = 0; i < layout.count; ++i) {
    if (layout.rects[size_t(i)].Contains(x, y)) return i;
  }
  return -1;
}

CMyTabCtrl::CMyTabCtrl()
    : TabColor(GetColor(ui::ColorSlot::kTabFill)),
      TextColor(GetColor(ui::ColorSlot::kTabText)),
      BkColor(GetColor(ui::ColorSlot::kViewBack)),
      SelTextColor(GetColor(ui::ColorSlot::kViewText)),
      SeparatorColor(GetColor(ui::ColorSlot::kTabSeparator)),
      OutlineColor(GetColor(ui::ColorSlot::kTabOutline)) {
  // Without the program's cursor the system's hand stands in.
  if (!wnd::LoadCursorResource(GetBitmapId(0), &hand_)) hand_ = QCursor(Qt::PointingHandCursor);
}

std::string CMyTabCtrl::CaptionsText() const { return HasWindow() ? GetWindowText() : text_; }

void CMyTabCtrl::RedrawNow() {
  Invalidate();
  UpdateWindow();
}

void CMyTabCtrl::SetCaptionsText(std::string_view text) {
  // An empty text is ignored and the old captions stay.
  if (text.empty()) return;
  text_ = std::string(text);
  SetWindowText(text);
  // Set before the redraw, which would otherwise paint the old rectangles.
  layout_pending_ = true;
  if (HasWindow()) RedrawNow();
}

void CMyTabCtrl::SetCaptions(uint32_t string_id) { SetCaptionsText(text::LangText(string_id)); }

void CMyTabCtrl::SetCurSel(int index) {
  if (index == selected_) return;
  // The index is stored unchecked; Paint treats one outside the tabs as no selection.
  selected_ = index;
  if (HasWindow()) RedrawNow();
}

void CMyTabCtrl::SetTabColor(int index, COLORREF color) {
  // 0 means no colour of its own, and Paint then uses TabColor. The change shows at the next
  // painting.
  if (index >= 0 && index < kMaxTabs) tab_colors_[size_t(index)] = color;
}

int CMyTabCtrl::HitTest(int x, int y) const {
  // Until the next Paint the rectangles may belong to an older text or size.
  if (layout_pending_ || layout_.count == 0) return -1;
  return HitTestTabs(layout_, x, y);
}

int CMyTabCtrl::GetItemCount() const {
  if (!layout_pending_) return layout_.count;
  // Before the first painting there is no Dc to measure with. The number of tabs doesn't depend on
  // their size, so zero sizes will do.
  return LayOutTabs(CaptionsText(), wnd::Rect{}, [](std::string_view) { return wnd::Size{}; }).count;
}

void CMyTabCtrl::SelectByKey(int index) {
  // The arrow keys stop at both ends because of this check; the page keys wrap round in StepTab
  // before they get here.
  if (index < 0 || index >= GetItemCount() || index == selected_) return;
  // Selected first, so a parent that asks for the selection while handling the message gets the
  // new one.
  SetCurSel(index);
  if (QWidget* parent = GetParent()) {
    wnd::SendMessage(parent, wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(GetDlgCtrlID()), wnd::BN_CLICKED),
                     reinterpret_cast<intptr_t>(widget()));
  }
}

void CMyTabCtrl::OnAttached() { new PageKeyFilter(widget()); }

void CMyTabCtrl::OnKeyDown(uint32_t vk, uint32_t repeat, uint32_t flags) {
  switch (vk) {
    case wnd::VK_LEFT:
    case wnd::VK_UP:
      SelectByKey(selected_ - 1);
      return;
    case wnd::VK_RIGHT:
    case wnd::VK_DOWN:
      SelectByKey(selected_ + 1);
      return;
    default:
      Window::OnKeyDown(vk, repeat, flags);
  }
}

void CMyTabCtrl::Paint(wnd::Dc& dc, const wnd::Rect& client, bool focused) {
  const int saved = dc.SaveDC();
  dc.FillSolidRect(client, BkColor);
  // All captions are measured in bold, the font of the selected tab, so the tabs keep their places
  // when the selection changes. The font has to be selected before the layout.
  dc.SelectFont(BoldFont());
  if (layout_pending_) {
    layout_ = LayOutTabs(CaptionsText(), client, [&dc](std::string_view t) { return dc.GetTextExtent(t); });
    layout_pending_ = false;
  }
  if (layout_.count == 0) {
    dc.RestoreDC(saved);
    return;
  }
  // A selection outside the tabs (set by a caller) draws no tab as selected.
  const int sel = selected_ >= 0 && selected_ < layout_.count ? selected_ : -1;
  const int b = client.bottom - 1;
  dc.SelectPen(wnd::SolidPen(OutlineColor));
  dc.MoveTo(client.left, b);
  // The base line goes up and around the selected tab and leaves its bottom open; without a
  // selection it runs straight through.
  if (sel >= 0) {
    const wnd::Rect& s = layout_.rects[size_t(sel)];
    dc.LineTo(s.left, b);
    dc.LineTo(s.left, s.top - 2);
    dc.LineTo(s.right - 1, s.top - 2);
    dc.LineTo(s.right - 1, b);
  }
  dc.LineTo(client.right - 1, b);

  dc.SelectPen(wnd::SolidPen(SeparatorColor));
  dc.SetBkMode(wnd::TRANSPARENT);
  const uint32_t caption_flags = wnd::DT_SINGLELINE | wnd::DT_VCENTER | wnd::DT_LEFT | wnd::DT_NOPREFIX;
  for (int i = 0; i < layout_.count; ++i) {
    const wnd::Rect& r = layout_.rects[size_t(i)];
    const COLORREF own = tab_colors_[size_t(i)];
    if (i != sel) {
      if (own != 0 && GradientEndColor != 0) DrawGradient(dc, r, own, GradientEndColor, 0);
      else dc.FillSolidRect(r, own != 0 ? own : TabColor);
      // The separator stands at a tab's left edge. The first tab needs none, and beside the
      // selected tab the outline does its work: with tab 1 of 4 selected, only tab 3 gets one.
      if (i != 0 && i != sel + 1) {
        dc.MoveTo(r.left, b - 2);
        dc.LineTo(r.left, r.top + 1);
      }
    } else {
      // Inside the outline on three sides and down to the strip's lower edge, so the tab runs into
      // the page below it.
      const wnd::Rect area{r.left + 1, r.top - 1, r.right - 1, r.bottom + 1};
      if (own != 0 && GradientEndColor != 0) DrawGradient(dc, area, own, GradientEndColor, 0);
      else if (own != 0) dc.FillSolidRect(area, own);
      else if (GradientEndColor != 0) dc.FillSolidRect(area, GradientEndColor);
    }
    dc.SelectFont(i == sel ? BoldFont() : NormalFont());
    dc.SetTextColor(i == sel ? SelTextColor : TextColor);
    dc.DrawText(layout_.captions[size_t(i)], wnd::Rect{r.left + 8, r.top, r.right, r.bottom - 2}, caption_flags);
  }
  if (focused && sel >= 0) {
    const wnd::Rect& r = layout_.rects[size_t(sel)];
    dc.DrawFocusRect(wnd::Rect{r.left + 3, r.top, r.right - 3, r.bottom - 1});
  }
  dc.RestoreDC(saved);
}

void CMyTabCtrl::Render(QImage* image) {
  wnd::Dc dc(image);
  Paint(dc, wnd::Rect{0, 0, image->width(), image->height()});
}

void CMyTabCtrl::DrawItem(wnd::DrawItemStruct& dis) {
  if (dis.dc) Paint(*dis.dc, dis.rect, dis.item_state & wnd::ODS_FOCUS);
}

intptr_t CMyTabCtrl::WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // Everything is painted in DrawItem; erasing first would only flicker.
  if (msg == wnd::WM_ERASEBKGND) return 1;
  // Without this a dialog would use the arrow keys to move between its controls.
  if (msg == wnd::WM_GETDLGCODE) return wnd::DLGC_WANTARROWS;
  return Window::WindowProc(msg, wparam, lparam);
}

void CMyTabCtrl::OnSize(int cx, int cy) {
  Window::OnSize(cx, cy);
  // The rectangles are measured from the lower edge, so a new height makes them wrong.
  layout_pending_ = true;
}

void CMyTabCtrl::OnLButtonDown(uint32_t flags, wnd::Point pt) {
  const int hit = HitTest(pt.x, pt.y);
  if (hit >= 0 && hit != selected_) SetCurSel(hit);
  // The click goes to the parent in every case, also on the selected tab.
  Window::OnLButtonDown(flags, pt);
}

void CMyTabCtrl::OnMouseMove(uint32_t flags, wnd::Point pt) {
  const int hit = HitTest(pt.x, pt.y);
  // The hand shows only where a click would change the selection.
  if (hit >= 0 && hit != selected_) SetCursor(hand_);
  Window::OnMouseMove(flags, pt);
}

}  // namespace controls
