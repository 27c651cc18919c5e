// The bytes of a backup file (".bkp") and the rules for the names in it. A
// backup is a head, then for every saved file an entry record followed at once
// by the file's compressed stream (lz_packer.h) up to its end mark; there is no
// trailer. All integers little-endian.
//
// Head, 72 bytes:
//   0 head size 72 (4) | 4 format version 4 (4) | 8 zero (4) | 12 zero (4)
//   16 date, day + month*256 + year*65536 (4) | 20 one (4) | 24 one (4)
//   28 zeros (40) | 68 data-format number of the caller (4)
//   Of those zeros, this program's backups hold a record of what they hold:
//   28 number of entries (4) | 32 the backup file's length in bytes, low 32
//   bits (4)
//   and their check:
//   36 form of the check, 1 (4) | 40 CRC-32 of every entry record, all 276
//   bytes of each in the file's order (4) | 44 CRC-32 of the head's 72 bytes,
//   these 4 taken as zeros (4)
//   Zeros at 28 to 35 mean a backup without the record, zeros at 36 to 67 one
//   without the check (older ones, or made elsewhere; the builds that wrote
//   the record but no check left 36 to 67 zero). A reader that knows only
//   the head above reads them all.
// Entry, 276 bytes:
//   0 entry size 276 (4) | 4 path relative to the saved folder, parts split by
//   "\", NUL-terminated, at most 259 characters, zeros after (260) |
//   264 kind 3 (4) | 268 file size, low 32 bits (4) | 272 byte sum mod 256 (1) |
//   273 low 24 bits of the CRC-32 of the file's bytes (3), in a backup with
//   the check; zeros, and not read, in one without
//
// These functions only turn values into bytes and back; the untrusted bytes
// are checked for length before anything is read. Thread-safe.
#ifndef PENNARO_STORE_BACKUP_FORMAT_H_
#define PENNARO_STORE_BACKUP_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace store {

constexpr int32_t kBackupHeadSize = 72;
constexpr int32_t kBackupVersion = 4;
constexpr int32_t kBackupEntrySize = 276;
constexpr int32_t kBackupEntryKind = 3;
constexpr int kBackupPathField = 260;
constexpr int kBackupMaxPath = kBackupPathField - 1;
constexpr int32_t kBackupCheckForm = 1;
// The part of a file's CRC-32 that its entry holds.
constexpr uint32_t kContentCheckMask = 0xFFFFFF;

std::string BuildBackupHead(uint32_t packed_date, int32_t data_format);

// False when fewer than 72 bytes are given or the first value is not 72.
bool ParseBackupHead(std::string_view bytes, uint32_t* packed_date, int32_t* data_format);

// Writes the record of what the backup holds into a head of 72 bytes.
void SetBackupRecord(std::string* head, uint32_t entries, uint32_t length);
// The record of a head of 72 bytes or more; false when the head holds none
// (zeros at both places).
bool ParseBackupRecord(std::string_view head, uint32_t* entries, uint32_t* length);

// Writes the check into a head of 72 bytes whose other values are final:
// entries_crc is the CRC-32 of every entry record in order.
void SetBackupCheck(std::string* head, uint32_t entries_crc);

enum class BackupCheck {
  kNone,     // 36 to 67 are zeros: a backup made before the check
  kPresent,  // the check's form is 1 and the head's CRC agrees
  kDamaged,  // anything else: another form, or a head that its CRC denies
};
// The check of a head of 72 bytes or more; *entries_crc is set when present.
BackupCheck ParseBackupCheck(std::string_view head, uint32_t* entries_crc);

// The format version at offset 4 of a head of 72 bytes or more.
int32_t BackupHeadVersion(std::string_view head);

// Whether bytes, a file's first bytes, are the head of a backup: its fixed
// values (head size, version, the zeros at 8 and 12, the ones at 20 and 24)
// are those of BuildBackupHead, whatever its date, record and number.
bool IsBackupHead(std::string_view bytes);

// Whether bytes, a whole file of fewer than 72 bytes, agree with a backup's
// head as far as they go: a backup cut inside its head (an empty file too).
bool IsCutBackupHead(std::string_view bytes);

struct BackupEntry {
  std::string path;  // as stored, "\" between parts
  int32_t kind = 0;
  uint32_t size = 0;
  uint8_t checksum = 0;
  uint32_t content_check = 0;  // the bytes at 273, whether the backup has the check or not
};

// The path is cut to 259 characters; content_crc is the CRC-32 of the file's
// bytes, of which the entry keeps kContentCheckMask.
std::string BuildBackupEntry(std::string_view relative_path, int32_t kind, uint32_t size, uint8_t checksum,
                             uint32_t content_crc = 0);

// False when not exactly 276 bytes are given or the path field has no NUL.
bool ParseBackupEntry(std::string_view bytes, BackupEntry* entry);

// The name a stored path is restored under: lower case (Windows-1252 rules),
// every "thumbs.db" turned into "thumbs_db.txt", every "$" removed.
std::string TransformEntryPath(std::string_view stored_path);

// Splits a transformed path at "\" into the folder names and the file name.
// False, so that nothing is written outside the target folder, when the path
// is empty or starts with "\", or a part is empty, "." or "..", or the path
// holds ":" (a drive or stream) or "/".
bool SplitEntryPath(std::string_view transformed, std::vector<std::string>* parts);

// The folder names and file name a stored path is restored under
// (TransformEntryPath, then SplitEntryPath); false for a path the restore
// refuses, the data folder's lock file and a restore's note at the top
// (kDataFolderLockName, kRestoreNoteName) included: a held folder's lock
// stays, and no backup plants a note.
bool RestoredEntryParts(std::string_view stored_path, std::vector<std::string>* parts);

// Whether a file saved under relative_path (its parts joined by "", parts in
// number) comes back from a restore under that very name: the restore
// refuses some names and changes others, and an entry holds at most 259
// characters.
bool RestoresUnderItsName(std::string_view relative_path, size_t parts);

// True for the name the backup never saves ("thumbs.db", any case).
bool IsSkippedName(std::string_view name);

}  // namespace store

#endif  // PENNARO_STORE_BACKUP_FORMAT_H_
