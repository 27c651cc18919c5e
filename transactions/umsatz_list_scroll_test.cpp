// The transaction view in the real main window, at the sizes people use, with
// the loopback bank: whenever its rows are read anew (an update that files
// many bookings, a step of the period by its arrow, another account chosen in
// "Konto:" by keys) the user reaches the last row by End, by the wheel and by
// the scroll bar; and when they shrink to one row while the list was scrolled
// to its end, that row is shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/current_account.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "driver/driver_test_support.h"
#include "frame/main_child_frame.h"
#include "lists/list_test_support.h"
#include "program/main_frame.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/menus.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_period.h"
#include "ui/color_table.h"
#include "wnd/command.h"
#include "wnd/menu_build.h"
#include "wnd/up_down.h"

namespace transactions {
namespace {

using D = store::CDatum;

class UmsatzListScrollTest : public driver_test::OnlineFixture, public ::testing::WithParamInterface<QSize> {
 protected:
  void SetUp() override {
    driver_test::OnlineFixture::SetUp();
    banking::CBankKonto account = Account();
    account.SetNummer(0);
    account.SetFetchFromDate(D(1, 12, 2026));
    account.SetStoredPin("geheim");
    ASSERT_TRUE(account.Append());
    giro_ = account.GetNummer();
    banking::CBankKonto savings;
    savings.SetName("Sparbuch");
    savings.SetAccountNumber("9876543210");
    ASSERT_TRUE(savings.Append());
    savings_ = savings.GetNummer();
    // December: three rows that fit; November: one; October: many.
    for (int day : {3, 5, 9}) Add(giro_, D(day, 12, 2026), "DEZEMBER " + std::to_string(day));
    Add(giro_, D(20, 11, 2026), "NOVEMBER");
    for (int i = 0; i < 40; ++i) Add(giro_, D(1 + i % 28, 10, 2026), "OKTOBER " + std::to_string(i));
    Add(savings_, D(7, 10, 2026), "SPARBUCH");

    app::SetCurrentAccount(giro_);
    program::TransactionListMode() = program::TransactionListRequest{};
    ResetViewPeriod();
    InitViewPeriodOnce();
    ViewPeriod().from = D(1, 12, 2026);
    ViewPeriod().SetEnd(D(31, 12, 2026));
    program::SetViewFactory(program::view::kTransactions, [](int32_t) { return new CUmsatzDlg(); });
    frame_ = std::make_unique<program::CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    frame_->main_window()->show();
    frame_->main_window()->resize(GetParam());
    ASSERT_TRUE(frame_->ShowView(program::view::kTransactions, -1, 1));
    frame_->main_window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_->main_window()));
  }
  void TearDown() override {
    if (frame_) frame_->Close();
    frame_.reset();
    program::SetViewFactory(program::view::kTransactions, nullptr);
    app::SetCurrentAccount(-1);
    driver_test::OnlineFixture::TearDown();
  }

  static void Add(int32_t account, const D& date, const std::string& purpose) {
    app::CUmsatz t;
    t.SetNummer(account);
    t.SetOrigin(app::UmsatzOrigin::kBank);
    t.SetName("LASTSCHRIFT");
    t.SetDate(date);
    t.SetAmount(-100 - int32_t(purpose.size()));
    t.SetPartnerName("HAENDLER");
    t.SetPurpose(purpose);
    ASSERT_TRUE(t.Append());
  }

  QMainWindow* main() { return frame_->main_window(); }
  CUmsatzDlg* view() { return dynamic_cast<CUmsatzDlg*>(frame_->child_frame()->view()); }
  std::string Picture(const std::string& what) const {
    return "umsatz_scroll_" + what + "_" + std::to_string(GetParam().width()) + "x" +
           std::to_string(GetParam().height());
  }

  // "Umsatz" -> "Aktualisieren" by keys (Alt+U, A); the bank sends `lines`
  // bookings of December.
  void UpdateWithNewBookings(int lines) {
    banking::CBankKonto account;
    ASSERT_TRUE(account.FindByNummer(giro_));
    std::vector<driver_test::Line> sent;
    for (int i = 0; i < lines; ++i) {
      char day[7];
      std::snprintf(day, sizeof day, "2612%02d", 1 + i % 14);
      sent.push_back({day, false, std::to_string(10 + i) + ",00", "NEU " + std::to_string(i)});
    }
    const D from = account.GetFetchFromDate();
    char from_text[9];
    std::snprintf(from_text, sizeof from_text, "%04d%02d%02d", from.GetYear(), from.GetMonth(), from.GetDay());
    PushFetch(account, from_text, driver_test::Statement("261214", sent));
    const int rows = view()->list().GetItemCount();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : main(), Qt::Key_U, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, menu);
    const QAction* update = wnd::FindMenuAction(menu, ID_AKTUALISIEREN);
    ASSERT_TRUE(update && update->isEnabled());
    // With no row chosen "Umsatzdetails anzeigen" is disabled: the letter it
    // shares starts "Aktualisieren" at once.
    QTest::keyClick(menu, Qt::Key_A);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view() && view()->list().GetItemCount() == rows + lines; }, 5000));
    EXPECT_EQ(0, bank_.pending());
  }

  // The period a month back, by a click on its left arrow.
  void PeriodBack() {
    auto* arrows = dynamic_cast<wnd::UpDownWidget*>(view()->GetDlgItem(IDC_ARROWS));
    ASSERT_NE(nullptr, arrows);
    const D from = ViewPeriod().from;
    QTest::mouseClick(arrows->down_arrow(), Qt::LeftButton);
    ASSERT_EQ(from.GetMonth() == 1 ? 12 : from.GetMonth() - 1, ViewPeriod().from.GetMonth());
  }

  // The other account in "Konto:", by the arrow keys on the box.
  void AccountByKeys(int key) {
    auto* combo = qobject_cast<QComboBox*>(view()->GetDlgItem(IDC_ACCOUNTS));
    ASSERT_NE(nullptr, combo);
    combo->setFocus();
    const int32_t before = app::GetCurrentAccount();
    QTest::keyClick(combo, Qt::Key(key));
    ASSERT_NE(before, app::GetCurrentAccount());
  }

  std::unique_ptr<program::CMainFrame> frame_;
  int32_t giro_ = -1;
  int32_t savings_ = -1;
};

TEST_P(UmsatzListScrollTest, EveryRowIsReachedAfterEachChangeOfTheRows) {
  ASSERT_NE(nullptr, view());
  ASSERT_EQ(3, view()->list().GetItemCount());
  {
    SCOPED_TRACE("an update that files 30 bookings");
    UpdateWithNewBookings(30);
    lists_test::ExpectTheLastRowReached(view()->list(), main(), GetColor(ui::ColorSlot::kSelectionFill), Picture("after_update"));
  }
  {
    SCOPED_TRACE("a month back: one row");
    PeriodBack();
    ASSERT_EQ(1, view()->list().GetItemCount());
    lists_test::ExpectAllRowsShown(view()->list(), main(), GetColor(ui::ColorSlot::kSelectionFill), Picture("one_row_of_a_period"));
  }
  {
    SCOPED_TRACE("one more month back: 40 rows");
    PeriodBack();
    ASSERT_EQ(40, view()->list().GetItemCount());
    lists_test::ExpectTheLastRowReached(view()->list(), main(), GetColor(ui::ColorSlot::kSelectionFill), Picture("after_period"));
  }
  {
    SCOPED_TRACE("the savings account: one row");
    AccountByKeys(Qt::Key_Down);
    ASSERT_EQ(savings_, app::GetCurrentAccount());
    ASSERT_EQ(1, view()->list().GetItemCount());
    lists_test::ExpectAllRowsShown(view()->list(), main(), GetColor(ui::ColorSlot::kSelectionFill), Picture("one_row_of_an_account"));
  }
  {
    SCOPED_TRACE("back to the giro account: 40 rows");
    AccountByKeys(Qt::Key_Up);
    ASSERT_EQ(giro_, app::GetCurrentAccount());
    ASSERT_EQ(40, view()->list().GetItemCount());
    lists_test::ExpectTheLastRowReached(view()->list(), main(), GetColor(ui::ColorSlot::kSelectionFill), Picture("after_account"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UmsatzListScrollTest, ::testing::Values(QSize(800, 600), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                           return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace transactions
