#include "tests/e2e/restored_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/testdata.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A data folder as the road leaves it: shared files, one user's records,
// categories and settings.
void MakeData(const fs::path& folder) {
  Write(folder / "daten" / "global.ini", "[Pennaro]\r\nuser=1\r\n");
  Write(folder / "daten" / "benutzer.dat", std::string("\x01\x00\x02", 3));
  Write(folder / "daten" / "000001" / "bankkont.dat", std::string("\x10\x00\x7f\x80", 4));
  Write(folder / "daten" / "000001" / "gruppen.txt", "0;Gehalt;0;0;0;-1\n");
  Write(folder / "daten" / "000001" / "data.ini", "[Pennaro]\r\nAKTIV=3\r\nUMSATZANZEIGE=1\r\n");
}

struct Case {
  const char* name;
  std::function<void(const fs::path& restored)> change;
  bool same;
};

TEST(SameDataAfterRestore, AllowsOnlyFilesOfItsOwn) {
  const Case cases[] = {
      {"unchanged", [](const fs::path&) {}, true},
      // What the end of the restoring run once wrote over the restored data.
      {"AKTIV written again",
       [](const fs::path& r) { Write(r / "daten/000001/data.ini", "[Pennaro]\r\nAKTIV=-1\r\nUMSATZANZEIGE=1\r\n"); },
       false},
      {"a key written in lower case",
       [](const fs::path& r) { Write(r / "daten/000001/data.ini", "[Pennaro]\r\naktiv=-1\r\nUMSATZANZEIGE=1\r\n"); },
       false},
      {"a file only the restored folder has", [](const fs::path& r) { Write(r / "daten/000001/neu.dat", "x"); },
       true},
      {"another setting changed",
       [](const fs::path& r) { Write(r / "daten/000001/data.ini", "[Pennaro]\r\nAKTIV=3\r\nUMSATZANZEIGE=0\r\n"); },
       false},
      {"a setting lost", [](const fs::path& r) { Write(r / "daten/000001/data.ini", "[Pennaro]\r\nAKTIV=3\r\n"); },
       false},
      {"a record byte changed",
       [](const fs::path& r) { Write(r / "daten/000001/bankkont.dat", std::string("\x10\x00\x7f\x81", 4)); }, false},
      {"a record file cut short",
       [](const fs::path& r) { Write(r / "daten/000001/bankkont.dat", std::string("\x10\x00\x7f", 3)); }, false},
      {"a record file missing", [](const fs::path& r) { fs::remove(r / "daten/000001/bankkont.dat"); }, false},
      {"the categories changed", [](const fs::path& r) { Write(r / "daten/000001/gruppen.txt", "0;Lohn;0;0;0;-1\n"); },
       false},
      {"a shared file changed", [](const fs::path& r) { Write(r / "daten/global.ini", "[Pennaro]\r\nuser=2\r\n"); },
       false},
      {"a shared file missing", [](const fs::path& r) { fs::remove(r / "daten/benutzer.dat"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir dir;
    MakeData(dir.path() / "first");
    MakeData(dir.path() / "restored");
    c.change(dir.path() / "restored");
    EXPECT_EQ(c.same, bool(SameDataAfterRestore(dir.path() / "first", dir.path() / "restored")));
  }
}

TEST(SameDataAfterRestore, AnOriginalWithoutUserFolderProvesNothing) {
  testsupport::ScratchDir dir;
  Write(dir.path() / "first" / "daten" / "global.ini", "user=1\r\n");
  Write(dir.path() / "restored" / "daten" / "global.ini", "user=1\r\n");
  EXPECT_FALSE(SameDataAfterRestore(dir.path() / "first", dir.path() / "restored"));
  EXPECT_FALSE(SameDataAfterRestore(dir.path() / "nirgends", dir.path() / "restored"));
}

}  // namespace
}  // namespace e2e
