/*
 * Checks the lookup of a bank code in a semicolon-separated institute list, which fills a
 * CInstitutInfo with name, PIN/TAN address and version. The InstituteTest cases write small lists
 * into a scratch folder and search them with hbci::FindInstituteIn. The InstituteList cases search
 * the shipped list the same way, and end with FindInstitute, which takes only a code and reads the
 * list in the program folder.
 */
#include "hbci/institut_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "store/paths.h"
#include "tests/support/testdata.h"

namespace {

class InstituteTest : public ::testing::Test {
 protected:
  // Each call truncates and rewrites the same file. The temporary stream closes at the end of its
  // statement, before a caller reads the file.
  std::string Write(const std::string& text) {
    const std::string path = (dir_.path() / "fints_institute.csv").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  testsupport::ScratchDir dir_;
};

}  // namespace

TEST_F(InstituteTest, FindsTheFirstRowOfTheBankCode) {
  // Row 1 carries the code only in its name and address, and row 3 repeats it in the BLZ column,
  // so the values of row 2 prove a match on that column and on its first hit.
  const std::string path = Write(
      "Nr;BLZ;BIC;Institut;PIN/TAN-Zugang URL;VERSION\r\n"
      "1;99999999;X;Bei 12030000 in der Adresse;https://x/12030000;FinTS V3.0\r\n"
      "2;12030000;BYLADEM1001;Deutsche Kreditbank;https://banking-dkb.s-fints-pt-dkb.de/fints30;FinTS V3.0\r\n"
      "3;12030000;Y;Zweite Zeile;https://second;2.2\r\n"
      "4;50010517;INGDDEFF;ING;https://fints.ing.de/fints/;HBCI 2.2\r\n"
      "5;10000000;;Kurz\r\n");
  CInstitutInfo info;
  ASSERT_TRUE(hbci::FindInstituteIn(path, "12030000", info));
  EXPECT_EQ("12030000", info.bank_code);
  EXPECT_EQ("Deutsche Kreditbank", info.name);
  EXPECT_EQ("https://banking-dkb.s-fints-pt-dkb.de/fints30", info.pin_tan_url);
  EXPECT_EQ(300, info.hbci_version);
  ASSERT_TRUE(hbci::FindInstituteIn(path, "50010517", info));
  EXPECT_EQ(220, info.hbci_version);
  ASSERT_TRUE(hbci::FindInstituteIn(path, "10000000", info));  // short row: cells read as empty
  // info still held the ING address from the lookup before, so a hit must also overwrite the
  // fields its row lacks.
  EXPECT_EQ("", info.pin_tan_url);
  EXPECT_EQ(220, info.hbci_version);

  CInstitutInfo untouched;
  untouched.name = "keep";
  EXPECT_FALSE(hbci::FindInstituteIn(path, "99999998", untouched));
  EXPECT_FALSE(hbci::FindInstituteIn(path, "1203000", untouched));  // only part of a cell
  EXPECT_EQ("keep", untouched.name);
}

// Only a regular file is read: a FIFO is refused without waiting for a writer,
// and a folder holds no institute.
TEST_F(InstituteTest, OnlyRegularFilesAreRead) {
  const std::string fifo = (dir_.path() / "fifo.csv").string();
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  // Opening a FIFO to read can block until a writer comes, so a child does it: if it hangs, the
  // alarm's signal ends it, WIFEXITED is false and the test fails instead of hanging. _exit keeps
  // the child from running the parent's remaining tests and exit handlers.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(5);
    CInstitutInfo info;
    ::_exit(hbci::FindInstituteIn(fifo, "12030000", info) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the FIFO was read or waited on";
  std::filesystem::create_directory(dir_.path() / "ordner.csv");
  CInstitutInfo info;
  EXPECT_FALSE(hbci::FindInstituteIn((dir_.path() / "ordner.csv").string(), "12030000", info));
}

TEST_F(InstituteTest, VersionCells) {
  struct Case {
    const char* cell;
    int32_t version;
  };
  // A bare "3" is not enough for 300: like the empty cell it gives 220.
  const Case cases[] = {{"FinTS 3.0", 300}, {"3.0", 300}, {"2.2", 220}, {"3", 220}, {"", 220}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string path = Write(std::string("BLZ;PIN/TAN-Zugang URL;VERSION\n12030000;u;") + c.cell + "\n");
    CInstitutInfo info;
    ASSERT_TRUE(hbci::FindInstituteIn(path, "12030000", info));
    EXPECT_EQ(c.version, info.hbci_version);
  }
}

TEST_F(InstituteTest, HeaderRules) {
  struct Case {
    const char* header;
    bool found;
  };
  const Case cases[] = {
      {"blz;institut;pin/tan-zugang url;version", true},
      {"VERSION;PIN/TAN-Zugang URL;BLZ", true},     // order is free, no name column
      {"BLZ;PIN/TAN-Zugang URL", false},            // only two cells
      {"BLZ;Institut;VERSION", false},              // no address column
      {"Bankleitzahl;Institut;PIN/TAN-Zugang URL;VERSION", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    std::string text = std::string(c.header) + "\r\n";
    // The row fits whatever order the header gives: every cell holds the code.
    text += "12030000;12030000;12030000;12030000\r\n";
    CInstitutInfo info;
    EXPECT_EQ(c.found, hbci::FindInstituteIn(Write(text), "12030000", info));
  }
  CInstitutInfo info;
  EXPECT_FALSE(hbci::FindInstituteIn((dir_.path() / "missing.csv").string(), "12030000", info));
  EXPECT_FALSE(hbci::FindInstituteIn(Write(""), "12030000", info));
}

// The list the program ships, made from the public institute data.
TEST(InstituteList, ShippedListAnswersForRealBanks) {
  const std::filesystem::path shipped =
      testsupport::SourceDir() / "res" / "fints_institute.csv";
  CInstitutInfo info;
  ASSERT_TRUE(hbci::FindInstituteIn(shipped.string(), "10010010", info));
  EXPECT_EQ("Postbank", info.name);
  EXPECT_EQ("https://hbci.postbank.de/banking/hbci.do", info.pin_tan_url);
  EXPECT_EQ(300, info.hbci_version);

  // Every listed bank code finds its own row.
  std::ifstream in(shipped, std::ios::binary);
  std::string line;
  std::getline(in, line);
  int rows = 0;
  int checked = 0;
  while (std::getline(in, line)) {
    // Rows 97, 194 and so on are looked up; over 1500 rows that makes at least 15 lookups, enough
    // for the bound of 10 below.
    if (++rows % 97 != 0) continue;
    const std::string code = line.substr(0, 8);
    SCOPED_TRACE(code);
    CInstitutInfo row;
    ASSERT_TRUE(hbci::FindInstituteIn(shipped.string(), code, row));
    EXPECT_EQ(code, row.bank_code);
    EXPECT_FALSE(row.pin_tan_url.empty());
    ++checked;
  }
  EXPECT_GT(rows, 1500);
  EXPECT_GT(checked, 10);
}

// The public data the list is made from (one institute a line): the shipped
// list gives the first address of each bank code.
TEST(InstituteList, AgreesWithThePublicData) {
  SKIP_WITHOUT_TESTDATA();
  const std::filesystem::path shipped =
      testsupport::SourceDir() / "res" / "fints_institute.csv";
  std::istringstream json(testsupport::ReadTestData("institutes/fints-institutes.json"));
  // A text search, not a JSON parser: key, colon and opening quote must stand together without
  // blanks, and the value ends at the next quote. An absent key gives an empty string.
  auto field = [](const std::string& line, const std::string& key) -> std::string {
    const std::string open = "\"" + key + "\":\"";
    const size_t at = line.find(open);
    if (at == std::string::npos) return {};
    const size_t start = at + open.size();
    return line.substr(start, line.find('"', start) - start);
  };
  std::set<std::string> seen;
  std::string line;
  int checked = 0;
  while (std::getline(json, line)) {
    const std::string code = field(line, "blz");
    const std::string url = field(line, "pinTanURL");
    // The insert is tested last, so a code counts as seen only once a line gives it with an
    // address; later lines of that code are skipped.
    if (code.size() != 8 || url.empty() || !seen.insert(code).second) continue;
    // Takes the 53rd, 106th and so on distinct code, so more than 20 checks need at least 21 * 53
    // = 1113 codes.
    if (seen.size() % 53 != 0) continue;
    SCOPED_TRACE(code);
    CInstitutInfo info;
    ASSERT_TRUE(hbci::FindInstituteIn(shipped.string(), code, info));
    EXPECT_EQ(url, info.pin_tan_url);
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST(InstituteList, ProgramLooksInItsProgramFolder) {
  testsupport::ScratchDir dir;
  // The folder setting outlives this test, so it is put back at the end; EXPECT rather than ASSERT
  // lets a failed check still reach that line.
  const std::string old = store::GetProgramFolder();
  store::SetProgramFolder(dir.path().string());
  std::ofstream(dir.path() / "fints_institute.csv", std::ios::binary)
      << "BLZ;Institut;PIN/TAN-Zugang URL;VERSION\r\n12030000;DKB;https://dkb;3.0\r\n";
  CInstitutInfo info;
  EXPECT_TRUE(FindInstitute("12030000", info));
  EXPECT_EQ("DKB", info.name);
  store::SetProgramFolder(old);
}
