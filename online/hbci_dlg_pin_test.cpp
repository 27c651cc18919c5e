// PINs in real update jobs: the program's PIN dialog and error dialog as the
// worker opens them, the loopback bank on the other end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <memory>

#include "driver/driver_test_support.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "online/dialog_test_support.h"
#include "online/hbci_dlg.h"
#include "online/hbci_fehler_dlg.h"
#include "online/job_prompts.h"
#include "online/pin_dlg.h"
#include "wnd/gui_thread.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "tests/support/testdata.h"

namespace {

using banking::CBankKonto;
using online::CHbciDlg;
using online::CHbciFehlerDlg;
using online::CPinDlg;
using PinAnswer = boxes_test::DialogAnswerer<CPinDlg>;
using ErrorAnswer = boxes_test::DialogAnswerer<CHbciFehlerDlg>;

class HbciDlgPinTest : public driver_test::OnlineFixture {
 protected:
  void Store(CBankKonto account) { ASSERT_TRUE(account.Append()); }

  // How often the text stands in the requests the bank received.
  int SentTimes(const std::string& text) const {
    int n = 0;
    for (const std::string& m : bank_.messages())
      for (size_t p = m.find(text); p != std::string::npos; p = m.find(text, p + 1)) ++n;
    return n;
  }
};

TEST_F(HbciDlgPinTest, AShortStoredPinAsksAndCancelLeavesEverythingAsItWas) {
  CBankKonto account = Account();
  account.SetStoredPin("1234");
  Store(account);
  const std::string before = user_.ReadUserFile("bankkont.dat");
  std::vector<std::string> shown_for;
  PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
    shown_for.push_back(dlg.Account != nullptr ? dlg.Account->GetName() : "");
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  CHbciDlg dlg;
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(std::vector<std::string>{"Giro 1"}, shown_for);
  EXPECT_EQ(before, user_.ReadUserFile("bankkont.dat"));
  EXPECT_EQ(0, bank_.connections());
}

TEST_F(HbciDlgPinTest, OnePromptServesTheAccountsOfOneAccess) {
  Store(Account());
  Store(Account());
  CBankKonto other = Account();
  other.SetUserId("kunde2");
  Store(other);
  PushFetch(Account(), "20261201", driver_test::Statement("261201", {}));
  PushFetch(Account(), "20261201", driver_test::Statement("261201", {}));
  int prompts = 0;
  PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
    // The first access gets its PIN; the other user ID is asked for and cancelled.
    if (++prompts == 1) {
      online_test::Type(dlg, IDC_PIN_EDIT, "geheim");
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    } else {
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    }
  });
  CHbciDlg dlg;
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(2, prompts);
  CBankKonto back;
  ASSERT_TRUE(back.Read(1));
  EXPECT_EQ(123456, back.GetBalance());
  EXPECT_EQ("", back.GetStoredPin());  // a typed PIN is never stored
}

// ING's answer to a wrong PIN: "9800" for the dialog and "9942" for the PIN.
TEST_F(HbciDlgPinTest, ARefusedPinReachesTheBankOnceAndTheAccessAsksAgain) {
  SKIP_WITHOUT_TESTDATA();
  const std::string refusal = hbcitest::FakeBank::RecordedInner(testsupport::ReadTestData(
      "fints-dialogs/Tests/Unit/Integration/IngDiba/InitDialogWithBlockedPinTest/SYNC_RESPONSE.txt"));
  bank_.account().pin = "falsch";
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "stored PIN" : "typed PIN");
    std::remove(user_.UserFile("bankkont.dat").c_str());
    CBankKonto first = Account();
    if (stored) first.SetStoredPin("falsch");
    Store(first);
    Store(first);  // the same access, the same stored PIN
    hbcitest::Expect init;
    init.system_id = "SYS1";
    bank_.Push(init, {hbcitest::Reply::kHbci, refusal, true, {}});
    std::vector<std::string> errors;
    ErrorAnswer error(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
      errors.push_back(dlg.Message);
      online_test::Click(dlg, wnd::IDOK);
    });
    int prompts = 0;
    PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
      // Without a stored PIN the first prompt types the wrong one; the prompt
      // of the second account is cancelled.
      if (++prompts == 1 && !stored) {
        online_test::Type(dlg, IDC_PIN_EDIT, "falsch");
        QTest::keyClick(dlg.widget(), Qt::Key_Return);
      } else {
        QTest::keyClick(dlg.widget(), Qt::Key_Escape);
      }
    });
    const int requests_before = bank_.requests();
    const int sent_before = SentTimes("falsch");
    CHbciDlg dlg;
    EXPECT_TRUE(dlg.UpdateAll());
    EXPECT_EQ(stored ? 1 : 2, prompts);
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("9800"));
    EXPECT_NE(std::string::npos, errors[0].find("9942"));
    EXPECT_EQ(1, SentTimes("falsch") - sent_before);
    EXPECT_EQ(1, bank_.requests() - requests_before);
    CBankKonto back;
    ASSERT_TRUE(back.Read(0));
    EXPECT_EQ(stored ? "falsch" : "", back.GetStoredPin());  // the stored PIN stays
    // The protocol log of the refused dialog does not hold the PIN.
    const std::string log = banking::TestUserFolder::ReadPath((user_.Root() / "protokoll.txt").string());
    EXPECT_NE(std::string::npos, log.find("9942"));
    EXPECT_EQ(std::string::npos, log.find("falsch"));
  }
}

// Each dialog the worker opens stands centred over the job window, and after
// it and the job window closed (one right after the other) the window the job
// was started from is active again with the focus on the field that had it.
TEST_F(HbciDlgPinTest, EveryDialogOfTheJobStandsOverItAndGivesTheFocusBack) {
  struct Case {
    const char* name;
    const char* stored_pin;
    bool with_url;
    const char* bank_answer;  // to the dialog initialisation; null: none asked for
  };
  const Case kCases[] = {
      {"the PIN prompt, cancelled", "", true, nullptr},
      {"the box of an incomplete account", "geheim", false, nullptr},
      {"the bank's error dialog", "geheim", true,
       "HIRMG:2:2+9050::Die Nachricht enth\xE4lt Fehler.'HIRMS:3:2:4+9010::Gesperrt.'"},
  };
  QWidget main;
  main.setGeometry(30, 20, 800, 560);
  QLineEdit* field = new QLineEdit(&main);
  new QLineEdit(&main);
  main.show();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::remove(user_.UserFile("bankkont.dat").c_str());
    CBankKonto account = Account();
    account.SetStoredPin(c.stored_pin);
    if (!c.with_url) account.SetUrl("");
    if (c.bank_answer) account.SetCustomerSystemId("");
    Store(account);
    if (c.bank_answer) bank_.Push(hbcitest::Expect(), hbcitest::Hbci(c.bank_answer));
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    field->setFocus();
    std::vector<std::string> shown;
    auto note = [&](wnd::Dialog& dlg, const std::string& what) {
      QWidget* w = dlg.widget();
      QWidget* owner = w->parentWidget() ? w->parentWidget()->window() : nullptr;
      ASSERT_NE(nullptr, dynamic_cast<CHbciDlg*>(wnd::WindowFromWidget(owner))) << what;
      EXPECT_EQ(owner->geometry().center(), w->geometry().center()) << what;
      shown.push_back(what);
    };
    PinAnswer pin(IDD_PIN, [&](CPinDlg& dlg) {
      note(dlg, "PIN");
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& dlg) {
      note(dlg, "box");
      QTest::keyClick(dlg.widget(), Qt::Key_Return);
    });
    ErrorAnswer error(IDD_HBCI_FEHLER, [&](CHbciFehlerDlg& dlg) {
      note(dlg, "error");
      online_test::Click(dlg, wnd::IDOK);
    });
    CHbciDlg dlg(field);
    EXPECT_TRUE(dlg.UpdateAll());
    EXPECT_EQ(1u, shown.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &main; }, 2000));
    EXPECT_EQ(&main, QApplication::activeWindow());
    EXPECT_EQ(field, QApplication::focusWidget());
  }
}

// The program's prompts, but the job window is destroyed from outside just
// before the PIN question reaches the GUI thread: its modal loop ends with the
// question still queued, and the dialog's destructor joins the worker.
class WindowGoneBeforeThePin : public online::CJobPrompts {
 public:
  explicit WindowGoneBeforeThePin(CHbciDlg& dlg) : dlg_(dlg) {}
  bool AskPin(const CBankKonto& account, std::string* pin) override {
    // Destroyed while the GUI thread dispatches this call: its modal loop ends
    // after that round of events, before the question below can arrive.
    wnd::RunOnGuiThread([this]() -> int64_t {
      delete dlg_.widget();
      return 0;
    });
    answered = CJobPrompts::AskPin(account, pin);
    asked = true;
    return answered;
  }
  std::atomic<bool> asked{false};
  std::atomic<bool> answered{true};

 private:
  CHbciDlg& dlg_;
};

TEST_F(HbciDlgPinTest, AWindowDestroyedWhileThePinIsAskedEndsThePromptAsCancelled) {
  int shown = 0;
  PinAnswer answer(IDD_PIN, [&](CPinDlg& dlg) {
    ++shown;
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  CBankKonto account = Account();
  auto dlg = std::make_unique<CHbciDlg>();
  WindowGoneBeforeThePin prompts(*dlg);
  dlg->Prompts = &prompts;
  EXPECT_FALSE(dlg->Synchronize(account));
  dlg.reset();  // hung here while the worker waited for the PIN
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompts.asked);
  EXPECT_FALSE(prompts.answered);
  EXPECT_EQ(0, shown);  // the question of a gone window is never shown later
  EXPECT_EQ(0, bank_.connections());
}

}  // namespace
