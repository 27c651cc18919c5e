/*
 * Checks how a record file hands out numbers and slots: the next free numbers, appends, finds by
 * number, compaction, truncation and erasing. Tests fill a file slot by slot, run one operation
 * and compare the numbers, slots and count it leaves, in several cases also that no open is left
 * behind. Subclasses that refuse chosen locks stand in for another process, so that a failed walk
 * can be told from a finished one. The last test covers the message queued when a file is given
 * the wrong record size.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "store/base.h"
#include "store/fake_store_ui.h"
#include "store/record_test_support.h"

namespace store {
namespace {

// One slot as it goes to disk. With belegt 0 the slot is free but still holds its numbers, which
// the numbering cases depend on.
struct Slot {
  int belegt;
  int nummer;
  int ext;
};

class NumberingTest : public ::testing::Test {
 protected:
  // Writes the slots in list order from slot 0. Wert is ten times Nummer, so a test can see
  // whether the rest of a record came along with its key.
  void Fill(CBase& file, std::initializer_list<Slot> slots) {
    int32_t dnr = 0;
    for (const Slot& s : slots) {
      CTestRecord r(&file);
      r.Belegt = s.belegt;
      r.Nummer = s.nummer;
      r.Extern = s.ext;
      r.Wert = s.nummer * 10;
      r.Dnr = dnr++;
      ASSERT_TRUE(file.WriteRecord(r));
    }
  }
  // Iterate with false skips free slots and returns false at the end. It also returns false when
  // the walk fails, so a short list alone does not prove a short file.
  std::vector<int32_t> UsedNumbers(CBase& file) {
    std::vector<int32_t> numbers;
    CTestRecord r(&file);
    while (file.Iterate(r, nullptr, false)) numbers.push_back(r.Nummer);
    return numbers;
  }

  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
};

TEST_F(NumberingTest, NextNumbersFromTheWholeFile) {
  // start is the lowest Extern wanted; nummer, ext and slot are the expected results. Without a
  // free slot, the slot equals the count, one past the last record.
  struct Case {
    const char* what;
    std::initializer_list<Slot> slots;
    int start;
    int nummer, ext, slot;
  };
  // Nummer is the highest one in the file plus one, but at least the count plus one: three records
  // all numbered 1 give 4, not 2. The 30000000 is left out of the highest, so one such record
  // gives 2. Extern is the first value not taken from start upwards, with 0 giving the same as 1:
  // with 1, 2 and 4 taken, start 1 gives 3 and start 4 gives 5.
  const Case kCases[] = {
      {"empty file", {}, 0, 1, 1, 0},
      {"empty file, start 5", {}, 5, 1, 5, 0},
      {"free slots count too", {{1, 5, 0}, {0, 9, 0}, {1, 2, 0}}, 1, 10, 1, 1},
      {"unnumbered range", {{1, 30000000, 0}}, 1, 2, 1, 1},
      {"at least the count plus one", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 1, 4, 1, 3},
      {"extern 1 2 4, start 1", {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}}, 1, 4, 3, 3},
      {"extern 1 2 4, start 0", {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}}, 0, 4, 3, 3},
      {"extern 1 2 4, start 4", {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}}, 4, 4, 5, 3},
      {"extern 1 2 4, start 7", {{1, 1, 1}, {1, 2, 2}, {1, 3, 4}}, 7, 4, 7, 3},
      {"extern of a free slot is taken", {{0, 1, 1}}, 1, 2, 2, 0},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A name of its own per case, so no case finds the slots of the one before.
    CTestFile file("n" + std::to_string(round++) + ".dat");
    Fill(file, c.slots);
    // e goes in as the start and comes out as the Extern found. The -5 in the other two is no
    // valid result, so an output left unset shows up.
    int32_t n = -5, e = c.start, s = -5;
    EXPECT_EQ(c.ext, file.GetNextNumbers(n, e, s));
    EXPECT_EQ(c.nummer, n);
    EXPECT_EQ(c.ext, e);
    EXPECT_EQ(c.slot, s);
    EXPECT_EQ(c.ext, file.GetNextExtern(c.start));
    EXPECT_EQ(0, file.GetOpenCount());
  }
}

TEST_F(NumberingTest, AppendByTheFlagsOfTheFile) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    int nummer, ext, dnr;
  };
  // The file holds (used 1, ext 1), (free 2, ext 2); the new record carries Nummer 0, Extern 0.
  const Case kCases[] = {
      {"numbered, first free slot", {}, 3, 3, 1},
      {"keeps numbers, first free slot", {.keep_numbers = true}, 0, 0, 1},
      {"at the end, keeps the caller's numbers", {.append_at_end = true}, 0, 0, 2},
      {"at the end and keeps", {.keep_numbers = true, .append_at_end = true}, 0, 0, 2},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CTestFile file("a" + std::to_string(round++) + ".dat", c.flags);
    Fill(file, {{1, 1, 1}, {0, 2, 2}});
    CTestRecord r(&file);
    // The caller's slot is ignored; the append picks one and writes it back into the record.
    r.Dnr = 77;
    ASSERT_TRUE(file.AppendRecord(r));
    EXPECT_EQ(1, r.Belegt);
    EXPECT_EQ(c.nummer, r.Nummer);
    EXPECT_EQ(c.ext, r.Extern);
    EXPECT_EQ(c.dnr, r.Dnr);
    CTestRecord back(&file);
    ASSERT_TRUE(file.ReadRecord(c.dnr, back));
    EXPECT_EQ(1, back.Belegt);
    EXPECT_EQ(c.nummer, back.Nummer);
    EXPECT_EQ(0, file.GetOpenCount());
  }
}

TEST_F(NumberingTest, FindTakesTheLowestSlotOfAKey) {
  CTestFile file;
  // Slot 0 matches both keys but is free, so the finds must pass over it and stop at slot 1.
  Fill(file, {{0, 5, 9}, {1, 5, 9}, {1, 6, 9}, {1, 5, 8}});
  CTestRecord r(&file);
  ASSERT_TRUE(file.FindByNummer(5, r));
  EXPECT_EQ(1, r.Dnr);
  ASSERT_TRUE(file.FindByExtern(9, r));
  EXPECT_EQ(1, r.Dnr);
  ASSERT_TRUE(file.FindByExtern(8, r));
  EXPECT_EQ(3, r.Dnr);
  EXPECT_EQ(50, r.Wert);
  EXPECT_FALSE(file.FindByNummer(7, r));
  // A key that is not there is an answer, not a failure; only FindFailed tells the two apart.
  EXPECT_FALSE(file.FindFailed());
  EXPECT_EQ(0, file.GetOpenCount());
}

// OnMove calls are recorded so the moves of compaction can be checked.
class MoveRecord : public CTestRecord {
 public:
  using CTestRecord::CTestRecord;
  int32_t OnMove(int32_t from, int32_t to) override {
    moves.emplace_back(from, to);
    return 1;
  }
  std::vector<std::pair<int32_t, int32_t>> moves;
};

TEST_F(NumberingTest, CompactMovesUsedRecordsDownInOrder) {
  CTestFile file;
  Fill(file, {{1, 1, 0}, {0, 2, 0}, {0, 3, 0}, {1, 4, 0}, {0, 5, 0}, {1, 6, 0}});
  MoveRecord p(&file);
  EXPECT_EQ(1, file.Compact(p));
  // The used slots 0, 3 and 5 end up at 0, 1 and 2. Slot 0 is already in place, so no move is told
  // for it.
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{3, 1}, {5, 2}}), p.moves);
  EXPECT_EQ(3, file.GetCount());
  EXPECT_EQ((std::vector<int32_t>{1, 4, 6}), UsedNumbers(file));
  CTestRecord r(&file);
  ASSERT_TRUE(file.ReadRecord(2, r));
  EXPECT_EQ(60, r.Wert);  // the whole record moved, not only its key
}

TEST_F(NumberingTest, TruncateAndErase) {
  CTestFile file;
  Fill(file, {{1, 1, 0}, {1, 2, 0}, {1, 3, 0}});
  ASSERT_TRUE(file.Truncate(1));
  EXPECT_EQ(1, file.GetCount());
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Erase());  // open: emptied
  EXPECT_EQ(0, file.GetCount());
  file.Close();
  // Emptying removes the records but keeps the file on disk.
  EXPECT_TRUE(std::filesystem::exists(folder_.DataPath("test.dat")));
  ASSERT_TRUE(file.Erase());  // closed: deleted
  EXPECT_FALSE(std::filesystem::exists(folder_.DataPath("test.dat")));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(file.Erase());  // nothing to delete
  ASSERT_EQ(1u, ui_.messages.size());
  EXPECT_EQ("Datei nicht gefunden: " + folder_.DataPath("test.dat"), ui_.messages[0]);
}

// Locks of chosen slots fail, as when another process holds them too long.
class LockRefusingFile : public CTestFile {
 public:
  using CTestFile::CTestFile;
  bool LockRange(uint64_t offset, uint64_t length) override {
    // True when the range overlaps the bytes of refuse_slot, so a whole window is refused for one
    // slot in it. Locks from kAppendLockOffset up are let through, so an append gets as far as its
    // slots. A refuse_slot of -1 refuses nothing.
    if (refuse_slot >= 0 && offset < kAppendLockOffset &&
        offset < uint64_t(refuse_slot + 1) * GetRecordSize() && offset + length > uint64_t(refuse_slot) * GetRecordSize())
      return false;
    return CTestFile::LockRange(offset, length);
  }
  int32_t refuse_slot = -1;
};

TEST_F(NumberingTest, AFailedWalkHandsOutNoNumbersAndLosesNoRecords) {
  // 4000 slots: the first window holds 3236, the lock of the second fails.
  LockRefusingFile file;
  {
    ASSERT_TRUE(file.Open());
    CTestRecord r(&file);
    for (int32_t i = 0; i < 4000; ++i) {
      r.Belegt = i % 2;  // every other slot free
      r.Nummer = i + 1;
      r.Extern = i + 1;
      r.Dnr = i;
      ASSERT_TRUE(file.WriteRecord(r));
    }
    file.Close();
  }
  file.refuse_slot = 3999;

  int32_t n = 0, e = 1, s = 0;
  // A partial view could give a number twice: the first window ends at Extern 3236, so 3237 would
  // look free although the next slot holds it. The result is -1 instead, and n and e keep the
  // caller's values.
  EXPECT_EQ(-1, file.GetNextNumbers(n, e, s));
  EXPECT_EQ(0, n);
  EXPECT_EQ(1, e);
  EXPECT_EQ(-1, file.GetNextExtern(1));

  CTestRecord r(&file);
  r.Dnr = 5;
  // Slot 0 is free and readable, but the append still fails, because its numbers depend on the
  // whole file.
  EXPECT_FALSE(file.AppendRecord(r));
  EXPECT_EQ(4000, file.GetCount());

  EXPECT_FALSE(file.FindByNummer(4000, r));
  EXPECT_TRUE(file.FindFailed());
  EXPECT_TRUE(file.FindByNummer(2, r));  // lies before the locked window
  EXPECT_FALSE(file.FindFailed());

  MoveRecord p(&file);
  EXPECT_EQ(0, file.Compact(p));
  EXPECT_EQ(4000, file.GetCount());  // not cut after a partial view
  file.refuse_slot = -1;
  EXPECT_EQ(2000u, UsedNumbers(file).size());
  EXPECT_EQ(0, file.GetOpenCount());
}

TEST_F(NumberingTest, AppendKeepingNumbersTakesTheSlotAfterTheLastAndKeepsBothNumbers) {
  LockRefusingFile file;  // renumbers on a plain append, reuses free slots
  Fill(file, {{1, 1, 1}, {0, 2, 2}, {1, 3, 3}});
  CTestRecord r(&file);
  r.Nummer = 7;
  // Slot 2 already has Extern 3; the duplicate is kept as given.
  r.Extern = 3;
  r.Wert = 70;
  ASSERT_TRUE(file.AppendKeepingNumbers(r));
  EXPECT_EQ(3, r.Dnr);
  CTestRecord back(&file);
  ASSERT_TRUE(file.ReadRecord(3, back));
  EXPECT_EQ(1, back.Belegt);
  EXPECT_EQ(7, back.Nummer);
  EXPECT_EQ(3, back.Extern);
  EXPECT_EQ(70, back.Wert);

  // A slot that cannot be locked is not written, and the file does not grow.
  file.refuse_slot = 4;
  r.Nummer = 8;
  EXPECT_FALSE(file.AppendKeepingNumbers(r));
  EXPECT_EQ(4, file.GetCount());
  EXPECT_EQ(0, file.GetOpenCount());
}

TEST_F(NumberingTest, FoundButUnreadableIsAFailure) {
  // The walk reads both slots as one window; the read of the slot found fails.
  struct SlotRefusingFile : public CTestFile {
    bool LockRange(uint64_t offset, uint64_t length) override {
      // Matches only a lock of exactly slot 1. The window lock starts at 0 and covers two records,
      // so the walk passes and just the read after it fails.
      if (refuse && length == GetRecordSize() && offset == GetRecordSize()) return false;
      return CTestFile::LockRange(offset, length);
    }
    bool refuse = false;
  } file;
  Fill(file, {{1, 1, 0}, {1, 2, 0}});
  file.refuse = true;
  CTestRecord r(&file);
  EXPECT_FALSE(file.FindByNummer(2, r));
  EXPECT_TRUE(file.FindFailed());
  EXPECT_TRUE(file.FindByNummer(1, r));
}

TEST_F(NumberingTest, ControlSizeMismatchIsQueuedForTheWindows) {
  // Must come before the file is made, so that the warning waits in the queue instead of reaching
  // the message box.
  HoldQueuedMessages();
  CTestFile file("falsch.dat", {}, 80);
  EXPECT_EQ(CTestRecord::kSize, file.GetRecordSize());  // the measured size is used
  const std::vector<std::string> queued = QueuedMessages();
  ASSERT_EQ(1u, queued.size());
  // The literals are split after \xFC and \xE4 because the letters that follow are hex digits and
  // would be taken into the escape.
  EXPECT_EQ(
      "WARNUNG!!\nControlSize stimmt nicht \xFC" "berein.\nSize=81 ControlSize=80\n"
      "Daten k\xF6nnen besch\xE4" "digt werden!!Datei falsch.dat",
      queued[0]);
  EXPECT_TRUE(ui_.messages.empty());
  ShowQueuedMessages();
  EXPECT_EQ(1u, ui_.messages.size());
  HoldQueuedMessages();
}

}  // namespace
}  // namespace store
