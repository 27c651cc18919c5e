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

#include <string>

#include "app/current_account.h"
#include "banking/bank_konto.h"
#include "res/ids/commands.h"
#include "settings/settings_test_support.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_dlg.h"
#include "transactions/umsatz_fixture.h"
#include "transactions/umsatz_main_frame_test_support.h"
#include "wnd/menu_build.h"

namespace transactions {
namespace {

using D = store::CDatum;

class UmsatzMenuKeysTest : public transactions_test::UmsatzFixture {
 protected:
  // The account is made current and its bookings are stored before Show, because the view opens on
  // the current account's statement. June 2024 as the period takes in both bookings.
  void SetUp() override {
    app::SetCurrentAccount(giro_);
    AddBookings({{giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni"},
                 {giro_, D(5, 6, 2024), 10000, "Arbeitgeber", "Lohn"}});
    // A PIN but no bank access: the update says so in a box.
    banking::CBankKonto account;
    ASSERT_TRUE(account.FindByNummer(giro_));
    account.SetStoredPin("geheim");
    ASSERT_TRUE(account.Write());
    shown_.Show(D(1, 6, 2024), D(30, 6, 2024));
  }
  // The window closes while the account it shows is still current; the later Close in the
  // destructor of shown_ then finds no frame and returns.
  void TearDown() override {
    shown_.Close();
    app::SetCurrentAccount(-1);
  }
  QMainWindow* main() { return shown_.main(); }
  CUmsatzDlg* view() { return shown_.view(); }
  // Finds the menu by its title with the ampersand in it; nullptr when the menu bar has no such
  // title.
  QMenu* UmsatzMenu() {
    for (QAction* a : main()->menuBar()->actions()) {
      if (a->text() == QStringLiteral("&Umsatz")) return a->menu();
    }
    return nullptr;
  }

  transactions_test::UmsatzInMainFrame shown_;
};

TEST_F(UmsatzMenuKeysTest, AltUAndAUpdateThoughTheDisabledDetailsBearTheLetterToo) {
  // Both sizes use the same window, so each pass must leave the menu closed and no row selected
  // for the next.
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    main()->resize(size);
    main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main()));
    ASSERT_NE(nullptr, view());
    ASSERT_EQ(0, view()->list().GetSelectedCount());
    // The key needs a widget to go to; with no focus anywhere the main window takes it.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : main();
    QTest::keyClick(focus, Qt::Key_U, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(UmsatzMenu(), menu);
    // This is the state under test: with the details disabled, "a" has one enabled holder and runs
    // it at once, where two enabled ones would only be marked in turn.
    EXPECT_FALSE(wnd::FindMenuAction(menu, ID_UMSATZDETAILS_ANZEIGEN)->isEnabled());
    EXPECT_TRUE(wnd::FindMenuAction(menu, ID_AKTUALISIEREN)->isEnabled());
    menu->grab().save(QString::fromStdString(testsupport::RenderPath("umsatz_menu_open_" + at)));
    main()->grab().save(QString::fromStdString(testsupport::RenderPath("umsatz_menu_view_" + at)));

    // The answer must stand before the key is sent, since the update asks for it while it runs.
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
