// A template control replaced by the program's own widget keeps what the
// dialog knows of it: id, class, styles, geometry, Z order, Tab order, state,
// text, font and the default button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "wnd/dialog.h"
#include "wnd/resources.h"
#include "wnd/window.h"

namespace wnd {
namespace {

constexpr char kReplaceDialog[] = R"(
9102 DIALOGEX 0, 0, 200, 100
STYLE DS_SETFONT | WS_CHILD | WS_VISIBLE
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "Name",1001,"Button",BS_PUSHBUTTON | WS_TABSTOP,4,4,60,12
    CONTROL "OK",1,"Button",BS_DEFPUSHBUTTON | WS_TABSTOP,70,4,50,14
    CONTROL "",1003,"Edit",ES_AUTOHSCROLL | WS_TABSTOP,4,20,60,12
    CONTROL "Aus",1004,"Button",BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED,70,20,50,14
    CONTROL "Versteckt",1005,"Static",SS_LEFT | NOT WS_VISIBLE,4,40,60,8
    CONTROL "Abbrechen",2,"Button",BS_PUSHBUTTON | WS_TABSTOP,70,40,50,14
END
)";

class ClickDialog : public Dialog {
 public:
  ClickDialog() : Dialog(9102) {}
  std::vector<int> clicks;
  bool OnCommand(uint32_t id, int code) override {
    if (code == BN_CLICKED) clicks.push_back(int(id));
    return true;
  }
};

std::vector<int> ZWalk(QWidget* parent) {
  std::vector<int> ids;
  for (QWidget* c = GetFirstChild(parent); c; c = GetNextSibling(c)) ids.push_back(GetDlgCtrlID(c));
  return ids;
}

TEST(ReplaceControl, KeepsTheControlsPlaceStateAndTabOrder) {
  std::string error;
  ASSERT_TRUE(RegisterDialogTemplates(kReplaceDialog, &error)) << error;
  ClickDialog dlg;
  ASSERT_TRUE(dlg.Create(9102, nullptr));
  QWidget* d = dlg.widget();
  struct Before {
    int id;
    Rect rect;
    uint32_t style;
    std::string text;
  };
  std::vector<Before> before;
  for (int id : {1001, 1, 1003, 1004, 1005}) {
    QWidget* w = dlg.GetDlgItem(id);
    before.push_back({id, GetWindowRectInParent(w), GetStyle(w), GetWindowText(w)});
  }
  QFont bold = d->font();
  bold.setBold(true);
  dlg.GetDlgItem(1003)->setFont(bold);

  // The first control, the default button, one in the middle, a disabled and
  // a hidden one.
  for (int id : {1001, 1, 1003, 1004, 1005}) {
    QWidget* old = dlg.GetDlgItem(id);
    QWidget* fresh = id == 1003 ? static_cast<QWidget*>(new QLineEdit(d)) : new OwnerDrawWidget(d);
    ASSERT_EQ(ReplaceControl(old, fresh), fresh);
  }
  EXPECT_EQ(ZWalk(d), (std::vector<int>{1001, 1, 1003, 1004, 1005, 2}));
  for (const Before& b : before) {
    SCOPED_TRACE(b.id);
    QWidget* w = dlg.GetDlgItem(b.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetWindowRectInParent(w), b.rect);
    EXPECT_EQ(GetStyle(w), b.style);
    EXPECT_EQ(GetWindowText(w), b.text);
  }
  EXPECT_EQ(GetWindowClassName(dlg.GetDlgItem(1003)), "Edit");
  EXPECT_TRUE(dlg.GetDlgItem(1003)->font().bold());
  EXPECT_FALSE(dlg.GetDlgItem(1004)->isEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(1005)->isHidden());
  EXPECT_EQ(dlg.GetDefID(), 1);
  EXPECT_EQ(dlg.GetDlgItem(1001)->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(dlg.GetDlgItem(1005)->focusPolicy(), Qt::NoFocus);  // an owner-drawn static

  d->show();
  d->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(d));
  dlg.GetDlgItem(1001)->setFocus();
  std::vector<int> tab_walk;
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    tab_walk.push_back(GetDlgCtrlID(QApplication::focusWidget()));
  }
  // The disabled and the hidden control are passed over.
  EXPECT_EQ(tab_walk, (std::vector<int>{1, 1003, 2, 1001}));
  // Enter in the edit presses the default button, now an owner-drawn one.
  dlg.GetDlgItem(1003)->setFocus();
  QTest::keyClick(dlg.GetDlgItem(1003), Qt::Key_Return);
  EXPECT_EQ(dlg.clicks, std::vector<int>{1});
  // Replacing keeps the focus where it was.
  auto* edit = new QLineEdit(d);
  ReplaceControl(dlg.GetDlgItem(1003), edit);
  EXPECT_EQ(QApplication::focusWidget(), edit);
  dlg.DestroyWindow();
}

TEST(ReplaceControl, RefusesWhatItCannotPlace) {
  QWidget a, b;
  auto* in_a = new QLineEdit(&a);
  auto* in_b = new QLineEdit(&b);
  EXPECT_EQ(ReplaceControl(in_a, in_b), nullptr);
  EXPECT_EQ(ReplaceControl(nullptr, in_b), nullptr);
  EXPECT_EQ(ReplaceControl(in_a, in_a), nullptr);
  EXPECT_EQ(a.findChildren<QLineEdit*>().size(), 1);
}

}  // namespace
}  // namespace wnd
