// Restoring a backup in two passes: the first reads and checks everything and
// writes nothing, the second writes each file into the restore's work folder
// and puts them all in place through the restore's note (restore_journal.h).
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "platform/printf_format.h"
#include "res/ids/strings.h"
#include "store/backup_format.h"
#include "store/crc32.h"
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/file_stream.h"
#include "store/lz_packer.h"
#include "store/paths.h"
#include "store/restore_journal.h"
#include "store/restore_leftovers.h"
#include "store/store_ui.h"
#include "text/lang_string.h"

namespace store {

// An entry as the first pass read it, its stream decoded.
struct CDatenSicherung::ReadEntry {
  BackupEntry entry;
  uint8_t sum = 0;          // of the decoded bytes
  uint32_t crc = 0;         // of the decoded bytes
  uint64_t stream_at = 0;
  uint64_t entry_end = 0;   // offset after the stream
};

struct CDatenSicherung::RestoreItem {
  std::string relative;     // "/" between parts, below the target folder
  std::string parent;       // the folder part, empty for the top level
  bool make_folder = false;  // the parent is the one level restore creates
  bool damaged = false;     // its checksum is wrong, and the user chose to write it
  uint32_t size = 0;
  uint8_t sum = 0;          // of the decoded bytes, as checked in the first pass
  uint32_t crc = 0;
  uint64_t stream_at = 0;
  uint64_t entry_end = 0;   // offset after the stream
};

namespace {

std::string Message(uint32_t id, const std::string& text) {
  std::string out;
  FormatLangString(&out, id, text);
  return out;
}

// Ends the status-bar progress on every way out and clears the status window.
class RestoreScope {
 public:
  RestoreScope(CTextWindow* status) : status_(status) {}
  ~RestoreScope() {
    StatusProgressEnd();
    if (status_ != nullptr) status_->SetText("");
  }
  RestoreScope(const RestoreScope&) = delete;
  RestoreScope& operator=(const RestoreScope&) = delete;

 private:
  CTextWindow* status_;
};

}  // namespace

void CDatenSicherung::SetProgress(uint64_t bytes, uint64_t offset_kilobytes) {
  const int32_t pos = static_cast<int32_t>(offset_kilobytes + bytes / 1024);
  StatusProgressSetPos(pos);
  if (progress_ != nullptr) progress_->SetPos(pos);
}

bool CDatenSicherung::Restore(const std::string& backup_path, const std::string& folder_in,
                              CTextWindow* status_window, CProgressControl* progress) {
  const std::string folder = NormaliseFolder(folder_in);
  running_total_ = 0;
  progress_ = progress;
  failure_told_ = false;
  written_damaged_.clear();
  if (folder.empty()) return false;

  platform::PosixFile file;
  OpenedBackup opened;
  if (!OpenBackup(backup_path, &file, &opened)) return false;

  // Both passes run over the one progress: the check over the first half.
  RestoreScope scope(status_window);
  const int32_t kilobytes = static_cast<int32_t>(opened.length / 1024);
  StatusProgressBegin(2 * kilobytes, false);
  if (progress_ != nullptr) progress_->SetRange(0, 2 * kilobytes);

  // The whole backup is read and its check compared before anything is
  // asked or written: a damaged name would restore into another place, a
  // damaged size or kind misread all that follows.
  std::vector<ReadEntry> entries;
  uint32_t records_crc = 0;
  if (!ReadEntries(&file, backup_path, opened, &entries, &records_crc)) return false;
  const bool checked = opened.record == BackupRecord::kChecked;
  if (checked && records_crc != opened.entries_crc) return Refuse(IDS_BACKUP_DAMAGED, backup_path);
  // A backup that records what it holds must hold exactly that: cut at an
  // entry's end, it would read as whole and restore less.
  if (opened.record != BackupRecord::kNone && entries.size() != opened.entries) {
    return Refuse(IDS_BACKUP_INCOMPLETE, backup_path);
  }
  std::vector<RestoreItem> items;
  if (!PlanItems(backup_path, folder, entries, checked, &items)) return false;
  // A backup of nothing changes nothing.
  if (items.empty()) return true;
  // Only a backup that records what it holds tells what it lacks; of that,
  // only the program's own data goes.
  if (!RestoreItems(&file, folder, opened.length, items, opened.record != BackupRecord::kNone)) return false;
  for (const RestoreItem& item : items) {
    if (item.damaged) written_damaged_.push_back(folder + item.relative);
  }
  return true;
}

bool CDatenSicherung::ReadEntries(platform::PosixFile* file, const std::string& backup_path,
                                  const OpenedBackup& opened, std::vector<ReadEntry>* entries,
                                  uint32_t* records_crc) {
  auto damaged = [&]() { return Refuse(IDS_BACKUP_DAMAGED, backup_path); };
  const bool checked = opened.record == BackupRecord::kChecked;
  uint64_t position = kBackupHeadSize;
  for (;;) {
    std::string record(kBackupEntrySize, '\0');
    size_t got = 0;
    platform::FileError error;
    if (!file->ReadAt(position, record.data(), record.size(), &got, &error)) {
      ReportFileError(backup_path, error);
      return false;
    }
    if (got == 0) return true;
    record.resize(got);
    ReadEntry read;
    BackupEntry& entry = read.entry;
    if (got < static_cast<size_t>(kBackupEntrySize) || !ParseBackupEntry(record, &entry)) return damaged();
    *records_crc = Crc32Update(*records_crc, record);
    if (entry.kind != kBackupEntryKind) {
      // Of another kind, an entry is of another version only in a head of
      // another version; behind this version's head it is damage.
      if (BackupHeadVersion(opened.head) == kBackupVersion) return damaged();
      ReportText("Falsche Backupversion");
      return false;
    }

    read.stream_at = position + kBackupEntrySize;
    CFileInput input(file, read.stream_at);
    // The decoding stops at the entry's length: a stream of gigabytes behind
    // a small entry costs no more than the entry says.
    CCountingOutput decoded(entry.size);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&input, &decoded);
    int64_t consumed = 0;
    packer->Decompress(nullptr, &consumed, false);
    if (input.failed()) {
      ReportFileError(backup_path, input.error());
      return false;
    }
    const bool too_long = decoded.count() > int64_t{entry.size};
    if (!too_long && !packer->EndMarkSeen()) return damaged();
    if (decoded.count() != int64_t{entry.size}) {
      // The check holds the size: one that disagrees with its stream is damage.
      if (checked) return damaged();
      const auto shown = static_cast<uint32_t>(std::min<int64_t>(decoded.count(), UINT32_MAX));
      std::string text;
      FormatLangString(&text, IDS_BACKUP_BAD_LENGTH, entry.path, shown, entry.size);
      StoreMessageBox(text, kMbOk | kMbIconExclamation);
      failure_told_ = true;
      return false;
    }
    read.sum = decoded.sum();
    read.crc = decoded.crc();
    position = read.stream_at + static_cast<uint64_t>(consumed);
    read.entry_end = position;
    entries->push_back(std::move(read));
    SetProgress(position, 0);
  }
}

bool CDatenSicherung::PlanItems(const std::string& backup_path, const std::string& folder,
                                const std::vector<ReadEntry>& entries, bool checked,
                                std::vector<RestoreItem>* items) {
  // What the second pass will have made, so later entries are checked against
  // the folder as it will be then.
  std::map<std::string, platform::PathKind> planned;
  auto kind_of = [&](const std::string& relative) {
    auto it = planned.find(relative);
    return it != planned.end() ? it->second : platform::GetPathKind(folder + relative);
  };
  auto missing = [&](const std::string& target) {
    platform::FileError error;
    error.cause = platform::kFileNotFound;
    error.path = target;
    ReportFileError(target, error);
    return false;
  };

  // A name stored twice is restored once, with the later entry's bytes.
  std::map<std::string, size_t> index_of;
  const bool folder_exists = platform::GetPathKind(folder) == platform::PathKind::kFolder;
  for (const ReadEntry& read : entries) {
    const BackupEntry& entry = read.entry;
    std::vector<std::string> parts;
    // A file restored over the lock file of the held data folder would leave
    // the running program's lock on a file without a name, which earlier
    // builds, holding the folder by that file alone, would no longer see.
    if (!RestoredEntryParts(entry.path, &parts)) return Refuse(IDS_BACKUP_BAD_NAME, entry.path);
    RestoreItem item;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) item.relative += '/';
      item.relative += parts[i];
      if (i + 2 == parts.size()) item.parent = item.relative;
    }
    const std::string target = folder + item.relative;
    if (!folder_exists) return missing(target);
    // Every folder level must be a real folder; only the last may be missing,
    // and restore makes that one.
    std::string prefix;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      if (i > 0) prefix += '/';
      prefix += parts[i];
      const platform::PathKind kind = kind_of(prefix);
      if (kind == platform::PathKind::kFolder) continue;
      if (kind == platform::PathKind::kMissing && i + 2 == parts.size()) {
        item.make_folder = true;
        planned[prefix] = platform::PathKind::kFolder;
        continue;
      }
      if (kind == platform::PathKind::kMissing) return missing(target);
      // A link to a folder elsewhere, or a file where the backup has a folder:
      // the folder is named, not a file of the backup that is not there yet.
      const uint32_t text = platform::IsFolder(folder + prefix) && kind == platform::PathKind::kOther
                                ? IDS_RESTORE_FOLDER_IS_LINK
                                : IDS_RESTORE_NOT_A_FOLDER;
      return Refuse(text, folder + prefix);
    }
    const platform::PathKind target_kind = kind_of(item.relative);
    if (target_kind == platform::PathKind::kFolder) {
      platform::FileError busy;
      busy.cause = platform::kFileAccessDenied;
      busy.path = target;
      ReportFileError(target, busy);
      return false;
    }
    planned[item.relative] = platform::PathKind::kFile;

    item.size = entry.size;
    item.sum = read.sum;
    item.crc = read.crc;
    item.stream_at = read.stream_at;
    item.entry_end = read.entry_end;
    // Under the check the entry's CRC tells the damage that a byte sum misses
    // (a copy from another place of equal sum), and the question shows it.
    const uint32_t crc = read.crc & kContentCheckMask;
    if (read.sum != entry.checksum || (checked && crc != entry.content_check)) {
      // Going on may be the only way to get the rest of a damaged backup
      // back, but no reflex key writes a damaged file over the current one.
      std::string question;
      FormatLangString(&question, IDS_BACKUP_CHECKSUM_QUESTION, backup_path, entry.path,
                       static_cast<int>(checked ? crc : read.sum),
                       static_cast<int>(checked ? entry.content_check : entry.checksum), target);
      if (StoreMessageBox(question, kMbOkCancel | kMbIconExclamation | kMbDefButton2) != kIdOk) {
        failure_told_ = true;
        return false;
      }
      item.damaged = true;
    }
    const auto [at, added] = index_of.emplace(item.relative, items->size());
    if (added) {
      items->push_back(item);
    } else {
      // The folder it needs was planned by the earlier entry.
      item.make_folder = (*items)[at->second].make_folder;
      (*items)[at->second] = item;
    }
  }
  return true;
}

// Every file is written into the work folder first; only when all are whole
// do they go into place, with what the backup lacks of the program's data
// moved aside, and all of it is undone on a failure, also by the next start
// after a kill (restore_journal.h). The folder then holds the backup's files
// and every file of the user's that the backup does not replace.
bool CDatenSicherung::RestoreItems(platform::PosixFile* file, const std::string& folder, uint64_t length,
                                   const std::vector<RestoreItem>& items, bool remove_leftovers) {
  const uint64_t first_half = length / 1024;
  RestorePlan plan;
  std::vector<std::string> kept;
  for (const RestoreItem& item : items) {
    if (item.make_folder && platform::GetPathKind(folder + item.parent) == platform::PathKind::kMissing &&
        std::find(plan.folders.begin(), plan.folders.end(), item.parent) == plan.folders.end()) {
      plan.folders.push_back(item.parent);
    }
    const std::string target = folder + item.relative;
    const bool existed = platform::GetPathKind(target) != platform::PathKind::kMissing;
    // A read-only file is not replaced, as a save would not replace it.
    platform::FileError error;
    if (existed && !platform::CanReplace(target, &error)) {
      ReportFileError(target, error);
      return false;
    }
    plan.files.push_back({item.relative, existed});
    kept.push_back(item.relative);
  }
  if (remove_leftovers) {
    // The backup file may lie in the folder; it is no leftover.
    struct stat backup {};
    platform::FileError error;
    if (::stat(file->path().c_str(), &backup) != 0) {
      platform::SetFileErrorFromErrno(&error, file->path());
      ReportFileError(file->path(), error);
      return false;
    }
    if (!FindRestoreLeftovers(folder, kept, backup.st_dev, backup.st_ino, &plan.leftovers, &error)) {
      ReportFileError(error.path, error);
      return false;
    }
  }

  RestoreJournal journal(folder, step_hook_);
  platform::FileError error;
  if (!journal.Begin(plan, &error)) {
    ReportFileError(error.path, error);
    return false;
  }
  auto undo = [&]() {
    platform::FileError undo_error;
    if (!journal.Undo(&undo_error)) ReportFileError(undo_error.path, undo_error);
    return false;
  };
  // Reports of a file being written name its place, not the work folder.
  auto failed = [&](const std::string& target, platform::FileError e) {
    e.path = target;
    ReportFileError(target, e);
    return undo();
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const RestoreItem& item = items[i];
    const std::string target = folder + item.relative;
    platform::PosixFile out;
    if (!out.Open(journal.StagedPath(i), platform::PosixFile::Mode::kCreateNew, &error)) return failed(target, error);
    if (plan.files[i].existed && !platform::KeepModeOf(target, journal.StagedPath(i), &error)) {
      return failed(target, error);
    }

    CFileInput input(file, item.stream_at);
    CFileOutput raw(&out, 0);
    CSummingOutput output(&raw, item.size);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&input, &output);
    int64_t consumed = 0;
    packer->Decompress(nullptr, &consumed, false);
    if (input.failed()) {
      ReportFileError(file->path(), input.error());
      return undo();
    }
    if (raw.failed()) return failed(target, raw.error());
    // The first pass saw other bytes: the backup changed in between.
    if (!packer->EndMarkSeen() || output.count() != int64_t{item.size} || output.sum() != item.sum ||
        output.crc() != item.crc || item.stream_at + static_cast<uint64_t>(consumed) != item.entry_end) {
      StoreMessageBox(Message(IDS_BACKUP_CHANGED, file->path()), kMbOk | kMbIconExclamation);
      return undo();
    }
    if (!out.Sync(&error)) return failed(target, error);
    out.Close();
    journal.Staged();
    SetProgress(item.entry_end, first_half);
  }
  if (!journal.PutInPlace(&error)) {
    ReportFileError(error.path, error);
    return undo();
  }
  // Restored already: what could not be removed is only reported, and the
  // next start removes it.
  if (!journal.Finish(&error)) ReportFileError(error.path, error);
  return true;
}

}  // namespace store
