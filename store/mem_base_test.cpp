/*
 * Checks the memory set first on its own, then together with the file classes that keep an index.
 * The CMemBase tests fill a set and read the slots back by number, by search and by walk, or
 * through a file on disk. The MemoryIndexTest cases use a scratch folder and compare what a
 * CTestFile holds in memory, or in its .idx file, with the records written. Several steps build on
 * the slots left by earlier ones, so their order matters.
 */
#include "store/mem_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/fake_store_ui.h"
#include "store/index_base.h"
#include "store/query.h"
#include "store/record_test_support.h"

namespace store {
namespace {

TEST(MemBase, AddFindWalkAndStop) {
  CMemBase set;
  CTestRecord r;
  for (int32_t n : {10, 20, 30}) {
    r.Nummer = n;
    r.Extern = n + 1;
    r.Wert = n * 2;
    ASSERT_TRUE(set.Add(r));
    // 10, 20 and 30 must land in slots 0, 1 and 2, which Add reports through Dnr.
    EXPECT_EQ(n / 10 - 1, r.Dnr);
  }
  EXPECT_EQ(static_cast<int32_t>(CTestRecord::kSize), set.GetRecordSize());
  EXPECT_EQ(3, set.GetCount());
  // These values must survive in r, while the stored copy gets slot 3 and Belegt 1; the walk below
  // finds it there.
  r.Dnr = 7;
  r.Belegt = 0;
  r.Nummer = 40;
  ASSERT_TRUE(set.AddCopy(r));
  EXPECT_EQ(7, r.Dnr);
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ(4, set.GetCount());

  // Slot 1 becomes free.
  CTestRecord second;
  ASSERT_TRUE(set.ReadAt(second, 1));
  second.Belegt = 0;
  // ReadAt set Dnr to 1, so this goes back to the same slot and the count stays 4.
  ASSERT_TRUE(set.WriteAt(second));

  CTestRecord found;
  ASSERT_TRUE(set.FindByNummer(30, found));
  EXPECT_EQ(2, found.Dnr);
  EXPECT_EQ(60, found.Wert);
  EXPECT_FALSE(set.FindByNummer(20, &found));  // free slots are not found
  EXPECT_TRUE(set.FindByExtern(11, nullptr));
  EXPECT_TRUE(set.Find(30, 31, nullptr));
  // Both keys exist, but in different slots: Extern 11 belongs to Nummer 10. A match needs both in
  // one slot.
  EXPECT_FALSE(set.Find(30, 11, nullptr));

  std::vector<int32_t> walk;
  CTestRecord w;
  while (set.Next(w)) walk.push_back(w.Dnr);
  EXPECT_EQ((std::vector<int32_t>{0, 2, 3}), walk);
  ASSERT_TRUE(set.Next(w));  // starts again
  EXPECT_EQ(0, w.Dnr);
  // The stop uses up one call, which returns false and rewinds; the call after it starts at slot
  // 0.
  set.StopIteration();
  EXPECT_FALSE(set.Next(w));
  ASSERT_TRUE(set.Next(w));
  EXPECT_EQ(0, w.Dnr);

  // Four slots are numbered 0 to 3, so 4 is the first one past the end.
  EXPECT_FALSE(set.ReadAt(w, 4));
  EXPECT_FALSE(set.Add(nullptr));
}

TEST(MemBase, RecordSizeIsMeasuredWithTheProbeCapacity) {
  CMemBase set;
  set.SetMaxRecordSize(60);  // smaller than the record: the fields that do not fit are lost
  CTestRecord r;
  r.Wert = 5;
  r.SetName("kurz");
  ASSERT_TRUE(set.Add(r));
  // The fields that fit take 57 of the 60 bytes, and that length becomes the slot size for good.
  EXPECT_EQ(57, set.GetRecordSize());
  CTestRecord back;
  // A value other than the stored 5, so the check below proves that Wert came from the slot.
  back.Wert = 9;
  ASSERT_TRUE(set.ReadAt(back, 0));
  EXPECT_EQ("kurz", back.GetName());
  EXPECT_EQ(5, back.Wert);
  EXPECT_TRUE(back.Datum.IsEmpty());
}

TEST(MemBase, SaveAndLoadGiveBackTheSameSlots) {
  testsupport::ScratchDir dir;
  const std::string path = (dir.path() / "items.dat").string();
  CMemBase set;
  CTestRecord r;
  for (int32_t n = 1; n <= 2000; ++n) {  // more than one 30000-byte block
    r.Nummer = n;
    ASSERT_TRUE(set.Add(r));
  }
  ASSERT_TRUE(set.SaveToFile(path));
  EXPECT_EQ(2000u * CTestRecord::kSize, std::filesystem::file_size(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  CMemBase loaded;
  CTestRecord proto;
  // Loading does not set a record size, and GetCount would return 0 without one.
  loaded.SetRecordSize(proto);
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(2000, loaded.GetCount());
  // Numbering began at 1, so the last slot, 1999, holds Nummer 2000.
  ASSERT_TRUE(loaded.ReadAt(r, 1999));
  EXPECT_EQ(2000, r.Nummer);

  EXPECT_FALSE(loaded.LoadFromFile((dir.path() / "missing.dat").string()));
  EXPECT_EQ(0, loaded.GetCount());
  EXPECT_FALSE(set.SaveToFile((dir.path() / "no" / "such.dat").string()));
}

// Each test gets its own folder and UI object, so no files carry over between tests.
class MemoryIndexTest : public ::testing::Test {
 protected:
  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
};

TEST_F(MemoryIndexTest, EntriesGrowSlotBySlotOnly) {
  CTestFile file;
  file.SetMemoryIndex(true);
  CTestRecord r(&file);
  for (int32_t i = 0; i < 3; ++i) {
    r.Dnr = i;
    r.Belegt = 1;
    r.Nummer = 10 + i;
    ASSERT_TRUE(file.UpdateMemoryIndex(r));
  }
  // With three entries the next free place is 3; taking 5 would leave 3 and 4 undefined, so it is
  // refused.
  r.Dnr = 5;
  EXPECT_FALSE(file.UpdateMemoryIndex(r));
  r.Dnr = 3;
  // The slot is next in line and accepted, but a free record is entered as 0, not as its Nummer
  // 12.
  r.Belegt = 0;
  EXPECT_TRUE(file.UpdateMemoryIndex(r));
  r.Dnr = 100000;
  EXPECT_FALSE(file.UpdateMemoryIndex(r));
  EXPECT_EQ((std::vector<int32_t>{10, 11, 12, 0}), file.GetMemoryIndex());
  file.SetMemoryIndex(false);
  EXPECT_TRUE(file.GetMemoryIndex().empty());
  EXPECT_FALSE(file.UpdateMemoryIndex(r));
}

TEST_F(MemoryIndexTest, FindUsesTheIndexAndCorrectsAStaleEntry) {
  CTestFile file;
  file.SetMemoryIndex(true);
  CTestRecord r(&file);
  for (int32_t n = 1; n <= 3; ++n) {
    r.Wert = n;
    ASSERT_TRUE(file.AppendRecord(r));
  }
  EXPECT_TRUE(file.IsMemoryIndexComplete());
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), file.GetMemoryIndex());
  // Another writer renumbers slot 1 behind this object's back.
  {
    // A second object on the same file, so the index held by the first still says 2 for slot 1.
    CTestFile other;
    CTestRecord o(&other);
    ASSERT_TRUE(other.ReadRecord(1, o));
    o.Nummer = 9;
    ASSERT_TRUE(other.WriteRecord(o));
  }
  CTestRecord found(&file);
  // The index points to slot 1, but the record there now has 9. The search must fail and also put
  // 9 into the entry, which lets the next search succeed.
  EXPECT_FALSE(file.FindByNummer(2, found));
  EXPECT_EQ(9, file.GetMemoryIndex()[1]);
  ASSERT_TRUE(file.FindByNummer(9, found));
  EXPECT_EQ(1, found.Dnr);
  file.Reset();
  EXPECT_TRUE(file.GetMemoryIndex().empty());
}

TEST_F(MemoryIndexTest, IndexFileMirrorsTheCommonPart) {
  CTestFile file("konten.dat");
  file.SetUsesIndexFile(true);
  EXPECT_EQ("konten.idx", file.GetIndexFileName());
  CTestRecord r(&file);
  for (const char* name : {"Giro", "Sparbuch", "Depot"}) {
    r.SetName(name);
    r.Typ = 2;
    ASSERT_TRUE(file.AppendRecord(r));
  }
  // One 53-byte entry for each of the three records, 159 bytes in all.
  EXPECT_EQ(3u * 53u, folder_.ReadBytes("konten.idx").size());
  CMemBase set;
  CQuery query;
  query.AddInt(2, 2);
  ASSERT_TRUE(r.LoadIndex(set, &query));
  // Typ is 2 in all three records, yet one entry is expected: the one with Nummer 2.
  ASSERT_EQ(1, set.GetCount());
  CDataSet entry;
  ASSERT_TRUE(set.ReadAt(entry, 0));
  EXPECT_EQ("Sparbuch", entry.GetName());
  EXPECT_EQ(2, entry.Nummer);
  CTestRecord found(&file);
  ASSERT_TRUE(file.FindByNummer(3, found));
  EXPECT_EQ("Depot", found.GetName());
  EXPECT_FALSE(file.FindByNummer(4, found));
  int32_t n = 0, e = 1, s = 0;
  // Numbers 1 to 3 are taken, so 4 comes next, both as the result and in n.
  EXPECT_EQ(4, file.GetNextNumbers(n, e, s));
  EXPECT_EQ(4, n);

  ASSERT_TRUE(found.Delete(-1));
  CTestRecord p(&file);
  // Compact reports the one slot it removed, and data and index must shrink together, to 2 records
  // and 106 bytes.
  EXPECT_EQ(1, file.Compact(p));
  EXPECT_EQ(2, file.GetCount());
  EXPECT_EQ(2u * 53u, folder_.ReadBytes("konten.idx").size());
  ASSERT_TRUE(file.Erase());
  EXPECT_FALSE(std::filesystem::exists(folder_.DataPath("konten.dat")));
  EXPECT_EQ(0u, folder_.ReadBytes("konten.idx").size());  // the index object holds it open: emptied
}

}  // namespace
}  // namespace store
