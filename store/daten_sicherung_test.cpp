#include "store/daten_sicherung.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "platform/clock.h"
#include "platform/held_folder.h"
#include "store/backup_format.h"
#include "store/backup_test.h"
#include "store/lz_packer.h"
#include "store/store_ui.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/folder_snapshot.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/read_watch.h"
#include "tests/support/sanitized.h"
#include "tests/support/testdata.h"

namespace store {
namespace {

namespace fs = std::filesystem;

// Records every message and progress call; answers questions with `answer`.
// on_next_position runs once, at the next progress position.
class RecordingUi : public StoreUi {
 public:
  int MessageBox(const std::string& text, unsigned type) override {
    messages.push_back(text);
    types.push_back(type);
    return (type & 0xF) == kMbOkCancel ? answer : kIdOk;
  }
  bool ProgressBegin(int32_t total, bool) override {
    ++begins;
    totals.push_back(total);
    running = true;
    return true;
  }
  void ProgressSetPos(int32_t position) override {
    last_pos = position;
    if (on_next_position) std::exchange(on_next_position, nullptr)();
  }
  void ProgressEnd() override {
    ++ends;
    running = false;
  }
  bool Said(const std::string& part) const {
    for (const std::string& m : messages) {
      if (m.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> messages;
  std::vector<unsigned> types;
  std::function<void()> on_next_position;
  int answer = kIdOk;
  int begins = 0;
  int ends = 0;
  bool running = false;
  std::vector<int32_t> totals;
  int32_t last_pos = -1;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every regular file below root with its contents, by relative path.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadFile(e.path());
    if (e.is_directory()) files[fs::relative(e.path(), root).string() + "/"] = "";
  }
  return files;
}

std::string Compressed(const std::string& bytes) {
  CMemoryInput in(bytes);
  CStringOutput out;
  auto packer = std::make_unique<CLzPacker>();
  packer->SetFiles(&in, &out);
  packer->Compress(nullptr);
  return out.bytes();
}

uint8_t Sum(const std::string& bytes) {
  uint32_t s = 0;
  for (char c : bytes) s += static_cast<uint8_t>(c);
  return static_cast<uint8_t>(s);
}

// One entry as the writer makes it: record and stream.
std::string Entry(const std::string& path, const std::string& bytes) {
  return BuildBackupEntry(path, 3, static_cast<uint32_t>(bytes.size()), Sum(bytes)) + Compressed(bytes);
}

// The head of a backup of another format version, without record or check.
std::string HeadOfVersion(uint8_t version) {
  std::string head = BuildBackupHead(0, 11);
  head[4] = static_cast<char>(version);
  return head;
}

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStoreUi(&ui_);
    data_ = scratch_.path() / "daten";
    target_ = scratch_.path() / "ziel";
    fs::create_directories(data_);
    fs::create_directories(target_);
    bkp_ = (scratch_.path() / "sicherung.bkp").string();
  }
  void TearDown() override {
    EXPECT_FALSE(ui_.running) << "the status-bar progress was left running";
    EXPECT_EQ(ui_.begins, ui_.ends);
    SetStoreUi(nullptr);
  }
  bool Backup() {
    CDatenSicherung s;
    return s.Backup(data_.string(), bkp_, 11, nullptr, false);
  }
  bool Restore() {
    CDatenSicherung s;
    return s.Restore(bkp_, target_.string() + "/", nullptr, nullptr);
  }
  // Writes a backup file of the given entries behind a proper head.
  void WriteBackup(const std::string& entries) { WriteFile(bkp_, BuildBackupHead(0, 11) + entries); }

  testsupport::ScratchDir scratch_;
  RecordingUi ui_;
  fs::path data_;
  fs::path target_;
  std::string bkp_;
};

TEST_F(BackupTest, WritesTheExactBytesOfASmallFolderInNameOrder) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  WriteFile(data_ / "sub" / "b.dat", std::string(100, 'a'));
  WriteFile(data_ / "a.txt", "x");
  WriteFile(data_ / "leer.txt", "");                 // empty files are not stored
  WriteFile(data_ / "Thumbs.DB", "cache");           // nor the picture cache
  WriteFile(data_ / "sub" / "thumbs.db", "cache");
  fs::create_symlink("/etc/hostname", data_ / "link.txt");  // nor links
  fs::create_directories(data_ / "leer");
  // nor the temporary files of saves a killed program left, nor a restore's
  // work folder
  WriteFile(data_ / ".a.txt.Ab3dEf7hIj9K.tmp", "half a save");
  WriteFile(data_ / "sub" / ".b.dat.0123456789ab.tmp", "half a save");
  WriteFile(data_ / ".pennaro.Ab3dEf7hIj9K.tmp" / "n0", "half a restore");

  CDatenSicherung s;
  ASSERT_TRUE(s.Backup(data_.string(), bkp_, 11, nullptr, false));

  // In its reserved zeros the head records 2 entries and the file's 641
  // bytes, then the check: form 1, the CRC-32 of both entry records, the
  // CRC-32 of the head. Each entry keeps the low 24 bits of its file's CRC-32
  // (of "x" 0x8CDC1683, of 100 x 'a' 0xAF707A64). The CRCs are zlib's.
  const std::string expected_head =
      std::string("\x48\0\0\0\x04\0\0\0", 8) + std::string(8, '\0') + "\x0F\x0C\xEA\x07" +
      std::string("\x01\0\0\0\x01\0\0\0", 8) + std::string("\x02\0\0\0\x81\x02\0\0", 8) +
      std::string("\x01\0\0\0\x73\x45\x08\x02\x1E\x74\x8E\x3E", 12) + std::string(20, '\0') +
      std::string("\x0B\0\0\0", 4);
  auto entry = [](const std::string& path, const std::string& size_sum_crc) {
    return std::string("\x14\x01\0\0", 4) + path + std::string(260 - path.size(), '\0') +
           std::string("\x03\0\0\0", 4) + size_sum_crc;
  };
  std::string expected = expected_head;
  expected += entry("a.txt", std::string("\x01\0\0\0x\x83\x16\xDC", 8)) + "x" + std::string("\x01\0\0", 3);
  // 100 x 'a' sum to 100 * 97 mod 256 = 0xE4; 64 bytes from position 1, 32
  // from position 65.
  expected += entry("sub\\b.dat", std::string("\x64\0\0\0\xE4\x64\x7A\x70", 8)) + "aa" +
              std::string("\x01\x1F\x00\x01\x1E\x04", 6) + "aa" + std::string("\x01\0\0", 3);
  ASSERT_EQ(641u, expected.size());
  EXPECT_EQ(expected, ReadFile(bkp_));
  EXPECT_EQ(expected.size(), s.archive_length());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(1, ui_.begins);
  EXPECT_EQ(0, ui_.totals[0]);  // 101 bytes: 0 KB
  // No temporary file stays beside the backup.
  EXPECT_EQ(3u, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
}

// The reading rules of the builds before the check: the head's size at 0
// and its record at 28 (when not zeros: the entries and the file's length);
// for each entry the path up to its NUL, kind 3, size and byte sum, then its
// stream to the end mark, which must give exactly that size with that sum.
// They read nothing else: not 36 to 67 of the head, not 273 to 275 of an
// entry. The files by their restored names, "/" between parts; false where
// those builds refuse the backup.
bool ReadByTheRulesBeforeTheCheck(const std::string& backup, std::map<std::string, std::string>* files) {
  if (!ParseBackupHead(backup, nullptr, nullptr)) return false;
  uint32_t entries = 0;
  uint32_t length = 0;
  const bool recorded = ParseBackupRecord(backup, &entries, &length);
  if (recorded && length != backup.size()) return false;
  uint32_t read = 0;
  for (size_t at = kBackupHeadSize; at < backup.size(); ++read) {
    BackupEntry entry;
    if (!ParseBackupEntry(std::string_view(backup).substr(at, kBackupEntrySize), &entry) || entry.kind != 3) {
      return false;
    }
    CMemoryInput in(std::string_view(backup).substr(at + kBackupEntrySize));
    CStringOutput out;
    auto packer = std::make_unique<CLzPacker>();
    packer->SetFiles(&in, &out);
    int64_t consumed = 0;
    packer->Decompress(nullptr, &consumed, false);
    if (!packer->EndMarkSeen() || out.bytes().size() != entry.size || Sum(out.bytes()) != entry.checksum) return false;
    std::string name = TransformEntryPath(entry.path);
    std::replace(name.begin(), name.end(), '\\', '/');
    (*files)[name] = out.bytes();
    at += kBackupEntrySize + static_cast<size_t>(consumed);
  }
  return !recorded || read == entries;
}

// A backup of this build, its check in bytes that the builds before it never
// read, gives the folder it was made from by their reading rules: the last
// build before the check restores it.
TEST_F(BackupTest, ABackupWithTheCheckReadsByTheRulesOfTheBuildsBeforeIt) {
  WriteFile(data_ / "user.dat", RandomBytes(256, 41));
  WriteFile(data_ / "000001" / "bankkont.dat", RandomBytes(600, 42) + std::string(3000, '\0'));
  WriteFile(data_ / "000001" / "tiefer" / "liste.csv", "Datum;Betrag\r\n");
  ASSERT_TRUE(Backup());
  const std::string written = ReadFile(bkp_);
  ASSERT_NE(WithoutCheck(written), written);  // it has the check
  std::map<std::string, std::string> files;
  ASSERT_TRUE(ReadByTheRulesBeforeTheCheck(written, &files));
  std::map<std::string, std::string> expected;
  for (const auto& [name, bytes] : Snapshot(data_)) {
    if (!name.ends_with("/")) expected[name] = bytes;
  }
  EXPECT_EQ(expected, files);
}

// A backup's names come back in lower case, as an older build or Windows may
// have stored them in any case; this build saves only names that restore as
// they are (NamesTheRestoreWouldNotGiveBackRefuseTheBackup).
TEST_F(BackupTest, RestoreGivesTheFolderBackInLowerCase) {
  const std::string big = RandomBytes(30000, 1) + std::string(20000, 'z');
  WriteBackup(Entry("Konten.DAT", big) + Entry("000001\\Umsatz.dat", "Lastschrift Miete Lastschrift Miete") +
              Entry("000001\\Export\\Liste.csv", "a;b;c\r\n") + Entry("settings.ini", "[GLOBAL]\r\n"));

  // The target has the first level and a file the backup replaces.
  fs::create_directories(target_ / "000001");
  WriteFile(target_ / "konten.dat", "old");
  ASSERT_TRUE(Restore());
  EXPECT_TRUE(ui_.messages.empty());

  const std::map<std::string, std::string> expected = {
      {"000001/", ""},
      {"000001/export/", ""},
      {"000001/export/liste.csv", "a;b;c\r\n"},
      {"000001/umsatz.dat", "Lastschrift Miete Lastschrift Miete"},
      {"konten.dat", big},
      {"settings.ini", "[GLOBAL]\r\n"},
  };
  EXPECT_EQ(expected, Snapshot(target_));
}

// Backed up and restored into another folder, the data come back byte for
// byte under their names.
TEST_F(BackupTest, ABackupRestoresTheFolderItWasMadeFrom) {
  const std::string big = RandomBytes(30000, 1) + std::string(20000, 'z');
  WriteFile(data_ / "konten.dat", big);
  WriteFile(data_ / "000001" / "umsatz.dat", "Lastschrift Miete Lastschrift Miete");
  WriteFile(data_ / "000001" / "export" / "liste.csv", "a;b;c\r\n");
  WriteFile(data_ / "settings.ini", "[GLOBAL]\r\n");
  ASSERT_TRUE(Backup());
  fs::create_directories(target_ / "000001");
  WriteFile(target_ / "konten.dat", "old");
  ASSERT_TRUE(Restore());
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(Snapshot(data_), Snapshot(target_));
}

// A file the restore replaces keeps its permissions, as a save keeps them; a
// file it makes is private to its owner.
TEST_F(BackupTest, ARestoredFileKeepsThePermissionsOfTheFileItReplaces) {
  WriteFile(data_ / "000001" / "umsatz.dat", "Miete");
  WriteFile(data_ / "000001" / "data.ini", "[GLOBAL]\r\n");
  ASSERT_TRUE(Backup());
  WriteFile(target_ / "000001" / "umsatz.dat", "neu");
  ASSERT_EQ(0, ::chmod((target_ / "000001" / "umsatz.dat").c_str(), 0640));
  ASSERT_TRUE(Restore());
  EXPECT_EQ("Miete", ReadFile(target_ / "000001" / "umsatz.dat"));
  for (const auto& [name, mode] : {std::pair<const char*, mode_t>{"umsatz.dat", 0640}, {"data.ini", 0600}}) {
    struct stat st {};
    ASSERT_EQ(0, ::stat((target_ / "000001" / name).c_str(), &st)) << name;
    EXPECT_EQ(mode, st.st_mode & 07777) << name;
  }
}

// A backup of an empty folder is its head alone, which records no entries and
// its 72 bytes; restoring it changes nothing.
TEST_F(BackupTest, EmptyFolderGivesAHeadOnlyWhoseRestoreChangesNothing) {
  ASSERT_TRUE(Backup());
  const std::string head = ReadFile(bkp_);
  ASSERT_EQ(72u, head.size());
  EXPECT_EQ(std::string("\0\0\0\0\x48\0\0\0", 8), head.substr(28, 8));
  WriteFile(target_ / "neuer.txt", "x");
  WriteFile(target_ / "000002" / "data.ini", "x");
  const auto before = Snapshot(target_);
  ASSERT_TRUE(Restore());
  EXPECT_EQ(before, Snapshot(target_));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(BackupTest, StoredThumbsDbComesBackRenamed) {
  WriteBackup(Entry("Thumbs.db", "bild") + Entry("$Geld$.txt", "1"));
  ASSERT_TRUE(Restore());
  EXPECT_EQ((std::map<std::string, std::string>{{"geld.txt", "1"}, {"thumbs_db.txt", "bild"}}), Snapshot(target_));
}

TEST_F(BackupTest, AFileTwoLevelsBelowAMissingFolderFailsBeforeAnythingIsWritten) {
  // The first entry alone would restore; the second needs "a" and "a/b".
  WriteBackup(Entry("eins.txt", "1") + Entry("a\\b\\zwei.txt", "2"));
  EXPECT_FALSE(Restore());
  EXPECT_TRUE(ui_.Said("Datei nicht gefunden"));
  EXPECT_TRUE(Snapshot(target_).empty());

  // One missing level is made; a level made for an earlier entry counts.
  WriteBackup(Entry("a\\eins.txt", "1") + Entry("a\\b\\zwei.txt", "2"));
  EXPECT_TRUE(Restore());
  EXPECT_EQ("2", ReadFile(target_ / "a" / "b" / "zwei.txt"));
}

TEST_F(BackupTest, ARestoreIntoAMissingFolderFailsAtOnce) {
  WriteBackup(Entry("eins.txt", "1"));
  CDatenSicherung s;
  EXPECT_FALSE(s.Restore(bkp_, (scratch_.path() / "fehlt").string(), nullptr, nullptr));
  EXPECT_TRUE(ui_.Said("Datei nicht gefunden"));
  EXPECT_FALSE(fs::exists(scratch_.path() / "fehlt"));
}

TEST_F(BackupTest, InLogModeReportsBecomeDatedLines) {
  platform::ScopedFixedClock clock(2026, 12, 15);
  CStringOutput log;
  CDatenSicherung s;
  s.SetLog(true, &log);
  WriteFile(bkp_, HeadOfVersion(5) + Entry("a.txt", "1") + BuildBackupEntry("b.txt", 5, 1, 0));
  EXPECT_FALSE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
  EXPECT_FALSE(s.Restore((scratch_.path() / "fehlt.bkp").string(), target_.string(), nullptr, nullptr));
  EXPECT_EQ("15.12.2026 Falsche Backupversion\n15.12.2026 Dateifehler " + (scratch_.path() / "fehlt.bkp").string() +
                ": Datei nicht gefunden: " + (scratch_.path() / "fehlt.bkp").string() + "\n",
            log.bytes());
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(BackupTest, NamesThatLeaveTheTargetFolderRejectTheWholeBackup) {
  const char* const names[] = {"..\\aussen.txt", "$..\\aussen.txt", "\\aussen.txt", "c:\\aussen.txt",
                               "sub/../../aussen.txt", "sub\\\\x", ".\\x", "sub\\", ""};
  fs::create_directories(target_ / "sub");
  for (const char* name : names) {
    SCOPED_TRACE(name);
    ui_.messages.clear();
    WriteBackup(Entry("gut.txt", "1") + Entry(name, "boese"));
    EXPECT_FALSE(Restore());
    EXPECT_TRUE(ui_.Said("unzul\xE4ssigen Dateinamen"));
    EXPECT_EQ((std::map<std::string, std::string>{{"sub/", ""}}), Snapshot(target_));
    EXPECT_FALSE(fs::exists(scratch_.path() / "aussen.txt"));
  }
}

// The lock file of a held data folder and the note of a restore under way:
// no backup carries them, whatever they hold, and a restore refuses a backup
// that does, so the running program's hold stays on the file that bears the
// name and no backup plants a restore's note.
TEST_F(BackupTest, TheLockFileAndTheRestoresNoteAreNeitherSavedNorRestored) {
  WriteFile(data_ / "pennaro.lck", "nicht leer");
  WriteFile(data_ / "PENNARO.LCK", "nicht leer");
  WriteFile(data_ / "pennaro.rst", "Pennaro-Wiederherstellung 1\n");
  WriteFile(data_ / "PENNARO.RST", "Pennaro-Wiederherstellung 1\n");
  WriteFile(data_ / "sub" / "pennaro.lck", "tiefer");
  ASSERT_TRUE(Backup());
  ASSERT_TRUE(Restore());
  EXPECT_EQ((std::map<std::string, std::string>{{"sub/", ""}, {"sub/pennaro.lck", "tiefer"}}), Snapshot(target_));

  WriteFile(target_ / "pennaro.lck", "");
  for (const char* name : {"pennaro.lck", "PENNARO.LCK", "Pennaro.lck", "pennaro.rst", "Pennaro.RST"}) {
    SCOPED_TRACE(name);
    ui_.messages.clear();
    WriteBackup(Entry("gut.txt", "1") + Entry(name, "x"));
    EXPECT_FALSE(Restore());
    EXPECT_TRUE(ui_.Said("unzul\xE4ssigen Dateinamen"));
    EXPECT_EQ((std::map<std::string, std::string>{{"pennaro.lck", ""}, {"sub/", ""}, {"sub/pennaro.lck", "tiefer"}}),
              Snapshot(target_));
  }
}

// A folder of the backup that is a link in the target, or no folder, is
// refused by the folder's name and what it is, not as a file name.
TEST_F(BackupTest, LinkedFoldersInTheTargetAreNotWrittenThroughAndNamed) {
  fs::create_directories(scratch_.path() / "woanders");
  fs::create_directory_symlink(scratch_.path() / "woanders", target_ / "000001");
  fs::create_symlink(scratch_.path() / "fehlt", target_ / "000002");
  WriteFile(target_ / "000003", "eine Datei");
  struct Case {
    const char* entry;
    const char* folder;
    const char* opening;
  };
  const Case cases[] = {
      {"000001\\umsatz.dat", "000001", "Der Ordner %s ist eine Verkn\xFCpfung auf einen anderen Ordner.\n"},
      {"000002\\umsatz.dat", "000002", "%s ist kein Ordner, die Sicherung enth\xE4lt aber Dateien"},
      {"000003\\umsatz.dat", "000003", "%s ist kein Ordner, die Sicherung enth\xE4lt aber Dateien"},
      {"000001\\neu\\a.dat", "000001", "Der Ordner %s ist eine Verkn\xFCpfung auf einen anderen Ordner.\n"},
  };
  const auto before = testsupport::FolderSnapshot(target_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ui_.messages.clear();
    WriteBackup(Entry("user.dat", "1") + Entry(c.entry, "x"));
    EXPECT_FALSE(Restore());
    std::string opening = c.opening;
    opening.replace(opening.find("%s"), 2, (target_ / c.folder).string());
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ(opening, ui_.messages[0].substr(0, opening.size()));
    EXPECT_EQ(std::string::npos, ui_.messages[0].find("umsatz.dat"));
    EXPECT_EQ(before, testsupport::FolderSnapshot(target_));
    EXPECT_TRUE(fs::is_empty(scratch_.path() / "woanders"));
  }
}

TEST_F(BackupTest, DamagedBackupsFailAndLeaveTheFolderUntouched) {
  const std::string good = Entry("eins.txt", "Lastschrift Lastschrift Lastschrift");
  const std::string second = Entry("zwei.txt", RandomBytes(5000, 2));
  std::string wrong_length = second;
  wrong_length[268] = static_cast<char>(wrong_length[268] + 1);
  std::string wrong_kind = second;
  wrong_kind[264] = 4;
  struct Case {
    const char* name;
    std::string bytes;  // whole file
    const char* message;
  };
  const std::string head = BuildBackupHead(0, 11);
  const Case cases[] = {
      {"entry record of 1 byte", head + good + second.substr(0, 1), "besch\xE4" "digt"},
      {"entry record of 275 bytes", head + good + second.substr(0, 275), "besch\xE4" "digt"},
      {"stream cut in the middle", head + good + second.substr(0, 1000), "besch\xE4" "digt"},
      {"stream without its end mark", head + good + second.substr(0, second.size() - 3), "besch\xE4" "digt"},
      {"length that differs from the data", head + good + wrong_length, "5001 Bytes"},
      // Behind this version's head a wrong kind is damage; another
      // version's entries may be of other kinds.
      {"entry kind other than 3", head + good + wrong_kind, "besch\xE4" "digt"},
      {"entry kind other than 3 of another version", HeadOfVersion(5) + good + wrong_kind, "Falsche Backupversion"},
      {"head shorter than 72 bytes", head.substr(0, 71), "unvollst\xE4ndig oder besch\xE4" "digt"},
      {"head size other than 72", std::string("\x49", 1) + head.substr(1) + good, "Backup-Head falsch"},
  };
  WriteFile(target_ / "eins.txt", "alt");
  // Newer than any backup: they stay when the restore fails.
  WriteFile(target_ / "neuer.txt", "neu");
  WriteFile(target_ / "000002" / "data.ini", "neu");
  const std::map<std::string, std::string> before = {
      {"000002/", ""}, {"000002/data.ini", "neu"}, {"eins.txt", "alt"}, {"neuer.txt", "neu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_.messages.clear();
    WriteFile(bkp_, c.bytes);
    EXPECT_FALSE(Restore());
    EXPECT_TRUE(ui_.Said(c.message)) << (ui_.messages.empty() ? "no message" : ui_.messages[0]);
    EXPECT_EQ(before, Snapshot(target_));
  }
}

// An entry that says 10 bytes before a stream of a megabyte more: the decoding
// stops at the tenth byte's piece, so that a stream of gigabytes, whose length
// may even agree in its low 32 bits, is neither decoded whole nor written.
TEST_F(BackupTest, AStreamLongerThanItsEntryStopsAtTheEntrysLength) {
  const std::string bytes = "0123456789" + std::string(size_t{1} << 20, 'x');
  WriteBackup(BuildBackupEntry("lang.txt", 3, 10, Sum(bytes)) + Compressed(bytes));
  EXPECT_FALSE(Restore());
  ASSERT_TRUE(ui_.Said("statt 10 Bytes")) << (ui_.messages.empty() ? "no message" : ui_.messages[0]);
  EXPECT_FALSE(ui_.Said(std::to_string(bytes.size()))) << ui_.messages[0];
  EXPECT_TRUE(Snapshot(target_).empty());
}

// A backup damaged in an entry's name, size, kind or checks, or in its head,
// is refused as damaged before anything is asked or written, at its first
// entry, at its last, one folder deeper and in every entry at once: a name
// changed from "000001\bankkont.dat" to "100001\bankkont.dat" made a folder
// 100001 with the backup's accounts beside the current ones of user 1. One of
// the builds before the check (no check in its head nor its entries) restores
// as it did: the changed name goes where it says, a size that disagrees with
// its stream is told by its name, a checksum asks; behind this version's
// head a wrong kind is damage there too.
TEST_F(BackupTest, ABackupDamagedInANameSizeOrKindIsRefusedAsDamaged) {
  WriteFile(data_ / "000001" / "bankkont.dat", RandomBytes(600, 31));
  WriteFile(data_ / "000001" / "tiefer" / "a.txt", "tief");
  WriteFile(data_ / "000001" / "umsatz.dat", "Miete");
  WriteFile(data_ / "user.dat", "Benutzer");
  ASSERT_TRUE(Backup());
  const std::string written = ReadFile(bkp_);
  const std::vector<size_t> at = EntryEnds(written);  // at[i]: entry i's record
  ASSERT_EQ(5u, at.size());
  ASSERT_EQ("000001\\bankkont.dat", written.substr(at[0] + 4, 19));
  ASSERT_EQ("000001\\tiefer\\a.txt", written.substr(at[1] + 4, 19));
  ASSERT_EQ("user.dat", written.substr(at[3] + 4, 8));
  WriteFile(target_ / "000001" / "bankkont.dat", "aktuelle Konten");
  WriteFile(target_ / "000001" / "umsatz.dat", "neu");
  const auto before = Snapshot(target_);

  enum class Old { kRestored, kLength, kDamaged, kAsks };  // what the backup without the check gives
  struct Case {
    const char* name;
    std::function<void(std::string*)> damage;
    Old without_check;
  };
  auto flip = [](size_t offset, uint8_t with) {
    return [offset, with](std::string* b) { (*b)[offset] = static_cast<char>((*b)[offset] ^ with); };
  };
  const Case cases[] = {
      {"the first entry's name", flip(at[0] + 4, 0x01), Old::kRestored},
      {"the last entry's name", flip(at[3] + 4 + 7, 0x01), Old::kRestored},
      {"a name's folder one level deeper", flip(at[1] + 4 + 12, 0x01), Old::kRestored},
      {"a byte behind a name", flip(at[0] + 4 + 100, 0x01), Old::kRestored},
      {"every name",
       [&](std::string* b) {
         for (size_t i = 0; i + 1 < at.size(); ++i) (*b)[at[i] + 4] = static_cast<char>((*b)[at[i] + 4] ^ 0x01);
       },
       Old::kRestored},
      {"a size", flip(at[0] + 268, 0x01), Old::kLength},
      {"the last size's high byte", flip(at[3] + 271, 0xFF), Old::kLength},
      {"a kind", flip(at[2] + 264, 0x01), Old::kDamaged},
      {"a checksum", flip(at[2] + 272, 0x01), Old::kAsks},
  };
  for (const Case& c : cases) {
    for (const bool checked : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (checked ? "" : ", without the check"));
      std::string bytes = checked ? written : WithoutCheck(written);
      c.damage(&bytes);
      WriteFile(bkp_, bytes);
      ui_.messages.clear();
      ui_.answer = kIdCancel;
      CDatenSicherung info;
      ASSERT_TRUE(info.ReadInfo(bkp_, nullptr, nullptr));
      CDatenSicherung s;
      const bool ok = s.Restore(bkp_, target_.string(), nullptr, nullptr);
      const auto after = Snapshot(target_);
      const Old expected = checked ? Old::kDamaged : c.without_check;
      if (expected == Old::kRestored) {
        EXPECT_TRUE(ok);
        EXPECT_NE(before, after);
        fs::remove_all(target_);
        fs::create_directories(target_);
        for (const auto& [name, content] : before) {
          if (!name.ends_with("/")) WriteFile(target_ / name, content);
        }
        continue;
      }
      EXPECT_FALSE(ok);
      EXPECT_TRUE(s.failure_told());
      EXPECT_EQ(before, after);
      ASSERT_EQ(1u, ui_.messages.size());
      const std::string& box = ui_.messages[0];
      switch (expected) {
        case Old::kDamaged:
          EXPECT_EQ("Die Sicherungsdatei ist besch\xE4" "digt oder unvollst\xE4ndig:\n" + bkp_ +
                        "\n\nEs wurde nichts zur\xFC" "ckgesichert.",
                    box);
          break;
        case Old::kLength: EXPECT_NE(std::string::npos, box.find(" Bytes.")) << box; break;
        case Old::kAsks: EXPECT_EQ(0u, box.find("Fehler: Checksumme stimmt nicht")) << box; break;
        case Old::kRestored: break;
      }
    }
  }
}

// A head changed in any byte that the check covers is refused as damaged by
// ReadInfo, before the question, and by Restore, which change nothing: its
// date, its record, the check itself, a reserved zero, its data-format
// number. In a backup without the check, a byte other than zero where the
// check would stand is damage too; its date is not checked.
TEST_F(BackupTest, AHeadChangedAnywhereIsRefusedAsDamagedBeforeTheQuestion) {
  WriteFile(data_ / "user.dat", "Benutzer");
  WriteFile(data_ / "000001" / "umsatz.dat", "Miete");
  ASSERT_TRUE(Backup());
  const std::string written = ReadFile(bkp_);
  WriteFile(target_ / "user.dat", "neu");
  const auto before = Snapshot(target_);
  struct Case {
    size_t at;
    bool checked;
  };
  const Case cases[] = {{4, true},  {16, true}, {29, true}, {36, true},  {41, true},
                        {47, true}, {60, true}, {68, true}, {36, false}, {67, false}};
  const std::string text = "Die Sicherungsdatei ist besch\xE4" "digt oder unvollst\xE4ndig:\n" + bkp_ + "\n\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.at) + (c.checked ? "" : ", without the check"));
    std::string bytes = c.checked ? written : WithoutCheck(written);
    bytes[c.at] = static_cast<char>(bytes[c.at] ^ 0x01);
    WriteFile(bkp_, bytes);
    ui_.messages.clear();
    CDatenSicherung info;
    EXPECT_FALSE(info.ReadInfo(bkp_, nullptr, nullptr));
    EXPECT_TRUE(info.failure_told());
    CDatenSicherung s;
    EXPECT_FALSE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
    ASSERT_EQ(2u, ui_.messages.size());
    for (const std::string& m : ui_.messages) EXPECT_EQ(text, m.substr(0, text.size()));
    EXPECT_EQ(before, Snapshot(target_));
  }
  // A check beside no record, the check itself right, is no head this
  // program writes.
  std::string no_record = written.substr(0, kBackupHeadSize);
  std::fill(no_record.begin() + 28, no_record.begin() + 36, '\0');
  uint32_t entries_crc = 0;
  ASSERT_EQ(BackupCheck::kPresent, ParseBackupCheck(written, &entries_crc));
  SetBackupCheck(&no_record, entries_crc);
  WriteFile(bkp_, no_record + written.substr(kBackupHeadSize));
  {
    SCOPED_TRACE("a check without a record");
    ui_.messages.clear();
    CDatenSicherung info;
    EXPECT_FALSE(info.ReadInfo(bkp_, nullptr, nullptr));
    CDatenSicherung s;
    EXPECT_FALSE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
    ASSERT_EQ(2u, ui_.messages.size());
    for (const std::string& m : ui_.messages) EXPECT_EQ(text, m.substr(0, text.size()));
    EXPECT_EQ(before, Snapshot(target_));
  }
  std::string old_date = WithoutCheck(written);
  old_date[16] = static_cast<char>(old_date[16] ^ 0x01);
  WriteFile(bkp_, old_date);
  CDatenSicherung info;
  EXPECT_TRUE(info.ReadInfo(bkp_, nullptr, nullptr));
}

// A backup that changes between the restore's reading pass and its writing
// pass (another program writes it) fails and changes nothing, also when the
// change keeps the length and the byte sum of what it decodes to.
TEST_F(BackupTest, ABackupChangedBetweenTheRestoresPassesChangesNothing) {
  WriteFile(data_ / "a.dat", "Lastschrift Miete");
  ASSERT_TRUE(Backup());
  const std::string written = ReadFile(bkp_);
  const size_t at = written.find("Miete");
  ASSERT_NE(std::string::npos, at);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string changed = written;
  changed[at] = 'N';
  std::string swapped = written;
  std::swap(swapped[at], swapped[at + 1]);  // "iMete": length and sum kept
  WriteFile(target_ / "a.dat", "alt");
  for (const Case& c : {Case{"a byte changed", changed}, Case{"two bytes swapped", swapped}}) {
    SCOPED_TRACE(c.name);
    WriteFile(bkp_, written);
    ui_.messages.clear();
    // The first pass sets the progress after its one entry.
    ui_.on_next_position = [&] { WriteFile(bkp_, c.bytes); };
    EXPECT_FALSE(Restore());
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ("Die Sicherungsdatei hat sich w\xE4hrend der R\xFC" "cksicherung ver\xE4ndert:\n" + bkp_,
              ui_.messages[0]);
    EXPECT_EQ((std::map<std::string, std::string>{{"a.dat", "alt"}}), Snapshot(target_));
  }
}

// The question names the backup and its damaged entry, not only the file in
// the data folder, which is not the damaged one, and says what going on does;
// Cancel is its default, so that no reflex key writes a damaged file. (This
// default holds over the first button that the plain question had.)
TEST_F(BackupTest, AWrongChecksumAsksOnceAndTheAnswerDecides) {
  std::string bad = Entry("000001\\zwei.txt", "Miete");
  bad[272] = static_cast<char>(bad[272] ^ 0x55);
  WriteBackup(Entry("eins.txt", "1") + bad);
  fs::create_directories(target_ / "000001");
  {
    SCOPED_TRACE("Cancel");
    ui_.answer = kIdCancel;
    CDatenSicherung s;
    EXPECT_FALSE(s.Restore(bkp_, target_.string() + "/", nullptr, nullptr));
    EXPECT_TRUE(s.failure_told());
    ASSERT_EQ(1u, ui_.messages.size());
    const std::string expected = "Fehler: Checksumme stimmt nicht \xFC" "berein\n\nDie Sicherung " + bkp_ +
                                 " ist besch\xE4" "digt: ihr Eintrag 000001\\zwei.txt ergibt die Pr\xFC" "fsumme " +
                                 std::to_string(Sum("Miete")) + " statt " + std::to_string(Sum("Miete") ^ 0x55) +
                                 ".\n\nWenn Sie fortsetzen, wird dieser Eintrag besch\xE4" "digt \xFC" "ber die aktuelle Datei " +
                                 (target_ / "000001" / "zwei.txt").string() +
                                 " geschrieben. Mit Abbrechen wird nichts zur\xFC" "ckgesichert.\n\nTrotzdem fortsetzen?";
    EXPECT_EQ(expected, ui_.messages[0]);
    EXPECT_EQ(kMbOkCancel | kMbIconExclamation | kMbDefButton2, ui_.types[0]);
    EXPECT_EQ(kIdCancel, DefaultButtonResult(ui_.types[0]));
    EXPECT_EQ((std::map<std::string, std::string>{{"000001/", ""}}), Snapshot(target_));
  }
  {
    SCOPED_TRACE("OK");
    ui_.messages.clear();
    ui_.answer = kIdOk;
    EXPECT_TRUE(Restore());
    EXPECT_EQ(1u, ui_.messages.size());
    EXPECT_EQ("Miete", ReadFile(target_ / "000001" / "zwei.txt"));
    EXPECT_EQ("1", ReadFile(target_ / "eins.txt"));
  }
}

// After OK at each question the restore names every file it wrote damaged,
// by its path, and only those: two damaged entries, one a folder deeper; of a
// name stored twice, the entry whose bytes are written counts.
TEST_F(BackupTest, ARestoreNamesEveryFileItWroteDamaged) {
  auto bad = [](const std::string& path, const std::string& bytes) {
    std::string entry = Entry(path, bytes);
    entry[272] = static_cast<char>(entry[272] ^ 0x55);
    return entry;
  };
  struct Case {
    const char* name;
    std::string entries;
    std::vector<std::string> named;
    size_t questions;
  };
  const Case cases[] = {
      {"two damaged", Entry("eins.txt", "1") + bad("000001\\zwei.txt", "2") + bad("000001\\tief\\drei.txt", "3"),
       {"000001/zwei.txt", "000001/tief/drei.txt"}, 2},
      {"damaged, then whole under its name", bad("a.txt", "x") + Entry("a.txt", "y"), {}, 1},
      {"whole, then damaged under its name", Entry("a.txt", "x") + bad("a.txt", "y"), {"a.txt"}, 1},
      {"none damaged", Entry("a.txt", "x"), {}, 0},
  };
  // One object for every case: what it names is of its last restore only.
  CDatenSicherung s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(target_);
    fs::create_directories(target_ / "000001");
    WriteBackup(c.entries);
    ui_.messages.clear();
    ui_.answer = kIdOk;
    ASSERT_TRUE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
    EXPECT_EQ(c.questions, ui_.messages.size());
    std::vector<std::string> expected;
    for (const std::string& name : c.named) expected.push_back(target_.string() + "/" + name);
    EXPECT_EQ(expected, s.written_damaged());
  }
}

TEST_F(BackupTest, AFailedBackupKeepsTheOlderOneAndLeavesNoPartialFile) {
  WriteFile(data_ / "zufall.bin", RandomBytes(200000, 3));
  WriteFile(bkp_, "older backup");
  // A file-size limit makes the writing fail part-way, for root too.
  bool ok = true;
  {
    testsupport::FileSizeLimit limit(50000);
    ASSERT_TRUE(limit.IsSet());
    ok = Backup();
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ui_.Said("Festplatte voll\n" + bkp_));  // the file the user chose
  EXPECT_FALSE(ui_.Said(".tmp"));
  EXPECT_TRUE(ui_.Said("Fehler beim Komprimieren der Datei zufall.bin."));
  EXPECT_EQ("older backup", ReadFile(bkp_));
  EXPECT_EQ(3u, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
}

TEST_F(BackupTest, AFileThatCannotBeWrittenWholeLeavesTheOldOneInPlace) {
  WriteBackup(Entry("gross.dat", RandomBytes(200000, 7)));
  WriteFile(target_ / "gross.dat", "alt");
  bool ok = true;
  {
    testsupport::FileSizeLimit limit(50000);
    ASSERT_TRUE(limit.IsSet());
    ok = Restore();
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ui_.Said("Festplatte voll"));
  EXPECT_EQ((std::map<std::string, std::string>{{"gross.dat", "alt"}}), Snapshot(target_));
}

// The files before the one that fails are not put in place either, nor is the
// folder made for one of them left behind.
TEST_F(BackupTest, ARestoreThatFailsLateLeavesTheFolderAsItWas) {
  WriteBackup(Entry("a.dat", "neu a") + Entry("neu\\b.dat", "neu b") + Entry("z.dat", RandomBytes(200000, 8)));
  WriteFile(target_ / "a.dat", "alt a");
  WriteFile(target_ / "z.dat", "alt z");
  WriteFile(target_ / "neuer.dat", "nach der Sicherung");
  const auto before = Snapshot(target_);
  bool ok = true;
  {
    testsupport::FileSizeLimit limit(50000);
    ASSERT_TRUE(limit.IsSet());
    ok = Restore();
  }
  EXPECT_FALSE(ok);
  EXPECT_TRUE(ui_.Said("Festplatte voll"));
  EXPECT_EQ(before, Snapshot(target_));
}

// A data folder as a household keeps it, backed up into "sicherung1.bkp"
// inside it and then used on: the program's data changed and grown, a newer
// backup beside the older one, and the user's own files put beside them,
// among them names the program writes, but at other places.
void MakeUsedFolder(const fs::path& data, const fs::path& outside) {
  WriteFile(data / "user.dat", "Benutzer");
  WriteFile(data / "global.ini", "[GLOBAL]\r\nuser=1\r\n");
  WriteFile(data / "notizen.txt", "alt");
  WriteFile(data / "000001" / "bankkont.dat", RandomBytes(3000, 11));
  WriteFile(data / "000001" / "umsatz.dat", "Miete");
  WriteFile(data / "000001" / "data.ini", "[GLOBAL]\r\nAKTIV=1\r\n");
  WriteFile(data / "000001" / "gruppen.txt", "0;Gehalt;0;0;0;-1\n");
  WriteFile(data / "000001" / "tiefer" / "a.txt", "a");
  CDatenSicherung first;
  ASSERT_TRUE(first.Backup(data.string(), (data / "sicherung1.bkp").string(), 11, nullptr, false));

  WriteFile(data / "000001" / "umsatz.dat", "neu");
  WriteFile(data / "notizen.txt", "neu");
  WriteFile(data / "000001" / "sammel.dat", "Auftrag");
  WriteFile(data / "000001" / "sz000001.dat", "Posten");
  WriteFile(data / "000001" / "regeln.dat", "Regel");
  WriteFile(data / "000002" / "data.ini", "[GLOBAL]");
  WriteFile(data / "000002" / "gruppen.txt", "0;Lohn;0;0;0;-1\n");
  fs::create_directories(data / "000004");
  CDatenSicherung second;
  ASSERT_TRUE(second.Backup(data.string(), (data / "sicherung2.bkp").string(), 11, nullptr, false));

  fs::copy_file(data / "sicherung1.bkp", data / "Sicherung-Dez.bkp");
  WriteFile(data / "umsatz_export.csv", "Datum;Betrag\r\n");
  WriteFile(data / ".directory", "[Desktop Entry]\n");
  WriteFile(data / "leer.txt", "");
  WriteFile(data / "thumbs.db", "Bilder");
  WriteFile(data / "umsatz.dat", "am falschen Platz");
  WriteFile(data / "export" / "umsatz.dat", "Kopie");
  WriteFile(data / "0000012" / "data.ini", "sieben Ziffern");
  WriteFile(data / "000001" / "notiz.txt", "eigene");
  WriteFile(data / "000001" / "Sammel.dat", "anders geschrieben");
  WriteFile(data / "000001" / "user.dat", "am falschen Platz");
  WriteFile(data / "000001" / "tiefer" / "b.txt", "b");
  WriteFile(data / "000003" / "data.ini", "[GLOBAL]");
  WriteFile(data / "000003" / "eigene.txt", "eigene");
  WriteFile(data / "pennaro.lck", "");
  WriteFile(data / ".user.dat.Ab3dEf7hIj9K.tmp", "halb");
  WriteFile(outside / "notiz.txt", "fremd");
  fs::create_symlink(outside / "notiz.txt", data / "notiz-link.txt");
  fs::create_directory_symlink(outside, data / "000001" / "aussen");
}

// What of MakeUsedFolder the backup lacks and the program wrote.
const std::set<std::string> kProgramDataAfterTheBackup = {
    "000001/regeln.dat", "000001/sammel.dat", "000001/sz000001.dat", "000002",
    "000002/data.ini",   "000002/gruppen.txt", "000003/data.ini",     "000004"};

using FolderState = std::map<std::string, std::string>;

// Of what a backup lacks, a restore removes only the program's own data: the
// files it writes, at their places, and the users' folders made of nothing
// else. Every other file stays, byte for byte: backups under any name,
// exports, empty files, a desktop's files. A backup records what it holds; cut
// at any entry's end, or holding more or less than it records, it changes
// nothing. One without entries changes nothing either, and one without the
// record (made before, or elsewhere) restores what it holds and removes
// nothing.
TEST_F(BackupTest, ARestoreRemovesOnlyTheProgramsOwnDataAndAnIncompleteBackupNothing) {
  const fs::path outside = scratch_.path() / "aussen";
  MakeUsedFolder(data_, outside);
  const std::string written = ReadFile(data_ / "sicherung1.bkp");
  const std::vector<size_t> ends = EntryEnds(written);
  ASSERT_EQ(9u, ends.size());  // the head and 8 entries
  ASSERT_EQ(written.size(), ends.back());

  const FolderState unchanged = testsupport::FolderSnapshot(data_);
  FolderState restored = unchanged;
  restored["000001/umsatz.dat"] = "Miete";
  restored["notizen.txt"] = "alt";
  FolderState cleaned = restored;
  for (const std::string& gone : kProgramDataAfterTheBackup) ASSERT_EQ(1u, cleaned.erase(gone)) << gone;
  FolderState cut_without_record = unchanged;  // the first five entries end with umsatz.dat
  cut_without_record["000001/umsatz.dat"] = "Miete";

  struct Case {
    std::string name;
    std::string bytes;  // empty: restore "sicherung1.bkp" where it lies
    const FolderState* after;
    bool refused = false;  // as incomplete
  };
  std::string head_only = BuildBackupHead(0, 11);
  SetBackupRecord(&head_only, 0, kBackupHeadSize);
  // A record that disagrees with the backup is damage to its check, which
  // the head's check tells (ChecksOverTheHeadAndTheEntries...): here it is
  // one of the builds before the check.
  std::string one_less = WithoutCheck(written);
  SetBackupRecord(&one_less, 7, static_cast<uint32_t>(written.size()));
  std::string one_more = written + Entry("neu.txt", "x");
  std::string other_length = WithoutCheck(written);
  SetBackupRecord(&other_length, 8, static_cast<uint32_t>(written.size() + 1));
  std::vector<Case> cases = {
      {"as written, from the folder itself", "", &cleaned},
      {"as written, from elsewhere", written, &cleaned},
      {"without the record", WithoutRecord(written), &restored},
      {"cut after five entries, without the record", WithoutRecord(written.substr(0, ends[5])),
       &cut_without_record},
      {"an entry more than recorded", one_more, &unchanged, true},
      {"recording an entry less", one_less, &unchanged, true},
      {"recording another length", other_length, &unchanged, true},
      {"cut in the middle of an entry", written.substr(0, ends[3] + 100), &unchanged, true},
      {"72 bytes, recording no entries", head_only, &unchanged},
      {"72 bytes without the record", BuildBackupHead(0, 11), &unchanged},
  };
  for (size_t i = 0; i + 1 < ends.size(); ++i) {
    cases.push_back({"cut after " + std::to_string(i) + " entries", written.substr(0, ends[i]), &unchanged, true});
  }
  const fs::path template_folder = scratch_.path() / "vorlage";
  fs::rename(data_, template_folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    fs::copy(template_folder, data_, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    ui_.messages.clear();
    const std::string path = c.bytes.empty() ? (data_ / "sicherung1.bkp").string() : bkp_;
    if (!c.bytes.empty()) WriteFile(bkp_, c.bytes);
    CDatenSicherung s;
    EXPECT_EQ(!c.refused, s.Restore(path, data_.string(), nullptr, nullptr));
    if (c.refused) {
      ASSERT_EQ(1u, ui_.messages.size());
      const std::string opening = "Die Sicherung ist unvollst\xE4ndig oder besch\xE4" "digt:\n" + path + "\n\n";
      EXPECT_EQ(opening, ui_.messages[0].substr(0, opening.size()));
    } else {
      EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0];
    }
    EXPECT_EQ(*c.after, testsupport::FolderSnapshot(data_));
    EXPECT_EQ((FolderState{{"notiz.txt", "fremd"}}), testsupport::FolderSnapshot(outside));
  }
}

// The restore's writes, moves and removals are the program's own: they pass
// the check of the held folder, and when its path leads to another folder,
// neither folder changes.
TEST_F(BackupTest, TheRestoreWritesThroughTheHeldFolder) {
  WriteFile(data_ / "user.dat", "Benutzer");
  ASSERT_TRUE(Backup());
  WriteFile(data_ / "user.dat", "neu");
  WriteFile(data_ / "000002" / "data.ini", "neu");
  const int fd = ::open(data_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::AddHeldFolder(data_.string(), fd);
  CDatenSicherung s;
  EXPECT_TRUE(s.Restore(bkp_, data_.string(), nullptr, nullptr));
  EXPECT_EQ((std::map<std::string, std::string>{{"user.dat", "Benutzer"}}), Snapshot(data_));

  WriteFile(data_ / "000002" / "data.ini", "neu");
  const fs::path moved = scratch_.path() / "umbenannt";
  fs::rename(data_, moved);
  WriteFile(data_ / "fremd.txt", "eines anderen");
  CDatenSicherung again;
  EXPECT_FALSE(again.Restore(bkp_, data_.string(), nullptr, nullptr));
  platform::DropHeldFolder(fd);
  ::close(fd);
  EXPECT_EQ((std::map<std::string, std::string>{{"fremd.txt", "eines anderen"}}), Snapshot(data_));
  EXPECT_EQ((std::map<std::string, std::string>{{"000002/", ""}, {"000002/data.ini", "neu"}, {"user.dat", "Benutzer"}}),
            Snapshot(moved));
}

// What cannot be moved aside ends the restore, and what was moved already
// comes back: a user folder the ordinary user may not write into cannot move,
// as moving a folder rewrites its "..". Root moves everything, so the restore
// runs in a child that becomes that user.
TEST_F(BackupTest, AFailedMoveAsidePutsEverythingBack) {
  testsupport::ScratchDir dir(testsupport::OrdinaryUserTempFolder());
  const fs::path data = dir.path() / "daten";
  WriteFile(data / "user.dat", "Benutzer");
  WriteFile(data / "000001" / "umsatz.dat", "alt");
  const std::string bkp = (dir.path() / "sicherung.bkp").string();
  CDatenSicherung backup;
  ASSERT_TRUE(backup.Backup(data.string(), bkp, 11, nullptr, false));
  WriteFile(data / "000001" / "umsatz.dat", "neu");
  WriteFile(data / "000001" / "sammel.dat", "Auftrag");
  WriteFile(data / "000001" / "sz000001.dat", "Posten");
  WriteFile(data / "000002" / "data.ini", "[GLOBAL]");
  ASSERT_TRUE(testsupport::HandToOrdinaryUser(dir.path()));
  ASSERT_EQ(0, ::chmod((data / "000002").c_str(), 0500));
  const auto before = Snapshot(data);

  const pid_t child = ::fork();
  if (child == 0) {
    if (!testsupport::BecomeOrdinaryUser()) ::_exit(11);
    CDatenSicherung s;
    if (s.Restore(bkp, data.string(), nullptr, nullptr)) ::_exit(12);
    ::_exit(ui_.Said((data / "000002").string()) ? 0 : 13);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ::chmod((data / "000002").c_str(), 0700);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status));
  EXPECT_EQ(before, Snapshot(data));
}

// A name that fills what the folder takes (255 characters), or with its
// folder what an entry holds (259), backs up and restores.
TEST_F(BackupTest, NamesAsLongAsTheFolderTakesRestore) {
  const std::string names[] = {std::string(248, 'a') + ".dat", std::string(251, 'b') + ".dat",
                               "000001/" + std::string(248, 'c') + ".dat"};
  for (const std::string& name : names) WriteFile(data_ / name, name.substr(0, 10));
  ASSERT_TRUE(Backup());
  ASSERT_TRUE(Restore());
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0];
  EXPECT_EQ(Snapshot(data_), Snapshot(target_));
}

// A file the restore would refuse, or give back under another name, refuses
// the backup by its name before a backup file is made: no backup is made that
// cannot be restored whole.
TEST_F(BackupTest, NamesTheRestoreWouldNotGiveBackRefuseTheBackup) {
  const char* const names[] = {
      "Gross.dat",                 // restored in lower case
      "000001/Umsatz.dat",
      "Export/liste.csv",          // in a folder whose name is not lower case
      "preis$.txt",                // "$" is dropped
      "pennaro$.lck",              // ... and this one becomes the lock file
      "thumbs.db.alt",             // "thumbs.db" becomes "thumbs_db.txt"
      "a:b.dat",                   // refused by the restore
      "a\\b.dat",                  // the restore takes "\" for a folder
      "caf\xC3\xA9.txt",           // UTF-8: its first byte is an upper-case letter
  };
  const std::string too_long = "000001/" + std::string(249, 'd') + ".dat";  // 260 in the entry
  std::vector<std::string> cases(std::begin(names), std::end(names));
  cases.push_back(too_long);
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(data_);
    WriteFile(data_ / "gut.dat", "1");
    WriteFile(data_ / name, "x");
    ui_.messages.clear();
    CDatenSicherung s;
    EXPECT_FALSE(s.Backup(data_.string(), bkp_, 11, nullptr, false));
    EXPECT_TRUE(s.failure_told());
    EXPECT_TRUE(ui_.Said("Diese Datei l\xE4sst sich unter ihrem Namen nicht wiederherstellen:\n" +
                         (data_ / name).string() + "\n\n"))
        << (ui_.messages.empty() ? "no message" : ui_.messages[0]);
    // daten and ziel only: no backup file and no temporary one.
    EXPECT_EQ(2, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
  }
}

// The user's backups kept in the data folder, known by their head whatever
// their names, are passed over as the backup's own file is: none refuses the
// backup by its name, and no backup carries another. A file that only bears
// the extension is data.
TEST_F(BackupTest, BackupsInTheFolderAreNotSavedWhateverTheirNames) {
  const fs::path elsewhere = scratch_.path() / "anders";
  WriteFile(elsewhere / "konto.dat", RandomBytes(3000, 7));
  const std::string older = (scratch_.path() / "aelter.bkp").string();
  {
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(elsewhere.string(), older, 11, nullptr, false));
  }
  const std::string backup = ReadFile(older);
  WriteFile(data_ / "Sicherung-Dez.bkp", backup);         // a name the restore would not give back
  WriteFile(data_ / "000001" / "sicherung1.bkp", backup);
  WriteFile(data_ / "Kopie" / "x.dat", backup);           // in a folder the restore would refuse too
  WriteFile(data_ / "LEER.BKP", BuildBackupHead(0, 11));  // a backup of nothing
  WriteFile(data_ / "notiz.bkp", "kein Backup");
  WriteFile(data_ / "000001" / "umsatz.dat", RandomBytes(500, 8));
  const std::map<std::string, std::string> data = {{"000001/", ""},
                                                   {"000001/umsatz.dat", ReadFile(data_ / "000001" / "umsatz.dat")},
                                                   {"notiz.bkp", "kein Backup"}};

  // Twice into the folder itself: the second passes over the first.
  bkp_ = (data_ / "banking.bkp").string();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(data_.string(), bkp_, 11, nullptr, false)) << ui_.messages.at(0);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FALSE(s.failure_told());
    fs::remove_all(target_);
    fs::create_directories(target_);
    ASSERT_TRUE(Restore());
    EXPECT_EQ(data, Snapshot(target_));
  }
}

// Also when one object makes both: nothing of its first backup goes into the
// second's check.
TEST_F(BackupTest, TheSameFolderGivesTheSameFile) {
  for (int i = 9; i >= 0; --i) WriteFile(data_ / ("d" + std::to_string(i)) / "f.dat", std::to_string(i));
  ASSERT_TRUE(Backup());
  const std::string first = ReadFile(bkp_);
  ASSERT_TRUE(Backup());
  EXPECT_EQ(first, ReadFile(bkp_));
  EXPECT_LT(first.find("d0\\f.dat"), first.find("d1\\f.dat"));
  CDatenSicherung s;
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(s.Backup(data_.string(), bkp_, 11, nullptr, false));
    EXPECT_EQ(first, ReadFile(bkp_)) << "run " << run;
  }
}

TEST_F(BackupTest, SkipTopFilesSavesOnlySubFolders) {
  WriteFile(data_ / "oben.txt", "x");
  WriteFile(data_ / "unten" / "u.txt", "y");
  CDatenSicherung s;
  ASSERT_TRUE(s.Backup(data_.string(), bkp_, 11, nullptr, true));
  ASSERT_TRUE(Restore());
  EXPECT_EQ((std::map<std::string, std::string>{{"unten/", ""}, {"unten/u.txt", "y"}}), Snapshot(target_));
}

TEST_F(BackupTest, ReadInfoGivesNumberAndDate) {
  {
    platform::ScopedFixedClock clock(2026, 3, 7);
    CDatenSicherung s;
    ASSERT_TRUE(s.Backup(data_.string(), bkp_, 11, nullptr, false));
  }
  CDatenSicherung s;
  int32_t number = 0;
  CDatum date;
  ASSERT_TRUE(s.ReadInfo(bkp_, &number, &date));
  EXPECT_EQ(11, number);
  EXPECT_EQ(CDatum(7, 3, 2026).ToInt(), date.ToInt());

  WriteFile(bkp_, std::string(71, '\0'));
  EXPECT_FALSE(s.ReadInfo(bkp_, &number, &date));
  EXPECT_TRUE(ui_.Said("Backup-Head falsch"));
  EXPECT_FALSE(s.ReadInfo((scratch_.path() / "fehlt.bkp").string(), &number, &date));
  EXPECT_TRUE(ui_.Said("Datei nicht gefunden"));
}

// A backup cut anywhere, or longer than its record, is refused with the one
// text of a cut backup, by the head's check that comes before the restore's
// question, and nothing changes: inside its first 72 bytes too (this holds
// over "Backup-Head falsch" for a head shorter than 72 bytes), at an entry's
// end, which only the head's record tells, and by a single byte more, with
// the check and without it, behind entries and behind the head alone.
TEST_F(BackupTest, ABackupCutOrLengthenedIsRefusedAsIncompleteByReadInfoAndRestore) {
  WriteFile(data_ / "000001" / "umsatz.dat", RandomBytes(3000, 5));
  WriteFile(data_ / "user.dat", "Benutzer");
  ASSERT_TRUE(Backup());
  const std::string written = ReadFile(bkp_);
  const std::vector<size_t> ends = EntryEnds(written);
  ASSERT_EQ(3u, ends.size());
  std::vector<std::pair<std::string, std::string>> cases;  // name, bytes
  for (size_t n = 0; n < size_t{kBackupHeadSize}; ++n) cases.emplace_back("cut at " + std::to_string(n), written.substr(0, n));
  for (size_t cut : {ends[0], ends[1], ends[1] + 100}) {
    cases.emplace_back("cut at " + std::to_string(cut), written.substr(0, cut));
  }
  std::string head_only = BuildBackupHead(0, 11);
  SetBackupRecord(&head_only, 0, kBackupHeadSize);
  cases.emplace_back("a zero more", written + std::string(1, '\0'));
  cases.emplace_back("a byte more", written + "x");
  cases.emplace_back("a byte more, without the check", WithoutCheck(written) + "x");
  cases.emplace_back("a byte more behind the head alone", head_only + "x");
  WriteFile(target_ / "user.dat", "neu");
  const auto before = Snapshot(target_);
  const std::string text = "Die Sicherung ist unvollst\xE4ndig oder besch\xE4" "digt:\n" + bkp_ + "\n\n";
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    WriteFile(bkp_, bytes);
    ui_.messages.clear();
    CDatenSicherung info;
    int32_t number = 0;
    CDatum date;
    EXPECT_FALSE(info.ReadInfo(bkp_, &number, &date));
    EXPECT_TRUE(info.failure_told());
    CDatenSicherung s;
    EXPECT_FALSE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
    EXPECT_TRUE(s.failure_told());
    ASSERT_EQ(2u, ui_.messages.size());
    for (const std::string& m : ui_.messages) EXPECT_EQ(text, m.substr(0, text.size()));
    EXPECT_EQ(before, Snapshot(target_));
  }
  // Whole, it tells what it records: what it holds, and its check.
  using Record = CDatenSicherung::BackupRecord;
  for (const auto& [bytes, record] : {std::pair{written, Record::kChecked},
                                      std::pair{WithoutCheck(written), Record::kUnchecked},
                                      std::pair{WithoutRecord(written), Record::kNone}}) {
    WriteFile(bkp_, bytes);
    CDatenSicherung info;
    Record read = Record::kNone;
    EXPECT_TRUE(info.ReadInfo(bkp_, nullptr, nullptr, &read));
    EXPECT_EQ(record, read);
  }
}

// A file of 4 GiB or more does not fit the 32 bits of an entry's size: the
// backup refuses it by its name before it writes, as a name the restore would
// refuse, so that no backup says "ok" that cannot be restored, and an older
// backup of the same name stays as it was (this holds over storing the low 32
// bits of the size, and over leaving out a file whose low 32 bits are 0). The
// files are sparse.
TEST_F(BackupTest, AFileTooLargeForAnEntryRefusesTheBackupByItsName) {
  WriteFile(data_ / "000001" / "umsatz.dat", "Miete");
  ASSERT_TRUE(Backup());
  const std::string older = ReadFile(bkp_);
  const fs::path large = data_ / "000001" / "video.mp4";
  for (const uint64_t size : {uint64_t{1} << 32, (uint64_t{1} << 32) + 1000}) {
    SCOPED_TRACE(size);
    WriteFile(large, "");
    fs::resize_file(large, size);
    ui_.messages.clear();
    CDatenSicherung s;
    EXPECT_FALSE(s.Backup(data_.string(), bkp_, 11, nullptr, false));
    EXPECT_TRUE(s.failure_told());
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ(0u, ui_.messages[0].find("Diese Datei ist f\xFCr eine Sicherung zu gro\xDF:\n" + large.string() + "\n\n"))
        << ui_.messages[0];
    EXPECT_EQ(older, ReadFile(bkp_));
    // daten, ziel and the older backup: no temporary file.
    EXPECT_EQ(3, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
  }
}

// A file of exactly 4,294,967,295 bytes, the most an entry's size holds, is
// backed up without a word, by the listing's bound and by the read's: its
// entry holds that size and the head records it. The file is sparse; its
// 4 GiB are read once, and nothing smaller stands at the bound.
TEST_F(BackupTest, AFileOfTheMostAnEntryHoldsIsBackedUpWithoutAWord) {
  // Reading and packing 4 GiB takes some 8 s, under AddressSanitizer minutes.
  if (testsupport::kUnderAddressSanitizer) GTEST_SKIP() << "4 GiB are read; the normal build runs this test";
  // In memory where there is some: ext4 takes some 18 s of system time to read
  // a hole of 4 GiB, memory one.
  const bool shm = ::access("/dev/shm", W_OK | X_OK) == 0;
  const testsupport::ScratchDir memory(shm ? fs::path("/dev/shm") : fs::temp_directory_path());
  const fs::path data = memory.path() / "daten";
  WriteFile(data / "a.dat", "erste");
  const fs::path largest = data / "b.dat";
  WriteFile(largest, "");
  fs::resize_file(largest, UINT32_MAX);
  CDatenSicherung s;
  const bool ok = s.Backup(data.string(), bkp_, 11, nullptr, false);
  fs::remove(largest);
  ASSERT_TRUE(ok) << ui_.messages.at(0);
  EXPECT_TRUE(ui_.messages.empty());
  std::ifstream in(bkp_, std::ios::binary);
  std::string start(kBackupHeadSize + 2 * kBackupEntrySize + 8, '\0');
  ASSERT_TRUE(in.read(start.data(), static_cast<std::streamsize>(start.size())));
  uint32_t entries = 0;
  uint32_t length = 0;
  ASSERT_TRUE(ParseBackupRecord(start, &entries, &length));
  EXPECT_EQ(2u, entries);
  EXPECT_EQ(static_cast<uint32_t>(fs::file_size(bkp_)), length);
  // a.dat's entry, its 5 bytes as literals and the end mark, then b.dat's.
  BackupEntry entry;
  ASSERT_TRUE(ParseBackupEntry(std::string_view(start).substr(kBackupHeadSize + kBackupEntrySize + 8), &entry));
  EXPECT_EQ("b.dat", entry.path);
  EXPECT_EQ(UINT32_MAX, entry.size);
  EXPECT_EQ(0, entry.checksum);
}

// A file that grows past what an entry holds after its folder was listed and
// before it is read is refused by its name as well, by its size before its
// bytes are read, and the older backup stays. The file is sparse.
TEST_F(BackupTest, AFileThatGrowsTooLargeWhileTheBackupRunsRefusesIt) {
  WriteFile(data_ / "a.dat", "erste");
  ASSERT_TRUE(Backup());
  const std::string older = ReadFile(bkp_);
  const fs::path growing = data_ / "b.dat";
  WriteFile(growing, "");
  fs::resize_file(growing, UINT32_MAX);
  // The position after a.dat is written comes after the listing.
  ui_.on_next_position = [&] { fs::resize_file(growing, (uint64_t{1} << 32) + 1000); };
  ui_.messages.clear();
  CDatenSicherung s;
  EXPECT_FALSE(s.Backup(data_.string(), bkp_, 11, nullptr, false));
  fs::remove(growing);
  EXPECT_TRUE(s.failure_told());
  ASSERT_EQ(1u, ui_.messages.size());
  EXPECT_EQ(0u, ui_.messages[0].find("Diese Datei ist f\xFCr eine Sicherung zu gro\xDF:\n" + growing.string() + "\n\n"))
      << ui_.messages[0];
  EXPECT_EQ(older, ReadFile(bkp_));
  // daten, ziel and the older backup: no temporary file.
  EXPECT_EQ(3, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
}

// A file emptied after its folder was listed and before it is read is not
// stored, and not counted in the head's record either, which would make the
// backup one that can never be restored.
TEST_F(BackupTest, AFileEmptiedWhileTheBackupRunsIsNeitherStoredNorCounted) {
  WriteFile(data_ / "a.dat", "erste");
  WriteFile(data_ / "b.dat", "wird geleert");
  WriteFile(data_ / "c.dat", "dritte");
  // The position after a.dat is written comes after the listing.
  ui_.on_next_position = [&] { fs::resize_file(data_ / "b.dat", 0); };
  ASSERT_TRUE(Backup());
  ASSERT_EQ(nullptr, ui_.on_next_position);
  const std::string written = ReadFile(bkp_);
  uint32_t entries = 0;
  uint32_t length = 0;
  ASSERT_TRUE(ParseBackupRecord(written, &entries, &length));
  EXPECT_EQ(2u, entries);
  EXPECT_EQ(written.size(), length);
  ASSERT_TRUE(Restore());
  EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0];
  EXPECT_EQ((std::map<std::string, std::string>{{"a.dat", "erste"}, {"c.dat", "dritte"}}), Snapshot(target_));
}

// A file written in place while the backup reads it, as an editor saves, is
// read once more: changed during its first read only, it is stored whole as
// the second read found it, never as a mix of both; changed during both, it
// refuses the backup by its name, and the older backup stays with no
// temporary file left. A change of its size counts, and one of its time
// alone. The change comes from a thread that the backup's reads wait for
// (tests/support/read_watch.h), in the second of the file's three blocks.
TEST_F(BackupTest, AFileWrittenWhileItIsReadIsReadAgainOrRefusesTheBackup) {
  struct Case {
    const char* name;
    int changes;     // reads of the file during which it is written
    bool same_size;  // written with bytes of its own length, its time set back
    bool emptied = false;  // cut to nothing instead: read again, it is not stored
  };
  const Case cases[] = {
      {"grown during the first read", 1, false},
      {"rewritten in its size during the first read", 1, true},
      {"grown during both reads", 2, false},
      {"rewritten in its size during both reads", 2, true},
      {"emptied during the first read", 1, false, true},
  };
  const fs::path changing = data_ / "000001" / "notizen.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(data_);
    WriteFile(data_ / "a.dat", "erste");
    WriteFile(changing, RandomBytes(30000, 20));
    ASSERT_TRUE(Backup());
    const std::string older = ReadFile(bkp_);
    int changed = 0;
    std::string written;
    ui_.messages.clear();
    CDatenSicherung s;
    bool ok = false;
    const bool watched = testsupport::RunWatchingReads(
        [&](const std::string& path, uint64_t offset) {
          if (path != fs::weakly_canonical(changing).string() || offset != 10000 || changed == c.changes) return;
          ++changed;
          written = c.emptied ? std::string() : RandomBytes(c.same_size ? 30000 : 30000 + 5000 * changed, 20 + changed);
          const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (c.emptied ? O_TRUNC : 0));
          ASSERT_GE(fd, 0);
          ASSERT_EQ(static_cast<ssize_t>(written.size()), ::pwrite(fd, written.data(), written.size(), 0));
          // A time of its own, whatever the clock's steps.
          const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000 + changed, 0}};
          if (c.same_size) {
            ASSERT_EQ(0, ::futimens(fd, times));
          }
          ::close(fd);
        },
        [&] { ok = s.Backup(data_.string(), bkp_, 11, nullptr, false); });
    ASSERT_TRUE(watched) << "no seccomp notifications here";
    EXPECT_EQ(c.changes, changed);
    if (c.changes == 1) {
      ASSERT_TRUE(ok) << ui_.messages.at(0);
      EXPECT_TRUE(ui_.messages.empty());
      fs::remove_all(target_);
      fs::create_directories(target_);
      ASSERT_TRUE(Restore());
      if (c.emptied) {
        EXPECT_FALSE(fs::exists(target_ / "000001" / "notizen.txt"));
        EXPECT_EQ("erste", ReadFile(target_ / "a.dat"));
      } else {
        EXPECT_EQ(written, ReadFile(target_ / "000001" / "notizen.txt"));
      }
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(s.failure_told());
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ(0u, ui_.messages[0].find("Diese Datei wurde w\xE4hrend der Sicherung ver\xE4ndert:\n" +
                                       changing.string() + "\n\n"))
        << ui_.messages[0];
    EXPECT_EQ(older, ReadFile(bkp_));
    // daten, ziel and the older backup: no temporary file.
    EXPECT_EQ(3, std::distance(fs::directory_iterator(scratch_.path()), fs::directory_iterator()));
  }
}

// A read-only file at a name the backup holds is not replaced, as a save
// would not replace it: the restore refuses it by its name before anything
// moves, and the folder stays as it was, modes included.
TEST_F(BackupTest, AReadOnlyFileAtANameOfTheBackupRefusesTheRestore) {
  WriteFile(data_ / "user.dat", "Benutzer");
  WriteFile(data_ / "000001" / "umsatz.dat", "Miete");
  WriteFile(data_ / "000001" / "data.ini", "[GLOBAL]");
  ASSERT_TRUE(Backup());
  WriteFile(target_ / "user.dat", "neu");
  WriteFile(target_ / "000001" / "umsatz.dat", "schreibgesch\xFCtzt");
  WriteFile(target_ / "000001" / "sammel.dat", "nach der Sicherung");
  const fs::path read_only = target_ / "000001" / "umsatz.dat";
  ASSERT_EQ(0, ::chmod(read_only.c_str(), 0444));
  const auto before = Snapshot(target_);
  CDatenSicherung s;
  EXPECT_FALSE(s.Restore(bkp_, target_.string(), nullptr, nullptr));
  ASSERT_EQ(1u, ui_.messages.size());
  EXPECT_NE(std::string::npos, ui_.messages[0].find(read_only.string())) << ui_.messages[0];
  EXPECT_EQ(before, Snapshot(target_));
  struct stat st {};
  ASSERT_EQ(0, ::stat(read_only.c_str(), &st));
  EXPECT_EQ(0444u, st.st_mode & 07777);
  EXPECT_EQ(2, std::distance(fs::directory_iterator(target_), fs::directory_iterator()));
}

TEST_F(BackupTest, ProgressRunsInKilobytesAndEnds) {
  WriteFile(data_ / "a.bin", RandomBytes(3000, 4));
  WriteFile(data_ / "b.bin", RandomBytes(3000, 5));
  ASSERT_TRUE(Backup());
  ASSERT_EQ(1u, ui_.totals.size());
  EXPECT_EQ(5, ui_.totals[0]);  // 6000 bytes
  EXPECT_EQ(5, ui_.last_pos);
  ASSERT_TRUE(Restore());
  const int32_t kb = static_cast<int32_t>(fs::file_size(bkp_) / 1024);
  EXPECT_EQ(2 * kb, ui_.totals[1]);  // checking and writing
  EXPECT_EQ(2 * kb, ui_.last_pos);
}

TEST_F(BackupTest, DeleteFolderFilesEmptiesEveryFolderAndKeepsThem) {
  WriteFile(data_ / "a.txt", "1");
  WriteFile(data_ / "s" / "t" / "b.txt", "2");
  CDatenSicherung s;
  EXPECT_TRUE(s.DeleteFolderFiles(data_.string()));
  EXPECT_EQ((std::map<std::string, std::string>{{"s/", ""}, {"s/t/", ""}}), Snapshot(data_));
  EXPECT_TRUE(s.DeleteFolderFiles((scratch_.path() / "fehlt").string()));  // nothing there to delete
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(BackupTest, DeleteFolderFilesReportsWhatItCouldNotDelete) {
  // A file in place of the folder: nothing can be listed, whoever runs this.
  WriteFile(data_ / "kein_ordner", "1");
  CDatenSicherung s;
  EXPECT_FALSE(s.DeleteFolderFiles((data_ / "kein_ordner").string()));
  ASSERT_EQ(1u, ui_.messages.size());
  EXPECT_NE(std::string::npos, ui_.messages[0].find("kein_ordner"));
  EXPECT_EQ("1", ReadFile(data_ / "kein_ordner"));
}

TEST_F(BackupTest, DeleteFolderFilesReportsEachFileItCouldNotDelete) {
  WriteFile(data_ / "a.txt", "1");
  WriteFile(data_ / "s" / "bleibt.txt", "2");
  WriteFile(data_ / "s" / "c.txt", "3");
  CDatenSicherung s;
  // Root deletes any file: the removal fails for one name instead.
  s.SetFileRemover([](const std::string& path, platform::FileError* error) {
    if (path.ends_with("bleibt.txt")) {
      *error = {platform::kFileAccessDenied, EACCES, path};
      return false;
    }
    return platform::RemoveFile(path, error);
  });
  EXPECT_FALSE(s.DeleteFolderFiles(data_.string()));
  ASSERT_EQ(1u, ui_.messages.size());
  EXPECT_NE(std::string::npos, ui_.messages[0].find("Zugriff verweigert"));
  EXPECT_NE(std::string::npos, ui_.messages[0].find("bleibt.txt"));
  // The rest went on.
  EXPECT_EQ((std::map<std::string, std::string>{{"s/", ""}, {"s/bleibt.txt", "2"}}), Snapshot(data_));
}

TEST_F(BackupTest, SingleFilesPackUnpackCopyAndCompare) {
  const std::string bytes = RandomBytes(1000, 6) + std::string(5000, 'q');
  const fs::path source = scratch_.path() / "Quelle.dat";
  WriteFile(source, bytes);
  const std::string packed = (scratch_.path() / "quelle.pak").string();
  CDatenSicherung s;
  ASSERT_TRUE(s.PackFile(source.string(), packed, nullptr));
  EXPECT_EQ(BuildBackupEntry("Quelle.dat", 3, 6000, 0), ReadFile(packed).substr(0, 276));
  ASSERT_TRUE(s.UnpackFileToFolder(packed, target_.string(), nullptr));
  EXPECT_EQ(bytes, ReadFile(target_ / "Quelle.dat"));

  int64_t running = 0;
  ASSERT_TRUE(s.UnpackFileWithPercent(packed, (target_ / "zwei.dat").string(), nullptr, &running, 1000000,
                                      nullptr, nullptr, true));
  EXPECT_EQ(bytes, ReadFile(target_ / "zwei.dat"));
  EXPECT_GT(running, 0);

  // A stored name may not lead out of the folder.
  WriteFile(packed, BuildBackupEntry("..\\raus.dat", 3, 1, 0) + Compressed("x"));
  EXPECT_FALSE(s.UnpackFileToFolder(packed, target_.string(), nullptr));
  EXPECT_FALSE(fs::exists(scratch_.path() / "raus.dat"));
  // A stream longer than its entry says is read only as far as the entry's
  // length: nothing of the rest is decoded or written.
  const std::string long_stream = Compressed(std::string(size_t{1} << 20, 'x'));
  WriteFile(packed, BuildBackupEntry("lang.dat", 3, 10, 0) + long_stream);
  running = 0;
  ui_.messages.clear();
  EXPECT_FALSE(s.UnpackFileWithPercent(packed, (target_ / "lang.dat").string(), nullptr, &running, 1000000, nullptr,
                                       nullptr, true));
  EXPECT_TRUE(ui_.Said("besch\xE4" "digt"));
  EXPECT_LT(running, static_cast<int64_t>(long_stream.size()) / 2);
  EXPECT_FALSE(s.UnpackFileToFolder(packed, target_.string(), nullptr));
  EXPECT_FALSE(fs::exists(target_ / "lang.dat"));
  WriteFile(packed, BuildBackupEntry("a.dat", 4, 1, 0) + Compressed("x"));
  ui_.messages.clear();
  EXPECT_FALSE(s.UnpackFileWithPercent(packed, (target_ / "b.dat").string(), nullptr, &running, 10, nullptr,
                                       nullptr, true));
  EXPECT_TRUE(ui_.Said("Falsche Backupversion."));

  const std::string copy = (target_ / "kopie.dat").string();
  ASSERT_TRUE(s.CopyWithStatus(source.string(), copy, nullptr, nullptr));
  EXPECT_TRUE(s.CompareFiles(source.string(), copy, nullptr));
  WriteFile(copy, bytes + "!");
  EXPECT_FALSE(s.CompareFiles(source.string(), copy, nullptr));
  WriteFile(copy, bytes.substr(0, 5999) + "!");
  EXPECT_FALSE(s.CompareFiles(source.string(), copy, nullptr));
  EXPECT_TRUE(s.CopyWithStatus(source.string(), source.string(), nullptr, nullptr));
  EXPECT_FALSE(s.CopyWithStatus("", copy, nullptr, nullptr));
  EXPECT_GT(s.GetDiskFreeBytes(target_.string(), nullptr), 0u);
}

}  // namespace
}  // namespace store
