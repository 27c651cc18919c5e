/*
 * Encodes and decodes the head and the entry records of a backup, and settles under which names
 * its files may be restored. A writer builds the head, then sets the record, and sets the check
 * last, since its CRC covers the whole head. A reader asks in turn whether the head, the record
 * and the check are there. Stored paths are transformed first and split afterwards, so that the
 * rules judge the name that would reach the disk. Nothing is kept between calls.
 */
#include "store/backup_format.h"

#include "platform/text_case.h"
#include "store/crc32.h"
#include "store/paths.h"

namespace store {

namespace {

// Overwrites four bytes in place and never lengthens the string, so out must already reach offset
// + 4. 276 is 0x114 and is stored as 14 01 00 00.
void PutInt32(std::string* out, size_t offset, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller has checked that offset + 4 bytes lie inside.
uint32_t GetInt32(std::string_view in, size_t offset) {
  uint32_t v = 0;
  // The inner cast keeps a negative char from being sign-extended: a byte 0xEA would otherwise
  // arrive as 0xFFFFFFEA and set all the higher bits.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[offset + i])) << (8 * i);
  return v;
}

constexpr size_t kCheckFormAt = 36;
constexpr size_t kEntriesCrcAt = 40;
constexpr size_t kHeadCrcAt = 44;
constexpr size_t kReservedEnd = 68;

// Works on a copy whose own CRC field is zeroed, so the result is the same before and after the
// CRC is stored. SetBackupCheck and ParseBackupCheck both rely on that. Bytes behind the head are
// left out.
uint32_t HeadCrc(std::string_view head) {
  std::string bytes(head.substr(0, kBackupHeadSize));
  PutInt32(&bytes, kHeadCrcAt, 0);
  return Crc32Update(0, bytes);
}

void ReplaceAll(std::string* text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text->find(from, at)) != std::string::npos) {
    text->replace(at, from.size(), to);
    // Goes on behind the inserted text, so that a replacement is not searched again. from must not
    // be empty: it would match at every position and the loop would not end.
    at += to.size();
  }
}

}  // namespace

std::string BuildBackupHead(uint32_t packed_date, int32_t data_format) {
  // The zero fill matters: what is not set below reads as "no record" and "no check".
  std::string head(kBackupHeadSize, '\0');
  PutInt32(&head, 0, kBackupHeadSize);
  PutInt32(&head, 4, kBackupVersion);
  PutInt32(&head, 16, packed_date);
  PutInt32(&head, 20, 1);
  PutInt32(&head, 24, 1);
  PutInt32(&head, 68, static_cast<uint32_t>(data_format));
  return head;
}

bool ParseBackupHead(std::string_view bytes, uint32_t* packed_date, int32_t* data_format) {
  if (bytes.size() < static_cast<size_t>(kBackupHeadSize)) return false;
  if (GetInt32(bytes, 0) != static_cast<uint32_t>(kBackupHeadSize)) return false;
  if (packed_date != nullptr) *packed_date = GetInt32(bytes, 16);
  if (data_format != nullptr) *data_format = static_cast<int32_t>(GetInt32(bytes, 68));
  return true;
}

void SetBackupRecord(std::string* head, uint32_t entries, uint32_t length) {
  PutInt32(head, 28, entries);
  PutInt32(head, 32, length);
}

bool ParseBackupRecord(std::string_view head, uint32_t* entries, uint32_t* length) {
  if (head.size() < static_cast<size_t>(kBackupHeadSize)) return false;
  *entries = GetInt32(head, 28);
  *length = GetInt32(head, 32);
  // The outputs are written even when the result is false.
  return *entries != 0 || *length != 0;
}

void SetBackupCheck(std::string* head, uint32_t entries_crc) {
  PutInt32(head, kCheckFormAt, kBackupCheckForm);
  PutInt32(head, kEntriesCrcAt, entries_crc);
  // Must come after the two values above, which the CRC covers. A later change to the head makes
  // it read as damaged until this is called again.
  PutInt32(head, kHeadCrcAt, HeadCrc(*head));
}

BackupCheck ParseBackupCheck(std::string_view head, uint32_t* entries_crc) {
  if (head.size() < static_cast<size_t>(kBackupHeadSize)) return BackupCheck::kDamaged;
  const std::string_view reserved = head.substr(kCheckFormAt, kReservedEnd - kCheckFormAt);
  // Looks at all 32 bytes, those behind the CRC too, so that one stray byte among them counts as
  // damage and not as a missing check.
  if (reserved.find_first_not_of('\0') == std::string_view::npos) return BackupCheck::kNone;
  if (GetInt32(head, kCheckFormAt) != static_cast<uint32_t>(kBackupCheckForm) ||
      GetInt32(head, kHeadCrcAt) != HeadCrc(head)) {
    return BackupCheck::kDamaged;
  }
  *entries_crc = GetInt32(head, kEntriesCrcAt);
  return BackupCheck::kPresent;
}

int32_t BackupHeadVersion(std::string_view head) { return static_cast<int32_t>(GetInt32(head, 4)); }

bool IsBackupHead(std::string_view bytes) {
  return bytes.size() >= static_cast<size_t>(kBackupHeadSize) &&
         GetInt32(bytes, 0) == static_cast<uint32_t>(kBackupHeadSize) && GetInt32(bytes, 4) == kBackupVersion &&
         GetInt32(bytes, 8) == 0 && GetInt32(bytes, 12) == 0 && GetInt32(bytes, 20) == 1 && GetInt32(bytes, 24) == 1;
}

bool IsCutBackupHead(std::string_view bytes) {
  if (bytes.size() >= static_cast<size_t>(kBackupHeadSize)) return false;
  std::string padded = BuildBackupHead(0, 0);
  // The bytes at hand replace as many of a valid head, so the length stays 72 and only they can
  // make the comparison fail.
  padded.replace(0, bytes.size(), bytes);
  return IsBackupHead(padded);
}

std::string BuildBackupEntry(std::string_view relative_path, int32_t kind, uint32_t size, uint8_t checksum,
                             uint32_t content_crc) {
  std::string entry(kBackupEntrySize, '\0');
  PutInt32(&entry, 0, kBackupEntrySize);
  const std::string_view path = relative_path.substr(0, std::min<size_t>(relative_path.size(), kBackupMaxPath));
  entry.replace(4, path.size(), path);
  PutInt32(&entry, 264, static_cast<uint32_t>(kind));
  PutInt32(&entry, 268, size);
  entry[272] = static_cast<char>(checksum);
  for (int i = 0; i < 3; ++i) entry[273 + i] = static_cast<char>((content_crc >> (8 * i)) & 0xFF);
  return entry;
}

bool ParseBackupEntry(std::string_view bytes, BackupEntry* entry) {
  if (bytes.size() != static_cast<size_t>(kBackupEntrySize)) return false;
  const std::string_view field = bytes.substr(4, kBackupPathField);
  const size_t end = field.find('\0');
  if (end == std::string_view::npos) return false;
  entry->path = std::string(field.substr(0, end));
  entry->kind = static_cast<int32_t>(GetInt32(bytes, 264));
  entry->size = GetInt32(bytes, 268);
  entry->checksum = static_cast<uint8_t>(bytes[272]);
  // The four bytes from 272 hold the sum lowest: AB DD CC BB reads as 0xBBCCDDAB, and the shift
  // leaves 0xBBCCDD.
  entry->content_check = GetInt32(bytes, 272) >> 8;
  return true;
}

std::string TransformEntryPath(std::string_view stored_path) {
  std::string path = platform::ToLower1252(stored_path);
  ReplaceAll(&path, "thumbs.db", "thumbs_db.txt");
  std::erase(path, '$');
  return path;
}

bool SplitEntryPath(std::string_view transformed, std::vector<std::string>* parts) {
  parts->clear();
  if (transformed.empty()) return false;
  if (transformed.find_first_of(":/") != std::string_view::npos) return false;
  size_t start = 0;
  for (;;) {
    const size_t cut = transformed.find('\\', start);
    const std::string_view part =
        transformed.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    // A trailing "\" puts start at the end of the text, where substr gives an empty part, so "a\"
    // fails here. Parts found before a refusal stay in the vector.
    if (part.empty() || part == "." || part == "..") return false;
    parts->emplace_back(part);
    if (cut == std::string_view::npos) return true;
    start = cut + 1;
  }
}

bool RestoredEntryParts(std::string_view stored_path, std::vector<std::string>* parts) {
  return SplitEntryPath(TransformEntryPath(stored_path), parts) &&
         !(parts->size() == 1 && ((*parts)[0] == kDataFolderLockName || (*parts)[0] == kRestoreNoteName));
}

bool RestoresUnderItsName(std::string_view relative_path, size_t parts) {
  std::vector<std::string> restored;
  // The count catches a name that itself holds "\": it would split into more parts than given, yet
  // join to the same text again.
  if (relative_path.size() > static_cast<size_t>(kBackupMaxPath) || !RestoredEntryParts(relative_path, &restored) ||
      restored.size() != parts) {
    return false;
  }
  std::string joined;
  for (const std::string& part : restored) joined += (joined.empty() ? "" : "\\") + part;
  return joined == relative_path;
}

bool IsSkippedName(std::string_view name) { return platform::EqualsNoCase(name, "thumbs.db"); }

}  // namespace store
