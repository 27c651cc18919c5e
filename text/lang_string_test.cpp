/*
 * Checks lookup by number, translation, the language and date-format settings and formatting
 * against the program's own string table. Those settings and the translation table belong to the
 * whole process, so the fixture resets them after each test. Tests of translation first fill the
 * table with LoadSampleTable and then choose a language, since both are needed before LoadString
 * translates.
 */
#include "text/lang_string.h"

#include <gtest/gtest.h>

#include "res/ids/strings.h"
#include "text/string_table.h"

namespace {

// Puts the process-wide language and table back after each test.
class LangStringTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CurrentLanguage(0);
    // Assigning a new object also resets Loaded, which Clear would leave set.
    GetTranslation() = CTranslation();
    SetDateFormatCode(0);
  }

  // The table row of the Abbrechen example, plus the version string's text.
  static void LoadSampleTable() {
    CTranslation& t = GetTranslation();
    // "203" is the text of IDS_VERSION, so loading that number reaches a row of this table.
    t.Columns[0] = {"Speichern", "Abbrechen", "203"};
    t.Columns[1] = {"Opslaan", "Annuleren", "two-o-three"};
    t.Columns[2] = {"Save", "", ""};
    t.Columns[3] = {"Enregistrer", "Annuler"};  // shorter than column 0
    t.Loaded = true;
  }
};

TEST_F(LangStringTest, FindsTextsByNumber) {
  std::string_view text;
  ASSERT_TRUE(text::FindResourceString(IDS_VERSION, &text));
  EXPECT_EQ("203", text);
  text = "kept";
  EXPECT_FALSE(text::FindResourceString(99, &text));
  // The largest possible id sends the search past the last row, where no entry may be read.
  EXPECT_FALSE(text::FindResourceString(0xFFFFFFFFu, &text));
  EXPECT_EQ("kept", text);
  // The generated rows are sorted and unique, which the search relies on.
  for (size_t i = 1; i < text::detail::kStringTableSize; ++i)
    EXPECT_LT(text::detail::kStringTable[i - 1].id, text::detail::kStringTable[i].id);
}

TEST_F(LangStringTest, LoadStringLeavesTheTextAloneWhenMissing) {
  CLangString s("before");
  EXPECT_FALSE(s.LoadString(99));
  EXPECT_EQ("before", s);
  EXPECT_TRUE(s.LoadString(IDS_VERSION));
  EXPECT_EQ("203", s);
  EXPECT_EQ("203", text::LangText(IDS_VERSION));
  EXPECT_EQ("", text::LangText(99));
}

TEST_F(LangStringTest, LanguageZeroNeverTranslates) {
  LoadSampleTable();
  // The table is loaded but the language is still 0, so the first load must give the German text.
  CLangString s;
  ASSERT_TRUE(s.LoadString(IDS_VERSION));
  EXPECT_EQ("203", s);
  CurrentLanguage(1);
  ASSERT_TRUE(s.LoadString(IDS_VERSION));
  EXPECT_EQ("two-o-three", s);
  GetTranslation().Loaded = false;  // a language without a table does not translate
  ASSERT_TRUE(s.LoadString(IDS_VERSION));
  EXPECT_EQ("203", s);
}

TEST_F(LangStringTest, TranslateTakesTheFirstCaseBlindMatch) {
  LoadSampleTable();
  struct Case {
    const char* text;
    int language;
    const char* expected;
  };
  // Languages 6 and -1 lie just outside the columns. "Abbrechen " with its trailing blank finds no
  // row, because the comparison ignores case but not blanks.
  const Case cases[] = {
      {"abbrechen", 1, "Annuleren"}, {"ABBRECHEN", 3, "Annuler"},
      {"Abbrechen", 2, "Abbrechen"},  // empty entry
      {"203", 3, "203"},              // column shorter than column 0
      {"Abbrechen", 0, "Abbrechen"}, {"Abbrechen", 6, "Abbrechen"}, {"Abbrechen", -1, "Abbrechen"},
      {"Unbekannt", 1, "Unbekannt"}, {"Abbrechen ", 1, "Abbrechen "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.language));
    EXPECT_EQ(c.expected, GetTranslation().Translate(c.text, c.language));
  }
  // A second row with the same German text never wins.
  GetTranslation().Columns[0].push_back("Abbrechen");
  // Columns 0 and 1 both held three entries, so each pair of appended texts shares a row: index 3
  // here, index 4 for the umlaut pair.
  GetTranslation().Columns[1].push_back("Later");
  EXPECT_EQ("Annuleren", GetTranslation().Translate("Abbrechen", 1));
  // Umlauts compare without case as well.
  GetTranslation().Columns[0].push_back("\xDC" "bernehmen");
  GetTranslation().Columns[1].push_back("Overnemen");
  // 0xDC and 0xFC are the capital and small u umlaut in Windows-1252. The literals are split
  // because the B and E that follow would otherwise be read as further hex digits.
  EXPECT_EQ("Overnemen", GetTranslation().Translate("\xFC" "BERNEHMEN", 1));
}

TEST_F(LangStringTest, CurrentLanguageTakesOnlyKnownLanguages) {
  EXPECT_EQ(0, CurrentLanguage(-1));
  EXPECT_EQ(3, CurrentLanguage(3));
  // 6 equals kLanguages, the first value refused, so 3 stays current.
  EXPECT_EQ(3, CurrentLanguage(6));
  EXPECT_EQ(3, CurrentLanguage(-1));
  EXPECT_EQ(5, CurrentLanguage(5));
  EXPECT_EQ(0, CurrentLanguage(0));
}

TEST_F(LangStringTest, TableStartsEmptyWithThreeLanguagesOffered) {
  const CTranslation fresh;
  EXPECT_FALSE(fresh.Loaded);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<bool, 6>{true, true, true, false, false, false}), fresh.Available);
}

TEST_F(LangStringTest, DateFormatCodeIsKept) {
  EXPECT_EQ(0, GetDateFormatCode());
  SetDateFormatCode(3);
  EXPECT_EQ(3, GetDateFormatCode());
  // Each code has its pattern text in the table.
  const char* patterns[] = {"dd.mm.yyyy", "dd-mm-yyyy", "dd/mm/yyyy", "mm/dd/yyyy", "mm-dd-yyyy"};
  // This needs the five pattern strings to be numbered consecutively in the order of the codes:
  // code 3 reads IDS_DD_MM_YYYY + 3, "mm/dd/yyyy".
  for (int code = 0; code < 5; ++code) EXPECT_EQ(patterns[code], text::LangText(IDS_DD_MM_YYYY + code));
}

TEST_F(LangStringTest, FormatLangStringLeavesOutAloneWhenMissing) {
  std::string out = "before";
  EXPECT_FALSE(FormatLangString(&out, 99, 1, "x"));
  EXPECT_EQ("before", out);
  EXPECT_TRUE(FormatLangString(&out, IDS_VERSION));
  EXPECT_EQ("203", out);
  EXPECT_TRUE(FormatLangString(&out, IDS_TIME_FORMAT, 9, 5));  // "%02d:%02d Uhr"
  EXPECT_EQ("09:05 Uhr", out);
  LoadSampleTable();
  CurrentLanguage(1);
  // The format string itself is loaded through CLangString, so it is translated before arguments
  // are filled in.
  EXPECT_TRUE(FormatLangString(&out, IDS_VERSION));
  EXPECT_EQ("two-o-three", out);
}

}  // namespace
