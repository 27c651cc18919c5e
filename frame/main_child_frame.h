// CMainChildFrame hosts exactly one main view at a time, filling the main
// window's client area without a frame of its own. Switching the view creates
// the new view's window first and changes nothing when that fails; then the old
// view goes, the tool bar is rebuilt (always, also for the same tool bar), the
// view's menu becomes the menu bar (owner-drawn through CMenuStyle), the side
// bar is refilled when the view names another side-bar menu, the title is set,
// the view takes the focus at its first control that Tab reaches and is told
// it is active. Commands reach the hosted view first, then
// the child frame's own handlers (the frame then offers them to itself and the
// application). The child frame owns the view, the tool bar and the two image
// lists of the menus; the menu bar, the rebar (the main window's top tool-bar
// area) and the side bar belong to the frame. GUI thread only.
#ifndef PENNARO_FRAME_MAIN_CHILD_FRAME_H_
#define PENNARO_FRAME_MAIN_CHILD_FRAME_H_

#include <QPointer>

#include <memory>
#include <string>

#include "frame/ie4bar.h"
#include "frame/menu_style.h"
#include "wnd/frame.h"
#include "wnd/image_list.h"

class QMainWindow;
#include <QMenu>

namespace frame {

class CMainChildDlg;
class SideBarGroups;

class CMainChildFrame : public wnd::ChildFrameWindow {
 public:
  CMainChildFrame();
  ~CMainChildFrame() override;

  // Creates the child window inside the main window (which routes the child's
  // menus and tool bars) and makes the menu image lists: icons from bitmap
  // GetBitmapId(6), the check mark from GetBitmapId(4).
  bool CreateChild(QMainWindow* main_window);
  void SetSideBar(SideBarGroups* side_bar) { side_bar_ = side_bar; }

  // 1 done, 0 when the new view's window could not be made (nothing changed).
  // A null view removes the hosted one and empties the side bar; menu bar and
  // title stay. Takes ownership of view in both cases (a view that failed is
  // deleted).
  int SetView(CMainChildDlg* view, const std::string& title);
  // The title is string title_id, empty for 0.
  int SetViewWithTitleId(CMainChildDlg* view, int title_id);
  void FitView();
  void IdleUpdate();
  bool IsViewActive() const;
  int OnToolbarDropDown(int command_id);

  // Makes every item of the menu bar (top_level 1) or of a pop-up (0) and of
  // its sub-menus owner-drawn: the item value in data(), the view's own text
  // where GetMenuText gives one, the status prompt, and before a pop-up shows,
  // items whose command nobody answers an update for are disabled. Always 1.
  int PrepareMenu(QWidget* menu, int top_level);
  // The item's text by command id, as the view may adjust it.
  std::string GetMenuItemText(const QWidget* menu, int command_id) const;

  // Whether tool bars are shown; kept over view switches.
  void ShowToolBar(bool show);
  bool tool_bar_shown() const { return tool_bar_shown_; }

  CMainChildDlg* view() const { return view_; }
  CIE4Bar* tool_bar() const { return bar_; }
  int tool_bar_id() const { return bar_id_; }
  QMenu* tracked_menu() const { return tracked_; }
  void SetTrackedMenu(QMenu* menu) { tracked_ = menu; }
  const std::string& title() const { return title_; }
  CMenuStyle* menu_style() const { return style_.get(); }
  const wnd::ImageList& menu_icons() const { return icons_; }
  const wnd::ImageList& check_marks() const { return checks_; }

  bool OnUpdateCommand(wnd::CmdUI& ui) override;
  void OnSize(int cx, int cy) override;

 private:
  void BuildToolBar(CMainChildDlg* view);
  void DeleteToolBar();

  QPointer<QMainWindow> main_;
  CMainChildDlg* view_ = nullptr;
  QPointer<CIE4Bar> bar_;
  int bar_id_ = 0;
  SideBarGroups* side_bar_ = nullptr;
  std::unique_ptr<CMenuStyle> style_;
  wnd::ImageList icons_{16, 16};
  wnd::ImageList checks_{16, 16};
  QPointer<QMenu> tracked_;
  std::string title_;
  bool tool_bar_shown_ = true;
};

}  // namespace frame

#endif  // PENNARO_FRAME_MAIN_CHILD_FRAME_H_
