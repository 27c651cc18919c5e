/*
 * Exercises CBankVerbindung from its setters to its stored bytes and its checks. The setter tests
 * cover filtering and cutting. Two tests then pass the 82 stored bytes through a CRecordBuffer,
 * one out and back again, the other from bytes that the setters could not have produced. The
 * remaining ones cover validity and the field list.
 */
#include "banking/bank_verbindung.h"

#include <gtest/gtest.h>

#include "banking/payment_test_support.h"
#include "store/field_list.h"

namespace banking {
namespace {

TEST(BankVerbindung, CodeAndAccountKeepDigitsOfTheFirstEleven) {
  struct Case { const char* text; const char* stored; };
  constexpr Case kCases[] = {
      {"1605 00-00", "16050000"},     {"1234567890123", "12345678901"}, {"", ""},
      {"Sparkasse", ""},              {"ab12345678901234", "123456789"},  // only 11 characters looked at
      {"0016050000", "0016050000"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    CBankVerbindung b;
    b.SetBlz(c.text);
    b.SetKonto(c.text);
    EXPECT_EQ(c.stored, b.GetBlz());
    EXPECT_EQ(c.stored, b.GetKonto());
  }
}

TEST(BankVerbindung, TextsAreCutToTheirWidth) {
  CBankVerbindung b;
  const std::string long_text(35, 'x');
  // The 35 characters exceed both widths, and each field keeps one character fewer than its size:
  // 29 of 30 and 27 of 28.
  b.SetInhaber(long_text);
  b.SetBank(long_text);
  EXPECT_EQ(std::string(29, 'x'), b.GetInhaber());
  EXPECT_EQ(std::string(27, 'x'), b.GetBank());
  b.SetBlz("1");
  b.SetBlz("16050000");
  b.SetBlz("99");  // a shorter code leaves no digits of the longer one behind
  EXPECT_EQ("99", b.GetBlz());
}

TEST(BankVerbindung, StoredFormSplitsTheBankCode) {
  CBankVerbindung b;
  // Eleven digits reach past the split: bytes 0 to 9 hold "1234567890", and the eleventh digit
  // lands at byte 80 with a zero after it.
  b.SetBlz("12345678901");
  b.SetKonto("3503007767");
  // The umlaut is the single byte 0xFC, so the name takes six bytes; the escape ends at "l", which
  // is no hex digit.
  b.SetInhaber("M\xFCller");
  b.SetBank("Sparkasse");
  // Larger than the record, so GetLength shows the bytes written and not the capacity.
  store::CRecordBuffer buf(100, store::CRecordBuffer::kStore);
  b.Serialize(buf);
  ASSERT_EQ(CBankVerbindung::kStoredSize, buf.GetLength());
  const std::string bytes(reinterpret_cast<const char*>(buf.Data()), 82);
  EXPECT_EQ("1234567890", bytes.substr(0, 10));
  // The explicit length keeps the two zero bytes, at which a plain literal would end.
  EXPECT_EQ(std::string("3503007767\0\0", 12), bytes.substr(10, 12));
  EXPECT_EQ("M\xFCller", bytes.substr(22, 6));
  EXPECT_EQ(std::string(24, '\0'), bytes.substr(28, 24));
  EXPECT_EQ("Sparkasse", bytes.substr(52, 9));
  EXPECT_EQ(std::string("1\0", 2), bytes.substr(80, 2));

  CBankVerbindung back;
  store::CRecordBuffer load(100, store::CRecordBuffer::kLoad);
  std::copy(bytes.begin(), bytes.end(), load.Data());
  back.Serialize(load);
  EXPECT_EQ("12345678901", back.GetBlz());
  EXPECT_EQ("3503007767", back.GetKonto());
  EXPECT_EQ("M\xFCller", back.GetInhaber());
  EXPECT_EQ("Sparkasse", back.GetBank());
}

TEST(BankVerbindung, StoredBytesWithoutTerminatorsReadWithinTheirWidth) {
  // No byte is zero, so the getters must stop at the field widths. Each text comes out one
  // character longer than its setter allows, which makes CheckLengths fail until TruncateFields
  // has cut it.
  const std::string bytes(82, 'A');
  CBankVerbindung b;
  store::CRecordBuffer load(82, store::CRecordBuffer::kLoad);
  std::copy(bytes.begin(), bytes.end(), load.Data());
  b.Serialize(load);
  EXPECT_EQ(std::string(12, 'A'), b.GetBlz());
  EXPECT_EQ(std::string(12, 'A'), b.GetKonto());
  EXPECT_EQ(std::string(30, 'A'), b.GetInhaber());
  EXPECT_EQ(std::string(28, 'A'), b.GetBank());
  EXPECT_FALSE(b.CheckLengths());
  EXPECT_TRUE(b.TruncateFields());
  EXPECT_TRUE(b.CheckLengths());
  EXPECT_EQ(10u, b.GetBlz().size());
  EXPECT_EQ(27u, b.GetInhaber().size());
}

TEST(BankVerbindung, Validity) {
  struct Case { const char* name; const char* blz; const char* kto; const char* holder; bool valid; };
  // The eleven-digit code passes because IsValid tests its first 8 characters; the short one has
  // 7.
  constexpr Case kCases[] = {
      {"complete", "16050000", "123", "Meier", true},
      {"eleven-digit code", "16050000123", "123", "Meier", true},
      {"short code", "1605000", "123", "Meier", false},
      {"no account", "16050000", "", "Meier", false},
      {"no holder", "16050000", "123", "", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CBankVerbindung b;
    b.SetBlz(c.blz);
    b.SetKonto(c.kto);
    b.SetInhaber(c.holder);
    EXPECT_EQ(c.valid, b.IsValid());
  }
}

TEST(BankVerbindung, DescribesFourTextFields) {
  CBankVerbindung b;
  b.SetBlz("16050000");
  store::CFieldList list;
  b.DescribeFields(list);
  ASSERT_EQ(4, list.GetCount());
  EXPECT_EQ("Blz", list.GetName(0));
  EXPECT_EQ("16050000", list.GetValue(0));
  EXPECT_EQ("Bank", list.GetName(3));
}

}  // namespace
}  // namespace banking
