// What the tests of the online dialogs share: an account to show, typing into
// and clicking a dialog's controls as a user does, the message boxes and PIN
// prompts that open meanwhile, where the focus is after a job, and the picture
// of a dialog for a render.
#ifndef PENNARO_ONLINE_DIALOG_TEST_SUPPORT_H_
#define PENNARO_ONLINE_DIALOG_TEST_SUPPORT_H_

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "dialog/new_dialog.h"
#include "online/hbci_dlg.h"
#include "online/pin_dlg.h"
#include "wnd/dialog.h"
#include "wnd/window.h"
#include "res/ids/dialogs.h"
#include "tests/support/render_path.h"

namespace online_test {

inline banking::CBankKonto TestAccount() {
  banking::CBankKonto account;
  account.SetName("Girokonto <Haushalt>");
  account.SetBankName("Sparkasse Musterstadt");
  account.SetBankCode("12345678");
  account.SetAccountNumber("0012345678");
  account.SetUserId("kunde1");
  return account;
}

// The texts of the message boxes shown while it lives; each is answered OK.
class Boxes {
 public:
  Boxes()
      : answerer_(IDD_MESSAGE_BOX, [this](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          QTest::keyClick(box.widget(), Qt::Key_Return);
        }) {}
  std::vector<std::string> texts;

 private:
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer_;
};

// Runs fn on a worker while the GUI thread sits in the modal loop of another
// dialog, as the online job's worker runs under its job window; fn gets that
// window, only to compare it.
inline void RunOnWorkerUnderModal(const std::function<void(QWidget* job_window)>& fn) {
  constexpr int kStandIn = IDD_NEUE_PIN;  // any template serves as the job window
  boxes_test::DialogAnswerer<dialog::CNewDialog> job_answer(kStandIn, [&](dialog::CNewDialog& job) {
    QWidget* window = job.widget();
    boxes_test::RunOnWorker([&] { fn(window); });
    job.EndDialog(wnd::IDCANCEL);
  });
  dialog::CNewDialog job(kStandIn);
  job.DoModal();
}

// Cancels every PIN prompt of the program by Escape while it lives, as a user
// does, and notes the window each prompt opened over and where both stood.
class PinEscape {
 public:
  struct Prompt {
    const QWidget* owner;
    bool owner_is_job;  // the online-job dialog
    QRect place;
    QRect owner_place;
  };
  PinEscape()
      : answerer_(IDD_PIN, [this](online::CPinDlg& pin) {
          QWidget* w = pin.widget();
          QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
          const bool job = dynamic_cast<online::CHbciDlg*>(wnd::WindowFromWidget(owner)) != nullptr;
          prompts.push_back({owner, job, w->geometry(), owner ? owner->geometry() : QRect()});
          QTest::keyClick(w, Qt::Key_Escape);
        }) {}
  std::vector<Prompt> prompts;

 private:
  boxes_test::DialogAnswerer<online::CPinDlg> answerer_;
};

// Each prompt stood centred over the job dialog.
inline void ExpectCentredOverTheJob(const PinEscape& pins) {
  for (const PinEscape::Prompt& p : pins.prompts) {
    EXPECT_TRUE(p.owner_is_job);
    EXPECT_EQ(p.owner_place.center(), p.place.center());
  }
}

// After a job: the main window is active again and the focus in the view.
inline void ExpectFocusBackInTheView(QWidget* view) {
  QWidget* main = view->window();
  EXPECT_TRUE(QTest::qWaitFor([main] { return QApplication::activeWindow() == main; }, 2000));
  EXPECT_EQ(main, QApplication::activeWindow());
  EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget())) << QApplication::focusWidget();
}

inline QLineEdit* Edit(wnd::Dialog& dlg, int id) { return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id)); }

// Replaces the field's text by typing.
inline void Type(wnd::Dialog& dlg, int id, const char* text) {
  QLineEdit* edit = Edit(dlg, id);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

inline void Click(wnd::Dialog& dlg, int id) {
  QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
  QCoreApplication::processEvents();
}

inline int FocusId(wnd::Dialog& dlg) {
  QWidget* f = dlg.widget()->focusWidget();
  return f ? wnd::GetDlgCtrlID(f) : 0;
}

inline QImage Render(wnd::Window& w, const std::string& name) {
  QImage image(w.widget()->size(), QImage::Format_ARGB32);
  w.widget()->render(&image);
  image.save(QString::fromStdString(testsupport::RenderPath(name)));
  return image;
}

// Pixels in r darker than the given grey.
inline int Ink(const QImage& image, const wnd::Rect& r, int below = 128) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += qGray(image.pixel(x, y)) < below;
  return n;
}

}  // namespace online_test

#endif  // PENNARO_ONLINE_DIALOG_TEST_SUPPORT_H_
