// CIE4Bar is the tool bar of one view: 22 x 20 images with the command's short
// text under each button, buttons as wide as the screen allows for their
// number, and up to ten buttons that open a drop-down menu instead of sending
// their command. A chosen button's command takes the route of the route
// widget's window (view, child frame, frame, application); a drop-down button
// calls on_drop_down with its command, and the frame hands that to the child
// frame, which asks the bar to show the menu (OnDropDown). The child frame
// makes a new bar at every view switch and deletes the old one. GUI thread only.
#ifndef PENNARO_FRAME_IE4BAR_H_
#define PENNARO_FRAME_IE4BAR_H_

#include <QPointer>
#include <QToolBar>

#include <array>
#include <functional>

class QToolButton;

namespace frame {

class CMainChildFrame;

class CIE4Bar : public QToolBar {
 public:
  static constexpr int kDropDownSlots = 10;
  static constexpr int kImageWidth = 22;
  static constexpr int kImageHeight = 20;

  explicit CIE4Bar(QWidget* parent = nullptr);
  ~CIE4Bar() override;

  // Fills the bar from tool-bar resource toolbar_id with the images of bitmap
  // bitmap_id (0: the tool bar's own bitmap of the same number). 0 when the
  // resource is missing.
  int CreateBar(QWidget* route, int toolbar_id, int bitmap_id);
  // Stores the pair in the first free slot (0 when all ten are taken) and turns
  // the first button of that command into a drop-down button, if there is one.
  int SetDropDownMenu(int command_id, int menu_id);
  // Shows sub-menu 0 of the slot's menu under the button, the button pressed
  // while it is open; 1 when a menu was shown. 0 for a command in no slot or on
  // no button, and after the box "no menu id (ie4bar)" for a slot without menu.
  int OnDropDown(int command_id, CMainChildFrame* child);

  // Enables each button by its update handler along the route; a button that no
  // handler answers for is disabled.
  void UpdateButtons();

  QToolButton* ButtonOf(int command_id) const;
  // The command of one of the bar's actions; 0 for a separator.
  static int CommandOf(const QAction* action);
  int button_width() const { return button_width_; }
  std::function<void(int)> on_drop_down;

 private:
  int SlotOf(int command_id) const;

  QPointer<QWidget> route_;
  int button_width_ = 0;
  std::array<int, kDropDownSlots> drop_commands_{};
  std::array<int, kDropDownSlots> drop_menus_{};
};

}  // namespace frame

#endif  // PENNARO_FRAME_IE4BAR_H_
