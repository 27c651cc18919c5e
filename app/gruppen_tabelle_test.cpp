#include "app/gruppen_tabelle.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/testdata.h"

namespace app {
namespace {

std::string PathIn(const testsupport::ScratchDir& dir) { return (dir.path() / "gruppen.txt").string(); }

std::string ReadAll(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, &text);
  return text;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

TEST(GruppenTabelle, MissingFileGivesDefaultsAndWritesNothing) {
  testsupport::ScratchDir dir;
  CGruppenTabelle t(PathIn(dir));
  ASSERT_TRUE(t.Load());
  struct Row {
    int slot;
    const char* name;
    int symbol;
    GroupType type;
    int parent;
  };
  const Row rows[] = {{0, "Einnahmen", 8, GroupType::kIncome, -1},      {1, "Gehalt", 57, GroupType::kIncome, 0},
                      {2, "Kindergeld", 56, GroupType::kIncome, 0},     {3, "Wohnung/Haus", 17, GroupType::kExpense, -1},
                      {4, "Miete", 40, GroupType::kExpense, 3},         {5, "Strom", 12, GroupType::kExpense, 3},
                      {6, "Heizung/Wasser", 39, GroupType::kExpense, 3}, {7, "Telefon", 73, GroupType::kExpense, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.name, t.GetName(r.slot));
    EXPECT_EQ(r.symbol, t.GetSymbol(r.slot));
    EXPECT_EQ(r.type, t.GetType(r.slot));
    EXPECT_EQ(r.parent, t.GetParent(r.slot));
    EXPECT_EQ(0, t.GetVatFlag(r.slot));
    EXPECT_EQ(0, t.GetVatRate(r.slot));
  }
  for (int i = 8; i < kGroupSlots; ++i) EXPECT_FALSE(t.IsUsed(i)) << i;
  EXPECT_FALSE(std::filesystem::exists(PathIn(dir)));

  int order[kGroupSlots];
  ASSERT_EQ(8, t.GetDisplayOrder(order));
  const int expected[] = {0, 1, 2, 3, 6, 4, 5, 7};  // Einnahmen: Gehalt, Kindergeld; Wohnung/Haus: Heizung, Miete, ...
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], order[i]) << i;
  EXPECT_EQ(-1, order[8]);
}

TEST(GruppenTabelle, SaveWritesThreeHundredCrLfLinesAndReadsBack) {
  testsupport::ScratchDir dir;
  CGruppenTabelle t(PathIn(dir));
  t.Load();
  t.SetName(9, "Auto;Bahn\r\n");
  t.SetSymbol(9, 5);
  t.SetType(9, GroupType::kExpense);
  t.SetVatFlag(9, 1);
  t.SetVatRate(9, 1900);
  ASSERT_TRUE(t.Save());
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(PathIn(dir), &text));
  int lines = 0;
  for (size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos; p += 2) ++lines;
  EXPECT_EQ(300, lines);
  EXPECT_EQ(0u, text.find("8;Einnahmen;0;0;0;-1\r\n57;Gehalt;0;0;0;0\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\n5;AutoBahn;1;1;1900;-1\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\n-1;;0;0;0;-1\r\n"));

  CGruppenTabelle back(PathIn(dir));
  ASSERT_TRUE(back.Load());
  EXPECT_EQ("AutoBahn", back.GetName(9));
  EXPECT_EQ(1900, back.GetVatRate(9));
  EXPECT_EQ(back.Format(), t.Format());
}

TEST(GruppenTabelle, DamagedLinesLoadWhatIsReadable) {
  testsupport::ScratchDir dir;
  std::string text =
      "  3;Haus;1;0;0  \r\n"       // five parts: parent -1, blanks trimmed
      "\r\n"                       // empty line: slot stays empty but counts
      "x;Sport;y;1;abc;z\n"        // non-numeric parts read as 0; LF alone ends a line
      "7\r\n"                      // one part: empty name
      "4;Kino;1;0;0;0;9;9\r\n"     // extra parts ignored
      "99999999999;Lang;2;0;0;0\r\n";  // a number out of range reads as 0
  for (int i = 6; i < 305; ++i) text += std::to_string(i) + ";G" + std::to_string(i) + ";0;0;0;-1\r\n";
  WriteText(PathIn(dir), text);
  CGruppenTabelle t(PathIn(dir));
  ASSERT_TRUE(t.Load());
  EXPECT_EQ("Haus", t.GetName(0));
  EXPECT_EQ(3, t.GetSymbol(0));
  EXPECT_EQ(-1, t.GetParent(0));
  EXPECT_FALSE(t.IsUsed(1));
  EXPECT_EQ(0, t.GetSymbol(1));  // an empty part is 0, as any non-numeric part
  EXPECT_EQ("Sport", t.GetName(2));
  EXPECT_EQ(0, t.GetSymbol(2));
  EXPECT_EQ(GroupType::kIncome, t.GetType(2));
  EXPECT_EQ(1, t.GetVatFlag(2));
  EXPECT_EQ(0, t.GetParent(2));
  EXPECT_FALSE(t.IsUsed(3));
  EXPECT_EQ(-1, t.GetParent(3));
  EXPECT_EQ("Kino", t.GetName(4));
  EXPECT_EQ(0, t.GetParent(4));
  EXPECT_EQ(0, t.GetSymbol(5));
  EXPECT_EQ("G299", t.GetName(299));  // line 300 is the last one read
  EXPECT_EQ("", t.GetName(300));
}

TEST(GruppenTabelle, EmptyFileIsAnEmptyTable) {
  testsupport::ScratchDir dir;
  WriteText(PathIn(dir), "");
  CGruppenTabelle t(PathIn(dir));
  ASSERT_TRUE(t.Load());
  for (int i = 0; i < kGroupSlots; ++i) ASSERT_FALSE(t.IsUsed(i)) << i;
}

// The empty table of a file that could not be read says why and is never
// saved over the file, whatever is put into it.
TEST(GruppenTabelle, UnreadableFileGivesEmptySlotsAndFalseAndIsNotSaved) {
  testsupport::ScratchDir dir;
  std::filesystem::create_directory(PathIn(dir));  // a folder in place of the file
  CGruppenTabelle t(PathIn(dir));
  EXPECT_FALSE(t.Load());
  EXPECT_FALSE(t.IsUsed(0));
  platform::FileError loaded, saved;
  ASSERT_TRUE(t.LoadFailed(&loaded));
  EXPECT_EQ(platform::kFileAccessDenied, loaded.cause);
  EXPECT_EQ(PathIn(dir), loaded.path);
  t.SetDefaults();
  EXPECT_FALSE(t.Save(&saved));
  EXPECT_EQ(loaded.cause, saved.cause);
  EXPECT_TRUE(std::filesystem::is_directory(PathIn(dir)));
  // Once it reads, the table is its own again.
  std::filesystem::remove(PathIn(dir));
  EXPECT_TRUE(t.Load());
  EXPECT_FALSE(t.LoadFailed());
  EXPECT_TRUE(t.Save());
}

// A file that may be replaced but not read (mode 0200, as the ordinary user
// meets it): the table loads none of it and is not saved over it, though the
// folder would let a save replace it.
TEST(GruppenTabelle, AFileThatMayBeReplacedButNotReadIsNotSavedOver) {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const std::string stored = "21;Haushalt;1;0;0;-1\r\n";
  WriteText(PathIn(dir), stored);
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  ASSERT_EQ(0, ::chmod(PathIn(dir).c_str(), 0200));
  const std::string faults = testsupport::RunAsOrdinaryUser(60, [&] {
    std::string found;
    CGruppenTabelle t(PathIn(dir));
    platform::FileError loaded, saved;
    if (t.Load() || t.IsUsed(0) || !t.LoadFailed(&loaded)) found += "the table was loaded\n";
    if (loaded.cause != platform::kFileAccessDenied || loaded.path != PathIn(dir)) found += "the load's error\n";
    t.SetDefaults();
    if (t.Save(&saved) || saved.cause != loaded.cause) found += "the table was saved\n";
    return found;
  });
  EXPECT_EQ("", faults);
  ASSERT_EQ(0, ::chmod(PathIn(dir).c_str(), 0600));
  EXPECT_EQ(stored, ReadAll(PathIn(dir)));
}

TEST(GruppenTabelle, FailedSaveIsReported) {
  testsupport::ScratchDir dir;
  CGruppenTabelle missing_folder((dir.path() / "nofolder" / "gruppen.txt").string());
  missing_folder.SetDefaults();
  EXPECT_FALSE(missing_folder.Save());

  // A target that cannot be replaced: false, and no temporary file left.
  const std::filesystem::path blocked = dir.path() / "blocked";
  std::filesystem::create_directories(blocked / "gruppen.txt" / "inner");
  CGruppenTabelle on_folder((blocked / "gruppen.txt").string());
  on_folder.SetDefaults();
  EXPECT_FALSE(on_folder.Save());
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(blocked)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(1, entries);
}

TEST(GruppenTabelle, FailedSaveKeepsTheOldFile) {
  testsupport::ScratchDir dir;
  CGruppenTabelle t(PathIn(dir));
  t.Load();
  t.SetName(21, "Haushalt");
  ASSERT_TRUE(t.Save());
  const std::string before = ReadAll(PathIn(dir));
  ASSERT_GT(before.size(), 10u);
  t.SetName(20, "Neu");
  bool saved = true;
  {
    // The write fails half-way, whoever runs the test.
    testsupport::FileSizeLimit limit(before.size() / 2);
    ASSERT_TRUE(limit.IsSet());
    saved = t.Save();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(before, ReadAll(PathIn(dir)));
  CGruppenTabelle back(PathIn(dir));
  back.Load();
  EXPECT_FALSE(back.IsUsed(20));
}

TEST(GruppenTabelle, OutOfRangeSlotsAreEmptyAndIgnored) {
  CGruppenTabelle t("");
  for (int slot : {-1, 300, 100000}) {
    SCOPED_TRACE(slot);
    t.SetName(slot, "X");
    t.SetSymbol(slot, 4);
    EXPECT_FALSE(t.IsUsed(slot));
    EXPECT_EQ(-1, t.GetSymbol(slot));
    EXPECT_EQ(-1, t.GetParent(slot));
    EXPECT_EQ(GroupType::kIncome, t.GetType(slot));
  }
}

TEST(GruppenTabelle, DisplayOrderByNameWithSubGroups) {
  CGruppenTabelle t("");
  auto add = [&t](int slot, const char* name, int parent) {
    t.SetName(slot, name);
    t.SetParent(slot, parent);
  };
  add(0, "b", -1);
  add(1, "A", -1);
  add(2, "c", -1);
  add(3, "zz", 0);
  add(4, "Aa", 0);
  add(5, "x", 2);
  add(6, "orphan", 9);   // parent not in use: left out
  add(7, "b", -1);       // equal name keeps slot order
  add(8, "\xE4tzend", 1);  // ätzend sorts by its folded byte, after Z
  add(9, "Zug", 1);
  int order[kGroupSlots];
  const int n = t.GetDisplayOrder(order);
  const std::vector<int> expected = {1, 9, 8, 0, 4, 3, 7, 2, 5};
  ASSERT_EQ(static_cast<int>(expected.size()), n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(expected[i], order[i]) << i;
  EXPECT_EQ(-1, order[n]);

  CGruppenTabelle empty("");
  EXPECT_EQ(0, empty.GetDisplayOrder(order));
  EXPECT_EQ(-1, order[0]);
}

}  // namespace
}  // namespace app
