// For the tests of the transaction view in the real main window with the
// loopback bank: the giro account the bank knows (statements fetched from
// 1.12.2026), the view over December 2026, a fetch the bank answers with
// statement lines, and "Aktualisieren" given by keys. Header only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_ONLINE_TEST_SUPPORT_H_
#define PENNARO_TRANSACTIONS_UMSATZ_ONLINE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <cstdio>
#include <string>
#include <vector>

#include "app/current_account.h"
#include "banking/bank_konto.h"
#include "driver/driver_test_support.h"
#include "res/ids/commands.h"
#include "transactions/umsatz_main_frame_test_support.h"
#include "wnd/menu_build.h"

namespace transactions_test {

class UmsatzOnlineViewTest : public driver_test::OnlineFixture {
 protected:
  using D = store::CDatum;

  // Stores the giro account with the stored PIN given ("": none) and makes
  // it current.
  void SetUpGiro(const std::string& pin) {
    banking::CBankKonto account = Account();
    account.SetNummer(0);
    account.SetFetchFromDate(D(1, 12, 2026));
    account.SetStoredPin(pin);
    ASSERT_TRUE(account.Append());
    giro_ = account.GetNummer();
    app::SetCurrentAccount(giro_);
  }
  // The main frame at its size, or as it comes, showing the transaction view
  // over December 2026.
  void ShowTheView(QSize size = QSize()) { shown_.Show(D(1, 12, 2026), D(31, 12, 2026), size); }
  void TearDown() override {
    shown_.Close();
    app::SetCurrentAccount(-1);
    driver_test::OnlineFixture::TearDown();
  }

  program::CMainFrame& frame() { return shown_.frame(); }
  QMainWindow* main() { return shown_.main(); }
  transactions::CUmsatzDlg* view() { return shown_.view(); }

  // The next fetch of the giro account, from its fetch-from date, answered
  // with one statement of the lines, dated `day` (YYMMDD).
  void PushStatement(const std::string& day, const std::vector<driver_test::Line>& lines) {
    banking::CBankKonto account;
    ASSERT_TRUE(account.FindByNummer(giro_));
    const D from = account.GetFetchFromDate();
    char from_text[9];
    std::snprintf(from_text, sizeof from_text, "%04d%02d%02d", from.GetYear(), from.GetMonth(), from.GetDay());
    PushFetch(account, from_text, driver_test::Statement(day, lines));
  }

  // "Umsatz" -> "Aktualisieren" by keys: Alt+U, then its letter "a", which it
  // shares with "Umsatzdetails anzeigen". While that one is enabled (a row is
  // chosen), the letter marks them in turn and Return gives "Aktualisieren";
  // else the letter gives it at once.
  void UpdateByKeys() {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main();
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, menu);
    const QAction* details = wnd::FindMenuAction(menu, ID_UMSATZDETAILS_ANZEIGEN);
    const bool shared = details && details->isEnabled();
    QTest::keyClick(menu, Qt::Key_A);
    if (!shared) return;
    ASSERT_EQ(ID_AKTUALISIEREN, wnd::CommandIdOf(menu->activeAction()));
    QTest::keyClick(menu, Qt::Key_Return);
  }

  UmsatzInMainFrame shown_;
  int32_t giro_ = -1;
};

}  // namespace transactions_test

#endif  // PENNARO_TRANSACTIONS_UMSATZ_ONLINE_TEST_SUPPORT_H_
