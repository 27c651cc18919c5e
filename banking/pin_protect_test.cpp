/*
 * Exercises sealing and opening against real key files in a scratch folder, reached through the
 * SetPinKeyFolder override. The fixture points the override at a folder that does not exist yet
 * and clears it afterwards, so the last test, which uses no fixture, sees the default folder. The
 * cases cover the round trip, damaged forms, lost and replaced keys, refused key files and the
 * once-only report.
 */
#include "banking/pin_protect.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/testdata.h"

namespace banking {
namespace {

class PinProtectTest : public ::testing::Test {
 protected:
  // Neither "cfg" nor "dravelund" is created here, so the first sealing has to make both.
  void SetUp() override { SetPinKeyFolder((scratch_.path() / "cfg" / "dravelund").string()); }
  void TearDown() override { SetPinKeyFolder(""); }
  std::filesystem::path KeyPath() const { return scratch_.path() / "cfg" / "dravelund" / "pin.key"; }
  testsupport::ScratchDir scratch_;
};

TEST_F(PinProtectTest, RoundTripMakesAPrivateKeyFile) {
  std::string form;
  ASSERT_TRUE(ProtectPin("123456", &form));
  // Version, nonce, six ciphertext bytes and tag: 35 in all.
  EXPECT_EQ(1u + 12 + 6 + 16, form.size());
  EXPECT_EQ('\x01', form[0]);
  EXPECT_EQ(std::string::npos, form.find("123456"));
  struct stat st {};
  ASSERT_EQ(0, ::stat(KeyPath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(32, st.st_size);
  std::string pin;
  ASSERT_TRUE(UnprotectPin(form, &pin));
  EXPECT_EQ("123456", pin);
  // The second sealing uses the same key and a new nonce.
  std::string again;
  ASSERT_TRUE(ProtectPin("123456", &again));
  EXPECT_NE(form, again);
  ASSERT_TRUE(UnprotectPin(again, &pin));
  EXPECT_EQ("123456", pin);
}

TEST_F(PinProtectTest, FormsThatDoNotOpen) {
  std::string form;
  ASSERT_TRUE(ProtectPin("4711", &form));
  struct Case {
    const char* name;
    std::string form;
  };
  std::string tampered = form;
  // "4711" gives a 33-byte form with its ciphertext at 13 to 16, so this flips a bit in the second
  // ciphertext byte.
  tampered[14] ^= 0x01;
  std::string bad_tag = form;
  bad_tag.back() ^= 0x80;
  std::string bad_version = form;
  bad_version[0] = 0x02;
  // Length alone rejects three of these: 0 and 20 bytes are under the minimum of 29, and 300 is
  // over 251.
  const Case cases[] = {
      {"empty", ""},
      {"too short", form.substr(0, 20)},
      {"ciphertext changed", tampered},
      {"tag changed", bad_tag},
      {"unknown version", bad_version},
      {"too long", std::string(300, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A non-empty start value shows that a failed opening clears the output.
    std::string pin = "stale";
    EXPECT_FALSE(UnprotectPin(c.form, &pin));
    EXPECT_TRUE(pin.empty());
  }
}

TEST_F(PinProtectTest, LostOrForeignKeyGivesNoPinAndMakesNoKey) {
  std::string form;
  ASSERT_TRUE(ProtectPin("4711", &form));
  std::filesystem::remove(KeyPath());
  std::string pin;
  EXPECT_FALSE(UnprotectPin(form, &pin));
  EXPECT_FALSE(std::filesystem::exists(KeyPath()));  // opening never makes a key
  // A new key (another user or computer) does not open the old form either.
  std::string other;
  // With the file gone this sealing creates a fresh random key, so the old form now fails its tag
  // check.
  ASSERT_TRUE(ProtectPin("1", &other));
  EXPECT_FALSE(UnprotectPin(form, &pin));
  EXPECT_TRUE(pin.empty());
}

// A key file that is there but refused is never replaced, names itself in the
// error, and is reported once per key folder.
TEST_F(PinProtectTest, RefusedKeyIsKeptReportedOnceAndFailsTheSeal) {
  struct Case {
    const char* name;
    std::string bytes;
    mode_t mode;
    int cause;
  };
  // The mode is judged before the length: 32 bytes with 0644 give access denied, while five bytes
  // with 0600 pass the mode test and fail as invalid.
  const std::vector<Case> cases = {
      {"readable by others", std::string(32, 'k'), 0644, platform::kFileAccessDenied},
      {"wrong length", "short", 0600, platform::kFileInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changing the folder also resets the report flag, without which the second case would get no
    // report.
    SetPinKeyFolder((scratch_.path() / c.name).string());
    const std::filesystem::path key = scratch_.path() / c.name / "pin.key";
    std::filesystem::create_directories(key.parent_path());
    {
      // The inner block closes the stream, so the bytes are in the file before it is used.
      std::ofstream out(key, std::ios::binary);
      out << c.bytes;
    }
    // Set explicitly because the mode of a newly created file depends on the umask.
    ASSERT_EQ(0, ::chmod(key.c_str(), c.mode));
    std::string form = "stale";
    platform::FileError error;
    EXPECT_FALSE(ProtectPin("4711", &form, &error));
    EXPECT_TRUE(form.empty());
    EXPECT_EQ(c.cause, error.cause);
    EXPECT_EQ(key.string(), error.path);
    std::ifstream in(key, std::ios::binary);
    EXPECT_EQ(c.bytes, std::string(std::istreambuf_iterator<char>(in), {}));

    platform::FileError report;
    EXPECT_TRUE(TakeRefusedKeyReport(&report));
    EXPECT_EQ(c.cause, report.cause);
    EXPECT_FALSE(TakeRefusedKeyReport(&report));
  }
}

TEST_F(PinProtectTest, MissingKeyIsNoFindingAndIsMadeOnSealing) {
  platform::FileError report;
  EXPECT_FALSE(TakeRefusedKeyReport(&report));
  std::string form;
  platform::FileError error;
  EXPECT_TRUE(ProtectPin("4711", &form, &error));
  EXPECT_EQ(platform::kFileNone, error.cause);
  EXPECT_FALSE(TakeRefusedKeyReport(&report));
}

TEST(PinKeyFolderDefault, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied because later setenv calls may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg-test", 1);
  EXPECT_EQ("/tmp/cfg-test/dravelund/", PinKeyFolder());
  ::unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // The expectation holds only for an absolute HOME, so other environments skip it.
  if (home != nullptr && home[0] == '/') {
    EXPECT_EQ(std::string(home) + "/.config/dravelund/", PinKeyFolder());
  }
  if (old) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace banking
