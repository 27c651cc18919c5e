// For the tests of this folder: a scratch data folder with user 1 logged in,
// user records made in one call, text typed into a dialog's edit, keys pressed
// on a dialog's focus, and the message boxes shown meanwhile, each recorded
// and answered with a chosen button. Header only.
#ifndef PENNARO_OPTIONS_OPTIONS_TEST_SUPPORT_H_
#define PENNARO_OPTIONS_OPTIONS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "app/user.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "dialog/new_dialog.h"
#include "platform/cp1252.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "wnd/window.h"

namespace options_test {

inline int32_t AddUser(const std::string& name, const std::string& password, bool admin = false) {
  app::CUser u;
  u.SetName(name);
  EXPECT_TRUE(u.SetNewPassword(password));
  u.SetAdmin(admin ? 1 : 0);
  EXPECT_TRUE(u.Append());
  return u.GetNummer();
}

inline QLineEdit* Edit(dialog::CNewDialog& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

// The dialog made active, and the widget that then has its focus (the window
// system gives a dialog its first field a moment after it shows); null when
// neither comes.
inline QWidget* FocusOnceActive(dialog::CNewDialog& dlg) {
  QWidget* top = dlg.widget();
  top->activateWindow();
  if (!QTest::qWaitForWindowActive(top)) return nullptr;
  for (int wait = 0; wait < 100 && !top->focusWidget(); ++wait) QTest::qWait(5);
  return top->focusWidget();
}

// Keys as a user presses them on the dialog's focus: first that it is on
// control `on`, then each key in turn.
inline void KeysOn(dialog::CNewDialog& dlg, int on, std::initializer_list<Qt::Key> keys) {
  QWidget* at = FocusOnceActive(dlg);
  ASSERT_NE(nullptr, at);
  ASSERT_EQ(on, wnd::GetDlgCtrlID(at));
  for (Qt::Key key : keys) QTest::keyClick(dlg.widget()->focusWidget(), key);
}

// The user data dialog by keys: the name typed into the name field, which
// has the focus, and Return.
inline void EnterNameByKeys(dialog::CNewDialog& dlg, const char* name) {
  QWidget* at = FocusOnceActive(dlg);
  ASSERT_NE(nullptr, at);
  ASSERT_EQ(IDC_NAME_EDIT, wnd::GetDlgCtrlID(at));
  QTest::keyClicks(at, name);
  QTest::keyClick(at, Qt::Key_Return);
}

// Replaces the edit's text as a user does: select all, then type (or delete).
inline void Type(dialog::CNewDialog& dlg, int id, const char* text) {
  QLineEdit* edit = Edit(dlg, id);
  ASSERT_NE(nullptr, edit);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  if (*text) {
    QTest::keyClicks(edit, text);
  } else {
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
}

// The texts of the boxes shown while it lives; each answered with `answer`
// (1 OK, 2 Cancel).
struct Boxes {
  explicit Boxes(int answer = 1)
      : answerer(IDD_MESSAGE_BOX, [this, answer](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          box.EndDialog(answer);
        }) {}
  // Whether a box held the text (UTF-8 here, Windows-1252 in the box).
  bool Saw(const std::string& utf8) const {
    const std::string part = platform::Utf8ToCp1252(utf8);
    for (const std::string& t : texts) {
      if (t.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer;
};

}  // namespace options_test

#endif  // PENNARO_OPTIONS_OPTIONS_TEST_SUPPORT_H_
