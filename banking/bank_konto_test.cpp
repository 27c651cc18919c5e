#include "banking/bank_konto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "banking/test_user_folder.h"
#include "platform/clock.h"
#include "store/record_buffer.h"

namespace banking {
namespace {

std::vector<unsigned char> Stored(CBankKonto& k) {
  store::CRecordBuffer buf(1300, store::CRecordBuffer::kStore);
  k.Serialize(buf);
  return std::vector<unsigned char>(buf.Data(), buf.Data() + buf.GetLength());
}

void Load(CBankKonto& k, const std::vector<unsigned char>& bytes) {
  store::CRecordBuffer buf(1300, store::CRecordBuffer::kLoad);
  std::copy(bytes.begin(), bytes.end(), buf.Data());
  k.Serialize(buf);
}

uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

void PutU32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(BankKonto, NewAccountLayoutWithDefaults) {
  platform::ScopedFixedClock clock(2010, 3, 15);
  CBankKonto k;
  const std::vector<unsigned char> b = Stored(k);
  ASSERT_EQ(static_cast<size_t>(kBankKontoRecordSize), b.size());
  std::vector<unsigned char> expected(1096, 0);
  expected[51] = expected[52] = 0xFF;   // Symbol -1
  PutU32(expected, 678, 220);           // HBCI version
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
  k.SetJobFlag(0, 1);
  k.SetJobFlag(3, 1);
  k.SetJobFlag(39, 1);
  k.SetOnlineEnabled(0);
  k.SetCustomerSystemId("SYS1");
  k.SetHbciVersion(300);
  k.SetSecurityProcedure(920);
  k.SetBpdVersion(12);
  k.SetUpdVersion(3);
  const std::vector<unsigned char> b = Stored(k);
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
  EXPECT_EQ(0x09, b[738]);
  EXPECT_EQ(0x80, b[742]);
  EXPECT_EQ("SYS1", text(743));
  EXPECT_EQ(920u, U32(b, 823));
  EXPECT_EQ(12u, U32(b, 835));
  EXPECT_EQ(3u, U32(b, 839));

  CBankKonto back;
  Load(back, b);
  EXPECT_EQ("9876543210", back.GetAccountNumber());
  EXPECT_EQ(1, back.GetJobFlag(39));
  EXPECT_EQ(0, back.IsOnlineEnabled());
  EXPECT_TRUE(back.GetBalanceDate() == store::CDatum(24, 12, 2010));
}

TEST(BankKonto, OldDefaultsAreRepairedOnRead) {
  CBankKonto k;
  k.SetHbciVersion(300);
  k.SetSecurityProcedure(920);
  k.SetBpdVersion(4);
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
  EXPECT_EQ(std::string::npos, std::string(b.begin(), b.end()).find("4711"));
  k.Clear();
  EXPECT_EQ("", k.GetRememberedPin("10020030", "user7"));
}

class BankKontoFileTest : public ::testing::Test {
 protected:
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
  k.SetJobFlag(2, 1);
  k.SetStoredPin("1111");
  ASSERT_TRUE(k.Append());
  CBankKonto with_key;
  ASSERT_TRUE(with_key.Read(k.GetDnr()));
  std::filesystem::remove(user_.PinKeyFile());

  CBankKonto back;
  ASSERT_TRUE(back.Read(k.GetDnr()));
  EXPECT_EQ("", back.GetStoredPin());
  EXPECT_EQ("Girokonto", back.GetName());
  EXPECT_EQ("10020030", back.GetBankCode());
  EXPECT_EQ("1234567", back.GetAccountNumber());
  EXPECT_EQ(4200, back.GetBalance());
  EXPECT_EQ(300, back.GetHbciVersion());
  EXPECT_EQ(1, back.GetJobFlag(2));
  EXPECT_EQ(k.GetNummer(), back.GetNummer());
  // Apart from the PIN, both objects store the same bytes.
  std::vector<unsigned char> a = Stored(with_key);
  std::vector<unsigned char> c = Stored(back);
  std::fill(a.begin() + 843, a.end(), 0);
  EXPECT_EQ(a, c);
}

TEST_F(BankKontoFileTest, LegacyPinInTheClearIsSealedOnRead) {
  CBankKonto k = AppendWithPin("");
  // Put a PIN of older records into the slot: PIN field filled, block zero.
  std::vector<unsigned char> b = Stored(k);
  const char legacy[] = "54321";
  std::copy(legacy, legacy + 5, b.begin() + 671);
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

TEST_F(BankKontoFileTest, DeletedAccountLeavesNoSealedPin) {
  const CBankKonto first = AppendWithPin("222222");
  const CBankKonto second = AppendWithPin("333333");
  CBankKonto del;
  ASSERT_TRUE(del.Delete(second.GetNummer()));
  CBankKonto gone;
  EXPECT_FALSE(gone.FindByNummer(second.GetNummer()));
  std::string file = user_.ReadUserFile("bankkont.dat");
  ASSERT_EQ(2192u, file.size());
  std::vector<unsigned char> raw(file.begin() + 1096, file.end());
  store::UnscrambleBytes(raw.data(), static_cast<int32_t>(raw.size()));
  EXPECT_EQ(0, raw[0]);
  for (size_t i = 843; i < 1096; ++i) EXPECT_EQ(0, raw[i]) << i;
  CBankKonto keep;
  ASSERT_TRUE(keep.FindByNummer(first.GetNummer()));
  EXPECT_EQ("222222", keep.GetStoredPin());
}

}  // namespace
}  // namespace banking
