#include "store/global_daten.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "store/fake_store_ui.h"
#include "store/file_error_box.h"
#include "store/paths.h"
#include "tests/support/testdata.h"

namespace {

using namespace store;

class GlobalDatenTest : public ::testing::Test {
 protected:
  GlobalDatenTest() { settings_.SetFile(Path(), true); }

  std::string Path() const { return (dir_.path() / "global.ini").string(); }

  std::string FileText() const {
    std::ifstream in(Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void Put(const std::string& content) const { std::ofstream(Path(), std::ios::binary) << content; }

  testsupport::ScratchDir dir_;
  CGlobalDaten settings_;
};

TEST_F(GlobalDatenTest, PathIsInTheDataFolderUnlessAbsolute) {
  SetProgramFolder(dir_.path().string());
  CGlobalDaten fresh;
  EXPECT_EQ(dir_.path().string() + "/daten/data.ini", fresh.GetIniPath());
  fresh.SetFile("global.ini", false);
  EXPECT_EQ(dir_.path().string() + "/daten/global.ini", fresh.GetIniPath());
  std::filesystem::create_directory(dir_.path() / "daten");
  ASSERT_TRUE(fresh.WriteString("user", "1"));
  std::ifstream in(dir_.path() / "daten" / "global.ini", std::ios::binary);
  EXPECT_EQ("[GLOBAL]\r\nuser=1\r\n", std::string(std::istreambuf_iterator<char>(in), {}));
  fresh.SetFile("/abs/x.ini", true);
  EXPECT_EQ("/abs/x.ini", fresh.GetIniPath());
}

TEST_F(GlobalDatenTest, StringsRoundTripAndDefaults) {
  EXPECT_EQ("def", settings_.GetString("Name", "def"));
  ASSERT_TRUE(settings_.WriteString("Name", "M\xFC" "ller \x80"));
  EXPECT_EQ("M\xFC" "ller \x80", settings_.GetString("NAME", "def"));
  ASSERT_TRUE(settings_.WriteString("Empty", ""));
  EXPECT_EQ("", settings_.GetString("Empty", "def"));  // present but empty is not missing
  // Other sections of the file are the file's own business.
  EXPECT_EQ("[GLOBAL]\r\nName=M\xFC" "ller \x80\r\nEmpty=\r\n", FileText());
}

TEST_F(GlobalDatenTest, LongValuesAreCutAtTheReadBuffer) {
  const std::string longer(9000, 'a');
  ASSERT_TRUE(settings_.WriteString("k", longer));
  EXPECT_EQ(std::string(8095, 'a'), settings_.GetString("k", ""));
  ASSERT_TRUE(settings_.WriteString("k", std::string(8095, 'b')));
  EXPECT_EQ(std::string(8095, 'b'), settings_.GetString("k", ""));
}

TEST_F(GlobalDatenTest, IntegersReadTheDecimalConversion) {
  struct Case {
    const char* stored;
    int32_t expected;
  };
  const Case cases[] = {
      {"", 77},     {"12abc", 12}, {"abc", 0},         {"  -5", -5},           {"+9", 9},
      {"- 5", 0},   {"0042", 42},  {"2147483647", 2147483647}, {"99999999999", 2147483647},
      {"-2147483648", std::numeric_limits<int32_t>::min()}, {"-99999999999", std::numeric_limits<int32_t>::min()},
      {"4294967295", 2147483647},  // what WriteLong writes for -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(settings_.WriteString("k", c.stored));
    EXPECT_EQ(c.expected, settings_.GetInt("k", 77));
    EXPECT_EQ(c.expected, settings_.GetLong("k", 77));
  }
  EXPECT_EQ(-3, settings_.GetInt("missing", -3));
}

TEST_F(GlobalDatenTest, NumbersAreWrittenInTheirForms) {
  ASSERT_TRUE(settings_.WriteInt("i", -12));
  EXPECT_EQ("-12", settings_.GetString("i", ""));
  EXPECT_EQ(-12, settings_.GetInt("i", 0));
  ASSERT_TRUE(settings_.WriteLong("l", 2147483647));
  EXPECT_EQ(2147483647, settings_.GetLong("l", 0));
  ASSERT_TRUE(settings_.WriteLong("l", -1));
  EXPECT_EQ("4294967295", settings_.GetString("l", ""));
  // A German locale must change neither form.
  const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  ASSERT_TRUE(settings_.WriteDouble("d", 3.14159));
  EXPECT_EQ("3.14", settings_.GetString("d", ""));
  EXPECT_DOUBLE_EQ(3.14, settings_.GetDouble("d", 0));
  if (german) std::setlocale(LC_NUMERIC, "C");
}

TEST_F(GlobalDatenTest, DoublesReadTheFloatingConversion) {
  struct Case {
    const char* stored;
    double expected;
  };
  const Case cases[] = {
      {"", 9.5},       {"1.5", 1.5},   {" -2.25x", -2.25}, {"+3", 3},   {".5", 0.5},   {"1e2", 100},
      {"abc", 0},      {"1,5", 1},     {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL}, {"1e-999", 0},
      {"0.000e999", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(settings_.WriteString("d", c.stored));
    EXPECT_EQ(c.expected, settings_.GetDouble("d", 9.5));
  }
}

TEST_F(GlobalDatenTest, BitArraysPackEightToAByte) {
  int32_t values[10] = {1, 0, 7, 0, 0, 0, 0, 0, 0, 1};
  ASSERT_TRUE(settings_.WriteBitArray("bits", values, 10));
  EXPECT_EQ("5,2", settings_.GetString("bits", ""));

  int32_t back[10];
  settings_.GetBitArray("bits", back, 10, false);
  const int32_t expected10[10] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  EXPECT_TRUE(std::equal(back, back + 10, expected10));

  int32_t twenty[20];
  settings_.GetBitArray("bits", twenty, 20, true);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(0, twenty[i]) << i;  // given by the second byte
  for (int i = 16; i < 20; ++i) EXPECT_EQ(1, twenty[i]) << i;  // missing third byte is 0xFF
  settings_.GetBitArray("bits", twenty, 20, false);
  for (int i = 16; i < 20; ++i) EXPECT_EQ(0, twenty[i]) << i;
  EXPECT_EQ(1, twenty[9]);

  ASSERT_TRUE(settings_.WriteBitArray("none", values, 0));
  EXPECT_EQ("", settings_.GetString("none", "x"));
}

TEST_F(GlobalDatenTest, BitArrayReadsMalformedTexts) {
  struct Case {
    const char* stored;
    bool set_default;
    uint32_t bits;  // the 24 values read back, value i in bit i
  };
  const Case cases[] = {
      {"", false, 0},           {"", true, 0xFFFFFF},
      {",,5,,,2", false, 0x205},           // runs of commas are one separator
      {"300", false, 44},                  // cut to 8 bits
      {"-1,x,1", false, 0x0100FF},         // a token without digits gives 0
      {"1,2,3,4,5", false, 0x030201},      // tokens past the last byte are ignored
      {"abc", true, 0xFFFF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_TRUE(settings_.WriteString("b", c.stored));
    int32_t values[24];
    settings_.GetBitArray("b", values, 24, c.set_default);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(static_cast<int32_t>((c.bits >> i) & 1), values[i]) << i;
  }
  settings_.GetBitArray("b", nullptr, 5, true);  // nothing to fill, nothing happens
}

TEST_F(GlobalDatenTest, ScrambledStringsRoundTripInLowerCase) {
  EXPECT_EQ("dflt", settings_.GetScrambledString("s", "dflt"));
  ASSERT_TRUE(settings_.WriteScrambledString("s", "Geheim 42-\xC4x"));
  const std::string stored = settings_.GetString("s", "");
  EXPECT_NE("geheim 42-\xE4x", stored);
  EXPECT_EQ(' ', stored[6]);
  EXPECT_EQ('-', stored[9]);
  EXPECT_EQ("geheim 42-\xE4x", settings_.GetScrambledString("s", "dflt"));
  // Long texts go round the alphabet more than once.
  const std::string long_text = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789z";
  EXPECT_EQ(long_text, CGlobalDaten::Unscramble(CGlobalDaten::Scramble(long_text)));
  // The same letter at another position is stored differently.
  EXPECT_NE(CGlobalDaten::Scramble("aa")[0], CGlobalDaten::Scramble("aa")[1]);
}

TEST_F(GlobalDatenTest, FailedWriteIsReported) {
  CGlobalDaten nowhere;
  nowhere.SetFile((dir_.path() / "missing" / "global.ini").string(), true);
  EXPECT_FALSE(nowhere.WriteString("k", "v"));
  EXPECT_FALSE(nowhere.WriteInt("k", 1));
  int32_t bits[3] = {1, 1, 1};
  EXPECT_FALSE(nowhere.WriteBitArray("k", bits, 3));
  EXPECT_EQ(5, nowhere.GetInt("k", 5));
}

// One object is one action's look at its file: it tells the first write that
// failed in the file-error box and no later one; the next action's object
// tells again.
TEST_F(GlobalDatenTest, AnObjectTellsTheFirstWriteThatFailed) {
  Put("[GLOBAL]\r\nuser=3\r\n");
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read);
  FakeStoreUi ui;
  CGlobalDaten settings;
  settings.SetFile(Path(), true);
  EXPECT_EQ(3, settings.GetInt("user", 9));
  EXPECT_FALSE(settings.ReadFailed());
  EXPECT_FALSE(settings.WriteInt("user", 4));
  EXPECT_FALSE(settings.WriteString("other", "x"));
  EXPECT_FALSE(settings.TellReadFailure());
  const std::string told = FileExceptionText(Path(), {platform::kFileAccessDenied, 0, Path()});
  EXPECT_EQ(std::vector<std::string>{told}, ui.messages);
  CGlobalDaten next;
  next.SetFile(Path(), true);
  EXPECT_FALSE(next.WriteInt("user", 5));
  EXPECT_EQ(std::vector<std::string>(2, told), ui.messages);
  EXPECT_EQ("[GLOBAL]\r\nuser=3\r\n", FileText());
  std::filesystem::permissions(Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A file that cannot be read (a folder at its name, which root cannot read
// either) is told at the first read that fails, once, whichever objects read
// it or write to it after, until a read of it succeeds again. An object whose
// read failed writes nothing, since what it would write may rest on the
// defaults that stood in: not even once the file can be read again.
TEST_F(GlobalDatenTest, AFileThatCannotBeReadIsToldOnceAndNotWrittenOver) {
  std::filesystem::create_directory(Path());
  const std::string told = FileExceptionText(Path(), {platform::kFileAccessDenied, 0, Path()});
  FakeStoreUi ui;
  CGlobalDaten settings;
  settings.SetFile(Path(), true);
  EXPECT_EQ(9, settings.GetInt("user", 9));
  EXPECT_EQ(std::vector<std::string>{told}, ui.messages);  // at the read, before any write
  EXPECT_EQ("x", settings.GetString("other", "x"));
  EXPECT_TRUE(settings.ReadFailed());
  EXPECT_TRUE(settings.TellReadFailure());
  EXPECT_FALSE(settings.WriteInt("user", 4));
  CGlobalDaten reader, writer;
  reader.SetFile(Path(), true);
  writer.SetFile(Path(), true);
  EXPECT_EQ(9, reader.GetInt("user", 9));
  EXPECT_FALSE(writer.WriteInt("user", 5));
  EXPECT_EQ(std::vector<std::string>{told}, ui.messages);

  // Readable again: the object that could not read still writes nothing.
  std::filesystem::remove(Path());
  Put("[GLOBAL]\r\nuser=3\r\n");
  EXPECT_FALSE(settings.WriteInt("user", 4));
  EXPECT_EQ("[GLOBAL]\r\nuser=3\r\n", FileText());
  EXPECT_EQ(std::vector<std::string>{told}, ui.messages);

  // Read once more, then unreadable anew: told anew.
  CGlobalDaten later;
  later.SetFile(Path(), true);
  EXPECT_EQ(3, later.GetInt("user", 9));
  std::filesystem::remove(Path());
  std::filesystem::create_directory(Path());
  EXPECT_EQ(9, later.GetInt("user", 9));
  EXPECT_EQ(std::vector<std::string>(2, told), ui.messages);
}

TEST_F(GlobalDatenTest, OnlyTheGlobalSectionIsUsed) {
  Put("[Other]\r\nuser=9\r\n[GLOBAL]\r\nUSER=3\r\n");
  EXPECT_EQ(3, settings_.GetInt("user", 0));
  ASSERT_TRUE(settings_.WriteInt("user", 4));
  EXPECT_EQ("[Other]\r\nuser=9\r\n[GLOBAL]\r\nuser=4\r\n", FileText());
}

}  // namespace
