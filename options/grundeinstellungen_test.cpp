#include "options/grundeinstellungen.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/user_global_daten.h"
#include "dialog/property_sheet.h"
#include "lists/new_list_ctrl2.h"
#include "options/options_test_support.h"
#include "res/ids/controls.h"
#include "tests/support/render_path.h"
#include "options/stamm_umsatz_page.h"
#include "settings/stamm_gruppen_page.h"
#include "store/global_daten.h"

namespace options {
namespace {

using options_test::Boxes;
using SheetAnswer = boxes_test::DialogAnswerer<dialog::CBgPropertySheet>;

CStammUmsatzPage* DisplayPage(dialog::CBgPropertySheet& sheet) {
  for (int i = 0; i < sheet.GetPageCount(); ++i) {
    if (auto* page = dynamic_cast<CStammUmsatzPage*>(sheet.GetPage(i))) return page;
  }
  return nullptr;
}

// The page as the user sees it.
struct Shown {
  std::vector<int> checked;
  std::vector<std::string> periods;
  int period = -1;
  std::string days;
  bool days_visible = false;
  int row_lines = -1;
};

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
  s.days_visible = days && days->isVisible() && page.GetDlgItem(IDC_DAYS_LABEL)->isVisible();
  s.row_lines = qobject_cast<QComboBox*>(page.GetDlgItem(IDC_ROW_LINES_COMBO))->currentIndex();
  return s;
}

class BasicSettingsTest : public ::testing::Test {
 protected:
  // Runs the sheet; `act` works on the display page, then `key` ends it.
  bool Run(const std::function<void(CStammUmsatzPage&)>& act, Qt::Key key) {
    SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
      for (int i = 0; i < sheet.GetPageCount(); ++i) {
        if (dynamic_cast<CStammUmsatzPage*>(sheet.GetPage(i))) sheet.SetActivePage(i);
      }
      CStammUmsatzPage* page = DisplayPage(sheet);
      ASSERT_NE(nullptr, page);
      // Focus changes, and so leaving an edit, need the active window.
      sheet.widget()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.widget()));
      act(*page);
      QTest::keyClick(sheet.widget(), key);
    });
    const bool ok = EditGrundeinstellungen(nullptr, 0, nullptr);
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
        EXPECT_TRUE(sheet->grab().save(QString::fromStdString(testsupport::RenderPath("display_page"))));
      },
      Qt::Key_Return));
  EXPECT_EQ((std::vector<int>{1, 2, 3, 7}), shown.checked);
  EXPECT_EQ((std::vector<std::string>{"Aktuellen Monat anzeigen", "Die letzten 30 Tag(e) anzeigen"}), shown.periods);
  EXPECT_EQ(1, shown.period);
  EXPECT_EQ("30 Tag(e)", shown.days);
  EXPECT_TRUE(shown.days_visible);
  EXPECT_EQ(0, shown.row_lines);
  app::CUserGlobalDaten settings;
  for (int i = 0; i < app::kListColumns; ++i)
    EXPECT_EQ(i == 1 || i == 2 || i == 3 || i == 7 ? "1" : "0", settings.GetString("UmsatzFeld" + std::to_string(i), "-"));
  EXPECT_EQ("1", settings.GetString("UMSATZANZEIGE", "-"));
  EXPECT_EQ("30", settings.GetString("ANZEIGETAGE", "-"));
  EXPECT_EQ("2", settings.GetString("UMSATZZEILEN", "-"));
}

TEST_F(BasicSettingsTest, StoredChoicesAreShownAndWrittenBackAsTheyWereRead) {
  const std::string stored =
      "[GLOBAL]\r\nUmsatzFeld0=1\r\nUmsatzFeld1=0\r\nUmsatzFeld8=1\r\nUMSATZANZEIGE=0\r\n"
      "ANZEIGETAGE=14\r\nUMSATZZEILEN=3\r\n";
  const std::vector<int> fields = {0, 2, 3, 7, 8};
  struct Case {
    const char* name;
    bool open_display_page;
  };
  for (const Case& c : {Case{"display page shown", true}, Case{"display page never opened", false}}) {
    SCOPED_TRACE(c.name);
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
      EXPECT_FALSE(shown.days_visible);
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
  int selected = -5;
  SheetAnswer answer(dialog::kSheetTemplateId, [&](dialog::CBgPropertySheet& sheet) {
    caption = sheet.widget()->windowTitle().toStdString();
    for (int i = 0; i < sheet.GetPageCount(); ++i) tabs.push_back(sheet.GetPage(i)->GetTabText());
    auto* groups = dynamic_cast<settings::CStammGruppenPage*>(sheet.GetPage(0));
    ASSERT_NE(nullptr, groups);
    groups->list()->SelectOnly(groups->list()->FindRowByData(3));
    QTest::keyClick(sheet.widget(), Qt::Key_Return);
  });
  EXPECT_TRUE(EditGrundeinstellungen(nullptr, 0, &selected));
  EXPECT_EQ("Grundeinstellungen", caption);
  EXPECT_EQ((std::vector<std::string>{"Gruppen", "Umsatzanzeige"}), tabs);
  EXPECT_EQ(3, selected);
  EXPECT_TRUE(std::filesystem::exists(folder_.UserFile("gruppen.txt")));
}

TEST_F(BasicSettingsTest, FourteenDaysRenameThePeriodAndTheChoicesAreWritten) {
  Shown after_days;
  EXPECT_TRUE(Run(
      [&](CStammUmsatzPage& page) {
        auto* days = qobject_cast<QLineEdit*>(page.GetDlgItem(IDC_DAYS_EDIT));
        days->setFocus();
        QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(days, "14");
        QTest::keyClick(days, Qt::Key_Tab);
        after_days = Look(page);
        auto* fields = qobject_cast<QListWidget*>(page.GetDlgItem(IDC_FIELD_LIST));
        fields->setFocus();
        for (int row : {0, 1, 3, 2, 7}) {  // every field off but 0
          fields->setCurrentRow(row);
          QTest::keyClick(fields, Qt::Key_Space);
        }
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
        QTest::keyClick(periods, Qt::Key_Up);
        month = Look(page);
        QTest::keyClick(periods, Qt::Key_Down);
        days_again = Look(page);
      },
      Qt::Key_Escape));
  EXPECT_EQ(0, month.period);
  EXPECT_FALSE(month.days_visible);
  EXPECT_TRUE(days_again.days_visible);
  EXPECT_FALSE(std::filesystem::exists(folder_.UserFile("data.ini")));
}

TEST_F(BasicSettingsTest, AFailedWriteNamesTheFile) {
  std::filesystem::create_directories(folder_.UserFile("data.ini"));  // no file can take its place
  Boxes boxes;
  EXPECT_TRUE(Run([](CStammUmsatzPage&) {}, Qt::Key_Return));
  ASSERT_EQ(1u, boxes.texts.size());
  EXPECT_NE(std::string::npos, boxes.texts[0].find("data.ini"));
}

}  // namespace
}  // namespace options
