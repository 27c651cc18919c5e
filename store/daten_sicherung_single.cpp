// The single-file operations of CDatenSicherung: a packed file is one entry
// record and one compressed stream. Every target is written through
// platform::AtomicFile and so replaced only when whole.
#include <cstdint>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "platform/text_case.h"
#include "res/ids/strings.h"
#include "store/backup_format.h"
#include "store/daten_sicherung.h"
#include "store/file_error_box.h"
#include "store/file_stream.h"
#include "store/lz_packer.h"
#include "store/store_ui.h"
#include "text/lang_string.h"

namespace store {

namespace {

// Bytes per read for both copying and comparing, so memory use does not grow with the size of the
// file.
constexpr size_t kCopyBlock = 30000;

// Takes either separator, also mixed in one path: "daten/sub\a.dat" gives "a.dat". A path without
// a separator comes back whole, and one that ends in a separator gives an empty name.
std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Writes the entry record at offset 0 and the compressed stream directly behind it. The three
// early steps and the commit each report their own failure, with the path of the file that caused
// it.
bool CDatenSicherung::PackFile(const std::string& source, const std::string& target, CProgressControl* progress) {
  platform::PosixFile in;
  platform::FileError error;
  if (!in.Open(source, platform::PosixFile::Mode::kRead, &error)) {
    FileExceptionBox(source, error);
    return false;
  }
  uint64_t size = 0;
  if (!in.Size(&size, &error)) {
    FileExceptionBox(source, error);
    return false;
  }
  platform::AtomicFile out;
  if (!out.Begin(target, &error)) {
    FileExceptionBox(target, error);
    return false;
  }
  // Only the base name is stored, since UnpackFileToFolder accepts no folder part. The size goes
  // into the record before the stream is made, and both unpack methods refuse a file whose stream
  // decodes to another length. The checksum field stays 0 and is not looked at when unpacking.
  const std::string entry = BuildBackupEntry(BaseName(source), kBackupEntryKind, static_cast<uint32_t>(size), 0);
  if (!out.file().WriteAt(0, entry.data(), entry.size(), &error)) {
    FileExceptionBox(target, error);
    return false;
  }
  CFileInput input(&in, 0);
  CFileOutput output(&out.file(), kBackupEntrySize);
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&input, &output);
  if (!packer->Compress(progress)) {
    // The packer only says that it failed; the two streams keep the file error. If neither of them
    // failed, the method returns false without a message.
    if (input.failed()) {
      FileExceptionBox(source, input.error());
    } else if (output.failed()) {
      FileExceptionBox(target, output.error());
    }
    return false;
  }
  if (!out.Commit(&error)) {
    FileExceptionBox(target, error);
    return false;
  }
  return true;
}

// On success the file stays open, because the caller goes on to read the stream behind the record
// from it. The view is filled only when the record was accepted, so callers must not use it after
// false.
bool CDatenSicherung::ReadPackedEntry(platform::PosixFile* file, const std::string& path, bool show_errors,
                                      BackupEntryView* view) {
  platform::FileError error;
  if (!file->Open(path, platform::PosixFile::Mode::kRead, &error)) {
    if (show_errors) FileExceptionBox(path, error);
    return false;
  }
  std::string record(kBackupEntrySize, '\0');
  size_t got = 0;
  if (!file->ReadAt(0, record.data(), record.size(), &got, &error)) {
    if (show_errors) FileExceptionBox(path, error);
    return false;
  }
  // A file shorter than a record is no read error, it just yields fewer bytes. Cutting the buffer
  // to that number keeps the filler zeros from being parsed as part of the record.
  record.resize(got);
  BackupEntry entry;
  if (!ParseBackupEntry(record, &entry) || entry.kind != kBackupEntryKind) {
    file->Close();
    if (show_errors) StoreMessageBox("Falsche Backupversion.", kMbOk);
    return false;
  }
  view->name = entry.path;
  view->kind = entry.kind;
  view->size = entry.size;
  return true;
}

// The caller names the target, so the stored name is neither used nor checked here. With
// show_errors false every failure is silent and only the return value tells of it.
bool CDatenSicherung::UnpackFileWithPercent(const std::string& source, const std::string& target,
                                            CProgressControl* progress, int64_t* running_count, int64_t total,
                                            CTextWindow* percent_window, CProgressControl* percent_control,
                                            bool show_errors) {
  platform::PosixFile in;
  BackupEntryView entry;
  if (!ReadPackedEntry(&in, source, show_errors, &entry)) return false;
  platform::AtomicFile out;
  platform::FileError error;
  if (!out.Begin(target, &error)) {
    if (show_errors) FileExceptionBox(target, error);
    return false;
  }
  CFileInput input(&in, kBackupEntrySize);
  CFileOutput output(&out.file(), 0);
  CSummingOutput bounded(&output, entry.size);  // no byte past the entry's length reaches the disk
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&input, &bounded);
  packer->DecompressWithPercent(progress, running_count, total, percent_window, percent_control);
  // File errors are looked at before the stream's completeness: a failed read or write also leaves
  // the output incomplete and would otherwise be reported as a damaged backup.
  if (input.failed() || output.failed()) {
    if (show_errors) FileExceptionBox(input.failed() ? source : target, input.failed() ? input.error() : output.error());
    return false;
  }
  // A cut stream or a wrong length is damage, not a file to hand out.
  if (!packer->EndMarkSeen() || bounded.count() != int64_t{entry.size}) {
    if (show_errors) {
      std::string text;
      FormatLangString(&text, IDS_BACKUP_DAMAGED, source);
      StoreMessageBox(text, kMbOk | kMbIconExclamation);
    }
    return false;
  }
  if (!out.Commit(&error)) {
    if (show_errors) FileExceptionBox(target, error);
    return false;
  }
  return true;
}

// Unlike UnpackFileWithPercent, this takes the target's name from the packed file, and it always
// shows its errors, except for an empty folder argument, which just returns false.
bool CDatenSicherung::UnpackFileToFolder(const std::string& source, const std::string& folder,
                                         CProgressControl* progress) {
  platform::PosixFile in;
  BackupEntryView entry;
  if (!ReadPackedEntry(&in, source, true, &entry)) return false;
  if (folder.empty()) return false;
  // The stored name comes from the file: it must be one plain name.
  std::vector<std::string> parts;
  // Both conditions are needed: a name such as "sub\a.dat" may split properly but has two parts,
  // and would lead into a subfolder.
  if (!SplitEntryPath(entry.name, &parts) || parts.size() != 1) {
    std::string text;
    FormatLangString(&text, IDS_BACKUP_BAD_NAME, entry.name);
    StoreMessageBox(text, kMbOk | kMbIconExclamation);
    return false;
  }
  // The name is appended as it is, so this relies on NormaliseFolder ending the path with a
  // separator. The stored case is kept: "Quelle.dat" is written as "Quelle.dat".
  const std::string target = NormaliseFolder(folder) + entry.name;
  platform::AtomicFile out;
  platform::FileError error;
  if (!out.Begin(target, &error)) {
    FileExceptionBox(target, error);
    return false;
  }
  CFileInput input(&in, kBackupEntrySize);
  CFileOutput output(&out.file(), 0);
  CSummingOutput bounded(&output, entry.size);
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&input, &bounded);
  packer->Decompress(progress, nullptr, true);
  if (input.failed() || output.failed()) {
    FileExceptionBox(input.failed() ? source : target, input.failed() ? input.error() : output.error());
    return false;
  }
  // An entry that records 10 bytes in front of a stream of a megabyte ends here, as does a stream
  // cut before its end mark. Returning before Commit leaves an existing target as it was.
  if (!packer->EndMarkSeen() || bounded.count() != int64_t{entry.size}) {
    std::string text;
    FormatLangString(&text, IDS_BACKUP_DAMAGED, source);
    StoreMessageBox(text, kMbOk | kMbIconExclamation);
    return false;
  }
  if (!out.Commit(&error)) {
    FileExceptionBox(target, error);
    return false;
  }
  return true;
}

// Paths that match without regard to case count as already copied: the result is true, with no
// status text set. Otherwise the copy is always verified, and the status text is cleared whether
// it succeeded or not.
bool CDatenSicherung::CopyWithStatus(const std::string& source, const std::string& target,
                                     CTextWindow* status_window, CProgressControl* progress) {
  if (source.empty()) return false;
  if (platform::EqualsNoCase(source, target)) return true;
  if (status_window != nullptr) status_window->SetText("Kopiere Daten...");
  const bool ok = CopyDataFile(source, target, true, progress);
  if (status_window != nullptr) status_window->SetText("");
  return ok;
}

// Errors are reported with both paths, as in "a.dat->b.dat", whichever of the two files failed.
bool CDatenSicherung::CopyDataFile(const std::string& source, const std::string& target, bool check,
                                   CProgressControl* progress) {
  const std::string pair = source + "->" + target;
  platform::PosixFile in;
  platform::FileError error;
  uint64_t length = 0;
  if (!in.Open(source, platform::PosixFile::Mode::kRead, &error) || !in.Size(&length, &error)) {
    ReportFileError(pair, error);
    return false;
  }
  platform::AtomicFile out;
  if (!out.Begin(target, &error)) {
    ReportFileError(pair, error);
    return false;
  }
  if (progress != nullptr) {
    // The progress control counts in 32-bit signed numbers, so the range is capped at INT32_MAX.
    // The length serves only this display; the loop below does not depend on it.
    progress->SetRange(0, static_cast<int32_t>(std::min<uint64_t>(length, INT32_MAX)));
    progress->SetPos(0);
  }
  std::string block(kCopyBlock, '\0');
  uint64_t offset = 0;
  for (;;) {
    size_t got = 0;
    if (!in.ReadAt(offset, block.data(), block.size(), &got, &error)) {
      ReportFileError(pair, error);
      return false;
    }
    // An empty read marks the end. A file of 70000 bytes is read as 30000, 30000 and 10000 bytes,
    // then 0 at offset 70000.
    if (got == 0) break;
    if (!out.file().WriteAt(offset, block.data(), got, &error)) {
      ReportFileError(pair, error);
      return false;
    }
    offset += got;
    if (progress != nullptr) progress->SetPos(progress->GetPos() + static_cast<int32_t>(got));
  }
  if (!out.Commit(&error)) {
    ReportFileError(pair, error);
    return false;
  }
  // CompareFiles opens the target by its path, so it can run only after Commit. It sets the
  // progress back to 0 and runs it through a second time.
  return !check || CompareFiles(source, target, progress);
}

// Shows no message: a file that cannot be opened or read gives false just as differing contents
// do. Unequal sizes are settled before any block is read.
bool CDatenSicherung::CompareFiles(const std::string& first, const std::string& second,
                                   CProgressControl* progress) {
  platform::PosixFile a;
  platform::PosixFile b;
  platform::FileError error;
  uint64_t size_a = 0;
  uint64_t size_b = 0;
  if (!a.Open(first, platform::PosixFile::Mode::kRead, &error) ||
      !b.Open(second, platform::PosixFile::Mode::kRead, &error) || !a.Size(&size_a, &error) ||
      !b.Size(&size_b, &error) || size_a != size_b) {
    return false;
  }
  if (progress != nullptr) {
    progress->SetRange(0, static_cast<int32_t>(std::min<uint64_t>(size_a, INT32_MAX)));
    progress->SetPos(0);
  }
  std::string block_a(kCopyBlock, '\0');
  std::string block_b(kCopyBlock, '\0');
  uint64_t offset = 0;
  for (;;) {
    size_t got_a = 0;
    size_t got_b = 0;
    if (!a.ReadAt(offset, block_a.data(), block_a.size(), &got_a, &error) ||
        !b.ReadAt(offset, block_b.data(), block_b.size(), &got_b, &error) || got_a != got_b) {
      return false;
    }
    // The counts are known to be equal here, so 0 means that both files ended together. Two empty
    // files therefore compare as equal.
    if (got_a == 0) return true;
    // Only the bytes just read are compared, as a short last block leaves older data behind them
    // in the buffers.
    if (block_a.compare(0, got_a, block_b, 0, got_b) != 0) return false;
    offset += got_a;
    if (progress != nullptr) progress->SetPos(progress->GetPos() + static_cast<int32_t>(got_a));
  }
}

// Both figures are capped at UINT32_MAX, so 10 GiB free is returned as 4294967295. If the space
// cannot be determined, the result is one more than archive_length_, which passes a comparison
// with that length, and total_bytes is left unset.
uint32_t CDatenSicherung::GetDiskFreeBytes(const std::string& path, uint32_t* total_bytes) {
  uint64_t free_bytes = 0;
  uint64_t total = 0;
  if (!platform::FreeDiskBytes(path, &free_bytes, &total)) return archive_length_ + 1;
  if (total_bytes != nullptr) *total_bytes = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
  return static_cast<uint32_t>(std::min<uint64_t>(free_bytes, UINT32_MAX));
}

}  // namespace store
