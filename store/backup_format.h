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
//   bits (4). Zeros there mean a backup without the record (an older one, or
//   one made elsewhere); a reader that knows only the head above reads both.
// Entry, 276 bytes:
//   0 entry size 276 (4) | 4 path relative to the saved folder, parts split by
//   "\", NUL-terminated, at most 259 characters, zeros after (260) |
//   264 kind 3 (4) | 268 file size, low 32 bits (4) | 272 byte sum mod 256 (1) |
//   273 zeros (3)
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

std::string BuildBackupHead(uint32_t packed_date, int32_t data_format);

// False when fewer than 72 bytes are given or the first value is not 72.
bool ParseBackupHead(std::string_view bytes, uint32_t* packed_date, int32_t* data_format);

// Writes the record of what the backup holds into a head of 72 bytes.
void SetBackupRecord(std::string* head, uint32_t entries, uint32_t length);
// The record of a head of 72 bytes or more; false when the head holds none
// (zeros at both places).
bool ParseBackupRecord(std::string_view head, uint32_t* entries, uint32_t* length);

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
};

// The path is cut to 259 characters.
std::string BuildBackupEntry(std::string_view relative_path, int32_t kind, uint32_t size, uint8_t checksum);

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
