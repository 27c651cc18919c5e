// Restores arbitrary bytes as a backup file into an empty folder. A restore that
// fails must have written nothing; one that succeeds must have written only
// inside the folder. The checksum question is answered by the input's length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/daten_sicherung.h"
#include "store/store_ui.h"

namespace {

class QuietUi : public store::StoreUi {
 public:
  int MessageBox(const std::string&, unsigned type) override {
    return (type & 0xF) == store::kMbOkCancel ? answer : store::kIdOk;
  }
  bool ProgressBegin(int32_t, bool) override { return true; }
  void ProgressSetPos(int32_t) override {}
  void ProgressEnd() override {}
  int answer = store::kIdOk;
};

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = [] {
    // Memory-backed when there is one: every run makes and removes files.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path r = base / ("pennaro-backup-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::create_directories(r);
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QuietUi ui;
  store::SetStoreUi(&ui);
  ui.answer = size % 2 == 0 ? store::kIdOk : store::kIdCancel;

  const fs::path outside = Root() / "outside";
  const fs::path target = outside / "target";
  const fs::path backup = Root() / "input.bkp";
  fs::remove_all(outside);
  fs::create_directories(target);
  std::ofstream(backup, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);

  store::CDatenSicherung restore;
  const bool ok = restore.Restore(backup.string(), target.string(), nullptr, nullptr);
  // Nothing may appear beside the target folder, ever.
  for (const auto& e : fs::directory_iterator(outside)) {
    if (e.path() != target) __builtin_trap();
  }
  if (!ok && !fs::is_empty(target)) __builtin_trap();
  return 0;
}
