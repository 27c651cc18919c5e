// The account overview on a real "bankkont.dat": its rows, sum and layout, and
// the account commands as the user gives them.
#include "accounts/home_dlg.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include <utility>

#include "accounts/account_test_support.h"
#include "accounts/home_model.h"
#include "accounts/konto_page.h"
#include "accounts/neues_konto_dlg.h"
#include "controls/new_button_ctrl2.h"
#include "lists/list_test_support.h"
#include "wnd/menu_build.h"
#include "res/ids/commands.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/menus.h"
#include "ui/color_table.h"
#include "app/current_account.h"
#include "dialog/property_sheet.h"

namespace accounts {
namespace {

using accounts_test::Boxes;
using accounts_test::StoreAccount;
using accounts_test::StoredAccounts;

// Notes the commands the overview posts to itself instead of running them.
class TestHome : public CHomeDlg {
 public:
  bool OnCommand(uint32_t id, int code) override {
    if (catch_posted && (id == ID_NEU_SYNCHRONISIEREN || id == ID_KONTODATEN_AENDERN)) {
      posted.push_back(id);
      return true;
    }
    return CHomeDlg::OnCommand(id, code);
  }
  bool catch_posted = true;
  std::vector<uint32_t> posted;
};

using accounts_test::MainWindow;

class HomeTest : public ::testing::Test {
 protected:
  void Open(int width = 712, int height = 471) {
    view_ = new TestHome;
    ASSERT_TRUE(view_->CreateView(IDD_HOME, IDR_MAINFRAME, main_.widget()));
    view_->widget()->resize(width, height);
    view_->widget()->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (view_) view_->DestroyView();
    app::SetCurrentAccount(-1);
  }
  std::vector<std::string> Column(int c) const {
    std::vector<std::string> out;
    for (int r = 0; r < view_->List.GetItemCount(); ++r) out.push_back(view_->List.GetCellText(r, c));
    return out;
  }
  std::string SumLine() const { return wnd::GetWindowText(view_->GetDlgItem(IDC_HOME_SUM_LINE)); }
  wnd::Rect RectOf(int id) const { return wnd::GetWindowRectInParent(view_->GetDlgItem(id)); }
  void DoubleClickRow(int row) {
    QWidget* vp = view_->List.view()->viewport();
    const QPoint at(100, row * kKontoRowHeight + 10);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, at);
    QCoreApplication::processEvents();
  }

  accounts_test::UserFolder folder_;
  MainWindow main_;
  TestHome* view_ = nullptr;
};

TEST_F(HomeTest, AccountsStandByBankWithBalancesAndTheirSum) {
  StoreAccount("A1", "10000000", "111", 100000);
  StoreAccount("B", "20000000", "222", -25050);
  StoreAccount("A2", "10000000", "333", 0, false);
  Open();
  EXPECT_EQ((std::vector<std::string>{"<big><b>A1", "<big><b>A2", "<big><b>B"}), Column(0));
  EXPECT_EQ((std::vector<std::string>{"111 Bank 10000000", "<red>333 (Synchronisieren)", "222 Bank 20000000"}),
            Column(1));
  EXPECT_EQ((std::vector<std::string>{"12.03.2024", "", "12.03.2024"}), Column(2));
  EXPECT_EQ((std::vector<std::string>{"1000.00 EUR", "0.00 EUR", "-250.50 EUR"}), Column(3));
  EXPECT_EQ("<b><r>Summe:  749.50 EUR", SumLine());
  EXPECT_EQ(lists::LVCFMT_RIGHT, view_->List.GetColumnFormat(3) & lists::LVCFMT_JUSTIFYMASK);
  EXPECT_EQ("Bezeichnung", view_->List.GetColumnTitle(0));
  EXPECT_EQ(kKontoRowHeight, view_->List.view()->RowHeight());
  const QImage img = accounts_test::Render(view_->widget(), "home_overview");
  EXPECT_EQ(kKontoLineColor, accounts_test::Pixel(img, RectOf(IDC_HOME_LIST).left + 60,
                                                  RectOf(IDC_HOME_LIST).top + view_->List.view()->viewport()->y() + 33));
}

TEST_F(HomeTest, NamesFromOutsideCannotBecomeTags) {
  banking::CBankKonto a = StoreAccount("Giro <b>", "10000000", "111");
  Open();
  EXPECT_EQ("<big><b>Giro \x8b" "b\x9b", view_->List.GetCellText(0, 0));
  EXPECT_EQ("Giro \x8b" "b\x9b", view_->List.GetDisplayText(0, 0));
}

TEST_F(HomeTest, TheListFollowsItsRowsAndTheButtonsAndSumFollowTheList) {
  struct Case {
    int rows, bottom, button, top;
    HomeLayout want;
  };
  const Case cases[] = {
      {0, 600, 21, 65, {195, 65 + 195 + 10, 65 + 195 + 15}},
      {3, 600, 21, 65, {195, 270, 275}},
      {10, 600, 21, 65, {360, 435, 440}},
      {10, 400, 21, 65, {251, 326, 331}},   // cut to the client less four buttons
      {1, 100, 21, 65, {0, 75, 80}},        // no room at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    const HomeLayout got = LayoutControls(c.rows, c.bottom, c.button, c.top);
    EXPECT_EQ(c.want.list_height, got.list_height);
    EXPECT_EQ(c.want.button_top, got.button_top);
    EXPECT_EQ(c.want.sum_top, got.sum_top);
  }

  for (int i = 0; i < 7; ++i) StoreAccount("K" + std::to_string(i), "10000000", std::to_string(100 + i));
  Open();
  const int button = RectOf(IDC_CMD_NEW_ACCOUNT).Height();
  const wnd::Rect list = RectOf(IDC_HOME_LIST);
  EXPECT_EQ(std::min(34 * 7 + 20, 471 - 4 * button - list.top), list.Height());
  for (int id : {IDC_CMD_NEW_ACCOUNT, IDC_CMD_EDIT_ACCOUNT, IDC_CMD_DELETE_ACCOUNT}) EXPECT_EQ(list.bottom + button / 2, RectOf(id).top);
  EXPECT_EQ(list.bottom + button * 3 / 4, RectOf(IDC_HOME_SUM_LINE).top);

  // A smaller window cuts the list.
  view_->widget()->resize(712, 360);
  QCoreApplication::processEvents();
  EXPECT_EQ(360 - 4 * RectOf(IDC_CMD_NEW_ACCOUNT).Height() - RectOf(IDC_HOME_LIST).top, RectOf(IDC_HOME_LIST).Height());
}

TEST_F(HomeTest, DeletingTheLastAccountLeavesAnEmptyListAndNoSum) {
  StoreAccount("Giro", "10000000", "111", 5000);
  Open();
  view_->List.SelectOnly(0);
  {
    Boxes boxes({wnd::IDCANCEL});
    view_->OnCommand(ID_KONTO_LOESCHEN, 0);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Konto wirklich l\xF6schen?", boxes.texts[0]);
  }
  EXPECT_EQ(1u, StoredAccounts().size());
  {
    Boxes boxes({wnd::IDOK});
    view_->OnCommand(ID_KONTO_LOESCHEN, 0);
  }
  EXPECT_EQ(0, view_->List.GetItemCount());
  EXPECT_TRUE(StoredAccounts().empty());
  EXPECT_EQ("<b><r>Summe:  0.00 EUR", SumLine());
  // Nothing selected: the commands on an account do nothing and are disabled.
  wnd::CmdUI ui(ID_KONTODATEN_AENDERN);
  view_->OnUpdateCommand(ui);
  EXPECT_FALSE(ui.enabled());
}

// Answers IDD_NEUES_KONTO with a bank code and an account number, the
// server address the bank's list may not know, and the account number as the
// user ID (leaving its field copies it).
class NewAccountAnswer {
 public:
  NewAccountAnswer(const char* bank_code, const char* number, bool ok = true)
      : answerer_(IDD_NEUES_KONTO, [=](CNeuesKontoDlg& dlg) {
          accounts_test::Type(dlg, IDC_NEUES_KONTO_BANK_CODE, bank_code);
          accounts_test::Type(dlg, IDC_ACCOUNT_NUMBER, number);
          accounts_test::Type(dlg, IDC_SERVER, "https://fints.example.de/");
          if (ok) dlg.OnOK();
          else dlg.EndDialog(wnd::IDCANCEL);
        }) {}

 private:
  boxes_test::DialogAnswerer<CNeuesKontoDlg> answerer_;
};

TEST_F(HomeTest, ANewAccountThatIsStoredAlreadyIsOnlyAddedWhenTheUserInsists) {
  StoreAccount("Giro", "12030000", "1234567");
  StoreAccount("Depot", "12030000", "9876543211");
  Open();
  {
    NewAccountAnswer answer("12030000", "0001234567");
    Boxes boxes({wnd::IDCANCEL});
    view_->OnCommand(ID_NEUES_KONTO, 0);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("(KTO: 0001234567, BLZ: 12030000)"));
  }
  EXPECT_EQ(2u, StoredAccounts().size());
  EXPECT_EQ(2, view_->List.GetItemCount());

  // Ten digits past the 32-bit range are compared as digits: no duplicate.
  StoreAccount("Anderswo", "20000000", "555");
  {
    NewAccountAnswer answer("12030000", "9876543210");
    Boxes boxes({wnd::IDCANCEL});  // IDS_JETZT_SYNCHRONISIEREN_BEVOR: not now
    view_->OnCommand(ID_NEUES_KONTO, 0);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Jetzt synchronisieren"));
  }
  const std::vector<banking::CBankKonto> stored = StoredAccounts();
  ASSERT_EQ(4u, stored.size());
  EXPECT_EQ("9876543210", stored[3].GetAccountNumber());
  EXPECT_EQ("Neues Konto", stored[3].GetName());
  EXPECT_EQ(1, stored[3].GetSymbol());
  // At the end of the list, not within its bank, and the only one selected.
  ASSERT_EQ(3, view_->List.GetItemCount());
  EXPECT_EQ(stored[3].GetNummer(), view_->List.GetItemData(2));
  EXPECT_EQ(stored[3].GetNummer(), view_->GetSelectedAccountId());
  EXPECT_EQ(1, view_->List.GetSelectedCount());
  QCoreApplication::processEvents();
  EXPECT_TRUE(view_->posted.empty());

  // Synchronising now posts the command to the view.
  {
    NewAccountAnswer answer("30000000", "42");
    Boxes boxes({wnd::IDOK});
    view_->OnCommand(ID_NEUES_KONTO, 0);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<uint32_t>{ID_NEU_SYNCHRONISIEREN}), view_->posted);

  // A cancelled dialog stores nothing.
  {
    NewAccountAnswer answer("12030000", "43", false);
    Boxes boxes;
    view_->OnCommand(ID_NEUES_KONTO, 0);
    EXPECT_TRUE(boxes.texts.empty());
  }
  EXPECT_EQ(5u, StoredAccounts().size());
}

// OK on "Neues Konto" without a field the account needs names that field in
// a message box, puts the focus there and keeps the dialog open: nothing is
// stored. Fields are typed in the dialog's order and Return is pressed in the
// last one.
TEST_F(HomeTest, ANewAccountWithoutAFieldItNeedsIsRefusedByName) {
  constexpr char kUrl[] = "https://fints.example.de/";
  struct Field {
    int id;
    const char* text;
  };
  struct Case {
    const char* name;
    std::vector<Field> typed;
    const char* says;  // the one box that Return shows
    int focus;
  };
  const Case kCases[] = {
      {"no bank code",
       {{IDC_SERVER, kUrl}, {IDC_ACCOUNT_NUMBER, "1234567"}, {IDC_NEUES_KONTO_USER_ID, "kunde"}},
       "BLZ falsch",
       IDC_NEUES_KONTO_BANK_CODE},
      {"a bank code one digit short, left before",
       {{IDC_NEUES_KONTO_BANK_CODE, "1203000"}, {IDC_SERVER, kUrl}, {IDC_ACCOUNT_NUMBER, "1234567"}},
       "BLZ falsch",
       IDC_NEUES_KONTO_BANK_CODE},
      {"a bank code one digit short, Return in it",
       {{IDC_SERVER, kUrl}, {IDC_ACCOUNT_NUMBER, "1234567"}, {IDC_NEUES_KONTO_BANK_CODE, "1203000"}},
       "Bank nicht gefunden",
       IDC_NEUES_KONTO_BANK_CODE},
      {"the looked-up address deleted",
       {{IDC_NEUES_KONTO_BANK_CODE, "12030000"}, {IDC_SERVER, ""}, {IDC_ACCOUNT_NUMBER, "1234567"}},
       "<strong>Internetadresse fehlt</strong>",
       IDC_SERVER},
      {"an address of blanks",
       {{IDC_NEUES_KONTO_BANK_CODE, "30000000"}, {IDC_SERVER, "   "}, {IDC_ACCOUNT_NUMBER, "1234567"}},
       "<strong>Internetadresse fehlt</strong>",
       IDC_SERVER},
      {"no account number",
       {{IDC_NEUES_KONTO_BANK_CODE, "12030000"}, {IDC_NEUES_KONTO_USER_ID, "kunde"}},
       "<strong>Kontonummer fehlt</strong>",
       IDC_ACCOUNT_NUMBER},
      {"the copied user ID deleted",
       {{IDC_NEUES_KONTO_BANK_CODE, "12030000"}, {IDC_ACCOUNT_NUMBER, "1234567"}, {IDC_NEUES_KONTO_USER_ID, ""}},
       "<strong>Benutzerkennung fehlt</strong>",
       IDC_NEUES_KONTO_USER_ID},
  };
  Open();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Boxes boxes;
    boxes_test::DialogAnswerer<CNeuesKontoDlg> answer(IDD_NEUES_KONTO, [&](CNeuesKontoDlg& dlg) {
      for (const Field& f : c.typed) accounts_test::Type(dlg, f.id, f.text);
      const size_t before = boxes.texts.size();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      ASSERT_EQ(before + 1, boxes.texts.size());
      EXPECT_NE(std::string::npos, boxes.texts.back().find(c.says)) << boxes.texts.back();
      ASSERT_TRUE(dlg.widget()->isVisible());
      EXPECT_EQ(dlg.GetDlgItem(c.focus), dlg.widget()->focusWidget());
      dlg.EndDialog(wnd::IDCANCEL);
    });
    view_->OnCommand(ID_NEUES_KONTO, 0);
    EXPECT_EQ(1, answer.seen());
    EXPECT_TRUE(StoredAccounts().empty());
    EXPECT_EQ(0, view_->List.GetItemCount());
  }
}

// A row added or removed after the start: the list's columns and height
// follow at once, not only at the next start.
TEST_F(HomeTest, ANewRowShowsWholeAndTheListButtonsAndSumFollowItsCount) {
  // Long names fill the narrow view, so no column is widened to fill it.
  for (int i = 0; i < 5; ++i)
    StoreAccount("Haushaltskonto mit langem Namen " + std::to_string(i), "10000000", std::to_string(100 + i));
  Open(500, 471);
  const int button = RectOf(IDC_CMD_NEW_ACCOUNT).Height();
  EXPECT_EQ(195, RectOf(IDC_HOME_LIST).Height());
  {
    NewAccountAnswer answer("10010010", "1122334455");
    Boxes boxes({wnd::IDCANCEL});  // IDS_JETZT_SYNCHRONISIEREN_BEVOR: not now
    view_->OnCommand(ID_NEUES_KONTO, 0);
  }
  ASSERT_EQ(6, view_->List.GetItemCount());
  EXPECT_EQ("<red>1122334455 (Synchronisieren)", view_->List.GetCellText(5, 1));
  // The cell draws 4 pixels in from each side of its column.
  EXPECT_GE(view_->List.model().ShownWidth(1), view_->List.GetCellTextWidth(5, 1) + 8);
  const wnd::Rect list = RectOf(IDC_HOME_LIST);
  EXPECT_EQ(6 * 34 + 20, list.Height());
  for (int id : {ID_NEUES_KONTO, ID_KONTODATEN_AENDERN, ID_KONTO_LOESCHEN}) EXPECT_EQ(list.bottom + button / 2, RectOf(id).top);
  EXPECT_EQ(list.bottom + button * 3 / 4, RectOf(IDC_HOME_SUM_LINE).top);
  accounts_test::Render(view_->widget(), "home_overview_new_row");

  view_->List.SelectOnly(5);
  {
    Boxes boxes({wnd::IDOK});
    view_->OnCommand(ID_KONTO_LOESCHEN, 0);
  }
  ASSERT_EQ(5, view_->List.GetItemCount());
  EXPECT_EQ(195, RectOf(IDC_HOME_LIST).Height());
  EXPECT_EQ(RectOf(IDC_HOME_LIST).bottom + button / 2, RectOf(ID_KONTO_LOESCHEN).top);
}

// More accounts than the list has room for: a new one added at the end is
// reached by End, the wheel and the scroll bar, at the sizes people use.
TEST_F(HomeTest, ANewAccountBelowAFullListIsReachedByEveryWayOfScrolling) {
  for (int i = 0; i < 25; ++i) StoreAccount("Konto " + std::to_string(i), "10000000", std::to_string(100 + i));
  for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
    const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height());
    SCOPED_TRACE(at);
    if (view_) view_->DestroyView();
    view_ = nullptr;
    main_.widget_.resize(size);
    Open(size.width(), size.height());
    {
      const std::string number = std::to_string(1000 + size.width());
      NewAccountAnswer answer("10010010", number.c_str());
      Boxes boxes({wnd::IDCANCEL});  // IDS_JETZT_SYNCHRONISIEREN_BEVOR: not now
      view_->OnCommand(ID_NEUES_KONTO, 0);
    }
    ASSERT_EQ(size.width() == 800 ? 26 : 27, view_->List.GetItemCount());
    lists_test::ExpectTheLastRowReached(view_->List, &main_.widget_, GetColor(ui::ColorSlot::kSelectionFill),
                                        "home_scroll_new_account_" + at);
  }
}

// With the command icons the program registers, a window narrower than the
// template scales the buttons below what icon and caption need: they grow to
// show both, in one row with its gaps, the icon inside its button.
TEST_F(HomeTest, TheButtonsShowTheirIconAndWholeCaptionInANarrowWindow) {
  SetCommandIcon(ID_NEUES_KONTO, 37);
  SetCommandIcon(ID_KONTODATEN_AENDERN, 38);
  SetCommandIcon(ID_KONTO_LOESCHEN, 39);
  StoreAccount("Giro", "10000000", "111");
  Open(560, 471);
  const QImage img = accounts_test::Render(view_->widget(), "home_overview_narrow");
  int previous_right = -1;
  for (int id : {ID_NEUES_KONTO, ID_KONTODATEN_AENDERN, ID_KONTO_LOESCHEN}) {
    SCOPED_TRACE(id);
    const auto* button = view_->GetControl<controls::CNewButtonCtrl2>(id);
    ASSERT_NE(nullptr, button);
    const wnd::Rect r = RectOf(id);
    EXPECT_GE(r.Width(), button->FittingWidth());
    if (previous_right >= 0) {
      EXPECT_GE(r.left - previous_right, 5);
    }
    previous_right = r.right;
    // The icon at 4 pixels from the left edge, not beyond it.
    int icon = 0;
    for (int x = r.left + 4; x < r.left + 20; ++x)
      icon += accounts_test::Pixel(img, x, (r.top + r.bottom) / 2) != button->FillColor;
    EXPECT_GT(icon, 2);
  }
  // The caption starts right of the icon: nothing of it is drawn under it.
  const wnd::Rect edit = RectOf(ID_KONTODATEN_AENDERN);
  const auto* button = view_->GetControl<controls::CNewButtonCtrl2>(ID_KONTODATEN_AENDERN);
  int text_left = edit.right;
  for (int y = edit.top + 2; y < edit.bottom - 2; ++y)
    for (int x = edit.left + 21; x < edit.right - 2; ++x)
      if (accounts_test::Pixel(img, x, y) != button->FillColor && x < text_left) text_left = x;
  EXPECT_GE(text_left, edit.left + 24);
  ui::ResetCommandIcons();
}

TEST_F(HomeTest, ADoubleClickOpensTheTransactionsOfASynchronisedAccountOnly) {
  const banking::CBankKonto synced = StoreAccount("Giro", "10000000", "111");
  const banking::CBankKonto unsynced = StoreAccount("Neu", "10000000", "222", 0, false);
  Open();
  {
    Boxes boxes({wnd::IDNO});
    DoubleClickRow(1);
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_NE(std::string::npos, boxes.texts[0].find("Konto nicht synchron"));
  }
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<uint32_t>{ID_KONTODATEN_AENDERN}), view_->posted);
  {
    Boxes boxes({wnd::IDYES});
    DoubleClickRow(1);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ((std::vector<uint32_t>{ID_KONTODATEN_AENDERN, ID_NEU_SYNCHRONISIEREN}), view_->posted);
  EXPECT_TRUE(main_.commands.empty());
  EXPECT_EQ(-1, app::GetCurrentAccount());

  {
    Boxes boxes;
    DoubleClickRow(0);
    EXPECT_TRUE(boxes.texts.empty());
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(synced.GetNummer(), app::GetCurrentAccount());
  EXPECT_EQ((std::vector<uint32_t>{ID_UMSAETZE}), main_.commands);

  // "Umsätze anzeigen" does the same for any account.
  view_->List.SelectOnly(1);
  view_->OnCommand(ID_UMSAETZE_ANZEIGEN, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(unsynced.GetNummer(), app::GetCurrentAccount());
  EXPECT_EQ(2u, main_.commands.size());
}

// By keyboard the list's row opens as a double click opens it, Delete asks
// "Konto wirklich löschen?" as the command does, and the context-menu key
// and Shift+F10 show the list's menu at the selected row.
TEST_F(HomeTest, TheListsKeysActOnTheSelectedAccount) {
  const banking::CBankKonto giro = StoreAccount("Giro", "10000000", "111");
  StoreAccount("Depot", "10000000", "222");
  Open();
  main_.widget_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main_.widget_));
  lists::ListView* keys = view_->List.view();
  keys->setFocus();
  QTest::keyClick(keys, Qt::Key_Home);
  ASSERT_EQ(0, view_->List.GetFocusedRow());
  view_->OnIdleUpdate();  // the view's buttons follow the selection
  {
    Boxes boxes;
    QTest::keyClick(keys, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.empty());
  }
  EXPECT_EQ(giro.GetNummer(), app::GetCurrentAccount());
  EXPECT_EQ((std::vector<uint32_t>{ID_UMSAETZE}), main_.commands);
  {
    Boxes boxes({wnd::IDCANCEL});
    QTest::keyClick(keys, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{"Konto wirklich l\xF6schen?"}, boxes.texts);
  }
  EXPECT_EQ(2u, StoredAccounts().size());
  for (const auto& [key, mods] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()},
                                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    SCOPED_TRACE(key);
    QTest::keyClick(keys, key, mods);
    QMenu* menu = keys->findChild<QMenu*>();
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_NE(nullptr, wnd::FindMenuAction(menu, ID_KONTO_LOESCHEN));
    const QPoint at = keys->viewport()->mapFromGlobal(menu->pos());
    EXPECT_GE(at.y(), 0);
    EXPECT_LE(at.y(), kKontoRowHeight);  // at the first row, which is selected
    menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(HomeTest, ChangedAccountDataIsWrittenAndItsRowRebuilt) {
  StoreAccount("Giro", "10000000", "111", 100);
  const banking::CBankKonto depot = StoreAccount("Depot", "10000000", "222");
  Open();
  view_->catch_posted = false;
  view_->List.SelectOnly(1);
  boxes_test::DialogAnswerer<dialog::CBgPropertySheet> sheet(dialog::kSheetTemplateId, [](dialog::CBgPropertySheet& s) {
    auto* page = dynamic_cast<CKontoPage*>(s.GetPage(0));
    ASSERT_NE(nullptr, page);
    accounts_test::Type(*page, IDC_KONTO_PAGE_NAME, "Depot <alt>");
    s.OnOK();
  });
  view_->OnCommand(ID_KONTODATEN_AENDERN, 0);
  EXPECT_EQ(1, sheet.seen());
  banking::CBankKonto stored;
  ASSERT_TRUE(stored.FindByNummer(depot.GetNummer()));
  EXPECT_EQ("Depot <alt>", stored.GetName());
  EXPECT_EQ("<big><b>Depot \x8b" "alt\x9b", view_->List.GetCellText(1, 0));
  EXPECT_EQ(2, view_->List.GetItemCount());
}

}  // namespace
}  // namespace accounts
