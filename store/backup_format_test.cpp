/*
 * Holds the backup format to literal bytes and numbers, so that a change made alike in writer and
 * reader still fails here. The tests first fix the layout of head and entry, then read back what
 * was written, then change single bytes to see damage found, and last try the rules for restored
 * names. All of them work on strings in memory and share no state.
 */
#include "store/backup_format.h"

#include <gtest/gtest.h>

#include "store/crc32.h"

namespace store {
namespace {

TEST(BackupFormat, HeadAndEntryHaveTheirFixedBytes) {
  // 2026 is 0x07EA, so the date packs to 0x07EA0C0F and lies in the file as 0F 0C EA 07.
  const std::string head = BuildBackupHead(15 + 12 * 256 + 2026 * 65536, 11);
  std::string expected(72, '\0');
  // The length is given because the literal holds NULs, at which the string would otherwise end.
  // 0x48 is 72.
  expected.replace(0, 4, "\x48\0\0\0", 4);
  expected.replace(4, 4, "\x04\0\0\0", 4);
  expected.replace(16, 4, "\x0F\x0C\xEA\x07", 4);
  expected.replace(20, 4, "\x01\0\0\0", 4);
  expected.replace(24, 4, "\x01\0\0\0", 4);
  expected.replace(68, 4, "\x0B\0\0\0", 4);
  EXPECT_EQ(expected, head);

  const std::string entry = BuildBackupEntry("sub\\b.dat", 3, 0x01020304, 0xAB);
  // Stops the test on a wrong size, since substr throws when it starts behind the end of a shorter
  // entry.
  ASSERT_EQ(276u, entry.size());
  EXPECT_EQ(std::string("\x14\x01\0\0", 4), entry.substr(0, 4));
  EXPECT_EQ("sub\\b.dat", entry.substr(4, 9));
  // The path takes bytes 4 to 12, so 251 zeros must fill its field up to byte 263.
  EXPECT_EQ(std::string(260 - 9, '\0'), entry.substr(13, 260 - 9));
  // The size has four different bytes, so that a wrong byte order shows. The last three zeros come
  // from the default content_crc.
  EXPECT_EQ(std::string("\x03\0\0\0\x04\x03\x02\x01\xAB\0\0\0", 12), entry.substr(264));
  // The low 24 bits of the file's CRC-32 fill the three zeros behind the sum.
  EXPECT_EQ(std::string("\xAB\xDD\xCC\xBB", 4), BuildBackupEntry("a", 3, 1, 0xAB, 0xAABBCCDD).substr(272));
}

TEST(BackupFormat, ReadsBackWhatItWritesAndRejectsShortOrUnterminatedRecords) {
  uint32_t date = 0;
  int32_t number = 0;
  EXPECT_TRUE(ParseBackupHead(BuildBackupHead(0x07EA0C0F, 11), &date, &number));
  EXPECT_EQ(0x07EA0C0Fu, date);
  EXPECT_EQ(11, number);
  EXPECT_FALSE(ParseBackupHead(BuildBackupHead(1, 11).substr(0, 71), &date, &number));
  std::string wrong = BuildBackupHead(1, 11);
  // The length is still right here, so only the size value in the first bytes can cause the
  // refusal.
  wrong[0] = 73;
  EXPECT_FALSE(ParseBackupHead(wrong, &date, &number));

  BackupEntry entry;
  ASSERT_TRUE(ParseBackupEntry(BuildBackupEntry("a.txt", 3, 7, 9, 0x12345678), &entry));
  EXPECT_EQ("a.txt", entry.path);
  EXPECT_EQ(3, entry.kind);
  EXPECT_EQ(7u, entry.size);
  EXPECT_EQ(9, entry.checksum);
  // The entry has room for three bytes of the CRC, so the top byte 0x12 is gone.
  EXPECT_EQ(0x345678u, entry.content_check);
  EXPECT_FALSE(ParseBackupEntry(BuildBackupEntry("a.txt", 3, 7, 9).substr(0, 275), &entry));
  std::string unterminated = BuildBackupEntry("a.txt", 3, 7, 9);
  // Fills the whole path field. The kind behind it still holds zero bytes, so this also fails if
  // the search for the NUL runs past the field.
  unterminated.replace(4, 260, std::string(260, 'x'));
  EXPECT_FALSE(ParseBackupEntry(unterminated, &entry));

  // A path longer than 259 characters is cut, keeping the terminator.
  ASSERT_TRUE(ParseBackupEntry(BuildBackupEntry(std::string(300, 'p'), 3, 1, 1), &entry));
  // 259 characters leave byte 263, the last of the field, as the NUL that the parse needs.
  EXPECT_EQ(std::string(259, 'p'), entry.path);
}

// The record sits in the head's reserved zeros, so the head keeps every
// other byte; a backup is known by its fixed values, not by its name.
TEST(BackupFormat, TheRecordFillsTheReservedZerosAndABackupIsKnownByItsHead) {
  const std::string plain = BuildBackupHead(0x07EA0C0F, 11);
  uint32_t entries = 1;
  uint32_t length = 1;
  EXPECT_FALSE(ParseBackupRecord(plain, &entries, &length));

  std::string head = plain;
  SetBackupRecord(&head, 2019, 0x01020304);
  EXPECT_EQ(plain.substr(0, 28), head.substr(0, 28));
  // 2019 is 0x07E3, stored as E3 07 00 00.
  EXPECT_EQ(std::string("\xE3\x07\0\0\x04\x03\x02\x01", 8), head.substr(28, 8));
  EXPECT_EQ(plain.substr(36), head.substr(36));
  ASSERT_TRUE(ParseBackupRecord(head, &entries, &length));
  EXPECT_EQ(2019u, entries);
  EXPECT_EQ(0x01020304u, length);
  uint32_t date = 0;
  int32_t number = 0;
  EXPECT_TRUE(ParseBackupHead(head, &date, &number));
  EXPECT_EQ(0x07EA0C0Fu, date);
  EXPECT_EQ(11, number);

  EXPECT_TRUE(IsBackupHead(plain));
  EXPECT_TRUE(IsBackupHead(head + "entries follow"));
  EXPECT_FALSE(IsBackupHead(plain.substr(0, 71)));
  // These are the starts of the six fixed values. The date, the record, the check and the
  // data-format number may differ in a genuine head and are not tried.
  for (size_t at : {0u, 4u, 8u, 12u, 20u, 24u}) {
    std::string other = plain;
    other[at] ^= 0x10;
    EXPECT_FALSE(IsBackupHead(other)) << "byte " << at;
  }
  EXPECT_FALSE(IsBackupHead(std::string(72, '\0')));
}

// The check sits in the reserved zeros behind the record and leaves every
// other byte; its CRC covers all 72 bytes of the head, so that any byte
// changed, or any byte but zero in the reserved bytes of a head without the
// check, is damage.
TEST(BackupFormat, TheCheckFillsTheReservedZerosAndAnyChangedByteOfTheHeadIsDamage) {
  std::string recorded = BuildBackupHead(0x07EA0C0F, 11);
  SetBackupRecord(&recorded, 3, 5000);
  uint32_t entries_crc = 0;
  // The record lies before byte 36, so it does not count as a trace of a check.
  EXPECT_EQ(BackupCheck::kNone, ParseBackupCheck(recorded, &entries_crc));

  std::string head = recorded;
  SetBackupCheck(&head, 0x11223344);
  EXPECT_EQ(recorded.substr(0, 36), head.substr(0, 36));
  EXPECT_EQ(std::string("\x01\0\0\0\x44\x33\x22\x11", 8), head.substr(36, 8));
  // Works out the CRC apart from the code under test: the head with its CRC field zeroed, then the
  // sum over all 72 bytes.
  std::string zeroed = head;
  zeroed.replace(44, 4, std::string(4, '\0'));
  const uint32_t crc = Crc32Update(0, zeroed);
  EXPECT_EQ(std::string({char(crc & 0xFF), char((crc >> 8) & 0xFF), char((crc >> 16) & 0xFF), char(crc >> 24)}),
            head.substr(44, 4));
  EXPECT_EQ(recorded.substr(48), head.substr(48));
  ASSERT_EQ(BackupCheck::kPresent, ParseBackupCheck(head, &entries_crc));
  EXPECT_EQ(0x11223344u, entries_crc);
  EXPECT_TRUE(IsBackupHead(head));

  // Tries a single changed bit and a wholly inverted byte at each place. Byte 36 changed by 0x01
  // gives form 0, yet the entries' CRC behind it keeps the head from passing as one without a
  // check.
  for (size_t at = 0; at < head.size(); ++at) {
    for (const uint8_t pattern : {uint8_t{0x01}, uint8_t{0xFF}}) {
      std::string changed = head;
      changed[at] = static_cast<char>(changed[at] ^ pattern);
      EXPECT_EQ(BackupCheck::kDamaged, ParseBackupCheck(changed, &entries_crc)) << "byte " << at;
    }
  }
  // At byte 36 the 1 even makes a right form, but the CRC field is still zero and does not agree
  // with the head.
  for (size_t at = 36; at < 68; ++at) {
    std::string changed = recorded;
    changed[at] = 1;
    EXPECT_EQ(BackupCheck::kDamaged, ParseBackupCheck(changed, &entries_crc)) << "byte " << at;
  }
  // A check of another form, its head's CRC right for it, is none this
  // build can take.
  for (const char form : {'\0', '\x02', '\xFF'}) {
    // With the CRC made anew below, the form is the only thing left to refuse. Form 0 is not taken
    // for a missing check, because the entries' CRC is still there.
    std::string other = zeroed;
    other[36] = form;
    const uint32_t other_crc = Crc32Update(0, other);
    for (int i = 0; i < 4; ++i) other[44 + i] = static_cast<char>((other_crc >> (8 * i)) & 0xFF);
    EXPECT_EQ(BackupCheck::kDamaged, ParseBackupCheck(other, &entries_crc)) << "form " << int{form};
  }
}

TEST(BackupFormat, RestoredNamesAreLowerCasedRenamedAndStrippedOfDollars) {
  struct Case {
    const char* stored;
    const char* restored;
  };
  // The third case shows that "thumbs.db" is replaced inside a longer name too, and in a
  // subfolder.
  const Case cases[] = {
      {"ABC\\Def.TXT", "abc\\def.txt"},
      {"Thumbs.DB", "thumbs_db.txt"},
      {"sub\\THUMBS.db.bak", "sub\\thumbs_db.txt.bak"},
      {"$Konto$.dat", "konto.dat"},
      {"\xC4NDERUNG.TXT", "\xE4nderung.txt"},  // Windows-1252 capitals too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(c.restored, TransformEntryPath(c.stored));
  }
}

TEST(BackupFormat, PathsThatCouldLeaveTheTargetFolderAreRejected) {
  struct Case {
    const char* transformed;
    bool ok;
  };
  // "..x" passes because a part is refused only when it is exactly "." or "..". "a\" fails for the
  // empty part behind its last "\".
  const Case cases[] = {
      {"a.txt", true},       {"000001\\konto.dat", true}, {"a\\b\\c", true},   {"..x", true},
      {"", false},           {"\\a.txt", false},          {"..", false},       {"..\\x", false},
      {"a\\..\\..\\x", false}, {".\\x", false},           {"a\\\\b", false},   {"a\\", false},
      {"c:\\x", false},      {"a:stream", false},         {"a/b", false},      {"/etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transformed);
    std::vector<std::string> parts;
    EXPECT_EQ(c.ok, SplitEntryPath(c.transformed, &parts));
  }
  // "$" goes before the check sees the path.
  std::vector<std::string> parts;
  // Split as stored, the first part would be "$..", which is an allowed name; without the dollar
  // it is "..".
  EXPECT_FALSE(SplitEntryPath(TransformEntryPath("$..\\x"), &parts));
  // The vector is used again: each split clears it first, so only the two new parts may be in it.
  ASSERT_TRUE(SplitEntryPath("sub\\b.dat", &parts));
  EXPECT_EQ((std::vector<std::string>{"sub", "b.dat"}), parts);
}

}  // namespace
}  // namespace store
