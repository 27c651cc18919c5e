/*
 * Tests a payment file class by writing a sample of two transfers, comparing the bytes with a
 * hand-built file, and reading files back. Rec assembles the expected records field by field,
 * FillSample loads the matching payments, and GoldenTransferFile joins the records into 768 bytes,
 * which several tests then patch at fixed offsets to get variants or damaged input. The patched
 * offsets follow from the layout: A record at 0, C records at 128 and 384, E record at 640. A
 * change to the sample data therefore has to be carried into the golden records and their control
 * sums as well.
 */
#include "banking/dtaus_datei.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "banking/file_bytes.h"
#include "banking/payment_test_support.h"
#include "platform/clock.h"
#include "tests/support/testdata.h"

namespace banking {
namespace {

// A record of blanks with fields put in at their offsets.
class Rec {
 public:
  explicit Rec(size_t size) : text_(size, ' ') {}
  // Overwrites as many bytes as the field has, so the record keeps its size only while offset plus
  // field length stays inside it; a longer field would make the text grow and shift the records
  // joined after it. Returns the object itself so that calls can be chained.
  Rec& At(size_t offset, const std::string& field) {
    text_.replace(offset, field.size(), field);
    return *this;
  }
  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

// Bank code and account are passed on as given, for example "99" for an account, so the padding to
// ten digits seen in the expected records has to come from the code under test.
CDtausItem MakeItem(const char* blz, const char* kto, const char* name, int32_t cents, const char* line1,
                    const char* line2) {
  CDtausItem item;
  item.GetBankVerbindung().SetBlz(blz);
  item.GetBankVerbindung().SetKonto(kto);
  item.GetBankVerbindung().SetInhaber(name);
  item.SetAmount(cents);
  item.SetPurpose1(line1);
  item.SetPurpose2(line2);
  return item;
}

// ASSERT_TRUE leaves the enclosing function with a plain return, which is why this returns void
// and fills the object through a pointer. The names hold single-byte umlauts, a sharp s and a
// semicolon on purpose: they exercise the character conversion when the records are written.
void FillSample(CDtausDatei* d) {
  d->GetSender().SetBlz("16050000");
  d->GetSender().SetKonto("3503007767");
  d->GetSender().SetInhaber("Sender GmbH");
  d->GetSender().SetBank("Sparkasse");
  d->SetDate(store::CDatum(15, 1, 2010));
  CDtausItem a = MakeItem("33334444", "13579000", "Franz M\xFCller", 100, "Miete Januar", "");
  CDtausItem b = MakeItem("10020030", "99", "J\xFCrgen Wei\xDF; Co", 250, "Rg. 4711", "Zeile zwei");
  ASSERT_TRUE(d->AddItem(a));
  ASSERT_TRUE(d->AddItem(b));
}

// The expected bytes for FillSample, built without the writer's own helpers so that an error there
// can't hide in both places. The size is 128 + 2 * 256 + 128 = 768 bytes.
std::string GoldenTransferFile() {
  const std::string a = Rec(128)
                            .At(0, "0128AGK" "16050000" "00000000" "SENDER GMBH")
                            .At(50, "150110")
                            .At(60, "35030077670000000000")
                            .At(127, "1")
                            .str();
  // The leading run of fields must add up to the offsets of the layout: 4 length + 9 type and
  // first bank + 8 bank code + 10 account + 13 zeros puts the text key at 44. The arguments must
  // already have their full width, since nothing here pads them.
  const auto c = [](const std::string& length, const std::string& blz, const std::string& kto,
                    const std::string& cents, const std::string& name, const std::string& line1,
                    const std::string& extension) {
    return Rec(256)
        .At(0, length + "C00000000" + blz + kto + "0000000000000" + "51000")
        .At(50, "00000000000" "16050000" "3503007767" + cents)
        .At(93, name)
        .At(128, "SENDER GMBH")
        .At(155, line1)
        .At(182, "1")
        .At(185, extension)
        .At(216, "00")
        .str();
  };
  const std::string c1 =
      c("0187", "33334444", "0013579000", "00000000100", "FRANZ MULLER", "MIETE JANUAR", "0000");
  // The second purpose line travels as one extension: count "01", type "02", then the text, and
  // the length rises from 187 to 187 + 29 = 216. In the name the sharp s becomes a single S and
  // the semicolon a blank, hence two blanks before CO.
  const std::string c2 = c("0216", "10020030", "0000000099", "00000000250", "JURGEN WEIS  CO", "RG. 4711",
                           "0102ZEILE ZWEI");
  // The sums follow from the two payments: accounts 13579000 + 99 = 13579099, bank codes 33334444
  // + 10020030 = 43354474, amounts 100 + 250 = 350. The DM sum stays zero because the file is in
  // Euro.
  const std::string e = Rec(128)
                            .At(0, "0128E     0000002")
                            .At(17, "0000000000000" "00000000013579099" "00000000043354474" "0000000000350")
                            .str();
  return a + c1 + c2 + e;
}

TEST(DtausItem, SerialisedSize) {
  CDtausItem item = MakeItem("16050000", "1", "x", 1, "a", "b");
  EXPECT_EQ(CDtausItem::kRecordSize, StoredBytes(item).size());
}

TEST(DtausDatei, WritesTheGoldenFileAndReadsItBack) {
  PaymentTestFolder folder;
  CDtausDatei d;
  FillSample(&d);
  const std::string path = folder.ProgramFile("ueberweisung.dta");
  ASSERT_TRUE(d.Write(path));
  const std::string bytes = PaymentTestFolder::Read(path);
  // Sizes must agree before the loop, because substr throws when its start lies beyond the end of
  // the string.
  ASSERT_EQ(GoldenTransferFile().size(), bytes.size());
  // Comparing one 128-byte block at a time, with its offset in the trace, makes a failure point to
  // the record: 384, for instance, is the first half of the second payment.
  for (size_t r = 0; r < bytes.size(); r += 128) {
    SCOPED_TRACE(r);
    EXPECT_EQ(GoldenTransferFile().substr(r, 128), bytes.substr(r, 128));
  }

  CDtausDatei back;
  ASSERT_TRUE(back.Read(path));
  EXPECT_EQ("51", back.GetTextKey());
  EXPECT_EQ("EUR", back.GetCurrency());
  EXPECT_EQ(store::CDatum(15, 1, 2010), back.GetDate());
  EXPECT_EQ("16050000", back.GetSender().GetBlz());
  EXPECT_EQ("3503007767", back.GetSender().GetKonto());
  EXPECT_EQ("SENDER GMBH", back.GetSender().GetInhaber());
  ASSERT_EQ(2, back.GetCount());
  CDtausItem item;
  ASSERT_TRUE(back.GetItem(1, item));
  EXPECT_EQ("10020030", item.GetBankVerbindung().GetBlz());
  // The account comes back with its padding, since the reader drops characters that aren't digits
  // but keeps leading zeros.
  EXPECT_EQ("0000000099", item.GetBankVerbindung().GetKonto());
  EXPECT_EQ("JURGEN WEIS  CO", item.GetBankVerbindung().GetInhaber());
  EXPECT_EQ(250, item.GetAmount());
  EXPECT_EQ("RG. 4711                   ", item.GetPurpose1());
  EXPECT_EQ("ZEILE ZWEI", item.GetPurpose2());
  EXPECT_EQ(d.GetAccountSum(), back.GetAccountSum());
  EXPECT_EQ(d.GetAmountSum(), back.GetAmountSum());
}

TEST(DtausDatei, DirectDebitKeys) {
  struct Case { const char* key; const char* kind; const char* written; };
  // The writer knows "04", "05" and "51"; another key such as "99" is written as "05" and marked
  // as a direct debit, so it reads back changed.
  constexpr Case kCases[] = {{"05", "LK", "05"}, {"04", "LK", "04"}, {"99", "LK", "05"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    PaymentTestFolder folder;
    CDtausDatei d;
    FillSample(&d);
    d.SetTextKey(c.key);
    std::string bytes;
    ASSERT_TRUE(d.WriteRecords(&bytes));
    std::string expected = GoldenTransferFile();
    // Only the order kind in the A record and the text key in both C records differ from the
    // transfer file. The control sums don't cover the key and stay as they are.
    expected.replace(5, 2, c.kind);
    expected.replace(128 + 44, 2, c.written);
    expected.replace(384 + 44, 2, c.written);
    EXPECT_EQ(expected, bytes);
    const std::string path = folder.ProgramFile("lastschrift.dta");
    ASSERT_TRUE(d.Write(path));
    CDtausDatei back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(c.written, back.GetTextKey());
  }
}

TEST(DtausDatei, OneItemFileIs512Bytes) {
  PaymentTestFolder folder;
  CDtausDatei d;
  d.GetSender().SetBlz("16050000");
  CDtausItem a = MakeItem("33334444", "1", "A", 5, "x", "");
  ASSERT_TRUE(d.AddItem(a));
  const std::string path = folder.ProgramFile("one.dta");
  ASSERT_TRUE(d.Write(path));
  std::string bytes = PaymentTestFolder::Read(path);
  // One A record, one C record of two blocks and one E record: 128 + 256 + 128. The sender has no
  // account, which the writer accepts and fills with zeros.
  ASSERT_EQ(512u, bytes.size());
  CDtausDatei back;
  ASSERT_TRUE(back.Read(path));
  EXPECT_EQ(1, back.GetCount());
  // One missing byte leaves 127 bytes for the E record, less than a block. The same object is
  // reused so that the count of 0 shows the payment from the earlier read is gone.
  bytes.resize(511);
  PaymentTestFolder::Write(path, bytes);
  EXPECT_FALSE(back.Read(path));
  EXPECT_EQ(0, back.GetCount());
}

TEST(DtausDatei, FileDates) {
  // Two-digit years depend on the current date, so the clock is held in 2026. The cases pin the
  // boundary: 46 is read as 2046, twenty years ahead, while 47 falls back to 1947.
  platform::ScopedFixedClock clock(2026, 12, 15);
  struct Case { const char* ddmmyy; store::CDatum date; };
  const Case kCases[] = {
      {"300810", store::CDatum(30, 8, 2010)}, {"311299", store::CDatum(31, 12, 1999)},
      {"010146", store::CDatum(1, 1, 2046)},  {"010147", store::CDatum(1, 1, 1947)},
      {"000000", store::CDatum()},            {"3x0810", store::CDatum()},
      {"321210", store::CDatum()},            {"011310", store::CDatum()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ddmmyy);
    PaymentTestFolder folder;
    CDtausDatei d;
    FillSample(&d);
    std::string bytes;
    ASSERT_TRUE(d.WriteRecords(&bytes));
    // Offset 50 is the date field of the A record. No control sum covers it, so the patched file
    // stays consistent otherwise.
    bytes.replace(50, 6, c.ddmmyy);
    const std::string path = folder.ProgramFile("datum.dta");
    PaymentTestFolder::Write(path, bytes);
    CDtausDatei back;
    ASSERT_TRUE(back.Read(path));
    EXPECT_EQ(c.date, back.GetDate());
    EXPECT_EQ(c.date.IsEmpty(), back.GetDate().IsEmpty());
  }
}

TEST(DtausDatei, FailedReadKeepsNothing) {
  PaymentTestFolder folder;
  CDtausDatei d;
  FillSample(&d);
  std::string good;
  ASSERT_TRUE(d.WriteRecords(&good));
  // The currency column holds what the object reports after the failed read: "DEM" when the Euro
  // flag is missing, "EUR" for the damage that leaves the flag alone.
  struct Case { const char* name; void (*damage)(std::string*); const char* currency; };
  const Case kCases[] = {
      {"no Euro flag", [](std::string* b) { (*b)[127] = ' '; }, "DEM"},
      {"mixed text keys", [](std::string* b) { b->replace(128 + 44, 2, "05"); }, "EUR"},
      {"wrong amount sum", [](std::string* b) { (*b)[640 + 76] = '9'; }, "EUR"},
      {"cut file", [](std::string* b) { b->resize(700); }, "EUR"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(&bytes);
    const std::string path = folder.ProgramFile("kaputt.dta");
    PaymentTestFolder::Write(path, bytes);
    CDtausDatei back;
    // Values set beforehand show what a failed read does to them: the text key falls back to "51",
    // while the sender's name survives.
    back.SetTextKey("05");
    back.GetSender().SetInhaber("vorher");
    EXPECT_FALSE(back.Read(path));
    EXPECT_EQ(0, back.GetCount());
    EXPECT_EQ("51", back.GetTextKey());
    EXPECT_EQ(c.currency, back.GetCurrency());
    EXPECT_EQ("vorher", back.GetSender().GetInhaber());
  }
  CDtausDatei missing;
  EXPECT_FALSE(missing.Read(folder.ProgramFile("fehlt.dta")));
}

TEST(DtausDatei, WriteRefusesWhatItWouldCutAndKeepsTheOldFile) {
  PaymentTestFolder folder;
  const std::string path = folder.ProgramFile("alt.dta");
  PaymentTestFolder::Write(path, "alt");
  struct Case { const char* name; void (*change)(CDtausDatei*); dtaus::WriteError error; };
  // Without the refusal the fixed fields would hold other numbers: "1605000" padded to "01605000",
  // the eleven-digit account cut to "1234567890", and "100200301" cut to "10020030", which is a
  // different code that looks valid.
  const Case kCases[] = {
      {"seven-digit sender code", [](CDtausDatei* d) { d->GetSender().SetBlz("1605000"); },
       dtaus::WriteError::kBadBankCode},
      {"eleven-digit account", [](CDtausDatei* d) {
         CDtausItem item;
         d->GetItem(0, item);
         item.GetBankVerbindung().SetKonto("12345678901");
         d->SetItem(0, item);
       }, dtaus::WriteError::kBadAccount},
      {"nine-digit payee code", [](CDtausDatei* d) {
         CDtausItem item;
         d->GetItem(1, item);
         item.GetBankVerbindung().SetBlz("100200301");
         d->SetItem(1, item);
       }, dtaus::WriteError::kBadBankCode},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CDtausDatei d;
    FillSample(&d);
    c.change(&d);
    std::string bytes;
    // Starting from kNone shows that the expected code was really set by the failing call.
    dtaus::WriteError error = dtaus::WriteError::kNone;
    EXPECT_FALSE(d.WriteRecords(&bytes, &error));
    EXPECT_EQ(c.error, error);
    // A refused write must leave an existing file as it was and must not create a new one, so
    // validation has to come before the target file is touched.
    EXPECT_FALSE(d.Write(path));
    EXPECT_EQ("alt", PaymentTestFolder::Read(path));
    EXPECT_FALSE(d.Write(folder.ProgramFile("neu.dta")));
    EXPECT_FALSE(std::filesystem::exists(folder.ProgramFile("neu.dta")));
  }
}

TEST(DtausDatei, ControlSumsOverRanges) {
  CDtausDatei d;
  CDtausItem a = MakeItem("33334444", "13579000", "A", 100, "", "");
  CDtausItem b = MakeItem("10020030", "99", "B", 250, "", "");
  // A bank code of one digit is accepted here, since adding an item and summing don't check the
  // length; that happens when the records are written.
  CDtausItem c = MakeItem("1", "1", "C", 5, "", "");
  EXPECT_EQ("0000000000000", d.GetAmountSum());
  EXPECT_EQ(std::string(17, '0'), d.GetAccountSum());
  ASSERT_TRUE(d.AddItem(a));
  ASSERT_TRUE(d.AddItem(b));
  ASSERT_TRUE(d.AddItem(c));
  // A count of -1 means up to the end, a count past the end is cut to what is there, and a start
  // past the end gives zeros. For {1, -1} the amounts are 250 + 5 = 255 and the accounts 99 + 1 =
  // 100.
  struct Case { int32_t first, count; const char* amounts; const char* accounts; const char* codes; };
  constexpr Case kCases[] = {
      {0, -1, "0000000000355", "00000000013579100", "00000000043354475"},
      {1, -1, "0000000000255", "00000000000000100", "00000000010020031"},
      {1, 1, "0000000000250", "00000000000000099", "00000000010020030"},
      {0, 0, "0000000000000", "00000000000000000", "00000000000000000"},
      {5, -1, "0000000000000", "00000000000000000", "00000000000000000"},
      {2, 100, "0000000000005", "00000000000000001", "00000000000000001"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.first) + "," + std::to_string(k.count));
    EXPECT_EQ(k.amounts, d.GetAmountSum(k.first, k.count));
    EXPECT_EQ(k.accounts, d.GetAccountSum(k.first, k.count));
    EXPECT_EQ(k.codes, d.GetBankCodeSum(k.first, k.count));
  }
  CDtausItem out;
  // With three items the valid indexes are 0 to 2, so 3 is the first one refused.
  EXPECT_FALSE(d.GetItem(3, out));
  EXPECT_FALSE(d.SetItem(-1, out));
}

TEST(DtausDatei, CharacterSetConversion) {
  // Each input byte gives exactly one output byte, so the sharp s becomes S and not SS. The
  // semicolon has no counterpart and turns into a blank, while carriage return and line feed pass
  // through.
  std::string bytes = "a\xE4\xF6\xFC\xDF;Z\r\n";
  EXPECT_EQ(1, CDtausDatei::ConvertCharset(&bytes));
  EXPECT_EQ("AAOUS Z\r\n", bytes);
}

// The files of the public test set that read, with their values checked
// against their own E records; the rest must be rejected whole.
TEST(DtausDatei, RealFiles) {
  SKIP_WITHOUT_TESTDATA();
  // A null key means the text key isn't compared for that file. Rejected files are listed with 0
  // items, and their key is expected to be the default "51".
  struct Case { const char* file; bool ok; int32_t items; const char* key; };
  constexpr Case kCases[] = {
      {"tests/DTATest/testParserTimestamp_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserBasicCredit_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserBasicDebit_teststring1.dta", true, 2, "04"},
      {"tests/DTATest/testParserBasicCreditBankFile_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserBasicDebitBankFile_teststring1.dta", true, 2, "05"},
      {"tests/DTATest/testContent_expected1.dta", true, 2, nullptr},
      {"tests/DTATest/testSetExec_date_expected1.dta", true, 2, nullptr},
      {"tests/DTATest/testParseExec_Date_teststring1.dta", true, 2, nullptr},
      {"docs/examples/show_dta/get_format_dtafilestring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserCExtensions_purpose_Fail_teststring1.dta", true, 1, "51"},
      {"tests/DTATest/testParserCExtensions_sender_Fail_teststring1.dta", true, 1, "51"},
      {"tests/DTATest/testParserCExtensions_receiver_Fail_teststring1.dta", true, 1, "51"},
      {"tests/DTATest/testParserInvalidExtensionType_teststring1.dta", true, 1, "51"},
      {"tests/DTATest/testParserBasicInvalidType_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserInvalidDebitTransactions_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserSkipInvalidCRecord_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserWrongLength_teststring1.dta", true, 2, "51"},
      {"tests/DTATest/testParserInvalidERecord_teststring1.dta", true, 1, "51"},
      {"tests/DTATest/testParserCExtensions_16_Fail_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserInvalidRecordLengthC_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserInvalidRecordLengthE_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserInvalidRecordLengthNonNumeric_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserInvalidCreditTransactions_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCType_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCLength_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCheckCount_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCheckAccounts_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCheckBLZs_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParserWrongCheckAmounts_teststring1.dta", false, 0, nullptr},
      {"tests/DTATest/testParser8BitString_teststring1.dta", false, 0, nullptr},
      {"docs/examples/show_dta/get_format_dtafilestring2.dta", false, 0, nullptr},
      {"docs/examples/show_dta/get_format_dtafilestring3.dta", false, 0, nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string path = (testsupport::TestDataDir() / "dtaus" / c.file).string();
    CDtausDatei d;
    ASSERT_EQ(c.ok, d.Read(path));
    EXPECT_EQ(c.items, d.GetCount());
    if (!c.ok) {
      EXPECT_EQ("51", d.GetTextKey());
      continue;
    }
    if (c.key) {
      EXPECT_EQ(c.key, d.GetTextKey());
    }
    // The sums of what was read equal the E record's, which the reader
    // checked against the C records' fields.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, &bytes));
    // Searches from the end, so that the same characters in an earlier text field can't be taken
    // for the control record. The offsets added below are those of the E record: 30 accounts, 47
    // bank codes, 64 Euro amounts.
    const size_t e = bytes.rfind("0128E");
    ASSERT_NE(std::string::npos, e);
    EXPECT_EQ(bytes.substr(e + 30, 17), d.GetAccountSum());
    EXPECT_EQ(bytes.substr(e + 47, 17), d.GetBankCodeSum());
    EXPECT_EQ(bytes.substr(e + 64, 13), d.GetAmountSum());
    EXPECT_FALSE(d.GetDate().IsEmpty());
  }
}

TEST(DtausDatei, TimestampFileValues) {
  SKIP_WITHOUT_TESTDATA();
  CDtausDatei d;
  ASSERT_TRUE(d.Read((testsupport::TestDataDir() / "dtaus/tests/DTATest/testParserTimestamp_teststring1.dta").string()));
  EXPECT_EQ("SENDERS NAME", d.GetSender().GetInhaber());
  EXPECT_EQ("16050000", d.GetSender().GetBlz());
  EXPECT_EQ("3503007767", d.GetSender().GetKonto());
  EXPECT_EQ(store::CDatum(30, 8, 2010), d.GetDate());
  // The first payment is 123456 cents, which leaves 32190 for the rest of the sum. The bank code
  // and account sums are exactly twice the values of that first payment.
  EXPECT_EQ("0000000155646", d.GetAmountSum());
  EXPECT_EQ("00000000066668888", d.GetBankCodeSum());
  EXPECT_EQ("00000000027158000", d.GetAccountSum());
  CDtausItem item;
  ASSERT_TRUE(d.GetItem(0, item));
  EXPECT_EQ("33334444", item.GetBankVerbindung().GetBlz());
  EXPECT_EQ("0013579000", item.GetBankVerbindung().GetKonto());
  EXPECT_EQ("FRANZ MUELLER", item.GetBankVerbindung().GetInhaber());
  EXPECT_EQ("TEST-VERWENDUNGSZWECK      ", item.GetPurpose1());
  EXPECT_EQ(123456, item.GetAmount());
}

}  // namespace
}  // namespace banking
