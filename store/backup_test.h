// For the tests of backups: where the entries of a backup file end, a
// backup's bytes as the builds before its check wrote them (backup_format.h),
// a slot of a record file to back up, and a backup restored over a folder as
// the options view restores it, with what came of it. Header only.
#ifndef PENNARO_STORE_BACKUP_TEST_H_
#define PENNARO_STORE_BACKUP_TEST_H_

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/backup_format.h"
#include "store/byte_stream.h"
#include "store/daten_sicherung.h"
#include "store/lz_packer.h"
#include "store/store_ui.h"
#include "tests/support/folder_snapshot.h"

namespace store {

// Where each entry of a backup ends, the head's end first: entry i's record
// begins at ends[i].
inline std::vector<size_t> EntryEnds(const std::string& backup) {
  std::vector<size_t> ends = {size_t{kBackupHeadSize}};
  while (ends.back() + kBackupEntrySize <= backup.size()) {
    CMemoryInput in(std::string_view(backup).substr(ends.back() + kBackupEntrySize));
    CCountingOutput out;
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    int64_t consumed = 0;
    packer->Decompress(nullptr, &consumed, false);
    ends.push_back(ends.back() + kBackupEntrySize + static_cast<size_t>(consumed));
  }
  return ends;
}

// As the builds that recorded what a backup holds, but not its check, wrote
// it: zeros at 36 to 67 of the head and at 273 to 275 of every entry.
inline std::string WithoutCheck(std::string backup) {
  const std::vector<size_t> ends = EntryEnds(backup);
  backup.replace(36, 32, std::string(32, '\0'));
  for (size_t i = 0; i + 1 < ends.size(); ++i) backup.replace(ends[i] + 273, 3, std::string(3, '\0'));
  return backup;
}

// As the builds before the record wrote it: zeros at 28 to 67 too.
inline std::string WithoutRecord(std::string backup) {
  backup = WithoutCheck(std::move(backup));
  backup.replace(28, 8, std::string(8, '\0'));
  return backup;
}

// A used slot of a record file of size bytes: its flag, its number, a text
// and an amount among zeros, as the program's records hold them.
inline std::string RecordSlot(size_t size, int number, const std::string& text) {
  std::string r(size, '\0');
  r[0] = 1;
  r[1] = static_cast<char>(number);
  r.replace(8, text.size(), text);
  r[size / 2] = static_cast<char>(0x30 + number);
  r[size / 2 + 1] = static_cast<char>(0xE8);
  r[size / 2 + 2] = 3;
  return r;
}

using FolderFiles = std::map<std::string, std::string>;  // testsupport::FolderSnapshot

enum class RestoreOutcome {
  kRefused,      // a message told it, and the folder is as it was
  kStopped,      // the checksum question, answered Abbrechen, and the folder is as it was
  kExact,        // restored without a question: the folder is as the backup made whole leaves it
  kNamedDamage,  // restored after OK at the question: so too, but for exactly the files the result names
  kWrong,        // anything else: a change untold, a file lost or wrong unnamed
};

struct RestoreRun {
  RestoreOutcome outcome = RestoreOutcome::kWrong;
  int questions = 0;
  std::vector<std::string> messages;
};

// Restores backup_path over folder as the options view does (ReadInfo, the
// data-format number 11, Restore, each with its box on a failure) and
// answers each checksum question with answer. before is the folder as it is, whole the folder as the backup made
// whole leaves it. A run that changed the folder puts back the copy kept in
// original, whose files are before.
inline RestoreRun RestoreOverFolder(const std::string& backup_path, const std::filesystem::path& folder,
                                    const std::filesystem::path& original, const FolderFiles& before,
                                    const FolderFiles& whole, int answer) {
  struct Ui : StoreUi {
    int MessageBox(const std::string& text, unsigned type) override {
      run->messages.push_back(text);
      if ((type & 0xF) != kMbOkCancel) return kIdOk;
      ++run->questions;
      return answer;
    }
    bool ProgressBegin(int32_t, bool) override { return true; }
    void ProgressSetPos(int32_t) override {}
    void ProgressEnd() override {}
    RestoreRun* run = nullptr;
    int answer = kIdCancel;
  };
  RestoreRun run;
  Ui ui;
  ui.run = &run;
  ui.answer = answer;
  StoreUi* const earlier = SetStoreUi(&ui);
  CDatenSicherung info;
  int32_t data_format = 0;
  CDatum date;
  bool restored = false;
  std::vector<std::string> named;
  // The options view's own boxes stand in as their titles.
  if (!info.ReadInfo(backup_path, &data_format, &date)) {
    if (!info.failure_told()) run.messages.push_back("Keine Datensicherungs-Datei");
  } else if (data_format != 11) {
    run.messages.push_back("Sicherung falsch");
  } else {
    CDatenSicherung restore;
    restored = restore.Restore(backup_path, folder.string(), nullptr, nullptr);
    if (!restored && !restore.failure_told()) run.messages.push_back("Fehler beim Wiederherstellen");
    for (const std::string& path : restore.written_damaged()) {
      named.push_back(std::filesystem::path(path).lexically_relative(folder).string());
    }
  }
  SetStoreUi(earlier);

  const FolderFiles after = testsupport::FolderSnapshot(folder);
  std::vector<std::string> differing;
  for (const auto& [name, bytes] : whole) {
    auto it = after.find(name);
    if (it == after.end() || it->second != bytes) differing.push_back(name);
  }
  for (const auto& entry : after) {
    if (!whole.contains(entry.first)) differing.push_back(entry.first);
  }
  std::sort(differing.begin(), differing.end());
  std::sort(named.begin(), named.end());
  if (!restored) {
    if (after == before && run.questions == 0 && !run.messages.empty()) run.outcome = RestoreOutcome::kRefused;
    if (after == before && run.questions > 0 && answer == kIdCancel) run.outcome = RestoreOutcome::kStopped;
  } else if (differing.empty() && named.empty() && run.questions == 0) {
    run.outcome = RestoreOutcome::kExact;
  } else if (!differing.empty() && differing == named && static_cast<size_t>(run.questions) >= named.size()) {
    run.outcome = RestoreOutcome::kNamedDamage;
  }
  if (after != before) {
    std::filesystem::remove_all(folder);
    std::filesystem::copy(original, folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
  }
  return run;
}

}  // namespace store

#endif  // PENNARO_STORE_BACKUP_TEST_H_
