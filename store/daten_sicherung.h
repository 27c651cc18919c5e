// CDatenSicherung saves a folder tree into one backup file (backup_format.h)
// and restores such a file into a folder; it also empties a folder's files and
// packs, unpacks, copies and compares single files. One object serves one
// operation: create it, call one operation, read archive_length() after Backup.
//
// Safety rules beyond the plain format:
// - Backup writes a temporary file beside the target and renames it over the
//   target only when complete: a failed backup leaves no partial file and keeps
//   an older backup of the same name. Entries go in sorted name order, so the
//   same folder gives the same file; only regular files are saved (no links),
//   and never the temporary files of unfinished replacements
//   (platform::IsAtomicTempName, a restore's work folder among them), nor the
//   data folder's lock file (kDataFolderLockName) or a restore's note
//   (kRestoreNoteName) at the top. The head records the number of entries and
//   the file's length, and the check of the head and of every entry record;
//   each entry holds the CRC of its file (backup_format.h). A report of a
//   failed write names the backup file the caller chose, not its temporary
//   file. A file that the restore would refuse or give back under another
//   name (store/backup_format.h: RestoresUnderItsName), or whose size its
//   entry cannot hold (4 GiB or more), is named in a message before the
//   backup file is made, and no backup is made (failure_told()); so is a file
//   that grows that large while it is read, and one that changes while it is
//   read twice (its size or change times differ after the read from before
//   it; a file changed during its first read only is read again and stored as
//   the second read found it). Nor does it save a file
//   that is itself a backup (it begins with a backup's head, IsBackupHead,
//   whatever its name), as it does not save its own file, so backups kept in
//   the folder never nest.
// - ReadInfo and Restore refuse a backup cut inside its head, or whose record
//   disagrees with its length, as incomplete, as any cut backup, and one
//   whose head its check denies as damaged.
// - Restore first reads the whole backup and writes nothing: one whose check
//   of its entry records fails (a name, size, kind or checksum changed), or
//   whose entry disagrees with its stream under the check, or an entry of
//   another kind behind this version's head, is refused as damaged before
//   anything is asked; a backup whose record differs from what it holds
//   (cut at an entry's end, or longer) is refused as incomplete; a backup
//   without the check (older builds) is read by the rules before it, and an
//   entry whose size disagrees with its stream is refused by its name and
//   sizes; every entry's path must stay inside the target
//   folder (checked on the transformed name), its folder must be a folder
//   (not a link, which is named) or be the one level restore creates, it must
//   not be the lock file or the note at the top, its stream must decode to its
//   end mark with the stored length. A damaged or cut-off backup fails with a
//   message and leaves the folder untouched; a wrong checksum (under the
//   check also the entry's CRC of its file) asks the user in this pass
//   whether to write the damaged entry, Cancel the default, and the entries
//   so written are named after the restore (written_damaged()). A
//   backup without entries changes nothing. Only then are files
//   written, all or nothing across a failure or a kill (restore_journal.h):
//   a file of the backup replaces the file of its name; of what the backup
//   lacks, only the program's own data goes (restore_leftovers.h), and only
//   when the backup records what it holds. Every other file stays as it is.
//
// Messages, the file-error box, the status-bar progress and the checksum
// question go through the store's StoreUi (store_ui.h), so tests answer them.
// Runs on one thread; failures are false results after the user was told.
#ifndef PENNARO_STORE_DATEN_SICHERUNG_H_
#define PENNARO_STORE_DATEN_SICHERUNG_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix_file.h"
#include "store/byte_stream.h"
#include "store/datum.h"
#include "store/progress_control.h"
#include "store/restore_journal.h"

namespace store {

class CDatenSicherung {
 public:
  CDatenSicherung() = default;
  CDatenSicherung(const CDatenSicherung&) = delete;
  CDatenSicherung& operator=(const CDatenSicherung&) = delete;

  // Writes the backup of folder (which may end with "/") to backup_path. With
  // skip_top_files the files directly in the folder are left out.
  bool Backup(const std::string& folder, const std::string& backup_path, int32_t data_format,
              CProgressControl* progress, bool skip_top_files);

  // What a backup's head records beyond the plain format (backup_format.h).
  enum class BackupRecord {
    kNone,       // neither what it holds nor a check: older builds, or made elsewhere
    kUnchecked,  // what it holds, without the check: the builds before the check
    kChecked,    // what it holds and the check of its names, sizes and contents
  };

  // The data-format number and the date of a backup's head (0 gives an empty
  // date), and what the head records: a backup without the record removes
  // nothing on its restore, and only one with the check knows a damaged
  // name, size or kind.
  bool ReadInfo(const std::string& backup_path, int32_t* data_format, CDatum* date,
                BackupRecord* record = nullptr);

  // Restores every file of the backup into folder. Checks neither the format
  // version nor the data-format number: the caller compares ReadInfo's first.
  bool Restore(const std::string& backup_path, const std::string& folder, CTextWindow* status_window,
               CProgressControl* progress);

  // Deletes every file below folder, in all sub-folders; the folders stay.
  // Each failure is reported and the rest goes on; true when every file is
  // gone (a missing folder holds none), false after any failure.
  bool DeleteFolderFiles(const std::string& folder);

  // Single files.
  bool PackFile(const std::string& source, const std::string& target, CProgressControl* progress);
  bool UnpackFileWithPercent(const std::string& source, const std::string& target, CProgressControl* progress,
                             int64_t* running_count, int64_t total, CTextWindow* percent_window,
                             CProgressControl* percent_control, bool show_errors);
  bool UnpackFileToFolder(const std::string& source, const std::string& folder, CProgressControl* progress);
  bool CopyWithStatus(const std::string& source, const std::string& target, CTextWindow* status_window,
                      CProgressControl* progress);
  bool CopyDataFile(const std::string& source, const std::string& target, bool check, CProgressControl* progress);
  // Files of different lengths are different.
  bool CompareFiles(const std::string& first, const std::string& second, CProgressControl* progress);
  // Free bytes of the file system that holds path, at most 0xFFFFFFFF; when it
  // cannot be asked, archive length + 1.
  uint32_t GetDiskFreeBytes(const std::string& path, uint32_t* total_bytes);

  uint32_t archive_length() const { return archive_length_; }
  // After a failed Backup, ReadInfo or Restore: true when its message told the
  // user all there is to it (a file refused by its name or size; a backup
  // refused, or the restore stopped at the checksum question, with nothing
  // restored), so the caller adds no box of its own.
  bool failure_told() const { return failure_told_; }
  // After a successful Restore: the files it wrote although their checksum
  // was wrong, as the user chose at the question, by their paths.
  const std::vector<std::string>& written_damaged() const { return written_damaged_; }

  // The removal of one file by DeleteFolderFiles; tests hand in one that
  // fails, as nothing makes a removal fail for root.
  using FileRemover = bool (*)(const std::string& path, platform::FileError* error);
  void SetFileRemover(FileRemover remove) { remove_file_ = remove; }

  // Called after each step of a restore that changes the disk
  // (restore_journal.h); tests end the process there, as a kill would.
  void SetStepHook(RestoreStepHook hook) { step_hook_ = hook; }

  // Reports go as lines into log instead of message boxes (not owned; nothing
  // in the program sets it).
  void SetLog(bool log_mode, CByteOutput* log) {
    log_mode_ = log_mode;
    log_ = log;
  }

 private:
  struct RestoreItem;
  struct BackupEntryView {
    std::string name;
    int32_t kind = 0;
    uint32_t size = 0;
  };

  // depth: the number of folders relative names.
  bool BackupFolder(const std::string& folder, const std::string& relative, platform::PosixFile* backup,
                    uint64_t* offset, bool skip_files, size_t depth);
  bool WriteEntry(const std::string& path, const std::string& relative, platform::PosixFile* backup,
                  uint64_t* offset);
  // *entries counts the entries read; items holds each target once.
  // What OpenBackup learnt of a backup.
  struct OpenedBackup {
    std::string head;
    uint64_t length = 0;
    BackupRecord record = BackupRecord::kNone;
    uint32_t entries = 0;      // as recorded
    uint32_t entries_crc = 0;  // as the check has it
  };
  struct ReadEntry;
  // Opens the backup and reads its head and length; refuses, with a message,
  // a file that is no backup, a cut one and one whose head its check denies.
  bool OpenBackup(const std::string& backup_path, platform::PosixFile* file, OpenedBackup* opened);
  // Reads every entry and decodes its stream, writing nothing; *records_crc
  // is the CRC-32 of the entry records read.
  bool ReadEntries(platform::PosixFile* file, const std::string& backup_path, const OpenedBackup& opened,
                   std::vector<ReadEntry>* entries, uint32_t* records_crc);
  // Checks each entry's name and place in folder and asks about a wrong
  // checksum; items holds each target once.
  bool PlanItems(const std::string& backup_path, const std::string& folder, const std::vector<ReadEntry>& entries,
                 bool checked, std::vector<RestoreItem>* items);
  bool RestoreItems(platform::PosixFile* file, const std::string& folder, uint64_t length,
                    const std::vector<RestoreItem>& items, bool remove_leftovers);
  bool ReadPackedEntry(platform::PosixFile* file, const std::string& path, bool show_errors, BackupEntryView* entry);
  bool DeleteIn(const std::string& folder);
  void SetProgress(uint64_t bytes, uint64_t offset_kilobytes);

  void ReportText(const std::string& text);
  // Shows the warning of id with value, which says that nothing was
  // restored; false.
  bool Refuse(uint32_t id, const std::string& value);
  // Reports a file the backup cannot hold (id's text with its path); false.
  bool RefuseFile(uint32_t id, const std::string& path);
  void ReportFileError(const std::string& file_name, const platform::FileError& error);
  void ReportBackupWriteError(platform::FileError error);
  void WriteLogLine(const std::string& line);

  uint32_t running_total_ = 0;
  uint32_t archive_length_ = 0;
  bool failure_told_ = false;
  std::vector<std::string> written_damaged_;
  CProgressControl* progress_ = nullptr;
  bool count_only_ = false;
  bool log_mode_ = false;
  CByteOutput* log_ = nullptr;

  // The temporary file a backup is being written to, so the walk skips it,
  // and the backup file it replaces, which reports name.
  std::string writing_path_;
  std::string backup_path_;
  FileRemover remove_file_ = &platform::RemoveFile;
  RestoreStepHook step_hook_ = nullptr;
  // Entries written by the backup under way and the CRC-32 of their
  // records, for its head's record and check.
  uint32_t entries_written_ = 0;
  uint32_t entries_crc_ = 0;
};

// The folder with a "/" at its end ("\" and "/" both count as one).
std::string NormaliseFolder(const std::string& folder);

// The first kBackupHeadSize bytes of file into *head, fewer when the file is
// shorter.
bool ReadBackupHead(platform::PosixFile* file, std::string* head, platform::FileError* error);

}  // namespace store

#endif  // PENNARO_STORE_DATEN_SICHERUNG_H_
