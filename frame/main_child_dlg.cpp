/*
 * Keeps a view's controls in proportion to its window. Creating the window leads to OnInitDialog,
 * which fills layout_ with the client rectangle as entry 0 and the children's rectangles after it.
 * A size change then computes places from these recorded values, not from the current ones, so
 * rounding does not add up over many resizes. FitButtons has to follow ScaleLayout because it
 * starts from the scaled places. DestroyView ends the life of window and object together.
 */
#include "frame/main_child_dlg.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <map>
#include <vector>

#include "controls/new_button_ctrl2.h"

#include "wnd/idle.h"
#include "res/ids/controls.h"
#include "ui/color_table.h"

namespace frame {

CMainChildDlg::CMainChildDlg() {
  OuterColor = GetColor(ui::ColorSlot::kViewOuter);
  BackColor = GetColor(ui::ColorSlot::kViewBack);
  FrameColor = GetColor(ui::ColorSlot::kViewFrame);
  TextColor = GetColor(ui::ColorSlot::kViewText);
  IsView = true;
}
CMainChildDlg::~CMainChildDlg() = default;

bool CMainChildDlg::CreateView(int template_id, int menu_id, QWidget* parent) {
  // Both ids are stored before Create, because OnInitDialog runs during it and records TemplateId
  // as entry 0.
  TemplateId = template_id;
  MenuId = menu_id;
  return Create(template_id, parent);
}

int CMainChildDlg::DestroyView() {
  if (!HasWindow()) return 0;
  // The command that switches views may come from a control of this view and
  // still be on its way out of it: the widget goes once that has returned.
  QWidget* w = Detach();
  w->hide();
  w->deleteLater();
  // The object goes at once while the detached widget waits for the event loop, so a caller must
  // not touch the view after a result of 1.
  delete this;
  return 1;
}

bool CMainChildDlg::OnInitDialog() {
  dialog::CNewDialog::OnInitDialog();
  RecordLayout(TemplateId);
  return true;
}

int CMainChildDlg::AddToolbarDropdown(int command_id, int menu_id) {
  for (int i = 0; i < kDropDownSlots; ++i) {
    // Command 0 marks a free slot; a command added twice takes two slots.
    if (DropDownCommands[size_t(i)] != 0) continue;
    DropDownCommands[size_t(i)] = command_id;
    DropDownMenus[size_t(i)] = menu_id;
    return 1;
  }
  return 0;
}

int CMainChildDlg::RecordLayout(int template_id) {
  layout_.fill(LayoutEntry{});
  layout_[0].id = template_id;
  layout_[0].rect = GetClientRect();
  int n = 1;
  for (QWidget* c = wnd::GetFirstChild(widget()); c && n < kLayoutEntries; c = wnd::GetNextSibling(c)) {
    const int id = wnd::GetDlgCtrlID(c);
    // Scaling finds a control again by its id, so one with id 0 is left out and keeps its place.
    if (id == 0) continue;
    LayoutEntry& e = layout_[size_t(n++)];
    e.id = id;
    ClassifyLayoutControl(wnd::GetWindowClassName(c).c_str(), wnd::GetStyle(c), &e);
    e.rect = wnd::GetWindowRectInParent(c);
  }
  layout_count_ = n;
  return 1;
}

// With 300 pixels recorded and 600 now, a control recorded at left 30 goes to 60.
void CMainChildDlg::ScaleLayout() {
  const wnd::Rect client = GetClientRect();
  const wnd::Rect& recorded = layout_[0].rect;
  for (int i = 1; i < layout_count_; ++i) {
    const LayoutEntry& e = layout_[size_t(i)];
    wnd::Rect r;
    if (!ScaleLayoutRect(e, recorded.Width(), recorded.Height(), client.Width(), client.Height(), &r)) return;
    if (QWidget* c = GetDlgItem(e.id)) wnd::MoveWindow(c, r);
  }
}

void CMainChildDlg::OnSize(int, int) {
  // Without a recorded layout there is nothing to scale from.
  if (layout_count_ == 0) return;
  ScaleLayout();
  FitButtons();
  QWidget* area = GetDlgItem(IDC_CONTENT);
  if (ContentRect.IsEmpty() || !area) return;
  ContentRect = wnd::GetWindowRectInParent(area);
  // The control only marks out the rectangle, so it is hidden once its scaled place has been read.
  area->hide();
}

// Buttons with the same top and left share one place, which takes the largest right edge and
// wanted width: 10 to 60 wanting 55 and 10 to 80 wanting 90 become 10 to 80 wanting 90.
void CMainChildDlg::FitButtons() {
  struct Place {
    ButtonPlace place;
    std::vector<QWidget*> buttons;
  };
  // Rows by top edge, places in a row by left edge.
  std::map<int, std::map<int, Place>> rows;
  for (int i = 1; i < layout_count_; ++i) {
    const int id = layout_[size_t(i)].id;
    const auto* button = GetControl<controls::CNewButtonCtrl2>(id);
    if (!button || !button->widget()) continue;
    const wnd::Rect r = wnd::GetWindowRectInParent(button->widget());
    Place& p = rows[r.top][r.left];
    if (p.buttons.empty()) p.place.rect = r;
    p.place.rect.right = std::max(p.place.rect.right, r.right);
    p.place.wanted = std::max(p.place.wanted, button->FittingWidth());
    p.buttons.push_back(button->widget());
  }
  const int width = GetClientRect().Width();
  for (auto& [top, places] : rows) {
    std::vector<ButtonPlace> row;
    for (const auto& [left, p] : places) row.push_back(p.place);
    FitButtonRow(&row, width);
    // Index k runs in step with the map, whose order also filled row.
    size_t k = 0;
    for (const auto& [left, p] : places) {
      for (QWidget* b : p.buttons) {
        wnd::Rect r = wnd::GetWindowRectInParent(b);
        r.left = row[k].rect.left;
        r.right = row[k].rect.right;
        if (r != wnd::GetWindowRectInParent(b)) wnd::MoveWindow(b, r);
      }
      ++k;
    }
  }
}

void CMainChildDlg::SetHeaderBitmap(int bitmap_id) {
  HeaderBitmapId = bitmap_id;
  HeaderImages.reset();
}

// Finds the first match, entry 0 included, so the template id yields 0.
int CMainChildDlg::FindLayoutEntry(int id) const {
  for (int i = 0; i < layout_count_; ++i) {
    if (layout_[size_t(i)].id == id) return i;
  }
  return -1;
}

bool CMainChildDlg::GetLayoutEntry(int id, LayoutEntry* entry) const {
  const int i = FindLayoutEntry(id);
  if (i < 0) return false;
  *entry = layout_[size_t(i)];
  return true;
}

// Changes only the table, the stored id included; the control moves at the next ScaleLayout.
bool CMainChildDlg::SetLayoutEntry(int id, const LayoutEntry& entry) {
  const int i = FindLayoutEntry(id);
  if (i < 0) return false;
  layout_[size_t(i)] = entry;
  return true;
}

bool CMainChildDlg::IsInActiveWindow() const {
  return widget() && QApplication::activeWindow() == widget()->window();
}

void CMainChildDlg::OnIdleUpdate() { wnd::UpdateDialogControls(widget(), this, false); }

}  // namespace frame
