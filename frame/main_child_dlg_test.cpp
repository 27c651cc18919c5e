// The view base on real template views: the recorded layout scaled on resize,
// Enter and Escape, the drop-down slots.
#include "frame/main_child_dlg.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <string>

#include "wnd/resources.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"

namespace frame {
namespace {

constexpr int kLayoutTemplate = 9010;
constexpr int kCrowdedTemplate = 9011;

// Runs before each test, so the same two template ids are registered repeatedly. ASSERT_TRUE needs
// a function that returns void.
void RegisterLayoutTemplates() {
  // 200 x 100 units are 300 x 163 pixels.
  std::string script = R"(
9010 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "Fest",0,"Static",SS_LEFT,10,10,40,8
    CONTROL "Knopf",1001,"Button",BS_PUSHBUTTON,20,20,40,16
    CONTROL "",1002,"ComboBox",CBS_DROPDOWNLIST,80,20,60,60
    CONTROL "",1003,"Static",SS_BITMAP,150,20,20,20
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON,150,70,40,14
END
9011 DIALOGEX 0, 0, 400, 400
STYLE DS_SETFONT | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
)";
  // 201 buttons with ids 2000 to 2200 stand in a grid of 20 columns, 10 units apart and 8 wide, so
  // none overlap. That is two more than the 199 places the table has beside the view itself.
  for (int i = 0; i < 201; ++i) {
    script += "    CONTROL \"\"," + std::to_string(2000 + i) + ",\"Button\",BS_PUSHBUTTON," + std::to_string(i % 20 * 10) +
              "," + std::to_string(i / 20 * 10) + ",8,8\n";
  }
  script += "END\n";
  std::string error;
  ASSERT_TRUE(wnd::RegisterDialogTemplates(script, &error)) << error;
}

// Counts the calls and passes them on, so that the tests still run the base class's own handling.
class CountingView : public CMainChildDlg {
 public:
  void OnOK() override {
    ++oks;
    CMainChildDlg::OnOK();
  }
  void OnCancel() override {
    ++cancels;
    CMainChildDlg::OnCancel();
  }
  int oks = 0, cancels = 0;
};

class ViewBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLayoutTemplates();
    parent_.resize(1000, 1000);
    parent_.show();  // a hidden widget hears of its size only when shown
  }
  QWidget* Item(int id) { return view_->GetDlgItem(id); }
  // As the child frame does: the view's window, shown.
  bool Create(int template_id) {
    if (!view_->CreateView(template_id, IDR_MAINFRAME, &parent_)) return false;
    // A hidden widget puts off its resize event, so without this the resize calls in the tests
    // would not reach OnSize before the checks.
    view_->widget()->show();
    return true;
  }
  QWidget parent_;
  // Has to come from new, since DestroyView deletes the object itself.
  CountingView* view_ = new CountingView;
  ~ViewBaseTest() override {
    // DestroyView returns 0 for a view without a window and leaves the object to the fixture. This
    // body runs before parent_ is destroyed, so the view's widget still has its parent here.
    if (view_ && !view_->DestroyView()) delete view_;
  }
};

TEST_F(ViewBaseTest, TwiceAsWideDoublesLeftAndWidthCombosAndPicturesKeepTheirSize) {
  ASSERT_TRUE(Create(kLayoutTemplate));
  EXPECT_EQ(kLayoutTemplate, view_->TemplateId);
  EXPECT_EQ(IDR_MAINFRAME, view_->MenuId);
  EXPECT_EQ(5, view_->layout_count());  // the view and four controls with ids
  const wnd::Rect button = wnd::GetWindowRectInParent(Item(1001));
  const wnd::Rect combo = wnd::GetWindowRectInParent(Item(1002));
  const wnd::Rect picture = wnd::GetWindowRectInParent(Item(1003));
  const wnd::Rect client = view_->GetClientRect();
  // The label is the first control in the template, hence the first child.
  QWidget* label = wnd::GetFirstChild(view_->widget());  // id 0: not recorded
  ASSERT_EQ(0, wnd::GetDlgCtrlID(label));
  const QRect label_before = label->geometry();

  // The client area goes from 300 x 163 to 600 x 326 pixels. The button's left edge at 20 units is
  // 30 pixels and has to arrive at 60.
  view_->widget()->resize(client.Width() * 2, client.Height() * 2);
  const wnd::Rect b = wnd::GetWindowRectInParent(Item(1001));
  EXPECT_EQ(button.left * 2, b.left);
  EXPECT_EQ(button.Width() * 2, b.Width());
  EXPECT_EQ(button.Height() * 2, b.Height());
  const wnd::Rect c = wnd::GetWindowRectInParent(Item(1002));
  EXPECT_EQ(combo.left * 2, c.left);
  EXPECT_EQ(combo.Height(), c.Height());
  const wnd::Rect p = wnd::GetWindowRectInParent(Item(1003));
  EXPECT_EQ(picture.left * 2, p.left);
  EXPECT_EQ(picture.top * 2, p.top);
  EXPECT_EQ(picture.Width(), p.Width());
  EXPECT_EQ(picture.Height(), p.Height());
  // ScaleLayout walks the table only, so the label stays where the template put it.
  EXPECT_EQ(label_before, label->geometry());

  // Back to the recorded size: no rounding left behind.
  view_->widget()->resize(client.Width(), client.Height());
  EXPECT_EQ(button, wnd::GetWindowRectInParent(Item(1001)));
}

// The view takes entry 0, so ids 2000 to 2198 fill entries 1 to 199 and 2199 is the first one left
// out.
TEST_F(ViewBaseTest, OnlyTheFirst199ControlsAreRecorded) {
  ASSERT_TRUE(Create(kCrowdedTemplate));
  EXPECT_EQ(CMainChildDlg::kLayoutEntries, view_->layout_count());
  EXPECT_GE(view_->FindLayoutEntry(2198), 0);
  EXPECT_EQ(-1, view_->FindLayoutEntry(2199));
  const wnd::Rect last = wnd::GetWindowRectInParent(Item(2199));
  const wnd::Rect recorded = wnd::GetWindowRectInParent(Item(2198));
  // Only the width doubles: 2198 has to move with it, while 2199 has to stay exactly where it was.
  view_->widget()->resize(view_->GetClientRect().Width() * 2, view_->GetClientRect().Height());
  EXPECT_EQ(last, wnd::GetWindowRectInParent(Item(2199)));
  EXPECT_EQ(recorded.left * 2, wnd::GetWindowRectInParent(Item(2198)).left);

  LayoutEntry e;
  ASSERT_TRUE(view_->GetLayoutEntry(2001, &e));
  e.rect = wnd::Rect{0, 0, 4, 4};
  EXPECT_TRUE(view_->SetLayoutEntry(2001, e));
  // An id outside the table is refused; no new entry is added for it.
  EXPECT_FALSE(view_->SetLayoutEntry(2199, e));
  EXPECT_FALSE(view_->GetLayoutEntry(4242, &e));
}

TEST_F(ViewBaseTest, EnterAndEscapeDoNothing) {
  ASSERT_TRUE(Create(kLayoutTemplate));
  parent_.show();
  QTest::keyClick(view_->widget(), Qt::Key_Return);
  QTest::keyClick(view_->widget(), Qt::Key_Escape);
  // The counts prove that the keys did reach OnOK and OnCancel, so the visible view below is due
  // to the empty base handlers and not to lost key presses.
  EXPECT_EQ(1, view_->oks);
  EXPECT_EQ(1, view_->cancels);
  EXPECT_TRUE(view_->widget()->isVisible());
}

TEST_F(ViewBaseTest, TenDropDownSlotsAndDestroyView) {
  for (int i = 0; i < CMainChildDlg::kDropDownSlots; ++i)
    EXPECT_EQ(1, view_->AddToolbarDropdown(ID_AUSGABE_DROPDOWN + i, IDR_OUTPUT));
  // An eleventh pair is refused and leaves the ten stored ones as they are.
  EXPECT_EQ(0, view_->AddToolbarDropdown(40000, IDR_OUTPUT));
  EXPECT_EQ(ID_AUSGABE_DROPDOWN, view_->DropDownCommands[0]);
  EXPECT_EQ(IDR_OUTPUT, view_->DropDownMenus[9]);
  EXPECT_EQ(0, view_->DestroyView());  // no window yet: the object stays
  ASSERT_TRUE(Create(kLayoutTemplate));
  // The widget may be gone already or only hidden until the event loop deletes it. QPointer turns
  // null in the first case, so the check below holds for both.
  QPointer<QWidget> w = view_->widget();
  EXPECT_EQ(1, view_->DestroyView());
  // The object has deleted itself; null keeps the fixture's destructor from using it again.
  view_ = nullptr;
  EXPECT_FALSE(w && w->isVisible());
}

}  // namespace
}  // namespace frame
