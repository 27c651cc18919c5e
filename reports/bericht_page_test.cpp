// The report sheet, its pages and the report manager, driven as a user
// would: the sheet comes up, pages are brought to the front, boxes and rows
// are clicked, OK or Cancel ends it.
#include "reports/bericht_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <filesystem>

#include "app/user_global_daten.h"
#include "app/current_user.h"
#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "dialog/property_sheet.h"
#include "lists/new_list_ctrl3.h"
#include "program/color_scheme_test_support.h"
#include "reports/report_test_support.h"
#include "reports/statistik_daten.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "settings/settings_test_support.h"
#include "tests/support/render_path.h"
#include "ui/color_table.h"
#include "wnd/dc.h"
#include "wnd/win.h"

namespace reports {
namespace {

using SheetAnswer = boxes_test::DialogAnswerer<dialog::CBgPropertySheet>;

// Sends a real mouse click near the left edge at half height, then lets pending events run so the
// page has reacted before the caller looks. A missing control fails the test, but the assertion
// leaves only this helper, not the caller.
void Click(dialog::CNewDialog& page, int id) {
  QWidget* w = page.GetDlgItem(id);
  ASSERT_NE(nullptr, w) << id;
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(6, w->height() / 2));
  QCoreApplication::processEvents();
}

class ReportSheetTest : public ReportFolder {};

TEST_F(ReportSheetTest, AccountsPageKeepsAtMostThirtyTickedAccounts) {
  std::vector<int32_t> numbers;
  // Five accounts more than the page can keep, with their numbers remembered in the order they
  // were added.
  for (int i = 0; i < 35; ++i) numbers.push_back(AddAccount("Konto " + std::to_string(i), std::to_string(1000 + i)));
  CBerichtDaten def;
  std::vector<bool> ticks;
  // Starts as the opposite of the expected value, so the check after Edit also fails if the
  // callback never ran.
  bool list_enabled_before = true;
  // Edit blocks in its modal loop, so the callback that plays the user has to be in place before
  // the call. It collects what it sees in outer variables for checking afterwards.
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto& page = static_cast<CBerichtKontenPage&>(*sheet.GetPage(1));
    // A fresh definition takes all accounts, so the list is locked until the other box is clicked.
    list_enabled_before = page.GetDlgItem(IDC_LIST)->isEnabled();
    Click(page, IDC_CHOSEN_ACCOUNTS_CHECK);
    EXPECT_EQ(0, page.all_accounts);
    EXPECT_TRUE(page.GetDlgItem(IDC_LIST)->isEnabled());
    page.OnCommand(IDC_SELECT_ALL, 0);  // "Alle wählen"
    for (int i = 0; i < page.list.GetCount(); ++i) ticks.push_back(page.list.GetCheck(i));
    // Adds a 31st tick by hand, past the rows that "select all" reaches. OnSheetOK fills its 30
    // slots from rows 0 to 29 and never gets to row 34.
    page.list.SetCheck(34, true);
    sheet.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("report_sheet_accounts")));
    sheet.OnOK();
  });
  ASSERT_TRUE(Edit(def, nullptr));
  EXPECT_FALSE(list_enabled_before);
  ASSERT_EQ(35u, ticks.size());
  // The ticks were copied before row 34 was set, so rows 30 to 34 must all read off here.
  for (int i = 0; i < 35; ++i) EXPECT_EQ(i < 30, ticks[size_t(i)]) << i;
  EXPECT_EQ(0, def.all_accounts);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(numbers[size_t(i)], def.accounts[size_t(i)]) << i;
}

TEST_F(ReportSheetTest, ClickOnAMainCategoryCarriesToItsSubCategories) {
  // "Miete" and "Strom" name category 0, "Wohnung", as their parent; "Wohnung" and "Auto" are main
  // categories.
  WriteCategories({{0, "Wohnung", 1}, {1, "Miete", 1, 0}, {2, "Strom", 1, 0}, {3, "Auto", 1}});
  CBerichtDaten def;
  std::vector<std::string> rows;
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    ASSERT_TRUE(sheet.SetActivePage(2));
    auto& page = static_cast<CBerichtGruppenPage&>(*sheet.GetPage(2));
    auto* list = dynamic_cast<lists::CNewListCtrl3*>(page.GetListCtrl(IDC_LIST));
    ASSERT_NE(nullptr, list);
    for (int r = 0; r < list->GetItemCount(); ++r) rows.push_back(list->GetCellText(r, 0));
    // "Wohnung" is row 2: "Keine Gruppe", "Auto", "Wohnung", "Miete", "Strom".
    list->RowPressed(2, wnd::Point{80, 2 * 17 + 8}, Qt::NoModifier, false);
    // The click lands at y = 2 * 17 + 8 = 42, inside row 2 when rows are 17 high. Press and
    // release together make the click that reaches OnListClick.
    list->RowReleased(2, wnd::Point{80, 2 * 17 + 8});
    // The definition began in mode 0 with its ticks on, so one click must both switch the mode and
    // clear "Wohnung" with its two sub-categories.
    EXPECT_EQ(2, page.category_mode);
    EXPECT_FALSE(list->GetCheck(2));
    EXPECT_FALSE(list->GetCheck(3));
    EXPECT_FALSE(list->GetCheck(4));
    // "Auto" is a main category of its own and lies before the clicked row, so the carry-over must
    // not reach it.
    EXPECT_TRUE(list->GetCheck(1));
    sheet.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("report_sheet_categories")));
    sheet.OnOK();
  });
  ASSERT_TRUE(Edit(def, nullptr));
  EXPECT_EQ((std::vector<std::string>{"Keine Gruppe", "<b>Auto", "<b>Wohnung", "<tab>Miete", "<tab>Strom"}), rows);
  EXPECT_EQ(2, def.category_mode);
  // The flags are indexed by category number, not by row: row 2 is category 0, and "Auto" in row 1
  // is category 3.
  EXPECT_EQ(0, def.category_flags[0]);
  EXPECT_EQ(0, def.category_flags[1]);
  EXPECT_EQ(0, def.category_flags[2]);
  EXPECT_EQ(1, def.category_flags[3]);
  EXPECT_EQ(1, def.category_flags[kNoCategory]);
}

TEST_F(ReportSheetTest, OptionsPageFixesPredefinedNamesAndCancelKeepsEverything) {
  app::CUserGlobalDaten settings;
  CBerichtDaten def;
  // Report 1 is a predefined one, which is what locks the name on the options page.
  LoadBerichtDaten(settings, 1, def);
  bool name_enabled = true, note_shown = false;
  {
    // The inner block ends this answerer before the next is set up, so each of the two sheets is
    // handled by its own callback.
    SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
      auto& page = static_cast<CBerichtOptionPage&>(*sheet.GetPage(0));
      sheet.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("report_sheet_options")));
      name_enabled = page.GetDlgItem(IDC_NAME_EDIT)->isEnabled();
      note_shown = page.GetDlgItem(IDC_DIE_BEZEICHNUNG_KANN)->isVisible();
      Click(page, IDC_TRANSFER_CHECK);  // transfers on
      // Cancels after the box was clicked, so the changed value exists in the page but must not
      // reach def.
      sheet.EndDialog(wnd::IDCANCEL);
    });
    EXPECT_FALSE(Edit(def, nullptr));
  }
  EXPECT_FALSE(name_enabled);
  EXPECT_TRUE(note_shown);
  EXPECT_EQ(0, def.transfers);

  // The same click again, now ended with OK, shows that it was the cancel that held the value back
  // earlier.
  SheetAnswer again(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    auto& page = static_cast<CBerichtOptionPage&>(*sheet.GetPage(0));
    Click(page, IDC_TRANSFER_CHECK);
    wnd::SetCurSel(page.GetDlgItem(IDC_MODE_COMBO), 0);
    sheet.OnOK();
  });
  ASSERT_TRUE(Edit(def, nullptr));
  EXPECT_EQ(1, def.transfers);
  EXPECT_EQ(0, def.display_mode);
  // The name passes through the locked edit and back unchanged.
  EXPECT_EQ("Einnahmen", def.name);
}

// The sheet's three pages share one colour, so their tabs would look alike:
// under every colour scheme the selected tab carries the scheme's head colour
// along its top and stands open towards its page, the others are framed on
// the strip, and the mark follows the tab the user chooses.
TEST_F(ReportSheetTest, TheSelectedTabStandsOutUnderEveryScheme) {
  for (int scheme = 0; scheme < 4; ++scheme) {
    // Puts the scheme in force for this round of the loop; the colours below must be read after
    // it.
    program_test::SchemeInForce in_force(scheme);
    ASSERT_TRUE(in_force.written());
    const QRgb mark = wnd::ToQColor(GetColor(ui::ColorSlot::kHeadBack)).rgb();
    const QRgb outline = wnd::ToQColor(GetColor(ui::ColorSlot::kDialogFrame)).rgb();
    CBerichtDaten def;
    SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
      sheet.widget()->activateWindow();
      // The pixel checks need a settled window, so the test waits until the sheet is active before
      // clicking.
      ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.widget()));
      // Reaches each tab once and moves in both directions, so a mark left behind on the tab
      // chosen before would be noticed.
      for (int chosen : {0, 2, 1}) {
        const std::string name = "report_sheet_tabs_scheme" + std::to_string(scheme) + "_tab" + std::to_string(chosen);
        SCOPED_TRACE(name);
        const wnd::Rect row = wnd::GetWindowRectInParent(sheet.TabCtrl.widget());
        const wnd::Rect at = sheet.TabCtrl.GetItemRect(chosen);
        QTest::mouseClick(sheet.TabCtrl.widget(), Qt::LeftButton, {}, QPoint(at.left + 8, at.top + 8));
        ASSERT_EQ(chosen, sheet.GetActiveIndex());
        // RGB32 gives opaque pixels, which can be compared exactly with the QRgb values taken from
        // the colour table.
        const QImage shot = sheet.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(shot.save(QString::fromStdString(testsupport::RenderPath(name))));
        const QRgb page = wnd::ToQColor(sheet.GetPage(chosen)->BackColor).rgb();
        for (int i = 0; i < sheet.TabCtrl.GetItemCount(); ++i) {
          SCOPED_TRACE(i);
          wnd::Rect tab = sheet.TabCtrl.GetItemRect(i);
          // The item rectangle is relative to the tab control, but the picture shows the whole
          // sheet, so it is shifted by the control's position.
          tab.Offset(row.left, row.top);
          // Leaves out one pixel at each side, where the frame runs: for a tab 80 wide, 78 columns
          // are counted over the height of the mark.
          const QRect top(tab.left + 1, tab.top, tab.Width() - 2, dialog::kSelectedTabMark);
          const int marked = settings_test::CountColor(shot, top, mark);
          if (i == chosen) {
            // Each pixel of the strip has to carry the mark's colour, while an unselected tab may
            // not have a single one.
            EXPECT_EQ(top.width() * top.height(), marked);
            EXPECT_EQ(page, shot.pixel(tab.left + 3, tab.bottom - 1));  // open towards the page
          } else {
            EXPECT_EQ(0, marked);
            EXPECT_EQ(outline, shot.pixel((tab.left + tab.right) / 2, tab.top));
          }
        }
      }
      sheet.EndDialog(wnd::IDCANCEL);
    });
    EXPECT_FALSE(Edit(def, nullptr));
    // Shows that the callback ran once for this scheme; without it the checks inside could be
    // skipped unnoticed.
    EXPECT_EQ(1, answer.seen());
  }
}

TEST_F(ReportSheetTest, StatisticsOptionsUseTheAccountsPageAlone) {
  const int32_t giro = AddAccount("Giro", "1");
  CStatistikDaten stat;
  int pages = 0;
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    pages = sheet.GetPageCount();
    auto& page = static_cast<CBerichtKontenPage&>(*sheet.GetPage(0));
    Click(page, IDC_CHOSEN_ACCOUNTS_CHECK);
    // The only account sits in row 0, and its number must come back in the first slot.
    page.list.SetCheck(0, true);
    sheet.OnOK();
  });
  ASSERT_TRUE(EditOptions(stat, nullptr));
  EXPECT_EQ(1, pages);
  EXPECT_EQ(0, stat.all_accounts);
  EXPECT_EQ(giro, stat.accounts[0]);
}

TEST_F(ReportSheetTest, ManagerListsAllReportsAndSavesAnEdit) {
  std::vector<std::vector<std::string>> rows, after;
  // Two dialogs are nested here: the edit command in this callback opens the sheet, which the
  // second answerer handles before OnCommand returns. Both must therefore exist before
  // ManageReports is called.
  boxes_test::DialogAnswerer<CBerichtVerwaltenDlg> manager(IDD_BERICHT_VERWALTEN, [&](CBerichtVerwaltenDlg& dlg) {
    rows = Cells(dlg.List()->model());
    dlg.widget()->grab().save(QString::fromStdString(testsupport::RenderPath("report_manager")));
    dlg.List()->SelectOnly(4);
    dlg.OnCommand(IDC_EDIT, 0);
    // Read again after the edit, so the comparison covers the row as FillRow rewrote it.
    after = Cells(dlg.List()->model());
    dlg.EndDialog(wnd::IDOK);
  });
  SheetAnswer sheet_answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    auto& page = static_cast<CBerichtOptionPage&>(*sheet.GetPage(0));
    QWidget* edit = page.GetDlgItem(IDC_NAME_EDIT);
    wnd::SetWindowText(edit, "Haushalt");
    ASSERT_TRUE(sheet.SetActivePage(2));
    // Selects the VAT groups, which is mode 1; the stored "BerichtGruppenTyp4" is checked for that
    // number below.
    static_cast<CBerichtGruppenPage&>(*sheet.GetPage(2)).OnCommand(IDC_VAT_GROUPS_CHECK, 0);
    sheet.OnOK();
  });
  ManageReports(nullptr);
  ASSERT_EQ(13u, rows.size());
  for (const auto& row : rows) {
    EXPECT_EQ("Alle Konten", row[1]);
    EXPECT_EQ("Alle Gruppen", row[2]);
  }
  EXPECT_EQ("Umsatzbericht", rows[0][0]);
  EXPECT_EQ("Eigener Bericht 10", rows[12][0]);
  EXPECT_EQ((std::vector<std::string>{"Haushalt", "Alle Konten", "Umsatzsteuergruppen"}), after[4]);
  // Reads through a settings object of its own, so the values must have been saved and not merely
  // shown. The 4 in the keys is the selected row, which ties the row number to the report number.
  app::CUserGlobalDaten settings;
  EXPECT_EQ("Haushalt", settings.GetString("BerichtName4", ""));
  EXPECT_EQ("1", settings.GetString("BerichtGruppenTyp4", ""));
}

// A read-only "data.ini" (which binds root too) reads, but the edit cannot be
// saved: one file-error box names the file for its five keys, and the file
// stays as it was.
TEST_F(ReportSheetTest, AFailedSaveAfterOkShowsTheFileErrorBox) {
  const std::string path = user_.UserFile("data.ini");
  const std::string stored = "[GLOBAL]\r\nBerichtName5=Urlaub\r\n";
  banking::TestUserFolder::WritePath(path, stored);
  // Leaves only the owner's read permission, so loading succeeds and the later write is refused.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  std::string edited;
  boxes_test::DialogAnswerer<CBerichtVerwaltenDlg> manager(IDD_BERICHT_VERWALTEN, [&](CBerichtVerwaltenDlg& dlg) {
    dlg.List()->SelectOnly(5);
    dlg.OnCommand(IDC_EDIT, 0);
    dlg.EndDialog(wnd::IDOK);
  });
  SheetAnswer sheet(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& s) {
    // Taking the name from the sheet proves that the stored definition was read before the save
    // failed.
    edited = wnd::GetWindowText(s.GetPage(0)->GetDlgItem(IDC_NAME_EDIT));
    s.OnOK();
  });
  boxes_test::StoreMessagesAsBoxes store_boxes;
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& dlg) {
    texts.push_back(dlg.Text);
    dlg.EndDialog(wnd::IDOK);
  });
  ManageReports(nullptr);
  EXPECT_EQ("Urlaub", edited);
  // Compares the whole vector, so a second box would fail the test just as a missing one would.
  EXPECT_EQ(std::vector<std::string>{boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied)}, texts);
  EXPECT_EQ(stored, banking::TestUserFolder::ReadPath(path));
}

}  // namespace
}  // namespace reports
