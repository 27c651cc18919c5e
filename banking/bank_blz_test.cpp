/*
 * Tests the bank-code table from import to lookup, on real files in a temporary folder with a fake
 * user interface that records the messages. The folder object has to exist before the table is
 * used, since it decides where the program folder lies. Raw bytes of the record file are compared
 * as well as lookup results, so a change of the stored layout is noticed.
 */
#include "banking/bank_blz.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "banking/payment_test_support.h"
#include "store/fake_store_ui.h"

namespace banking {
namespace {

// A line of the source format: code, then the fields at 105, 110 and 139.
std::string SourceLine(const std::string& code, const std::string& number, const std::string& second,
                       const std::string& name) {
  // Each resize pads with blanks up to the next field's column, and would cut a field that is too
  // long. The final width is 166 = 139 + 27, the end of the name field.
  std::string line = code;
  line.resize(105, ' ');
  line += number;
  line.resize(110, ' ');
  line += second;
  line.resize(139, ' ');
  line += name;
  line.resize(166, ' ');
  return line;
}

// The record's real output, its declared size and the base's two sizes must agree, since records
// are found by their multiple of that size.
TEST(BankBlz, SerialisesExactlyItsControlSize) {
  CBankBlz b;
  EXPECT_EQ(CBankBlz::kRecordSize, StoredBytes(b).size());
  EXPECT_EQ(CBankBlz::kRecordSize, GetBankBlzBase().GetRecordSize());
  EXPECT_EQ(GetBankBlzBase().GetControlSize(), GetBankBlzBase().GetRecordSize());
}

TEST(BankBlz, TableLiesInTheProgramFolder) {
  PaymentTestFolder folder;
  EXPECT_EQ(folder.ProgramFile("bankblz.dat"), GetBankBlzBase().GetFileName());
}

TEST(BankBlz, ImportAndLookup) {
  PaymentTestFolder folder;
  store::FakeStoreUi ui;
  const std::string source = folder.ProgramFile("blz.txt");
  // Five lines follow each other with mixed line ends. The heading has no number and "00000000" is
  // not positive, so both are skipped; the short line has a valid code and counts, which makes
  // three banks.
  PaymentTestFolder::Write(source, "Bankleitzahlen der deutschen Kreditinstitute\r\n" +
                                       SourceLine("10020030", "123  ", "Zweite Bank", "Erste Bank Berlin") + "\r\n" +
                                       SourceLine("01234567", "7", "Kurz", "Null Bank") + "\n" +
                                       SourceLine("00000000", "1", "x", "Keine") + "\n" +
                                       "16050000 short line\n");
  ASSERT_TRUE(ImportBankBlz(source));
  ASSERT_EQ(1u, ui.messages.size());
  EXPECT_EQ("3 Banken importiert\n" + source, ui.messages[0]);
  EXPECT_EQ(store::kMbOk | store::kMbIconInformation, ui.types[0]);

  const std::string table = PaymentTestFolder::Read(folder.ProgramFile("bankblz.dat"));
  // Three records of 65 bytes fill the file exactly, 195 bytes, so there is no file header.
  ASSERT_EQ(3u * 65, table.size());
  // The first record starts with its in-use mark, then the bank code at 1 and the second number at
  // 5. Names start at 9 and 37 and end with a zero byte.
  EXPECT_EQ(1, table[0]);
  EXPECT_EQ(10020030, Le32(table, 1));
  EXPECT_EQ(123, Le32(table, 5));
  EXPECT_EQ(std::string("Erste Bank Berlin\0", 18), table.substr(9, 18));
  EXPECT_EQ(std::string("Zweite Bank\0", 12), table.substr(37, 12));
  EXPECT_FALSE(std::filesystem::exists(folder.ProgramFile("bankblz.dat.tmp")));

  struct Case { const char* code; bool found; const char* name; };
  // The stored code is a number, so "01234567" and "1234567" find the same bank. Eleven nines
  // exceed 32 bits and must be refused, not cut to a smaller code.
  constexpr Case kCases[] = {
      {"10020030", true, "Erste Bank Berlin"}, {"01234567", true, "Null Bank"}, {"1234567", true, "Null Bank"},
      {"16050000", true, ""},  // a line without the name columns
      {"99999999", false, ""}, {"", false, ""}, {"abc", false, ""}, {"00000000", false, ""},
      {"99999999999", false, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    CBankBlz entry;
    EXPECT_EQ(c.found, FindBankBlz(c.code, &entry));
    if (c.found) {
      EXPECT_EQ(c.name, entry.GetName());
    }
  }
}

TEST(BankBlz, ImportRefusesABadSourceAndKeepsTheTable) {
  PaymentTestFolder folder;
  store::FakeStoreUi ui;
  const std::string good = folder.ProgramFile("blz.txt");
  PaymentTestFolder::Write(good, SourceLine("10020030", "1", "", "Erste Bank") + "\n");
  ASSERT_TRUE(ImportBankBlz(good));
  ASSERT_EQ(1u, ui.messages.size());
  EXPECT_EQ("1 Bank importiert\n" + good, ui.messages[0]);
  // These bytes are the reference: after both refused imports the file must be identical, not
  // merely still readable.
  const std::string table = PaymentTestFolder::Read(folder.ProgramFile("bankblz.dat"));

  EXPECT_FALSE(ImportBankBlz(folder.ProgramFile("missing.txt")));
  const std::string headings = folder.ProgramFile("headings.txt");
  PaymentTestFolder::Write(headings, "BLZ Name\nnichts\n");
  EXPECT_FALSE(ImportBankBlz(headings));
  EXPECT_EQ(table, PaymentTestFolder::Read(folder.ProgramFile("bankblz.dat")));
  // Still one message, the one from the good import: a refused import tells its caller by the
  // result alone.
  EXPECT_EQ(1u, ui.messages.size());
  CBankBlz entry;
  EXPECT_TRUE(FindBankBlz("10020030", &entry));
}

// Opening a record file would create it, so the absence of the file afterwards matters as much as
// the failed lookup.
TEST(BankBlz, LookupInAMissingTableCreatesNoFile) {
  PaymentTestFolder folder;
  CBankBlz entry;
  EXPECT_FALSE(FindBankBlz("10020030", &entry));
  EXPECT_FALSE(std::filesystem::exists(folder.ProgramFile("bankblz.dat")));
}

TEST(BankBlz, CopyFrom) {
  CBankBlz a, b;
  a.SetNummer(10020030);
  a.SetExtern(5);
  a.SetName("Erste");
  a.SetSecondName("Zweite");
  ASSERT_TRUE(b.CopyFrom(a));
  // Comparing the stored bytes covers the common part and both names at once.
  EXPECT_EQ(StoredBytes(a), StoredBytes(b));
}

}  // namespace
}  // namespace banking
