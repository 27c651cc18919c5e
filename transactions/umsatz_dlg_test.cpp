#include "transactions/umsatz_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/current_account.h"
#include "app/user_global_daten.h"
#include "banking/bank_konto.h"
#include "driver/statement_import.h"
#include "boxes/file_dialogs.h"
#include "lists/column_wnd.h"
#include "lists/list_view.h"
#include "online/dialog_test_support.h"
#include "wnd/dc.h"
#include "wnd/menu_build.h"
#include "boxes/layer_messages.h"
#include "program/color_scheme_test_support.h"
#include "program/main_frame.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "settings/gruppe_waehlen_dlg.h"
#include "settings/settings_test_support.h"
#include "tests/support/html_charset.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/render_path.h"
#include "transactions/umsatz_edit_dlg.h"
#include "transactions/umsatz_fixture.h"
#include "transactions/umsatz_period.h"
#include "ui/color_table.h"
#include "ui/html_text_ctrl.h"
#include "ui/mail_link.h"
#include "ui/printer.h"
#include "ui/text_wnd.h"

namespace transactions {
namespace {

using transactions_test::Booking;
using D = store::CDatum;

app::CUmsatz Load(int32_t slot) {
  app::CUmsatz t;
  EXPECT_TRUE(t.Read(slot));
  return t;
}

// A "data.ini" that becomes unreadable while the program runs (mode 0200, as
// the ordinary user meets it): the next view that reads it names the file in
// the file-error box, once for all the settings it reads and for the write
// that follows, which is refused; the file keeps its bytes.
TEST(UmsatzDlgSettings, ADataIniUnreadableWhileRunningIsToldOnceAndKept) {
  platform::ScopedFixedClock clock(2024, 8, 15);
  app::TestUserFolder user(testsupport::OrdinaryUserTempFolder());
  const std::string path = user.UserFile("data.ini");
  const std::string stored = "[GLOBAL]\r\nANZEIGETAGE=90\r\nUmsatzFeld0=1\r\n";
  banking::TestUserFolder::WritePath(path, stored);
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(user.Root()));
  const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
    std::string found;
    boxes_test::StoreMessagesAsBoxes store_boxes;
    std::vector<std::string> boxes;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
      boxes.push_back(b.Text);
      b.EndDialog(wnd::IDOK);
    });
    QWidget parent;
    parent.resize(900, 500);
    parent.show();
    // The view as it opens: its columns.
    auto open_view = [&] {
      ResetViewPeriod();
      auto* view = new CUmsatzDlg();
      if (!view->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent)) return -1;
      QApplication::processEvents();
      const int columns = view->list().model().ColumnCount();
      view->DestroyView();
      return columns;
    };
    if (open_view() != 5 || ViewPeriod().from.Format() != StartPeriod(1, 90).from.Format())
      found += "the stored settings were not shown\n";
    if (!boxes.empty()) found += "a box while the file could be read\n";
    if (::chmod(path.c_str(), 0200) != 0) return std::string("no change of mode\n");
    if (open_view() != 4 || open_view() != 4) found += "the defaults did not stand in\n";
    if (app::WriteActiveAccount(2)) found += "the file was written over\n";
    if (boxes != std::vector<std::string>{boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied)})
      found += "the boxes: " + std::to_string(boxes.size()) + "\n";
    return found;
  });
  EXPECT_EQ("", faults);
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(stored, banking::TestUserFolder::ReadPath(path));
  ResetViewPeriod();
}

class UmsatzDlgTest : public transactions_test::UmsatzFixture {
 protected:
  void SetUp() override {
    app::SetCurrentAccount(giro_);
    program::TransactionListMode() = program::TransactionListRequest{};
    ResetViewPeriod();
    InitViewPeriodOnce();
    ViewPeriod().from = D(1, 6, 2024);
    ViewPeriod().SetEnd(D(30, 6, 2024));
    slots_ = AddBookings({
        {giro_, D(1, 6, 2024), -75000, "Vermieter GmbH", "Miete; Juni", 4, true},
        {giro_, D(5, 6, 2024), 10000, "Arbeitgeber", "Lohn", -1, true},
        {giro_, D(9, 6, 2024), -2000, "Stadtwerke", "Strom", -1, false},
        {giro_, D(12, 6, 2024), -500, "Kiosk", "Zeitung", -1, false},
        {giro_, D(20, 6, 2024), -990, "Markt", "Essen", 4, false},
        {savings_, D(3, 6, 2024), 100, "Zins", "Zinsen"},
        {giro_, D(3, 5, 2024), -100, "Mai", "davor"},
    });
    parent_.resize(900, 500);
    view_ = new CUmsatzDlg();
    ASSERT_TRUE(view_->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent_));
    view_->widget()->resize(900, 500);
    parent_.show();
  }
  void TearDown() override {
    if (view_) view_->DestroyView();
    app::SetCurrentAccount(-1);
  }
  std::string Header() {
    auto* h = view_->GetControl<CHtmlTextCtrl>(IDC_UMSATZ_HEADER);
    return h ? h->GetWindowText() : std::string("(none)");
  }
  std::string Status() {
    auto* f = view_->GetControl<lists::CColumnWnd>(IDC_FOOTER);
    return f ? f->GetColumnText(0) : std::string("(none)");
  }
  int Row(int32_t slot) { return view_->list().FindRowByData(slot); }
  void Select(std::initializer_list<int> indexes) {
    for (int i : indexes) view_->list().SetRowSelected(Row(slots_[size_t(i)]), true);
  }

  QWidget parent_;
  CUmsatzDlg* view_ = nullptr;
  std::vector<int32_t> slots_;
};

TEST_F(UmsatzDlgTest, TheStatementShowsTheAccountsMonthWithHeaderAndStatus) {
  EXPECT_EQ(5, view_->list().GetItemCount());
  EXPECT_EQ(
      "  <big><b>Girokonto 1234567890</b></big>       Kontoums\xE4tze   <link></u>Juni 2024</link><line>",
      Header());
  EXPECT_EQ("2 neue Ums\xE4tze (-650.00 EUR)", Status());
  EXPECT_EQ("<b>Aktueller Saldo:    1234.56 EUR",
            view_->GetControl<lists::CColumnWnd>(IDC_FOOTER)->GetColumnText(1));
  settings_test::SaveRender(*view_, "umsatz_view");

  view_->StepPeriod(1);
  EXPECT_EQ(1, view_->list().GetItemCount());
  EXPECT_NE(std::string::npos, Header().find("Mai 2024"));
  view_->StepPeriod(-1);
  EXPECT_EQ(5, view_->list().GetItemCount());
}

TEST_F(UmsatzDlgTest, DeletingMarksExactlyTheSelectedRecords) {
  Select({0, 2, 4});
  settings_test::BoxAnswer box(wnd::IDOK);
  view_->DeleteSelected();
  EXPECT_EQ(1u, box.texts.size());
  EXPECT_EQ(2, view_->list().GetItemCount());
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(i == 0 || i == 2 || i == 4 ? 1 : 0, Load(slots_[size_t(i)]).GetFlag(app::kUmsatzFlagDeleted));
  }
  EXPECT_EQ("1 neuer Umsatz (100.00 EUR)", Status());
}

TEST_F(UmsatzDlgTest, CancellingTheQuestionDeletesNothing) {
  Select({1, 3});
  settings_test::BoxAnswer box(wnd::IDCANCEL);
  view_->DeleteSelected();
  EXPECT_EQ(5, view_->list().GetItemCount());
  EXPECT_EQ(0, Load(slots_[1]).GetFlag(app::kUmsatzFlagDeleted));
}

TEST_F(UmsatzDlgTest, DetailsOkClearsTheNewFlagAndCutsTheNoteTo79) {
  Select({0});
  boxes_test::DialogAnswerer<CUmsatzEditDlg> answer(IDD_UMSATZ_EDIT, [](CUmsatzEditDlg& dlg) {
    auto* note = qobject_cast<QLineEdit*>(dlg.GetDlgItem(IDC_NOTE));
    ASSERT_NE(nullptr, note);
    note->setFocus();
    QTest::keyClicks(note, QString(100, 'n'));
    settings_test::SaveRender(dlg, "umsatz_details");
    dlg.OnOK();
  });
  view_->ShowDetails();
  EXPECT_EQ(1, answer.seen());
  const app::CUmsatz t = Load(slots_[0]);
  EXPECT_EQ(0, t.GetFlag(app::kUmsatzFlagNew));
  EXPECT_EQ(std::string(79, 'n'), t.GetNote());
  EXPECT_EQ(4, t.GetGroup());
  EXPECT_EQ("01.06.2024", view_->list().GetCellText(Row(slots_[0]), 0));
  EXPECT_EQ("1 neuer Umsatz (100.00 EUR)", Status());
}

// The list by keyboard: Return shows the selected transaction's details as a
// double click does, Delete asks and deletes as the command does, and the
// context-menu key and Shift+F10 show the list's menu.
TEST_F(UmsatzDlgTest, TheListsKeysActOnTheSelectedTransaction) {
  parent_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  lists::ListView* keys = view_->list().view();
  keys->setFocus();
  view_->list().SelectOnly(Row(slots_[2]));
  std::vector<std::string> shown;
  boxes_test::DialogAnswerer<CUmsatzEditDlg> details(IDD_UMSATZ_EDIT, [&](CUmsatzEditDlg& dlg) {
    shown.push_back(dlg.Transaction.GetPartnerName());
    dlg.EndDialog(wnd::IDCANCEL);
  });
  QTest::keyClick(keys, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(std::vector<std::string>{"Stadtwerke"}, shown);
  {
    settings_test::BoxAnswer no(wnd::IDCANCEL);
    QTest::keyClick(keys, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, no.texts.size());
  }
  EXPECT_EQ(0, Load(slots_[2]).GetFlag(app::kUmsatzFlagDeleted));
  for (const auto& [key, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    SCOPED_TRACE(key);
    QTest::keyClick(keys, key, mods);
    QMenu* menu = keys->findChild<QMenu*>();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_NE(nullptr, wnd::FindMenuAction(menu, ID_LOESCHEN));
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    settings_test::BoxAnswer yes(wnd::IDOK);
    QTest::keyClick(keys, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, yes.texts.size());
  }
  EXPECT_EQ(1, Load(slots_[2]).GetFlag(app::kUmsatzFlagDeleted));
  EXPECT_EQ(4, view_->list().GetItemCount());
}

// The period arrows are a stop of Tab: Left shows the month before, Right
// the next one again.
TEST_F(UmsatzDlgTest, ThePeriodArrowsTakeTheFocusAndStepByKeyboard) {
  parent_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  QWidget* arrows = view_->GetDlgItem(IDC_ARROWS);
  view_->widget()->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(arrows, QApplication::focusWidget());
  QTest::keyClick(arrows, Qt::Key_Left);
  EXPECT_EQ(D(1, 5, 2024), ViewPeriod().from);
  EXPECT_EQ(D(31, 5, 2024), ViewPeriod().to);
  QTest::keyClick(arrows, Qt::Key_Right);
  EXPECT_EQ(D(1, 6, 2024), ViewPeriod().from);
}

TEST_F(UmsatzDlgTest, MultiEditWithBothChecksOffWritesNothing) {
  Select({0, 4});
  settings_test::BoxAnswer box(wnd::IDOK);
  boxes_test::DialogAnswerer<CUmsatzMultiEditDlg> answer(IDD_UMSATZ_MULTI_EDIT,
                                                         [](CUmsatzMultiEditDlg& dlg) { dlg.OnOK(); });
  view_->ShowDetails();
  EXPECT_EQ(1, answer.seen());
  EXPECT_TRUE(box.texts.empty());
  EXPECT_EQ(4, Load(slots_[0]).GetGroup());
  EXPECT_EQ(1, Load(slots_[0]).GetFlag(app::kUmsatzFlagNew));
}

TEST_F(UmsatzDlgTest, MultiEditNoGroupRemovesTheCategoryAndKeepsTheNewFlag) {
  Select({0, 4});
  settings_test::BoxAnswer box(wnd::IDOK);
  boxes_test::DialogAnswerer<CUmsatzMultiEditDlg> answer(IDD_UMSATZ_MULTI_EDIT, [](CUmsatzMultiEditDlg& dlg) {
    EXPECT_FALSE(dlg.GetDlgItem(IDC_CHOOSE_GROUP)->isEnabled());
    settings_test::Click(dlg, IDC_CHANGE_GROUP);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dlg.GetDlgItem(IDC_CHOOSE_GROUP)->isEnabled());
    dlg.Group = -1;  // what "Keine Gruppe" in the choice gives
    dlg.OnOK();
  });
  view_->ShowDetails();
  ASSERT_EQ(1u, box.texts.size());
  EXPECT_NE(std::string::npos, box.texts[0].find("2 Ums\xE4tze ge\xE4ndert"));
  EXPECT_EQ(-1, Load(slots_[0]).GetGroup());
  EXPECT_EQ(-1, Load(slots_[4]).GetGroup());
  EXPECT_EQ(1, Load(slots_[0]).GetFlag(app::kUmsatzFlagNew));
  EXPECT_EQ("", view_->list().GetCellText(Row(slots_[4]), 1));
}

// Of two chosen transactions one is gone from the file when the change is
// written: the box counts the one changed, and names it as one.
TEST_F(UmsatzDlgTest, AMultiEditThatChangesOneTransactionSaysSo) {
  Select({0, 4});
  std::filesystem::resize_file(folder_.UserFile("umsatz.dat"), 4 * app::kUmsatzRecordSize);
  settings_test::BoxAnswer box(wnd::IDOK);
  boxes_test::DialogAnswerer<CUmsatzMultiEditDlg> answer(IDD_UMSATZ_MULTI_EDIT, [](CUmsatzMultiEditDlg& dlg) {
    settings_test::Click(dlg, IDC_CHANGE_GROUP);
    dlg.Group = -1;
    dlg.OnOK();
  });
  view_->ShowDetails();
  ASSERT_FALSE(box.texts.empty());
  EXPECT_EQ("1 Umsatz ge\xE4ndert.", box.texts.back());
  EXPECT_EQ(-1, Load(slots_[0]).GetGroup());
}

// A user's double click on the main group of that slot in the group choice.
void DoubleClickMainGroup(settings::CGruppeWaehlenDlg& choice, int slot) {
  QCoreApplication::processEvents();
  lists::CNewListCtrl2* main = choice.main_list();
  const int row = main->FindRowByData(slot);
  ASSERT_GE(row, 0);
  const QPoint at(30, (row - main->view()->TopRow()) * main->view()->RowHeight() + main->view()->RowHeight() / 2);
  QTest::mouseClick(main->view()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(main->view()->viewport(), Qt::LeftButton, {}, at);
}

std::string GroupText(dialog::CNewDialog& dlg) {
  auto* text = dlg.GetControl<CTextWnd>(IDC_GROUP_WND);
  return text ? text->GetText() : std::string("(none)");
}

// In both edit dialogs a click on the group's text window and the button open
// the choice; the group chosen is taken and shown by name.
TEST_F(UmsatzDlgTest, TheGroupTextAndTheGroupButtonOpenTheChoiceInBothEditDialogs) {
  int step = 0;
  boxes_test::DialogAnswerer<settings::CGruppeWaehlenDlg> choice(
      IDD_GRUPPE_WAEHLEN, [&step](settings::CGruppeWaehlenDlg& dlg) {
        DoubleClickMainGroup(dlg, step++ % 2 == 0 ? 0 : 3);  // "Einnahmen", then "Wohnung/Haus"
      });
  // Handles events until the choice has been seen n times or a second has passed.
  auto wait_for_choice = [&choice](int n) {
    for (int i = 0; i < 500 && choice.seen() < n; ++i) QTest::qWait(2);
  };
  auto choose_both_ways = [&](dialog::CNewDialog& dlg, const int32_t& group) {
    const int before = choice.seen();
    settings_test::Click(dlg, IDC_GROUP_WND);
    wait_for_choice(before + 1);
    EXPECT_EQ(before + 1, choice.seen());
    EXPECT_EQ(0, group);
    EXPECT_EQ("Einnahmen", GroupText(dlg));
    settings_test::Click(dlg, IDC_CHOOSE_GROUP);
    wait_for_choice(before + 2);
    EXPECT_EQ(before + 2, choice.seen());
    EXPECT_EQ(3, group);
    EXPECT_EQ("Wohnung/Haus", GroupText(dlg));
  };

  Select({0});
  boxes_test::DialogAnswerer<CUmsatzEditDlg> edit(IDD_UMSATZ_EDIT, [&](CUmsatzEditDlg& dlg) {
    EXPECT_EQ("Miete", GroupText(dlg));
    choose_both_ways(dlg, dlg.Group);
    dlg.OnCancel();
  });
  view_->ShowDetails();
  EXPECT_EQ(1, edit.seen());

  Select({0, 4});
  boxes_test::DialogAnswerer<CUmsatzMultiEditDlg> multi(IDD_UMSATZ_MULTI_EDIT, [&](CUmsatzMultiEditDlg& dlg) {
    EXPECT_EQ("Keine Gruppe", GroupText(dlg));
    settings_test::Click(dlg, IDC_CHANGE_GROUP);
    QCoreApplication::processEvents();
    choose_both_ways(dlg, dlg.Group);
    dlg.OnCancel();
  });
  view_->ShowDetails();
  EXPECT_EQ(1, multi.seen());
  EXPECT_EQ(4, step);
  EXPECT_EQ(4, Load(slots_[0]).GetGroup());
}

// Alt+Ã, typed in the note, presses "&Ãndern..." of the details: the choice opens.
TEST_F(UmsatzDlgTest, AltAndTheGroupButtonsLetterOpenTheChoiceFromTheNote) {
  boxes_test::DialogAnswerer<settings::CGruppeWaehlenDlg> choice(
      IDD_GRUPPE_WAEHLEN, [](settings::CGruppeWaehlenDlg& dlg) { DoubleClickMainGroup(dlg, 0); });
  Select({0});
  boxes_test::DialogAnswerer<CUmsatzEditDlg> edit(IDD_UMSATZ_EDIT, [&](CUmsatzEditDlg& dlg) {
    QWidget* note = dlg.GetDlgItem(IDC_NOTE);
    ASSERT_NE(nullptr, note);
    note->setFocus();
    QTest::keyClick(note, Qt::Key_Adiaeresis, Qt::AltModifier);
    for (int i = 0; i < 500 && choice.seen() == 0; ++i) QTest::qWait(2);
    EXPECT_EQ(1, choice.seen());
    EXPECT_EQ("Einnahmen", GroupText(dlg));
    EXPECT_EQ("", wnd::GetWindowText(note));
    dlg.OnCancel();
  });
  view_->ShowDetails();
  EXPECT_EQ(1, edit.seen());
}

// The printout's footer says what the strip under the list shows, its markup
// read rather than printed.
TEST_F(UmsatzDlgTest, ThePrintedFooterShowsTheBalanceWithoutItsMarkup) {
  const std::string pdf = folder_.UserFile("umsatz.pdf");
  CPrinter::SetPdfOutput(pdf);
  EXPECT_TRUE(view_->OnCommand(ID_DRUCKEN, 0));
  CPrinter::SetPdfOutput("");
  const std::string text = testsupport::PdfText(pdf);
  EXPECT_NE(std::string::npos, text.find("Aktueller Saldo:")) << text;
  EXPECT_EQ(std::string::npos, text.find('<')) << text;
  EXPECT_TRUE(testsupport::PdfPageToPng(pdf, 1, 60, testsupport::RenderPath("umsatz_print_footer")));
}

// "Drucken" over a period without transactions says that there is nothing to
// print and asks for no printer.
TEST_F(UmsatzDlgTest, PrintingAnEmptyListSaysSoAndWritesNothing) {
  ViewPeriod().from = D(1, 1, 2020);
  ViewPeriod().SetEnd(D(31, 1, 2020));
  view_->FillList();
  ASSERT_EQ(0, view_->list().GetItemCount());
  const std::string pdf = folder_.UserFile("leer.pdf");
  CPrinter::SetPdfOutput(pdf);
  boxes::InstallLayerMessages();
  {
    settings_test::BoxAnswer box(wnd::IDOK);
    EXPECT_TRUE(view_->OnCommand(ID_DRUCKEN, 0));
    ASSERT_EQ(1u, box.texts.size());
    EXPECT_EQ("Die Liste enth\xE4lt keine Eintr\xE4ge, es gibt nichts zu drucken.", box.texts[0]);
  }
  boxes::UninstallLayerMessages();
  CPrinter::SetPdfOutput("");
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

// Under the red "Sparkassen" scheme the account label stands on the red header
// band in its white, with no box of the view's white behind it, and a selected
// row's red amount turns to the selection's text colour.
TEST_F(UmsatzDlgTest, TheSparkassenSchemeKeepsTheLabelOnTheBandAndTheSelectionReadable) {
  view_->DestroyView();
  view_ = nullptr;
  program_test::SchemeInForce sparkassen(2);
  ASSERT_TRUE(sparkassen.written());
  view_ = new CUmsatzDlg();
  ASSERT_TRUE(view_->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent_));
  view_->widget()->resize(900, 500);
  view_->widget()->show();
  QApplication::processEvents();
  const int rent = Row(slots_[0]);  // -750.00, red
  ASSERT_GE(rent, 0);
  view_->list().SetRowSelected(rent, true);
  const QImage shot = settings_test::SaveRender(*view_, "umsatz_view_sparkassen");

  QWidget* label = view_->GetDlgItem(IDC_ACCOUNTS_LABEL);
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(label->isVisible());
  const QRect at = label->geometry();
  const QRgb band = wnd::ToQColor(GetColor(ui::ColorSlot::kHeadBack)).rgb();
  const int area = at.width() * at.height();
  EXPECT_GT(settings_test::CountColor(shot, at, band), area / 2);
  EXPECT_LT(settings_test::CountColor(shot, at, qRgb(255, 255, 255)), area / 4);
  // Light ink on the band: the label's text.
  int light = 0;
  for (int y = at.top(); y <= at.bottom(); ++y)
    for (int x = at.left(); x <= at.right(); ++x) light += qGreen(shot.pixel(x, y)) > 160 ? 1 : 0;
  EXPECT_GT(light, 10);

  // The selected row: no pure red left in it.
  lists::ListView* list = view_->list().view();
  ASSERT_NE(list, nullptr);
  const wnd::Rect first = view_->list().CellRect(rent, 0, 0);
  const wnd::Rect last = view_->list().CellRect(rent, view_->list().model().ColumnCount() - 1, 0);
  const QPoint origin = list->viewport()->mapTo(view_->widget(), QPoint(first.left, first.top));
  const QRect in_view(origin, QSize(std::min(last.right, list->viewport()->width()) - first.left, first.Height()));
  EXPECT_EQ(0, settings_test::CountColor(shot, in_view, wnd::ToQColor(kUmsatzRed).rgb()));
  EXPECT_GT(settings_test::CountColor(shot, in_view, wnd::ToQColor(GetColor(ui::ColorSlot::kSelectionFill)).rgb()),
            in_view.width() * in_view.height() / 2);
}

TEST_F(UmsatzDlgTest, SearchModeListsAllAccountsWithoutPeriodAndTheOwnAccount) {
  view_->DestroyView();
  program::TransactionListMode() = program::TransactionListRequest{1, "", 100};
  view_ = new CUmsatzDlg();
  ASSERT_TRUE(view_->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent_));
  EXPECT_EQ(2, view_->list().GetItemCount());  // +1.00 on the savings, -1.00 in May
  EXPECT_EQ("<big>Suche nach <b>1.00 EUR</b></big>   <link>Neue Suche...</link>", Header());
  EXPECT_EQ("Eigenes Konto", view_->list().GetColumnTitle(4));
  EXPECT_EQ("Sparbuch 9876543210", view_->list().GetCellText(Row(slots_[5]), 4));
  EXPECT_FALSE(view_->GetDlgItem(IDC_ACCOUNTS)->isVisible());
}

// A search's footer shows the balance of the account its results are of, and
// none when they are of two accounts: never a 0.00 that no account holds.
TEST_F(UmsatzDlgTest, TheSearchFooterShowsTheBalanceOfTheResultsAccountOrNone) {
  struct Case {
    const char* text;
    int32_t amount;
    int rows;
    std::string balance;
    const char* render;
  };
  const Case cases[] = {
      {"Zinsen", 0, 1, "<b>Aktueller Saldo:    -5.00 EUR", "umsatz_search_footer_one_account"},
      {"Strom", 0, 1, "<b>Aktueller Saldo:    1234.56 EUR", "umsatz_search_footer_other_account"},
      {"", 100, 2, "", "umsatz_search_footer_two_accounts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.render);
    view_->DestroyView();
    program::TransactionListMode() = program::TransactionListRequest{1, c.text, c.amount};
    view_ = new CUmsatzDlg();
    ASSERT_TRUE(view_->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent_));
    view_->widget()->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(c.rows, view_->list().GetItemCount());
    auto* footer = view_->GetControl<lists::CColumnWnd>(IDC_FOOTER);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(c.balance, footer->GetColumnText(1));
    // What the strip draws at the right, where the balance stands, inside
    // its frame.
    const QImage shot = settings_test::SaveRender(*view_, c.render);
    const QRect strip = footer->widget()->geometry();
    const QRect balance(strip.right() - 246, strip.top() + 3, 226, strip.height() - 6);
    int dark = 0;
    for (int y = balance.top(); y <= balance.bottom(); ++y)
      for (int x = balance.left(); x <= balance.right(); ++x) dark += qGray(shot.pixel(x, y)) < 110;
    if (c.balance.empty()) {
      EXPECT_EQ(0, dark);
    } else {
      EXPECT_GT(dark, 40);
    }
  }
}

TEST_F(UmsatzDlgTest, ExportsTellSuccessOrShowTheFileErrorAndNothingElse) {
  std::string target = folder_.UserFile("umsatz.csv");
  std::string offered;
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest& request, std::string* path) {
    offered = request.file_name;
    *path = target;
    return true;
  });
  {
    settings_test::BoxAnswer box(wnd::IDOK);
    view_->ExportList(ID_CSV_DATEI);
    EXPECT_EQ("umsatz.csv", offered);
    ASSERT_EQ(1u, box.texts.size());
    EXPECT_NE(std::string::npos, box.texts[0].find("gespeichert"));
    EXPECT_TRUE(std::filesystem::exists(target));
  }
  {
    target = (folder_.Root() / "fehlt" / "umsatz.txt").string();
    settings_test::BoxAnswer box(wnd::IDOK);
    view_->ExportList(ID_TEXTDATEI);
    ASSERT_EQ(1u, box.texts.size());
    EXPECT_EQ(std::string::npos, box.texts[0].find("gespeichert"));
    EXPECT_NE(std::string::npos, box.texts[0].find("umsatz.txt"));
    EXPECT_FALSE(std::filesystem::exists(target));
  }
  boxes::SetFileDialogRunnerForTest(nullptr);
}

// The page "Html-Datei" writes and opens reads right in a program that goes by
// what the page declares: the bank's umlauts, "ß" and "€" come back as the
// bank sent them, and nothing reads as UTF-8 mojibake.
TEST_F(UmsatzDlgTest, TheHtmlExportReadsBackUnderItsDeclaredCharset) {
  AddBookings(
      {{giro_, D(25, 6, 2024), -1999, "M\xFCller & S\xF6hne", "Geb\xFChr Stra\xDF" "e \x80 5,00 \xC4\xD6\xDC", 4}});
  view_->FillList();
  const std::string target = folder_.UserFile("umsatz.html");
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest&, std::string* path) {
    *path = target;
    return true;
  });
  std::vector<QUrl> opened;
  ui::SetUrlOpenerForTest([&](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  EXPECT_TRUE(view_->OnCommand(ID_HTML_DATEI, 0));
  boxes::SetFileDialogRunnerForTest(nullptr);
  ui::SetUrlOpenerForTest(nullptr);
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(target, opened[0].toLocalFile().toStdString());
  std::ifstream in(target, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();

  const testsupport::HtmlReading page = testsupport::ReadHtmlAsBrowser(bytes.str());
  EXPECT_EQ("windows-1252", page.charset);
  ASSERT_TRUE(page.known);
  for (const char* shown : {"<title>\r\nKontoums\u00e4tze 1234567890",
                            "M\u00fcller &amp; S\u00f6hne<br>Geb\u00fchr Stra\u00dfe \u20ac 5,00 \u00c4\u00d6\u00dc",
                            "neue Ums\u00e4tze"}) {
    SCOPED_TRACE(shown);
    EXPECT_TRUE(page.text.contains(QString::fromUtf8(shown))) << page.text.toStdString();
  }
  EXPECT_FALSE(page.text.contains(QChar(0xFFFD)));
  // The page as a reader lays it out.
  QTextDocument document;
  document.setHtml(page.text);
  document.setTextWidth(900);
  QImage picture(QSize(900, int(document.size().height()) + 1), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  document.drawContents(&painter);
  painter.end();
  picture.save(QString::fromStdString(testsupport::RenderPath("umsatz_html_export")));
}

// On a machine without a viewer the page is still written; the one box says
// so and where it lies, not that the file might be missing.
TEST_F(UmsatzDlgTest, AnHtmlExportWithoutAViewerSaysWhereTheSavedFileLies) {
  const std::string target = folder_.UserFile("umsatz.html");
  boxes::SetFileDialogRunnerForTest([&](const boxes::FileDialogRequest&, std::string* path) {
    *path = target;
    return true;
  });
  int asked = 0;
  ui::SetUrlOpenerForTest([&](const QUrl&) {
    ++asked;
    return false;
  });
  settings_test::BoxAnswer box(wnd::IDOK);
  EXPECT_TRUE(view_->OnCommand(ID_HTML_DATEI, 0));
  boxes::SetFileDialogRunnerForTest(nullptr);
  ui::SetUrlOpenerForTest(nullptr);
  EXPECT_EQ(1, asked);
  ASSERT_TRUE(std::filesystem::is_regular_file(target));
  ASSERT_EQ(1u, box.texts.size());
  EXPECT_NE(std::string::npos, box.texts[0].find("gespeichert unter:<br>" + target + "<br>")) << box.texts[0];
  EXPECT_NE(std::string::npos, box.texts[0].find("nicht angezeigt")) << box.texts[0];
  EXPECT_EQ(std::string::npos, box.texts[0].find("fehlt")) << box.texts[0];
}

// The view's own update fetches the account it shows, no other. Both accounts
// have a PIN but no bank access, so each one fetched says so in a box.
TEST_F(UmsatzDlgTest, UpdateFetchesOnlyTheAccountShown) {
  for (const int32_t nummer : {giro_, savings_}) {
    banking::CBankKonto account;
    ASSERT_TRUE(account.FindByNummer(nummer));
    account.SetStoredPin("geheim");
    ASSERT_TRUE(account.Write());
  }
  settings_test::BoxAnswer box(wnd::IDOK);
  EXPECT_TRUE(view_->OnCommand(ID_AKTUALISIEREN, 0));
  ASSERT_EQ(1u, box.texts.size());
  EXPECT_NE(std::string::npos, box.texts[0].find("Girokonto"));
}

// "Aktualisieren" with the focus in the list: the account has no PIN, and its
// PIN prompt, centred over the job dialog, is cancelled by Escape. Then the
// window is active again with the focus back in the list, and nothing else
// was shown.
TEST_F(UmsatzDlgTest, AfterAnUpdateWithACancelledPinTheFocusIsBackInTheList) {
  parent_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&parent_));
  lists::ListView* list = view_->list().view();
  list->setFocus();
  ASSERT_EQ(list, QApplication::focusWidget());
  online_test::PinEscape pins;
  settings_test::BoxAnswer box(wnd::IDOK);
  EXPECT_TRUE(view_->OnCommand(ID_AKTUALISIEREN, 0));
  ASSERT_EQ(1u, pins.prompts.size());
  online_test::ExpectCentredOverTheJob(pins);
  online_test::ExpectFocusBackInTheView(view_->widget());
  EXPECT_EQ(list, QApplication::focusWidget());
  EXPECT_TRUE(box.texts.empty());
}

// An update files six bookings of May while the view shows June: the import
// has made them the account's only new ones, and the footer tells of them
// although the list does not show them.
TEST_F(UmsatzDlgTest, AnUpdatesBookingsBeforeThePeriodAreNotToldAsNone) {
  banking::CBankKonto giro;
  ASSERT_TRUE(giro.FindByNummer(giro_));
  CHbciUmsatzListe lines;
  ASSERT_TRUE(lines.SetSize(6));
  for (int i = 0; i < 6; ++i) {
    CHbciUmsatz& line = *lines.GetAt(i);
    line.SetKind(hbci::StatementEntryKind::kStatementLine);
    line.SetDateText("1" + std::to_string(i) + ".05.2024");
    line.SetAmount(-1000 * (i + 1));
    line.SetPartnerName("HAENDLER");
    line.SetPurpose("EINKAUF " + std::to_string(i));
    line.SetCurrency("EUR");
  }
  const driver::ImportOutcome imported = driver::ImportStatements(giro, lines);
  ASSERT_EQ(driver::ImportResult::kDone, imported.result);
  ASSERT_EQ(6, imported.count);
  view_->FillList();
  view_->Reload();
  EXPECT_EQ(5, view_->list().GetItemCount());
  EXPECT_EQ("6 neue Ums\xE4tze (-210.00 EUR), davon 6 au\xDF" "erhalb des Zeitraums", Status());
  settings_test::SaveRender(*view_, "umsatz_view_new_before_period");

  // The period that holds them shows them, and the footer needs no more words.
  ViewPeriod().from = D(1, 5, 2024);
  view_->FillList();
  view_->Reload();
  EXPECT_EQ("6 neue Ums\xE4tze (-210.00 EUR)", Status());
}

// Without any own account the header says so on two lines.
TEST_F(UmsatzDlgTest, WithoutAnAccountTheHeaderReadsOnTwoLines) {
  view_->DestroyView();
  view_ = nullptr;
  std::vector<int32_t> accounts;
  for (banking::CBankKonto k; k.Iterate(nullptr, false);) accounts.push_back(k.GetDnr());
  for (const int32_t slot : accounts) {
    banking::CBankKonto k;
    ASSERT_TRUE(k.Read(slot));
    k.SetBelegt(0);
    ASSERT_TRUE(k.Write());
  }
  app::SetCurrentAccount(-1);
  view_ = new CUmsatzDlg();
  ASSERT_TRUE(view_->CreateView(IDD_UMSATZ, IDR_UMSATZ, &parent_));
  view_->widget()->resize(900, 500);
  QApplication::processEvents();
  EXPECT_EQ("Ums\xE4tze\nKein Konto gew\xE4hlt", Header());
  const QImage shot = settings_test::SaveRender(*view_, "umsatz_view_no_account");
  const QRect header = view_->GetDlgItem(IDC_UMSATZ_HEADER)->geometry();
  auto dark = [&](int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = header.left(); x <= header.right(); ++x) n += qGray(shot.pixel(x, y)) < 110;
    return n;
  };
  const int half = header.top() + header.height() / 2;
  EXPECT_GT(dark(header.top(), half), 20);           // "Umsätze"
  EXPECT_GT(dark(half, header.bottom() + 1), 40);    // "Kein Konto gewählt"
}

TEST(UmsatzDetails, APurposeOfThreeLinesFillsThreeRows) {
  app::CUmsatz t;
  t.SetDate(D(1, 6, 2024));
  t.SetPurpose("eins\nzwei\ndrei");
  t.SetAmount(-1250);
  t.SetPartnerName("<b>Bank");
  t.SetExtern(5);
  const std::vector<DetailRow> rows = DetailRows(t);
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ("Verwendung:", rows[2].label);
  EXPECT_EQ("eins", rows[2].value);
  EXPECT_EQ("", rows[3].label);
  EXPECT_EQ("zwei", rows[3].value);
  EXPECT_EQ("", rows[4].label);
  EXPECT_EQ("drei", rows[4].value);
  EXPECT_EQ("Betrag:", rows[5].label);
  EXPECT_EQ("<red>-12.50 EUR", rows[5].value);
  EXPECT_EQ("\x8b" "b\x9b" "Bank", rows[8].value);
  EXPECT_EQ("0005", rows.back().value);
}

}  // namespace
}  // namespace transactions
