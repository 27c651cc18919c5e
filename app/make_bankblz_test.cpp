// The build's tool that makes "bankblz.dat" from an institute list, run as the
// build runs it, and its table read through the program's own lookup.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "banking/bank_blz.h"
#include "banking/test_user_folder.h"
#include "platform/cp1252.h"
#include "tests/support/testdata.h"

namespace app {
namespace {

// The tool's exit status, -1 when it did not exit.
int MakeBankBlz(const std::filesystem::path& list, const std::filesystem::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl(PENNARO_MAKE_BANKBLZ, "make_bankblz", list.c_str(), folder.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Entry {
  const char* code;
  std::string name;
  std::string second_name;
};

void ExpectEntries(std::initializer_list<Entry> entries) {
  banking::GetBankBlzBase().Reset();
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.code);
    banking::CBankBlz found;
    ASSERT_TRUE(banking::FindBankBlz(e.code, &found));
    EXPECT_EQ(e.name, found.GetName());
    if (!e.second_name.empty()) {
      EXPECT_EQ(e.second_name, found.GetSecondName());
    }
  }
  banking::GetBankBlzBase().Reset();
}

// A line break in a name ends no line of the import: it would start a false
// entry whose code hides the real bank of that code.
TEST(MakeBankBlz, ControlCharactersOfANameBecomeBlanksAndTheFirstOfTwinsStays) {
  banking::TestUserFolder folder;
  const std::filesystem::path list = folder.Root() / "institute.json";
  banking::TestUserFolder::WritePath(list.string(), R"([
    {"blz": "10020030", "name": "Erste Bank", "location": "Berlin", "number": 1},
    {"blz": "10020030", "name": "Zweite Bank", "location": "Hamburg", "number": 2},
    {"blz": "20030040", "name": "Bank A\r\n30040050 Falsch", "location": "Ort\nzwei", "number": 3},
    {"blz": "30040050", "name": "Dritte Bank", "location": "Kiel", "number": 4},
    {"blz": "40050060", "name": "Tab\tNull\u0000Steuer\u0085x", "location": "", "number": 5},
    {"blz": "50060070", "name": "Sparkasse Parchim-L\u00fcbz", "number": 6}
  ])");
  ASSERT_EQ(0, MakeBankBlz(list, folder.Root()));
  EXPECT_EQ(5u * banking::CBankBlz::kRecordSize, std::filesystem::file_size(folder.Root() / "bankblz.dat"));
  ExpectEntries({{"10020030", "Erste Bank", "Berlin"},
                 {"20030040", "Bank A  30040050 Falsch", "Ort zwei"},
                 {"30040050", "Dritte Bank", "Kiel"},
                 {"40050060", "Tab Null Steuer x", ""},
                 {"50060070", platform::Utf8ToCp1252("Sparkasse Parchim-Lübz"), ""}});
}

// Codes the institute list names more than once, each with its first name
// (cut to 27 characters), as a lookup of the built table must give them.
TEST(MakeBankBlz, TheInstituteListsTwinCodesKeepTheirFirstName) {
  SKIP_WITHOUT_TESTDATA();
  banking::TestUserFolder folder;
  ASSERT_EQ(0, MakeBankBlz(testsupport::TestDataDir() / "institutes" / "fints-institutes.json", folder.Root()));
  ExpectEntries({{"12030000", "Deutsche Kreditbank Berlin", ""},
                 {"12070000", "Deutsche Bank Ld Brandenbur", ""},
                 {"13061078", "Volks- und Raiffeisenbank e", ""},
                 {"20190003", "Hamburger Bank v. 1861", ""},
                 {"10010010", "Postbank", "Berlin"}});
}

}  // namespace
}  // namespace app
