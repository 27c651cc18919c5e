/*
 * Drives the modal basic-settings sheet end to end in scratch user folders and compares what its
 * pages show with what the files hold afterwards. The sheet blocks its caller, so a SheetAnswer
 * has to stand before EditGrundeinstellungen is called; its callback inspects or operates the open
 * sheet and ends it with Return or Escape. Look copies the display page's controls into a Shown,
 * so they can be checked after the sheet is gone. The derived fixture runs the sheet through
 * RunAsOrdinaryUser and gathers faults as text, which that call hands back for the test to compare
 * with an empty string.
 */
#include "options/grundeinstellungen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "app/gruppen_tabelle.h"
#include "app/user_global_daten.h"
#include "dialog/property_sheet.h"
#include "lists/new_list_ctrl2.h"
#include "options/options_test_support.h"
#include "res/ids/controls.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/render_path.h"
#include "options/stamm_umsatz_page.h"
#include "settings/stamm_gruppen_page.h"
#include "store/global_daten.h"

namespace options {
namespace {

using options_test::Boxes;
using SheetAnswer = boxes_test::DialogAnswerer<dialog::CBgPropertySheet>;

// Finds the page by its dynamic type instead of its index, so callers do not depend on the page
// order; null when the sheet holds no such page.
CStammUmsatzPage* DisplayPage(dialog::CBgPropertySheet& sheet) {
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    if (auto* page = dynamic_cast<CStammUmsatzPage*>(sheet.GetPage(i))) return page;
  }
  return nullptr;
}

// The page as the user sees it.
struct Shown {
  // Row numbers in ascending order; they equal the column numbers in the "UmsatzFeld" keys.
  std::vector<int> checked;
  std::vector<std::string> periods;
  // Starts at -1, so a Shown that Look never filled cannot pass for a page with its first entry
  // selected.
  int period = -1;
  std::string days;
  bool days_visible = false;
  int row_lines = -1;
};

// Reads the live controls and not the page's members, so the result includes how the page words a
// value, such as "14 Tag(e)" for 14. It has to run while the sheet is open.
Shown Look(CStammUmsatzPage& page) {
  Shown s;
  auto* fields = qobject_cast<QListWidget*>(page.GetDlgItem(IDC_FIELD_LIST));
  for (int i = 0; fields && i < fields->count(); ++i)
    if (fields->item(i)->checkState() == Qt::Checked) s.checked.push_back(i);
  auto* periods = qobject_cast<QComboBox*>(page.GetDlgItem(IDC_DISPLAY_COMBO));
  for (int i = 0; periods && i < periods->count(); ++i) s.periods.push_back(periods->itemText(i).toStdString());
  s.period = periods ? periods->currentIndex() : -1;
  auto* days = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_DAYS_EDIT));
  s.days = days ? days->text().toStdString() : "";
  // Qt counts a widget as visible only when its parents are shown too, so this can be true only
  // while the display page is the active one. Edit and label must both show.
  s.days_visible = days && days->isVisible() && page.GetDlgItem(IDC_DAYS_LABEL)->isVisible();
  s.row_lines = qobject_cast<QComboBox*>(page.GetDlgItem(IDC_ROW_LINES_COMBO))->currentIndex();
  return s;
}

// Keeps a scratch folder for the length of one test, as googletest builds a new fixture object for
// every test; no settings carry over from one to the next.
class BasicSettingsTest : public ::testing::Test {
 protected:
  // Runs the sheet; `act` works on the display page, then `key` ends it.
  bool Run(const std::function<void(CStammUmsatzPage&)>& act, Qt::Key key) {
    SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
      // The sheet opens on page 0, the categories. The display page has to be brought to the front
      // first, or its controls would be neither visible nor able to take the focus.
      for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (dynamic_cast<CStammUmsatzPage*>(sheet.GetPage(i))) sheet.SetActivePage(i);
      }
      CStammUmsatzPage* page = DisplayPage(sheet);
      ASSERT_NE(nullptr, page);
      // Focus changes, and so leaving an edit, need the active window.
      sheet.widget()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.widget()));
      act(*page);
      // The key goes to the sheet itself: Return ends it with OK, Escape with Cancel. Without it
      // the call below would not return.
      QTest::keyClick(sheet.widget(), key);
    });
    // Blocks until the key arrives; the callback above runs inside this call, so whatever `act`
    // captured is filled in once it returns.
    const bool ok = EditGrundeinstellungen(nullptr, 0, nullptr);
    // Had no sheet been answered, `act` would never have run and its checks would be missing
    // unnoticed.
    EXPECT_EQ(1, answer.seen());
    return ok;
  }
  std::string Ini() const { return folder_.ReadUserFile("data.ini"); }
  app::TestUserFolder folder_;
};

TEST_F(BasicSettingsTest, TheDefaultsAreShownAndOkWritesEveryKey) {
  Shown shown;
  EXPECT_TRUE(Run(
      [&](CStammUmsatzPage& page) {
        shown = Look(page);
        QWidget* sheet = page.widget()->window();
        // The picture has to be taken in here, as the sheet's widget is open only until the
        // callback sends its key.
        EXPECT_TRUE(sheet->grab().save(QString::fromStdString(testsupport::RenderPath("display_page"))));
      },
      Qt::Key_Return));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), shown.checked);
  EXPECT_EQ((std::vector<std::string>{"Aktuellen Monat anzeigen", "Die letzten 30 Tag(e) anzeigen"}), shown.periods);
  EXPECT_EQ(1, shown.period);
  EXPECT_EQ("30 Tag(e)", shown.days);
  EXPECT_TRUE(shown.days_visible);
  EXPECT_EQ(0, shown.row_lines);
  // A fresh object reads the keys back. The fallback "-" exposes a key that was not written, where
  // a typed getter would give its default and hide the gap.
  app::CUserGlobalDaten settings;
  for (int i = 0; i < app::kListColumns; ++i)
    EXPECT_EQ(i == 1 || i == 2 || i == 3 || i == 7 ? "1" : "0", settings.GetString("UmsatzFeld" + std::to_string(i), "-"));
  EXPECT_EQ("1", settings.GetString("UMSATZANZEIGE", "-"));
  EXPECT_EQ("30", settings.GetString("ANZEIGETAGE", "-"));
  // The first entry of the row-lines box, index 0, is stored as 0 + 2 = 2.
  EXPECT_EQ("2", settings.GetString("UMSATZZEILEN", "-"));
}

TEST_F(BasicSettingsTest, StoredChoicesAreShownAndWrittenBackAsTheyWereRead) {
  const std::string stored =
      "[GLOBAL]\r\nUmsatzFeld0=1\r\nUmsatzFeld1=0\r\nUmsatzFeld8=1\r\nUMSATZANZEIGE=0\r\n"
      "ANZEIGETAGE=14\r\nUMSATZZEILEN=3\r\n";
  // The file names only fields 0, 1 and 8. Field 1 is switched off, 0 and 8 are on, and 2, 3 and 7
  // come from the defaults, since their keys are absent.
  const std::vector<int> fields = {0, 2, 3, 7, 8};
  struct Case {
    const char* name;
    bool open_display_page;
  };
  // With the page never opened, OK must still write each key unchanged, from the values put into
  // the page before the sheet ran.
  for (const Case& c : {Case{"display page shown", true}, Case{"display page never opened", false}}) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because OK in the case before has saved over it.
    banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), stored);
    Shown shown;
    SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
      if (c.open_display_page) {
        sheet.SetActivePage(1);
        CStammUmsatzPage* page = DisplayPage(sheet);
        ASSERT_NE(nullptr, page);
        shown = Look(*page);
      }
      QTest::keyClick(sheet.widget(), Qt::Key_Return);
    });
    EXPECT_TRUE(EditGrundeinstellungen(nullptr, 0, nullptr));
    if (c.open_display_page) {
      EXPECT_EQ(fields, shown.checked);
      EXPECT_EQ(0, shown.period);
      EXPECT_EQ("14 Tag(e)", shown.days);
      // Mode 0 is the current month, which hides the days, yet the stored 14 is still loaded and
      // names the second period entry.
      EXPECT_FALSE(shown.days_visible);
      // Three stored row lines are entry 3 - 2 = 1.
      EXPECT_EQ(1, shown.row_lines);
      EXPECT_EQ("Die letzten 14 Tag(e) anzeigen", shown.periods.at(1));
    }
    app::CUserGlobalDaten settings;
    for (int i = 0; i < app::kListColumns; ++i) {
      const bool on = std::find(fields.begin(), fields.end(), i) != fields.end();
      EXPECT_EQ(on ? "1" : "0", settings.GetString("UmsatzFeld" + std::to_string(i), "-")) << i;
    }
    EXPECT_EQ("0", settings.GetString("UMSATZANZEIGE", "-"));
    EXPECT_EQ("14", settings.GetString("ANZEIGETAGE", "-"));
    EXPECT_EQ("3", settings.GetString("UMSATZZEILEN", "-"));
  }
}

TEST_F(BasicSettingsTest, TheSheetHoldsTheGroupsPageThenTheDisplayPageAndGivesOutTheSelectedGroup) {
  std::string caption;
  std::vector<std::string> tabs;
  // Differs from the expected slot, so the check below proves that the pointer was written
  // through.
  int selected = -5;
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    caption = sheet.widget()->windowTitle().toStdString();
    for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPage(i)->GetTabText());
    auto* groups = dynamic_cast<settings::CStammGruppenPage*>(sheet.GetPage(0));
    ASSERT_NE(nullptr, groups);
    // Picks the row by its item data and not by its position; that same number is what the sheet
    // must hand out.
    groups->list()->SelectOnly(groups->list()->FindRowByData(3));
    QTest::keyClick(sheet.widget(), Qt::Key_Return);
  });
  EXPECT_TRUE(EditGrundeinstellungen(nullptr, 0, &selected));
  EXPECT_EQ("Grundeinstellungen", caption);
  EXPECT_EQ((std::vector<std::string>{"Gruppen", "Umsatzanzeige"}), tabs);
  EXPECT_EQ(3, selected);
  // OK saves the categories even though only the selection was changed.
  EXPECT_TRUE(std::filesystem::exists(folder_.UserFile("gruppen.txt")));
}

TEST_F(BasicSettingsTest, FourteenDaysRenameThePeriodAndTheChoicesAreWritten) {
  Shown after_days;
  EXPECT_TRUE(Run(
      [&](CStammUmsatzPage& page) {
        auto* days = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_DAYS_EDIT));
        days->setFocus();
        // Selects the whole text, so that the digits typed next replace "30 Tag(e)" and are not
        // added to it.
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, "14");
        // Leaving the edit makes the page take the number over and rename the period entry, so
        // Look has to come after the Tab.
        QTest::keyClick(days, Qt::Key_Tab);
        after_days = Look(page);
        auto* fields = qobject_cast<QListWidget*>(page.GetDlgItem(IDC_FIELD_LIST));
        fields->setFocus();
        // Space flips the check of the current row, and each row is visited once: 0 goes on, while
        // 1, 2, 3 and 7, on by default, go off.
        for (int row : {0, 1, 3, 2, 7}) {  // every field off but 0
          fields->setCurrentRow(row);
          QTest::keyClick(fields, Qt::Key_Space);
        }
        // Entry 2 is stored as 2 + 2 = 4 row lines.
        qobject_cast<QComboBox*>(page.GetDlgItem(IDC_ROW_LINES_COMBO))->setCurrentIndex(2);
      },
      Qt::Key_Return));
  EXPECT_EQ("Die letzten 14 Tag(e) anzeigen", after_days.periods.at(1));
  EXPECT_EQ(1, after_days.period);
  EXPECT_EQ("14 Tag(e)", after_days.days);
  app::CUserGlobalDaten settings;
  EXPECT_EQ(14, settings.GetListDays());
  EXPECT_EQ(4, settings.GetListRowLines());
  for (int i = 0; i < app::kListColumns; ++i) EXPECT_EQ(i == 0 ? 1 : 0, settings.GetListColumn(i)) << i;
}

TEST_F(BasicSettingsTest, TheCurrentMonthHidesTheDaysAndCancelWritesNothing) {
  Shown month, days_again;
  EXPECT_FALSE(Run(
      [&](CStammUmsatzPage& page) {
        auto* periods = qobject_cast<QComboBox*>(page.GetDlgItem(IDC_DISPLAY_COMBO));
        periods->setFocus();
        // The default period is entry 1, so Up reaches entry 0, the current month, and Down
        // returns to the days.
        QTest::keyClick(periods, Qt::Key_Up);
        month = Look(page);
        QTest::keyClick(periods, Qt::Key_Down);
        days_again = Look(page);
      },
      Qt::Key_Escape));
  EXPECT_EQ(0, month.period);
  EXPECT_FALSE(month.days_visible);
  EXPECT_TRUE(days_again.days_visible);
  // The folder had no such file, so its absence shows that neither opening the sheet nor changing
  // the period wrote anything.
  EXPECT_FALSE(std::filesystem::exists(folder_.UserFile("data.ini")));
}

// Twelve keys that cannot be written, in a read-only "data.ini" (which binds
// root too), are told in one box naming the file, and the file stays as it was.
TEST_F(BasicSettingsTest, AFailedWriteNamesTheFileOnce) {
  const std::string stored = "[GLOBAL]\r\nANZEIGETAGE=14\r\n";
  banking::TestUserFolder::WritePath(folder_.UserFile("data.ini"), stored);
  std::filesystem::permissions(folder_.UserFile("data.ini"), std::filesystem::perms::owner_read);
  boxes_test::StoreMessagesAsBoxes store_boxes;
  Boxes boxes;
  // Nothing is changed on the page; OK writes all twelve keys regardless: nine columns, the period
  // mode, the days and the row lines.
  EXPECT_TRUE(Run([](CStammUmsatzPage&) {}, Qt::Key_Return));
  // Comparing the whole list checks the text and also that no second box followed.
  EXPECT_EQ(std::vector<std::string>{boxes_test::FileErrorBoxText(folder_.UserFile("data.ini"), platform::kFileAccessDenied)},
            boxes.texts);
  EXPECT_EQ(stored, Ini());
}

// The sheet's files as an ordinary user meets them: a scratch
// folder that user may enter, with the eight default categories stored in
// lines of LF (a save writes CR LF) and a "data.ini" of its own.
class BasicSettingsFilesTest : public BasicSettingsTest {
 protected:
  // 14 differs from the default of 30 days, so the days shown tell whether the file was read.
  static constexpr char kIni[] = "[GLOBAL]\r\nANZEIGETAGE=14\r\n";
  BasicSettingsFilesTest() : files_(testsupport::OrdinaryUserTempFolder()) {
    // Serves only to produce the default text; the file itself is written below, after its line
    // ends are changed.
    app::CGruppenTabelle defaults(files_.UserFile("gruppen.txt"));
    defaults.SetDefaults();
    std::string lf = defaults.Format();
    for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
    groups_ = lf.substr(0, lf.find("-1;;0;0;0;-1"));  // the eight, not the empty slots
    banking::TestUserFolder::WritePath(files_.UserFile("gruppen.txt"), groups_);
    banking::TestUserFolder::WritePath(files_.UserFile("data.ini"), kIni);
    // Comes last, so that the hand-over covers the two files just written.
    EXPECT_TRUE(testsupport::HandToOrdinaryUser(files_.Root()));
  }
  // Runs the sheet as that user: `look` sees it as it opens, then Return ends
  // it. Gives the boxes and the sheet ("sheet") in the order they showed.
  static std::vector<std::string> RunSheet(const std::function<void(dialog::CBgPropertySheet&)>& look,
                                           std::string* faults) {
    boxes_test::StoreMessagesAsBoxes store_boxes;
    // Shared by both callbacks, so it records the order in which boxes and sheet appeared, not
    // just their number.
    std::vector<std::string> seen;
    boxes_test::DialogAnswerer<CMyMessageBoxDlg> box(IDD_MESSAGE_BOX, [&](CMyMessageBoxDlg& b) {
      seen.push_back(b.Text);
      b.EndDialog(wnd::IDOK);
    });
    SheetAnswer sheet(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& s) {
      seen.push_back("sheet");
      look(s);
      QTest::keyClick(s.widget(), Qt::Key_Return);
    });
    // Faults are added as text and not asserted here, because the caller passes them on through
    // RunAsOrdinaryUser's result.
    if (!EditGrundeinstellungen(nullptr, 0, nullptr)) *faults += "the sheet did not end with OK\n";
    return seen;
  }
  // The bytes first stored in "gruppen.txt". They hold no CR, so finding them again proves that no
  // save took place, even one with the same categories.
  std::string groups_;
  app::TestUserFolder files_;
};

// A file of the sheet that is there but cannot be read (mode 0200) is named in
// the file-error box before the sheet opens. Its page shows what stood in for
// it (no categories, the default days) and cannot be changed, and OK keeps the
// file's bytes while it writes the other file.
TEST_F(BasicSettingsFilesTest, AFileThatCannotBeReadIsNamedAndNotSavedOver) {
  namespace fs = std::filesystem;
  for (const std::string unread : {"gruppen.txt", "data.ini"}) {
    SCOPED_TRACE(unread);
    // Both files are restored each round, since OK in the round before has rewritten the one that
    // could be read.
    banking::TestUserFolder::WritePath(files_.UserFile("gruppen.txt"), groups_);
    banking::TestUserFolder::WritePath(files_.UserFile("data.ini"), kIni);
    const std::string path = files_.UserFile(unread);
    fs::permissions(path, fs::perms::owner_write);
    const bool groups_unread = unread == "gruppen.txt";
    const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
      std::string found;
      // Notes a failed check and carries on, so one run reports every fault and still reaches the
      // Return key.
      auto expect = [&found](bool held, const std::string& what) {
        if (!held) found += what + "\n";
      };
      const std::vector<std::string> seen = RunSheet(
          [&](dialog::CBgPropertySheet& sheet) {
            auto* groups = dynamic_cast<settings::CStammGruppenPage*>(sheet.GetPage(0));
            // An unread file leaves the list empty; otherwise the eight stored categories show.
            expect(groups->list()->GetItemCount() == (groups_unread ? 0 : 8), "the categories shown");
            for (int id : {IDC_NEW_BUTTON, IDC_EDIT_BUTTON, IDC_DELETE_BUTTON})
              expect(groups->GetDlgItem(id)->isEnabled() != groups_unread, "button " + std::to_string(id));
            sheet.SetActivePage(1);
            CStammUmsatzPage* display = DisplayPage(sheet);
            // With "data.ini" unread the default 30 stands in; in the other round the stored 14
            // must show.
            expect(Look(*display).days == (groups_unread ? "14 Tag(e)" : "30 Tag(e)"), "the days shown");
            // These controls belong to "data.ini", so they are enabled exactly when the other file
            // is the unread one.
            for (int id : {IDC_FIELD_LIST, IDC_DISPLAY_COMBO, IDC_DAYS_EDIT, IDC_ROW_LINES_COMBO})
              expect(display->GetDlgItem(id)->isEnabled() == groups_unread, "control " + std::to_string(id));
          },
          &found);
      expect(seen == std::vector<std::string>{boxes_test::FileErrorBoxText(path, platform::kFileAccessDenied), "sheet"},
             "the box naming the file, then the sheet");
      return found;
    });
    EXPECT_EQ("", faults);
    // Gives reading back, needed by the comparisons below.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    if (groups_unread) {
      EXPECT_EQ(groups_, files_.ReadUserFile("gruppen.txt"));
      // The stored text had no such key, so finding it shows that OK wrote this file.
      EXPECT_NE(std::string::npos, files_.ReadUserFile("data.ini").find("UmsatzFeld0=0"));
    } else {
      EXPECT_EQ(kIni, files_.ReadUserFile("data.ini"));
      const std::string saved = files_.ReadUserFile("gruppen.txt");
      // The stored lines ended in LF alone, so each CR counted here comes from the save.
      EXPECT_EQ(300, std::count(saved.begin(), saved.end(), '\r'));
    }
  }
}

// The pages of files that could not be read (folders at their names, which
// root cannot read either), as the user sees them: the groups page's buttons
// and the display page's fields drawn disabled, unlike their enabled look.
TEST_F(BasicSettingsTest, PictureOfThePagesOfFilesThatCouldNotBeRead) {
  for (const char* name : {"gruppen.txt", "data.ini"}) std::filesystem::create_directories(folder_.UserFile(name));
  boxes_test::StoreMessagesAsBoxes store_boxes;
  Boxes boxes;
  std::vector<std::pair<QImage, QImage>> looks;  // disabled, then enabled
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    for (int page = 0; page < 2; ++page) {
      sheet.SetActivePage(page);
      // Lets the page switch take effect before the picture is taken.
      QApplication::processEvents();
      ASSERT_TRUE(sheet.widget()->grab().save(
          QString::fromStdString(testsupport::RenderPath(page == 0 ? "groups_page_unread" : "display_page_unread"))));
      QWidget* control = sheet.GetPage(page)->GetDlgItem(page == 0 ? IDC_NEW_BUTTON : IDC_DISPLAY_COMBO);
      // Both pictures are of the same control, so only its enabled state sets them apart. It is
      // disabled again afterwards to leave the page as it was.
      const QImage disabled = control->grab().toImage();
      control->setEnabled(true);
      looks.emplace_back(disabled, control->grab().toImage());
      control->setEnabled(false);
    }
    QTest::keyClick(sheet.widget(), Qt::Key_Escape);
  });
  EXPECT_FALSE(EditGrundeinstellungen(nullptr, 0, nullptr));
  // One box for each of the two unread files.
  EXPECT_EQ(2u, boxes.texts.size());
  ASSERT_EQ(2u, looks.size());
  for (const auto& [disabled, enabled] : looks) EXPECT_NE(disabled, enabled);
}

// With the user's folder closed to writing, OK tells each file that could not
// be written once, after the sheet: the categories, then the settings of
// twelve keys. Both files keep their bytes, and the program goes on.
TEST_F(BasicSettingsFilesTest, FilesThatCannotBeWrittenAreToldOnceEach) {
  const std::string folder = std::filesystem::path(files_.UserFile("")).parent_path().string();
  const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
    // Mode 0500 still lets the user enter the folder and read in it, so both files load without a
    // box and only the saves fail.
    if (::chmod(folder.c_str(), 0500) != 0) return std::string("the folder stayed open\n");
    std::string found;
    const std::vector<std::string> seen = RunSheet([](dialog::CBgPropertySheet&) {}, &found);
    // The settings come last because EditGrundeinstellungen writes them after DoModal has
    // returned.
    const std::vector<std::string> told = {
        "sheet", boxes_test::FileErrorBoxText(files_.UserFile("gruppen.txt"), platform::kFileAccessDenied),
        boxes_test::FileErrorBoxText(files_.UserFile("data.ini"), platform::kFileAccessDenied)};
    if (seen != told) found += "the boxes after OK\n";
    return found;
  });
  EXPECT_EQ("", faults);
  ::chmod(folder.c_str(), 0700);
  EXPECT_EQ(groups_, files_.ReadUserFile("gruppen.txt"));
  EXPECT_EQ(kIni, files_.ReadUserFile("data.ini"));
}

}  // namespace
}  // namespace options
