// The transaction view in the real main window over an update of its account
// with the loopback bank, driven as a user does: a row chosen by the mouse,
// "Aktualisieren" by Alt+U, "a" and Return. The chosen transaction stays the
// selected one, alone, whether the PIN was cancelled or the update filed a
// new booking that now stands above it; "Umsatzdetails anzeigen" stays at
// hand and the row is drawn as selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>

#include "app/current_account.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "driver/driver_test_support.h"
#include "frame/main_child_frame.h"
#include "online/dialog_test_support.h"
#include "program/main_frame.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"
#include "settings/settings_test_support.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_period.h"
#include "ui/color_table.h"
#include "wnd/command.h"
#include "wnd/menu_build.h"

namespace transactions {
namespace {

using D = store::CDatum;

class UmsatzUpdateSelectionTest : public driver_test::OnlineFixture {
 protected:
  void SetUp() override {
    driver_test::OnlineFixture::SetUp();
    banking::CBankKonto account = Account();
    account.SetNummer(0);
    account.SetFetchFromDate(D(1, 12, 2026));
    ASSERT_TRUE(account.Append());
    giro_ = account.GetNummer();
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
    app::SetCurrentAccount(giro_);
    program::TransactionListMode() = program::TransactionListRequest{};
    ResetViewPeriod();
    InitViewPeriodOnce();
    ViewPeriod().from = D(1, 12, 2026);
    ViewPeriod().SetEnd(D(31, 12, 2026));
    program::SetViewFactory(program::view::kTransactions, [](int32_t) { return new CUmsatzDlg(); });
    frame_ = std::make_unique<program::CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    ASSERT_TRUE(frame_->ShowView(program::view::kTransactions, -1, 1));
    frame_->main_window()->show();
  }
  void TearDown() override {
    if (frame_) frame_->Close();
    frame_.reset();
    program::SetViewFactory(program::view::kTransactions, nullptr);
    app::SetCurrentAccount(-1);
    driver_test::OnlineFixture::TearDown();
  }
  QMainWindow* main() { return frame_->main_window(); }
  CUmsatzDlg* view() { return dynamic_cast<CUmsatzDlg*>(frame_->child_frame()->view()); }
  int RowOf(int32_t slot) { return view()->list().FindRowByData(slot); }

  // "Aktualisieren" from the menu by keys: the letter "a" that it shares
  // with "Umsatzdetails anzeigen", marked first, moves the mark to it.
  void UpdateByKeys() {
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main();
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, menu);
    QTest::keyClick(menu, Qt::Key_A);
    ASSERT_EQ(ID_AKTUALISIEREN, wnd::CommandIdOf(menu->activeAction()));
    QTest::keyClick(menu, Qt::Key_Return);
  }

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
    frame_->child_frame()->IdleUpdate();
    frame_->OnIdleUpdateCmdUI();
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

  std::unique_ptr<program::CMainFrame> frame_;
  int32_t giro_ = -1;
};

TEST_F(UmsatzUpdateSelectionTest, TheChosenTransactionStaysSelectedOverACancelledAndACompletedUpdate) {
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    ASSERT_TRUE(frame_->ShowView(program::view::kTransactions, -1, 1));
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
      const D from = account.GetFetchFromDate();
      char from_text[9];
      std::snprintf(from_text, sizeof from_text, "%04d%02d%02d", from.GetYear(), from.GetMonth(), from.GetDay());
      PushFetch(account, from_text,
                driver_test::Statement(day, {{day, false, "42,17", "EINKAUF NEU"}}));
      UpdateByKeys();
      EXPECT_TRUE(QTest::qWaitFor([&] { return view() && view()->list().GetItemCount() == rows + 1; }, 5000));
      EXPECT_EQ(0, bank_.pending());
      ExpectChosen(chosen, "umsatz_selection_after_update_" + at);
    }
  }
}

}  // namespace
}  // namespace transactions
