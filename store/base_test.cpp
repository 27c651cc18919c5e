#include "store/base.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "store/fake_store_ui.h"
#include "store/query.h"
#include "store/record_buffer.h"
#include "store/record_test_support.h"

namespace store {
namespace {

class RecordFileTest : public ::testing::Test {
 protected:
  // Appends records with the given Belegt and Nummer at slots 0, 1, ...
  void Fill(CTestFile& file, std::initializer_list<std::pair<int, int>> slots) {
    int32_t slot = 0;
    for (auto [belegt, nummer] : slots) {
      CTestRecord r(&file);
      r.Belegt = belegt;
      r.Nummer = nummer;
      r.Extern = nummer;
      r.Wert = nummer * 10;
      r.SetName("Satz " + std::to_string(nummer));
      r.Dnr = slot++;
      ASSERT_TRUE(file.WriteRecord(r));
    }
  }

  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
};

TEST_F(RecordFileTest, WritesAndReadsSlotsAtTheirOffsets) {
  CTestFile file;
  EXPECT_EQ(CTestRecord::kSize, file.GetRecordSize());
  EXPECT_EQ(folder_.DataPath("test.dat"), file.GetFileName());
  EXPECT_EQ(0, file.GetCount());  // no file yet
  Fill(file, {{1, 7}, {0, 8}, {1, 9}});
  EXPECT_EQ(3, file.GetCount());
  EXPECT_EQ(3 * CTestRecord::kSize, folder_.ReadBytes("test.dat").size());
  EXPECT_EQ(0, file.GetOpenCount());

  CTestRecord r(&file);
  ASSERT_TRUE(file.ReadRecord(2, r));
  EXPECT_EQ(2, r.Dnr);
  EXPECT_EQ(9, r.Nummer);
  EXPECT_EQ(90, r.Wert);
  EXPECT_EQ("Satz 9", r.GetName());
  const std::string bytes = folder_.ReadBytes("test.dat");
  EXPECT_EQ(1, bytes[2 * CTestRecord::kSize]);
  EXPECT_EQ(9, bytes[2 * CTestRecord::kSize + 1]);
  EXPECT_TRUE(ui_.messages.empty());
}

// A used flag and a number, and nothing after them: a record torn by a write
// cut short. It counts, but it is a free slot, not a record.
TEST_F(RecordFileTest, PartialTrailingSlotCountsAndReadsAsAFreeSlotOfZeros) {
  CTestFile file;
  Fill(file, {{1, 1}});
  std::string bytes = folder_.ReadBytes("test.dat");
  bytes += std::string("\x01\x05\x00\x00\x00", 5);  // 5 bytes of a second slot
  folder_.WriteBytes("test.dat", bytes);
  EXPECT_EQ(2, file.GetCount());
  CTestRecord r(&file);
  r.Wert = 1234;
  ASSERT_TRUE(file.ReadRecord(1, r));
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ(5, r.Nummer);
  EXPECT_EQ(0, r.Wert);
  EXPECT_EQ("", r.GetName());
}

// A walk that reads a torn last slot into a window of its own, after a full
// one, sees zeros in its missing bytes, not what the window held before, and
// lists the slot as free.
TEST_F(RecordFileTest, APartialLastSlotWalksAsAFreeSlotOfZerosAfterAFullWindow) {
  constexpr int32_t kPerWindow = CBase::kWindowBytes / CTestRecord::kSize;
  for (const int32_t whole : {1, kPerWindow}) {
    SCOPED_TRACE(whole);
    const std::string name = "torn" + std::to_string(whole) + ".dat";
    CTestFile file(name);
    {
      CTestRecord r(&file);
      ASSERT_TRUE(file.Open());
      for (int32_t i = 0; i < whole; ++i) {
        r.Belegt = 1;
        r.Nummer = i + 1;
        r.Wert = 4711;
        r.SetName("Satz");
        r.Dnr = i;
        ASSERT_TRUE(file.WriteRecord(r));
      }
      file.Close();
    }
    std::string bytes = folder_.ReadBytes(name);
    bytes += std::string("\x01\x05\x00\x00\x00", 5);
    folder_.WriteBytes(name, bytes);
    CTestRecord r(&file);
    int32_t seen = 0;
    while (file.Iterate(r, nullptr, true)) {
      if (++seen <= whole) continue;
      EXPECT_EQ(whole, r.Dnr);
      EXPECT_EQ(0, r.Belegt);
      EXPECT_EQ(5, r.Nummer);
      EXPECT_EQ(0, r.Wert);
      EXPECT_EQ("", r.GetName());
    }
    EXPECT_EQ(whole + 1, seen);
    EXPECT_FALSE(file.WalkFailed());
    int32_t used = 0;
    while (file.Iterate(r, nullptr, false)) ++used;
    EXPECT_EQ(whole, used);
  }
}

// The plain stored form of a record.
std::string StoredForm(CTestRecord& r) {
  CRecordBuffer buf(static_cast<int32_t>(CTestRecord::kSize), CRecordBuffer::kStore);
  r.Serialize(buf);
  return std::string(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
}

// A last slot cut short anywhere, from its used flag alone to one byte short
// of whole, is a free slot, read by itself or in a walk: it holds the bytes
// that reached the file and zeros after them (in a scrambled file, zeros of
// the file, which the record sees unscrambled and may have repaired).
TEST_F(RecordFileTest, ALastSlotCutShortAnywhereIsAFreeSlotOfItsBytesAndZeros) {
  constexpr size_t kSize = CTestRecord::kSize;
  constexpr size_t kHalf = kSize / 2;
  const size_t kPresent[] = {1, 5, kHalf - 1, kHalf, kHalf + 1, kSize - 5, kSize - 1};  // bytes on the disk
  int round = 0;
  for (const bool scrambled : {false, true}) {
    for (const size_t present : kPresent) {
      SCOPED_TRACE(std::string(scrambled ? "scrambled, " : "") + std::to_string(present) + " bytes of " +
                   std::to_string(kSize));
      const std::string name = "cut" + std::to_string(round++) + ".dat";
      CTestFile file(name, {.scrambled = scrambled});
      Fill(file, {{1, 1}, {1, 2}});
      CTestRecord last(&file);
      last.Belegt = 1;
      last.Nummer = last.Extern = 3;
      last.SetName("Miete Wohnung Gartenweg 12");
      last.Wert = 4711;
      last.Datum = CDatum(15, 12, 2026);
      std::fill(std::begin(last.Notiz), std::end(last.Notiz), 'n');
      last.Dnr = 2;
      ASSERT_TRUE(file.WriteRecord(last));
      std::filesystem::resize_file(folder_.DataPath(name), 2 * kSize + present);
      const std::string on_disk = folder_.ReadBytes(name);
      std::string written = StoredForm(last);
      written[0] = '\0';
      const auto expect_free = [&](CTestRecord& r) {
        EXPECT_EQ(0, r.Belegt);
        const std::string read = StoredForm(r);
        EXPECT_EQ(written.substr(0, present), read.substr(0, present));
        if (!scrambled) {
          EXPECT_EQ(std::string(kSize - present, '\0'), read.substr(present));
        }
      };

      EXPECT_EQ(3, file.GetCount());
      CTestRecord r(&file);
      std::vector<int32_t> used;
      while (file.Iterate(r, nullptr, false)) used.push_back(r.Dnr);
      EXPECT_EQ((std::vector<int32_t>{0, 1}), used);
      int32_t walked = 0;
      while (file.Iterate(r, nullptr, true)) {
        if (r.Dnr != 2) continue;
        ++walked;
        expect_free(r);
      }
      EXPECT_EQ(1, walked);
      EXPECT_EQ(on_disk, folder_.ReadBytes(name));
      // Last, as the read writes back a free slot it repaired.
      ASSERT_TRUE(file.ReadRecord(2, r));
      expect_free(r);
      if (!scrambled) {
        EXPECT_EQ(on_disk, folder_.ReadBytes(name));
      }
      // A free slot is no record: its repair is not told.
      EXPECT_TRUE(ui_.messages.empty());
    }
  }
}

TEST_F(RecordFileTest, ReadPastTheEndFailsAndLeavesTheFileClosed) {
  CTestFile file;
  Fill(file, {{1, 1}, {1, 2}});
  CTestRecord r(&file);
  for (int32_t n : {2, 3, -1}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(file.ReadRecord(n, r));
    EXPECT_EQ(0, file.GetOpenCount());
  }
}

TEST_F(RecordFileTest, InvalidStoredFieldsAreRepairedAndWrittenBack) {
  CTestFile file;
  Fill(file, {{1, 1}});
  std::string bytes = folder_.ReadBytes("test.dat");
  const std::string nummer_minus2("\xFE\xFF\xFF\xFF", 4);
  bytes.replace(1, 4, nummer_minus2);
  bytes.replace(9, 40, std::string(40, 'X'));  // no terminating zero
  bytes.replace(51, 2, std::string("\xE8\x03", 2));  // Symbol 1000
  folder_.WriteBytes("test.dat", bytes);

  CTestRecord r(&file);
  ASSERT_TRUE(file.ReadRecord(0, r));
  EXPECT_EQ(0, r.Nummer);
  EXPECT_EQ(std::string(39, 'X'), r.GetName());
  EXPECT_EQ(-1, r.Symbol);
  const std::string after = folder_.ReadBytes("test.dat");
  EXPECT_EQ(std::string(4, '\0'), after.substr(1, 4));
  EXPECT_EQ('\0', after[48]);
  EXPECT_EQ(std::string("\xFF\xFF", 2), after.substr(51, 2));
}

TEST_F(RecordFileTest, WalkDeliversUsedSlotsOrAllWithTheQueryApplied) {
  CTestFile file;
  Fill(file, {{1, 1}, {0, 2}, {1, 3}, {0, 4}, {1, 5}});
  auto walk = [&](const CQuery* query, bool include_free) {
    std::vector<int32_t> slots;
    CTestRecord r(&file);
    while (file.Iterate(r, query, include_free)) slots.push_back(r.Dnr);
    return slots;
  };
  EXPECT_EQ((std::vector<int32_t>{0, 2, 4}), walk(nullptr, false));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4}), walk(nullptr, true));
  CQuery above2;
  above2.AddIntRange(2, 2, -2);
  EXPECT_EQ((std::vector<int32_t>{2, 3, 4}), walk(&above2, true));
  CQuery free_only;
  free_only.AddValue(0, 0);
  EXPECT_EQ((std::vector<int32_t>{1, 3}), walk(&free_only, true));
  EXPECT_EQ(0, file.GetOpenCount());
  EXPECT_FALSE(file.WalkFailed());
}

TEST_F(RecordFileTest, WalkContinuesAcrossCallsAndStopEndsIt) {
  CTestFile file;
  Fill(file, {{1, 1}, {1, 2}, {1, 3}});
  ASSERT_TRUE(file.Open());
  CTestRecord r(&file);
  ASSERT_TRUE(file.Iterate(r, nullptr, false));
  EXPECT_EQ(2, file.GetOpenCount());
  ASSERT_TRUE(file.Iterate(r, nullptr, false));  // no second walk: it goes on
  EXPECT_EQ(1, r.Dnr);
  file.StopIteration();
  EXPECT_FALSE(file.Iterate(r, nullptr, false));
  EXPECT_EQ(1, file.GetOpenCount());
  ASSERT_TRUE(file.Iterate(r, nullptr, false));  // a new walk from slot 0
  EXPECT_EQ(0, r.Dnr);
  while (file.Iterate(r, nullptr, false)) {
  }
  file.Close();
  EXPECT_EQ(0, file.GetOpenCount());
}

TEST_F(RecordFileTest, WalkReadsWindowsAndReportsProgressPerSlot) {
  CTestFile file;
  // 262144 / 81 = 3236 slots per window; 7000 slots take three windows.
  {
    CTestRecord r(&file);
    ASSERT_TRUE(file.Open());
    for (int32_t i = 0; i < 7000; ++i) {
      r.Belegt = 1;
      r.Nummer = i + 1;
      r.Dnr = i;
      ASSERT_TRUE(file.WriteRecord(r));
    }
    file.Close();
  }
  CTestRecord r(&file);
  int32_t expect = 0;
  while (file.Iterate(r, nullptr, false)) {
    ASSERT_EQ(expect, r.Dnr);
    ASSERT_EQ(expect + 1, r.Nummer);
    ++expect;
  }
  EXPECT_EQ(7000, expect);
  EXPECT_EQ(1, ui_.begins);
  EXPECT_EQ(7000, ui_.progress_total);
  EXPECT_EQ(7000u, ui_.positions.size());
  EXPECT_EQ(1, ui_.ends);
}

TEST_F(RecordFileTest, WalkWithoutAStatusBarDoesNotEndAProgressItNeverBegan) {
  ui_.has_progress = false;
  CTestFile file;
  Fill(file, {{1, 1}});
  CTestRecord r(&file);
  while (file.Iterate(r, nullptr, false)) {
  }
  EXPECT_EQ(1, ui_.begins);
  EXPECT_EQ(0, ui_.ends);
  EXPECT_TRUE(ui_.positions.empty());
}

TEST_F(RecordFileTest, ScrambledFileShowsNoTextAndReadsBack) {
  CTestFile file("geheim.dat", {.scrambled = true});
  CTestRecord r(&file);
  r.Belegt = 1;
  r.Nummer = 42;
  r.SetName("Sparkasse Musterstadt Girokonto");
  std::copy_n("Miete Januar", 12, r.Notiz);
  ASSERT_TRUE(file.WriteRecord(r));
  const std::string bytes = folder_.ReadBytes("geheim.dat");
  ASSERT_EQ(CTestRecord::kSize, bytes.size());
  for (const char* word : {"Spar", "kasse", "Muster", "Giro", "Miete"}) EXPECT_EQ(std::string::npos, bytes.find(word));
  EXPECT_NE(1, bytes[0]);  // not even the occupied flag is in the clear
  CTestRecord back(&file);
  ASSERT_TRUE(file.ReadRecord(0, back));
  EXPECT_EQ(42, back.Nummer);
  EXPECT_EQ("Sparkasse Musterstadt Girokonto", back.GetName());
  // A record of a shorter class sees the same leading bytes.
  CData head;
  ASSERT_TRUE(file.ReadRecord(0, head));
  EXPECT_EQ(42, head.Nummer);
}

// Only a regular file opens as a record file: a folder or FIFO at its name is
// refused, and a link is not followed, since an append through it would
// overwrite whatever file it names. Nothing is made or changed at the far end.
TEST_F(RecordFileTest, OpenFailureShowsCauseAndPath) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* cause;
  };
  constexpr Case kCases[] = {{"folder", "Zugriff verweigert"},
                             {"fifo", "Zugriff verweigert"},
                             {"link to a file", "Ung\xFCltiger Dateiname"},
                             {"dangling link", "Ung\xFCltiger Dateiname"}};
  const std::string target = folder_.DataPath("fremd.txt");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string what = c.what;
    const std::string path = folder_.DataPath("zahlung.dat");
    fs::remove_all(path);
    fs::remove(target);
    if (what == "folder") fs::create_directories(path);
    if (what == "fifo") {
      ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
    }
    if (what == "link to a file") std::ofstream(target) << "fremde Daten";
    if (what.find("link") != std::string::npos) fs::create_symlink(target, path);
    ui_.messages.clear();
    CTestFile file("zahlung.dat");
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ("Der folgende Fehler ist aufgetreten:\n" + std::string(c.cause) + "\n" + path, ui_.messages[0]);
    EXPECT_EQ(kMbOk | kMbIconExclamation, ui_.types[0]);
    CTestRecord r(&file);
    r.Belegt = 1;
    EXPECT_FALSE(file.AppendRecord(r));
    EXPECT_FALSE(file.WriteRecord(r));
    EXPECT_FALSE(file.Iterate(r, nullptr, true));
    EXPECT_TRUE(file.WalkFailed());
    if (what == "link to a file") {
      std::ifstream in(target);
      EXPECT_EQ("fremde Daten", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    if (what == "dangling link") {
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

// The index file is a record file too: a link at its name is not followed.
TEST_F(RecordFileTest, ALinkAtTheIndexFileIsNotFollowed) {
  namespace fs = std::filesystem;
  const std::string target = folder_.DataPath("fremd.txt");
  std::ofstream(target) << "fremde Daten";
  fs::create_symlink(target, folder_.DataPath("test.idx"));
  CTestFile file;
  file.SetUsesIndexFile(true);
  CTestRecord r(&file);
  r.Belegt = 1;
  r.Nummer = 1;
  r.Dnr = 0;
  file.WriteRecord(r);
  std::ifstream in(target);
  EXPECT_EQ("fremde Daten", std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_FALSE(ui_.messages.empty());
}

TEST_F(RecordFileTest, NestedOpensShareOneHandle) {
  CTestFile file;
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Open());
  EXPECT_EQ(2, file.GetOpenCount());
  file.Close();
  EXPECT_TRUE(file.IsOpen());
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  file.Close();  // nothing when closed
  EXPECT_EQ(0, file.GetOpenCount());
  ASSERT_TRUE(file.Open());
  file.Reset();
  EXPECT_EQ(0, file.GetOpenCount());
}

TEST_F(RecordFileTest, NegativeSlotIsNeverWritten) {
  CTestFile file;
  Fill(file, {{1, 1}});
  CTestRecord r(&file);
  r.Belegt = 1;
  r.Dnr = -1;
  EXPECT_FALSE(file.WriteRecord(r));
  EXPECT_EQ(CTestRecord::kSize, folder_.ReadBytes("test.dat").size());
}

TEST_F(RecordFileTest, ShorterRecordWritesOnlyItsLeadingBytes) {
  CTestFile file;
  Fill(file, {{1, 1}});
  CData head;
  ASSERT_TRUE(file.ReadRecord(0, head));
  head.Belegt = 0;
  ASSERT_TRUE(file.WriteRecord(head));
  CTestRecord r(&file);
  ASSERT_TRUE(file.ReadRecord(0, r));
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ("Satz 1", r.GetName());
  EXPECT_EQ(10, r.Wert);
}

// A file whose locks fail for chosen ranges, to see how each operation
// behaves when a window or slot cannot be had.
class LockRefusingFile : public CTestFile {
 public:
  using CTestFile::CTestFile;
  bool LockRange(uint64_t offset, uint64_t length) override {
    if (refuse_from != UINT64_MAX && offset + length > refuse_from && offset < kAppendLockOffset) return false;
    return CTestFile::LockRange(offset, length);
  }
  uint64_t refuse_from = UINT64_MAX;
};

TEST_F(RecordFileTest, ALockedWindowIsAFailedWalkNotTheEnd) {
  LockRefusingFile file;
  {
    CTestRecord r(&file);
    ASSERT_TRUE(file.Open());
    for (int32_t i = 0; i < 4000; ++i) {  // two windows
      r.Belegt = 1;
      r.Nummer = i + 1;
      r.Dnr = i;
      ASSERT_TRUE(file.WriteRecord(r));
    }
    file.Close();
  }
  file.refuse_from = uint64_t{3500} * CTestRecord::kSize;  // inside the second window
  CTestRecord r(&file);
  int32_t seen = 0;
  while (file.Iterate(r, nullptr, false)) ++seen;
  EXPECT_EQ(3236, seen);
  EXPECT_TRUE(file.WalkFailed());
  EXPECT_EQ(0, file.GetOpenCount());
}

// A file and a message box that write down, in order, each open, close, lock
// and unlock of the file and each box shown.
class WatchedFile : public LockRefusingFile {
 public:
  using LockRefusingFile::LockRefusingFile;
  bool Open() override {
    log += "open ";
    return LockRefusingFile::Open();
  }
  void Close() override {
    log += "close ";
    LockRefusingFile::Close();
  }
  bool LockRange(uint64_t offset, uint64_t length) override {
    const bool locked = LockRefusingFile::LockRange(offset, length);
    log += locked ? "lock " : "refused ";
    return locked;
  }
  bool UnlockRange(uint64_t offset, uint64_t length) override {
    log += "unlock ";
    return LockRefusingFile::UnlockRange(offset, length);
  }
  std::string log;
};

class WatchingUi : public FakeStoreUi {
 public:
  explicit WatchingUi(std::string* log) : log_(log) {}
  int MessageBox(const std::string& text, unsigned type) override {
    *log_ += "box ";
    return FakeStoreUi::MessageBox(text, type);
  }

 private:
  std::string* log_;
};

// Each slot operation gives back its open and its lock on every way out, the
// lock first, and shows a file-error box only after both are given back.
TEST_F(RecordFileTest, SlotOperationsGiveBackOpenAndLockOnEveryWayOut) {
  WatchedFile file;
  CTestFile theirs;
  Fill(file, {{1, 1}, {1, 2}});
  WatchingUi ui(&file.log);
  CTestRecord held(&file);
  ASSERT_TRUE(file.ReadRecord(1, held));
  CTestRecord gone(&theirs);
  ASSERT_TRUE(theirs.ReadRecord(1, gone));
  ASSERT_TRUE(gone.Delete());

  struct Case {
    const char* name;
    uint64_t refuse_from;  // locks reaching past this byte are refused
    std::function<bool()> operation;
    bool result;
    const char* log;
  };
  constexpr uint64_t kNone = UINT64_MAX;
  constexpr uint64_t kSlot1 = CTestRecord::kSize;
  CTestRecord r(&file);
  const Case cases[] = {
      {"read", kNone, [&] { return file.ReadRecord(0, r); }, true, "open lock unlock close "},
      {"read past the end", kNone, [&] { return file.ReadRecord(2, r); }, false, "open close "},
      {"read of a locked slot", kSlot1, [&] { return file.ReadRecord(1, r); }, false, "open refused close "},
      {"write", kNone, [&] { return file.WriteRecord(r); }, true, "open lock unlock close "},
      {"write of a locked slot", kSlot1, [&] { r.Dnr = 1; return file.WriteRecord(r); }, false,
       "open refused close "},
      {"write before the file", kNone, [&] { r.Dnr = -1; return file.WriteRecord(r); }, false, "open close "},
      {"rewrite of a freed slot", kNone, [&] { return file.RewriteRecord(held); }, false,
       "open lock unlock close box "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    file.log.clear();
    file.refuse_from = c.refuse_from;
    EXPECT_EQ(c.result, c.operation());
    EXPECT_EQ(c.log, file.log);
    EXPECT_EQ(0, file.GetOpenCount());
  }
  file.refuse_from = kNone;
  // Nothing stays locked: the other program has the slots at once.
  EXPECT_TRUE(theirs.Open());
  EXPECT_TRUE(theirs.LockRange(0, 2 * CTestRecord::kSize));
  EXPECT_EQ(1u, theirs.GetLastLockAttempts());
  theirs.UnlockRange(0, 2 * CTestRecord::kSize);
  theirs.Close();
}

// Two objects on one file stand for two programs: a record one of them holds
// is never written over a slot the other has freed or given to another record.
TEST_F(RecordFileTest, ARewriteRefusesASlotThatNoLongerHoldsTheRecord) {
  for (const bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled ? "scrambled" : "plain");
    TestFileFlags flags;
    flags.scrambled = scrambled;
    const std::string name = scrambled ? "s.dat" : "p.dat";
    CTestFile mine(name, flags);
    CTestFile theirs(name, flags);
    CTestRecord first(&theirs);
    first.SetName("Giro");
    ASSERT_TRUE(first.Append());
    CTestRecord held(&mine);
    ASSERT_TRUE(held.Read(0));
    ASSERT_EQ(1, held.Nummer);
    held.Wert = 11;
    EXPECT_TRUE(held.Write());  // still its slot
    ui_.messages.clear();

    // Deleted by the other: neither brought back nor deleted twice unnoticed.
    ASSERT_TRUE(first.Read(0));
    ASSERT_TRUE(first.Delete());
    held.Wert = 12;
    EXPECT_FALSE(held.Write());
    CTestRecord slot(&theirs);
    ASSERT_TRUE(theirs.ReadRecord(0, slot));
    EXPECT_EQ(0, slot.Belegt);

    // The freed slot given to another record: that record stays as it is.
    CTestRecord other(&theirs);
    other.SetName("Sparbuch");
    ASSERT_TRUE(other.Append());
    ASSERT_EQ(0, other.Dnr);
    ASSERT_NE(held.Nummer, other.Nummer);
    EXPECT_FALSE(held.Write());
    EXPECT_FALSE(held.Delete());
    ASSERT_TRUE(theirs.ReadRecord(0, slot));
    EXPECT_EQ(1, slot.Belegt);
    EXPECT_EQ(other.Nummer, slot.Nummer);
    EXPECT_EQ("Sparbuch", slot.GetName());
    // Each refusal was told, naming the file.
    ASSERT_EQ(3u, ui_.messages.size());
    for (const std::string& m : ui_.messages) {
      EXPECT_NE(std::string::npos, m.find("mehrere Zugriffe auf den gleichen Bereich")) << m;
      EXPECT_NE(std::string::npos, m.find(folder_.DataPath(name))) << m;
    }

    ui_.messages.clear();
  }
}

// Records kept without numbers (payments, rules, payees): two objects on one
// file stand for two programs. A save or delete goes through only while the
// slot holds the bytes the record was read from or last written with.
TEST_F(RecordFileTest, ARewriteWithoutANumberRefusesAChangedSlot) {
  struct Case {
    const char* name;
    bool append_at_end;
    bool scrambled;
  };
  constexpr Case kCases[] = {{"first_free.dat", false, false},
                             {"at_end.dat", true, false},
                             {"scrambled.dat", false, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestFileFlags flags;
    flags.keep_numbers = true;
    flags.append_at_end = c.append_at_end;
    flags.scrambled = c.scrambled;
    CTestFile mine(c.name, flags);
    CTestFile theirs(c.name, flags);
    auto stored = [&](int32_t slot) {
      CTestRecord r(&theirs);
      EXPECT_TRUE(theirs.ReadRecord(slot, r));
      return r;
    };
    for (const char* text : {"Miete", "Strom"}) {
      CTestRecord r(&theirs);
      r.SetName(text);
      ASSERT_TRUE(r.Append());
      ASSERT_EQ(0, r.Nummer);
    }

    // Each program's own saves follow each other.
    CTestRecord held(&mine);
    ASSERT_TRUE(held.Read(0));
    held.Wert = 1;
    EXPECT_TRUE(held.Write());
    held.Wert = 2;
    EXPECT_TRUE(held.Write());
    CTestRecord walked(&mine);
    ASSERT_TRUE(walked.Iterate());
    ASSERT_TRUE(walked.Iterate());
    ASSERT_EQ(1, walked.Dnr);
    walked.StopIteration();
    walked.Iterate();
    walked.Wert = 3;
    EXPECT_TRUE(walked.Write());
    EXPECT_TRUE(ui_.messages.empty());

    // The other program saved in between: the stale save is refused and its
    // record stays as it saved it.
    CTestRecord other = stored(0);
    ASSERT_EQ(2, other.Wert);
    other.Wert = 20;
    ASSERT_TRUE(other.Write());
    held.Wert = 99;
    EXPECT_FALSE(held.Write());
    EXPECT_EQ(20, stored(0).Wert);
    EXPECT_EQ(1, stored(0).Belegt);
    // Read again, it saves.
    ASSERT_TRUE(held.Read(0));
    held.Wert = 21;
    EXPECT_TRUE(held.Write());
    EXPECT_EQ(21, stored(0).Wert);

    // Deleted by the other: it does not come back, nor is the delete
    // repeated over a record given that slot since.
    other = stored(1);
    other.SetBelegt(0);
    ASSERT_TRUE(other.Write());
    walked.Wert = 30;
    EXPECT_FALSE(walked.Write());
    EXPECT_EQ(0, stored(1).Belegt);
    if (!c.append_at_end) {
      CTestRecord newer(&theirs);
      newer.SetName("Gas");
      ASSERT_TRUE(newer.Append());
      ASSERT_EQ(1, newer.Dnr);
      EXPECT_FALSE(walked.Delete());
      EXPECT_EQ(1, stored(1).Belegt);
      EXPECT_EQ("Gas", stored(1).GetName());
    }

    // A record that was never read has nothing to compare: not written.
    CTestRecord made(&mine);
    made.SetBelegt(1);
    made.SetDnr(0);
    EXPECT_FALSE(made.Write());
    EXPECT_EQ(21, stored(0).Wert);

    // Each refusal was told, naming the file.
    ASSERT_EQ(c.append_at_end ? 3u : 4u, ui_.messages.size());
    for (const std::string& m : ui_.messages) {
      EXPECT_NE(std::string::npos, m.find("mehrere Zugriffe auf den gleichen Bereich")) << m;
      EXPECT_NE(std::string::npos, m.find(folder_.DataPath(c.name))) << m;
    }
    ui_.messages.clear();
  }
}

// The slot's other bytes count too: a record read through a shorter class
// is refused once the rest of its slot changed.
TEST_F(RecordFileTest, ARewriteWithoutANumberComparesTheWholeSlot) {
  TestFileFlags flags;
  flags.keep_numbers = true;
  CTestFile mine("short.dat", flags);
  CTestFile theirs("short.dat", flags);
  CTestRecord r(&theirs);
  r.SetName("Miete");
  ASSERT_TRUE(r.Append());
  CData head;
  ASSERT_TRUE(mine.ReadRecord(0, head));
  r.Wert = 5;
  ASSERT_TRUE(r.Write());
  head.Belegt = 0;
  EXPECT_FALSE(mine.RewriteRecord(head));
  ASSERT_TRUE(theirs.ReadRecord(0, r));
  EXPECT_EQ(1, r.Belegt);
  ASSERT_TRUE(mine.ReadRecord(0, head));
  head.Belegt = 0;
  EXPECT_TRUE(mine.RewriteRecord(head));
  ASSERT_TRUE(theirs.ReadRecord(0, r));
  EXPECT_EQ(0, r.Belegt);
  EXPECT_EQ(5, r.Wert);
}

}  // namespace
}  // namespace store
