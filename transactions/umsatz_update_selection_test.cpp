// The transaction view in the real main window over an update of its account
// with the loopback bank, driven as a user does: a row chosen by the mouse,
// "Aktualisieren" by Alt+U, "a" and Return. The chosen transaction stays the
// selected one, alone, whether the PIN was cancelled or the update filed a
// new booking that now stands above it; "Umsatzdetails anzeigen" stays at
// hand and the row is drawn as selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <string>

#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "online/dialog_test_support.h"
#include "program/main_frame.h"
#include "res/ids/commands.h"
#include "settings/settings_test_support.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_online_test_support.h"
#include "ui/color_table.h"
#include "wnd/command.h"

namespace transactions {
namespace {

class UmsatzUpdateSelectionTest : public transactions_test::UmsatzOnlineViewTest {
 protected:
  void SetUp() override {
    transactions_test::UmsatzOnlineViewTest::SetUp();
    SetUpGiro("");
    for (const int day : {3, 5, 9}) {
      app::CUmsatz t;
      t.SetNummer(giro_);
      t.SetOrigin(app::UmsatzOrigin::kBank);
      t.SetName("LASTSCHRIFT");
      t.SetDate(D(day, 12, 2026));
      t.SetAmount(-100 * day);
      t.SetPartnerName("HAENDLER");
      t.SetPurpose("EINKAUF " + std::to_string(day));
      ASSERT_TRUE(t.Append());
    }
    ShowTheView();
  }
  int RowOf(int32_t slot) { return view()->list().FindRowByData(slot); }

  // Only the row of slot is selected and drawn so, details are at hand and
  // the focus is back in the list.
  void ExpectChosen(int32_t slot, const std::string& picture) {
    online_test::ExpectFocusBackInTheView(view()->widget());
    EXPECT_EQ(view()->list().view(), QApplication::focusWidget());
    const int row = RowOf(slot);
    ASSERT_GE(row, 0);
    EXPECT_EQ(1, view()->list().GetSelectedCount());
    EXPECT_TRUE(view()->list().IsRowSelected(row));
    wnd::CmdUI details(ID_UMSATZDETAILS_ANZEIGEN);
    ASSERT_TRUE(view()->OnUpdateCommand(details));
    EXPECT_TRUE(details.enabled());
    // As the program's idle time does: the tool bar follows the commands.
    frame().child_frame()->IdleUpdate();
    frame().OnIdleUpdateCmdUI();
    const QImage shot = main()->grab().toImage();
    shot.save(QString::fromStdString(testsupport::RenderPath(picture)));
    const QRgb fill = wnd::ToQColor(GetColor(ui::ColorSlot::kSelectionFill)).rgb();
    lists::ListView* list = view()->list().view();
    for (int r = 0; r < view()->list().GetItemCount(); ++r) {
      SCOPED_TRACE(r);
      const QPoint at(list->viewport()->width() / 2, r * list->RowHeight() + 3);
      const QRect line(list->viewport()->mapTo(main(), at), QSize(1, list->RowHeight() - 6));
      const int filled = settings_test::CountColor(shot, line, fill);
      if (r == row) EXPECT_GT(filled, line.height() / 2);
      else EXPECT_EQ(0, filled);
    }
  }
};

TEST_F(UmsatzUpdateSelectionTest, TheChosenTransactionStaysSelectedOverACancelledAndACompletedUpdate) {
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    ASSERT_TRUE(frame().ShowView(program::view::kTransactions, -1, 1));
    main()->resize(size);
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    ASSERT_NE(nullptr, view());
    lists::ListView* list = view()->list().view();
    ASSERT_GE(view()->list().GetItemCount(), 3);
    // The middle row, by the mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(list->viewport()->width() / 2, list->RowHeight() + list->RowHeight() / 2));
    ASSERT_EQ(1, view()->list().GetSelectedCount());
    const int32_t chosen = view()->list().GetItemData(1);
    ASSERT_TRUE(view()->list().IsRowSelected(1));

    {
      SCOPED_TRACE("the PIN cancelled");
      banking::CBankKonto account;
      ASSERT_TRUE(account.FindByNummer(giro_));
      account.SetStoredPin("");
      ASSERT_TRUE(account.Write());
      online_test::PinEscape pins;
      UpdateByKeys();
      EXPECT_TRUE(QTest::qWaitFor([&] { return pins.prompts.size() == 1; }, 5000));
      ExpectChosen(chosen, "umsatz_selection_after_cancelled_pin_" + at);
    }
    {
      SCOPED_TRACE("an update that files a booking above the chosen one");
      banking::CBankKonto account;
      ASSERT_TRUE(account.FindByNummer(giro_));
      account.SetStoredPin("geheim");
      ASSERT_TRUE(account.Write());
      const int rows = view()->list().GetItemCount();
      const std::string day = at == "800x600" ? "261210" : "261211";
      PushStatement(day, {{day, false, "42,17", "EINKAUF NEU"}});
      UpdateByKeys();
      EXPECT_TRUE(QTest::qWaitFor([&] { return view() && view()->list().GetItemCount() == rows + 1; }, 5000));
      EXPECT_EQ(0, bank_.pending());
      ExpectChosen(chosen, "umsatz_selection_after_update_" + at);
    }
  }
}

}  // namespace
}  // namespace transactions
