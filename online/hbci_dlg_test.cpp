// The online-job dialog as the user meets it: real jobs against the loopback
// bank on the job's worker thread, the dialog from IDD_HBCI on the GUI
// thread.
#include "online/hbci_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <QTimer>

#include "app/umsatz.h"
#include "driver/driver_test_support.h"
#include "controls/animate_ctrl.h"
#include "online/dialog_test_support.h"
#include "online/hbci_fehler_dlg.h"
#include "wnd/idle.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "ui/html_ctrl.h"
#include "tests/support/render_path.h"

namespace {

using banking::CBankKonto;
using driver_test::Line;
using online::CHbciDlg;
using driver_test::Statement;

constexpr char kInitialStatus[] = "HBCI-Onlinebanking   Moment bitte....";

int StoredTransactions() {
  int n = 0;
  app::CUmsatz t;
  while (t.Iterate(nullptr, false)) ++n;
  return n;
}

class HbciDlgTest : public driver_test::OnlineFixture {
 protected:
  // Appends the account to "bankkont.dat" (numbered 1, 2, ... in order).
  void Store(CBankKonto account) { ASSERT_TRUE(account.Append()); }

  CBankKonto StoredAccount(int32_t slot) {
    CBankKonto k;
    EXPECT_TRUE(k.Read(slot));
    return k;
  }

  // Runs fn on the GUI thread every few milliseconds while a job dialog is up.
  void WhileShown(std::function<void(CHbciDlg&)> fn) {
    watch_.setInterval(5);
    QObject::connect(&watch_, &QTimer::timeout, [fn] {
      auto* dlg = dynamic_cast<CHbciDlg*>(wnd::WindowFromWidget(QApplication::activeModalWidget()));
      if (dlg) fn(*dlg);
    });
    watch_.start();
  }

  driver_test::FakePrompts prompts_;
  QTimer watch_;
};

// The status line of each job dialog as it closes.
class StatusAtEnd : public QObject {
 public:
  StatusAtEnd() { qApp->installEventFilter(this); }
  ~StatusAtEnd() override { qApp->removeEventFilter(this); }
  std::vector<std::string> seen;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Hide || !o->isWidgetType()) return false;
    if (auto* dlg = dynamic_cast<CHbciDlg*>(wnd::WindowFromWidget(static_cast<QWidget*>(o))))
      seen.push_back(wnd::GetWindowText(dlg->GetDlgItem(IDC_STATUS)));
    return false;
  }
};

TEST_F(HbciDlgTest, UpdateAllFetchesEveryAccountAndWritesItsRecord) {
  CBankKonto first = Account();
  first.SetStoredPin("geheim");
  Store(first);
  CBankKonto second = Account();
  second.SetStoredPin("geheim");
  Store(second);
  PushFetch(first, "20261201", Statement("261201", {{"261203", false, "750,00", "MIETE DEZEMBER"}}));
  PushFetch(first, "20261201", Statement("261201", {{"261204", true, "10,00", "ERSTATTUNG"}}));
  StatusAtEnd status;
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(2, StoredTransactions());
  EXPECT_EQ(123456, StoredAccount(0).GetBalance());
  EXPECT_EQ(store::CDatum(3, 12, 2026), StoredAccount(0).GetFetchFromDate());
  EXPECT_EQ(store::CDatum(4, 12, 2026), StoredAccount(1).GetFetchFromDate());
  EXPECT_EQ("geheim", StoredAccount(1).GetStoredPin());
  EXPECT_EQ(std::vector<std::string>{"Giro 1 1234567890 - Saldo und Ums\xE4tze..."}, status.seen);
  EXPECT_FALSE(dlg.IsRunning());
}

TEST_F(HbciDlgTest, TheFilterPicksOneAccountAndFreedSlotsAreSkipped) {
  for (int i = 0; i < 3; ++i) Store(Account());
  CBankKonto freed = StoredAccount(1);
  ASSERT_TRUE(freed.Delete());
  CBankKonto third = StoredAccount(2);
  third.SetStoredPin("geheim");
  ASSERT_TRUE(third.Write());
  PushFetch(third, "20261201", Statement("261201", {{"261203", false, "750,00", "MIETE DEZEMBER"}}));
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  dlg.SetAccountFilter(third.GetNummer());
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_TRUE(prompts_.asked_for.empty());  // accounts 1 and 2 were never looked at
  EXPECT_EQ(123456, StoredAccount(2).GetBalance());
  EXPECT_EQ(0, StoredAccount(0).GetBalance());
  dlg.SetAccountFilter(freed.GetNummer());
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_TRUE(prompts_.asked_for.empty());
}

TEST_F(HbciDlgTest, NothingToFetchStillSucceedsAndOtherJobsFailWithoutConnection) {
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.UpdateAll());  // no records at all
  Store(Account());
  dlg.SetAccountFilter(7);
  StatusAtEnd status;
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(std::vector<std::string>{kInitialStatus}, status.seen);

  banking::CZahlung payment;
  EXPECT_FALSE(dlg.SendPayment(payment));
  banking::CPinAenderung pin_change;
  pin_change.Account = 1;
  EXPECT_FALSE(dlg.ChangePin(pin_change));
  EXPECT_EQ(1, dlg.GetAccountFilter());
  online::CTanListRequest tan_list;
  EXPECT_FALSE(dlg.ActivateTanList(tan_list));
  banking::CSammelZahlung order;
  EXPECT_FALSE(dlg.Execute(order));
  EXPECT_EQ(0, bank_.connections());
  EXPECT_TRUE(prompts_.asked_for.empty());
}

TEST_F(HbciDlgTest, SynchronizeListsTheBankAccounts) {
  CBankKonto account = Account();
  account.SetCustomerSystemId("");
  account.SetStoredPin("geheim");
  hbcitest::Expect init;
  bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'")));
  hbcitest::Expect end;
  end.job = hbcitest::Expect::kEnd;
  end.system_id = "SYSNEU";
  bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  StatusAtEnd status;
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.Synchronize(account));
  EXPECT_EQ((std::vector<std::string>{"1234567"}), dlg.BankAccounts);
  EXPECT_EQ(1, account.GetJobFlag(banking::kJobSynchronised));
  EXPECT_EQ(std::vector<std::string>{"Giro 1 1234567890 - Synchronisieren"}, status.seen);
}

TEST_F(HbciDlgTest, CancelDuringAStalledRequestKeepsTheWindowResponsiveAndEndsTheJob) {
  CBankKonto first = Account();
  first.SetStoredPin("geheim");
  Store(first);
  Store(first);
  hbcitest::Expect init;
  init.system_id = "SYS1";
  bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  hbcitest::Expect balance = init;
  balance.job = hbcitest::Expect::kBalance;
  bank_.Push(balance, hbcitest::Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+"
                                     "C:1234,56:EUR:20261215'"));
  hbcitest::Expect kaz = balance;
  kaz.job = hbcitest::Expect::kStatements;
  kaz.from = "20261201";
  bank_.Push(kaz, {hbcitest::Reply::kStall, {}, true, {}});

  // A GUI timer of 50 ms keeps firing while the worker waits for the bank.
  int ticks = 0;
  QTimer tick;
  tick.setInterval(50);
  QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
  tick.start();
  QElapsedTimer clock;
  bool clicked = false;
  bool disabled_at_once = false;
  // The views' idle updates keep still while the worker uses the records.
  CHbciDlg* shown = nullptr;
  int idle_runs_while_running = 0;
  const int idle = wnd::AddIdleHandler([&] { idle_runs_while_running += shown && shown->IsRunning(); });
  WhileShown([&](CHbciDlg& dlg) {
    shown = &dlg;
    if (clicked || bank_.requests() < 3) return;
    clicked = true;
    clock.start();
    ticks = 0;
    QTest::mouseClick(dlg.GetDlgItem(wnd::IDCANCEL), Qt::LeftButton);
    disabled_at_once = !dlg.GetDlgItem(wnd::IDCANCEL)->isEnabled() && dlg.IsCancelled();
  });
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.UpdateAll());
  const double seconds = clock.elapsed() / 1000.0;
  wnd::RemoveIdleHandler(idle);
  watch_.stop();
  EXPECT_EQ(0, idle_runs_while_running);
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(disabled_at_once);
  // One tick of slack: a cancel that ends within a tick or two must not
  // read as a frozen window.
  EXPECT_GE(ticks + 1, 15 * seconds) << ticks << " ticks in " << seconds << " s";
  // The job ended on the cancel, not on the stall's time-out: no error is
  // shown, and nothing more is sent, not even the dialog end.
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(3, bank_.requests());
  // The account being fetched keeps the context of its dialog but not the
  // balance of the unfinished job; the next one stays as it was.
  EXPECT_EQ(3, StoredAccount(0).GetUpdVersion());
  EXPECT_EQ(0, StoredAccount(0).GetBalance());
  EXPECT_EQ(0, StoredAccount(1).GetUpdVersion());
}

// A bank that drips its statements answer would hold the job for a minute and
// a half; Abbrechen ends it at once. Should it not, the bank is stopped after
// 20 seconds, which ends the job and the test.
TEST_F(HbciDlgTest, CancelWhileTheBankDripsItsAnswerEndsTheDialog) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  Store(account);
  std::vector<Line> lines;
  for (int i = 0; i < 2000; ++i) lines.push_back({"261203", false, "1,00", "ZEILE " + std::to_string(i)});
  hbcitest::Expect init;
  init.system_id = "SYS1";
  bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  hbcitest::Expect balance = init;
  balance.job = hbcitest::Expect::kBalance;
  bank_.Push(balance, hbcitest::Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+"
                                     "C:1234,56:EUR:20261215'"));
  hbcitest::Expect kaz = balance;
  kaz.job = hbcitest::Expect::kStatements;
  kaz.from = "20261201";
  hbcitest::Reply slow = hbcitest::Hbci(hbcitest::StatementsAnswer("", Statement("261201", lines)));
  slow.drip_bytes = 64;
  slow.drip_pause_ms = 20;
  bank_.Push(kaz, slow);

  QElapsedTimer since_request;
  QElapsedTimer since_click;
  bool clicked = false;
  bool bank_stopped = false;
  WhileShown([&](CHbciDlg& dlg) {
    if (bank_.requests() < 3) return;
    if (!since_request.isValid()) since_request.start();
    if (!clicked && since_request.elapsed() > 300) {  // the drip is under way
      clicked = true;
      since_click.start();
      QTest::mouseClick(dlg.GetDlgItem(wnd::IDCANCEL), Qt::LeftButton);
    }
    if (clicked && !bank_stopped && since_click.elapsed() > 20000) {
      bank_stopped = true;
      bank_.Stop();
    }
  });
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.UpdateAll());
  const qint64 ms = since_click.isValid() ? since_click.elapsed() : -1;
  watch_.stop();
  ASSERT_TRUE(clicked);
  EXPECT_FALSE(bank_stopped) << "the dialog was still up 20 seconds after the click";
  std::cout << "the dialog ended " << ms << " ms after the click\n";
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(0, StoredTransactions());
  EXPECT_EQ(0, StoredAccount(0).GetBalance());
  EXPECT_EQ(3, StoredAccount(0).GetUpdVersion());
}

TEST_F(HbciDlgTest, DialogShowsTheAnimationAndTheStatusLine) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  Store(account);
  hbcitest::Expect init;
  init.system_id = "SYS1";
  bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  hbcitest::Expect balance = init;
  balance.job = hbcitest::Expect::kBalance;
  bank_.Push(balance, {hbcitest::Reply::kStall, {}, true, {}});
  QImage shot;
  bool checked = false;
  WhileShown([&](CHbciDlg& dlg) {
    if (checked || bank_.requests() < 2) return;
    checked = true;
    QTest::qWait(450);  // a few frames of the animation
    shot = QImage(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&shot);
    shot.save(QString::fromStdString(testsupport::RenderPath("online_job_dialog")));
    EXPECT_EQ("Online" "banking", dlg.widget()->windowTitle().toStdString());
  });
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_TRUE(dlg.UpdateAll());
  ASSERT_TRUE(checked);
  // 232 x 133 dialog units; the running dot of the animation is drawn, and the
  // status line has ink below it.
  EXPECT_EQ(348, shot.width());
  int dot = 0, ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb p = shot.pixel(x, y);
      dot += (p & 0xFFFFFF) == 0x284D82u;
      if (y > 148 && y < 163 && x > 21 && x < 200) ink += qGray(p) < 100;
    }
  EXPECT_GT(dot, 10);
  EXPECT_GT(ink, 50);
}

TEST_F(HbciDlgTest, CancelDuringSynchronizeWaitsForItsEnd) {
  CBankKonto account = Account();
  account.SetCustomerSystemId("");
  account.SetStoredPin("geheim");
  bank_.Push(hbcitest::Expect(), {hbcitest::Reply::kStall, {}, true, {}});
  bool clicked = false;
  WhileShown([&](CHbciDlg& dlg) {
    if (clicked || bank_.requests() < 1) return;
    clicked = true;
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.GetDlgItem(wnd::IDCANCEL)->isEnabled());
    dlg.widget()->close();  // the close box cancels too, and the dialog stays
    // The focus left the disabled button; Return now means OK, which this
    // dialog does not have: it stays until the job ends.
    QTest::keyClick(dlg.widget(), Qt::Key_Return);
    EXPECT_TRUE(dlg.widget()->isVisible());
    EXPECT_TRUE(dlg.IsRunning());
  });
  CHbciDlg dlg;
  dlg.Prompts = &prompts_;
  EXPECT_FALSE(dlg.Synchronize(account));  // the stalled bank failed it
  EXPECT_TRUE(clicked);
  EXPECT_EQ(1u, prompts_.errors.size());
}

TEST_F(HbciDlgTest, IncompleteAccountDataShowTheirMessageWithTheNameEscaped) {
  CBankKonto account = Account();
  account.SetName("Giro <Haushalt>");
  account.SetStoredPin("geheim");
  account.SetBankCode("1203");  // not 8 digits
  Store(account);
  const std::string before = user_.ReadUserFile("bankkont.dat");
  online_test::Boxes boxes;
  CHbciDlg dlg;  // the program's own prompts
  EXPECT_TRUE(dlg.UpdateAll());
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ("<strong>Fehler in Kontodaten</strong><br>Ihre eigenen Angaben f\xFCr das Konto Giro \x8BHaushalt\x9B "
            "sind nicht vollst\xE4ndig. Bitte vervollst\xE4ndigen Sie die Angaben und wiederholen Sie dann den Vorgang.",
            boxes.texts[0]);
  EXPECT_EQ(before, user_.ReadUserFile("bankkont.dat"));
  EXPECT_EQ(0, bank_.connections());
}

// A fetch that reads a statement whose lines miss its closing balance files
// them and then opens the bank-message dialog, the client's line on top.
TEST_F(HbciDlgTest, AStatementThatDoesNotAddUpIsShownWithTheBanksLines) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  Store(account);
  PushFetch(account, "20261201",
            Statement("261203", {{"261203", false, "750,00", "MIETE DEZEMBER"}, {"261212", false, "42,17", "EINKAUF"}},
                      -1234));
  std::string shown, caption;
  int filed_when_shown = -1;
  boxes_test::DialogAnswerer<online::CHbciFehlerDlg> answer(IDD_HBCI_FEHLER, [&](online::CHbciFehlerDlg& errors) {
    filed_when_shown = StoredTransactions();
    auto* view = errors.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    shown = view ? view->GetWindowText() : std::string();
    caption = errors.GetWindowText();
    online_test::Render(errors, "unbalanced_statement_dialog");
    online_test::Click(errors, wnd::IDOK);
  });
  CHbciDlg dlg;  // the program's own prompts
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(1, answer.seen());
  EXPECT_EQ(2, filed_when_shown);
  // The job went through: the frame tells what was found, not that the job
  // failed; the line says that the bookings read were taken over.
  EXPECT_EQ("Hinweis", caption);
  EXPECT_EQ(std::string::npos, shown.find("konnte nicht ausgef\xFChrt werden"));
  const std::string lines =
      "<strong>Kontoauszug pr\xFC" "fen</strong><br>Die Ums\xE4tze wurden abgerufen. "
      "Beim Lesen und Pr\xFC" "fen der Kontoausz\xFCge ist Folgendes aufgefallen; etwaige R\xFC" "ckmeldungen der "
      "Bank folgen darunter:<br><br>"
      "Der Kontoauszug Nr. 1 vom 03.12.2026 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze "
      "ergeben 12,34 EUR mehr als der Schlusssaldo. Die gelesenen Ums\xE4tze wurden \xFC"
      "bernommen; bitte vergleichen Sie sie mit dem Kontoauszug Ihrer Bank.<br>0010,Ok.<br>";
  EXPECT_EQ(lines, shown.substr(0, lines.size()));
  EXPECT_EQ(123456, StoredAccount(0).GetBalance());
  EXPECT_EQ(store::CDatum(3, 12, 2026), StoredAccount(0).GetFetchFromDate());
}

// A reading that stopped before the end of the answer (at the job's bound of
// entries) opens the bank-message dialog as a notice, as a statement that does
// not add up does, once the bookings read are filed; the line leads without
// its code.
TEST_F(HbciDlgTest, AReadingThatStoppedIsShownAsANotice) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  Store(account);
  PushFetch(account, "20261201",
            Statement("261201", {{"261203", false, "750,00", "MIETE DEZEMBER"}, {"261212", false, "42,17", "EINKAUF"}}));
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  settings.max_statement_entries = 2;  // the opening balance and the rent
  driver::SetOnlineClientSettings(settings);
  std::string shown, caption;
  int filed_when_shown = -1;
  boxes_test::DialogAnswerer<online::CHbciFehlerDlg> answer(IDD_HBCI_FEHLER, [&](online::CHbciFehlerDlg& notice) {
    filed_when_shown = StoredTransactions();
    auto* view = notice.GetControl<CNewHtmlCtrl>(IDC_VIEW);
    shown = view ? view->GetWindowText() : std::string();
    caption = notice.GetWindowText();
    online_test::Render(notice, "stopped_reading_notice");
    online_test::Click(notice, wnd::IDOK);
  });
  CHbciDlg dlg;  // the program's own prompts
  EXPECT_TRUE(dlg.UpdateAll());
  EXPECT_EQ(1, answer.seen());
  EXPECT_EQ(1, filed_when_shown);
  EXPECT_EQ("Hinweis", caption);
  const std::string lines =
      "<strong>Kontoauszug pr\xFC" "fen</strong><br>Die Ums\xE4tze wurden abgerufen. "
      "Beim Lesen und Pr\xFC" "fen der Kontoausz\xFCge ist Folgendes aufgefallen; etwaige R\xFC" "ckmeldungen der "
      "Bank folgen darunter:<br><br>"
      "Der Kontoauszug Nr. 1 konnte ab dem 03.12.2026 nicht vollst\xE4ndig gelesen werden: Das Lesen endete dort; "
      "die Ums\xE4tze danach fehlen. Die gelesenen Ums\xE4tze wurden \xFC" "bernommen; die n\xE4"
      "chste Aktualisierung fragt die fehlenden erneut bei der Bank ab.<br>0010,Ok.<br>";
  EXPECT_EQ(lines, shown.substr(0, lines.size()));
  EXPECT_EQ(123456, StoredAccount(0).GetBalance());
  EXPECT_EQ(store::CDatum(3, 12, 2026), StoredAccount(0).GetFetchFromDate());
}

}  // namespace
