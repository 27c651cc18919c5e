// For the tests of this folder: a scratch user folder (user 1) with the clock
// at 15.12.2026 12:00, the answers to message boxes (each box's text is kept),
// dialogs handled once they are up, and records to start from. Header only.
#ifndef PENNARO_PAYMENTS_PAYMENTS_TEST_SUPPORT_H_
#define PENNARO_PAYMENTS_PAYMENTS_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banking/bank_blz.h"
#include "banking/bank_konto.h"
#include "banking/test_user_folder.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "online/dialog_test_support.h"
#include "platform/clock.h"
#include "wnd/qt_text.h"
#include "wnd/window.h"
#include "res/ids/dialogs.h"

namespace payments_test {

// Answers every message box with `answer` (IDOK, IDCANCEL, IDYES, IDNO...)
// and keeps the texts in order.
class Boxes {
 public:
  explicit Boxes(int default_answer = wnd::IDOK) : answer_(default_answer) {
    answerer_ = std::make_unique<boxes_test::DialogAnswerer<CMyMessageBoxDlg>>(
        IDD_MESSAGE_BOX, [this](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          const int answer = next_answers.empty() ? answer_ : next_answers.front();
          if (!next_answers.empty()) next_answers.erase(next_answers.begin());
          box.EndDialog(answer);
        });
  }
  std::vector<std::string> texts;
  // Used first, one per box.
  std::vector<int> next_answers;

 private:
  int answer_;
  std::unique_ptr<boxes_test::DialogAnswerer<CMyMessageBoxDlg>> answerer_;
};

template <typename D>
using OnShown = boxes_test::DialogAnswerer<D>;

// The Windows-1252 text of a string as a test writes it in UTF-8.
inline std::string W(const char* utf8) { return wnd::FromQString(QString::fromUtf8(utf8)); }

// Whether a box's text says that no own account is enabled for the kind of
// payment (UTF-8, "Sammelüberweisungen") and names where one is enabled.
inline bool SaysNoAccountFor(const std::string& box, const char* kind) {
  for (const std::string& part : {"Kein Konto f\xC3\xBCr " + std::string(kind), std::string("Kontodaten \xC3\xA4ndern"),
                                  std::string("F\xC3\xBCr Onlinebanking verwenden")}) {
    if (box.find(W(part.c_str())) == std::string::npos) return false;
  }
  return true;
}

// The dark pixels (text) of a widget of the dialog in a picture of the dialog:
// those darker than grey 96.
inline int InkOf(const QImage& picture, const wnd::Window& dlg, int id) {
  QWidget* w = dlg.GetDlgItem(id);
  if (!w) return -1;
  const QRect area = QRect(w->mapTo(dlg.widget(), QPoint(0, 0)), w->size()).intersected(picture.rect());
  return online_test::Ink(picture, wnd::Rect{area.left(), area.top(), area.right() + 1, area.bottom() + 1}, 96);
}

inline QLineEdit* Edit(const wnd::Window& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

// Replaces the text of an edit by typing, as a user does.
inline void Type(const wnd::Window& dlg, int id, const std::string& cp1252) {
  QLineEdit* edit = Edit(dlg, id);
  ASSERT_NE(nullptr, edit) << id;
  dlg.widget()->activateWindow();
  QApplication::setActiveWindow(dlg.widget());
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, wnd::ToQString(cp1252));
}

// Puts the focus into control id as a click would, so the control that had it
// hears that it lost it.
inline void MoveFocus(const wnd::Window& dlg, int id) {
  QWidget* w = dlg.GetDlgItem(id);
  ASSERT_NE(nullptr, w) << id;
  dlg.widget()->activateWindow();
  QApplication::setActiveWindow(dlg.widget());
  w->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
}

inline std::string Text(const wnd::Window& dlg, int id) { return wnd::GetWindowText(dlg.GetDlgItem(id)); }

inline int FocusId(const wnd::Window& dlg) {
  QWidget* focus = dlg.widget()->focusWidget();
  while (focus && focus->parentWidget() != dlg.widget()) focus = focus->parentWidget();
  return focus ? wnd::GetDlgCtrlID(focus) : 0;
}

inline void Click(const wnd::Window& dlg, int id) {
  QWidget* w = dlg.GetDlgItem(id);
  ASSERT_NE(nullptr, w) << id;
  wnd::SendMessage(dlg.widget(), wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(id), wnd::BN_CLICKED),
                   reinterpret_cast<intptr_t>(w));
}

class PaymentsTest : public ::testing::Test {
 protected:
  int32_t AddAccount(const char* name, const char* number, const char* blz, bool online = true) {
    banking::CBankKonto k;
    k.SetName(name);
    k.SetAccountNumber(number);
    k.SetBankCode(blz);
    k.SetOnlineEnabled(online);
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  void AddBank(int32_t code, const char* name) {
    banking::CBankBlz bank;
    bank.SetNummer(code);
    bank.SetName(name);
    EXPECT_TRUE(bank.Append());
  }
  banking::TestUserFolder user_;
  platform::ScopedFixedClock clock_{2026, 12, 15, 12, 0};
};

}  // namespace payments_test

#endif  // PENNARO_PAYMENTS_PAYMENTS_TEST_SUPPORT_H_
