/*
 * Tests the user record as bytes and as slots of "user.dat". The layout tests serialize a record
 * in memory; the file tests append, read and free users, then look at the unscrambled slot on
 * disk, because reading through CUser would itself hash a clear password and hide what was stored.
 */
#include "app/user.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/password_hash.h"
#include "app/test_user_folder.h"
#include "store/fake_store_ui.h"
#include "store/record_buffer.h"

namespace app {
namespace {

// Takes a non-const user because Serialize also resets the record's rewrite flag. Only the bytes
// written are returned, not the whole buffer.
std::vector<unsigned char> Stored(CUser& u) {
  store::CRecordBuffer buf(148, store::CRecordBuffer::kStore);
  u.Serialize(buf);
  return std::vector<unsigned char>(buf.Data(), buf.Data() + buf.GetLength());
}

// The file's slot n, unscrambled.
std::vector<unsigned char> Slot(const TestUserFolder& folder, int n) {
  const std::string file = folder.ReadDataFile("user.dat");
  // Slot 1 is bytes 128 to 255; the file must already hold the slot, or the iterators run past its
  // end.
  std::vector<unsigned char> raw(file.begin() + n * 128, file.begin() + (n + 1) * 128);
  store::UnscrambleBytes(raw.data(), 128);
  return raw;
}

TEST(User, LayoutOfAUserRecord) {
  CUser u;
  // An unused record has the full size too, as its password field is written blank, not left out.
  EXPECT_EQ(static_cast<size_t>(kUserRecordSize), Stored(u).size());
  // Needed before storing: Serialize blanks the password field of an unused record, and the checks
  // from byte 53 on would fail.
  u.SetBelegt(1);
  u.SetNummer(2);
  u.SetName("Erika");
  u.SetAdmin(1);
  ASSERT_TRUE(u.SetNewPassword("geheim"));
  const std::vector<unsigned char> b = Stored(u);
  ASSERT_EQ(128u, b.size());
  EXPECT_EQ(1, b[0]);
  EXPECT_EQ(2, b[1]);
  EXPECT_EQ("Erika", std::string(reinterpret_cast<const char*>(&b[9])));
  EXPECT_EQ(0xFF, b[51]);
  EXPECT_EQ(0x01, b[53]);  // the hash form
  const std::string field(reinterpret_cast<const char*>(&b[53]));
  EXPECT_EQ(39u, field.size());
  EXPECT_EQ(0, b[92]);     // terminating zero inside the 40 bytes
  EXPECT_EQ(1, b[93]);     // rights
  for (size_t i = 94; i < 128; ++i) EXPECT_EQ(0, b[i]) << i;
  // Letter case does not count in a password.
  EXPECT_TRUE(u.CheckPassword("GEHEIM"));
  EXPECT_FALSE(u.CheckPassword("geheim1"));
}

TEST(User, RemovingThePasswordEmptiesTheField) {
  CUser u;
  ASSERT_TRUE(u.SetNewPassword("x"));
  ASSERT_TRUE(u.SetNewPassword(""));
  EXPECT_EQ("", u.GetPassword());
  EXPECT_TRUE(u.CheckPassword(""));
  EXPECT_FALSE(u.CheckPassword("x"));
}

class UserFileTest : public ::testing::Test {
 protected:
  TestUserFolder folder_;
};

// Read by its position or in a walk: hashing is a rewrite, not a repair, and
// no box tells of it.
TEST_F(UserFileTest, LegacyPasswordIsHashedWhenTheFileIsRead) {
  store::FakeStoreUi ui;
  CUser u;
  u.SetName("Otto");
  // SetPassword stores the text unhashed, unlike SetNewPassword.
  u.SetPassword("Sesam");  // as older records kept it
  ASSERT_TRUE(u.Append());
  {
    const std::vector<unsigned char> raw = Slot(folder_, 0);
    EXPECT_EQ("Sesam", std::string(reinterpret_cast<const char*>(&raw[53])));
  }
  CUser back;
  // Reading hashes the password and sets the rewrite flag, on which the store writes the slot
  // back; the raw slot below must therefore hold the hash already.
  ASSERT_TRUE(back.Read(0));
  EXPECT_TRUE(IsHashedPasswordField(back.GetPassword()));
  EXPECT_TRUE(back.CheckPassword("sESAM"));
  const std::vector<unsigned char> raw = Slot(folder_, 0);
  const std::string stored(reinterpret_cast<const char*>(&raw[53]));
  EXPECT_TRUE(IsHashedPasswordField(stored));
  EXPECT_EQ(std::string::npos, stored.find("Sesam"));
  CUser again;
  ASSERT_TRUE(again.Read(0));
  // A new hash would get a fresh salt and differ, so equality shows that the slot was left alone.
  EXPECT_EQ(stored, again.GetPassword());  // no second rewrite, same hash
  EXPECT_EQ(0, again.NeedsRewrite());

  CUser walked;
  walked.SetName("Wilma");
  walked.SetPassword("Tor");
  ASSERT_TRUE(walked.Append());
  int users = 0;
  // The count rises after each user's check, so it ends at the number of users walked.
  for (CUser r; r.Iterate(nullptr, false); ++users) EXPECT_TRUE(IsHashedPasswordField(r.GetPassword()));
  EXPECT_EQ(2, users);
  EXPECT_TRUE(IsHashedPasswordField(reinterpret_cast<const char*>(&Slot(folder_, 1)[53])));
  GetUserBase().Close();
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST_F(UserFileTest, DeletedUserSlotHasNoPassword) {
  CUser a, b;
  a.SetName("A");
  ASSERT_TRUE(a.SetNewPassword("pa"));
  ASSERT_TRUE(a.Append());
  b.SetName("B");
  ASSERT_TRUE(b.SetNewPassword("pb"));
  ASSERT_TRUE(b.Append());
  CUser del;
  // Frees by number through a second object inside Delete; del itself never held that user.
  ASSERT_TRUE(del.Delete(b.GetNummer()));
  std::vector<unsigned char> raw = Slot(folder_, 1);
  EXPECT_EQ(0, raw[0]);
  for (size_t i = 53; i < 93; ++i) EXPECT_EQ(0, raw[i]) << i;
  ASSERT_TRUE(a.Read(0));
  // Without a number the record just read is freed in its own slot. The object keeps its password;
  // only the stored field, bytes 53 to 92, is blanked.
  ASSERT_TRUE(a.Delete());
  raw = Slot(folder_, 0);
  for (size_t i = 53; i < 93; ++i) EXPECT_EQ(0, raw[i]) << i;
}

}  // namespace
}  // namespace app
