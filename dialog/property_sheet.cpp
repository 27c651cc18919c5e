/*
 * Lays out, builds and runs a modal window of tabbed pages. DoModal measures the page templates,
 * writes a dialog script from the result and runs the base dialog on it; OnInitDialog then adds
 * the row of tabs, the hover buttons and the shortcuts. Tab clicks and shortcuts go through
 * SetActivePage, which asks the page in front before ShowPage swaps it. page_rect_ has to be set
 * before the first ShowPage, and active_ is -1 until a page is shown and again after DoModal.
 */
#include "dialog/property_sheet.h"

#include <QShortcut>

#include <algorithm>
#include <new>

#include "controls/new_button_ctrl2.h"
#include "controls/tab_ctrl.h"
#include "dialog/convert_controls.h"
#include "wnd/resources.h"
#include "wnd/tab_order.h"
#include "text/lang_string.h"
#include "ui/color_table.h"

namespace dialog {

namespace {

using namespace wnd;

// Dialog units of the layout.
constexpr int kMargin = 4;
constexpr int kTabHeight = 14;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

struct SheetLayout {
  int cx = 0, cy = 0;  // the sheet's client area
  Rect tabs;           // dialog units
  Rect page;
  Rect ok;
  Rect cancel;
};

Rect Units(int x, int y, int cx, int cy) { return Rect{x, y, x + cx, y + cy}; }

// Pages of 200 x 100, 180 x 120 and 150 x 60 give a page area of 200 x 120 at 4,18, Cancel at
// 154,142, OK at 100,142 and a client area of 208 x 160.
SheetLayout LayOut(const std::vector<CBgPropertyPage*>& pages) {
  // Wide enough for both buttons and their gap, 104 units, when the pages are narrower or their
  // templates are not found.
  int page_cx = 2 * kButtonWidth + 4;
  int page_cy = 0;
  for (const CBgPropertyPage* p : pages) {
    if (const DialogTemplate* t = FindDialogTemplate(p->template_id())) {
      page_cx = std::max(page_cx, t->cx);
      page_cy = std::max(page_cy, t->cy);
    }
  }
  SheetLayout l;
  l.tabs = Units(kMargin, kMargin, page_cx, kTabHeight);
  l.page = Units(kMargin, l.tabs.bottom, page_cx, page_cy);
  const int buttons_y = l.page.bottom + kMargin;
  l.cancel = Units(l.page.right - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight);
  l.ok = Units(l.cancel.left - 4 - kButtonWidth, buttons_y, kButtonWidth, kButtonHeight);
  l.cx = page_cx + 2 * kMargin;
  l.cy = l.ok.bottom + kMargin;
  return l;
}

std::string Control(const char* text, int id, const char* style, const Rect& r) {
  return "    CONTROL \"" + std::string(text) + "\"," + std::to_string(id) + ",\"Button\"," + style + "," +
         std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.Width()) + "," +
         std::to_string(r.Height()) + "\n";
}

// By its edges, so that rectangles that meet in units meet in pixels.
Rect Pixels(const Rect& units) {
  return Rect{DluToPixelsX(units.left), DluToPixelsY(units.top), DluToPixelsX(units.right),
              DluToPixelsY(units.bottom)};
}

std::string Translated(const std::string& text) {
  return text::IsTranslating() ? GetTranslation().Translate(text, CurrentLanguage(-1)) : text;
}

}  // namespace

CBgPropertySheet::CBgPropertySheet(uint32_t caption_id, QWidget* parent, int first_page)
    : CBgPropertySheet(text::LangText(caption_id), parent, first_page) {}

CBgPropertySheet::CBgPropertySheet(std::string caption, QWidget* parent, int first_page)
    : wnd::Dialog(kSheetTemplateId, parent),
      BackColor(GetColor(ui::ColorSlot::kSheetBack)),
      caption_(std::move(caption)),
      first_page_(first_page) {}

// The position in pages_ is the tab index. Pages have to be added before DoModal, which sizes the
// window and builds the tabs from this list.
void CBgPropertySheet::AddPage(CBgPropertyPage* page) {
  if (!page) return;
  page->sheet_ = this;
  pages_.push_back(page);
}

CBgPropertyPage* CBgPropertySheet::GetPage(int i) const {
  return i >= 0 && i < GetPageCount() ? pages_[size_t(i)] : nullptr;
}

int CBgPropertySheet::DoModal() {
  // Also keeps the clamp in OnInitDialog valid, whose upper bound would be -1 without pages.
  if (pages_.empty()) return -1;
  const SheetLayout l = LayOut(pages_);
  // The sheet is a template dialog like any other; its template is made here.
  const std::string script = std::to_string(kSheetTemplateId) + " DIALOGEX 0, 0, " + std::to_string(l.cx) + ", " +
                             std::to_string(l.cy) +
                             "\nSTYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                             "FONT 8, \"MS Shell Dlg\"\nBEGIN\n" +
                             Control("OK", IDOK, "BS_DEFPUSHBUTTON | WS_TABSTOP", l.ok) +
                             Control("Abbrechen", IDCANCEL, "BS_PUSHBUTTON | WS_TABSTOP", l.cancel) + "END\n";
  if (!RegisterDialogTemplates(script)) return -1;
  // Set before the base runs the window, because OnInitDialog already shows a page in this
  // rectangle.
  page_rect_ = Pixels(l.page);
  TabCtrl.DestroyWindow();
  TabCtrl.OnSelect = [this](int i) { SetActivePage(i); };
  const int result = wnd::Dialog::DoModal();
  TabCtrl.DestroyWindow();
  active_ = -1;
  return result;
}

bool CBgPropertySheet::OnInitDialog() {
  wnd::Dialog::OnInitDialog();
  SetWindowText(Translated(caption_));
  TabCtrl.StripColor = BackColor;
  // pages_ is unchanged since DoModal, so this gives the layout the script was made from, and the
  // tabs end where page_rect_ begins.
  const Rect tabs = Pixels(LayOut(pages_).tabs);
  TabCtrl.CreateChild(widget(), tabs, kSheetTabCtrlId, WS_VISIBLE | WS_TABSTOP | TCS_OWNERDRAWFIXED, {},
                      "SysTabControl32");
  std::vector<std::string> captions;
  for (const CBgPropertyPage* p : pages_) captions.push_back(Translated(p->GetTabText()));
  TabCtrl.SetTabs(std::move(captions));
  for (int i = 0; i < GetPageCount() && i < kTabColorCount; ++i) {
    TabCtrl.BackColors[size_t(i)] = pages_[size_t(i)]->BackColor;
    TabCtrl.TextColors[size_t(i)] = pages_[size_t(i)]->TextColor;
  }
  for (int id : {IDOK, IDCANCEL}) {
    QWidget* b = OwnerDrawnTarget(GetDlgItem(id));
    if (!b) continue;
    wnd::SetWindowText(b, Translated(wnd::GetWindowText(b)));
    auto* hover = new (std::nothrow) controls::CNewButtonCtrl2();
    if (!hover) break;
    // No pointer is kept: an attached button object is left to free itself, and one that fails to
    // attach is deleted below.
    hover->AutoDelete = true;
    wnd::SetStyle(b, wnd::GetStyle(b) | BS_OWNERDRAW);
    if (!hover->Attach(b)) delete hover;
  }
  // Steps wrap round: of three pages, forward from 2 leads to 0 and back from 0 to 2. A page that
  // refuses to leave stays in front.
  auto step = [this](int by) { SetActivePage(controls::StepTab(active_, by, GetPageCount())); };
  for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
    QObject::connect(new QShortcut(k, widget()), &QShortcut::activated, widget(), [step] { step(1); });
  // The keyboard gives Ctrl+Shift+Tab as Backtab with Shift, which the
  // shortcut map matches against Shift+Tab when nothing takes it as it is.
  for (const QKeySequence& k :
       {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
    QObject::connect(new QShortcut(k, widget()), &QShortcut::activated, widget(), [step] { step(-1); });
  // A start page out of range is pulled in: with three pages, 7 opens page 2 and -1 opens page 0.
  ShowPage(std::clamp(first_page_, 0, GetPageCount() - 1));
  return true;
}

bool CBgPropertySheet::SetActivePage(int i) {
  if (!GetPage(i)) return false;
  if (i == active_) return true;
  if (CBgPropertyPage* current = GetActivePage(); current && current->HasWindow() && !current->OnKillActive())
    return false;
  return ShowPage(i);
}

// Does not ask the page in front; SetActivePage does that. The failure checks come before any
// change, so on false the old page stays shown and active.
bool CBgPropertySheet::ShowPage(int i) {
  CBgPropertyPage* page = GetPage(i);
  if (!page || !widget()) return false;
  if (!page->HasWindow() && !page->Create(page->template_id(), widget())) return false;
  // The arrows on the row of tabs step on from there; otherwise the focus
  // goes into the page.
  const bool tabs_keep_focus = TabCtrl.widget() && TabCtrl.widget()->hasFocus();
  MoveWindow(page->widget(), page_rect_);
  // Tab walks the row of tabs, the page's controls, OK and Cancel, as on
  // Windows: the page stands right after the tabs.
  if (TabCtrl.widget()) page->widget()->stackUnder(TabCtrl.widget());
  for (CBgPropertyPage* other : pages_) {
    if (other != page && other->HasWindow()) other->widget()->hide();
  }
  page->widget()->show();
  // Set before SetCurSel and OnSetActive, so that a call back into SetActivePage with the same
  // index ends there at once.
  active_ = i;
  TabCtrl.SetCurSel(i);
  page->OnSetActive();
  widget()->update();
  if (QWidget* first = wnd::FirstTabStop(page->widget()); first && !tabs_keep_focus)
    first->setFocus(Qt::TabFocusReason);
  return true;
}

// Only the page in front is asked, since a hidden page passed its own OnKillActive when it was
// left. A refusal returns before any page hears OnSheetOK.
void CBgPropertySheet::OnOK() {
  if (CBgPropertyPage* current = GetActivePage(); current && !current->OnKillActive()) return;
  for (CBgPropertyPage* p : pages_) {
    if (p->HasWindow()) p->OnSheetOK();
  }
  EndDialog(IDOK);
}

void CBgPropertySheet::OnPaint(Dc& dc) {
  dc.SaveDC();
  if (const CBgPropertyPage* page = GetActivePage(); page && page->HasWindow()) {
    const Rect r = GetWindowRectInParent(page->widget());
    // The page's inside is left out of the fill, except for a rim of 2 pixels: a page from 10 to
    // 110 is excluded from 12 to 108.
    dc.ExcludeClipRect(Rect{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
  }
  dc.SelectPen(SolidPen(BackColor));
  dc.SelectBrush(SolidBrush(BackColor));
  dc.Rectangle(GetClientRect());
  dc.RestoreDC();
}

}  // namespace dialog
