/*
 * Drives the payment view as a user would, through commands, notifications, keys and mouse,
 * against payment records stored for each test. A test first adds payments and opens the view,
 * then arms handlers for the dialogs it expects, because a modal dialog keeps the triggering
 * command from returning until it is closed. Message boxes are collected with their answers given
 * in advance. Results are checked twice where it matters: in the list and footer, and in the
 * stored records read back.
 */
#include "payments/ueberweisung_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <fstream>

#include "app/user_global_daten.h"
#include "banking/bank_daten.h"
#include "banking/sammel_zahlung.h"
#include "controls/new_button_ctrl2.h"
#include "frame/ie4bar.h"
#include "hbci/protocol_log.h"
#include "lists/list_test_support.h"
#include "lists/new_list_ctrl3.h"
#include "online/hbci_dlg.h"
#include "payments/payments_test_support.h"
#include "payments/sammel_edit_dlg.h"
#include "payments/ueberweisung_edit_dlg.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "res/ids/strings.h"
#include "settings/zeitraum_dlg.h"
#include "wnd/qt_test_app.h"
#include "wnd/resource_menus.h"
#include "wnd/resources.h"
#include "tests/support/render_path.h"
#include "text/lang_string.h"

namespace payments {
namespace {

using banking::PaymentKind;
using payments_test::Boxes;
using payments_test::OnShown;
using payments_test::Type;
using payments_test::W;

// Provides two own accounts, a host window and helpers that reach into the view. host_ is the
// parent of the view's widgets and is replaced by each Open.
class TransfersViewTest : public payments_test::PaymentsTest {
 protected:
  void SetUp() override {
    giro_ = AddAccount("Giro", "4711", "12030000");
    spar_ = AddAccount("Spar", "815", "12030000");
  }
  // Stores one payment and returns its record position. The amount is in cents, account is the own
  // account's number as AddAccount returned it, and an omitted date stays empty.
  int32_t Add(int kind, int32_t cents, const char* holder, int32_t account, bool executed = false,
              store::CDatum date = {}, bool is_template = false) {
    banking::CZahlung p;
    p.SetTyp(kind);
    p.SetAmount(cents);
    p.GetAccountRef().SetInhaber(holder);
    p.GetAccountRef().SetKonto("12345");
    p.GetAccountRef().SetBlz("10010010");
    p.SetPurpose1("ZWECK");
    p.SetExtern(account);
    p.SetExecuted(executed);
    p.SetDate(date);
    p.SetTemplate(is_template);
    EXPECT_TRUE(p.Append());
    return p.GetDnr();
  }
  // The kind is fixed at construction, so a test that needs both kinds opens two views. The view
  // fills its open tab during CreateView, so payments must be added before this call to be listed
  // at once.
  std::unique_ptr<CUeberweisungDlg> Open(PaymentKind kind, QSize size = QSize(900, 620)) {
    host_ = std::make_unique<QWidget>();
    host_->resize(size);
    auto view = std::make_unique<CUeberweisungDlg>(kind);
    EXPECT_TRUE(view->CreateView(view->TemplateId, view->MenuId, host_.get()));
    view->widget()->resize(size);
    host_->show();
    return view;
  }
  // The bank takes only balances and statements for the synchronised
  // account, and the other is not used for online banking.
  void LetNoAccountPay() {
    banking::CBankKonto giro, spar;
    ASSERT_TRUE(giro.FindByNummer(giro_));
    for (int job : {banking::kJobSynchronised, banking::kJobBalance, banking::kJobStatements}) giro.SetJobFlag(job, 1);
    ASSERT_TRUE(giro.Write());
    ASSERT_TRUE(spar.FindByNummer(spar_));
    spar.SetOnlineEnabled(false);
    ASSERT_TRUE(spar.Write());
  }
  static lists::CNewListCtrl2* ListOf(CUeberweisungDlg& v) { return v.GetListCtrl(IDC_LIST); }
  // Reads the cells by their position on the current tab, not by field: the payee is at 1 on the
  // open and template tabs but at 2 on the executed one.
  static std::vector<std::string> Column(CUeberweisungDlg& v, int column) {
    std::vector<std::string> out;
    lists::CNewListCtrl2* list = ListOf(v);
    for (int r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetCellText(r, column));
    return out;
  }
  static std::string Footer(CUeberweisungDlg& v, int column) { return ListOf(v)->Footer->GetColumnText(column); }
  // Sent, not posted: the handler has finished when this returns, including any dialog it opened.
  // Commands that the view posts on to another id still need the event loop to run.
  static void Command(CUeberweisungDlg& v, int id) {
    wnd::SendMessage(v.widget(), wnd::WM_COMMAND, wnd::MAKEWPARAM(uint32_t(id), 0));
  }
  // The view answers a double click by posting a command, so the wait lets that command run before
  // the test goes on.
  static void DoubleClick(CUeberweisungDlg& v) {
    wnd::NmHdr hdr{ListOf(v)->widget(), IDC_LIST, lists::NM_DBLCLK};
    wnd::SendMessage(v.widget(), wnd::WM_NOTIFY, IDC_LIST, reinterpret_cast<intptr_t>(&hdr));
    QTest::qWait(30);
  }
  // Saves a picture for inspection by eye and returns it for checks of single pixels.
  QImage Render(CUeberweisungDlg& v, const std::string& name) {
    QImage image(v.widget()->size(), QImage::Format_ARGB32);
    v.widget()->render(&image);
    EXPECT_TRUE(image.save(QString::fromStdString(testsupport::RenderPath(name))));
    return image;
  }
  std::unique_ptr<QWidget> host_;
  int32_t giro_ = 0, spar_ = 0;
};

// Mixes kinds, states and dates so that every filter of FillList has something to reject, with
// payments on both sides of each end of the period.
TEST_F(TransfersViewTest, EachKindAndTabSeesItsOwnPayments) {
  Add(0, 1000, "OPEN A", giro_);
  Add(0, 2550, "OPEN B", spar_);
  Add(0, 700, "ON THE LAST DAY", giro_, true, store::CDatum(15, 12, 2026));
  Add(0, 800, "THE DAY AFTER", giro_, true, store::CDatum(16, 12, 2026));
  Add(0, 900, "NO DATE", giro_, true);
  // One day before the period starts, since the start lies thirty days before today.
  Add(0, 400, "TOO OLD", giro_, true, store::CDatum(14, 11, 2026));
  Add(0, 300, "TEMPLATE", giro_, true, {}, true);  // a template whatever its flag says
  Add(1, 5000, "DEBIT OPEN", giro_);

  auto view = Open(PaymentKind::kTransfer);
  EXPECT_EQ((std::vector<std::string>{"Giro 4711", "Spar 815"}), Column(*view, 0));  // sorted by own account
  EXPECT_EQ((std::vector<std::string>{"OPEN A", "OPEN B"}), Column(*view, 1));
  // Only the two open transfers count: 1000 + 2550 cents. The open direct debit of 5000 must not
  // show up here.
  EXPECT_EQ(W("Gesamt: 35.50 EUR"), Footer(*view, 3));
  // The header picture at (8, 6): the transfer form's paper.
  EXPECT_EQ(QColor(254, 219, 137), Render(*view, "transfers_open").pixelColor(8 + 6, 6 + 10));

  Command(*view, ID_AUSGEFUEHRTE);
  EXPECT_EQ(PaymentTab::kExecuted, view->current_tab());
  // Sorted here so that the check does not depend on where the list places a payment without a
  // date.
  std::vector<std::string> holders = Column(*view, 2);
  std::sort(holders.begin(), holders.end());
  EXPECT_EQ((std::vector<std::string>{"NO DATE", "ON THE LAST DAY"}), holders);
  // 700 + 900 cents: the undated payment is listed and counted, while those outside the period are
  // neither.
  EXPECT_EQ(W("Gesamt: 16.00 EUR"), Footer(*view, 3));
  EXPECT_EQ(W("<link>Überweisungen 15.11.2026 - 15.12.2026</link>"),
            payments_test::Text(*view, IDC_NEUE_UEBERWEISUNG_EINGEBEN));
  Render(*view, "transfers_executed");

  Command(*view, ID_VORLAGEN);
  EXPECT_EQ((std::vector<std::string>{"TEMPLATE"}), Column(*view, 1));
  // Templates are not added up, so the total of the tab left before must have been cleared.
  EXPECT_EQ("", Footer(*view, 3));

  auto debits = Open(PaymentKind::kDirectDebit);
  EXPECT_EQ((std::vector<std::string>{"DEBIT OPEN"}), Column(*debits, 1));
  EXPECT_EQ(W("Gesamt: 50.00 EUR"), Footer(*debits, 3));
  EXPECT_EQ(W("&Neue Lastschrift"), payments_test::Text(*debits, IDC_NEW_PAYMENT));
  EXPECT_EQ(QColor(255, 215, 215), Render(*debits, "debits_open").pixelColor(8 + 6, 6 + 10));
}

// More payments than the list shows, of either kind and at the sizes people
// use: the rows of each tab are reached by End, the wheel and the scroll bar,
// and the one template stands at the top, however far the open ones were
// scrolled.
TEST_F(TransfersViewTest, EveryTabsRowsAreReachedAndAShortTabShowsItsRows) {
  // Both kinds are stored once, up front; every view opened below filters its own 40 open payments
  // and one template out of the same records.
  for (int kind : {0, 1}) {
    for (int i = 0; i < 40; ++i) Add(kind, 100 + i, ("EMPFAENGER " + std::to_string(i)).c_str(), giro_);
    Add(kind, 300, "VORLAGE", giro_, false, {}, true);
  }
  for (const PaymentKind kind : {PaymentKind::kTransfer, PaymentKind::kDirectDebit}) {
    for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
      const std::string at = std::string(kind == PaymentKind::kTransfer ? "transfers" : "debits") + "_scroll_" +
                             std::to_string(size.width()) + "x" + std::to_string(size.height());
      SCOPED_TRACE(at);
      auto view = Open(kind, size);
      // The scrolling helpers work with this list class, so the cast also checks that the view's
      // resource creates it.
      auto* list = dynamic_cast<lists::CNewListCtrl3*>(ListOf(*view));
      ASSERT_NE(nullptr, list);
      ASSERT_EQ(40, list->GetItemCount());
      lists_test::ExpectTheLastRowReached(*list, host_.get(), list->HighlightBkColor, at + "_open");
      Command(*view, ID_VORLAGEN);
      ASSERT_EQ(1, list->GetItemCount());
      lists_test::ExpectAllRowsShown(*list, host_.get(), list->HighlightBkColor, at + "_templates");
      // Going back from one row to forty checks that the short tab has not left the scroll range
      // cut down.
      Command(*view, ID_OFFENE);
      ASSERT_EQ(40, list->GetItemCount());
      lists_test::ExpectTheLastRowReached(*list, host_.get(), list->HighlightBkColor, at + "_open_again");
    }
  }
}

// The bar shows each command's short text; a command without its string
// would read "NO TEXT" there.
TEST_F(TransfersViewTest, EveryToolBarButtonNamesItsCommand) {
  auto view = Open(PaymentKind::kTransfer);
  frame::CIE4Bar bar;
  // The bar is built from the view's own ToolbarId, so the test follows the resource that the view
  // names.
  ASSERT_GT(bar.CreateBar(view->widget(), view->ToolbarId, 0), 0);
  std::vector<std::string> texts;
  for (QAction* action : bar.actions()) {
    if (!action->isSeparator()) texts.push_back(action->text().toStdString());
  }
  EXPECT_EQ((std::vector<std::string>{"Neue Zahlung", "Neue Vorlage", "Bearbeiten", "Löschen", "Zeitraum", "Handbuch",
                                      "Info"}),
            texts);
}

// The second payment lies one day after the default period, so it can appear only if the chosen
// period is used.
TEST_F(TransfersViewTest, AChosenPeriodRefillsTheExecutedTab) {
  Add(0, 700, "ON THE LAST DAY", giro_, true, store::CDatum(15, 12, 2026));
  Add(0, 800, "THE DAY AFTER", giro_, true, store::CDatum(16, 12, 2026));
  auto view = Open(PaymentKind::kTransfer);
  Command(*view, ID_AUSGEFUEHRTE);
  ASSERT_EQ(1, ListOf(*view)->GetItemCount());
  // Armed before the command is sent, because Command does not return while the period dialog is
  // open.
  OnShown<settings::CZeitraumDlg> period(IDD_ZEITRAUM, [&](settings::CZeitraumDlg& dlg) {
    Type(dlg, IDC_FROM_EDIT, "01.12.2026");
    Type(dlg, IDC_TO_EDIT, "16.12.2026");
    payments_test::Click(dlg, wnd::IDOK);
  });
  Command(*view, ID_ZEITRAUM_WAEHLEN);
  // Both ends of the period are included: the payment dated on the chosen last day is listed too,
  // which gives 700 + 800 cents.
  EXPECT_EQ(2, ListOf(*view)->GetItemCount());
  EXPECT_EQ(W("<link>Überweisungen 01.12.2026 - 16.12.2026</link>"),
            payments_test::Text(*view, IDC_NEUE_UEBERWEISUNG_EINGEBEN));
  EXPECT_EQ(W("Gesamt: 15.00 EUR"), Footer(*view, 3));
}

// Covers OnUseTemplate, which stores the copy but adds no row to the tab being shown.
TEST_F(TransfersViewTest, UsingATemplateStoresAnOpenCopyAndLeavesTheTemplates) {
  Add(0, 400, "MODEL", giro_, false, {}, true);
  auto view = Open(PaymentKind::kTransfer);
  Command(*view, ID_VORLAGEN);
  ListOf(*view)->SelectOnly(0);
  std::string holder_shown;
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
    holder_shown = payments_test::Text(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT);
    // Entry 0 is the prompt to choose an account, so 1 is the first own account that may pay.
    qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX))->setCurrentIndex(1);
    payments_test::Click(dlg, wnd::IDOK);
  });
  Command(*view, ID_NEUE_UEBERWEISUNG_VON_VORLAGE);
  EXPECT_EQ("MODEL", holder_shown);
  EXPECT_EQ((std::vector<std::string>{"MODEL"}), Column(*view, 1));  // still the one template
  banking::CZahlung copy;
  // The template took record 0, so the appended copy is record 1.
  ASSERT_TRUE(copy.Read(1));
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(400, copy.GetAmount());
  // Changing the tab refills the list from the records, and only then does the copy become
  // visible.
  Command(*view, ID_OFFENE);
  EXPECT_EQ((std::vector<std::string>{"MODEL"}), Column(*view, 1));
}

TEST_F(TransfersViewTest, NamesFromOutsideNeverBecomeListMarkup) {
  Add(0, 100, "<group>FIRMA", giro_);
  auto view = Open(PaymentKind::kTransfer);
  // The angle brackets are replaced by the single angle quotes of the Windows code page, so the
  // list shows the name instead of reading a tag. The literal is split because F is a hex digit.
  EXPECT_EQ((std::vector<std::string>{"\x8Bgroup\x9B" "FIRMA"}), Column(*view, 1));
}

// Covers both ways of GetMenuText: by command id and, for entries without a known id, by the text
// itself.
TEST_F(TransfersViewTest, DirectDebitMenuTextsAndTransferTextsAsTheyAre) {
  auto debits = Open(PaymentKind::kDirectDebit);
  std::string text = "&Neue \xDC" "berweisung";
  EXPECT_TRUE(debits->GetMenuText(ID_NEUE_UEBERWEISUNG, text));
  EXPECT_EQ(W("&Neue Lastschrift"), text);
  text = W("Über&weisen");
  // Id 0 matches no table entry, so the text decides. The ampersand in the middle of the word must
  // not prevent the match.
  EXPECT_TRUE(debits->GetMenuText(0, text));
  EXPECT_EQ("&Lastschrift", text);  // a letter of its own, as every other menu of the bar has
  text = "&Vorlagen";
  EXPECT_FALSE(debits->GetMenuText(0, text));
  EXPECT_EQ("&Vorlagen", text);
  auto transfers = Open(PaymentKind::kTransfer);
  text = W("Über&weisen");
  // In the transfers view the call reports no change and leaves the text alone, even for the word
  // it would replace for direct debits.
  EXPECT_FALSE(transfers->GetMenuText(0, text));
  EXPECT_EQ(W("Über&weisen"), text);
}

// Adjacent rows are the hard case for the delete loop: after row 0 is gone, the second selected
// row has moved into its place and must not be skipped.
TEST_F(TransfersViewTest, DeletingTwoAdjacentRowsAsksOnceWithTheirCount) {
  Add(0, 100, "A", giro_);
  Add(0, 200, "B", giro_);
  Add(0, 300, "C", giro_);
  auto view = Open(PaymentKind::kTransfer);
  lists::CNewListCtrl2* list = ListOf(*view);
  list->SetRowSelected(0, true);
  list->SetRowSelected(1, true);
  Boxes boxes;
  Command(*view, ID_LOESCHEN);
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_EQ(W("<strong>Überweisung(en) löschen</strong><br>Wollen Sie wirklich 2 Überweisung(en) unwiderruflich "
              "löschen?"),
            boxes.texts[0]);
  EXPECT_EQ(1, list->GetItemCount());
  EXPECT_EQ(W("Gesamt: 3.00 EUR"), Footer(*view, 3));
  int stored = 0;
  banking::CZahlung p;
  while (p.Iterate()) ++stored;
  // Counts the records as well as the rows: deleted payments are marked unused, and Iterate must
  // no longer return them.
  EXPECT_EQ(1, stored);
}

// The command's text in the view's menu, without its "&".
std::string MenuText(int menu_id, int command) {
  std::string found;
  // A std::function, so that the lambda can call itself for the submenus.
  std::function<void(const std::vector<wnd::MenuItem>&)> walk = [&](const std::vector<wnd::MenuItem>& items) {
    for (const wnd::MenuItem& item : items) {
      // Keeps the first match in menu order if the command occurs more than once.
      if (item.id == command && found.empty()) found = item.text;
      walk(item.items);
    }
  };
  if (const wnd::MenuResource* menu = wnd::FindMenuResource(menu_id)) walk(menu->items);
  std::erase(found, '&');
  return found;
}

// The templates' delete button reads as the menu's item does, "Vorlage(n)
// löschen", in either kind's view and drawn whole; by mouse, and by keys (Tab
// to it, Space), it asks about the chosen template and deletes that one. At
// 800 x 600 and 1280 x 800: "templates_delete_<kind>_<width>x<height>.png".
TEST_F(TransfersViewTest, TheTemplatesDeleteButtonReadsAsTheMenuAndDeletesTheChosenOne) {
  const std::string menu_text = MenuText(IDR_UEBERWEISUNG, ID_VORLAGEN_LOESCHEN);
  // Fixes the wording first, so the comparison with the button below cannot pass on two texts that
  // are both wrong.
  ASSERT_EQ(W("Vorlage(n) löschen"), menu_text);
  struct Case {
    PaymentKind kind;
    QSize size;
    bool by_keys;
  };
  const Case cases[] = {{PaymentKind::kTransfer, {800, 600}, false},
                        {PaymentKind::kTransfer, {1280, 800}, true},
                        {PaymentKind::kDirectDebit, {800, 600}, true},
                        {PaymentKind::kDirectDebit, {1280, 800}, false}};
  for (const Case& c : cases) {
    const std::string picture = std::string("templates_delete_") +
                                (c.kind == PaymentKind::kTransfer ? "transfers_" : "debits_") +
                                std::to_string(c.size.width()) + "x" + std::to_string(c.size.height());
    SCOPED_TRACE(picture);
    const int kind = int(c.kind);
    // Two templates in each case, so that deleting the wrong one or both would be noticed.
    const int32_t kept = Add(kind, 100, "BLEIBT", giro_, false, {}, true);
    const int32_t gone = Add(kind, 200, "GEHT", giro_, false, {}, true);
    auto view = Open(c.kind);
    host_->resize(c.size);
    view->widget()->resize(c.size);
    view->SelectTab(PaymentTab::kTemplates);
    // Lets the layout settle after the resize, since widths and mouse positions are taken from the
    // widgets below.
    QApplication::processEvents();
    QWidget* button = view->GetDlgItem(IDC_DELETE_TEMPLATES);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(menu_text, wnd::GetWindowText(button));
    const auto* drawn = dynamic_cast<const controls::CNewButtonCtrl2*>(wnd::WindowFromWidget(button));
    ASSERT_NE(nullptr, drawn);
    // The button must be at least as wide as its caption needs; otherwise the text would be cut
    // off although GetWindowText returns all of it.
    EXPECT_GE(button->width(), drawn->FittingWidth());
    lists::CNewListCtrl2* list = ListOf(*view);
    ASSERT_EQ(2, list->GetItemCount());
    const int row = list->FindRowByData(gone);
    QWidget* rows = list->view()->viewport();
    // The click goes to the middle of the row's height: for row 1 that is one and a half row
    // heights from the top.
    QTest::mouseClick(rows, Qt::LeftButton, Qt::NoModifier,
                      QPoint(rows->width() / 3, row * list->view()->RowHeight() + list->view()->RowHeight() / 2));
    ASSERT_EQ(1, list->GetSelectedCount());
    const QImage shot = Render(*view, picture);
    EXPECT_GT(payments_test::InkOf(shot, *view, IDC_DELETE_TEMPLATES), 40);  // its caption
    Boxes boxes;
    if (c.by_keys) {
      // The number of Tab presses is limited, so a button that cannot be reached by keyboard fails
      // the check below instead of looping forever.
      for (int tabs = 0; tabs < 30 && QApplication::focusWidget() != button; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(button, QApplication::focusWidget());
      QTest::keyClick(button, Qt::Key_Space);
    } else {
      QTest::mouseClick(button, Qt::LeftButton);
    }
    // The button's own command is only posted on as the shared delete command, so the question
    // appears once the event loop has run.
    QTest::qWait(30);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ(0u, boxes.texts[0].find(W("<strong>Vorlage(n) löschen</strong><br>Wollen Sie wirklich 1 Vorlage(n)")))
        << boxes.texts[0];
    EXPECT_EQ((std::vector<std::string>{"BLEIBT"}), Column(*view, 1));
    banking::CZahlung stored;
    ASSERT_TRUE(stored.Read(kept));
    EXPECT_TRUE(stored.IsUsed());
    // A deleted record may still be readable, but then it must be marked unused.
    EXPECT_FALSE(stored.Read(gone) && stored.IsUsed());
    // Read again because the line above may have loaded the deleted record into the same object.
    ASSERT_TRUE(stored.Read(kept));
    stored.SetBelegt(0);  // the next case starts without templates
    ASSERT_TRUE(stored.Write());
  }
}

// Follows the command chosen by the double-click handler on each of the three tabs.
TEST_F(TransfersViewTest, DoubleClickExecutesInTheOpenTabAndOpensElsewhere) {
  Add(0, 100, "A", giro_);
  Add(0, 200, "B", giro_);
  Add(0, 300, "DONE", giro_, true, store::CDatum(10, 12, 2026));
  Add(0, 400, "MODEL", giro_, false, {}, true);
  auto view = Open(PaymentKind::kTransfer);
  // With two rows selected, executing leads to the question about a collective order, which proves
  // that the open tab chose to execute and not to edit.
  ListOf(*view)->SetRowSelected(0, true);
  ListOf(*view)->SetRowSelected(1, true);
  {
    Boxes boxes(wnd::IDCANCEL);
    DoubleClick(*view);
    EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_SAMMELUEBERWEISUNG_ERSTELLEN)}, boxes.texts);  // execute: as a collective order?
  }
  int details = 0, editors = 0;
  // Both dialogs close themselves by cancelling, so no record changes; the counters tell which of
  // them was opened.
  OnShown<CUeberweisungDetailsDlg> shown_details(IDD_UEBERWEISUNG_DETAILS, [&](CUeberweisungDetailsDlg& d) {
    ++details;
    d.EndDialog(wnd::IDCANCEL);
  });
  OnShown<CUeberweisungEditDlg> shown_editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& d) {
    ++editors;
    d.EndDialog(wnd::IDCANCEL);
  });
  Command(*view, ID_AUSGEFUEHRTE);
  ListOf(*view)->SelectOnly(0);
  DoubleClick(*view);
  // For an executed payment the edit command shows the details dialog, not the editor.
  EXPECT_EQ(1, details);
  Command(*view, ID_VORLAGEN);
  ListOf(*view)->SelectOnly(0);
  DoubleClick(*view);
  EXPECT_EQ(1, editors);
}

// By keyboard: Return on the selected template opens it as a double click
// does, and Delete asks as the delete command does.
TEST_F(TransfersViewTest, ReturnAndDeleteActOnTheSelectedRow) {
  Add(0, 100, "OPEN", giro_);
  Add(0, 400, "MODEL", giro_, false, {}, true);
  auto view = Open(PaymentKind::kTransfer);
  Command(*view, ID_VORLAGEN);
  lists::CNewListCtrl2* list = ListOf(*view);
  // Keys reach the list only in an active window, so the test waits for that before setting the
  // focus.
  host_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(host_.get()));
  lists::ListView* keys = list->view();
  keys->setFocus();
  // The first Down selects the first row, which Return and Delete then act on.
  QTest::keyClick(keys, Qt::Key_Down);
  ASSERT_EQ(1, list->GetSelectedCount());
  std::vector<std::string> opened;
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& d) {
    opened.push_back(d.Fields.holder);
    d.EndDialog(wnd::IDCANCEL);
  });
  QTest::keyClick(keys, Qt::Key_Return);
  QTest::qWait(30);
  EXPECT_EQ(std::vector<std::string>{"MODEL"}, opened);
  {
    // Answering Cancel must leave the template in place; the second round answers OK and removes
    // it.
    Boxes boxes(wnd::IDCANCEL);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::qWait(30);
    EXPECT_EQ(1u, boxes.texts.size());
  }
  EXPECT_EQ(1, list->GetItemCount());
  {
    Boxes boxes(wnd::IDOK);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::qWait(30);
    EXPECT_EQ(1u, boxes.texts.size());
  }
  EXPECT_EQ(0, list->GetItemCount());
}

// Follows a new payment through the failing branch of ExecutePayment: the job does not succeed, so
// the payment must be kept as open and the user told.
TEST_F(TransfersViewTest, ExecutingANewPaymentKeepsItOpenAndSaysSo) {
  const std::string protocol = hbci::ProtocolPath();
  // Leaves an old protocol behind, to prove that it is deleted before the job starts.
  std::ofstream(protocol) << "alt";
  auto view = Open(PaymentKind::kTransfer);
  OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
    qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX))->setCurrentIndex(1);
    Type(dlg, IDC_BETRAG_EDIT, "12,34");
    Type(dlg, IDC_VERWENDUNGSZWECK_EDIT, "RECHNUNG 17");
    Type(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT, "FRANZ MEIER");
    Type(dlg, IDC_KONTONUMMER_EDIT, "12345");
    Type(dlg, IDC_BANKLEITZAHL_EDIT, "10010010");
    // "&Jetzt ausführen" by its mnemonic, from the edit that has the focus.
    QWidget* focus = QApplication::focusWidget();
    // The mnemonic must work while a text field has the focus, so the test first makes sure that
    // it has.
    ASSERT_EQ(dlg.GetDlgItem(IDC_BANKLEITZAHL_EDIT), focus);
    QTest::keyClick(focus, Qt::Key_J, Qt::AltModifier);
  });
  int jobs = 0;
  OnShown<online::CHbciDlg> job(IDD_HBCI, [&](online::CHbciDlg&) { ++jobs; });  // it closes itself
  Boxes boxes;
  Command(*view, ID_NEUE_UEBERWEISUNG);
  EXPECT_EQ(1, jobs);
  // DeleteProtocol ran before the job, and the failed job wrote no new protocol.
  EXPECT_FALSE(std::filesystem::exists(protocol));
  EXPECT_EQ(std::vector<std::string>{text::LangText(IDS_NOT_EXECUTED_TEXT)}, boxes.texts);
  EXPECT_EQ((std::vector<std::string>{"FRANZ MEIER"}), Column(*view, 1));
  EXPECT_EQ((std::vector<std::string>{"12.34 EUR"}), Column(*view, 3));
  banking::CZahlung stored;
  // Nothing was stored before, so the new payment is record 0.
  ASSERT_TRUE(stored.Read(0));
  EXPECT_FALSE(stored.IsExecuted());
  EXPECT_EQ("RECHNUNG 17", stored.GetPurpose1());
  EXPECT_EQ(giro_, stored.GetExtern());
  EXPECT_EQ("10010010", stored.GetAccountRef().GetBlz());  // the J was no text
  EXPECT_FALSE(std::filesystem::exists(user_.UserFile("empfaenger.dat")) &&
               std::filesystem::file_size(user_.UserFile("empfaenger.dat")) > 0);  // not sent: no payee remembered
}

// No own account may pay: the bank takes only balances and statements for
// the synchronised one, and the other is not used for online banking. A new
// payment's dialog says so as it opens, and OK (by key, then by mouse) says it
// again instead of asking to choose from an empty list; what was typed stays
// until the user leaves, and leaving stores nothing.
TEST_F(TransfersViewTest, WithoutAnAccountThatMayPayANewPaymentSaysWhyAndWhereToEnableOne) {
  LetNoAccountPay();
  struct Case {
    PaymentKind kind;
    const char* told;  // the kind of payment the boxes name
    const char* render;
  };
  // These bytes are UTF-8, unlike the single-byte umlauts in the menu test, and are passed to the
  // helper that compares the wording.
  for (const Case& c : {Case{PaymentKind::kTransfer, "\xC3\x9C" "berweisungen", "transfer_no_account"},
                        Case{PaymentKind::kDirectDebit, "Lastschriften", "debit_no_account"}}) {
    SCOPED_TRACE(c.told);
    auto view = Open(c.kind);
    Boxes boxes;
    // Takes the number of boxes at three moments: as the dialog opens, after Return and after the
    // click on OK. 1, 2, 3 means that each moment added exactly one.
    std::vector<size_t> boxes_seen;
    // A value that no count can have, so a dialog that never opened is not mistaken for an empty
    // list.
    int choices = -1;
    bool open_after_ok = false;
    std::string purpose;
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      boxes_seen.push_back(boxes.texts.size());
      choices = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_UEBERWEISEN_VON_KONTO_COMBOBOX))->count();
      Type(dlg, IDC_BETRAG_EDIT, "12,34");
      Type(dlg, IDC_VERWENDUNGSZWECK_EDIT, "RECHNUNG 17");
      Type(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT, "FRANZ MEIER");
      Type(dlg, IDC_KONTONUMMER_EDIT, "12345");
      Type(dlg, IDC_BANKLEITZAHL_EDIT, "10010010");
      // Return in an edit stands for OK by key; the mouse click below repeats it on the button
      // itself.
      QTest::keyClick(dlg.GetDlgItem(IDC_BANKLEITZAHL_EDIT), Qt::Key_Return);
      boxes_seen.push_back(boxes.texts.size());
      QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
      boxes_seen.push_back(boxes.texts.size());
      open_after_ok = dlg.widget()->isVisible();
      purpose = payments_test::Text(dlg, IDC_VERWENDUNGSZWECK_EDIT);
      QImage picture(dlg.widget()->size(), QImage::Format_ARGB32);
      dlg.widget()->render(&picture);
      EXPECT_TRUE(picture.save(QString::fromStdString(testsupport::RenderPath(c.render))));
      EXPECT_GT(payments_test::InkOf(picture, dlg, IDC_VERWENDUNGSZWECK_EDIT), 30);  // the typed purpose
      QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    });
    Command(*view, ID_NEUE_UEBERWEISUNG);
    EXPECT_EQ((std::vector<size_t>{1, 2, 3}), boxes_seen);
    ASSERT_EQ(3u, boxes.texts.size());
    for (const std::string& text : boxes.texts) EXPECT_TRUE(payments_test::SaysNoAccountFor(text, c.told)) << text;
    EXPECT_EQ(1, choices);  // "Eigenes Konto wählen..." alone
    EXPECT_TRUE(open_after_ok);
    EXPECT_EQ("RECHNUNG 17", purpose);
    EXPECT_EQ(0, ListOf(*view)->GetItemCount());
    banking::CZahlung stored;
    // Leaving with Escape makes ExecutePayment return false, so the view appends nothing and
    // record 0 does not exist.
    EXPECT_FALSE(stored.Read(0));
  }
}

// With no own account that may pay, a template still needs none: "Neue
// Vorlage" opens its editor without a word, and OK (Return in the transfers'
// view, a click in the direct debits') stores it as a template, listed on the
// templates' page; changing it later ("Vorlage ändern") says nothing either.
// Only its copy by "Vorlage verwenden", a payment, is told that no account
// may make it, and leaving that stores nothing.
TEST_F(TransfersViewTest, WithoutAnAccountThatMayPayATemplateIsSavedWithoutABox) {
  LetNoAccountPay();
  for (const PaymentKind kind : {PaymentKind::kTransfer, PaymentKind::kDirectDebit}) {
    const bool debit = kind == PaymentKind::kDirectDebit;
    SCOPED_TRACE(debit ? "direct debits" : "transfers");
    auto view = Open(kind);
    view->SelectTab(PaymentTab::kTemplates);
    Boxes boxes;
    std::vector<size_t> boxes_at_open;
    std::function<void(CUeberweisungEditDlg&)> step;
    OnShown<CUeberweisungEditDlg> editor(IDD_UEBERWEISUNG_EDIT, [&](CUeberweisungEditDlg& dlg) {
      boxes_at_open.push_back(boxes.texts.size());
      step(dlg);
    });
    step = [&](CUeberweisungEditDlg& dlg) {
      Type(dlg, IDC_NAME_EDIT, "MIETE");
      Type(dlg, IDC_BETRAG_EDIT, "750");
      Type(dlg, IDC_VERWENDUNGSZWECK_EDIT, "MIETE JUNI");
      Type(dlg, IDC_NAME_DES_EMPFAENGERS_EDIT, "VERMIETER");
      Type(dlg, IDC_KONTONUMMER_EDIT, "12345");
      Type(dlg, IDC_BANKLEITZAHL_EDIT, "10010010");
      if (debit) {
        QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
      } else {
        QTest::keyClick(dlg.GetDlgItem(IDC_BANKLEITZAHL_EDIT), Qt::Key_Return);
      }
      // Closes the dialog if OK was refused, since the command would otherwise never return; the
      // checks below then report the failure.
      if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    };
    Command(*view, ID_NEUE_VORLAGE);
    EXPECT_EQ(std::vector<size_t>{0}, boxes_at_open);
    EXPECT_TRUE(boxes.texts.empty());
    // The templates tab shows the template's name first, not the account, so column 0 holds what
    // was typed into the name field.
    ASSERT_EQ((std::vector<std::string>{"MIETE"}), Column(*view, 0));
    banking::CZahlung stored;
    const int32_t slot = ListOf(*view)->GetItemData(0);
    ASSERT_TRUE(stored.Read(slot));
    EXPECT_TRUE(stored.IsTemplate());
    EXPECT_EQ(kind, stored.GetKind());
    // "750" typed without decimals means whole euros, stored as 75000 cents.
    EXPECT_EQ(75000, stored.GetAmount());
    EXPECT_EQ("VERMIETER", stored.GetAccountRef().GetInhaber());

    ListOf(*view)->SelectOnly(0);
    step = [&](CUeberweisungEditDlg& dlg) {
      Type(dlg, IDC_BETRAG_EDIT, "800");
      QTest::keyClick(dlg.GetDlgItem(IDC_BETRAG_EDIT), Qt::Key_Return);
      if (dlg.widget()->isVisible()) QTest::keyClick(dlg.widget(), Qt::Key_Escape);
    };
    Command(*view, ID_VORLAGE_AENDERN);
    // The template's edit button command is posted on as the shared edit command, so the dialog
    // opens only during this wait.
    QTest::qWait(30);
    // One entry for each dialog opened so far: neither creating nor changing the template brought
    // up a box.
    EXPECT_EQ((std::vector<size_t>{0, 0}), boxes_at_open);
    EXPECT_TRUE(boxes.texts.empty());
    ASSERT_TRUE(stored.Read(slot));
    EXPECT_TRUE(stored.IsTemplate());
    EXPECT_EQ(80000, stored.GetAmount());

    step = [](CUeberweisungEditDlg& dlg) { QTest::keyClick(dlg.widget(), Qt::Key_Escape); };
    Command(*view, ID_NEUE_UEBERWEISUNG_VON_VORLAGE);
    // The third dialog edits a payment made from the template, so the missing account is reported
    // as it opens.
    EXPECT_EQ((std::vector<size_t>{0, 0, 1}), boxes_at_open);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_TRUE(payments_test::SaysNoAccountFor(boxes.texts[0], debit ? "Lastschriften" : "\xC3\x9C" "berweisungen"))
        << boxes.texts[0];
    int stored_records = 0;
    while (stored.Iterate()) stored_records += stored.GetKind() == kind ? 1 : 0;
    // Only this kind is counted because the template of the first round is still stored during the
    // second.
    EXPECT_EQ(1, stored_records);  // the template alone
  }
}

// Takes a collective order through both dialogs up to a job that fails, and checks that
// ExecuteAsCollective has stored nothing on the way.
TEST_F(TransfersViewTest, ThreeRowsOfTwoAccountsGoAsOneOrderThatFailsAndLeavesNothing) {
  Add(0, 100, "A", giro_);
  Add(0, 200, "B", giro_);
  Add(0, 300, "C", spar_);
  auto view = Open(PaymentKind::kTransfer);
  ASSERT_EQ(3, ListOf(*view)->GetItemCount());
  // Accounts giro, giro, spar: the third differs, so the order starts without an account of its
  // own.
  for (int r = 0; r < 3; ++r) ListOf(*view)->SetRowSelected(r, true);
  std::vector<std::string> order_texts;
  // A combo box reports -1 for no selection, so -2 shows that the dialog never opened.
  int first_account = -2;
  OnShown<CSammelEditDlg> order_editor(IDD_SAMMEL_EDIT, [&](CSammelEditDlg& dlg) {
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_ACCOUNT_COMBO));
    first_account = combo->currentIndex();
    // The first OK is refused with a box and the dialog stays open, so the same handler can choose
    // an account and confirm again.
    payments_test::Click(dlg, wnd::IDOK);  // no own account yet: refused
    combo->setCurrentIndex(1);
    payments_test::Click(dlg, wnd::IDOK);
  });
  OnShown<CSammelDetailsDlg> confirm(IDD_SAMMEL_DETAILS, [&](CSammelDetailsDlg& dlg) {
    Type(dlg, IDC_SAMMEL_DETAILS_TAN_EDIT, "123456");
    payments_test::Click(dlg, wnd::IDOK);
  });
  Boxes boxes;
  Command(*view, ID_AUSFUEHREN);
  // The question and the refused OK account for both boxes; the view adds none of its own after
  // the failed job.
  ASSERT_EQ(2u, boxes.texts.size());
  EXPECT_EQ(text::LangText(IDS_SAMMELUEBERWEISUNG_ERSTELLEN), boxes.texts[0]);
  EXPECT_EQ(text::LangText(IDS_EIGENES_KONTO_WAEHLEN_BITTE), boxes.texts[1]);
  EXPECT_EQ(0, first_account);  // "Eigenes Konto wählen..."
  // The number is advanced only after success, so the next attempt uses the same one.
  EXPECT_EQ(1, app::GetSammelNr());
  // A missing file and an empty one both count as no stored order.
  EXPECT_EQ(0u, std::filesystem::exists(user_.UserFile("sammel.dat")) ? std::filesystem::file_size(user_.UserFile("sammel.dat")) : 0u);
  // The payments keep their place on the open tab, since they are marked executed only after the
  // order has been stored.
  EXPECT_EQ(3, ListOf(*view)->GetItemCount());
}

}  // namespace
}  // namespace payments
