/*
 * Tests the settings accessors against a real "data.ini" in a test user's folder. Defaults are
 * read with no settings written, clamping with raw lines put into the file, and writes by reading
 * back through a second object. The last test pins the fixed column table, which needs no file
 * content.
 */
#include "app/user_global_daten.h"

#include <gtest/gtest.h>

#include "app/test_user_folder.h"

namespace app {
namespace {

class UserGlobalDatenTest : public ::testing::Test {
 protected:
  // Puts the lines under the section header directly, so a test can store values that the writers
  // would not produce.
  void WriteRaw(const std::string& lines) { TestUserFolder::WritePath(folder_.UserFile("data.ini"), "[GLOBAL]\r\n" + lines); }
  TestUserFolder folder_;
};

TEST_F(UserGlobalDatenTest, DefaultsWithoutAFile) {
  CUserGlobalDaten s;
  for (int i = 0; i < kListColumns; ++i) {
    SCOPED_TRACE(i);
    // Shown by default are the date, the category, the payer with purpose, and the amount.
    EXPECT_EQ((i == 1 || i == 2 || i == 3 || i == 7) ? 1 : 0, s.GetListColumn(i));
  }
  EXPECT_EQ(1, s.GetListPeriodMode());
  EXPECT_EQ(30, s.GetListDays());
  EXPECT_EQ(2, s.GetListRowLines());
  EXPECT_EQ("", s.GetSearchText());
  EXPECT_EQ(0, s.GetSearchAmount());
  EXPECT_EQ(-1, GetActiveAccount());
  EXPECT_EQ(3, GetLastReport());
  EXPECT_EQ(1, GetSammelNr());
  EXPECT_EQ(folder_.UserFile("data.ini"), s.GetIniPath());
}

TEST_F(UserGlobalDatenTest, ValuesOutOfRangeAreClamped) {
  struct Case {
    const char* line;
    // A plain function pointer is enough, as the lambdas capture nothing; each makes its own
    // object.
    int32_t (*read)();
    int32_t expected;
  };
  // "abc" gives 2 whether it is read as 0 and clamped or replaced by the default, so that row does
  // not tell the two apart. The empty ANZEIGETAGE does: 0 would be clamped to 1, so 30 must be the
  // default. The lower-case "umsatzfeld1" shows that keys match in either case, since column 1
  // would otherwise be shown.
  const Case cases[] = {
      {"UMSATZZEILEN=9", [] { return CUserGlobalDaten().GetListRowLines(); }, 4},
      {"UMSATZZEILEN=1", [] { return CUserGlobalDaten().GetListRowLines(); }, 2},
      {"UMSATZZEILEN=3", [] { return CUserGlobalDaten().GetListRowLines(); }, 3},
      {"UMSATZZEILEN=abc", [] { return CUserGlobalDaten().GetListRowLines(); }, 2},
      {"UMSATZANZEIGE=7", [] { return CUserGlobalDaten().GetListPeriodMode(); }, 1},
      {"UMSATZANZEIGE=-3", [] { return CUserGlobalDaten().GetListPeriodMode(); }, 0},
      {"ANZEIGETAGE=-5", [] { return CUserGlobalDaten().GetListDays(); }, 1},
      {"ANZEIGETAGE=", [] { return CUserGlobalDaten().GetListDays(); }, 30},
      {"UmsatzFeld0=5", [] { return CUserGlobalDaten().GetListColumn(0); }, 1},
      {"umsatzfeld1=0", [] { return CUserGlobalDaten().GetListColumn(1); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteRaw(std::string(c.line) + "\r\n");
    EXPECT_EQ(c.expected, c.read());
  }
}

TEST_F(UserGlobalDatenTest, WritesReadBackAndKeepOtherKeys) {
  // A key none of the writers below touches; it must survive their replacing the file.
  WriteRaw("BerichtName1=Haushalt\r\n");
  CUserGlobalDaten s;
  // Columns 0 and 7 are set against their defaults (hidden and shown), so a lost write would be
  // noticed.
  EXPECT_TRUE(s.WriteListColumn(0, 1));
  EXPECT_TRUE(s.WriteListColumn(7, 0));
  EXPECT_TRUE(s.WriteListRowLines(3));
  EXPECT_TRUE(s.WriteSearchText("Miete\r\nJuni"));
  EXPECT_TRUE(s.WriteSearchAmount(-1250));
  EXPECT_TRUE(WriteActiveAccount(4));
  EXPECT_TRUE(SetSammelNr(12));
  // Columns run from 0 to 8, so 9 is refused before the table is read.
  EXPECT_FALSE(s.WriteListColumn(9, 1));
  CUserGlobalDaten r;
  EXPECT_EQ(1, r.GetListColumn(0));
  EXPECT_EQ(0, r.GetListColumn(7));
  EXPECT_EQ(3, r.GetListRowLines());
  EXPECT_EQ("MieteJuni", r.GetSearchText());  // CR and LF never enter a value
  EXPECT_EQ(-1250, r.GetSearchAmount());
  EXPECT_EQ(4, GetActiveAccount());
  EXPECT_EQ(12, GetSammelNr());
  EXPECT_EQ("Haushalt", r.GetString("BerichtName1", ""));
}

TEST_F(UserGlobalDatenTest, ColumnTable) {
  const char* titles[] = {"Buchungscode", "Datum", "Rubrik", "Auftraggeber/Verwendung", "Bankverb. Auftrag.",
                          "Notiz", "Buchungstext", "Betrag", "Eigenes Konto"};
  const store::ColumnType sort[] = {store::kColNumberAsc, store::kColDateDesc, store::kColText, store::kColText,
                                     store::kColText,      store::kColText,     store::kColText, store::kColNumberAsc,
                                     store::kColText};
  for (int i = 0; i < kListColumns; ++i) {
    SCOPED_TRACE(i);
    // The title is a std::string, so this compares the text, not pointers.
    EXPECT_EQ(titles[i], CUserGlobalDaten::GetListColumnTitle(i));
    EXPECT_EQ(i == 7 ? 1 : 0, CUserGlobalDaten::GetListColumnFormat(i));
    EXPECT_EQ(sort[i], CUserGlobalDaten::GetListColumnSortType(i));
    // The stored key of column i is "UmsatzFeld" and i, whatever order the table is edited in.
    EXPECT_EQ("UmsatzFeld" + std::to_string(i), kUmsatzColumns[i].key);
  }
}

}  // namespace
}  // namespace app
