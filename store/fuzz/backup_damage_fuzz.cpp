// A real backup of a data folder, damaged as the input says, restored over a
// copy of a used data folder as the options view restores it: the restore
// refuses it and changes nothing, or asks about a checksum and changes
// nothing on Abbrechen and, on OK, names exactly the files it wrote damaged,
// or gives exactly the backup's files (store/backup_test.h). The sweep of
// every byte of a small backup runs in store/backup_damage_test.cpp; here the
// backup is larger, several bytes change at once, and one file's bytes come
// from the input.
// Input: a flag byte (bit 0 answers OK, else Abbrechen; bit 1 adds a byte at
// the end), the number of changes less one (low 3 bits), then per change 3
// bytes of offset (low byte first, taken modulo the backup's length) and the
// byte it is XORed with (0 counts as 1); the rest is the file
// "000001/notiz.txt" of the backup (none when empty).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/backup_test.h"
#include "store/daten_sicherung.h"
#include "store/store_ui.h"
#include "tests/support/folder_snapshot.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data folder backed up (without the input's file), the used folder it
// is restored over, and a copy of that one to put back after a run.
struct Rig {
  fs::path data, folder, original, backup;
  store::FolderFiles before;
  store::FolderFiles whole;  // the folder as the backup without the input's file leaves it
};

Rig MakeRig() {
  // Memory-backed when there is one: every run makes and removes files.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path root = base / ("pennaro-backup-damage-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(root);
  Rig rig{root / "daten", root / "ziel", root / "vorlage", root / "sicherung.bkp", {}};
  std::string users, accounts, transactions;
  for (int i = 1; i <= 3; ++i) users += store::RecordSlot(128, i, i == 1 ? "Administrator" : "Benutzer " + std::to_string(i));
  for (int i = 1; i <= 3; ++i) accounts += store::RecordSlot(600, i, "Girokonto " + std::to_string(1234567 * i));
  for (int i = 1; i <= 20; ++i) transactions += store::RecordSlot(512, i, i % 3 ? "Miete Wohnung" : "Gehalt Firma GmbH");
  WriteFile(rig.data / "user.dat", users);
  WriteFile(rig.data / "global.ini", "[GLOBAL]\r\nuser=1\r\n");
  WriteFile(rig.data / "000001" / "data.ini", "[GLOBAL]\r\nAKTIV=1\r\nANZEIGETAGE=30\r\nUMSATZZEILEN=2\r\n");
  WriteFile(rig.data / "000001" / "bankkont.dat", accounts);
  WriteFile(rig.data / "000001" / "umsatz.dat", transactions);
  WriteFile(rig.data / "000001" / "gruppen.txt", "0;Gehalt;0;0;0;-1\n1;Miete;0;0;0;-1\n2;Strom;0;0;0;-1\n");
  WriteFile(rig.data / "000001" / "export" / "umsatz.csv", "Datum;Betrag;Text\r\n01.12.2026;-750,00;Miete\r\n");
  WriteFile(rig.data / "000002" / "data.ini", "[GLOBAL]\r\nAKTIV=2\r\n");
  WriteFile(rig.data / "000002" / "umsatz.dat", store::RecordSlot(512, 1, "Taschengeld"));
  // The used folder: newer data of the program's, a file of the user's.
  fs::copy(rig.data, rig.original, fs::copy_options::recursive);
  WriteFile(rig.original / "000001" / "umsatz.dat", transactions + store::RecordSlot(512, 21, "Strom"));
  WriteFile(rig.original / "000001" / "sammel.dat", store::RecordSlot(256, 1, "Sammelauftrag"));
  WriteFile(rig.original / "000003" / "data.ini", "[GLOBAL]\r\n");
  WriteFile(rig.original / "eigene.txt", "eigene Notiz");
  fs::copy(rig.original, rig.folder, fs::copy_options::recursive);
  rig.before = testsupport::FolderSnapshot(rig.folder);
  store::CDatenSicherung backup;
  store::CDatenSicherung restore;
  if (!backup.Backup(rig.data.string(), rig.backup.string(), 11, nullptr, false) ||
      !restore.Restore(rig.backup.string(), rig.folder.string(), nullptr, nullptr)) {
    __builtin_trap();
  }
  rig.whole = testsupport::FolderSnapshot(rig.folder);
  fs::remove_all(rig.folder);
  fs::copy(rig.original, rig.folder, fs::copy_options::recursive);
  return rig;
}

class QuietUi : public store::StoreUi {
 public:
  int MessageBox(const std::string&, unsigned type) override { return store::DefaultButtonResult(type); }
  bool ProgressBegin(int32_t, bool) override { return true; }
  void ProgressSetPos(int32_t) override {}
  void ProgressEnd() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietUi ui;
  store::SetStoreUi(&ui);
  static const Rig rig = MakeRig();
  if (size < 2) return 0;
  const size_t changes = (data[1] & 7u) + 1;
  if (size < 2 + 4 * changes) return 0;
  const fs::path extra = rig.data / "000001" / "notiz.txt";
  const std::string own(reinterpret_cast<const char*>(data) + 2 + 4 * changes, size - 2 - 4 * changes);
  if (own.empty()) {
    fs::remove(extra);
  } else {
    WriteFile(extra, own);
  }
  {
    store::CDatenSicherung backup;
    if (!backup.Backup(rig.data.string(), rig.backup.string(), 11, nullptr, false)) __builtin_trap();
  }
  const std::string written = ReadFile(rig.backup);
  store::FolderFiles whole = rig.whole;
  if (!own.empty()) whole["000001/notiz.txt"] = own;

  std::string damaged = written;
  for (size_t i = 0; i < changes; ++i) {
    const uint8_t* c = data + 2 + 4 * i;
    const size_t at = (size_t{c[0]} | size_t{c[1]} << 8 | size_t{c[2]} << 16) % damaged.size();
    damaged[at] = static_cast<char>(damaged[at] ^ (c[3] == 0 ? 1 : c[3]));
  }
  if (data[0] & 2) damaged += '\0';
  if (damaged == written) return 0;
  WriteFile(rig.backup, damaged);
  const int answer = (data[0] & 1) ? store::kIdOk : store::kIdCancel;
  const store::RestoreRun run =
      store::RestoreOverFolder(rig.backup.string(), rig.folder, rig.original, rig.before, whole, answer);
  if (run.outcome == store::RestoreOutcome::kWrong) __builtin_trap();
  return 0;
}
