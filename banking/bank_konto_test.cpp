/*
 * Tests the account record at two levels. The first group works on bytes in memory: Stored and
 * Load run Serialize in either direction, so offsets, defaults, field widths and the PINs that
 * must stay out of the record can be checked without a file. The second group, on
 * BankKontoFileTest, appends accounts in a test user folder and then removes, damages or restores
 * the key file to see what happens to the sealed PIN. FileSlot and FileBlock read the file
 * directly, past the store, so a test sees what was really written.
 */
#include "banking/bank_konto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "banking/test_user_folder.h"
#include "platform/clock.h"
#include "store/fake_store_ui.h"
#include "store/record_buffer.h"

namespace banking {
namespace {

std::vector<unsigned char> Stored(CBankKonto& k) {
  store::CRecordBuffer buf(1300, store::CRecordBuffer::kStore);
  k.Serialize(buf);
  return std::vector<unsigned char>(buf.Data(), buf.Data() + buf.GetLength());
}

// Fills the buffer first and then lets Serialize read from it. The 1300 bytes of room exceed the
// 1096 of a record; bytes must fit into them, as the copy takes its length from the vector.
void Load(CBankKonto& k, const std::vector<unsigned char>& bytes) {
  store::CRecordBuffer buf(1300, store::CRecordBuffer::kLoad);
  std::copy(bytes.begin(), bytes.end(), buf.Data());
  k.Serialize(buf);
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  // The top byte is made unsigned before the shift, as a value of 128 or more shifted by 24 would
  // overflow a signed int. This happens with negative balances.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(BankKonto, NewAccountLayoutWithDefaults) {
  // Clear takes the statement date from today, so the clock has to be fixed before the account is
  // built.
  platform::ScopedFixedClock clock(2010, 3, 15);
  CBankKonto k;
  const std::vector<unsigned char> b = Stored(k);
  ASSERT_EQ(static_cast<size_t>(kBankKontoRecordSize), b.size());
  std::vector<unsigned char> expected(1096, 0);
  expected[51] = expected[52] = 0xFF;   // Symbol -1
  PutU32(expected, 678, 220);           // HBCI version
  // A date is packed as day, month, then a two-byte year: 01.03.2010 becomes the bytes 01 03 DA
  // 07, since 2010 is 0x07DA.
  PutU32(expected, 702, 1 + 3 * 256 + 2010 * 65536);  // statements from 01.03.2010
  expected[706] = 1;                    // online use
  PutU32(expected, 823, 999);
  PutU32(expected, 827, 5);
  PutU32(expected, 831, 5);
  for (size_t i = 0; i < b.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], b[i]);
  }
  for (int f = 0; f < kJobFlagCount; ++f) EXPECT_EQ(0, k.GetJobFlag(f));
}

TEST(BankKonto, FieldsAtTheirOffsets) {
  CBankKonto k;
  k.SetBankCode("10020030");
  k.SetAccountNumber("9876543210");
  k.SetHolder("Max Muster");
  k.SetBankName("Musterbank");
  k.SetUserId("user7");
  k.SetUrl("https://bank.example/pintan");
  k.SetCustomerId("kunde7");
  k.SetBalance(-12345);
  k.SetBalanceDate(store::CDatum(24, 12, 2010));
  k.SetJobFlag(kJobSynchronised, 1);
  k.SetJobFlag(kJobTransfer, 1);
  k.SetJobFlag(kJobFlagCount - 1, 1);
  k.SetOnlineEnabled(0);
  k.SetCustomerSystemId("SYS1");
  k.SetHbciVersion(300);
  k.SetSecurityProcedure(920);
  k.SetBpdVersion(12);
  k.SetUpdVersion(3);
  const std::vector<unsigned char> b = Stored(k);
  // Reads up to the first NUL, so a match also shows that the text ends where it should.
  auto text = [&b](size_t at) { return std::string(reinterpret_cast<const char*>(&b[at])); };
  EXPECT_EQ("10020030", text(53));
  EXPECT_EQ("9876543210", text(62));
  EXPECT_EQ("Max Muster", text(73));
  EXPECT_EQ("Musterbank", text(101));
  EXPECT_EQ("user7", text(141));
  EXPECT_EQ("https://bank.example/pintan", text(172));
  EXPECT_EQ(300u, U32(b, 678));
  EXPECT_EQ(static_cast<uint32_t>(-12345), U32(b, 686));
  EXPECT_EQ(24u + 12 * 256 + 2010 * 65536, U32(b, 690));
  EXPECT_EQ(0, b[706]);
  EXPECT_EQ("kunde7", text(707));
  // Flag i is bit i % 8 of byte i / 8: flags 0 and 3 give 1 + 8 = 0x09 in the first byte, flag 39
  // gives bit 7 of the fifth, 738 + 4 = 742.
  EXPECT_EQ(0x09, b[738]);
  EXPECT_EQ(0x80, b[742]);
  EXPECT_EQ("SYS1", text(743));
  EXPECT_EQ(920u, U32(b, 823));
  EXPECT_EQ(12u, U32(b, 835));
  EXPECT_EQ(3u, U32(b, 839));

  CBankKonto back;
  Load(back, b);
  EXPECT_EQ("9876543210", back.GetAccountNumber());
  EXPECT_EQ(1, back.GetJobFlag(kJobFlagCount - 1));
  EXPECT_EQ(0, back.IsOnlineEnabled());
  EXPECT_TRUE(back.GetBalanceDate() == store::CDatum(24, 12, 2010));
}

TEST(BankKonto, OldDefaultsAreRepairedOnRead) {
  CBankKonto k;
  k.SetHbciVersion(300);
  k.SetSecurityProcedure(920);
  k.SetBpdVersion(4);
  // Starts from a valid record and zeroes single fields in its bytes, so each load has a zero in
  // just one of the two versions that trigger the repair.
  std::vector<unsigned char> b = Stored(k);
  PutU32(b, 827, 0);  // HKKAZ version 0
  PutU32(b, 831, 7);
  CBankKonto back;
  Load(back, b);
  EXPECT_EQ(220, back.GetHbciVersion());
  EXPECT_EQ(999, back.GetSecurityProcedure());
  EXPECT_EQ(5, back.GetHkkazVersion());
  EXPECT_EQ(5, back.GetHksalVersion());
  EXPECT_EQ(4, back.GetBpdVersion());  // kept

  PutU32(b, 678, 0);
  PutU32(b, 827, 6);
  CBankKonto again;
  Load(again, b);
  EXPECT_EQ(220, again.GetHbciVersion());
  EXPECT_EQ(5, again.GetHkkazVersion());
}

TEST(BankKonto, SettersKeepTheirWidths) {
  CBankKonto k;
  k.SetStoredPin("12345678");
  k.SetUrl(std::string(600, 'u'));
  k.SetUserId(std::string(40, 'i'));
  k.SetCustomerId(std::string(40, 'c'));
  k.SetHolder(std::string(40, 'h'));
  k.SetBankName(std::string(50, 'b'));
  k.SetAccountNumber("123456789012");
  k.SetBankCode("1234567890");
  k.SetCustomerSystemId(std::string(80, 's'));
  // Text fields keep one byte for the closing NUL, so a width of 499 leaves 498 characters and 9
  // leaves 8. The PIN and the customer system ID have limits of their own, 6 and 74.
  EXPECT_EQ("123456", k.GetStoredPin());
  EXPECT_EQ(498u, k.GetUrl().size());
  EXPECT_EQ(30u, k.GetUserId().size());
  EXPECT_EQ(30u, k.GetCustomerId().size());
  EXPECT_EQ(27u, k.GetHolder().size());
  EXPECT_EQ(39u, k.GetBankName().size());
  EXPECT_EQ("1234567890", k.GetAccountNumber());
  EXPECT_EQ("12345678", k.GetBankCode());
  EXPECT_EQ(74u, k.GetCustomerSystemId().size());
}

TEST(BankKonto, RememberedPinFollowsBankCodeAndUser) {
  CBankKonto k;
  k.SetRememberedPin("4711", "10020030", "user7");
  EXPECT_EQ("4711", k.GetRememberedPin("10020030", "user7"));
  EXPECT_EQ("", k.GetRememberedPin("10020030", "user8"));
  const std::vector<unsigned char> b = Stored(k);
  // The PIN was given only as a remembered one, so finding it in the record would mean that
  // Serialize had picked up the wrong member.
  EXPECT_EQ(std::string::npos, std::string(b.begin(), b.end()).find("4711"));
  k.Clear();
  EXPECT_EQ("", k.GetRememberedPin("10020030", "user7"));
}

TEST(BankKonto, RefusedPinIsBoundToItsAccessAndNeverStored) {
  CBankKonto k;
  k.AddRefusedPin("12345", "10020030", "user7");
  EXPECT_TRUE(k.IsRefusedPin("12345", "10020030", "user7"));
  // Each of the three negative checks changes just one part of the key: user, bank code, PIN.
  EXPECT_FALSE(k.IsRefusedPin("12345", "10020030", "user8"));
  EXPECT_FALSE(k.IsRefusedPin("12345", "10020031", "user7"));
  EXPECT_FALSE(k.IsRefusedPin("54321", "10020030", "user7"));
  const std::vector<unsigned char> b = Stored(k);
  EXPECT_EQ(std::string::npos, std::string(b.begin(), b.end()).find("12345"));
  k.Clear();
  EXPECT_FALSE(k.IsRefusedPin("12345", "10020030", "user7"));
}

// One slot of "bankkont.dat" as the file holds it, unscrambled.
std::vector<unsigned char> FileSlot(const TestUserFolder& user, int32_t slot) {
  const std::string file = user.ReadUserFile("bankkont.dat");
  // A file that ends before the slot does gives an empty vector, so a comparison with a real block
  // fails instead of reading past the end.
  if (file.size() < static_cast<size_t>(slot + 1) * 1096) return {};
  std::vector<unsigned char> raw(file.begin() + slot * 1096, file.begin() + (slot + 1) * 1096);
  // Scrambling is done slot by slot, so a slot can be unscrambled without the ones before it.
  store::UnscrambleBytes(raw.data(), static_cast<int32_t>(raw.size()));
  return raw;
}

// The slot's sealed PIN block as the file holds it.
std::vector<unsigned char> FileBlock(const TestUserFolder& user, int32_t slot) {
  const std::vector<unsigned char> raw = FileSlot(user, slot);
  if (raw.empty()) return raw;
  return std::vector<unsigned char>(raw.begin() + 843, raw.end());
}

class BankKontoFileTest : public ::testing::Test {
 protected:
  // Appends a named account and returns the object, which carries its slot (GetDnr) and number
  // (GetNummer) after Append. A non-empty PIN is sealed here and creates the key file when there
  // is none; an empty one leaves the PIN block zero.
  CBankKonto AppendWithPin(const char* pin) {
    CBankKonto k;
    k.SetName("Girokonto");
    k.SetAccountNumber("1234567");
    k.SetStoredPin(pin);
    EXPECT_TRUE(k.Append());
    return k;
  }
  TestUserFolder user_;
};

TEST_F(BankKontoFileTest, StoredPinIsSealedAndReadsBack) {
  const CBankKonto k = AppendWithPin("987654");
  const std::string file = user_.ReadUserFile("bankkont.dat");
  ASSERT_EQ(1096u, file.size());
  EXPECT_EQ(std::string::npos, file.find("987654"));
  EXPECT_EQ(std::string::npos, file.find("Girokonto"));  // scrambled as well

  CBankKonto back;
  ASSERT_TRUE(back.Read(k.GetDnr()));
  EXPECT_EQ("987654", back.GetStoredPin());
  EXPECT_EQ(0, back.NeedsRewrite());

  // In the record's own bytes the PIN field is zero and the block holds the
  // sealed form: length, version 1, nonce, 6 bytes, tag.
  const std::vector<unsigned char> b = Stored(back);
  for (size_t i = 671; i < 678; ++i) EXPECT_EQ(0, b[i]) << i;
  // 1 + 12 + 6 + 16 = 35 bytes from 845, so the zero rest starts at 880.
  EXPECT_EQ(1 + 12 + 6 + 16, b[843] | (b[844] << 8));
  EXPECT_EQ(1, b[845]);
  for (size_t i = 845 + 35; i < 1096; ++i) EXPECT_EQ(0, b[i]) << i;
}

TEST_F(BankKontoFileTest, LostKeyGivesEmptyPinAndEveryOtherFieldUnchanged) {
  CBankKonto k;
  k.SetName("Girokonto");
  k.SetBankCode("10020030");
  k.SetAccountNumber("1234567");
  k.SetBalance(4200);
  k.SetHbciVersion(300);
  k.SetJobFlag(kJobStatements, 1);
  k.SetStoredPin("1111");
  ASSERT_TRUE(k.Append());
  // Removed only after Append, which needed the key to seal the PIN; the read below then meets a
  // sealed block it cannot open.
  std::filesystem::remove(user_.PinKeyFile());

  CBankKonto back;
  ASSERT_TRUE(back.Read(k.GetDnr()));
  EXPECT_EQ("", back.GetStoredPin());
  EXPECT_EQ("Girokonto", back.GetName());
  EXPECT_EQ("10020030", back.GetBankCode());
  EXPECT_EQ("1234567", back.GetAccountNumber());
  EXPECT_EQ(4200, back.GetBalance());
  EXPECT_EQ(300, back.GetHbciVersion());
  EXPECT_EQ(1, back.GetJobFlag(kJobStatements));
  EXPECT_EQ(k.GetNummer(), back.GetNummer());
  EXPECT_TRUE(back.HasUnopenedPin());
  // The sealed block goes with the object: it stores the slot's bytes.
  EXPECT_EQ(FileSlot(user_, k.GetDnr()), Stored(back));
}

TEST_F(BankKontoFileTest, LegacyPinInTheClearIsSealedOnRead) {
  // The empty PIN leaves block and PIN field zero, so the five bytes copied in below make a record
  // with length 0 and a filled PIN field, which is the condition for the old form.
  CBankKonto k = AppendWithPin("");
  // Put a PIN of older records into the slot: PIN field filled, block zero.
  std::vector<unsigned char> b = Stored(k);
  const char legacy[] = "54321";
  std::copy(legacy, legacy + 5, b.begin() + 671);
  // The file is written past the store, so the slot has to be scrambled here; Read unscrambles it.
  store::ScrambleBytes(b.data(), static_cast<int32_t>(b.size()));
  TestUserFolder::WritePath(user_.UserFile("bankkont.dat"), std::string(b.begin(), b.end()));

  CBankKonto back;
  ASSERT_TRUE(back.Read(0));
  EXPECT_EQ("54321", back.GetStoredPin());

  // The read wrote the record back: the file holds the sealed form now.
  std::string file = user_.ReadUserFile("bankkont.dat");
  ASSERT_EQ(1096u, file.size());
  std::vector<unsigned char> raw(file.begin(), file.end());
  store::UnscrambleBytes(raw.data(), static_cast<int32_t>(raw.size()));
  for (size_t i = 671; i < 678; ++i) EXPECT_EQ(0, raw[i]) << i;
  EXPECT_EQ(1 + 12 + 5 + 16, raw[843]);
  EXPECT_EQ(std::string::npos, std::string(raw.begin(), raw.end()).find("54321"));
  CBankKonto again;
  ASSERT_TRUE(again.Read(0));
  EXPECT_EQ("54321", again.GetStoredPin());
  EXPECT_EQ(0, again.NeedsRewrite());
}

// Three ways to lose the key: in the first the file is gone, in the other two it is present but
// refused, for its content or for its permissions.
enum class KeyLoss { kMissing, kDamaged, kReadableByOthers };

void LoseKey(const TestUserFolder& user, KeyLoss loss) {
  switch (loss) {
    case KeyLoss::kMissing: std::filesystem::remove(user.PinKeyFile()); break;
    case KeyLoss::kDamaged: TestUserFolder::WritePath(user.PinKeyFile().string(), "damaged"); break;
    case KeyLoss::kReadableByOthers: std::filesystem::permissions(user.PinKeyFile(), std::filesystem::perms::others_read,
                                                                 std::filesystem::perm_options::add);
      break;
  }
}

// A PIN sealed under a key that is gone or refused survives every rewrite of
// its record byte for byte: the key may come back.
TEST_F(BankKontoFileTest, UnopenedPinBlockSurvivesEveryRewrite) {
  struct Op {
    const char* name;
    // Runs on a file of slot 0 free, slot 1 the account with the PIN, slot 2 a
    // neighbour; returns the slot the account ends in.
    int32_t (*run)(CBankKonto& account, int32_t neighbour);
  };
  // Compaction closes the gap at slot 0 and moves the account from slot 1 to 0, so the last two
  // cases show that the block travels with the record. The first two rewrite it in place.
  const Op ops[] = {
      {"edit", [](CBankKonto& k, int32_t) { k.SetName("Haushalt"); EXPECT_TRUE(k.Write()); return int32_t{1}; }},
      {"balance update",
       [](CBankKonto& k, int32_t) { k.SetBalance(-1250); k.SetBalanceDate(store::CDatum(3, 4, 2024));
         EXPECT_TRUE(k.Write()); return int32_t{1}; }},
      {"compaction", [](CBankKonto& k, int32_t) { EXPECT_EQ(1, k.CompactFile()); return int32_t{0}; }},
      {"neighbour's delete",
       [](CBankKonto& k, int32_t neighbour) { EXPECT_TRUE(k.Delete(neighbour)); EXPECT_EQ(1, k.CompactFile());
         return int32_t{0}; }},
  };
  const KeyLoss losses[] = {KeyLoss::kMissing, KeyLoss::kDamaged, KeyLoss::kReadableByOthers};
  for (const KeyLoss loss : losses) {
    for (const Op& op : ops) {
      SCOPED_TRACE(std::string(op.name) + " with key loss " + std::to_string(static_cast<int>(loss)));
      // The 12 combinations share one user folder, so each starts without accounts and without a
      // key.
      std::filesystem::remove(user_.UserFile("bankkont.dat"));
      std::filesystem::remove(user_.PinKeyFile());
      // Catches the file-error box that a refused key raises during the reads below.
      store::FakeStoreUi ui;
      const CBankKonto first = AppendWithPin("");
      const CBankKonto account = AppendWithPin("246810");
      const CBankKonto neighbour = AppendWithPin("");
      ASSERT_EQ(1, account.GetDnr());
      CBankKonto gone;
      // Slot 0 is freed only after the three appends; freed earlier, it would be filled again by
      // the next one.
      ASSERT_TRUE(gone.Delete(first.GetNummer()));
      const std::vector<unsigned char> sealed = FileBlock(user_, 1);
      ASSERT_EQ(253u, sealed.size());
      LoseKey(user_, loss);

      CBankKonto k;
      ASSERT_TRUE(k.FindByNummer(account.GetNummer()));
      EXPECT_EQ("", k.GetStoredPin());
      EXPECT_TRUE(k.HasUnopenedPin());
      const int32_t slot = op.run(k, neighbour.GetNummer());
      EXPECT_EQ(sealed, FileBlock(user_, slot));
      CBankKonto again;
      // Looked up by number, since compaction changes the slot but not the number.
      ASSERT_TRUE(again.FindByNummer(account.GetNummer()));
      EXPECT_EQ(slot, again.GetDnr());
      EXPECT_TRUE(again.HasUnopenedPin());
    }
  }
}

TEST_F(BankKontoFileTest, KeptPinOpensWhenTheKeyComesBackAndANewPinSealsUnderANewKey) {
  const CBankKonto account = AppendWithPin("135790");
  const CBankKonto other = AppendWithPin("999999");
  const std::string key = TestUserFolder::ReadPath(user_.PinKeyFile().string());
  std::filesystem::remove(user_.PinKeyFile());
  CBankKonto k;
  ASSERT_TRUE(k.Read(account.GetDnr()));
  k.SetName("Umbenannt");
  ASSERT_TRUE(k.Write());

  // The key is restored: the PIN opens again.
  TestUserFolder::WritePath(user_.PinKeyFile().string(), key);
  // A key file others can read is refused, so the restored file gets owner rights only.
  std::filesystem::permissions(user_.PinKeyFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  CBankKonto back;
  ASSERT_TRUE(back.Read(account.GetDnr()));
  EXPECT_EQ("135790", back.GetStoredPin());
  EXPECT_EQ("Umbenannt", back.GetName());

  // The key is lost for good: a PIN the user types seals under a new key; the
  // other account keeps its block for the old key.
  std::filesystem::remove(user_.PinKeyFile());
  const std::vector<unsigned char> other_block = FileBlock(user_, other.GetDnr());
  // Read without the key, so back holds the unopened block, and SetStoredPin has to replace it.
  ASSERT_TRUE(back.Read(account.GetDnr()));
  back.SetStoredPin("112233");
  EXPECT_FALSE(back.HasUnopenedPin());
  ASSERT_TRUE(back.Write());
  CBankKonto fresh;
  ASSERT_TRUE(fresh.Read(account.GetDnr()));
  EXPECT_EQ("112233", fresh.GetStoredPin());
  EXPECT_EQ(other_block, FileBlock(user_, other.GetDnr()));
}

// A key file that is there but refused: the new PIN cannot be sealed, so the
// write fails with the file-error box and the slot keeps its bytes; the
// refusal is reported once, the key file left as it is.
TEST_F(BankKontoFileTest, PinThatCannotBeSealedFailsTheWrite) {
  const CBankKonto account = AppendWithPin("135790");
  TestUserFolder::WritePath(user_.PinKeyFile().string(), "damaged");
  const std::string before = user_.ReadUserFile("bankkont.dat");
  store::FakeStoreUi ui;
  CBankKonto k;
  ASSERT_TRUE(k.Read(account.GetDnr()));
  // The second read of the same refused key must stay silent.
  CBankKonto k2;
  ASSERT_TRUE(k2.Read(account.GetDnr()));
  ASSERT_EQ(1u, ui.messages.size());  // the refused key, once
  EXPECT_NE(std::string::npos, ui.messages[0].find("pin.key"));

  k.SetStoredPin("4711");
  EXPECT_FALSE(k.Write());
  ASSERT_EQ(2u, ui.messages.size());
  EXPECT_EQ(0u, ui.messages[1].find("Der folgende Fehler ist aufgetreten:\n"));
  EXPECT_NE(std::string::npos, ui.messages[1].find("pin.key"));
  EXPECT_EQ(before, user_.ReadUserFile("bankkont.dat"));
  EXPECT_EQ("damaged", TestUserFolder::ReadPath(user_.PinKeyFile().string()));

  // Append is held to the same rule: with the seal failing, the file must not grow by a slot.
  CBankKonto added;
  added.SetName("Neu");
  added.SetStoredPin("1");
  EXPECT_FALSE(added.Append());
  EXPECT_EQ(before, user_.ReadUserFile("bankkont.dat"));
}

TEST_F(BankKontoFileTest, DeletedAccountLeavesNoSealedPin) {
  const CBankKonto first = AppendWithPin("222222");
  const CBankKonto second = AppendWithPin("333333");
  CBankKonto del;
  ASSERT_TRUE(del.Delete(second.GetNummer()));
  CBankKonto gone;
  EXPECT_FALSE(gone.FindByNummer(second.GetNummer()));
  std::string file = user_.ReadUserFile("bankkont.dat");
  // Two slots of 1096: deleting frees the slot but does not shorten the file.
  ASSERT_EQ(2192u, file.size());
  std::vector<unsigned char> raw(file.begin() + 1096, file.end());
  store::UnscrambleBytes(raw.data(), static_cast<int32_t>(raw.size()));
  // Byte 0 is zero in the freed slot, and the PIN block behind it too, which holds because Delete
  // writes the whole record and not just the used mark.
  EXPECT_EQ(0, raw[0]);
  for (size_t i = 843; i < 1096; ++i) EXPECT_EQ(0, raw[i]) << i;
  CBankKonto keep;
  ASSERT_TRUE(keep.FindByNummer(first.GetNummer()));
  EXPECT_EQ("222222", keep.GetStoredPin());
}

}  // namespace
}  // namespace banking
