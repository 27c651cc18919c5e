// The transaction view in the real main window, at the sizes people use, with
// the loopback bank: whenever its rows are read anew (an update that files
// many bookings, a step of the period by its arrow, another account chosen in
// "Konto:" by keys) the user reaches the last row by End, by the wheel and by
// the scroll bar; and when they shrink to one row while the list was scrolled
// to its end, that row is shown.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <string>
#include <vector>

#include "app/current_account.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "lists/list_test_support.h"
#include "res/ids/controls.h"
#include "transactions/umsatz_online_test_support.h"
#include "transactions/umsatz_period.h"
#include "ui/color_table.h"
#include "wnd/up_down.h"

namespace transactions {
namespace {

class UmsatzListScrollTest : public transactions_test::UmsatzOnlineViewTest,
                             public ::testing::WithParamInterface<QSize> {
 protected:
  void SetUp() override {
    transactions_test::UmsatzOnlineViewTest::SetUp();
    SetUpGiro("geheim");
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
    ShowTheView(GetParam());
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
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

  std::string Picture(const std::string& what) const {
    return "umsatz_scroll_" + what + "_" + std::to_string(GetParam().width()) + "x" +
           std::to_string(GetParam().height());
  }

  // "Aktualisieren" by keys; the bank sends `lines` bookings of December.
  void UpdateWithNewBookings(int lines) {
    std::vector<driver_test::Line> sent;
    for (int i = 0; i < lines; ++i) {
      char day[7];
      std::snprintf(day, sizeof day, "2612%02d", 1 + i % 14);
      sent.push_back({day, false, std::to_string(10 + i) + ",00", "NEU " + std::to_string(i)});
    }
    PushStatement("261214", sent);
    const int rows = view()->list().GetItemCount();
    UpdateByKeys();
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

  int32_t savings_ = -1;
};

TEST_P(UmsatzListScrollTest, EveryRowIsReachedAfterEachChangeOfTheRows) {
  ASSERT_NE(nullptr, view());
  ASSERT_EQ(3, view()->list().GetItemCount());
  const wnd::COLORREF selection = GetColor(ui::ColorSlot::kSelectionFill);
  {
    SCOPED_TRACE("an update that files 30 bookings");
    UpdateWithNewBookings(30);
    lists_test::ExpectTheLastRowReached(view()->list(), main(), selection, Picture("after_update"));
  }
  {
    SCOPED_TRACE("a month back: one row");
    PeriodBack();
    ASSERT_EQ(1, view()->list().GetItemCount());
    lists_test::ExpectAllRowsShown(view()->list(), main(), selection, Picture("one_row_of_a_period"));
  }
  {
    SCOPED_TRACE("one more month back: 40 rows");
    PeriodBack();
    ASSERT_EQ(40, view()->list().GetItemCount());
    lists_test::ExpectTheLastRowReached(view()->list(), main(), selection, Picture("after_period"));
  }
  {
    SCOPED_TRACE("the savings account: one row");
    AccountByKeys(Qt::Key_Down);
    ASSERT_EQ(savings_, app::GetCurrentAccount());
    ASSERT_EQ(1, view()->list().GetItemCount());
    lists_test::ExpectAllRowsShown(view()->list(), main(), selection, Picture("one_row_of_an_account"));
  }
  {
    SCOPED_TRACE("back to the giro account: 40 rows");
    AccountByKeys(Qt::Key_Up);
    ASSERT_EQ(giro_, app::GetCurrentAccount());
    ASSERT_EQ(40, view()->list().GetItemCount());
    lists_test::ExpectTheLastRowReached(view()->list(), main(), selection, Picture("after_account"));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UmsatzListScrollTest, ::testing::Values(QSize(800, 600), QSize(1280, 800)),
                         [](const ::testing::TestParamInfo<QSize>& size) {
                           return std::to_string(size.param.width()) + "x" + std::to_string(size.param.height());
                         });

}  // namespace
}  // namespace transactions
