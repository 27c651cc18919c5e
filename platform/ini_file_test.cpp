#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/file_size_limit.h"
#include "tests/support/memory_limit.h"
#include "tests/support/testdata.h"

namespace {

using platform::FileError;
using platform::IniFile;
using platform::kFileAccessDenied;
using platform::kFileGeneric;
using platform::kFileNone;

class IniFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "data.ini") const { return (dir_.path() / name).string(); }

  void Put(const std::string& content, const std::string& name = "data.ini") const {
    std::ofstream(Path(name), std::ios::binary) << content;
  }

  std::string Get(const std::string& name = "data.ini") const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
  }

  // Names in the folder other than data.ini: temporary files left behind.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
      if (e.path().filename() != "data.ini") names.push_back(e.path().filename().string());
    }
    return names;
  }

  static std::string ReadOr(const IniFile& ini, const char* section, const char* key, const char* fallback) {
    std::string value = fallback;
    ini.Read(section, key, &value);
    return value;
  }

  testsupport::ScratchDir dir_;
};

TEST_F(IniFileTest, CreatesFileAndSectionWithCrLfLines) {
  IniFile ini(Path());
  EXPECT_EQ("none", ReadOr(ini, "GLOBAL", "user", "none"));
  ASSERT_TRUE(ini.Write("GLOBAL", "user", "3"));
  EXPECT_EQ("[GLOBAL]\r\nuser=3\r\n", Get());
  ASSERT_TRUE(ini.Write("GLOBAL", "AKTIV", "-1"));
  ASSERT_TRUE(ini.Write("Other", "x", "y"));
  EXPECT_EQ("[GLOBAL]\r\nuser=3\r\nAKTIV=-1\r\n\r\n[Other]\r\nx=y\r\n", Get());
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(IniFileTest, RewriteKeepsEverythingElseAsItWas) {
  Put("; written by hand\n"
      "orphan=before any section\n"
      "[Pennaro]\n"
      "ColorSet = 2\n"
      "\n"
      "[GLOBAL]\r\n"
      "  User = 7  \r\n"
      "just text without equals\r\n"
      "[broken\r\n"
      "Wert=\xE4\xF6\xFC\r\n"
      "\r\n"
      "[Later]\r\n"
      "user=from later section");  // last line without line end
  IniFile ini(Path());
  ASSERT_TRUE(ini.Write("global", "USER", "8"));
  ASSERT_TRUE(ini.Write("GLOBAL", "neu", "1"));
  ASSERT_TRUE(ini.Write("later", "extra", "2"));
  EXPECT_EQ("; written by hand\r\n"
            "orphan=before any section\r\n"
            "[Pennaro]\r\n"
            "ColorSet = 2\r\n"
            "\r\n"
            "[GLOBAL]\r\n"
            "USER=8\r\n"
            "just text without equals\r\n"
            "[broken\r\n"
            "Wert=\xE4\xF6\xFC\r\n"
            "neu=1\r\n"
            "\r\n"
            "[Later]\r\n"
            "user=from later section\r\n"
            "extra=2\r\n",
            Get());
  EXPECT_EQ("2", ReadOr(ini, "PENNARO", "colorset", ""));
  EXPECT_EQ("\xE4\xF6\xFC", ReadOr(ini, "GLOBAL", "wert", ""));
  EXPECT_EQ("none", ReadOr(ini, "GLOBAL", "orphan", "none"));
}

TEST_F(IniFileTest, ReadsTheWindowsProfileWay) {
  Put("[A]\rk1=cr only\r"
      "[ B ]\n"
      "\tKey\t=\t spaced value \t\n"
      "empty=\n"
      "dup=first\n"
      "dup=second\n"
      "=no key\n"
      "noequals\n"
      "[\xC4rger]\n"
      "x=umlaut section\n"
      "[B]\n"
      "late=in second B\n"
      "[C]\n"
      "trunc=");
  const IniFile ini(Path());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;  // "<missing>" when Read must fail
  };
  const Case cases[] = {
      {"A", "k1", "cr only"},     {"b", "KEY", "spaced value"},  {"B", "empty", ""},
      {"B", "dup", "first"},      {"B", "", "<missing>"},            {"B", "noequals", "<missing>"},
      {"\xE4rger", "X", "umlaut section"},  // case-blind on Windows-1252 letters
      {"B", "late", "<missing>"},  // only the first of two equal sections counts
      {"C", "trunc", ""},         {"D", "k1", "<missing>"},      {"A", "Key", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(c.expected, ReadOr(ini, c.section, c.key, "<missing>"));
  }
}

TEST_F(IniFileTest, NeverWritesALineEndInsideAValue) {
  IniFile ini(Path());
  ASSERT_TRUE(ini.Write("S", "k", std::string("one\r\ntwo\nthree\rfour")));
  ASSERT_TRUE(ini.Write("S", "z", std::string("cut\0after", 9)));
  EXPECT_EQ("[S]\r\nk=one  two three four\r\nz=cut\r\n", Get());
}

TEST_F(IniFileTest, RefusesNamesThatWouldBreakTheFile) {
  Put("[S]\r\nk=1\r\n");
  IniFile ini(Path());
  const std::pair<const char*, const char*> bad[] = {
      {"", "k"}, {"S", ""}, {"S", "a=b"}, {"S", "a\nb"}, {"S\r", "k"}, {"x]y", "k"}, {"S", "[k]"}, {"  ", "k"},
  };
  for (const auto& [section, key] : bad) {
    SCOPED_TRACE(std::string(section) + "/" + key);
    EXPECT_FALSE(ini.Write(section, key, "v"));
  }
  EXPECT_EQ("[S]\r\nk=1\r\n", Get());
}

TEST_F(IniFileTest, MissingFolderGivesFalseAndNoFile) {
  IniFile ini(Path("nowhere/data.ini"));
  EXPECT_FALSE(ini.Write("S", "k", "v"));
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
  std::string value = "kept";
  EXPECT_FALSE(ini.Read("S", "k", &value));
  EXPECT_EQ("kept", value);
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileIntact) {
  const std::string old = "[S]\r\nk=old\r\n";
  Put(old);
  IniFile ini(Path());
  // A file size limit makes the write of the new content fail; it works for
  // root as well, which a read-only folder does not stop.
  bool written = true;
  {
    testsupport::FileSizeLimit limit(16);
    ASSERT_TRUE(limit.IsSet());
    written = ini.Write("S", "k", std::string(100, 'x'));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(old, Get());
  EXPECT_TRUE(Leftovers().empty());
}

// A read-only file stays as it is, for root too, as the read-only attribute
// does on Windows.
TEST_F(IniFileTest, ReadOnlyFileLeavesTheOldFileIntact) {
  const std::string old = "[S]\r\nk=old\r\n";
  Put(old);
  IniFile ini(Path());
  ASSERT_EQ(0, chmod(Path().c_str(), 0444));
  FileError error;
  EXPECT_FALSE(ini.Write("S", "k", "new", &error));
  EXPECT_EQ(kFileAccessDenied, error.cause);
  EXPECT_EQ(Path(), error.path);
  EXPECT_EQ(old, Get());
  EXPECT_TRUE(Leftovers().empty());
}

TEST_F(IniFileTest, UnreadableTargetIsNotReplaced) {
  // A folder where the file should be cannot be read as an ini file; the write
  // must not put a new file in its place.
  std::filesystem::create_directory(Path());
  std::ofstream(Path() + "/inside") << "x";
  IniFile ini(Path());
  // Both say why, where a missing file or key gives no cause.
  FileError read_error, write_error, none;
  std::string value = "kept";
  EXPECT_FALSE(ini.Read("S", "k", &value, &read_error));
  EXPECT_EQ("kept", value);
  EXPECT_FALSE(ini.Write("S", "k", "v", &write_error));
  for (const FileError& e : {read_error, write_error}) {
    EXPECT_EQ(kFileAccessDenied, e.cause);
    EXPECT_EQ(Path(), e.path);
  }
  EXPECT_FALSE(IniFile(Path() + ".missing").Read("S", "k", &value, &none));
  EXPECT_EQ(kFileNone, none.cause);
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
  EXPECT_TRUE(std::filesystem::exists(Path() + "/inside"));
}

TEST_F(IniFileTest, ReplacementKeepsThePermissions) {
  Put("[S]\r\nk=1\r\n");
  ASSERT_EQ(0, chmod(Path().c_str(), 0600));
  IniFile ini(Path());
  ASSERT_TRUE(ini.Write("S", "k", "2"));
  struct stat st {};
  ASSERT_EQ(0, stat(Path().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
}

// A file of empty lines as large as a settings file may be is read and
// rewritten in a fraction of a second (the bound allows for a loaded
// machine), with memory of a few times its size. Under a sanitizer neither
// bound is set (its memory and slowness are its own); the work must still
// succeed.
TEST_F(IniFileTest, LargestFileOfEmptyLinesIsCheap) {
  const std::string tail = "[S]\r\nk=v\r\n";
  // Room for the setting the write adds, so that the result stays within the
  // bound.
  std::string content((platform::kMaxIniFileSize - tail.size() - 16) & ~size_t{1}, '\n');
  for (size_t i = 0; i < content.size(); i += 2) content[i] = '\r';
  content += tail;
  Put(content);
  const bool measured = testsupport::MemoryLimitMeasuresTheWork();
  const testsupport::LimitedRun run = testsupport::RunUnderMemoryLimit(size_t{64} << 20, 60, [&] {
    const auto start = std::chrono::steady_clock::now();
    IniFile ini(Path());
    std::string value;
    if (!ini.Read("s", "K", &value) || value != "v") return 1;
    if (!ini.Write("S", "n", "1")) return 2;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return !measured || took.count() < 5.0 ? 0 : 3;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  EXPECT_EQ(content + "n=1\r\n", Get());
}

// A file past the bound is no settings file: it is read as an unreadable one
// (nothing found, the cause and the file told) and never replaced. Nor is a file at the bound replaced by
// one past it (its lone line feeds would become CR LF), which every later
// read would refuse.
TEST_F(IniFileTest, OversizedFileIsRefusedAndKept) {
  std::string content = "[S]\nk=v\n;";
  content.resize(platform::kMaxIniFileSize, 'x');
  content.back() = '\n';
  IniFile ini(Path());
  std::string value;
  Put(content);
  EXPECT_TRUE(ini.Read("S", "k", &value));
  EXPECT_EQ("v", value);
  EXPECT_FALSE(ini.Write("S", "k", "w"));
  EXPECT_EQ(content, Get());
  content += "\n";
  Put(content);
  value = "kept";
  // Its read fails with a cause, as an unreadable file's does, not as a
  // missing key's without one.
  FileError read_error, write_error;
  EXPECT_FALSE(ini.Read("S", "k", &value, &read_error));
  EXPECT_EQ("kept", value);
  EXPECT_FALSE(ini.Write("S", "k", "w", &write_error));
  for (const FileError& e : {read_error, write_error}) {
    EXPECT_EQ(kFileGeneric, e.cause);
    EXPECT_EQ(Path(), e.path);
  }
  EXPECT_EQ(content, Get());
  EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
