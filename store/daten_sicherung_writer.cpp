// Writing a backup, reading its head, emptying a folder, and the reports shared
// by every operation of CDatenSicherung.
#include <memory>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "platform/printf_format.h"
#include "platform/text_case.h"
#include "store/backup_format.h"
#include "store/crc32.h"
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/file_stream.h"
#include "store/lz_packer.h"
#include "store/paths.h"
#include "store/store_ui.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace store {

namespace {

// Whether the file begins with a backup's head, whatever its name: a file that
// cannot be read counts as data, and its save then reports why.
bool IsBackupFile(const std::string& path) {
  platform::PosixFile file;
  platform::FileError error;
  std::string head;
  return file.Open(path, platform::PosixFile::Mode::kRead, &error) && ReadBackupHead(&file, &head, &error) &&
         IsBackupHead(head);
}

}  // namespace

bool ReadBackupHead(platform::PosixFile* file, std::string* head, platform::FileError* error) {
  head->assign(kBackupHeadSize, '\0');
  size_t got = 0;
  if (!file->ReadAt(0, head->data(), head->size(), &got, error)) return false;
  head->resize(got);
  return true;
}

std::string NormaliseFolder(const std::string& folder) {
  if (folder.empty()) return folder;
  std::string f = folder;
  if (f.back() == '\\') f.back() = '/';
  if (f.back() != '/') f += '/';
  return f;
}

// --- reports ------------------------------------------------------------------

void CDatenSicherung::WriteLogLine(const std::string& line) {
  if (log_ == nullptr) return;
  CDatum today;
  today.SetToday();
  const std::string text = today.Format() + " " + line + "\n";
  log_->Write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

void CDatenSicherung::ReportText(const std::string& text) {
  if (log_mode_) {
    WriteLogLine(text);
  } else {
    StoreMessageBox(text, kMbOk);
  }
}

void CDatenSicherung::ReportFileError(const std::string& file_name, const platform::FileError& error) {
  if (!log_mode_) {
    FileExceptionBox(file_name, error);
    return;
  }
  std::string cause = FileErrorText(error);
  if (cause.size() > 4095) cause.resize(4095);
  WriteLogLine("Dateifehler " + file_name + ": " + cause);
}

// The user chose the backup file; the hidden temporary file it grows in is
// no name to tell them.
void CDatenSicherung::ReportBackupWriteError(platform::FileError error) {
  error.path = backup_path_;
  ReportFileError(backup_path_, error);
}

// --- backup -------------------------------------------------------------------

bool CDatenSicherung::Backup(const std::string& folder_in, const std::string& backup_path, int32_t data_format,
                             CProgressControl* progress, bool skip_top_files) {
  const std::string folder = NormaliseFolder(folder_in);
  running_total_ = 0;
  progress_ = progress;
  archive_length_ = 0;
  failure_told_ = false;
  if (folder.empty() || backup_path.empty()) return false;

  CDatum today;
  today.SetToday();
  const std::string head = BuildBackupHead(today.ToInt(), data_format);

  count_only_ = true;
  entries_written_ = 0;
  entries_crc_ = 0;
  writing_path_.clear();
  uint64_t offset = 0;
  const bool counted = BackupFolder(folder, "", nullptr, &offset, skip_top_files, 0);
  count_only_ = false;
  if (!counted) return false;

  const int32_t kilobytes = static_cast<int32_t>(running_total_ / 1024);
  StatusProgressBegin(kilobytes, false);
  if (progress_ != nullptr) progress_->SetRange(0, kilobytes);
  running_total_ = 0;

  // The backup grows in a temporary file beside the target and replaces it
  // only when whole, so an older backup of the same name survives a failure.
  platform::FileError error;
  platform::AtomicFile out;
  if (!out.Begin(backup_path, &error)) {
    StatusProgressEnd();
    ReportFileError(backup_path, error);
    return false;
  }
  platform::PosixFile& file = out.file();
  writing_path_ = out.temp_path();
  backup_path_ = backup_path;
  auto fail = [&]() {
    StatusProgressEnd();
    out.Abandon();
    writing_path_.clear();
    return false;
  };

  if (!file.WriteAt(0, head.data(), head.size(), &error)) {
    ReportBackupWriteError(error);
    return fail();
  }
  offset = kBackupHeadSize;
  if (!BackupFolder(folder, "", &file, &offset, skip_top_files, 0)) return fail();
  // The head records what the walk wrote, so that a restore knows a backup
  // cut short at an entry's end, and its check, so that it knows one damaged
  // in a name or a size, which no stream's check sees.
  std::string record = head;
  SetBackupRecord(&record, entries_written_, static_cast<uint32_t>(offset));
  SetBackupCheck(&record, entries_crc_);
  // A file that shrank to nothing may have left bytes behind the last entry.
  if (!file.WriteAt(0, record.data(), record.size(), &error) || !file.SetLength(offset, &error) ||
      !out.Commit(&error)) {
    ReportBackupWriteError(error);
    return fail();
  }
  writing_path_.clear();
  archive_length_ = static_cast<uint32_t>(offset);
  StatusProgressEnd();
  return true;
}

bool CDatenSicherung::BackupFolder(const std::string& folder_in, const std::string& relative_in,
                                   platform::PosixFile* backup, uint64_t* offset, bool skip_files, size_t depth) {
  const std::string folder = NormaliseFolder(folder_in);
  std::string relative = relative_in;
  if (!relative.empty() && relative.back() != '\\') relative += '\\';

  // A folder that cannot be read would silently leave its files out.
  std::vector<platform::FolderEntry> entries;
  platform::FileError error;
  if (!platform::ListFolder(folder, &entries, &error)) {
    ReportFileError(folder, error);
    return false;
  }
  for (const platform::FolderEntry& entry : entries) {
    if (IsSkippedName(entry.name) || platform::IsAtomicTempName(entry.name)) continue;
    // A restore refuses the lock file of a held folder and a restore's note
    // (in any case, as it lower-cases names), so a backup never carries them.
    if (relative.empty() && (platform::EqualsNoCase(entry.name, kDataFolderLockName) ||
                             platform::EqualsNoCase(entry.name, kRestoreNoteName))) {
      continue;
    }
    const std::string path = folder + entry.name;
    if (entry.kind == platform::PathKind::kFolder) {
      if (!BackupFolder(path, relative + entry.name, backup, offset, false, depth + 1)) return false;
      continue;
    }
    // Links, devices and pipes are not data of ours; a link could lead anywhere.
    if (entry.kind != platform::PathKind::kFile) continue;
    if (entry.size == 0 || skip_files) continue;
    const auto size = static_cast<uint32_t>(entry.size);
    if (!writing_path_.empty() && platform::SameFile(path, writing_path_)) continue;
    // A backup kept in the folder (an older one, a copy under any name) is
    // the user's, not data of the program: saved along, each backup would
    // carry all the older ones, and one named in capitals would refuse them.
    if (IsBackupFile(path)) continue;
    // Refused in the counting pass, before the backup file is made: a backup
    // is restored whole or not at all, and an entry holds 32 bits of size.
    const bool too_large = entry.size > UINT32_MAX;
    if (too_large || !RestoresUnderItsName(relative + entry.name, depth + 1)) {
      return RefuseFile(too_large ? IDS_BACKUP_FILE_TOO_LARGE : IDS_BACKUP_NAME_NOT_RESTORABLE, path);
    }
    running_total_ += size;
    if (count_only_) continue;
    if (!WriteEntry(path, relative + entry.name, backup, offset)) {
      if (!failure_told_) ReportText(platform::FormatPrintf("Fehler beim Komprimieren der Datei %s.", entry.name));
      return false;
    }
    StatusProgressSetPos(static_cast<int32_t>(running_total_ / 1024));
    if (progress_ != nullptr) progress_->SetPos(static_cast<int32_t>(running_total_ / 1024));
  }
  return true;
}

// Backup ends the status-bar progress when this fails.
// The stream is written first and the entry in front of it afterwards, so the
// entry's length and checks are those of exactly the bytes compressed. For an
// unchanged file the bytes are the same as with the entry written first. A
// file written while it is read (an editor saving in place) would be stored
// as a mix of both versions, with checks that agree with the mix: a file that
// looks otherwise after its read than before is read once more, and refuses
// the backup by its name when it changes again.
bool CDatenSicherung::WriteEntry(const std::string& path, const std::string& relative, platform::PosixFile* backup,
                                 uint64_t* offset) {
  platform::PosixFile source;
  platform::FileError error;
  if (!source.Open(path, platform::PosixFile::Mode::kRead, &error)) {
    ReportFileError(path, error);
    return false;
  }
  const uint64_t entry_at = *offset;
  for (int read = 1;; ++read) {
    platform::FileLook before;
    platform::FileLook after;
    if (!source.Look(&before, &error)) {
      ReportFileError(path, error);
      return false;
    }
    // Grown past what its entry can hold since it was listed, or during the
    // read before.
    if (before.size > UINT32_MAX) return RefuseFile(IDS_BACKUP_FILE_TOO_LARGE, path);
    CFileInput raw(&source, 0);
    CSummingInput input(&raw);
    CFileOutput output(backup, entry_at + kBackupEntrySize);
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&input, &output);
    const bool packed = packer->Compress(nullptr);
    if (!packed && packer->IoFailed()) {
      if (raw.failed()) {
        ReportFileError(path, raw.error());
      } else {
        ReportBackupWriteError(output.error());
      }
      return false;
    }
    if (!source.Look(&after, &error)) {
      ReportFileError(path, error);
      return false;
    }
    if (after != before) {
      if (read == 2) return RefuseFile(IDS_BACKUP_FILE_CHANGING, path);
      continue;
    }
    if (!packed) return true;  // emptied since it was counted: not stored
    const std::string entry = BuildBackupEntry(relative, kBackupEntryKind, static_cast<uint32_t>(input.count()),
                                               input.sum(), input.crc());
    if (!backup->WriteAt(entry_at, entry.data(), entry.size(), &error)) {
      ReportBackupWriteError(error);
      return false;
    }
    *offset = output.offset();
    entries_crc_ = Crc32Update(entries_crc_, entry);
    ++entries_written_;
    return true;
  }
}

// --- head ---------------------------------------------------------------------

bool CDatenSicherung::OpenBackup(const std::string& backup_path, platform::PosixFile* file, OpenedBackup* opened) {
  platform::FileError error;
  if (!file->Open(backup_path, platform::PosixFile::Mode::kRead, &error)) {
    ReportFileError(backup_path, error);
    return false;
  }
  std::string& head = opened->head;
  if (!file->Size(&opened->length, &error) || !ReadBackupHead(file, &head, &error)) {
    ReportFileError(backup_path, error);
    return false;
  }
  // Cut inside its head, a backup is as incomplete as one cut anywhere else.
  if (IsCutBackupHead(head)) return Refuse(IDS_BACKUP_INCOMPLETE, backup_path);
  if (!ParseBackupHead(head, nullptr, nullptr)) {
    StoreMessageBox("Backup-Head falsch", kMbOk);
    return false;
  }
  // The head's own check comes first, so that neither its date nor its
  // record is believed when damaged.
  const BackupCheck check = ParseBackupCheck(head, &opened->entries_crc);
  uint32_t recorded_length = 0;
  const bool recorded = ParseBackupRecord(head, &opened->entries, &recorded_length);
  if (check == BackupCheck::kDamaged || (check == BackupCheck::kPresent && !recorded)) {
    return Refuse(IDS_BACKUP_DAMAGED, backup_path);
  }
  // Cut at an entry's end, a backup with the record would read as whole.
  if (recorded && recorded_length != static_cast<uint32_t>(opened->length)) {
    return Refuse(IDS_BACKUP_INCOMPLETE, backup_path);
  }
  opened->record = check == BackupCheck::kPresent ? BackupRecord::kChecked
                   : recorded                     ? BackupRecord::kUnchecked
                                                  : BackupRecord::kNone;
  return true;
}

bool CDatenSicherung::Refuse(uint32_t id, const std::string& value) {
  std::string text;
  FormatLangString(&text, id, value);
  StoreMessageBox(text, kMbOk | kMbIconExclamation);
  failure_told_ = true;
  return false;
}

bool CDatenSicherung::RefuseFile(uint32_t id, const std::string& path) {
  std::string text;
  FormatLangString(&text, id, path);
  ReportText(text);
  failure_told_ = true;
  return false;
}

bool CDatenSicherung::ReadInfo(const std::string& backup_path, int32_t* data_format, CDatum* date,
                               BackupRecord* record) {
  failure_told_ = false;
  platform::PosixFile file;
  OpenedBackup opened;
  if (!OpenBackup(backup_path, &file, &opened)) return false;
  uint32_t packed = 0;
  int32_t number = 0;
  ParseBackupHead(opened.head, &packed, &number);
  if (data_format != nullptr) *data_format = number;
  if (date != nullptr && !date->FromInt(packed)) date->Clear();
  if (record != nullptr) *record = opened.record;
  return true;
}

// --- emptying a folder --------------------------------------------------------

bool CDatenSicherung::DeleteFolderFiles(const std::string& folder) {
  if (folder.empty()) return true;
  const std::string normalised = NormaliseFolder(folder);
  if (platform::GetPathKind(normalised) == platform::PathKind::kMissing) return true;
  return DeleteIn(normalised);
}

bool CDatenSicherung::DeleteIn(const std::string& folder) {
  std::vector<platform::FolderEntry> entries;
  platform::FileError error;
  if (!platform::ListFolder(folder, &entries, &error)) {
    ReportFileError(folder, error);
    return false;
  }
  bool ok = true;
  for (const platform::FolderEntry& entry : entries) {
    const std::string path = folder + entry.name;
    if (entry.kind == platform::PathKind::kFolder) {
      ok = DeleteIn(path + "/") && ok;
      continue;
    }
    if (!remove_file_(path, &error)) {
      ReportFileError(path, error);
      ok = false;
    }
  }
  return ok;
}

}  // namespace store
