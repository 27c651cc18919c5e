// A small real backup with every byte changed, each change restored over a
// copy of a data folder: the restore refuses it and changes nothing, or asks
// about a checksum and changes nothing on Abbrechen and, on OK, names every
// file it wrote damaged, or gives exactly the backup's files. The fuzz target
// store/fuzz/backup_damage_fuzz.cpp sweeps a larger backup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "store/backup_test.h"
#include "store/daten_sicherung.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/sanitized.h"
#include "tests/support/testdata.h"

namespace store {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data folder of one household with one user of two, backed up.
void MakeDataFolder(const fs::path& data) {
  WriteFile(data / "user.dat", RecordSlot(128, 1, "Administrator") + RecordSlot(128, 2, "Anna"));
  WriteFile(data / "global.ini", "[GLOBAL]\r\nuser=1\r\n");
  WriteFile(data / "000001" / "data.ini", "[GLOBAL]\r\nAKTIV=1\r\nANZEIGETAGE=30\r\n");
  WriteFile(data / "000001" / "bankkont.dat", RecordSlot(600, 1, "Girokonto 12345678 Sparkasse"));
  std::string transactions;
  for (int i = 1; i <= 4; ++i) transactions += RecordSlot(512, i, i % 2 ? "Gehalt Firma GmbH" : "Miete Wohnung");
  WriteFile(data / "000001" / "umsatz.dat", transactions);
  WriteFile(data / "000001" / "gruppen.txt", "0;Gehalt;0;0;0;-1\n1;Miete;0;0;0;-1\n2;Strom;0;0;0;-1\n");
}

const char* OutcomeName(RestoreOutcome outcome) {
  switch (outcome) {
    case RestoreOutcome::kRefused: return "refused";
    case RestoreOutcome::kStopped: return "stopped at the question";
    case RestoreOutcome::kExact: return "restored exactly";
    case RestoreOutcome::kNamedDamage: return "restored, the damage named";
    case RestoreOutcome::kWrong: return "WRONG";
  }
  return "";
}

// 2,191 bytes of 6 entries, 4,382 changed backups (3,840 refused, 384 asked,
// 158 changed where the stream decodes to the same bytes): about 2 s.
TEST(BackupDamage, EveryByteChangedIsRefusedOrAskedOrRestoredExactly) {
  // In memory where there is some: every change is a restore.
  const testsupport::ScratchDir scratch(fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                                      : fs::temp_directory_path());
  const fs::path data = scratch.path() / "daten";
  const fs::path original = scratch.path() / "vorlage";
  const std::string bkp = (scratch.path() / "sicherung.bkp").string();
  MakeDataFolder(data);
  {
    CDatenSicherung backup;
    ASSERT_TRUE(backup.Backup(data.string(), bkp, 11, nullptr, false));
  }
  const std::string written = ReadFile(bkp);
  ASSERT_EQ(7u, EntryEnds(written).size());
  // Used on after the backup: a transaction more, a collective order, a
  // file of the user's.
  WriteFile(data / "000001" / "umsatz.dat", ReadFile(data / "000001" / "umsatz.dat") + RecordSlot(512, 5, "Strom"));
  WriteFile(data / "000001" / "sammel.dat", RecordSlot(256, 1, "Sammelauftrag"));
  WriteFile(data / "000001" / "notiz.txt", "eigene Notiz");
  fs::copy(data, original, fs::copy_options::recursive);
  const FolderFiles before = testsupport::FolderSnapshot(data);
  FolderFiles whole;  // what the backup made whole leaves
  {
    CDatenSicherung restore;
    ASSERT_TRUE(restore.Restore(bkp, data.string(), nullptr, nullptr));
    whole = testsupport::FolderSnapshot(data);
    ASSERT_FALSE(whole.contains("000001/sammel.dat"));
    ASSERT_EQ("eigene Notiz", whole.at("000001/notiz.txt"));
    fs::remove_all(data);
    fs::copy(original, data, fs::copy_options::recursive);
  }
  ASSERT_EQ(RestoreOutcome::kExact, RestoreOverFolder(bkp, data, original, before, whole, kIdCancel).outcome);

  std::map<RestoreOutcome, int> counts;
  // Under AddressSanitizer the sweep takes some 28 s: there every fourth byte,
  // the low byte of each of the head's values among them.
  const size_t step = testsupport::kUnderAddressSanitizer ? 4 : 1;
  for (size_t at = 0; at < written.size(); at += step) {
    for (const uint8_t pattern : {uint8_t{0x01}, uint8_t{0xFF}}) {
      std::string damaged = written;
      damaged[at] = static_cast<char>(damaged[at] ^ pattern);
      WriteFile(bkp, damaged);
      RestoreRun run = RestoreOverFolder(bkp, data, original, before, whole, kIdCancel);
      if (run.outcome == RestoreOutcome::kStopped) {
        // On OK instead, the files written damaged are named, and only they differ.
        run = RestoreOverFolder(bkp, data, original, before, whole, kIdOk);
        if (run.outcome == RestoreOutcome::kNamedDamage) run.outcome = RestoreOutcome::kStopped;
      }
      ++counts[run.outcome];
      EXPECT_NE(RestoreOutcome::kWrong, run.outcome)
          << "byte " << at << " ^ " << int{pattern} << ": " << run.questions << " questions, "
          << (run.messages.empty() ? "no message" : run.messages[0]);
    }
  }
  for (const auto& [outcome, count] : counts) RecordProperty(OutcomeName(outcome), count);
  // Each way is taken: a sweep that only refuses proves nothing of the others.
  EXPECT_GT(counts[RestoreOutcome::kRefused], 0);
  EXPECT_GT(counts[RestoreOutcome::kStopped], 0);
  EXPECT_GT(counts[RestoreOutcome::kExact], 0);
}

}  // namespace
}  // namespace store
