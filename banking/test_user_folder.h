// For tests: a scratch program folder with its data folder and the folder of
// user 1, the store's per-user paths pointed at user 1, and the PIN key folder
// inside the scratch folder, all for the lifetime of the object; then the
// program folder is the one before, not the deleted scratch. The scratch
// folder lies in the temp folder, or in a given one (for a folder that the
// ordinary user of tests/support/ordinary_user.h may enter). Header only.
#ifndef PENNARO_BANKING_TEST_USER_FOLDER_H_
#define PENNARO_BANKING_TEST_USER_FOLDER_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "banking/pin_protect.h"
#include "store/paths.h"
#include "store/user_file_path.h"
#include "tests/support/testdata.h"

namespace banking {

class TestUserFolder {
 public:
  TestUserFolder() : TestUserFolder(std::filesystem::temp_directory_path()) {}
  explicit TestUserFolder(const std::filesystem::path& base)
      : previous_program_folder_(store::GetProgramFolder()), dir_(base) {
    std::filesystem::create_directories(dir_.path() / "daten" / "000001");
    store::SetProgramFolder(dir_.path().string() + "/");
    store::SetCurrentUserHook(&UserOne);
    SetPinKeyFolder((dir_.path() / "config" / "dravelund").string());
  }
  ~TestUserFolder() {
    SetPinKeyFolder("");
    store::SetCurrentUserHook(nullptr);
    store::SetProgramFolder(previous_program_folder_);
  }
  TestUserFolder(const TestUserFolder&) = delete;
  TestUserFolder& operator=(const TestUserFolder&) = delete;

  std::filesystem::path Root() const { return dir_.path(); }
  std::string UserFile(const std::string& name) const { return (dir_.path() / "daten" / "000001" / name).string(); }
  std::string ReadUserFile(const std::string& name) const { return ReadPath(UserFile(name)); }
  std::string DataFile(const std::string& name) const { return (dir_.path() / "daten" / name).string(); }
  std::string ReadDataFile(const std::string& name) const { return ReadPath(DataFile(name)); }
  std::filesystem::path PinKeyFile() const { return dir_.path() / "config" / "dravelund" / "pin.key"; }

  static std::string ReadPath(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WritePath(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  static int32_t UserOne() { return 1; }
  const std::string previous_program_folder_;
  testsupport::ScratchDir dir_;
};

}  // namespace banking

#endif  // PENNARO_BANKING_TEST_USER_FOLDER_H_
