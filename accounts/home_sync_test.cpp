// Synchronising an account from the overview against the loopback bank: the
// further accounts it reports, the choice among them and a failed run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "accounts/account_test_support.h"
#include "accounts/home_dlg.h"
#include "accounts/neu_konten_auswahl_dlg.h"
#include "accounts/sync_candidates.h"
#include "driver/driver_test_support.h"
#include "lists/new_list_ctrl2.h"
#include "online/hbci_fehler_dlg.h"
#include "online/dialog_test_support.h"
#include "online/neue_pin_dlg.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "ui/color_table.h"

namespace accounts {
namespace {

using accounts_test::Boxes;
using accounts_test::StoredAccounts;

// Runs the real overview dialog against bank_, which answers from a queue of exchanges. A test
// stores its accounts, pushes the bank's answers and sets up its dialog answerers before it gives
// the command, since the results are read as soon as the command returns.
class HomeSyncTest : public driver_test::OnlineFixture {
 protected:
  void TearDown() override {
    // The view lives inside main_'s widget, so it goes before the base fixture is torn down. The
    // pointer is still null when a test stops at an assertion before it opens the view.
    if (view_) view_->DestroyView();
    driver_test::OnlineFixture::TearDown();
  }
  // The account the bank knows, numbered as the bank lists it, not yet
  // synchronised, with its PIN stored.
  banking::CBankKonto StoreOwn(const std::string& name = "Girokonto") {
    banking::CBankKonto account = Account();
    account.SetNummer(0);
    account.SetName(name);
    // Stored without the leading zeros of the bank's 0001234567, so the tests also cover that the
    // two are taken for the same account.
    account.SetAccountNumber("1234567");
    account.SetCustomerSystemId("");
    account.SetStoredPin("geheim");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns an account.
    EXPECT_TRUE(account.Append());
    return account;
  }
  // One synchronisation the bank answers with its accounts (0001234567 and
  // the further HIUPD segments).
  void PushSync(const std::string& further_accounts = "") {
    // A synchronisation takes two exchanges, the opening and the end. Further accounts are
    // appended to the opening answer, behind segment 13, so their segments must be numbered from
    // 14 on.
    bank_.Push(hbcitest::Expect(),
               hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'" +
                                               further_accounts)));
    hbcitest::Expect end;
    end.job = hbcitest::Expect::kEnd;
    // The end is expected to carry the id that the opening answer has just assigned in HISYN, so
    // both literals have to change together.
    end.system_id = "SYSNEU";
    bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  }
  // A failed ASSERT leaves just this helper, and the calling test goes on with its own checks.
  void OpenAndSynchronizeRow(int row) {
    view_ = new CHomeDlg;
    ASSERT_TRUE(view_->CreateView(IDD_HOME, IDR_MAINFRAME, main_.widget()));
    view_->widget()->show();
    // The command works on the selected account, so the row is chosen first. Rows count from 0 in
    // the order of the list.
    view_->List.SelectOnly(row);
    view_->OnCommand(ID_NEU_SYNCHRONISIEREN, 0);
  }

  // One number fills all ten digits and the other is padded, so that 0000055555 has to come out as
  // 55555. Bank code and user are the same in both.
  static constexpr char kTwoMore[] =
      "HIUPD:14:6:4+9876543210::280:12030000++kunde1+1+EUR+MUSTER'"
      "HIUPD:15:6:4+0000055555::280:12030000++kunde1+1+EUR+MUSTER'";

  accounts_test::MainWindow main_;
  // Created with new in the test and ended by DestroyView in TearDown; a test must not delete it
  // itself.
  CHomeDlg* view_ = nullptr;
};

TEST_F(HomeSyncTest, TheBankReportsOnlyThisAccount) {
  const banking::CBankKonto own = StoreOwn();
  PushSync();
  // The choice is not expected here. The answerer is set up all the same, so that a dialog that
  // does appear is closed and counted instead of holding up the test.
  boxes_test::DialogAnswerer<CNeuKontenAuswahlDlg> choice(IDD_NEU_KONTEN_AUSWAHL,
                                                          [](CNeuKontenAuswahlDlg& d) { d.EndDialog(wnd::IDOK); });
  Boxes boxes;
  OpenAndSynchronizeRow(0);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("Erfolgreich Synchronisiert"));
  EXPECT_EQ(0, choice.seen());
  const std::vector<banking::CBankKonto> stored = StoredAccounts();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(1, stored[0].GetJobFlag(banking::kJobSynchronised));
  EXPECT_EQ("Girokonto", stored[0].GetName());
  EXPECT_EQ("1234567 ", view_->List.GetCellText(0, 1));  // synchronised: number and (empty) bank name
}

// A success is told with the information sign, not the warning triangle:
// the box's picture shows the blue "i" of image 0 and nothing of the
// triangle's yellow. The picture: "sync_success_box.png".
TEST_F(HomeSyncTest, TheSuccessIsToldWithTheInformationSign) {
  StoreOwn();
  PushSync();
  std::vector<std::string> texts;
  // The image starts at -1, which no check accepts, so a box that never came up cannot pass for
  // one with image 0.
  int image = -1, blue = 0, yellow = 0;
  // This test answers the message box itself instead of using Boxes, because it needs the live
  // dialog to read its style and render it before it closes.
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
    texts.push_back(b.Text);
    image = boxes::SetupFromStyle(b.Style).image;
    QImage shot(b.widget()->size(), QImage::Format_ARGB32);
    b.widget()->render(&shot);
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath("sync_success_box"))));
    // The picture's place is taken in the dialog's coordinates, the same ones the rendered image
    // uses, so the loops can read a square of 36 pixels straight from there.
    const wnd::Rect v = wnd::GetWindowRectInParent(b.view()->widget());
    for (int y = v.top; y < v.top + 36; ++y) {
      for (int x = v.left; x < v.left + 36; ++x) {
        const QRgb p = shot.pixel(x, y);
        // Both tests leave out white: pure blue (0, 0, 255) counts as blue, while white fails on
        // its red of 255. Likewise (255, 255, 0) counts as yellow, and white fails on its blue.
        blue += qBlue(p) > 150 && qRed(p) < 80 ? 1 : 0;
        yellow += qRed(p) > 200 && qGreen(p) > 160 && qBlue(p) < 90 ? 1 : 0;
      }
    }
    b.EndDialog(wnd::IDOK);
  });
  OpenAndSynchronizeRow(0);
  ASSERT_EQ(1u, texts.size());
  EXPECT_NE(std::string::npos, texts[0].find("Erfolgreich Synchronisiert"));
  EXPECT_EQ(0, image);
  EXPECT_GT(blue, 20);
  EXPECT_EQ(0, yellow);
}

TEST_F(HomeSyncTest, FurtherAccountsAreOfferedCheckedAndTakenOverWithTheSameAccess) {
  StoreOwn();
  // The answers are used up in the order they are pushed: this one goes to the stored account, the
  // next two to the accounts taken over from it.
  PushSync(kTwoMore);
  PushSync();  // each new account is synchronised in turn
  PushSync();
  std::vector<std::string> offered;
  boxes_test::DialogAnswerer<CNeuKontenAuswahlDlg> choice(
      IDD_NEU_KONTEN_AUSWAHL, [&](CNeuKontenAuswahlDlg& d) {
        lists::CNewListCtrl2* list = d.GetListCtrl(IDC_LIST);
        for (int r = 0; r < list->GetItemCount(); ++r) {
          // The numbers are gathered here and compared after the run, which also fixes their order
          // as that of the bank's segments.
          offered.push_back(list->GetCellText(r, 0));
          EXPECT_TRUE(list->GetCheck(r));
        }
        d.OnOK();
      });
  Boxes boxes;
  OpenAndSynchronizeRow(0);
  EXPECT_EQ(1, choice.seen());
  EXPECT_EQ((std::vector<std::string>{"9876543210", "55555"}), offered);
  const std::vector<banking::CBankKonto> stored = StoredAccounts();
  ASSERT_EQ(3u, stored.size());
  // Starts at 1 because stored[0] is the account that was synchronised; the new ones are measured
  // against its access data.
  for (size_t i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[0].GetBankCode(), stored[i].GetBankCode());
    EXPECT_EQ("kunde1", stored[i].GetUserId());
    EXPECT_EQ("kunde1", stored[i].GetCustomerId());
    EXPECT_EQ("geheim", stored[i].GetStoredPin());
    EXPECT_EQ(stored[0].GetUrl(), stored[i].GetUrl());
    EXPECT_EQ("Neues Konto", stored[i].GetName());
    EXPECT_EQ(1, stored[i].GetSymbol());
    EXPECT_EQ(1, stored[i].GetJobFlag(banking::kJobSynchronised));
    EXPECT_EQ(300, stored[i].GetHbciVersion());  // the version of the access, not a cleared 220
  }
  EXPECT_EQ("9876543210", stored[1].GetAccountNumber());
  EXPECT_EQ("55555", stored[2].GetAccountNumber());
  // The view is not reopened, so the three rows show that it reloaded its list after the accounts
  // were added.
  EXPECT_EQ(3, view_->List.GetItemCount());
}

TEST_F(HomeSyncTest, NothingCheckedAddsNothingAndStoredAccountsAreNotOfferedAgain) {
  StoreOwn();
  // One synchronisation is enough, since an account that is not taken over needs none of its own.
  PushSync(kTwoMore);
  boxes_test::DialogAnswerer<CNeuKontenAuswahlDlg> choice(
      IDD_NEU_KONTEN_AUSWAHL, [&](CNeuKontenAuswahlDlg& d) {
        lists::CNewListCtrl2* list = d.GetListCtrl(IDC_LIST);
        for (int r = 0; r < list->GetItemCount(); ++r) list->SetCheck(r, false);
        d.OnOK();
      });
  {
    Boxes boxes;
    OpenAndSynchronizeRow(0);
  }
  EXPECT_EQ(1, choice.seen());
  EXPECT_EQ(1u, StoredAccounts().size());
}

TEST_F(HomeSyncTest, AccountsStoredAtTheSameBankAreNoCandidates) {
  StoreOwn();
  banking::CBankKonto other = Account();
  other.SetNummer(0);
  other.SetAccountNumber("9876543210");
  other.SetJobFlag(banking::kJobSynchronised, 1);
  ASSERT_TRUE(other.Append());
  // The same object is appended again under another number and gives a second record. With the own
  // account that makes the three that are counted at the end.
  other.SetAccountNumber("55555");
  ASSERT_TRUE(other.Append());
  PushSync(kTwoMore);
  boxes_test::DialogAnswerer<CNeuKontenAuswahlDlg> choice(IDD_NEU_KONTEN_AUSWAHL,
                                                          [](CNeuKontenAuswahlDlg& d) { d.OnOK(); });
  Boxes boxes;
  OpenAndSynchronizeRow(0);
  // Both reported numbers are already stored, 0000055555 as 55555, so no candidate is left and the
  // choice does not open at all.
  EXPECT_EQ(0, choice.seen());
  EXPECT_EQ(3u, StoredAccounts().size());
}

TEST_F(HomeSyncTest, AFailedSynchronisationAsksToRetryAndWritesNothing) {
  const banking::CBankKonto own = StoreOwn();
  // The bank closes the connection instead of answering, so the run breaks off at its very first
  // exchange.
  bank_.Push(hbcitest::Expect(), {hbcitest::Reply::kClose, {}, true, {}});
  boxes_test::DialogAnswerer<online::CHbciFehlerDlg> error_dialog(IDD_HBCI_FEHLER,
                                                                  [](online::CHbciFehlerDlg& d) { d.EndDialog(wnd::IDOK); });
  // The question whether to try again is answered with No. A Yes would start another run, for
  // which no answer is queued.
  Boxes boxes({wnd::IDNO});
  OpenAndSynchronizeRow(0);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("Fehler beim Synchronisieren"));
  EXPECT_EQ(1, error_dialog.seen());
  const std::vector<banking::CBankKonto> stored = StoredAccounts();
  ASSERT_EQ(1u, stored.size());
  EXPECT_EQ(0, stored[0].GetJobFlag(banking::kJobSynchronised));
  EXPECT_EQ("", stored[0].GetCustomerSystemId());
  // The row still carries the red tag and the hint that an account shows until it is synchronised.
  EXPECT_EQ("<red>1234567 (Synchronisieren)", view_->List.GetCellText(0, 1));
}

TEST_F(HomeSyncTest, UpdateAllFetchesAndShowsTheNewBalances) {
  banking::CBankKonto account = Account();
  account.SetNummer(0);
  // With a stored PIN and the synchronised flag set, the fetch can start without a prompt and
  // without a synchronisation before it.
  account.SetStoredPin("geheim");
  account.SetJobFlag(banking::kJobSynchronised, 1);
  ASSERT_TRUE(account.Append());
  PushFetch(account, "20261201", driver_test::Statement("261201", {{"261203", false, "750,00", "MIETE"}}));
  view_ = new CHomeDlg;
  ASSERT_TRUE(view_->CreateView(IDD_HOME, IDR_MAINFRAME, main_.widget()));
  EXPECT_EQ("0.00 EUR", view_->List.GetCellText(0, 3));
  Boxes boxes;
  view_->OnCommand(ID_AKTUALISIEREN, 0);
  EXPECT_EQ("1234.56 EUR", view_->List.GetCellText(0, 3));
  EXPECT_EQ("15.12.2026", view_->List.GetCellText(0, 2));
  // There is a single account, so the sum has to equal its new balance.
  EXPECT_EQ("<b><r>Summe:  1234.56 EUR", wnd::GetWindowText(view_->GetDlgItem(IDC_HOME_SUM_LINE)));
}

// "Alle aktualisieren" as a user gives it, with the second account's row
// chosen: the first account is fetched from the bank, the second has no PIN,
// and its PIN prompt, centred over the job dialog, is cancelled by Escape.
// Then the main window is active again with the focus where it was in the
// view, the list shows the new balance, and the second account is still the
// chosen one, so that its commands stay at hand. Reloading the rows used to
// take the first row in its place while the list had the focus, and no row
// while a button had it.
TEST_F(HomeSyncTest, AfterAnUpdateWithACancelledPinTheViewHasTheFocusAndItsSelection) {
  banking::CBankKonto fetched = Account();
  fetched.SetNummer(0);
  fetched.SetStoredPin("geheim");
  fetched.SetJobFlag(banking::kJobSynchronised, 1);
  ASSERT_TRUE(fetched.Append());
  banking::CBankKonto asked = Account();
  asked.SetNummer(0);
  asked.SetName("Tagesgeld");
  asked.SetUserId("kunde2");
  asked.SetJobFlag(banking::kJobSynchronised, 1);
  ASSERT_TRUE(asked.Append());
  view_ = new CHomeDlg;
  ASSERT_TRUE(view_->CreateView(IDD_HOME, IDR_MAINFRAME, main_.widget()));
  view_->widget()->resize(main_.widget_.size());
  view_->widget()->show();
  lists::ListView* list = view_->List.view();
  // Both rounds use the same view and accounts, so the second starts from what the first left
  // behind.
  for (QWidget* focus : {static_cast<QWidget*>(list), view_->GetDlgItem(IDC_CMD_NEW_ACCOUNT)}) {
    SCOPED_TRACE(focus == list ? "the focus in the list" : "the focus on a button");
    banking::CBankKonto again;
    // The account is read afresh, so that writing it back keeps what the last round stored. The
    // start date is then set again to the day that PushFetch expects, 20261201.
    ASSERT_TRUE(again.Read(0));
    again.SetFetchFromDate(store::CDatum(1, 12, 2026));
    ASSERT_TRUE(again.Write());
    PushFetch(again, "20261201", driver_test::Statement("261201", {}));
    main_.widget_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main_.widget_));
    // With rows of 34 pixels the click lands at y = 44, inside the second row, which runs from 34
    // to 67. The viewport starts below the header, so the header does not count.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, kKontoRowHeight + 10));
    ASSERT_EQ(asked.GetNummer(), view_->GetSelectedAccountId());
    // Set after the click, because clicking in the list can draw the focus there and would undo
    // the round with the button.
    focus->setFocus();
    ASSERT_EQ(focus, QApplication::focusWidget());

    online_test::PinEscape pins;
    view_->OnCommand(ID_AKTUALISIEREN, 0);
    ASSERT_EQ(1u, pins.prompts.size());
    online_test::ExpectCentredOverTheJob(pins);
    online_test::ExpectFocusBackInTheView(view_->widget());
    EXPECT_EQ(focus, QApplication::focusWidget());
    EXPECT_EQ("1234.56 EUR", view_->List.GetCellText(0, 3));
    EXPECT_EQ(asked.GetNummer(), view_->GetSelectedAccountId());
    // The buttons follow the selection in the idle update, which is called by hand here before
    // their state is read.
    view_->OnIdleUpdate();
    for (int id : {IDC_CMD_EDIT_ACCOUNT, IDC_CMD_DELETE_ACCOUNT}) EXPECT_TRUE(view_->GetDlgItem(id)->isEnabled()) << id;
    wnd::CmdUI edit(ID_KONTODATEN_AENDERN);
    ASSERT_TRUE(view_->OnUpdateCommand(edit));
    EXPECT_TRUE(edit.enabled());
    // The chosen row is drawn as selected.
    const QImage shot = accounts_test::Render(&main_.widget_, focus == list ? "home_after_update_with_cancelled_pin"
                                                                            : "home_after_update_from_a_button");
    // A point 4 pixels below the top of the second row. The text starts at least 9 pixels down, so
    // the pixel shows the row's ground and no ink.
    const QPoint row =
        list->viewport()->mapTo(&main_.widget_, QPoint(list->viewport()->width() / 2, kKontoRowHeight + 4));
    EXPECT_EQ(GetColor(ui::ColorSlot::kSelectionFill), accounts_test::Pixel(shot, row.x(), row.y()));
  }
}

TEST_F(HomeSyncTest, AChangedPinGoesToTheJobDialogWhichRefusesItForNow) {
  StoreOwn();
  boxes_test::DialogAnswerer<online::CNeuePinDlg> pin(IDD_NEUE_PIN, [](online::CNeuePinDlg& d) {
    EXPECT_NE(nullptr, d.Account);
    // The fields are filled before EndDialog, since the view goes on with them once the dialog has
    // closed.
    d.NewPin = "54321";
    d.Tan = "123456";
    d.EndDialog(wnd::IDOK);
  });
  Boxes boxes;
  view_ = new CHomeDlg;
  ASSERT_TRUE(view_->CreateView(IDD_HOME, IDR_MAINFRAME, main_.widget()));
  view_->List.SelectOnly(0);
  view_->OnCommand(ID_PIN_AENDERN, 0);
  EXPECT_EQ(1, pin.seen());
  EXPECT_TRUE(boxes.texts.empty());  // no "Pin erfolgreich geändert"
  // The change did not go through, so the old PIN has to stay stored.
  EXPECT_EQ("geheim", StoredAccounts()[0].GetStoredPin());
}

TEST(SyncCandidates, NumbersAreComparedAsDigitsAndOnlyTheFirstMatchGoes) {
  // The first and third entries are the same number, once with leading zeros and once without; the
  // second differs in its last digit.
  std::vector<banking::CBankKonto> c = MakeCandidates({"0009876543210", "9876543211", "9876543210"}, "Neues Konto");
  banking::CBankKonto own;
  own.SetAccountNumber("9876543210");
  // The name differs from the default in case alone and the symbol is 4. After the call both have
  // the values of a new account, "Neues Konto" and 1.
  own.SetName("neues konto");
  own.SetSymbol(4);
  TakeOutSynchronised(c, own, "Neues Konto");
  EXPECT_FALSE(c[0].IsUsed());
  EXPECT_TRUE(c[1].IsUsed());
  EXPECT_TRUE(c[2].IsUsed());  // only the first match is taken out
  EXPECT_EQ("Neues Konto", own.GetName());
  EXPECT_EQ(1, own.GetSymbol());

  banking::CBankKonto stored;
  stored.SetBankCode("12030000");
  stored.SetAccountNumber("9876543211");
  // The number matches c[1], but the bank code given is not that of the stored account. Number and
  // bank must both agree before a candidate is taken out.
  TakeOutStored(c, {stored}, "99999999");  // another bank: stays
  EXPECT_TRUE(c[1].IsUsed());
  TakeOutStored(c, {stored}, "12030000");
  EXPECT_FALSE(c[1].IsUsed());
}

}  // namespace
}  // namespace accounts
