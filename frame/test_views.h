// For tests: small views that log what happens to them, their templates, menus
// and tool bars (ids 9000 and up), and a side bar stand-in that counts its
// loads. Header only.
#ifndef PENNARO_FRAME_TEST_VIEWS_H_
#define PENNARO_FRAME_TEST_VIEWS_H_

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

#include "frame/main_child_dlg.h"
#include "frame/side_bar_groups.h"
#include "wnd/resources.h"
#include "res/ids/menus.h"

namespace frame_test {

inline constexpr int kTemplate = 9001;
// RegisterTestResources registers no dialog under this number, so a view built with it asks for a
// template that is not among the test resources.
inline constexpr int kMissingTemplate = 9999;
// A view with two controls that Tab reaches, an edit (1003) and a button (1004).
inline constexpr int kTabStopTemplate = 9004;
inline constexpr int kMenuA = 9001;
inline constexpr int kMenuB = 9002;
inline constexpr int kDropMenu = 9003;
inline constexpr int kToolBar = 9001;
inline constexpr int kViewCommand = 9101;   // the view handles it
inline constexpr int kSharedCommand = 9105; // the view and the frame handle it
// Stands on the tool bar but in none of the three menus; TestView hangs kDropMenu on it once its
// dialog is set up.
inline constexpr int kDropCommand = 9103;
// A hosted view's type; the frame keeps it and knows no names of its own.
inline constexpr int kViewType = 2;

// The static local of an inline function is one object for the whole program, so every source file
// that includes this header writes to the same log. Entries pile up across tests until a test
// clears them.
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// EXPECT rather than ASSERT lets the menus register even when the dialog text was rejected, and
// the parser's own error text lands in the test output.
inline void RegisterTestResources() {
  std::string error;
  EXPECT_TRUE(wnd::RegisterDialogTemplates(R"(
9001 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "Text",-1,"Static",SS_LEFT,10,10,50,8
    CONTROL "Knopf",1001,"Button",BS_PUSHBUTTON,10,30,50,14
    CONTROL "",1002,"ComboBox",CBS_DROPDOWNLIST,70,30,60,80
END
9004 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "Text",-1,"Static",SS_LEFT,10,10,50,8
    CONTROL "",1003,"Edit",ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,10,30,60,12
    CONTROL "Knopf",1004,"Button",BS_PUSHBUTTON | WS_TABSTOP,80,30,50,14
END
)", &error)) << error;
  // The tool bar travels in the menu text and has the same number as the first menu, so the two
  // differ by resource kind alone.
  EXPECT_TRUE(wnd::RegisterMenuResources(R"(
9001 MENU
BEGIN
    POPUP "&Ansicht"
    BEGIN
        MENUITEM "&Eigenes",        9101
        MENUITEM "&Geteilt",        9105
        MENUITEM SEPARATOR
        MENUITEM "&Rahmen",         9102
        MENUITEM "&Programm",       9104
        MENUITEM "&Niemand",        9106
        MENUITEM "&Umsätze\tF5",    32772
    END
    MENUITEM "&Direkt",             9107
END
9002 MENU
BEGIN
    POPUP "&Zweites"
    BEGIN
        MENUITEM "&Eigenes",        9101
    END
END
9003 MENU
BEGIN
    POPUP "Ausgabe"
    BEGIN
        MENUITEM "&Eigenes",        9101
        MENUITEM "&Niemand",        9106
    END
END
9001 TOOLBAR 22, 20
BEGIN
    BUTTON 9101
    SEPARATOR
    BUTTON 9102
    BUTTON 9103
    BUTTON 9106
END
)", &error)) << error;
}

class TestView : public frame::CMainChildDlg {
 public:
  // The ids are members of the base class, so they are assigned in the body and not in the
  // initialiser list. They have to stand before the dialog is created from them.
  explicit TestView(std::string name, int menu = kMenuA, int side_bar = IDR_SIDEBAR, int template_id = kTemplate)
      : name_(std::move(name)) {
    TemplateId = template_id;
    MenuId = menu;
    ToolbarId = kToolBar;
    SidebarMenuId = side_bar;
  }
  ~TestView() override { Log().push_back("delete " + name_); }

  // Logs before the base class runs, so "create" precedes whatever the base set-up causes to be
  // logged. The drop-down is added after that set-up.
  bool OnInitDialog() override {
    Log().push_back("create " + name_);
    frame::CMainChildDlg::OnInitDialog();
    AddToolbarDropdown(kDropCommand, kDropMenu);
    return true;
  }
  void OnViewActivated() override { Log().push_back("activated " + name_); }
  // With replaced_text empty, or for another id, it returns false and leaves text as it was.
  bool GetMenuText(int id, std::string& text) override {
    if (id != kSharedCommand || replaced_text.empty()) return false;
    text = replaced_text;
    return true;
  }
  // Each handled command leaves its number in the log, such as "view 9101"; other ids go on to the
  // base class.
  bool OnCommand(uint32_t id, int code) override {
    if (id == uint32_t(kViewCommand) || id == uint32_t(kSharedCommand)) {
      Log().push_back("view " + std::to_string(id));
      return true;
    }
    return frame::CMainChildDlg::OnCommand(id, code);
  }
  bool OnUpdateCommand(wnd::CmdUI& ui) override {
    if (ui.id() == uint32_t(kViewCommand) || ui.id() == uint32_t(kSharedCommand)) {
      ui.Enable(view_enabled);
      return true;
    }
    // The push button of template 9001: disabled whatever view_enabled says, and still reported as
    // handled.
    if (ui.id() == 1001) {
      ui.Enable(false);
      return true;
    }
    return false;
  }

  const std::string& name() const { return name_; }
  bool view_enabled = true;
  std::string replaced_text;

 private:
  std::string name_;
};

class FakeSideBar : public frame::SideBarGroups {
 public:
  int ShownMenuId() const override { return menu_; }
  // Leaves menu_ alone, as the interface demands: after LoadGroups(5) and an emptying,
  // ShownMenuId() still gives 5.
  void RemoveAllGroups() override { ++removes; }
  void LoadGroups(int menu_id) override {
    menu_ = menu_id;
    ++loads;
  }
  int removes = 0;
  int loads = 0;

 private:
  // Stays 0 until the first LoadGroups, so a fresh side bar matches no view that has a real menu
  // id.
  int menu_ = 0;
};

}  // namespace frame_test

#endif  // PENNARO_FRAME_TEST_VIEWS_H_
