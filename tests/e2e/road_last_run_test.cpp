// The last run of the road: the dialogs the road itself does not pass, each
// opened once and pictured, through the menus where the program has a way to
// them, on their own where the road cannot reach them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/home_dlg.h"
#include "accounts/neu_konten_auswahl_dlg.h"
#include "app/user.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "boxes/my_info_dlg.h"
#include "dialog/property_sheet.h"
#include "hbci/hbci_konto.h"
#include "lists/new_list_ctrl3.h"
#include "online/hbci_fehler_dlg.h"
#include "online/neue_pin_dlg.h"
#include "online/pin_dlg.h"
#include "online/tanliste_freischalten_dlg.h"
#include "options/benutzer_dlg.h"
#include "options/option_dlg.h"
#include "options/user_edit_dlg.h"
#include "payments/bank_daten_dlg.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/ueberweisung_edit_dlg.h"
#include "platform/printf_format.h"
#include "wnd/window.h"
#include "program/farben_dlg.h"
#include "program/pennaro_app.h"
#include "reports/bericht_page.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "settings/gruppe_edit_dlg.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/regel_edit_dlg.h"
#include "settings/regeln_dlg.h"
#include "settings/stamm_gruppen_page.h"
#include "tests/e2e/drive.h"
#include "tests/e2e/list_clicks.h"
#include "tests/e2e/modal_answers.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/road_last_run.h"
#include "tests/e2e/road_support.h"
#include "transactions/suchen_dlg.h"
#include "ui/mail_link.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Every picture of this run is asked for under this one step, with a name of its own beside it.
constexpr char kStep[] = "13";

std::string Title(const wnd::Dialog& dialog) { return dialog.widget()->windowTitle().toStdString(); }

// Every cell of one column, as the list shows it.
std::vector<std::string> Column(const lists::CNewListCtrl2* list, int column = 0) {
  // A null list gives an empty vector instead of a crash, so a caller that passes GetListCtrl's
  // result on unchecked fails at its expectation about the contents.
  std::vector<std::string> cells;
  for (int row = 0; list && row < list->GetItemCount(); ++row) cells.push_back(list->GetCellText(row, column));
  return cells;
}

// Looks for a part of a cell, not the whole: "750.00" is also found in a cell that shows a
// currency beside it. An empty column gives false.
bool AnyContains(const std::vector<std::string>& cells, const std::string& part) {
  for (const std::string& cell : cells) {
    if (cell.find(part) != std::string::npos) return true;
  }
  return false;
}

// The basic settings' category page, and a new category's edit dialog
// opened from it and cancelled; the sheet is cancelled too.
void ExpectCategories(ModalAnswers& answers) {
  // Only registers the handler, which runs later, when the dialog opens. By then this function has
  // returned, so the handler holds answers by reference, and answers has to outlive the program
  // run.
  answers.Expect(dialog::kSheetTemplateId, [&answers](wnd::Dialog& dialog) {
    auto* sheet = dynamic_cast<dialog::CBgPropertySheet*>(&dialog);
    ASSERT_NE(nullptr, sheet);
    // The report options come under the same sheet template id, so the id alone does not tell
    // which sheet has opened. The type of the active page does, and it also shows that the
    // categories are the page in front.
    auto* page = dynamic_cast<settings::CStammGruppenPage*>(sheet->GetActivePage());
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(AnyContains(Column(page->GetListCtrl(IDC_LIST)), "Gehalt"));
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "categories"));
    // Has to be registered before the click on IDC_NEW_BUTTON below, since the edit dialog opens
    // within that click and needs its answer there.
    answers.Expect(IDD_GRUPPE_EDIT, [](wnd::Dialog& edit) {
      EXPECT_EQ("Gruppe bearbeiten", Title(edit));
      auto* type = qobject_cast<QComboBox*>(edit.GetDlgItem(IDC_TYPE));
      ASSERT_NE(nullptr, type);
      EXPECT_EQ("Einnahmen", type->itemText(0).toStdString());
      EXPECT_TRUE(Shot(edit.widget(), kStep, "category_edit"));
      Click(edit.GetDlgItem(wnd::IDCANCEL));
    });
    Click(page->GetDlgItem(IDC_NEW_BUTTON));
    Click(dialog.GetDlgItem(wnd::IDCANCEL));
  });
}

// The rules, a new rule's editor and the category choice it opens; all
// three left without a change.
void ExpectCategoryChoice(ModalAnswers& answers) {
  // Three handlers nested as the dialogs are: each registers the next one before it clicks the
  // button that opens it. They close from the inside out, first the choice, then the rule, then
  // the list of rules.
  answers.Expect(IDD_REGELN, [&answers](wnd::Dialog& rules) {
    answers.Expect(IDD_REGEL_EDIT, [&answers](wnd::Dialog& rule) {
      answers.Expect(IDD_GRUPPE_WAEHLEN, [](wnd::Dialog& choice) {
        EXPECT_EQ("Gruppe wählen", Title(choice));
        const std::vector<std::string> groups = Column(
            dynamic_cast<dialog::CNewDialog&>(choice).GetListCtrl(IDC_MAIN_LIST));
        // Guards groups[0] below. A failed ASSERT leaves only this lambda, not the whole run, and
        // the Cancel click at its end is then skipped.
        ASSERT_FALSE(groups.empty());
        EXPECT_EQ("Keine Gruppe", groups[0]);
        EXPECT_TRUE(AnyContains(groups, "Wohnung/Haus"));
        EXPECT_TRUE(Shot(choice.widget(), kStep, "category_choice"));
        Click(choice.GetDlgItem(wnd::IDCANCEL));
      });
      Click(rule.GetDlgItem(IDC_GROUP_BUTTON));
      Click(rule.GetDlgItem(wnd::IDCANCEL));
    });
    Click(rules.GetDlgItem(IDC_NEW_BUTTON));
    Click(rules.GetDlgItem(wnd::IDOK));  // "Schließen"
  });
}

// The report manager with the thirteen reports; the first one's sheet with
// its three pages, cancelled.
void ExpectReports(ModalAnswers& answers) {
  // The cast to a reference throws std::bad_cast if another dialog comes under this id, where the
  // pointer casts in the other handlers give null and fail an ASSERT.
  answers.Expect(IDD_BERICHT_VERWALTEN, [&answers](wnd::Dialog& dialog) {
    auto& manager = dynamic_cast<reports::CBerichtVerwaltenDlg&>(dialog);
    ASSERT_NE(nullptr, manager.List());
    const std::vector<std::string> names = Column(manager.List());
    // An ASSERT because names[12], the last of the thirteen, is read next; with fewer rows that
    // index would lie past the end.
    ASSERT_EQ(13u, names.size());
    EXPECT_EQ("Umsatzbericht", names[0]);
    EXPECT_EQ("Eigener Bericht 10", names[12]);
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "report_manager"));
    answers.Expect(dialog::kSheetTemplateId,
                   ShotPagesAndCancel(kStep, "Berichtoptionen", {"report_options", "report_accounts", "report_categories"}));
    // The row is clicked before IDC_EDIT so that the sheet belongs to row 0, the "Umsatzbericht".
    ASSERT_TRUE(ClickRow(*manager.List(), 0));
    Click(dialog.GetDlgItem(IDC_EDIT));
    // Looked at while the manager is still open: the sheet has to be answered within the click
    // above. The handler now running does not count as pending, or this could not be zero.
    EXPECT_EQ(0, answers.pending());
    Click(dialog.GetDlgItem(wnd::IDOK));  // "Schließen"
  });
}

// The user management: a second user "Anna" with a password, made through
// the user data dialog, so the next start asks who logs in.
void ExpectNewUser(ModalAnswers& answers) {
  // Unlike the other dialogs of the options menu, this one is meant to leave something behind. The
  // check of the stored users at the end of RemainingDialogs and the login of the next run both
  // rely on the user made here.
  answers.Expect(IDD_BENUTZER, [&answers](wnd::Dialog& dialog) {
    auto& users = dynamic_cast<options::CBenutzerDlg&>(dialog);
    lists::CNewListCtrl2* list = users.GetListCtrl(IDC_LIST);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(1, list->GetItemCount());
    answers.Expect(IDD_USER_EDIT, [](wnd::Dialog& edit) {
      // Name and password come from the shared header, so that this run and the next one speak of
      // the same user. The password is typed a second time into the repeat field before OK.
      TypeInto(edit.GetDlgItem(IDC_NAME_EDIT), kSecondUser);
      TypeInto(edit.GetDlgItem(IDC_PASSWORD_EDIT), kSecondPassword);
      TypeInto(edit.GetDlgItem(IDC_REPEAT_EDIT), kSecondPassword);
      EXPECT_TRUE(Shot(edit.widget(), kStep, "user_edit"));
      Click(edit.GetDlgItem(wnd::IDOK));
    });
    Click(dialog.GetDlgItem(IDC_NEW_USER));
    // The list pointer fetched before the edit dialog opened is used again, so the new user has to
    // appear in the same list control, without the management dialog being reopened: one row
    // before, two after.
    EXPECT_EQ(2, list->GetItemCount());
    EXPECT_TRUE(AnyContains(Column(list), kSecondUser)) << ::testing::PrintToString(Column(list));
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "users"));
    Click(dialog.GetDlgItem(wnd::IDOK));  // "Schließen"
  });
}

// The payee book opened for maintenance (only its close button), and the
// editor of a new payee, cancelled.
void ExpectPayeeBook(ModalAnswers& answers) {
  answers.Expect(IDD_BANK_DATEN, [&answers](wnd::Dialog& book) {
    EXPECT_EQ("Empfängerdaten", Title(book));
    EXPECT_TRUE(Shot(book.widget(), kStep, "payee_book"));
    answers.Expect(IDD_BANK_DATEN_EDIT, [](wnd::Dialog& edit) {
      TypeInto(edit.GetDlgItem(IDC_BANK_DATEN_EDIT_HOLDER), "VERMIETER GMBH");
      TypeInto(edit.GetDlgItem(IDC_BANK_DATEN_EDIT_BANK_CODE), "12030000");
      TypeInto(edit.GetDlgItem(IDC_BANK_DATEN_EDIT_ACCOUNT), "9876543210");
      EXPECT_TRUE(Shot(edit.widget(), kStep, "payee_edit"));
      Click(edit.GetDlgItem(wnd::IDCANCEL));
    });
    // The OK button exists but is hidden when the book is opened from this menu. So the book is
    // left by IDCANCEL, while the rules, the reports and the users above are closed by IDOK.
    EXPECT_FALSE(book.GetDlgItem(wnd::IDOK)->isVisible());
    Click(book.GetDlgItem(IDC_NEW));
    Click(book.GetDlgItem(wnd::IDCANCEL));  // "Schließen"
  });
}

// The walk goes to its end: the walk's place is the file's, and one left
// halfway makes the next look-up fail.
// The colour schemes offered in a combo box, left with Cancel.
void ExpectColourScheme(ModalAnswers& answers) {
  answers.Expect(IDD_FARBEN, [](wnd::Dialog& colours) {
    EXPECT_EQ("Farben", Title(colours));
    auto* schemes = qobject_cast<QComboBox*>(colours.GetDlgItem(IDC_FARBEN_COMBO));
    ASSERT_NE(nullptr, schemes);
    // At least two schemes, as with a single one there would be nothing to switch to.
    EXPECT_GT(schemes->count(), 1);
    EXPECT_TRUE(Shot(colours.widget(), kStep, "colour_scheme"));
    Click(colours.GetDlgItem(wnd::IDCANCEL));
  });
}

int32_t NummerOfAccount(const std::string& number) {
  int32_t nummer = -1;
  // No break on a match: the loop runs until Iterate returns false, as a walk given up early would
  // disturb the next look-up. Should two accounts have the same number, the last one counts; if
  // none has it, the result is -1.
  for (banking::CBankKonto walk; walk.Iterate();) {
    if (walk.GetAccountNumber() == number) nummer = walk.GetNummer();
  }
  return nummer;
}

// The dialogs the road has no way to: the online dialogs of the unsynchronised account, the bank's error list, and the
// details of a payment and of a collective order that were executed.
void OnTheirOwn(QMainWindow* w, ModalAnswers& answers) {
  // One account serves all the dialogs below. They get its address, so it has to live until the
  // last DoModal has returned, and a failed look-up ends the function before any of them is
  // opened.
  banking::CBankKonto account;
  ASSERT_TRUE(account.FindByNummer(NummerOfAccount("1122334455")));
  // The answer is registered before DoModal, which does not return until the dialog is closed;
  // registered afterwards it would come too late. The dialogs that follow keep the same order.
  answers.Expect(IDD_PIN, ShotAndCancel(kStep, "pin"));
  online::CPinDlg pin(w);
  pin.Account = &account;
  EXPECT_EQ(wnd::IDCANCEL, pin.DoModal());
  answers.Expect(IDD_NEUE_PIN, ShotAndCancel(kStep, "pin_change"));
  online::CNeuePinDlg pin_change(w);
  pin_change.Account = &account;
  EXPECT_EQ(wnd::IDCANCEL, pin_change.DoModal());
  answers.Expect(IDD_TANLISTE_FREISCHALTEN, ShotAndCancel(kStep, "tan_list"));
  online::CTanlisteFreischaltenDlg tan_list(w);
  tan_list.Account = &account;
  tan_list.ListNumberRequired = true;
  EXPECT_EQ(wnd::IDCANCEL, tan_list.DoModal());
  answers.Expect(IDD_HBCI_FEHLER, ShotAndCancel(kStep, "bank_error"));
  CHbciKonto record;
  record.m_Messages = {"9800 Dialog abgebrochen", "9010 Nachricht fehlerhaft"};
  online::ShowHbciErrors(record, w);
  // ShowHbciErrors hands back nothing that is checked here, so the count of answers for this id is
  // the proof that the dialog was opened.
  EXPECT_EQ(1, answers.answered(IDD_HBCI_FEHLER));

  banking::CZahlung payment;
  payment.SetKind(banking::PaymentKind::kTransfer);
  // The payment holds the account's internal number, not its account number. The details are
  // expected to show "1122334455" all the same, so this number has to lead back to the account.
  payment.SetExtern(account.GetNummer());
  payment.GetAccountRef().SetInhaber("VERMIETER GMBH");
  payment.GetAccountRef().SetKonto("9876543210");
  payment.GetAccountRef().SetBlz("10010010");
  payment.SetPurpose1("MIETE NOVEMBER");
  // Amounts are in cents: 75000 is looked for as "750.00" in the details.
  payment.SetAmount(75000);
  payment.SetTan("123456");
  // Stamps the payment with the current day of the run. The details are expected to show
  // "15.12.2026", so this check holds only while the program's day is that one.
  payment.MarkExecutedNow();
  answers.Expect(IDD_UEBERWEISUNG_DETAILS, [](wnd::Dialog& dialog) {
    // Column 1 holds the values; the default column 0 would give the first column instead.
    const std::vector<std::string> values =
        Column(dynamic_cast<dialog::CNewDialog&>(dialog).GetListCtrl(IDC_LIST), 1);
    EXPECT_TRUE(AnyContains(values, "VERMIETER GMBH"));
    EXPECT_TRUE(AnyContains(values, "750.00"));
    EXPECT_TRUE(AnyContains(values, "15.12.2026"));
    EXPECT_TRUE(AnyContains(values, "1122334455"));  // the own account
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "payment_details"));
    dialog.EndDialog(wnd::IDOK);
  });
  payments::ShowDetails(payment, w);

  banking::CSammelZahlung order;
  order.SetKind(banking::PaymentKind::kTransfer);
  order.SetName("MIETEN");
  order.SetAccountId(account.GetNummer());
  // Two items of 10000 and 25000 cents make 35000, which the details have to show as the sum
  // "350.00". Neither item has that amount by itself, so the value can't come from a single one.
  for (int32_t cents : {10000, 25000}) {
    banking::CZahlung item;
    item.SetAmount(cents);
    item.GetAccountRef().SetInhaber("MIETER");
    item.SetPurpose1("MIETE");
    ASSERT_TRUE(order.AddItem(item));
  }
  order.SetTan("654321");
  order.MarkExecutedNow();
  order.SetStatus(banking::CSammelZahlung::kExecuted);
  answers.Expect(IDD_SAMMEL_DETAILS, [](wnd::Dialog& dialog) {
    const auto& details = dynamic_cast<dialog::CNewDialog&>(dialog);
    const std::vector<std::string> values = Column(details.GetListCtrl(IDC_LIST), 1);
    EXPECT_TRUE(AnyContains(values, "350.00")) << ::testing::PrintToString(values);
    EXPECT_TRUE(AnyContains(values, "654321")) << ::testing::PrintToString(values);
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "collective_details"));
    dialog.EndDialog(wnd::IDOK);
  });
  EXPECT_TRUE(payments::ShowDetails(order, w));
}

// The synchronised account synchronised again (IDS_SYNCHRONISIEREN_DAS_GEWAEHLTE
// answered OK), the bank now listing two further accounts:
// IDS_ERFOLGREICH_SYNCHRONISIERT_DAS, then the further accounts, both offered
// checked; Cancel adds none.
void ExpectFurtherAccounts(ModalAnswers& answers) {
  // All three answers are registered ahead, because one menu choice brings the three dialogs one
  // after the other with no step of the script in between.
  ExpectBox(answers, IDS_SYNCHRONISIEREN_DAS_GEWAEHLTE, wnd::IDOK, kStep, "synchronise_again");
  ExpectBox(answers, IDS_ERFOLGREICH_SYNCHRONISIERT_DAS, wnd::IDOK, kStep, "synchronised_again", kInformationSign);
  answers.Expect(IDD_NEU_KONTEN_AUSWAHL, [](wnd::Dialog& dialog) {
    const lists::CNewListCtrl2* list = dynamic_cast<dialog::CNewDialog&>(dialog).GetListCtrl(IDC_LIST);
    ASSERT_NE(nullptr, list);
    // Compared as a whole, so the order counts too. These are the two numbers RemainingDialogs
    // gave the bank, and the account already synchronised, 1234567890, must not be offered again.
    EXPECT_EQ((std::vector<std::string>{"1234567891", "1234567892"}), Column(list));
    EXPECT_EQ((std::vector<std::string>{"Neues Konto", "Neues Konto"}), Column(list, 1));
    EXPECT_TRUE(list->GetCheck(0) && list->GetCheck(1));
    EXPECT_TRUE(Shot(dialog.widget(), kStep, "further_accounts"));
    Click(dialog.GetDlgItem(wnd::IDCANCEL));
  });
}

// Taken once at the start of the script and once after the program has ended. Since the numbers
// stand in walk order, comparing the two lists shows an account added, removed or moved.
std::vector<std::string> AccountNumbers() {
  std::vector<std::string> numbers;
  for (banking::CBankKonto walk; walk.Iterate();) numbers.push_back(walk.GetAccountNumber());
  return numbers;
}

// The bank and its replies are set up first, then the program runs the script, and what it left
// behind is checked once it has ended. Within the script each dialog's answer is registered before
// the menu or key that opens it, and the script waits until no answer is pending before it goes
// on. The handlers and the script hold the locals here by reference.
void RemainingDialogs() {
  RoadBank road_bank;
  ASSERT_TRUE(road_bank.started());
  // Given to the bank before the program starts, so the reply is ready when the script
  // synchronises. The same two numbers are expected in ExpectFurtherAccounts.
  road_bank.PushSynchronisation({"1234567891", "1234567892"}, kRoadUpdVersion);
  std::vector<std::string> accounts_before;  // read once a user has logged in
  ModalAnswers answers(30000);
  answers.Expect(IDD_ABOUT, [](wnd::Dialog& about) {
    const std::string text = wnd::GetWindowText(about.GetDlgItem(IDC_VIEW));
    EXPECT_NE(std::string::npos, text.find("2.03")) << text;
    EXPECT_NE(std::string::npos, text.find("2026")) << text;  // the year of the road's day
    EXPECT_TRUE(Shot(about.widget(), kStep, "about"));
    Click(about.GetDlgItem(wnd::IDCANCEL));  // the box's one button, "OK"
  });
  std::vector<QUrl> opened;
  // Takes the place of the real opener, so that F1 records the address and no browser starts. The
  // lambda refers to a local vector, so it has to be taken out again before this function ends.
  ui::SetUrlOpenerForTest([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  const int code = RunProgramWithScript(
      [&](program::CpennaroApp& pennaro) {
        accounts_before = AccountNumbers();
        QMainWindow* w = MainWindow(pennaro);
        ASSERT_TRUE(ChooseMenu(w, "&Hilfe", "&Info über Pennaro..."));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        // No manual in the program folder: the box says where it was looked for.
        ExpectBoxText(answers,
                      platform::FormatPrintf(StringText(IDS_NOT_OPENED_TEXT), std::string("index.htm"),
                                             fs::absolute("handbuch").string()),
                      wnd::IDOK, kStep, "manual_missing");
        PressKey(w, Qt::Key_F1);
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));
        // Without the manual only the box may come; the opener must not have been called.
        EXPECT_TRUE(opened.empty());
        // With the file in place the same key has to reach the opener instead of the box. The path
        // is relative, so the folder is made in the working directory, and it is removed again
        // once the address has been recorded.
        fs::create_directories("handbuch");
        std::ofstream("handbuch/index.htm") << "<html></html>";
        PressKey(w, Qt::Key_F1);
        EXPECT_TRUE(WaitUntil([&] { return !opened.empty(); }));
        fs::remove_all("handbuch");

        // The further accounts, from the overview the program starts in.
        accounts::CHomeDlg* overview = Overview(pennaro);
        ASSERT_NE(nullptr, overview);
        int row = 0;
        // Finds the row by its text instead of a fixed place, as the order of the accounts is not
        // fixed here. If no cell matches, row ends at GetItemCount, one past the last row.
        while (row < overview->List.GetItemCount() &&
               overview->List.GetCellText(row, 1).find("1234567890") == std::string::npos)
          ++row;
        ASSERT_TRUE(ClickRow(overview->List, row));
        ExpectFurtherAccounts(answers);
        ASSERT_TRUE(ChooseMenu(w, "&Konten", "Neu &synchronisieren"));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }, 120000));
        // No answer pending does not yet mean no dialog open, as an answer stops counting once its
        // handler runs. The next menu choice needs the main window free, hence this second wait.
        ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; }, 60000));
        ASSERT_TRUE(SettleIdle());
        // The overview shows one row for each account, so an equal count means the cancelled
        // dialog added none.
        EXPECT_EQ(accounts_before.size(), size_t(overview->List.GetItemCount()));

        answers.Expect(IDD_SUCHEN, [](wnd::Dialog& search) {
          EXPECT_EQ("Suchen", Title(search));
          EXPECT_TRUE(search.GetDlgItem(IDC_TEXT_EDIT)->isVisible());
          EXPECT_TRUE(Shot(search.widget(), kStep, "search"));
          Click(search.GetDlgItem(wnd::IDCANCEL));
        });
        ASSERT_TRUE(ChooseMenu(w, "&Pennaro", "&Suchen"));
        EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; }));

        // The options view and the dialogs of its menu.
        ASSERT_TRUE(ChooseMenu(w, "&Pennaro", "&Grundeinstellungen"));
        // The "&Optionen" menu used below belongs to this view, so the view has to be up before
        // the first entry is chosen.
        ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<options::COptionDlg*>(ShownView(pennaro)) != nullptr; }));
        ASSERT_TRUE(SettleIdle());
        // Pairs the function that registers the answers with the menu entry that opens the dialog.
        // A new dialog of this menu needs only a new row here and its function.
        const struct {
          void (*expect)(ModalAnswers&);
          const char* item;
        } kOptions[] = {
            {ExpectCategories, "&Grundeinstellungen"}, {ExpectCategoryChoice, "Umsatz&regeln"},
            {ExpectReports, "&Berichte"},              {ExpectNewUser, "Benutzer&verwaltung"},
            {ExpectPayeeBook, "&Empfängerdaten"},     {ExpectColourScheme, "&Farbschema wechseln"},
        };
        for (const auto& option : kOptions) {
          option.expect(answers);
          EXPECT_TRUE(ChooseMenu(w, "&Optionen", QString::fromUtf8(option.item))) << option.item;
          EXPECT_TRUE(WaitUntil([&] { return answers.pending() == 0; })) << option.item;
          // An ASSERT, unlike the checks above it: with a dialog still open, the remaining entries
          // could not be reached and would fail only as a consequence.
          ASSERT_TRUE(WaitUntil([] { return QApplication::activeModalWidget() == nullptr; })) << option.item;
        }

        OnTheirOwn(w, answers);
      },
      kChildLimitSeconds);
  // Reached even when an ASSERT in the script fails, since that leaves only the script's lambda.
  ui::SetUrlOpenerForTest(nullptr);
  EXPECT_EQ(0, code);
  EXPECT_EQ(0, answers.pending());
  EXPECT_THAT(answers.unexpected(), IsEmpty());
  // Exactly one address from two presses of F1: the first found no manual. The path compared next
  // is only put together from the working directory, so it does not matter that the folder is gone
  // by now.
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(fs::absolute("handbuch/index.htm").string())), opened[0]);
  EXPECT_TRUE(BankDone(road_bank));
  EXPECT_EQ(accounts_before, AccountNumbers());
  // The second user as stored, the password not as typed.
  std::vector<std::string> users;
  for (app::CUser user; user.Iterate(nullptr, false);) {
    users.push_back(user.GetName());
    if (user.GetName() == kSecondUser) {
      EXPECT_NE("", user.GetPassword());
      EXPECT_NE(kSecondPassword, user.GetPassword());
    }
  }
  EXPECT_EQ((std::vector<std::string>{"Administrator", kSecondUser}), users);
}

// The initialiser is there for its side effect: it enters the step under its name at program
// start, with no call from elsewhere.
const bool kRegistered = AddStep("remaining_dialogs", RemainingDialogs);

}  // namespace
}  // namespace e2e
