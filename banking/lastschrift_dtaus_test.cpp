/*
 * Pins the stored form of a debit item, its reference prefix, the file names and the DTAUS and
 * line formats to literal expected bytes. Most document tests start from one sample of two debits,
 * 12.50 and 0.07 euro, so the sum 1257 cents recurs in the trailer records and lines. Output is
 * checked in memory first, then written to a temporary folder and read into a fresh document,
 * which shows what a round trip changes: upper case, padding and cut text. Offsets in the
 * expectations count from zero within a record or line.
 */
#include "banking/lastschrift_dtaus.h"

#include <gtest/gtest.h>

#include "banking/dtaus_datei.h"
#include "banking/payment_test_support.h"
#include "platform/clock.h"
#include "tests/support/testdata.h"

namespace banking {
namespace {

// The text goes through SetText and is therefore cut at 42 characters; a test that needs up to 48
// has to call SetTextLong on the result. Bank code and account are the same for each item, so
// tests that sum them set their own.
CLastschrift Debit(const char* name, int32_t kind, int32_t sub_kind, int32_t nummer, double euro, const char* text) {
  CLastschrift l;
  l.GetBankVerbindung().SetBlz("33334444");
  l.GetBankVerbindung().SetKonto("13579000");
  l.GetBankVerbindung().SetInhaber(name);
  l.SetKind(kind);
  l.SetSubKind(sub_kind);
  l.SetNummer(nummer);
  l.SetAmount(euro);
  l.SetText(text);
  return l;
}

// The ASSERT macros need a void function and on failure leave just this helper, not the calling
// test, so a failed AddItem shows up as further failures in the caller. The debits are named
// variables because AddItem takes a non-const reference. The first has kind 2 and gets the prefix
// "APK157 "; the second has kind 0 and stays bare.
void FillSample(CLastschriftDatei* d) {
  d->GetSender().SetBlz("16050000");
  d->GetSender().SetKonto("3503007767");
  d->GetSender().SetInhaber("Verein e.V.");
  d->SetSenderId("VEREIN01");
  d->SetDate(store::CDatum(14, 12, 2026));
  CLastschrift a = Debit("Franz M\xFCller", 2, 1, 57, 12.5, "Beitrag 2026 Dezember");
  CLastschrift b = Debit("Erika", 0, 0, 0, 0.07, "Spende");
  ASSERT_TRUE(d->AddItem(a));
  ASSERT_TRUE(d->AddItem(b));
}

TEST(Lastschrift, SerialisedLayout) {
  CLastschrift l = Debit("A", 3, 4, 9, 12.34, "Text");
  const std::string b = StoredBytes(l);
  ASSERT_EQ(CLastschrift::kRecordSize, b.size());
  EXPECT_EQ(9, Le32(b, 1));
  EXPECT_EQ("33334444", b.substr(9, 8));
  EXPECT_EQ(3, b[91]);
  EXPECT_EQ(4, b[92]);
  // The amount is a double in memory but is stored as whole cents in four bytes: 12.34 becomes
  // 1234 at offset 93, and the text follows at 97. The 50 bytes of text end at 147, the record
  // size.
  EXPECT_EQ(1234, Le32(b, 93));
  // The explicit length 5 keeps the terminating zero in the comparison; without it the string
  // would end after "Text".
  EXPECT_EQ(std::string("Text\0", 5), b.substr(97, 5));
  CLastschrift back;
  LoadBytes(back, b);
  EXPECT_EQ(b, StoredBytes(back));
  EXPECT_DOUBLE_EQ(12.34, back.GetAmount());
}

TEST(Lastschrift, KindLetters) {
  const char* letters = "AKVBTXP";
  for (int32_t kind = 1; kind <= 7; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(letters[kind - 1], CLastschrift::LetterFromKind(kind));
    EXPECT_EQ(kind, CLastschrift::KindFromLetter(letters[kind - 1]));
  }
  EXPECT_EQ(' ', CLastschrift::LetterFromKind(0));
  EXPECT_EQ(' ', CLastschrift::LetterFromKind(8));
  EXPECT_EQ(0, CLastschrift::KindFromLetter('Z'));
  EXPECT_EQ(0, CLastschrift::KindFromLetter(' '));
}

TEST(Lastschrift, PrefixedText) {
  EXPECT_EQ("APK157 Beitrag", Debit("x", 2, 1, 57, 1, "Beitrag").GetPrefixedText());
  // Kind 7 gives the letter P, sub-kind 0 the first digit, and the negative number is written as
  // the second 0.
  EXPECT_EQ("APP00 Beitrag", Debit("x", 7, 0, -5, 1, "Beitrag").GetPrefixedText());
  EXPECT_EQ("Beitrag", Debit("x", 0, 1, 57, 1, "Beitrag").GetPrefixedText());
  EXPECT_EQ("Beitrag", Debit("x", 8, 1, 57, 1, "Beitrag").GetPrefixedText());
  CLastschrift long_one = Debit("x", 1, 2, 123456, 1, "");
  // The prefix "APA2123456 " takes 11 characters, so with 48 of text the result would have 59. The
  // cut to 54 drops the last five y and leaves 43.
  long_one.SetTextLong(std::string(48, 'y'));
  const std::string prefixed = long_one.GetPrefixedText();
  EXPECT_EQ(54u, prefixed.size());
  EXPECT_EQ("APA2123456 " + std::string(43, 'y'), prefixed);
}

// A recognised prefix is removed together with whatever stands before it, as "Ref " shows. A
// rejected one leaves the text untouched and kind, sub-kind and number at 0. The number may be
// missing: "APA4 x" has exactly the four characters required after "AP" and yields number 0, while
// "APA4 " has three and is kept as text.
TEST(Lastschrift, PrefixRecognition) {
  struct Case { const char* text; int32_t kind, sub_kind, nummer; const char* left; };
  const Case kCases[] = {
      {"APK157 Beitrag", 2, 1, 57, "Beitrag"},
      {"Ref apk157 klein", 2, 1, 57, "klein"},  // found in the upper-case copy, text keeps its case
      {"APZ1 Rest", 0, 1, 0, "Rest"},           // an unknown letter is kind 0
      {"APA4 x", 1, 4, 0, "x"},
      {"APA4 ", 0, 0, 0, "APA4 "},
      {"APK9 Rest", 0, 0, 0, "APK9 Rest"},      // sub-kind out of range
      {"Miete Dezember", 0, 0, 0, "Miete Dezember"},
      {"Text AP", 0, 0, 0, "Text AP"},
      {"xAPK1", 0, 0, 0, "xAPK1"},              // fewer than four characters after "AP"
      {"APK199999999999 Rest", 0, 0, 0, "APK199999999999 Rest"},  // number beyond 32 bits
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    dtaus::Payment p;
    p.purpose1 = c.text;
    p.cents = 1;
    CLastschrift l;
    l.ParseCRecord(p);
    EXPECT_EQ(c.kind, l.GetKind());
    EXPECT_EQ(c.sub_kind, l.GetSubKind());
    EXPECT_EQ(c.nummer, l.GetNummer());
    EXPECT_EQ(c.left, l.GetText());
  }
}

TEST(Lastschrift, TextLimits) {
  const std::string sixty(60, 'x');
  dtaus::Payment p;
  // Two full purpose lines give 27 + 27 = 54 characters, more than either text limit, so the
  // resulting length tells which limit was applied.
  p.purpose1 = sixty.substr(0, 27);
  p.purpose2 = sixty.substr(0, 27);
  CLastschrift l;
  l.ParseCRecord(p);  // no prefix: the long form
  EXPECT_EQ(48u, l.GetText().size());
  p.purpose1 = std::string(27, 'x');
  // The joined text has 27 + 22 = 49 characters with "AP" at offset 45 and two characters after
  // it. Finding "AP" selects the 42-character limit even though the prefix is then rejected.
  p.purpose2 = std::string(18, 'x') + "APK1";
  l.ParseCRecord(p);  // "AP" with too little after it
  EXPECT_EQ(42u, l.GetText().size());
  l.SetText(sixty);
  EXPECT_EQ(42u, l.GetText().size());
  l.SetTextLong(sixty);
  EXPECT_EQ(48u, l.GetText().size());
}

TEST(LastschriftDatei, FileNames) {
  // The name is made of digit 3, day 14, month 12, year 2026, hour 12 and minute 05. Without the
  // extension that is 20 characters, the least ParseFileName accepts.
  const std::string name = CLastschriftDatei::MakeFileName(store::CDatum(14, 12, 2026), store::CUhrzeit(12, 5), 3);
  EXPECT_EQ("DTAUS0_3141220261205.dat", name);
  CLastschriftDatei d;
  ASSERT_TRUE(d.ParseFileName(name));
  EXPECT_EQ(3, d.GetSequenceDigit());
  EXPECT_EQ(store::CDatum(14, 12, 2026), d.GetDate());
  EXPECT_EQ(store::CUhrzeit(12, 5), d.GetTime());

  struct Case { const char* name; bool ok; };
  // The accepted names mark the edges: digits 0 and 4, years 1990 and 2100, times 00:00 and 23:59.
  // The rejected ones each break one part: digit 5, year 1989, 19 characters, day 00, month 13,
  // hour 24, minute 60, a blank and a letter among the digits.
  constexpr Case kCases[] = {
      {"DTAUS0_0010119900000", true},  {"DTAUS0_4311221002359", true}, {"DTAUS0_5141220261205.dat", false},
      {"DTAUS0_3141219891205.dat", false}, {"DTAUS0_314122026120", false}, {"DTAUS0_3001220261205", false},
      {"DTAUS0_3141320261205", false}, {"DTAUS0_3141220262405", false}, {"DTAUS0_3141220261260", false},
      {"DTAUS0_3 41220261205", false}, {"DTAUS0_314122026120x", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CLastschriftDatei e;
    // None of the rejected names carries digit 1, so a parser that stored the digit before finding
    // a later error would be noticed.
    e.SetSequenceDigit(1);
    EXPECT_EQ(c.ok, e.ParseFileName(c.name));
    if (!c.ok) {
      EXPECT_EQ(1, e.GetSequenceDigit());
    }
  }
}

TEST(LastschriftDatei, DtausEuroAndDm) {
  // The currency decides which of two columns is filled; the other must hold zeros. Euro amounts
  // stand at 79 of a C record and their sum at 64 of the E record, DM amounts at 50 and their sum
  // at 17.
  struct Case { const char* currency; char flag; size_t sum_at, zeros_at; size_t amount_at; };
  constexpr Case kCases[] = {{"EUR", '1', 64, 17, 79}, {"DEM", ' ', 17, 64, 50}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.currency);
    PaymentTestFolder folder;
    CLastschriftDatei d;
    FillSample(&d);
    d.SetCurrency(c.currency);
    std::string bytes;
    ASSERT_TRUE(d.WriteRecords(&bytes));
    // One A record of 128 bytes, two C records of 256 each and an E record of 128, which therefore
    // starts at 640.
    ASSERT_EQ(128u + 2 * 256 + 128, bytes.size());
    EXPECT_EQ("LK", bytes.substr(5, 2));
    EXPECT_EQ(c.flag, bytes[127]);
    const std::string c1 = bytes.substr(128, 256);
    EXPECT_EQ("0216", c1.substr(0, 4));  // "APK157 BEITRAG 2026 DEZEMBER" has 28 characters
    EXPECT_EQ("0102R ", c1.substr(185, 6));
    EXPECT_EQ("05", c1.substr(44, 2));
    EXPECT_EQ("00000001250", c1.substr(c.amount_at, 11));
    EXPECT_EQ("00000000000", c1.substr(c.amount_at == 79 ? 50 : 79, 11));
    EXPECT_EQ(c.flag, c1[182]);
    EXPECT_EQ("0000000001257", bytes.substr(640 + c.sum_at, 13));
    EXPECT_EQ("0000000000000", bytes.substr(640 + c.zeros_at, 13));

    // This name is too short to be parsed for a date, so the date expected below comes from the A
    // record.
    const std::string path = folder.ProgramFile("lastschrift.dta");
    ASSERT_TRUE(d.WriteDtaus(path));
    CLastschriftDatei back;
    ASSERT_TRUE(back.ReadDtaus(path));
    EXPECT_EQ(c.currency, back.GetCurrency());
    EXPECT_EQ("05", back.GetTextKey());
    EXPECT_EQ(store::CDatum(14, 12, 2026), back.GetDate());
    ASSERT_EQ(2, back.GetCount());
    CLastschrift item;
    ASSERT_TRUE(back.GetItem(0, item));
    EXPECT_EQ(2, item.GetKind());
    EXPECT_EQ(1, item.GetSubKind());
    EXPECT_EQ(57, item.GetNummer());
    EXPECT_EQ("BEITRAG 2026 DEZEMBER", item.GetText());
    EXPECT_DOUBLE_EQ(12.5, item.GetAmount());
    ASSERT_TRUE(back.GetItem(1, item));
    EXPECT_DOUBLE_EQ(0.07, item.GetAmount());
    EXPECT_EQ("SPENDE                     ", item.GetText());  // line 1 keeps its trailing blanks
  }
}

TEST(LastschriftDatei, LongPrefixedTextTakesSecondLine) {
  CLastschriftDatei d;
  FillSample(&d);
  CLastschrift item;
  // The stored item is loaded first so that kind, sub-kind and number survive the change of text;
  // they produce the "APK157 " that pushes the text into the second line.
  ASSERT_TRUE(d.GetItem(0, item));
  item.SetText("Mitgliedsbeitrag Dezember 2026");  // 7 + 30 characters with the prefix
  ASSERT_TRUE(d.SetItem(0, item));
  std::string bytes;
  ASSERT_TRUE(d.WriteRecords(&bytes));
  const std::string c1 = bytes.substr(128, 256);
  EXPECT_EQ("0216", c1.substr(0, 4));
  EXPECT_EQ("APK157 MITGLIEDSBEITRAG DEZ", c1.substr(155, 27));
  EXPECT_EQ("0102EMBER 2026", c1.substr(185, 14));
}

TEST(LastschriftDatei, FileNameDateWinsOverTheHeaderDate) {
  PaymentTestFolder folder;
  CLastschriftDatei d;
  FillSample(&d);
  // The name reads as digit 2, 01.12.2025, 10:30, whereas the header written into the file carries
  // the sample's 14.12.2026.
  const std::string named = folder.ProgramFile("DTAUS0_2011220251030.dat");
  ASSERT_TRUE(d.WriteDtaus(named));
  CLastschriftDatei back;
  ASSERT_TRUE(back.ReadDtaus(named));
  EXPECT_EQ(store::CDatum(1, 12, 2025), back.GetDate());
  EXPECT_EQ(store::CUhrzeit(10, 30), back.GetTime());
  EXPECT_EQ(2, back.GetSequenceDigit());
}

TEST(LastschriftDatei, RealDebitFile) {
  SKIP_WITHOUT_TESTDATA();
  CLastschriftDatei d;
  ASSERT_TRUE(
      d.ReadDtaus((testsupport::TestDataDir() / "dtaus/tests/DTATest/testParserBasicDebit_teststring1.dta").string()));
  // Reset sets the text key to "05", so "04" proves that the key is taken from the file.
  EXPECT_EQ("04", d.GetTextKey());
  EXPECT_EQ("EUR", d.GetCurrency());
  EXPECT_EQ("0000000155646", d.GetAmountSum());
  CLastschrift item;
  ASSERT_TRUE(d.GetItem(0, item));
  EXPECT_DOUBLE_EQ(1234.56, item.GetAmount());
  EXPECT_EQ("TEST-VERWENDUNGSZWECK      ", item.GetText());
  // When the control sums disagree the read fails and no item that was already parsed remains in
  // the document.
  CLastschriftDatei broken;
  EXPECT_FALSE(broken.ReadDtaus(
      (testsupport::TestDataDir() / "dtaus/tests/DTATest/testParserWrongCheckAmounts_teststring1.dta").string()));
  EXPECT_EQ(0, broken.GetCount());
}

TEST(LastschriftDatei, LineFileGolden) {
  PaymentTestFolder folder;
  CLastschriftDatei d;
  FillSample(&d);
  d.SetMode(CLastschriftDatei::kModeLines);
  // The mode also sets the width of the amount sum: 10 characters here, 13 in DTAUS mode.
  EXPECT_EQ("0000001257", d.GetAmountSum());
  std::string bytes;
  ASSERT_TRUE(d.BuildLines(&bytes));
  ASSERT_EQ(6u * 164, bytes.size());
  const auto line = [&](int i) { return bytes.substr(static_cast<size_t>(i) * 164, 162); };
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("\r\n", bytes.substr(static_cast<size_t>(i) * 164 + 162, 2));
    EXPECT_EQ("80VEREIN01 000", line(i).substr(2, 14));
  }
  const std::string blanks(162, ' ');
  // Padding to the full 162 characters means the columns after the last expected value must be
  // blank too.
  const auto expect = [&](int i, std::string expected) {
    SCOPED_TRACE(i);
    expected.resize(162, ' ');
    EXPECT_EQ(expected, line(i));
  };
  expect(0, "5180VEREIN01 000141226      VEREIN E.V." + std::string(29, ' ') + std::string(20, ' ') + "16050000");
  expect(1, "5380VEREIN01 000141226141226VEREIN E.V." + std::string(29, ' ') + "0016050000" "3503007767" +
                std::string(8, ' ') + "01");
  // Number in 12 digits, name in 40 columns, then bank code, account and amount in 10 digits each.
  // The text column takes 27 characters, so the R of DEZEMBER is missing, here and after reading
  // back. The u umlaut becomes a plain U.
  expect(2, "5680VEREIN01 000000000000057FRANZ MULLER" + std::string(28, ' ') + "0033334444" "0013579000" +
                "0000001250" + std::string(16, ' ') + "APK157 BEITRAG 2026 DEZEMBE");
  expect(3, "5680VEREIN01 000000000000000ERIKA" + std::string(35, ' ') + "0033334444" "0013579000" +
                "0000000007" + std::string(16, ' ') + "SPENDE");
  // The 2 matches the two items and the 4 the lines above this one (51, 53 and two 56). In the 59
  // line the last number is 6, which equals the line count including that line itself.
  expect(4, "5880VEREIN01 000" + std::string(72, ' ') + "0000001257" + std::string(6, ' ') + "0000000002" +
                "0000000004");
  expect(5, "5980VEREIN01 000" + std::string(52, ' ') + "0001" + std::string(16, ' ') + "0000001257" +
                std::string(6, ' ') + "0000000002" + "0000000006");

  const std::string path = folder.ProgramFile("lastschrift.txt");
  ASSERT_TRUE(d.WriteDtaus(path));
  EXPECT_EQ(bytes, PaymentTestFolder::Read(path));
  CLastschriftDatei back;
  // ReadDtaus chooses the format by the mode before the reset puts it back to DTAUS, so the mode
  // has to be set again before each further line file.
  back.SetMode(CLastschriftDatei::kModeLines);
  ASSERT_TRUE(back.ReadDtaus(path));
  EXPECT_EQ(CLastschriftDatei::kModeDtaus, back.GetMode());  // reading resets the mode
  EXPECT_EQ("VEREIN01 ", back.GetSenderId());
  // The bank code keeps the ten digits of the 53 line. WriteRecords refuses a code of that length,
  // so it must be brought to eight digits before the document is written as DTAUS.
  EXPECT_EQ("0016050000", back.GetSender().GetBlz());
  EXPECT_EQ("3503007767", back.GetSender().GetKonto());
  EXPECT_EQ("VEREIN E.V.", back.GetSender().GetInhaber());
  EXPECT_EQ(store::CDatum(14, 12, 2026), back.GetDate());
  ASSERT_EQ(2, back.GetCount());
  CLastschrift item;
  ASSERT_TRUE(back.GetItem(0, item));
  EXPECT_EQ(2, item.GetKind());
  EXPECT_EQ(57, item.GetNummer());
  EXPECT_EQ("BEITRAG 2026 DEZEMBE", item.GetText());
  EXPECT_DOUBLE_EQ(12.5, item.GetAmount());
  EXPECT_EQ("FRANZ MULLER", item.GetBankVerbindung().GetInhaber());
}

TEST(LastschriftDatei, LineFileWithoutSenderLine) {
  PaymentTestFolder folder;
  std::string item = "5680ABC      000000000000001Erika";
  item.resize(68, ' ');
  item += "00333344440000000099000000050";
  const std::string path = folder.ProgramFile("ohne53.txt");
  // An unknown line is skipped, LF and CR LF endings may be mixed, and lines shorter than 162
  // characters are read as far as they go.
  PaymentTestFolder::Write(path, "irgendwas\n" + item + "\r\n59\n");
  CLastschriftDatei d;
  ASSERT_TRUE(d.ReadLines(path));
  ASSERT_EQ(1, d.GetCount());
  EXPECT_EQ("", d.GetSender().GetBlz());
  EXPECT_EQ("", d.GetSender().GetInhaber());
  // Without a 53 line the sender id becomes nine blanks, the width of its column; the "ABC" of the
  // 56 line is not used for it.
  EXPECT_EQ("         ", d.GetSenderId());
  EXPECT_TRUE(d.GetDate().IsEmpty());
  CLastschrift l;
  ASSERT_TRUE(d.GetItem(0, l));
  EXPECT_EQ("Erika", l.GetBankVerbindung().GetInhaber());
  EXPECT_EQ("0033334444", l.GetBankVerbindung().GetBlz());
  EXPECT_DOUBLE_EQ(0.5, l.GetAmount());
  EXPECT_FALSE(d.ReadLines(folder.ProgramFile("fehlt.txt")));
}

TEST(LastschriftDatei, WriteRefusesWhatItWouldCut) {
  // The changes are plain function pointers, which works because the lambdas capture nothing. Each
  // runs on a fresh sample, so a refusal is due to that one change.
  struct Case { const char* name; void (*change)(CLastschriftDatei*); bool dtaus_ok; bool lines_ok; };
  const Case kCases[] = {
      {"negative amount", [](CLastschriftDatei* d) {
         CLastschrift l;
         d->GetItem(0, l);
         l.SetAmount(-1.0);
         d->SetItem(0, l);
       }, false, false},
      {"zero amount", [](CLastschriftDatei* d) {
         CLastschrift l;
         d->GetItem(1, l);
         // The other debit keeps the total above zero, so it is the single zero amount that makes
         // the DTAUS form refuse.
         l.SetAmount(0.0);
         d->SetItem(1, l);
       }, false, true},
      {"ten-digit sender id", [](CLastschriftDatei* d) { d->SetSenderId("0123456789"); }, true, false},
      {"eleven-digit bank code", [](CLastschriftDatei* d) { d->GetSender().SetBlz("16050000123"); }, false, false},
      {"ten-digit bank code", [](CLastschriftDatei* d) { d->GetSender().SetBlz("0016050000"); }, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CLastschriftDatei d;
    FillSample(&d);
    c.change(&d);
    std::string bytes;
    EXPECT_EQ(c.dtaus_ok, d.WriteRecords(&bytes));
    EXPECT_EQ(c.lines_ok, d.BuildLines(&bytes));
  }
}

// Both DTAUS documents sum the same way: account numbers and bank codes by
// their digits only, whatever else the stored text holds.
TEST(LastschriftDatei, ControlSumsAgreeWithTheTransferFile) {
  CLastschriftDatei debits;
  CDtausDatei transfers;
  // By digits alone the bank codes are 10020030 + 33334444 + 1 = 43354475 and the accounts 1234 +
  // 99 + 0 = 1333; an empty account counts as 0.
  const char* const kRefs[][2] = {{"1002-0030", "12 34"}, {"33334444", "9x9"}, {"1", ""}};
  for (const auto& ref : kRefs) {
    CLastschrift l = Debit("A", 0, 0, 0, 1.25, "x");
    l.GetBankVerbindung().SetBlz(ref[0]);
    l.GetBankVerbindung().SetKonto(ref[1]);
    ASSERT_TRUE(debits.AddItem(l));
    CDtausItem t;
    t.GetBankVerbindung().SetBlz(ref[0]);
    t.GetBankVerbindung().SetKonto(ref[1]);
    // The transfer item takes cents where the debit item takes euros, so 125 here equals 1.25
    // above.
    t.SetAmount(125);
    ASSERT_TRUE(transfers.AddItem(t));
  }
  EXPECT_EQ("00000000043354475", debits.GetBankCodeSum());
  EXPECT_EQ("00000000000001333", debits.GetAccountSum());
  EXPECT_EQ("0000000000375", debits.GetAmountSum());
  // The literal sums above come first because comparing the two documents alone would also pass if
  // both went wrong in the same way.
  EXPECT_EQ(transfers.GetBankCodeSum(), debits.GetBankCodeSum());
  EXPECT_EQ(transfers.GetAccountSum(), debits.GetAccountSum());
  EXPECT_EQ(transfers.GetAmountSum(), debits.GetAmountSum());
}

}  // namespace
}  // namespace banking
