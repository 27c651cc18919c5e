// CMainChildDlg is the base of every main view: a modeless dialog that the
// child frame creates inside itself, sizes to its whole client area and
// replaces at the next view switch. It carries the resource ids the child frame
// sets up for it (menu, tool bar and its bitmap, side-bar menu), up to ten tool
// bar buttons with drop-down menus, and a proportional layout recorded once
// from the template and scaled on every size change. Enter and Escape do
// nothing in a view. The four hooks let a view take part in activation, menu
// texts and idle updates. A view object is created by the view switching and
// deleted by DestroyView. Its controls are converted by the base dialog; a
// view paints in the view colours (entries 53, 0, 2 and 1). GUI thread only.
#ifndef PENNARO_FRAME_MAIN_CHILD_DLG_H_
#define PENNARO_FRAME_MAIN_CHILD_DLG_H_

#include <array>
#include <cstdint>
#include <string>

#include "frame/view_layout.h"
#include "dialog/new_dialog.h"

namespace frame {

class CMainChildDlg : public dialog::CNewDialog {
 public:
  static constexpr int kDropDownSlots = 10;
  static constexpr int kLayoutEntries = 200;

  CMainChildDlg();
  ~CMainChildDlg() override;

  // Creates the view's window as a child of parent from template_id; stores
  // both ids first. False when the window could not be made.
  bool CreateView(int template_id, int menu_id, QWidget* parent);
  // 1: the window is destroyed and this object deleted; 0 without a window
  // (the object is left alone).
  int DestroyView();

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  // The first free of the ten drop-down slots takes the pair: 1, or 0 when all
  // are taken. Call in OnInitDialog, before the child frame builds the bar.
  int AddToolbarDropdown(int command_id, int menu_id);

  // Clears the table, records the view itself as entry 0 and each child with an
  // id (the first 199 in Z order); always 1.
  int RecordLayout(int template_id);
  // Places every recorded control for the current client size.
  void ScaleLayout();
  // Scales the layout and fits the buttons; the content area then follows
  // control IDC_CONTENT.
  void OnSize(int cx, int cy) override;
  // Widens each row of the view's owner-drawn buttons (FitButtonRow) so that
  // icon and caption show whole, where scaling made them narrower.
  void FitButtons();
  // The picture of the view's header; loaded at the next painting.
  void SetHeaderBitmap(int bitmap_id);
  int FindLayoutEntry(int id) const;
  bool GetLayoutEntry(int id, LayoutEntry* entry) const;
  bool SetLayoutEntry(int id, const LayoutEntry& entry);
  int layout_count() const { return layout_count_; }

  // The active window is the view's own top-level window.
  bool IsInActiveWindow() const;

  // Hooks. OnViewActivated ends a switch to this view. GetMenuText may replace
  // the text of an item (true when it did); AdjustMenuText may change it each
  // time it is drawn. OnIdleUpdate enables the view's controls through their
  // update handlers and leaves those without one as they are.
  virtual void OnViewActivated() {}
  virtual bool GetMenuText(int /*command_id*/, std::string& /*text*/) { return false; }
  virtual void AdjustMenuText(int /*command_id*/, std::string& /*text*/) {}
  virtual void OnIdleUpdate();

  // Set by a derived view's constructor.
  int TemplateId = 0;
  int MenuId = 0;
  int ToolbarId = 0;
  int ToolbarBitmapId = 0;
  int SidebarMenuId = 0;
  std::array<int, kDropDownSlots> DropDownCommands{};
  std::array<int, kDropDownSlots> DropDownMenus{};

 private:
  std::array<LayoutEntry, kLayoutEntries> layout_{};
  int layout_count_ = 0;
};

}  // namespace frame

#endif  // PENNARO_FRAME_MAIN_CHILD_DLG_H_
