// Restoring a backup in two passes: the first reads and checks everything and
// writes nothing, the second writes each file under a temporary name, moves
// aside what the backup lacks and renames the files into place.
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
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/file_stream.h"
#include "store/lz_packer.h"
#include "store/paths.h"
#include "store/restore_leftovers.h"
#include "store/store_ui.h"
#include "text/lang_string.h"

namespace store {

struct CDatenSicherung::RestoreItem {
  std::string relative;     // "/" between parts, below the target folder
  std::string parent;       // the folder part, empty for the top level
  bool make_folder = false;  // the parent is the one level restore creates
  uint32_t size = 0;
  uint8_t sum = 0;          // of the decoded bytes, as checked in the first pass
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
  if (folder.empty()) return false;

  platform::PosixFile file;
  platform::FileError error;
  if (!file.Open(backup_path, platform::PosixFile::Mode::kRead, &error)) {
    ReportFileError(backup_path, error);
    return false;
  }
  uint64_t length = 0;
  std::string head(kBackupHeadSize, '\0');
  size_t got = 0;
  if (!file.Size(&length, &error) || !file.ReadAt(0, head.data(), head.size(), &got, &error)) {
    ReportFileError(backup_path, error);
    return false;
  }
  head.resize(got);
  if (!ParseBackupHead(head, nullptr, nullptr)) {
    StoreMessageBox("Backup-Head falsch", kMbOk);
    return false;
  }

  // Both passes run over the one progress: the check over the first half.
  RestoreScope scope(status_window);
  const int32_t kilobytes = static_cast<int32_t>(length / 1024);
  StatusProgressBegin(2 * kilobytes, false);
  if (progress_ != nullptr) progress_->SetRange(0, 2 * kilobytes);

  std::vector<RestoreItem> items;
  if (!CheckBackup(&file, backup_path, folder, &items)) return false;
  return RestoreItems(&file, folder, length, items);
}

bool CDatenSicherung::CheckBackup(platform::PosixFile* file, const std::string& backup_path,
                                  const std::string& folder, std::vector<RestoreItem>* items) {
  // What the second pass will have made, so later entries are checked against
  // the folder as it will be then.
  std::map<std::string, platform::PathKind> planned;
  auto kind_of = [&](const std::string& relative) {
    auto it = planned.find(relative);
    return it != planned.end() ? it->second : platform::GetPathKind(folder + relative);
  };
  auto damaged = [&]() {
    StoreMessageBox(Message(IDS_BACKUP_DAMAGED, backup_path), kMbOk | kMbIconExclamation);
    return false;
  };

  const bool folder_exists = platform::GetPathKind(folder) == platform::PathKind::kFolder;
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
    BackupEntry entry;
    if (got < static_cast<size_t>(kBackupEntrySize) || !ParseBackupEntry(record, &entry)) return damaged();
    if (entry.kind != kBackupEntryKind) {
      ReportText("Falsche Backupversion");
      return false;
    }

    std::vector<std::string> parts;
    // A file restored over the lock file of the held data folder would leave
    // the running program's lock on a file without a name, which earlier
    // builds, holding the folder by that file alone, would no longer see.
    if (!RestoredEntryParts(entry.path, &parts)) {
      StoreMessageBox(Message(IDS_BACKUP_BAD_NAME, entry.path), kMbOk | kMbIconExclamation);
      return false;
    }
    RestoreItem item;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) item.relative += '/';
      item.relative += parts[i];
      if (i + 2 == parts.size()) item.parent = item.relative;
    }
    const std::string target = folder + item.relative;
    if (!folder_exists) {
      platform::FileError missing;
      missing.cause = platform::kFileNotFound;
      missing.path = target;
      ReportFileError(target, missing);
      return false;
    }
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
      platform::FileError missing;
      missing.cause = kind == platform::PathKind::kMissing ? platform::kFileNotFound : platform::kFileBadPath;
      missing.path = target;
      ReportFileError(target, missing);
      return false;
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

    item.stream_at = position + kBackupEntrySize;
    CFileInput input(file, item.stream_at);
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
      const auto shown = static_cast<uint32_t>(std::min<int64_t>(decoded.count(), UINT32_MAX));
      std::string text;
      FormatLangString(&text, IDS_BACKUP_BAD_LENGTH, entry.path, shown, entry.size);
      StoreMessageBox(text, kMbOk | kMbIconExclamation);
      return false;
    }
    item.size = entry.size;
    item.sum = decoded.sum();
    if (decoded.sum() != entry.checksum) {
      const std::string question = platform::FormatPrintf(
          "Fehler: Checksumme stimmt nicht \xFC" "berein\n%s (%d != %d)\n\nTrotzdem fortsetzen?", target,
          static_cast<int>(decoded.sum()), static_cast<int>(entry.checksum));
      if (StoreMessageBox(question, kMbOkCancel) != kIdOk) return false;
    }
    position = item.stream_at + static_cast<uint64_t>(consumed);
    item.entry_end = position;
    items->push_back(item);
    SetProgress(position, 0);
  }
}

// Every file goes to its temporary name first; only when all are whole is
// what the backup lacks moved aside and are they renamed into place, so a
// failure before that leaves the folder as it was: the temporary files and
// the folders made for them are removed again. The temporary names are short
// and of one length, so that every name the folder takes restores.
bool CDatenSicherung::RestoreItems(platform::PosixFile* file, const std::string& folder, uint64_t length,
                                   const std::vector<RestoreItem>& items) {
  const uint64_t first_half = length / 1024;
  std::vector<std::unique_ptr<platform::AtomicFile>> written;
  std::vector<std::string> made_folders;
  auto fail = [&]() {
    written.clear();  // removes the temporary files
    for (auto it = made_folders.rbegin(); it != made_folders.rend(); ++it) platform::RemoveFolder(*it, nullptr);
    return false;
  };
  for (const RestoreItem& item : items) {
    platform::FileError error;
    const std::string target = folder + item.relative;
    if (item.make_folder && platform::GetPathKind(folder + item.parent) == platform::PathKind::kMissing) {
      if (!platform::MakeFolder(folder + item.parent, &error)) {
        ReportFileError(folder + item.parent, error);
        return fail();
      }
      made_folders.push_back(folder + item.parent);
    }
    written.push_back(std::make_unique<platform::AtomicFile>());
    platform::AtomicFile& out = *written.back();
    if (!out.Begin(target, &error, platform::TempNaming::kShort)) {
      ReportFileError(target, error);
      return fail();
    }

    CFileInput input(file, item.stream_at);
    CFileOutput raw(&out.file(), 0);
    CSummingOutput output(&raw, item.size);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&input, &output);
    int64_t consumed = 0;
    packer->Decompress(nullptr, &consumed, false);
    if (input.failed()) {
      ReportFileError(file->path(), input.error());
      return fail();
    }
    if (raw.failed()) {
      ReportFileError(target, raw.error());
      return fail();
    }
    // The first pass saw other bytes: the backup changed in between.
    if (!packer->EndMarkSeen() || output.count() != int64_t{item.size} || output.sum() != item.sum ||
        item.stream_at + static_cast<uint64_t>(consumed) != item.entry_end) {
      StoreMessageBox(Message(IDS_BACKUP_CHANGED, file->path()), kMbOk | kMbIconExclamation);
      return fail();
    }
    if (!out.Finish(&error)) {
      ReportFileError(target, error);
      return fail();
    }
    SetProgress(item.entry_end, first_half);
  }

  // The backup file may lie in the folder; it is no leftover.
  struct stat backup {};
  if (::stat(file->path().c_str(), &backup) != 0) {
    platform::FileError error;
    platform::SetFileErrorFromErrno(&error, file->path());
    ReportFileError(file->path(), error);
    return fail();
  }
  std::vector<std::string> kept;
  for (const RestoreItem& item : items) kept.push_back(item.relative);
  RestoreLeftovers leftovers(folder, kept, backup.st_dev, backup.st_ino);
  platform::FileError error;
  if (!leftovers.MoveAside(&error)) {
    ReportFileError(error.path, error);
    return fail();
  }
  for (size_t i = 0; i < written.size(); ++i) {
    if (!written[i]->Commit(&error)) {
      leftovers.PutBack();
      ReportFileError(folder + items[i].relative, error);
      return false;
    }
  }
  // Restored already: what could not be deleted is only reported.
  if (!leftovers.Delete(&error)) ReportFileError(error.path, error);
  return true;
}

}  // namespace store
