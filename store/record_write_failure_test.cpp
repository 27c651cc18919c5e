// Slot writes that the disk cuts short: the file stays as it was, and a slot
// torn by a write that could not be put back never lists as a record. The disk
// fills at a file-size limit in a forked child, which binds root too. An
// append the program's end cuts between its writes leaves a free slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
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

// Puts bytes in place of the file's without emptying it first (a file
// emptied and written anew waits for the disk at its close).
void Overwrite(const std::string& path, const std::string& bytes) {
  {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::filesystem::resize_file(path, bytes.size());
}

// The box that a repair written back shows, as the file engine words it.
std::string RepairedText(const std::string& path, int records) {
  const std::string tail =
      " repariert und so gespeichert; Angaben, die sich nicht lesen lie\xDF" "en, sind dabei geleert oder "
      "gek\xFC" "rzt worden.\n\nBitte pr\xFC" "fen Sie ";
  if (records == 1)
    return "In der Datei\n" + path + "\nwar ein Datensatz besch\xE4" "digt. Er wurde" + tail + "diesen Datensatz.";
  return "In der Datei\n" + path + "\nwaren " + std::to_string(records) + " Datens\xE4" "tze besch\xE4" "digt. Sie wurden" +
         tail + "diese Datens\xE4" "tze.";
}

// The stored flag of a used record changed to each of the 256 byte values.
// The slot is free only for the free flag as the file stores it and, in a
// scrambled file, for the zero byte that an older build left where it was
// cut before its used flag. Any other value is the used flag with bits
// changed: a read by position and a walk each keep the record, write the
// used flag back with the rest of the slot as it was, and say so in one box;
// the next append leaves the slot to it. A free slot is written to by
// neither, and the next append takes it (the file reuses free slots).
TEST_F(RecordWriteFailureTest, OnlyAFreeFlagOrAnOlderBuildsCutReadsAsAFreeSlot) {
  for (const bool scrambled : {false, true}) {
    const TestFileFlags flags{.scrambled = scrambled};
    const std::string name = scrambled ? "s.dat" : "p.dat";
    CTestFile file(name, flags);
    Fill(file, -1);
    const std::string whole_bytes = folder_.ReadBytes(name);
    const auto whole = Listed(file);
    auto without = whole;
    without.erase(without.begin() + kMiddle);
    int free_values = 0;
    for (int v = 0; v < 256; ++v) {
      SCOPED_TRACE(std::string(scrambled ? "scrambled" : "plain") + ", stored flag " + std::to_string(v));
      const bool free = v == StoredFlag(flags, 0) || (scrambled && v == 0);
      const bool stored_used = v == StoredFlag(flags, 1);
      free_values += free ? 1 : 0;
      std::string changed = whole_bytes;
      changed[kMiddle * kSize] = static_cast<char>(v);
      for (const bool by_position : {true, false}) {
        SCOPED_TRACE(by_position ? "read by position" : "walk");
        Overwrite(file.GetFileName(), changed);
        ui_.messages.clear();
        if (by_position) {
          CTestRecord r(&file);
          ASSERT_TRUE(r.Read(kMiddle));
          EXPECT_EQ(!free, r.IsUsed());
          EXPECT_EQ((kMiddle + 1) * 10, r.Wert);
        } else {
          EXPECT_EQ(free ? without : whole, Listed(file));
        }
        const bool written = !free && !stored_used;
        EXPECT_TRUE((written ? whole_bytes : changed) == folder_.ReadBytes(name));
        if (written) {
          EXPECT_EQ(std::vector<std::string>{RepairedText(file.GetFileName(), 1)}, ui_.messages);
        } else {
          EXPECT_TRUE(ui_.messages.empty());
        }
        EXPECT_EQ(free ? without : whole, Listed(file));
      }
      CTestRecord next(&file);
      MakeNew(next);
      ASSERT_TRUE(next.Append());
      EXPECT_EQ(free ? kMiddle : kSlots, next.Dnr);
      Overwrite(file.GetFileName(), whole_bytes);
    }
    // Measured: the tables leave no other value free.
    EXPECT_EQ(scrambled ? 2 : 1, free_values);
  }
}

// The worst case of the walk: three read windows of records, every one with
// one bit of its used flag flipped (each bit in turn that does not make it
// the free flag). The walk keeps them all, writes each back and tells them in
// one box; reads by position afterwards find them as they were, with nothing
// more to tell. A save of a record whose flag had a bit flipped after it was
// read is no change by another program: it is written.
TEST_F(RecordWriteFailureTest, FlippedFlagsAcrossReadWindowsAreKeptAndToldInOneBox) {
  const TestFileFlags flags{.scrambled = true};
  constexpr int32_t kRecords = 7000;  // 3236 slots of 81 bytes to a window
  CTestFile file("viele.dat", flags);
  ASSERT_TRUE(file.Open());
  for (int32_t i = 0; i < kRecords; ++i) {
    CTestRecord r(&file);
    r.Belegt = 1;
    r.Nummer = r.Extern = i + 1;
    r.Wert = i;
    r.Dnr = i;
    ASSERT_TRUE(file.WriteRecord(r));
  }
  file.Close();
  const std::string whole_bytes = folder_.ReadBytes("viele.dat");
  std::vector<unsigned char> bits;
  for (int bit = 0; bit < 8; ++bit) {
    if ((StoredFlag(flags, 1) ^ (1u << bit)) != StoredFlag(flags, 0)) bits.push_back(static_cast<unsigned char>(1u << bit));
  }
  ASSERT_EQ(7u, bits.size());
  std::string flipped = whole_bytes;
  for (int32_t i = 0; i < kRecords; ++i) flipped[size_t(i) * kSize] ^= static_cast<char>(bits[size_t(i) % bits.size()]);
  folder_.WriteBytes("viele.dat", flipped);

  const auto listed = Listed(file);
  ASSERT_EQ(size_t{kRecords}, listed.size());
  for (int32_t i = 0; i < kRecords; ++i) EXPECT_EQ(std::make_pair(i, i), listed[size_t(i)]);
  EXPECT_EQ(std::vector<std::string>{RepairedText(file.GetFileName(), kRecords)}, ui_.messages);
  EXPECT_TRUE(whole_bytes == folder_.ReadBytes("viele.dat"));
  ui_.messages.clear();
  CTestRecord r(&file);
  for (int32_t i = 0; i < kRecords; i += 997) {
    ASSERT_TRUE(r.Read(i));
    EXPECT_TRUE(r.IsUsed());
    EXPECT_EQ(i, r.Wert);
  }
  EXPECT_TRUE(ui_.messages.empty());

  ASSERT_TRUE(r.Read(kMiddle));
  std::string bytes = folder_.ReadBytes("viele.dat");
  bytes[kMiddle * kSize] ^= static_cast<char>(bits[0]);
  folder_.WriteBytes("viele.dat", bytes);
  r.Wert = 4711;
  EXPECT_TRUE(r.Write());
  EXPECT_TRUE(ui_.messages.empty());
  CTestRecord back(&file);
  ASSERT_TRUE(back.Read(kMiddle));
  EXPECT_EQ(4711, back.Wert);
  EXPECT_EQ(StoredFlag(flags, 1), static_cast<unsigned char>(folder_.ReadBytes("viele.dat")[kMiddle * kSize]));
}

}  // namespace
}  // namespace store
