/*
 * Checks the payee record in two steps: first its stored bytes, by saving and loading a single
 * record in memory, then the merge of a payment's payee into the book on disk. The merge tests
 * build payees with Payee, append them inside a PaymentTestFolder, call MergeFromPayment and read
 * the book back with AllPayees. In each merge test the folder object is made before the first
 * record is written.
 */
#include "banking/bank_daten.h"

#include <gtest/gtest.h>

#include <vector>

#include "banking/payment_test_support.h"

namespace banking {
namespace {

CBankDaten Payee(const char* name, const char* blz, const char* konto, const char* bank) {
  CBankDaten d;
  d.SetName(name);
  d.SetBlz(blz);
  d.SetKonto(konto);
  d.SetBank(bank);
  return d;
}

// Collects the payees in file order by letting Iterate run until it returns false; an empty book
// gives an empty vector. One object is reused for the walk, so each record is copied out before
// the next step overwrites it.
std::vector<CBankDaten> AllPayees() {
  std::vector<CBankDaten> all;
  CBankDaten d;
  while (d.Iterate()) all.push_back(d);
  return all;
}

TEST(BankDaten, SerialisesExactlyItsControlSize) {
  CBankDaten d;
  EXPECT_EQ(CBankDaten::kRecordSize, StoredBytes(d).size());
  EXPECT_EQ(CBankDaten::kRecordSize, GetBankDatenBase().GetRecordSize());
  EXPECT_EQ(GetBankDatenBase().GetControlSize(), GetBankDatenBase().GetRecordSize());
}

TEST(BankDaten, StoredLayout) {
  CBankDaten d = Payee("Franz M\xFCller", "16050000", "3503007767", "Sparkasse Potsdam");
  d.SetBelegt(1);
  const std::string b = StoredBytes(d);
  ASSERT_EQ(112u, b.size());
  EXPECT_EQ("Franz M\xFCller", b.substr(9, 12));
  // The explicit length keeps the closing NUL in the expected text: ten digits and one NUL fill 53
  // to 63, and the bank code starts at 64.
  EXPECT_EQ(std::string("3503007767\0", 11), b.substr(53, 11));
  EXPECT_EQ(std::string("16050000\0", 9), b.substr(64, 9));
  EXPECT_EQ("Sparkasse Potsdam", b.substr(73, 17));
  EXPECT_EQ(std::string(11, '\0'), b.substr(90, 11));
  EXPECT_EQ(std::string(11, '\0'), b.substr(101, 11));
  CBankDaten back;
  LoadBytes(back, b);
  EXPECT_EQ(b, StoredBytes(back));
}

TEST(BankDaten, MergeFromPayment) {
  struct Case {
    const char* name;
    CBankDaten payment;
    const char* stored_name;  // of the first payee afterwards
    const char* stored_bank;
    size_t payees;
  };
  // The book holds 16050000/123 first and 10020030/123 second. A case with 2 payees changes the
  // first entry or leaves it; a case with 3 appends, since account numbers compare as text and
  // 0123 is not 123.
  const Case kCases[] = {
      {"new name updates the entry", Payee("Franz Meier", "16050000", "123", "Sparkasse"), "Franz Meier",
       "Sparkasse", 2},
      {"empty name keeps the stored one", Payee("", "16050000", "123", "Neue Bank"), "Franz M\xFCller", "Neue Bank",
       2},
      {"letter case alone changes nothing", Payee("FRANZ m\xDCLLER", "16050000", "123", "SPARKASSE"),
       "Franz M\xFCller", "Sparkasse", 2},
      {"empty bank name keeps the stored one", Payee("Hans", "16050000", "123", ""), "Hans", "Sparkasse", 2},
      {"another account is a new payee", Payee("Franz M\xFCller", "16050000", "124", "Sparkasse"),
       "Franz M\xFCller", "Sparkasse", 3},
      {"leading zero is another account", Payee("X", "16050000", "0123", "Sparkasse"), "Franz M\xFCller",
       "Sparkasse", 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PaymentTestFolder folder;
    CBankDaten first = Payee("Franz M\xFCller", "16050000", "123", "Sparkasse");
    CBankDaten other = Payee("Erika", "10020030", "123", "Bank");
    ASSERT_TRUE(first.Append());
    ASSERT_TRUE(other.Append());
    CBankDaten payment = c.payment;
    EXPECT_EQ(1, payment.MergeFromPayment());
    const std::vector<CBankDaten> all = AllPayees();
    ASSERT_EQ(c.payees, all.size());
    EXPECT_EQ(c.stored_name, all[0].GetName());
    EXPECT_EQ(c.stored_bank, all[0].GetBank());
    EXPECT_EQ("Erika", all[1].GetName());
    if (c.payees == 3) {
      EXPECT_EQ(c.payment.GetName(), all[2].GetName());
    }
  }
}

TEST(BankDaten, MergeTakesTheFirstMatchAndLeavesTheWalkClosed) {
  PaymentTestFolder folder;
  CBankDaten a = Payee("Eins", "16050000", "1", ""), b = Payee("Zwei", "16050000", "1", "");
  ASSERT_TRUE(a.Append());
  ASSERT_TRUE(b.Append());
  CBankDaten payment = Payee("Drei", "16050000", "1", "");
  EXPECT_EQ(1, payment.MergeFromPayment());
  // With a match on the first record the walk can end early; a walk left open would show here as a
  // count above 0.
  EXPECT_EQ(0, GetBankDatenBase().GetOpenCount());
  const std::vector<CBankDaten> all = AllPayees();  // a fresh walk starts at the first payee
  ASSERT_EQ(2u, all.size());
  EXPECT_EQ("Drei", all[0].GetName());
  EXPECT_EQ("Zwei", all[1].GetName());
}

TEST(BankDaten, MergeIntoAnEmptyBookAppends) {
  PaymentTestFolder folder;
  CBankDaten payment = Payee("Neu", "16050000", "1", "");
  EXPECT_EQ(1, payment.MergeFromPayment());
  const std::vector<CBankDaten> all = AllPayees();
  ASSERT_EQ(1u, all.size());
  EXPECT_EQ("Neu", all[0].GetName());
  EXPECT_EQ(112u, PaymentTestFolder::Read(folder.UserFile("empfaenger.dat")).size());
}

}  // namespace
}  // namespace banking
