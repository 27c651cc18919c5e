/*
 * Runs the registry against real files in a scratch folder, which the fixture puts in place
 * through XDG_CONFIG_HOME before each test and takes away after it. The tests act through reg_ or
 * ReadRegistryPath and check the results, and several also check the stored files, so both the
 * interface and the file format are pinned. The handle table belongs to the process and outlives a
 * single test, so handles are compared with 0 and not with fixed numbers.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/file_size_limit.h"
#include "tests/support/testdata.h"

namespace platform {
namespace {

// Points the configuration folder at a scratch folder for one test.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    // Copied before setenv, which may invalidate the pointer getenv returned.
    if (had_old_) old_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
  }
  void TearDown() override {
    if (had_old_) ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");
  }
  std::filesystem::path Folder() const { return dir_.path() / "config" / "dravelund"; }
  // Binary mode keeps line ends as stored. A missing file reads as empty text, so absence has to
  // be checked with exists.
  std::string ReadStore(const char* name) const {
    std::ifstream in(Folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  testsupport::ScratchDir dir_;
  // Tells a variable that was unset from one set to an empty text, so TearDown can restore either
  // state.
  bool had_old_ = false;
  std::string old_;
  CRegistry reg_;
};

TEST_F(RegistryTest, StringsAndNumbersRoundTripInTheirRootsFile) {
  const HKEY user = reg_.OpenUserKey();
  ASSERT_NE(0, user);
  // The open succeeds without a file because "Software" is implicit.
  EXPECT_FALSE(std::filesystem::exists(Folder())) << "opening writes nothing";
  const HKEY key = reg_.CreateKey(user, "Dravelund\\Pennaro");
  ASSERT_NE(0, key);
  // Combines the characters that need care in a text: "=" stays bare, while the backslash, CR and
  // LF must be escaped to keep the value on one line. The byte FC checks that text outside ASCII
  // passes unchanged.
  EXPECT_TRUE(reg_.SetString(key, "Name", "M\xFCller = \"a\\b\"\r\nzwei"));
  EXPECT_TRUE(reg_.SetDword(key, "Count", 4294967295u));
  EXPECT_TRUE(reg_.SetString(key, "", "Standard"));
  EXPECT_TRUE(reg_.SetString(key, "a=b", "x"));
  reg_.CloseKey(key);

  const HKEY again = reg_.OpenKey(reg_.OpenUserKey(), "dravelund\\PENNARO");
  ASSERT_NE(0, again) << "names compare without case";
  EXPECT_EQ("M\xFCller = \"a\\b\"\r\nzwei", reg_.GetString(again, "name", "-"));
  EXPECT_EQ("Standard", reg_.GetString(again, "", "-"));
  EXPECT_EQ("x", reg_.GetString(again, "a=b", "-"));
  EXPECT_EQ("-", reg_.GetString(again, "Count", "-")) << "a number is no string";
  EXPECT_EQ("-", reg_.GetString(again, "Fehlt", "-"));
  EXPECT_EQ("-", reg_.GetString(0, "Name", "-"));
  // There is no [Software] line, as that key is implicit and holds no value of its own. The level
  // above Pennaro has its own line, and the values stand in the order they were set.
  EXPECT_EQ(
      "[Software\\Dravelund]\n[Software\\Dravelund\\Pennaro]\n"
      "s:Name=M\xFCller = \"a\\\\b\"\\r\\nzwei\nd:Count=4294967295\ns:=Standard\ns:a\\=b=x\n",
      ReadStore("user.reg"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / "machine.reg"));

  const HKEY machine = reg_.OpenMachineKey();
  EXPECT_EQ(0, reg_.OpenKey(machine, "Dravelund")) << "the machine's root is another file";
  EXPECT_TRUE(reg_.SetString(reg_.CreateKey(machine, "Dravelund"), "Name", "Maschine"));
  // The same value name now exists in both roots; the user's text must be untouched.
  EXPECT_EQ("M\xFCller = \"a\\b\"\r\nzwei", reg_.GetString(again, "Name", "-"));
  EXPECT_TRUE(std::filesystem::exists(Folder() / "machine.reg"));
}

TEST_F(RegistryTest, ValuesThatDoNotFitTheBufferReadTheDefault) {
  const HKEY key = reg_.CreateKey(reg_.OpenUserKey(), "Lang");
  // 2046 bytes and the terminating zero fill GetString's limit of 2047 exactly; one byte more
  // gives the default.
  EXPECT_TRUE(reg_.SetString(key, "kurz", std::string(2046, 'a')));
  EXPECT_TRUE(reg_.SetString(key, "lang", std::string(2047, 'a')));
  EXPECT_EQ(std::string(2046, 'a'), reg_.GetString(key, "kurz", "default"));
  EXPECT_EQ("default", reg_.GetString(key, "lang", "default"));
  EXPECT_EQ(std::string(2047, 'a'), ReadRegistryPath("HKEY_CURRENT_USER/Software/Lang", "lang"))
      << "the path reader's buffer is larger";
  // Storing has no such limit, so the call succeeds, but 4095 bytes and the zero exceed the path
  // reader's 4095.
  EXPECT_TRUE(reg_.SetString(key, "riesig", std::string(4095, 'a')));
  EXPECT_EQ("", ReadRegistryPath("HKEY_CURRENT_USER/Software/Lang", "riesig"));
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
  const HKEY user = reg_.OpenUserKey();
  // Stores A and A\B as separate keys, which the deletions below depend on.
  const HKEY a = reg_.CreateKey(user, "A\\B");
  EXPECT_TRUE(reg_.SetString(a, "v", "1"));
  EXPECT_FALSE(reg_.DeleteKey(user, "A")) << "a key with sub-keys stays";
  EXPECT_FALSE(reg_.DeleteValue(a, "w"));
  EXPECT_TRUE(reg_.DeleteValue(a, "V"));
  EXPECT_EQ("-", reg_.GetString(a, "v", "-"));
  EXPECT_TRUE(reg_.DeleteKey(user, "a\\b"));
  EXPECT_FALSE(reg_.DeleteKey(user, "A\\B"));
  // The handle is still in the table, but its path is no longer found, and writing a value must
  // not create the key again.
  EXPECT_FALSE(reg_.SetString(a, "v", "1")) << "the handle's key is gone";
  // Deleting B leaves A, which has its own entry and can now be deleted too.
  EXPECT_NE(0, reg_.OpenKey(user, "A"));
  EXPECT_TRUE(reg_.DeleteKey(user, "A"));
  EXPECT_EQ(0, reg_.OpenKey(user, "A"));
  reg_.CloseKey(a);
  // Fails one step earlier than above: the handle itself is unknown.
  EXPECT_FALSE(reg_.SetString(a, "v", "1")) << "a closed handle is no key";
}

TEST_F(RegistryTest, NoKeyAndBadNamesFail) {
  EXPECT_EQ(0, reg_.CreateKey(0, "A"));
  EXPECT_EQ(0, reg_.OpenKey(0, "A"));
  EXPECT_FALSE(reg_.SetString(0, "v", "x"));
  EXPECT_FALSE(reg_.SetDword(0, "v", 1));
  EXPECT_FALSE(reg_.DeleteKey(0, "A"));
  EXPECT_FALSE(reg_.DeleteValue(0, "v"));
  reg_.CloseKey(0);
  // The name is refused before the root is loaded, so no file appears.
  EXPECT_EQ(0, reg_.CreateKey(reg_.OpenUserKey(), "Zeile\nzwei"));
  EXPECT_FALSE(std::filesystem::exists(Folder() / "user.reg"));
}

TEST_F(RegistryTest, AFailedWriteFailsAndKeepsTheOldFile) {
  const HKEY key = reg_.CreateKey(reg_.OpenUserKey(), "A");
  ASSERT_TRUE(reg_.SetString(key, "v", "alt"));
  // Taken after the first text is stored, so the comparison below covers a file with real content.
  const std::string before = ReadStore("user.reg");
  {
    testsupport::FileSizeLimit limit(8);  // the new file cannot be written whole
    ASSERT_TRUE(limit.IsSet());
    // The new content begins with the 13 bytes of [Software\A] and its line end, already more than
    // the limit.
    EXPECT_FALSE(reg_.SetString(key, "v", "neu"));
  }
  EXPECT_EQ(before, ReadStore("user.reg"));
  // Values are read from the file each time, so this also shows that the failed change was not
  // kept in memory.
  EXPECT_EQ("alt", reg_.GetString(key, "v", "-"));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Folder())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

TEST_F(RegistryTest, ReadRegistryPathWalksTheLevels) {
  const HKEY c = reg_.CreateKey(reg_.CreateKey(reg_.OpenUserKey(), "A"), "B\\C");
  ASSERT_TRUE(reg_.SetString(c, "V", "gefunden"));
  // The same path and value name in the other root, with another text, so that reading the wrong
  // root shows up.
  ASSERT_TRUE(reg_.SetString(reg_.CreateKey(reg_.OpenMachineKey(), "A\\B\\C"), "V", "Maschine"));
  struct Case {
    const char* path;
    const char* value;
    const char* text;
  };
  // Covers empty parts in the middle and at the end, a value name in another case, an unknown root
  // name that falls to the machine root, paths with too few parts, and a missing key and value.
  const Case cases[] = {
      {"HKEY_CURRENT_USER/Software/A/B//C", "V", "gefunden"},
      {"HKEY_CURRENT_USER/Software/A/B/C/", "v", "gefunden"},
      {"HKEY_LOCAL_MACHINE/Software/A/B/C", "V", "Maschine"},
      {"irgendwas/Software/A/B/C", "V", "Maschine"},
      {"HKEY_CURRENT_USER", "V", ""},
      {"", "V", ""},
      {"HKEY_CURRENT_USER/Software/A/X/C", "V", ""},
      {"HKEY_CURRENT_USER/Software/A/B/C", "W", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_EQ(k.text, ReadRegistryPath(k.path, k.value));
  }
}

TEST_F(RegistryTest, ReadRegistryPathReadsKeysOutsideSoftwareFromTheFile) {
  // Keys directly below the root can only come from the file itself.
  std::filesystem::create_directories(Folder());
  // The temporary stream is closed at the end of the statement, so the file is complete before it
  // is read. The value ends in an escaped CR followed by a real CR LF: the escape must survive and
  // the line end must go. The last line fits no form and has to be ignored.
  std::ofstream(Folder() / "user.reg", std::ios::binary)
      << "[A]\r\n[A\\B]\r\n[A\\B\\C]\r\ns:V=Wert \\r\r\nd:N=7\r\nanything else\r\n";
  EXPECT_EQ("Wert \r", ReadRegistryPath("HKEY_CURRENT_USER/A/B//C", "V")) << "escapes are read back";
  EXPECT_EQ("", ReadRegistryPath("HKEY_CURRENT_USER/A/B//C", "N")) << "a number is no string";
}

TEST_F(RegistryTest, FolderFollowsTheConfigurationVariables) {
  EXPECT_EQ((dir_.path() / "config").string() + "/dravelund/", RegistryFolder());
  ::unsetenv("XDG_CONFIG_HOME");
  // TearDown restores XDG_CONFIG_HOME, so unsetting it affects this test alone. Without HOME there
  // is no fallback to compare.
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(std::string(home) + "/.config/dravelund/", RegistryFolder());
  }
}

}  // namespace
}  // namespace platform
