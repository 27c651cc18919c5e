/*
 * Checks a payment at three levels: its stored bytes, its copies and list texts in memory, and its
 * slots in a real file. The tests start from SamplePayment and add the fields they are about.
 * Expected offsets and texts are written out literally, so a change of the record layout or of a
 * list text shows up here. The tests that touch files first create a PaymentTestFolder, which
 * outlives the records declared after it.
 */
#include "banking/zahlung.h"

#include <gtest/gtest.h>

#include "banking/bank_konto.h"
#include "banking/payment_test_support.h"
#include "platform/clock.h"

namespace banking {
namespace {

// Sets only fields that CopyFrom carries over. The result is therefore the same whether the
// compiler builds it in place or returns it through the copy constructor, which would drop a TAN
// or a date.
CZahlung SamplePayment() {
  CZahlung z;
  z.SetExtern(3);
  z.SetKind(PaymentKind::kDirectDebit);
  z.SetName("Miete");
  z.GetAccountRef().SetBlz("16050000");
  z.GetAccountRef().SetKonto("3503007767");
  z.GetAccountRef().SetInhaber("Franz M\xFCller");
  z.GetAccountRef().SetBank("Sparkasse");
  z.SetAmount(123456);
  z.SetPurpose1("Zeile eins");
  z.SetPurpose2("Zeile zwei");
  return z;
}

// Three sizes must agree: the bytes Serialize produces, the constant, and what the file object
// works with. A field added to Serialize alone fails here.
TEST(Zahlung, SerialisesExactlyItsControlSize) {
  CZahlung z;
  EXPECT_EQ(CZahlung::kRecordSize, StoredBytes(z).size());
  EXPECT_EQ(CZahlung::kRecordSize, GetZahlungBase().GetRecordSize());
  EXPECT_EQ(GetZahlungBase().GetControlSize(), GetZahlungBase().GetRecordSize());
}

// Each field gets a value that differs from its cleared state, so a field that is missing or out
// of place changes the bytes compared below.
TEST(Zahlung, StoredLayoutWithAnAccountReference) {
  CZahlung z = SamplePayment();
  z.SetBelegt(1);
  z.SetExtern(3);  // the copy constructor keeps Extern, but be explicit
  z.SetTan("123456");
  z.SetTemplate(true);
  z.SetExecuted(true);
  z.SetDate(store::CDatum(14, 12, 2026));
  z.SetTime(store::CUhrzeit(12, 5));
  z.SetCollectiveTotal(5000);
  z.SetCollectiveNummer(7);
  z.SetCollectiveNo(2);
  const std::string b = StoredBytes(z);
  ASSERT_EQ(304u, b.size());
  EXPECT_EQ(1, b[0]);
  EXPECT_EQ(0, Le32(b, 1));  // Nummer
  EXPECT_EQ(3, Le32(b, 5));  // Extern: the own account
  EXPECT_EQ("Miete", b.substr(9, 5));
  // The length 4 is passed because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(std::string("\x01\x00\xFF\xFF", 4), b.substr(49, 4));  // Typ 1, Symbol -1
  // The day is the lowest byte, the month the next, the year the upper two: 14 + 3072 + 132775936
  // = 132779022, stored as 0E 0C EA 07.
  EXPECT_EQ(14 + 12 * 256 + 2026 * 65536, Le32(b, 53));
  // The account reference fills bytes 57 to 138: bank code from 57, account number from 67, holder
  // from 79, bank name from 109, and two zero bytes at the end.
  EXPECT_EQ(std::string("16050000\0\0", 10), b.substr(57, 10));
  EXPECT_EQ(std::string("3503007767\0\0", 12), b.substr(67, 12));
  EXPECT_EQ("Franz M\xFCller", b.substr(79, 12));
  EXPECT_EQ("Sparkasse", b.substr(109, 9));
  EXPECT_EQ(std::string("\0\0", 2), b.substr(137, 2));
  EXPECT_EQ(123456, Le32(b, 139));
  EXPECT_EQ("Zeile eins", b.substr(143, 10));
  EXPECT_EQ("Zeile zwei", b.substr(171, 10));
  EXPECT_EQ(std::string("123456\0\0\0\0", 10), b.substr(199, 10));
  // Template is bit 0 and executed bit 1, so both together give 1 + 2 = 3.
  EXPECT_EQ(3, b[209]);
  EXPECT_EQ(5000, Le32(b, 210));
  EXPECT_EQ(7, Le32(b, 214));
  EXPECT_EQ(2, Le32(b, 218));
  // One byte each for hour and minute: 12 is 0C, 5 is 05.
  EXPECT_EQ(std::string("\x0C\x05", 2), b.substr(222, 2));
  EXPECT_EQ(std::string(80, '\0'), b.substr(224, 80));

  CZahlung back;
  LoadBytes(back, b);
  EXPECT_EQ(StoredBytes(z), StoredBytes(back));
  EXPECT_TRUE(back.IsTemplate());
  EXPECT_TRUE(back.IsExecuted());
  EXPECT_EQ(store::CUhrzeit(12, 5), back.GetTime());
}

// Fills every field the copy must drop, so that an accidental full copy would fail. The second
// half checks what has to survive.
TEST(Zahlung, CopyOfAnExecutedPaymentIsOpen) {
  CZahlung executed = SamplePayment();
  executed.SetBelegt(1);
  executed.SetDnr(4);
  executed.SetExecuted(true);
  executed.SetTemplate(true);
  executed.SetTan("999");
  executed.SetDate(store::CDatum(1, 2, 2026));
  executed.SetTime(store::CUhrzeit(8, 0));
  executed.SetCollectiveTotal(10);
  executed.SetCollectiveNummer(2);
  executed.SetCollectiveNo(3);
  const CZahlung copy(executed);
  EXPECT_FALSE(copy.IsUsed());
  EXPECT_EQ(0, copy.GetDnr());
  EXPECT_FALSE(copy.IsExecuted());
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_TRUE(copy.GetDate().IsEmpty());
  EXPECT_TRUE(copy.GetTime().IsEmpty());
  EXPECT_EQ("", copy.GetTan());
  EXPECT_EQ(0, copy.GetCollectiveTotal());
  EXPECT_EQ(0, copy.GetCollectiveNummer());
  EXPECT_EQ(0, copy.GetCollectiveNo());
  EXPECT_EQ(3, copy.GetExtern());
  EXPECT_EQ(PaymentKind::kDirectDebit, copy.GetKind());
  EXPECT_EQ("Miete", copy.GetName());
  EXPECT_EQ("16050000", copy.GetAccountRef().GetBlz());
  EXPECT_EQ("3503007767", copy.GetAccountRef().GetKonto());
  EXPECT_EQ("Franz M\xFCller", copy.GetAccountRef().GetInhaber());
  EXPECT_EQ("Sparkasse", copy.GetAccountRef().GetBank());
  EXPECT_EQ(123456, copy.GetAmount());
  EXPECT_EQ("Zeile zwei", copy.GetPurpose2());
}

TEST(Zahlung, CopyFromKeepsOnlyDigitsAndTheTargetsOwnFields) {
  CZahlung source = SamplePayment();
  // Writes to the field directly, since SetBlz would already drop the dash. CopyFrom goes through
  // the setter, which turns 1605-0000 into 16050000.
  source.GetAccountRef().Blz.Set("1605-0000");  // bytes as a damaged record might hold them
  CZahlung target;
  target.SetTan("42");
  target.SetNummer(9);
  target.CopyFrom(source);
  EXPECT_EQ("16050000", target.GetAccountRef().GetBlz());
  EXPECT_EQ("42", target.GetTan());
  EXPECT_EQ(9, target.GetNummer());
}

TEST(Zahlung, ColumnTexts) {
  PaymentTestFolder folder;
  platform::ScopedFixedClock clock(2026, 12, 15, 9, 0);
  CBankKonto giro;
  giro.SetName("Giro");
  giro.SetAccountNumber("123");
  ASSERT_TRUE(giro.Append());
  CZahlung z = SamplePayment();
  z.SetExtern(giro.GetNummer() + 76);  // no such own account
  z.SetTan("T1");
  EXPECT_EQ("", z.GetColumnText(0));  // open: no date
  EXPECT_EQ("Miete", z.GetColumnText(1));
  // This call already creates the name cache. The next lookup, with a valid account, is answered
  // by the same cache, so an unknown number must not spoil it.
  EXPECT_EQ("", z.GetColumnText(2));
  // Nobody installs anything: the payment reads the own accounts itself.
  z.SetExtern(giro.GetNummer());
  EXPECT_EQ("Giro 123", z.GetColumnText(2));
  EXPECT_EQ("Franz M\xFCller", z.GetColumnText(3));
  EXPECT_EQ("Zeile eins", z.GetColumnText(4));
  EXPECT_EQ("1234.56 EUR", z.GetColumnText(5));
  EXPECT_EQ("T1", z.GetColumnText(6));
  EXPECT_EQ("", z.GetColumnText(7));
  EXPECT_EQ("", z.GetColumnText(-1));

  z.SetDate(store::CDatum(14, 12, 2026));
  z.SetExecuted(true);
  EXPECT_EQ("14.12.2026", z.GetColumnText(0));
  // The smallest total that counts, as the condition is greater than 0.
  z.SetCollectiveTotal(1);
  z.SetCollectiveNo(7);
  EXPECT_EQ("14.12.2026 (Sammel.7)", z.GetColumnText(0));
  z.SetExecuted(false);  // only an executed payment names its collective order
  EXPECT_EQ("14.12.2026", z.GetColumnText(0));
}

TEST(ZahlungFile, DeletedSlotIsReusedAndRecordsReadBack) {
  PaymentTestFolder folder;
  CZahlung a = SamplePayment(), b = SamplePayment(), c = SamplePayment();
  b.SetAmount(2);
  ASSERT_TRUE(a.Append());
  ASSERT_TRUE(b.Append());
  EXPECT_EQ(0, a.GetDnr());
  EXPECT_EQ(1, b.GetDnr());
  EXPECT_EQ(0, b.GetNummer());  // numbers are kept: payments carry none
  EXPECT_EQ(3, b.GetExtern());
  // Deleting means clearing the used mark and writing the record back to its slot; the file does
  // not shrink.
  a.SetBelegt(0);
  ASSERT_TRUE(a.Write());
  c.SetAmount(3);
  ASSERT_TRUE(c.Append());
  EXPECT_EQ(0, c.GetDnr());
  // Three appends but only two slots, 608 bytes, because c took over slot 0 from a.
  EXPECT_EQ(2u * 304, PaymentTestFolder::Read(folder.UserFile("zahlung.dat")).size());

  CZahlung read;
  // Read takes the slot number, not the record's Nummer, which is 0 for these payments.
  ASSERT_TRUE(read.Read(1));
  EXPECT_EQ(2, read.GetAmount());
  EXPECT_EQ("Zeile zwei", read.GetPurpose2());
  ASSERT_TRUE(read.Read(0));
  EXPECT_EQ(3, read.GetAmount());
}

}  // namespace
}  // namespace banking
