// What the tests of the account views and dialogs share: user 1 on a scratch
// program folder with the shipped institute list, accounts stored in its
// "bankkont.dat", the message boxes that open meanwhile (their texts noted and
// answered), typing into and leaving a dialog's fields as a user does, and the
// picture of a window for a render. Header only.
#ifndef PENNARO_ACCOUNTS_ACCOUNT_TEST_SUPPORT_H_
#define PENNARO_ACCOUNTS_ACCOUNT_TEST_SUPPORT_H_

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "banking/bank_konto.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "wnd/dialog.h"
#include "wnd/qt_text.h"
#include "res/ids/dialogs.h"
#include "tests/support/render_path.h"

namespace accounts_test {

class UserFolder : public app::TestUserFolder {
 public:
  UserFolder() {
    std::filesystem::copy_file(std::filesystem::path(QT_TESTCASE_SOURCEDIR).parent_path() / "res" / "fints_institute.csv",
                               Root() / "fints_institute.csv");
  }
};

inline banking::CBankKonto StoreAccount(const std::string& name, const std::string& bank_code,
                                        const std::string& number, int32_t balance = 0, bool synchronised = true) {
  banking::CBankKonto account;
  account.Clear();
  account.SetName(name);
  account.SetBankCode(bank_code);
  account.SetAccountNumber(number);
  account.SetBankName("Bank " + bank_code);
  account.SetSymbol(1);
  account.SetBalance(balance);
  if (balance != 0) account.SetBalanceDate(store::CDatum(12, 3, 2024));
  account.SetJobFlag(banking::kJobSynchronised, synchronised ? 1 : 0);
  EXPECT_TRUE(account.Append());
  return account;
}

// The overview in a main window stand-in that notes the commands posted to it.
class MainWindow : public wnd::Window {
 public:
  MainWindow() {
    widget_.resize(712, 471);
    Attach(&widget_);
    widget_.show();
  }
  ~MainWindow() override { Detach(); }
  intptr_t WindowProc(uint32_t msg, uintptr_t wparam, intptr_t lparam) override {
    if (msg == wnd::WM_COMMAND) commands.push_back(wnd::LOWORD(wparam));
    return Window::WindowProc(msg, wparam, lparam);
  }
  QWidget widget_;
  std::vector<uint32_t> commands;
};

inline std::vector<banking::CBankKonto> StoredAccounts() {
  std::vector<banking::CBankKonto> all;
  banking::CBankKonto account;
  while (account.Iterate()) all.push_back(account);
  return all;
}

// Notes the text of every message box shown while it lives and answers it
// with the next of the answers (OK, or the default when they run out).
class Boxes {
 public:
  explicit Boxes(std::vector<int> answers = {})
      : answers_(std::move(answers)),
        answerer_(IDD_MESSAGE_BOX, [this](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          const int answer = next_ < answers_.size() ? answers_[next_++] : wnd::IDOK;
          box.EndDialog(answer);
        }) {}
  std::vector<std::string> texts;

 private:
  std::vector<int> answers_;
  size_t next_ = 0;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer_;
};

// Focus events need an active window; a message box that closed may have left
// none active.
inline void Activate(QWidget* w) {
  QWidget* top = w->window();
  if (top->isActiveWindow()) return;
  top->activateWindow();
  (void)QTest::qWaitForWindowActive(top, 500);
}

inline QLineEdit* Edit(wnd::Dialog& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

// Puts the focus into the field and replaces its text by typing.
inline void Type(wnd::Dialog& dlg, int id, const char* text) {
  QLineEdit* edit = Edit(dlg, id);
  ASSERT_NE(nullptr, edit) << id;
  Activate(edit);
  edit->setFocus();
  QCoreApplication::processEvents();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

// Leaves the field with the focus for another one, as a click there does.
inline void FocusTo(wnd::Dialog& dlg, int id) {
  Activate(dlg.GetDlgItem(id));
  dlg.GetDlgItem(id)->setFocus();
  QCoreApplication::processEvents();
}

inline std::string Text(wnd::Dialog& dlg, int id) { return wnd::GetWindowText(dlg.GetDlgItem(id)); }

inline int FocusId() {
  QWidget* f = QApplication::focusWidget();
  return f ? wnd::GetDlgCtrlID(f) : 0;
}

inline QImage Render(QWidget* w, const std::string& name) {
  QImage image(w->size(), QImage::Format_RGB32);
  w->render(&image);
  image.save(QString::fromStdString(testsupport::RenderPath(name)));
  return image;
}

inline wnd::COLORREF Pixel(const QImage& img, int x, int y) { return wnd::FromQColor(img.pixelColor(x, y)); }

}  // namespace accounts_test

#endif  // PENNARO_ACCOUNTS_ACCOUNT_TEST_SUPPORT_H_
