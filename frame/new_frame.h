// CNewFrame is the main window: a QMainWindow with the menu bar of the current
// view, the rebar (the top tool-bar area, which holds the view's tool bar), the
// status bar with its progress pane and the caps, num and scroll indicators, the
// side bar docked on the left, and the one child frame that hosts the view in
// the centre. Commands from menus, tool bar, side bar and accelerators reach
// this window and go to the child frame (and its view) first, then to the
// frame's own handlers, then to the application. F6 and Shift+F6 move the
// keyboard between the view and the side bar.
//
// Lifetime: LoadFrame makes the window; closing it (close box, or Close) runs
// OnDestroy once, which a derived frame extends, and then the window goes; the
// object stays until its owner deletes it. GUI thread only.
#ifndef PENNARO_FRAME_NEW_FRAME_H_
#define PENNARO_FRAME_NEW_FRAME_H_

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "wnd/frame.h"

class QDockWidget;
class QLabel;
class QMainWindow;
class QWidget;
class CNewStatusBar;

namespace frame {

class CMainChildFrame;
class SideBarGroups;

// The side bar the frame docks: its widget and its groups. Made by a factory
// the program installs; without one the frame has no side bar.
struct SideBar {
  QWidget* widget = nullptr;  // owned by the dock once docked
  std::shared_ptr<SideBarGroups> groups;  // the frame keeps it while the widget lives
};
using SideBarFactory = std::function<SideBar(QWidget* parent, int template_id)>;

class CNewFrame : public wnd::FrameWindow {
 public:
  CNewFrame();
  ~CNewFrame() override;

  // Makes the window with menu and accelerators of resource_id and runs
  // OnCreate; false (and no window) when that fails.
  bool LoadFrame(int resource_id);
  // 0, or -1 when a bar or the child frame could not be made.
  virtual int OnCreate();
  // The frame's destruction: the view goes (SetViewWithTitleId(null, 0)), the
  // view type becomes 0, the shared small image list is freed.
  void OnDestroy() override;
  // Closes the window as its close box does; OnDestroy runs once.
  void Close();

  QMainWindow* main_window() const;
  CMainChildFrame* child_frame() const { return child_.get(); }
  CNewStatusBar* status_bar() const { return status_; }
  QDockWidget* side_bar_dock() const { return dock_; }
  SideBarGroups* side_bar() const { return side_bar_.groups.get(); }

  // When false before LoadFrame, no side bar is made.
  bool UseSideBar = true;
  // The side bar is the program's CNewDialogBar from template IDD_SIDEBAR unless a
  // factory is installed (tests); an empty factory puts the default back.
  static void SetSideBarFactory(SideBarFactory factory);

  // The type of the hosted view, 0 for none.
  int CurrentViewType = 0;

  // Tool-bar buttons follow their update handlers; run on idle.
  void OnIdleUpdateCmdUI();

  bool OnCommand(uint32_t id, int code) override;
  bool OnUpdateCommand(wnd::CmdUI& ui) override;

  // The about box, modal; the manual in the browser.
  void OnAppAbout();
  void OnHelpManual();

  // The focus goes from the view to the side bar, or from the side bar back
  // to the view (F6; with two panes Shift+F6 goes the same way).
  void NextPane();

 private:
  friend class FrameWidget;
  void WindowClosing();

  std::unique_ptr<CMainChildFrame> child_;
  CNewStatusBar* status_ = nullptr;
  QDockWidget* dock_ = nullptr;
  SideBar side_bar_;
  bool destroyed_ = false;
};

}  // namespace frame

#endif  // PENNARO_FRAME_NEW_FRAME_H_
