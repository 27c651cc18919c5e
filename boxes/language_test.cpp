/*
 * Checks the translation file, the stored settings, the date-format codes and the language dialog
 * against real files in a temporary folder. The language, the date-format code, the translation
 * table, the program folder and the clock are global, so the fixture fixes or restores them around
 * each of its tests. Message boxes and dialogs are answered by handlers that run while the box is
 * open, and the checks on what was shown happen there or on texts collected there.
 */
#include "boxes/language.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>
#include <vector>

#include "boxes/box_answer_test.h"
#include "boxes/message_box.h"
#include "boxes/my_sprache_dlg.h"
#include "controls/bitmap_combo.h"
#include "platform/clock.h"
#include "wnd/qt_text.h"
#include "res/ids/controls.h"
#include "res/ids/dialogs.h"
#include "res/ids/strings.h"
#include "store/paths.h"
#include "tests/support/render_path.h"
#include "text/lang_string.h"

namespace {

class LanguageTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::LocalTime t;
    // Day 15 can't be a month, so a format that swaps day and month shows in the expected texts.
    t.day = 15, t.month = 12, t.year = 2026, t.hour = 12;
    platform::FixClock(t);
    folder_ = store::GetProgramFolder();
  }
  void TearDown() override {
    platform::FixClock(std::nullopt);
    CurrentLanguage(0);
    SetDateFormatCode(0);
    // A default-constructed table replaces the used one, which also resets Loaded and the columns.
    GetTranslation() = CTranslation();
    store::SetProgramFolder(folder_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_.path().toStdString() + "/" + name;
    // Binary mode keeps the line ends as given, so a test can choose between \r\n and \n.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  QTemporaryDir dir_;
  std::string folder_;
};

// Collects the message boxes shown meanwhile, answering each with OK.
struct Boxes {
  Boxes()
      : answerer(IDD_MESSAGE_BOX, [this](CMyMessageBoxDlg& box) {
          texts.push_back(box.Text);
          box.EndDialog(1);
        }) {}
  // Declared before the answerer, whose handler writes to it: members are built in this order and
  // destroyed in reverse, so the list outlives the handler.
  std::vector<std::string> texts;
  boxes_test::DialogAnswerer<CMyMessageBoxDlg> answerer;
};

TEST_F(LanguageTest, TranslationFileFromItsPathOrTheProgramFolder) {
  // The columns are split at #, and the empty one between the two marks keeps its place, which
  // puts "Annuler" in column 3 and not 2. The lookup below uses a small first letter and still has
  // to match.
  const std::string path = Write("nl.txt", "item=Abbrechen#Annuleren##Annuler\r\n");
  EXPECT_TRUE(boxes::LoadTranslation(path));
  EXPECT_TRUE(GetTranslation().Loaded);
  EXPECT_EQ(GetTranslation().Translate("abbrechen", 1), "Annuleren");

  store::SetProgramFolder(dir_.path().toStdString());
  // A fresh table makes sure that the text found below comes from the second load. The bare name
  // must not open from the working directory, or the program folder would go untested.
  GetTranslation() = CTranslation();
  EXPECT_TRUE(boxes::LoadTranslation("nl.txt"));
  EXPECT_EQ(GetTranslation().Columns[3].front(), "Annuler");
}

TEST_F(LanguageTest, AMissingFileShowsTheFileErrorAndKeepsTheGermanTexts) {
  Boxes boxes;
  EXPECT_FALSE(boxes::LoadTranslation("fehlt/uebersetzung.txt"));
  ASSERT_EQ(boxes.texts.size(), 1u);
  // The box names the path as it was passed, not the one below the program folder that was tried
  // second.
  EXPECT_NE(boxes.texts[0].find("fehlt/uebersetzung.txt<br>"), std::string::npos);
  EXPECT_NE(boxes.texts[0].find("Datei nicht gefunden (Fehler Nr.2)"), std::string::npos);
  EXPECT_TRUE(GetTranslation().Columns[0].empty());
  // With a language set but no table filled, the built-in text has to come back.
  CurrentLanguage(2);
  EXPECT_EQ(text::LangText(IDS_APP_TITLE), "Pennaro");
}

TEST_F(LanguageTest, SettingsFallBackToGermanAndWriteTheDateFormatBack) {
  platform::IniFile ini(dir_.path().toStdString() + "/pennaro.ini");
  const boxes::AppProfile profile{&ini, "Pennaro"};
  // The stored language needs a translation file, and the path passed below has none, so the load
  // must show one box and fall back to 0.
  ASSERT_TRUE(ini.Write("Pennaro", "Language", "2"));
  {
    Boxes boxes;
    LoadLanguageSettings(profile, dir_.path().toStdString() + "/fehlt.txt");
    EXPECT_EQ(boxes.texts.size(), 1u);
  }
  EXPECT_EQ(CurrentLanguage(-1), 0);
  std::string written;
  ASSERT_TRUE(ini.Read("Pennaro", "DateFormat", &written));
  // The locale's code depends on the machine, so the written value is compared with the code in
  // use and not with a fixed number.
  EXPECT_EQ(written, std::to_string(GetDateFormatCode()));

  const std::string path = Write("en.txt", "item=Pennaro#Pennaro NL#Pennaro EN\n");
  ASSERT_TRUE(ini.Write("Pennaro", "DateFormat", "3"));
  // The profile still holds language 2, because the fallback above did not overwrite it. This time
  // the file exists and the language goes from 0 to 2, hence true.
  EXPECT_TRUE(LoadLanguageSettings(profile, path));
  EXPECT_EQ(CurrentLanguage(-1), 2);
  EXPECT_EQ(GetDateFormatCode(), 3);
  EXPECT_EQ(text::LangText(IDS_APP_TITLE), "Pennaro EN");
  EXPECT_FALSE(LoadLanguageSettings(profile, path));  // nothing changed

  // Both values differ from the 2 and 3 in the profile, so reading 1 and 4 back proves that the
  // save wrote them.
  CurrentLanguage(1);
  SetDateFormatCode(4);
  SaveLanguageSettings(profile);
  ASSERT_TRUE(ini.Read("Pennaro", "Language", &written));
  EXPECT_EQ(written, "1");
  ASSERT_TRUE(ini.Read("Pennaro", "DateFormat", &written));
  EXPECT_EQ(written, "4");
}

TEST(LocaleDateFormat, ShortPatternsGiveTheirCode) {
  struct Case {
    const char* pattern;
    bool ok;
    int code;
  };
  // Besides the plain patterns, the cases cover a year in front, which counts as day first, month
  // first with dots, which falls to 0, and a pattern that is too short.
  const Case cases[] = {
      {"M/d/yyyy", true, 3}, {"dd.MM.yyyy", true, 0}, {"yyyy-MM-dd", true, 1}, {"dd/MM/yy", true, 2},
      {"MM-dd-yyyy", true, 4}, {"d-M-yy", true, 1},  {"MM.dd.yy", true, 0},   {"yy", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    int code = 0;
    EXPECT_EQ(boxes::DateFormatCodeOfPattern(c.pattern, &code), c.ok);
    // A rejected pattern leaves the code untouched, so there is nothing to compare.
    if (c.ok) {
      EXPECT_EQ(code, c.code);
    }
  }
}

std::vector<std::string> ComboTexts(QComboBox* combo) {
  std::vector<std::string> texts;
  for (int i = 0; i < combo->count(); ++i) texts.push_back(wnd::FromQString(combo->itemText(i)));
  return texts;
}

TEST_F(LanguageTest, TheDialogOffersTheAvailableLanguagesAndTodaysDateInEachFormat) {
  platform::IniFile ini(dir_.path().toStdString() + "/pennaro.ini");
  const boxes::AppProfile profile{&ini, "Pennaro"};
  const std::string path = Write("sprachen.txt", "item=Pennaro#Pennaro NL#Pennaro EN\n");
  {
  // The inner block ends this handler's life before the second one for the same dialog is set up.
  boxes_test::DialogAnswerer<CMySpracheDlg> answer(IDD_LANGUAGE, [&](CMySpracheDlg& dlg) {
    auto* languages = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_LANGUAGE_COMBO));
    auto* formats = qobject_cast<QComboBox*>(dlg.GetDlgItem(IDC_DATE_FORMAT_COMBO));
    ASSERT_TRUE(languages && formats);
    EXPECT_EQ(ComboTexts(languages), (std::vector<std::string>{"Deutsch", "Nederlands", "English"}));
    auto* combo = dlg.GetControl<controls::CBitmapCombo>(IDC_LANGUAGE_COMBO);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Images.Count(), 6);
    // Row, value and icon agree here only because no language is left out of the list.
    for (int i = 0; i < languages->count(); ++i) {
      EXPECT_EQ(combo->GetItemValue(i), uint32_t(i));
      EXPECT_EQ(combo->GetItemIcon(i), i);
    }
    EXPECT_EQ(ComboTexts(formats),
              (std::vector<std::string>{"15.12.2026 (dd.mm.yyyy)", "15-12-2026 (dd-mm-yyyy)", "15/12/2026 (dd/mm/yyyy)",
                                        "12/15/2026 (mm/dd/yyyy)", "12-15-2026 (mm-dd-yyyy)"}));
    EXPECT_EQ(languages->currentIndex(), 0);
    EXPECT_EQ(formats->currentIndex(), 0);
    QImage shot(dlg.widget()->size(), QImage::Format_ARGB32);
    dlg.widget()->render(&shot);
    shot.save(QString::fromStdString(testsupport::RenderPath("language_dialog")));
    // The white background the dialog asks for, and the pictures beside the
    // combos.
    EXPECT_EQ(shot.pixel(dlg.ContentRect.left + 3, dlg.ContentRect.bottom - 3) & 0xFFFFFF, 0xFFFFFFu);
    const QWidget* flag_combo = dlg.GetDlgItem(IDC_LANGUAGE_COMBO);
    int ink = 0;
    // The window is 36 by 30 pixels to the left of the combo, 1080 in all; each pixel with a grey
    // value below 160 counts one, and more than 150 of them must be dark for a picture to be
    // there.
    for (int y = flag_combo->y() - 6; y < flag_combo->y() + 24; ++y)
      for (int x = dlg.ContentRect.left + 8; x < dlg.ContentRect.left + 44; ++x) ink += qGray(shot.pixel(x, y)) < 160;
    EXPECT_GT(ink, 150);
    // Row 2 carries language 2 and row 3 is date-format code 3, which are the values expected
    // after OK.
    languages->setCurrentIndex(2);
    formats->setCurrentIndex(3);
    QTest::mouseClick(dlg.GetDlgItem(wnd::IDOK), Qt::LeftButton);
  });
  EXPECT_TRUE(ChooseLanguage(profile, path, nullptr));
  EXPECT_EQ(answer.seen(), 1);
  EXPECT_EQ(CurrentLanguage(-1), 2);
  EXPECT_EQ(GetDateFormatCode(), 3);
  // The translated title shows that the choice was also loaded from the file, not just stored.
  EXPECT_EQ(text::LangText(IDS_APP_TITLE), "Pennaro EN");
  std::string written;
  ASSERT_TRUE(ini.Read("Pennaro", "Language", &written));
  EXPECT_EQ(written, "2");
  }

  boxes_test::DialogAnswerer<CMySpracheDlg> cancel(IDD_LANGUAGE, [&](CMySpracheDlg& dlg) {
    QTest::keyClick(dlg.widget(), Qt::Key_Escape);
  });
  // Cancelling must return false and leave the language chosen before.
  EXPECT_FALSE(ChooseLanguage(profile, path, nullptr));
  EXPECT_EQ(CurrentLanguage(-1), 2);
}

}  // namespace
