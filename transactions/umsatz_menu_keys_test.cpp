// The transaction view in the main window as a keyboard user meets it: Alt+U
// opens its "Umsatz" menu and "a" runs "&Aktualisieren", which shares its
// letter with "Umsatzdetails &anzeigen", disabled while no row is selected.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <memory>
#include <string>

#include "app/current_account.h"
#include "banking/bank_konto.h"
#include "frame/main_child_frame.h"
#include "program/main_frame.h"
#include "res/ids/commands.h"
#include "res/ids/menus.h"
#include "settings/settings_test_support.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_fixture.h"
#include "transactions/umsatz_period.h"
#include "wnd/menu_build.h"

namespace transactions {
namespace {

using D = store::CDatum;

class UmsatzMenuKeysTest : public transactions_test::UmsatzFixture {
 protected:
  void SetUp() override {
    app::SetCurrentAccount(giro_);
    program::TransactionListMode() = program::TransactionListRequest{};
    ResetViewPeriod();
    InitViewPeriodOnce();
    ViewPeriod().from = D(1, 6, 2024);
    ViewPeriod().SetEnd(D(30, 6, 2024));
    AddBookings({{giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni"},
                 {giro_, D(5, 6, 2024), 10000, "Arbeitgeber", "Lohn"}});
    // A PIN but no bank access: the update says so in a box.
    banking::CBankKonto account;
    ASSERT_TRUE(account.FindByNummer(giro_));
    account.SetStoredPin("geheim");
    ASSERT_TRUE(account.Write());
    program::SetViewFactory(program::view::kTransactions, [](int32_t) { return new CUmsatzDlg(); });
    frame_ = std::make_unique<program::CMainFrame>();
    ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    ASSERT_TRUE(frame_->ShowView(program::view::kTransactions, -1, 1));
    main()->show();
  }
  void TearDown() override {
    if (frame_) frame_->Close();
    frame_.reset();
    program::SetViewFactory(program::view::kTransactions, nullptr);
    app::SetCurrentAccount(-1);
  }
  QMainWindow* main() { return frame_->main_window(); }
  CUmsatzDlg* view() { return dynamic_cast<CUmsatzDlg*>(frame_->child_frame()->view()); }
  QMenu* UmsatzMenu() {
    for (QAction* a : main()->menuBar()->actions()) {
      if (a->text() == QStringLiteral("&Umsatz")) return a->menu();
    }
    return nullptr;
  }

  std::unique_ptr<program::CMainFrame> frame_;
};

TEST_F(UmsatzMenuKeysTest, AltUAndAUpdateThoughTheDisabledDetailsBearTheLetterToo) {
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    main()->resize(size);
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    ASSERT_NE(nullptr, view());
    ASSERT_EQ(0, view()->list().GetSelectedCount());
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main();
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(UmsatzMenu(), menu);
    EXPECT_FALSE(wnd::FindMenuAction(menu, ID_UMSATZDETAILS_ANZEIGEN)->isEnabled());
    EXPECT_TRUE(wnd::FindMenuAction(menu, ID_AKTUALISIEREN)->isEnabled());
    menu->grab().save(QString::fromStdString(testsupport::RenderPath("umsatz_menu_open_" + at)));
    main()->grab().save(QString::fromStdString(testsupport::RenderPath("umsatz_menu_view_" + at)));

    settings_test::BoxAnswer box(wnd::IDOK);
    QTest::keyClick(menu, Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu->isVisible());
    ASSERT_EQ(1u, box.texts.size()) << "the update did not run";
    EXPECT_NE(std::string::npos, box.texts[0].find("Girokonto"));
  }
}

}  // namespace
}  // namespace transactions
