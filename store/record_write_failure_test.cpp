// Slot writes that the disk cuts short: the file stays as it was, and a slot
// torn by a write that could not be put back never lists as a record. The disk
// fills at a file-size limit in a forked child, which binds root too. An
// append the program's end cuts between its writes leaves a free slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "store/base.h"
#include "store/fake_store_ui.h"
#include "store/record_test_support.h"
#include "tests/support/child_run.h"
#include "tests/support/end_at_one_byte_write.h"
#include "tests/support/file_size_limit.h"

namespace store {
namespace {

constexpr int32_t kSlots = 13;
constexpr size_t kSize = CTestRecord::kSize;
constexpr int32_t kMiddle = 5;  // the slot a case writes inside the file
constexpr size_t kTorn = 38;    // bytes of a slot that reach the disk

enum class Op { kAppend, kRewrite, kDelete, kRepairingRead };

class RecordWriteFailureTest : public ::testing::Test {
 protected:
  // kSlots records numbered from 1, slot free_slot free.
  void Fill(CTestFile& file, int32_t free_slot) {
    ASSERT_TRUE(file.Open());
    for (int32_t i = 0; i < kSlots; ++i) {
      CTestRecord r(&file);
      r.Belegt = i == free_slot ? 0 : 1;
      r.Nummer = r.Extern = i + 1;
      r.Wert = (i + 1) * 10;
      r.SetName("Zahlung " + std::to_string(i + 1));
      r.Dnr = i;
      ASSERT_TRUE(file.WriteRecord(r));
    }
    file.Close();
  }
  // A used record behind the last slot, cut to its first kTorn bytes (the
  // used flag among them), as an older program could leave it.
  void AddTornSlot(CTestFile& file, const std::string& name) {
    CTestRecord r(&file);
    MakeNew(r);
    r.Nummer = r.Extern = kSlots + 1;
    r.Belegt = 1;
    r.Dnr = kSlots;
    ASSERT_TRUE(file.WriteRecord(r));
    std::filesystem::resize_file(folder_.DataPath(name), kSlots * kSize + kTorn);
  }
  // New contents that differ from the old in every field the cut falls into.
  static void MakeNew(CTestRecord& r) {
    r.Wert = 4711;
    r.SetName("Neue Zahlung mit langem Namen");
  }
  // The slot and Wert of every used record, as a walk lists them.
  static std::vector<std::pair<int32_t, int32_t>> Listed(CTestFile& file) {
    std::vector<std::pair<int32_t, int32_t>> listed;
    CTestRecord r(&file);
    while (file.Iterate(r, nullptr, false)) listed.emplace_back(r.Dnr, r.Wert);
    EXPECT_FALSE(file.WalkFailed());
    return listed;
  }
  static bool Run(CTestFile& file, Op op) {
    CTestRecord r(&file);
    switch (op) {
      case Op::kAppend:
        r.Nummer = r.Extern = kSlots + 1;
        MakeNew(r);
        return r.Append();
      case Op::kRewrite:
        if (!r.Read(kMiddle)) return true;  // a read that fails is not the failure looked for
        MakeNew(r);
        return r.Write();
      case Op::kDelete:
        return !r.Read(kMiddle) || r.Delete(-1);
      case Op::kRepairingRead:
        return r.Read(kMiddle);
    }
    return true;
  }

  ScratchProgramFolder folder_;
  FakeStoreUi ui_;
};

std::string Difference(const std::string& before, const std::string& after) {
  if (before.size() != after.size())
    return "length " + std::to_string(before.size()) + " became " + std::to_string(after.size());
  size_t at = 0;
  while (at < before.size() && before[at] == after[at]) ++at;
  return at == before.size() ? "" : "first changed byte at " + std::to_string(at);
}

// Each write fails part-way (or at once) and says so with the file-error box;
// the file keeps every byte and its length.
TEST_F(RecordWriteFailureTest, AWriteCutShortLeavesTheFileAsItWas) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    int32_t free_slot;
    size_t room;
    Op op;
  };
  const Case kCases[] = {
      {"append at the end", {.keep_numbers = true}, -1, kSlots * kSize + kTorn, Op::kAppend},
      {"append at the end, no room at all", {.append_at_end = true}, -1, kSlots * kSize, Op::kAppend},
      {"append at the end, scrambled", {.append_at_end = true, .scrambled = true}, -1, kSlots * kSize + kTorn,
       Op::kAppend},
      {"append into a free slot", {.keep_numbers = true}, kMiddle, kMiddle * kSize + kTorn, Op::kAppend},
      {"append into a free slot, scrambled", {.scrambled = true}, kMiddle, kMiddle * kSize + kTorn, Op::kAppend},
      {"rewrite", {}, -1, kMiddle * kSize + kTorn, Op::kRewrite},
      {"rewrite, scrambled", {.scrambled = true}, -1, kMiddle * kSize + kTorn, Op::kRewrite},
      {"delete", {}, -1, kMiddle * kSize + 4, Op::kDelete},
      {"repair written back by a read", {}, -1, kMiddle * kSize + 3, Op::kRepairingRead},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = "w" + std::to_string(round++) + ".dat";
    CTestFile file(name, c.flags);
    Fill(file, c.free_slot);
    if (c.op == Op::kRepairingRead) {
      std::string bytes = folder_.ReadBytes(name);
      bytes.replace(kMiddle * kSize + 1, 4, std::string("\xFE\xFF\xFF\xFF", 4));  // Nummer -2
      folder_.WriteBytes(name, bytes);
    }
    const std::string before = folder_.ReadBytes(name);
    const int code = testsupport::RunUnderFileSizeLimit(c.room, testsupport::PastTheLimit::kFails, [&] {
      ui_.messages.clear();
      if (Run(file, c.op)) return 1;
      if (ui_.messages.size() != 1 || ui_.messages[0].find("Festplatte voll") == std::string::npos) return 2;
      return file.GetOpenCount() == 0 ? 0 : 3;
    });
    EXPECT_EQ(0, code) << "1: no failure, 2: not the one disk-full box, 3: left open";
    EXPECT_EQ("", Difference(before, folder_.ReadBytes(name)));
  }
}

// The program ends in the middle of filling a free slot, with no chance to
// put anything back: the slot still reads as free, and a later append takes
// it and lists whole.
TEST_F(RecordWriteFailureTest, AFreeSlotLeftTornByTheProgramsEndStaysFree) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    int32_t free_slot;
    size_t room;
  };
  const Case kCases[] = {
      {"into a free slot", {.keep_numbers = true}, kMiddle, kMiddle * kSize + kTorn},
      {"into a free slot, scrambled", {.scrambled = true}, kMiddle, kMiddle * kSize + kTorn},
      {"at the end", {.keep_numbers = true}, -1, kSlots * kSize + kTorn},
      {"at the end, scrambled", {.append_at_end = true, .scrambled = true}, -1, kSlots * kSize + kTorn},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = "e" + std::to_string(round++) + ".dat";
    CTestFile file(name, c.flags);
    Fill(file, c.free_slot);
    const auto before = Listed(file);
    const int code = testsupport::RunUnderFileSizeLimit(c.room, testsupport::PastTheLimit::kEndsTheChild, [&] {
      return Run(file, Op::kAppend) ? 1 : 2;
    });
    ASSERT_EQ(128 + SIGXFSZ, code) << "the child was to end in the middle of its write";
    EXPECT_EQ(before, Listed(file));

    ASSERT_TRUE(Run(file, Op::kAppend));
    auto after = before;
    after.emplace_back(c.free_slot >= 0 ? c.free_slot : kSlots, 4711);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, Listed(file));
    EXPECT_EQ((kSlots + (c.free_slot >= 0 ? 0 : 1)) * kSize, folder_.ReadBytes(name).size());
  }
}

// A last slot that an older program left torn (its first bytes, the used flag
// among them) lists as nothing, and the next append writes over it, whichever
// way the file appends.
TEST_F(RecordWriteFailureTest, TheNextAppendWritesOverATornLastSlot) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    bool keeping_numbers;  // AppendKeepingNumbers rather than AppendRecord
  };
  const Case kCases[] = {
      {"first free slot", {.keep_numbers = true}, false},
      {"numbered, first free slot, scrambled", {.scrambled = true}, false},
      {"at the end, scrambled", {.append_at_end = true, .scrambled = true}, false},
      {"after the last, keeping numbers", {}, true},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = "t" + std::to_string(round++) + ".dat";
    CTestFile file(name, c.flags);
    Fill(file, -1);
    const auto whole = Listed(file);
    AddTornSlot(file, name);
    EXPECT_EQ(kSlots + 1, file.GetCount());
    EXPECT_EQ(whole, Listed(file));

    CTestRecord r(&file);
    MakeNew(r);
    r.Wert = 815;
    ASSERT_TRUE(c.keeping_numbers ? file.AppendKeepingNumbers(r) : r.Append());
    EXPECT_EQ(kSlots, r.Dnr);
    auto after = whole;
    after.emplace_back(kSlots, 815);
    EXPECT_EQ(after, Listed(file));
    EXPECT_EQ((kSlots + 1) * kSize, folder_.ReadBytes(name).size());
  }
}

// The occupied flag as the file stores it: plain, or through the first
// scrambling table.
unsigned char StoredFlag(const TestFileFlags& flags, unsigned char flag) {
  if (flags.scrambled) ScrambleBytes(&flag, 1);
  return flag;
}

// The program ends just before the used flag of an append, the one write of a
// single byte, after the rest of the record reached the file. The slot then
// holds a free flag as the file stores it (a file extended past a flag it
// never wrote would hold a zero byte there, which a scrambled file does not
// read as free): a read by position, as "Alle aktualisieren" makes, gives a
// free slot and writes nothing back, a walk does not list it, and the next
// append takes the slot, unless the file appends behind its last slot always.
TEST_F(RecordWriteFailureTest, AnAppendEndedBeforeItsFlagLeavesAFreeSlot) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    int32_t free_slot;
    int32_t next_slot;  // the slot the next append takes
    bool torn_last = false;  // the file ends in a torn slot with a used flag
  };
  const Case kCases[] = {
      {"behind the last slot", {.keep_numbers = true}, -1, kSlots},
      {"behind the last slot, scrambled", {.scrambled = true}, -1, kSlots},
      {"into a free slot", {.keep_numbers = true}, kMiddle, kMiddle},
      {"into a free slot, scrambled", {.scrambled = true}, kMiddle, kMiddle},
      {"appended at the end, scrambled", {.append_at_end = true, .scrambled = true}, -1, kSlots + 1},
      {"over a torn last slot, scrambled", {.scrambled = true}, -1, kSlots, true},
  };
  auto length = [](int32_t slots) { return size_t{static_cast<uint32_t>(slots)} * kSize; };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = "f" + std::to_string(round++) + ".dat";
    CTestFile file(name, c.flags);
    Fill(file, c.free_slot);
    const auto before = Listed(file);
    if (c.torn_last) AddTornSlot(file, name);
    const testsupport::ChildRun run = testsupport::RunInChild(60, [&] {
      if (!testsupport::EndAtFirstOneByteWrite()) return 3;
      return Run(file, Op::kAppend) ? 1 : 2;
    });
    ASSERT_EQ(SIGSYS, run.signal) << run.Describe() << " (1: the append ended, 2: it failed, 3: no filter)";

    const int32_t slot = c.free_slot >= 0 ? c.free_slot : kSlots;
    const std::string cut = folder_.ReadBytes(name);
    ASSERT_EQ(length(std::max(kSlots, slot + 1)), cut.size());
    EXPECT_EQ(StoredFlag(c.flags, 0), static_cast<unsigned char>(cut[slot * kSize]));
    CTestRecord r(&file);
    ASSERT_TRUE(r.Read(slot));
    EXPECT_FALSE(r.IsUsed());
    EXPECT_EQ(4711, r.Wert);  // the record's bytes are there, as a free slot's
    EXPECT_EQ("", Difference(cut, folder_.ReadBytes(name)));
    EXPECT_EQ(before, Listed(file));

    ASSERT_TRUE(Run(file, Op::kAppend));
    auto after = before;
    after.emplace_back(c.next_slot, 4711);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, Listed(file));
    EXPECT_EQ(length(std::max(kSlots, c.next_slot + 1)), folder_.ReadBytes(name).size());
  }
}

// A slot whose stored flag is neither 0 nor 1, as an append cut so by an
// older program leaves in a scrambled file (a zero byte), is a free slot to a
// walk, to a read by position and to its repair: the read writes it back as
// a free slot, never as used, and the next append takes it.
TEST_F(RecordWriteFailureTest, AFlagNeitherFreeNorUsedIsAFreeSlot) {
  struct Case {
    const char* what;
    TestFileFlags flags;
    unsigned char stored_flag;
  };
  const Case kCases[] = {
      {"scrambled, a zero byte", {.scrambled = true}, 0x00},
      {"scrambled, another byte", {.scrambled = true}, 0xFF},
      {"plain", {.keep_numbers = true}, 0x02},
  };
  int round = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string name = "n" + std::to_string(round++) + ".dat";
    CTestFile file(name, c.flags);
    Fill(file, -1);
    const auto whole = Listed(file);
    {
      CTestRecord r(&file);
      r.Nummer = r.Extern = kSlots + 1;
      MakeNew(r);
      ASSERT_TRUE(r.Append());
      ASSERT_EQ(kSlots, r.Dnr);
    }
    std::string bytes = folder_.ReadBytes(name);
    bytes[kSlots * kSize] = static_cast<char>(c.stored_flag);
    folder_.WriteBytes(name, bytes);
    EXPECT_EQ(whole, Listed(file));

    CTestRecord r(&file);
    for (int pass = 0; pass < 2; ++pass) {
      ASSERT_TRUE(r.Read(kSlots));
      EXPECT_FALSE(r.IsUsed());
      const std::string after = folder_.ReadBytes(name);
      ASSERT_EQ(bytes.size(), after.size());
      // Written back as a free slot: a stored 0.
      EXPECT_EQ(StoredFlag(c.flags, 0), static_cast<unsigned char>(after[kSlots * kSize]));
      EXPECT_EQ(bytes.substr(kSlots * kSize + 1), after.substr(kSlots * kSize + 1));
    }
    EXPECT_EQ(whole, Listed(file));

    CTestRecord next(&file);
    MakeNew(next);
    next.Wert = 815;
    next.Nummer = next.Extern = kSlots + 2;
    ASSERT_TRUE(next.Append());
    EXPECT_EQ(kSlots, next.Dnr);
    auto after = whole;
    after.emplace_back(kSlots, 815);
    EXPECT_EQ(after, Listed(file));
  }
}

}  // namespace
}  // namespace store
