/*
 * Pins down the DTAUS byte layout from both sides: the field helpers first, then what Build
 * writes, then what Parse accepts and refuses. Most write and read tests start from the two
 * payments of TwoPayments, so the records lie at fixed offsets: A at 0, the C records at 128 and
 * 384, E at 640, 768 bytes in all. Tests that patch a built file keep length, count and sums in
 * step except for the one property they examine. The last two tests read sample files and need the
 * test data.
 */
#include "banking/dtaus_format.h"

#include <gtest/gtest.h>

#include "tests/support/testdata.h"

namespace banking::dtaus {
namespace {

// Both payments share bank code, name and first purpose line, so the control sums can be checked
// by hand: accounts 13579000 + 99 = 13579099, bank codes 2 * 33334444 = 66668888, amounts 100 +
// 250 = 350. Only the second has a purpose2, so only its C record carries an extension part.
File TwoPayments() {
  File f;
  f.sender_bank_code = "16050000";
  f.sender_account = "3503007767";
  f.sender_name = "Sender GmbH";
  f.date_ddmmyy = "150110";
  f.text_key = "51";
  Payment p1;
  p1.bank_code = "33334444";
  p1.account = "13579000";
  p1.name = "Franz M\xFCller";
  p1.purpose1 = "Miete Januar";
  p1.cents = 100;
  Payment p2 = p1;
  p2.account = "99";
  p2.purpose2 = "Zeile zwei";
  p2.cents = 250;
  f.payments = {p1, p2};
  return f;
}

TEST(DtausFields, WriteAndRead) {
  // The field writer adds no terminating zero, so each check builds its string with an explicit
  // length.
  char buf[8];
  WriteDtausField(buf, "42", 6, true, '0');
  EXPECT_EQ("000042", std::string(buf, 6));
  WriteDtausField(buf, "ab", 6, false, ' ');
  EXPECT_EQ("ab    ", std::string(buf, 6));
  WriteDtausField(buf, "", 4, true, '0');
  EXPECT_EQ("0000", std::string(buf, 4));
  WriteDtausField(buf, "abcdefgh", 5, false, ' ');
  EXPECT_EQ("abcde", std::string(buf, 5));

  EXPECT_EQ("x  ", ReadDtausField("  x  ", 0, 5, true, false));
  EXPECT_EQ("  x", ReadDtausField("  x  ", 0, 5, false, true));
  EXPECT_EQ("x", ReadDtausField("ab x ", 3, 10, true, true));  // field past the end is clamped
  EXPECT_EQ("", ReadDtausField("ab", 7, 3, false, false));
}

TEST(DtausFields, AddDigitStrings) {
  struct Case { const char* a; const char* b; const char* sum; };
  // Zero results come back as the empty text, however many zeros went in. Twenty nines exceed what
  // 64 bits hold, so the sum has to be worked out digit by digit.
  constexpr Case kCases[] = {{"999", "1", "1000"}, {"", "", ""}, {"0", "000", ""},
                             {"13579000", "13579000", "27158000"},
                             {"99999999999999999999", "1", "100000000000000000000"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.a) + "+" + c.b);
    EXPECT_EQ(c.sum, AddDigitStrings(c.a, c.b));
  }
}

TEST(DtausFields, CharacterSet) {
  // Each input byte must give exactly one output byte, or the fixed fields behind it would shift:
  // the sharp s (DF) becomes a single S, and bytes outside the set, such as ';', '~' and 80,
  // become blanks. CR and LF pass unchanged.
  std::string in = "a\xE4\xC4\xF6\xDC\xDF;Z9 $%&*+,-./\r\n~\x80";
  std::string out;
  for (char c : in) out.push_back(static_cast<char>(DtausChar(static_cast<unsigned char>(c))));
  EXPECT_EQ("AAAOUS Z9 $%&*+,-./\r\n  ", out);
}

TEST(DtausFields, BlocksPerCRecord) {
  // Two blocks hold the fixed part and two extension parts, and a further block takes up to four.
  // Eleven parts need five blocks although their 187 + 29 * 11 = 506 bytes would fit into four,
  // because only 2 + 4 + 4 = 10 parts go there.
  constexpr int kBlocks[16] = {2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6};
  for (int n = 0; n <= 15; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(kBlocks[n], CRecordBlocks(n));
    EXPECT_GE(CRecordBlocks(n) * 128, 187 + 29 * n);
  }
}

TEST(DtausWrite, LayoutOfAllRecords) {
  std::string bytes;
  WriteError error;
  ASSERT_TRUE(Build(TwoPayments(), &bytes, &error));
  ASSERT_EQ(128u + 2 * 256 + 128, bytes.size());
  const std::string_view a(bytes.data(), 128);
  EXPECT_EQ("0128AGK1605000000000000SENDER GMBH                150110    35030077670000000000", a.substr(0, 80));
  EXPECT_EQ('1', a[127]);
  const std::string_view c1(bytes.data() + 128, 256);
  // The account is filled to ten digits. In a Euro file the DM amount at 50 stays zero and the 100
  // cents go into the Euro field at 79.
  EXPECT_EQ("0187C00000000333344440013579000" "0000000000000" "51000 00000000000" "16050000" "3503007767"
            "00000000100" "   " "FRANZ MULLER               ",
            c1.substr(0, 120));
  // The 1 at 182 is the Euro flag, the 00 at 185 the number of extension parts and the 00 at 187
  // the type of the first, unused part.
  EXPECT_EQ("SENDER GMBH                MIETE JANUAR               1  0000", c1.substr(128, 61));
  EXPECT_EQ(std::string(27, ' '), c1.substr(189, 27));
  const std::string_view c2(bytes.data() + 384, 256);
  // One extension part makes the length 187 + 29 = 216. The count 01 at 185 is followed by type 02
  // and the 27 characters of purpose2, then by the empty type of the second part.
  EXPECT_EQ("0216", c2.substr(0, 4));
  EXPECT_EQ("0102ZEILE ZWEI                 00", c2.substr(185, 33));
  const std::string_view e(bytes.data() + 640, 128);
  // The count stands at 10, the DM sum of zero at 17, the account sum at 30, the bank code sum at
  // 47 and the Euro sum at 64.
  EXPECT_EQ(std::string("0128E     0000002") + "0000000000000" + "00000000013579099" + "00000000066668888",
            e.substr(0, 64));
  EXPECT_EQ("0000000000350", e.substr(64, 13));
}

TEST(DtausWrite, TextKeysAndOrderKind) {
  struct Case { const char* key; const char* kind; const char* written; };
  // The order kind in the A record follows from the text key: GK for 51, LK for the others here.
  // The unknown key 99 is written as 05 and does not make Build fail.
  constexpr Case kCases[] = {{"51", "GK", "51"}, {"04", "LK", "04"}, {"05", "LK", "05"}, {"99", "LK", "05"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    File f = TwoPayments();
    f.text_key = c.key;
    std::string bytes;
    WriteError error;
    ASSERT_TRUE(Build(f, &bytes, &error));
    EXPECT_EQ(c.kind, bytes.substr(5, 2));
    EXPECT_EQ(c.written, bytes.substr(128 + 44, 2));
  }
}

TEST(DtausWrite, RefusesWhatItWouldHaveToCut) {
  struct Case { const char* name; void (*change)(File*); WriteError error; };
  const Case kCases[] = {
      {"short sender code", [](File* f) { f->sender_bank_code = "1605000"; }, WriteError::kBadBankCode},
      {"long payee code", [](File* f) { f->payments[0].bank_code = "333344445"; }, WriteError::kBadBankCode},
      {"eleven-digit account", [](File* f) { f->payments[1].account = "12345678901"; }, WriteError::kBadAccount},
      {"negative amount", [](File* f) { f->payments[1].cents = -1; }, WriteError::kBadAmount},
      {"zero amount, which no reader takes back", [](File* f) { f->payments[0].cents = 0; }, WriteError::kBadAmount},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    File f = TwoPayments();
    c.change(&f);
    std::string bytes;
    WriteError error;
    EXPECT_FALSE(Build(f, &bytes, &error));
    EXPECT_EQ(c.error, error);
  }
}

TEST(DtausRead, RoundTrip) {
  std::string bytes;
  WriteError werror;
  ASSERT_TRUE(Build(TwoPayments(), &bytes, &werror));
  File f;
  ReadError error;
  ASSERT_TRUE(Parse(bytes, &f, &error));
  EXPECT_EQ("16050000", f.sender_bank_code);
  EXPECT_EQ("3503007767", f.sender_account);
  EXPECT_EQ("SENDER GMBH", f.sender_name);
  EXPECT_EQ("150110", f.date_ddmmyy);
  EXPECT_EQ("51", f.text_key);
  ASSERT_EQ(2u, f.payments.size());
  // The values come back as the file holds them: accounts filled to ten digits, letters in
  // capitals, umlauts replaced. purpose1 keeps its trailing blanks up to 27 characters, so
  // purpose2 can be joined to it without losing a blank at the cut.
  EXPECT_EQ("0013579000", f.payments[0].account);
  EXPECT_EQ("FRANZ MULLER", f.payments[0].name);
  EXPECT_EQ("MIETE JANUAR               ", f.payments[0].purpose1);
  EXPECT_EQ("", f.payments[0].purpose2);
  EXPECT_EQ(100, f.payments[0].cents);
  EXPECT_EQ("0000000099", f.payments[1].account);
  EXPECT_EQ("ZEILE ZWEI", f.payments[1].purpose2);
  EXPECT_EQ(250, f.payments[1].cents);
}

// Damages a good file and expects the read to fail as a whole.
TEST(DtausRead, RejectsDamage) {
  std::string good;
  WriteError werror;
  ASSERT_TRUE(Build(TwoPayments(), &good, &werror));
  struct Case { const char* name; void (*damage)(std::string*); ReadError error; };
  // Sixteen extensions come with the matching length 187 + 29 * 16 = 651, so only the limit of
  // fifteen is broken. The unknown text key goes into both C records, since a change in one would
  // make the keys mixed. 2147483648 is one more than a signed 32-bit number holds. Zeroing the
  // Euro amount leaves both amounts zero, because the DM field of a Euro file is zero already.
  // Each control case changes the last digit of its field.
  const Case kCases[] = {
      {"cut in the A record", [](std::string* b) { b->resize(100); }, ReadError::kShortFile},
      {"cut in a C record", [](std::string* b) { b->resize(500); }, ReadError::kShortFile},
      {"no E record", [](std::string* b) { b->resize(640); }, ReadError::kShortFile},
      {"no Euro flag", [](std::string* b) { (*b)[127] = ' '; }, ReadError::kNotEuro},
      {"A record type", [](std::string* b) { (*b)[4] = 'X'; }, ReadError::kBadRecord},
      {"C record type", [](std::string* b) { (*b)[384 + 4] = 'X'; }, ReadError::kBadRecord},
      {"E record type", [](std::string* b) { (*b)[640 + 0] = '9'; }, ReadError::kBadRecord},
      {"C length against extensions", [](std::string* b) { b->replace(128, 4, "0216"); }, ReadError::kBadRecord},
      {"C length not a number", [](std::string* b) { b->replace(128, 4, "01x7"); }, ReadError::kBadRecord},
      {"sixteen extensions", [](std::string* b) { b->replace(128, 4, "0651"); b->replace(128 + 185, 2, "16"); },
       ReadError::kBadRecord},
      {"mixed text keys", [](std::string* b) { b->replace(384 + 44, 2, "05"); }, ReadError::kMixedTextKeys},
      {"unknown text key", [](std::string* b) { b->replace(128 + 44, 2, "77"); b->replace(384 + 44, 2, "77"); },
       ReadError::kBadTextKey},
      {"letter in amount", [](std::string* b) { (*b)[128 + 85] = 'O'; }, ReadError::kBadAmount},
      {"amount above 32 bits", [](std::string* b) { b->replace(128 + 79, 11, "02147483648"); }, ReadError::kBadAmount},
      {"both amounts zero", [](std::string* b) { b->replace(128 + 79, 11, "00000000000"); }, ReadError::kBadAmount},
      {"count", [](std::string* b) { (*b)[640 + 16] = '3'; }, ReadError::kControlMismatch},
      {"account sum", [](std::string* b) { (*b)[640 + 46] = '1'; }, ReadError::kControlMismatch},
      {"bank code sum", [](std::string* b) { (*b)[640 + 63] = '9'; }, ReadError::kControlMismatch},
      {"Euro sum", [](std::string* b) { (*b)[640 + 76] = '1'; }, ReadError::kControlMismatch},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(&bytes);
    File f;
    ReadError error;
    EXPECT_FALSE(Parse(bytes, &f, &error));
    EXPECT_EQ(c.error, error);
    EXPECT_TRUE(f.payments.empty());
  }
}

TEST(DtausRead, DmAmountWhenEuroIsZero) {
  std::string bytes;
  WriteError werror;
  File one = TwoPayments();
  // With one payment the E record moves up to 384.
  one.payments.resize(1);
  ASSERT_TRUE(Build(one, &bytes, &werror));
  // The Euro field becomes zero and the DM field 1234, while the Euro flag in the A record stays:
  // the reader picks the DM amount payment by payment, not by the file's flag.
  bytes.replace(128 + 79, 11, "00000000000");
  bytes.replace(128 + 50, 11, "00000001234");
  bytes.replace(384 + 64, 13, "0000000000000");  // the E record's Euro sum counts Euro fields only
  File f;
  ReadError error;
  ASSERT_TRUE(Parse(bytes, &f, &error));
  EXPECT_EQ(1234, f.payments[0].cents);
}

TEST(DtausRead, ExtensionBlocks) {
  // A payment with fifteen extension parts takes six blocks; the next record follows them.
  std::string bytes;
  WriteError werror;
  ASSERT_TRUE(Build(TwoPayments(), &bytes, &werror));
  // 187 + 29 * 15 = 622 is the length that goes with fifteen parts. The first 256 bytes hold two
  // of them; the other thirteen need four more blocks, which stay blank here.
  std::string c1 = bytes.substr(128, 256);
  c1.replace(0, 4, "0622");
  c1.replace(185, 2, "15");
  c1.replace(187, 31, "02ZEILE ZWEI                 02");
  std::string ext(4 * 128, ' ');
  // Accounts, bank codes and amounts are unchanged, so the E record still matches. The second
  // payment's 250 cents show that reading went on at the right block.
  std::string big = bytes.substr(0, 128) + c1 + ext + bytes.substr(384);
  File f;
  ReadError error;
  ASSERT_TRUE(Parse(big, &f, &error)) << static_cast<int>(error);
  ASSERT_EQ(2u, f.payments.size());
  EXPECT_EQ("ZEILE ZWEI", f.payments[0].purpose2);
  EXPECT_EQ(250, f.payments[1].cents);
}

TEST(DtausRead, RealFiles) {
  SKIP_WITHOUT_TESTDATA();
  struct Case { const char* file; bool ok; size_t payments; };
  const Case kCases[] = {
      {"tests/DTATest/testParserTimestamp_teststring1.dta", true, 2},
      {"tests/DTATest/testParserBasicCredit_teststring1.dta", true, 2},
      {"tests/DTATest/testParserBasicDebit_teststring1.dta", true, 2},
      {"tests/DTATest/testParserBasicCreditBankFile_teststring1.dta", true, 2},
      {"tests/DTATest/testParserBasicDebitBankFile_teststring1.dta", true, 2},
      {"tests/DTATest/testContent_expected1.dta", true, 2},
      {"tests/DTATest/testSetExec_date_expected1.dta", true, 2},
      {"tests/DTATest/testParseExec_Date_teststring1.dta", true, 2},
      {"docs/examples/show_dta/get_format_dtafilestring1.dta", true, 2},
      {"tests/DTATest/testParserCExtensions_purpose_Fail_teststring1.dta", true, 1},
      {"tests/DTATest/testParserCExtensions_sender_Fail_teststring1.dta", true, 1},
      {"tests/DTATest/testParserCExtensions_receiver_Fail_teststring1.dta", true, 1},
      {"tests/DTATest/testParserInvalidExtensionType_teststring1.dta", true, 1},
      {"tests/DTATest/testParserBasicInvalidType_teststring1.dta", true, 2},
      {"tests/DTATest/testParserInvalidDebitTransactions_teststring1.dta", true, 2},
      {"tests/DTATest/testParserSkipInvalidCRecord_teststring1.dta", true, 2},
      {"tests/DTATest/testParserWrongLength_teststring1.dta", true, 2},
      // Checks that the format leaves to the bank: a digit in a reserved field of the E
      // record, the order kind against the text key, the kind of extension parts, a
      // sender bank code of the C record that nobody reads.
      {"tests/DTATest/testParserInvalidERecord_teststring1.dta", true, 1},
      {"tests/DTATest/testParserCExtensions_16_Fail_teststring1.dta", false, 0},
      {"tests/DTATest/testParserInvalidRecordLengthC_teststring1.dta", false, 0},
      {"tests/DTATest/testParserInvalidRecordLengthE_teststring1.dta", false, 0},
      {"tests/DTATest/testParserInvalidRecordLengthNonNumeric_teststring1.dta", false, 0},
      {"tests/DTATest/testParserInvalidCreditTransactions_teststring1.dta", false, 0},  // keys 04 and 05
      {"tests/DTATest/testParserWrongCType_teststring1.dta", false, 0},
      {"tests/DTATest/testParserWrongCLength_teststring1.dta", false, 0},
      {"tests/DTATest/testParserWrongCheckCount_teststring1.dta", false, 0},
      {"tests/DTATest/testParserWrongCheckAccounts_teststring1.dta", false, 0},
      {"tests/DTATest/testParserWrongCheckBLZs_teststring1.dta", false, 0},
      {"tests/DTATest/testParserWrongCheckAmounts_teststring1.dta", false, 0},
      {"tests/DTATest/testParser8BitString_teststring1.dta", false, 0},
      {"docs/examples/show_dta/get_format_dtafilestring2.dta", false, 0},  // C record length 0188
      {"docs/examples/show_dta/get_format_dtafilestring3.dta", false, 0},  // a foreign-payments file
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = testsupport::ReadTestData(std::string("dtaus/") + c.file);
    // Without this, an empty read would pass for one of the expected rejections.
    ASSERT_FALSE(bytes.empty());
    File f;
    ReadError error;
    EXPECT_EQ(c.ok, Parse(bytes, &f, &error)) << "error " << static_cast<int>(error);
    if (c.ok && c.payments) {
      EXPECT_EQ(c.payments, f.payments.size());
    }
  }
}

TEST(DtausRead, TimestampFileValues) {
  SKIP_WITHOUT_TESTDATA();
  File f;
  ReadError error;
  ASSERT_TRUE(Parse(testsupport::ReadTestData("dtaus/tests/DTATest/testParserTimestamp_teststring1.dta"), &f, &error));
  EXPECT_EQ("SENDERS NAME", f.sender_name);
  EXPECT_EQ("16050000", f.sender_bank_code);
  EXPECT_EQ("3503007767", f.sender_account);
  EXPECT_EQ("300810", f.date_ddmmyy);
  ASSERT_EQ(2u, f.payments.size());
  // Added in 64 bits, as two 32-bit amounts could overflow.
  EXPECT_EQ(155646, int64_t{f.payments[0].cents} + f.payments[1].cents);
  EXPECT_EQ("33334444", f.payments[0].bank_code);
  EXPECT_EQ("0013579000", f.payments[0].account);
}

}  // namespace
}  // namespace banking::dtaus
