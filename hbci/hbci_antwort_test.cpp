/*
 * Checks the reading of bank answers on messages built by hand. Wrap puts inner segments into an
 * envelope, the fixture supplies a variable store with the inputs a job would have set, and the
 * tests compare the variables that come out. Several tests send more than one answer through the
 * same store, since what an earlier answer leaves behind is part of what is checked. Amounts are
 * also tested on their own, without an answer around them.
 */
#include "hbci/hbci_antwort.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "hbci/protocol_log.h"
#include "tests/support/testdata.h"

namespace {

// An answer as a bank sends it: the inner segments inside HNVSD.
std::string Wrap(const std::string& inner, const std::string& dialog = "DLG1") {
  // The length before the inner message is counted from inner itself, so inner may hold quotes and
  // plus signs as they are. dialog goes in unchanged and must come escaped, as "D?+7". HNVSK and
  // HNVSD have to be the second and third segment, where Unpack expects them.
  return "HNHBK:1:3+000000000000+300+" + dialog + "+1'HNVSK:998:3+PIN:1+998+1+2::SYS+1:20260115:093000+2:2:13:@8@" +
         std::string(8, '\0') + ":5:1+280:12030000:U:V:0:0+0'HNVSD:999:1+@" + std::to_string(inner.size()) + "@" +
         inner + "'HNHBS:5:1+1'";
}

class AntwortTest : public ::testing::Test {
 protected:
  // Parse logs what it reads, so the log goes to a scratch directory. 999 is the procedure in use,
  // "0" means that no system ID is known yet, and 3 is the segment number that HISAL, HIKAZ and
  // the HIRMS with the continuation point must refer to.
  void SetUp() override {
    hbci::SetProtocolPath((dir_.path() / "protokoll.txt").string());
    vars_.Get("itan").SetInt(999);
    vars_.Get("kundensystemid").SetText("0");
    vars_.Get("hksal").SetInt(3);
    vars_.Get("hkkaz").SetInt(3);
  }
  void TearDown() override { hbci::SetProtocolPath(""); }

  bool Parse(const std::string& answer, std::function<bool()> cancelled = {}) {
    CMemStream stream(answer);
    CHbciSegmentListe list;
    return CHbciAntwort(std::move(cancelled)).Parse(stream, list, vars_);
  }
  std::string V(const char* name) { return vars_.Find(name).Value(); }

  testsupport::ScratchDir dir_;
  CHbciVariablen vars_;
};

}  // namespace

TEST_F(AntwortTest, UnpackTakesTheEnvelopeApart) {
  const std::string inner = "HIRMG:2:2+0010::Nachricht entgegengenommen.'";
  CMemStream answer(Wrap(inner, "D?+7"));
  CMemStream out;
  ASSERT_TRUE(CHbciAntwort().Unpack(answer, out, vars_));
  EXPECT_EQ(inner, out.Bytes());
  EXPECT_EQ("D+7", V("dialogid"));
}

TEST_F(AntwortTest, AnswerWithoutEnvelopeButWithHirmgIsTakenWhole) {
  const std::string bytes = "HNHBK:1:3+000000000100+300+0+1'HIRMG:2:2+9800::Dialog abgebrochen.'HNHBS:3:1+1'";
  CMemStream answer(bytes);
  CMemStream out;
  ASSERT_TRUE(CHbciAntwort().Unpack(answer, out, vars_));
  EXPECT_EQ(bytes, out.Bytes());
  // The same bytes now pass the whole of Parse. 9800 is an error code, so HIRMG's own group
  // becomes the line "hirms0" although no HIRMS follows.
  ASSERT_TRUE(Parse(bytes));
  EXPECT_EQ("9800,Dialog abgebrochen.", V("hirmg"));
  EXPECT_EQ("1", V("hirmscount"));
  EXPECT_EQ("9800,Dialog abgebrochen.", V("hirms0"));
}

TEST_F(AntwortTest, BrokenAnswersAreNotRead) {
  const std::string ok = "HIRMG:2:2+0010::ok'";
  std::string many;
  // Together with the HIRMG put in front of them these are more than kMaxSegments, inside the
  // envelope and bare alike.
  for (int32_t i = 0; i < CHbciSegmentReader::kMaxSegments; ++i) many += "A:1:1+'";
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The case with HNVSK but no HNVSD also has a HIRMG, which must not let it pass as an answer
  // without envelope. Cutting 20 bytes removes the 13 after the inner message and 7 of its own, so
  // HNVSD announces more bytes than follow.
  const Case cases[] = {
      {"empty", ""},
      {"html page", "<html><body>502 Bad Gateway</body></html>"},
      {"no HNHBK first", "HIRMG:2:2+0010::ok'"},
      {"HNVSK without HNVSD", "HNHBK:1:3+0+300+0+1'HNVSK:998:3+x'HIRMG:2:2+0010::ok'"},
      {"no HIRMG inside", Wrap("HIRMS:2:2+0010::ok'")},
      {"binary length past the end", Wrap(ok).substr(0, Wrap(ok).size() - 20)},
      {"more segments than a message holds", Wrap(ok + many)},
      {"the same without envelope", "HNHBK:1:3+0+300+0+1'" + ok + many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Parse(c.bytes));
  }
}

// The cancel is asked while the envelope is read, before the answer is logged
// and while its segments are read; a yes at any of them reads nothing.
TEST_F(AntwortTest, ACancelledAnswerIsNotRead) {
  const std::string answer = Wrap("HIRMG:2:2+0010::ok'");
  // Parse asks three times for so short an answer: question 0 comes from Unpack's reader, 1 from
  // Parse itself and 2 from the reader of the inner segments. -1 matches no question, so that
  // round runs to its end.
  for (int yes_at : {0, 1, 2, -1}) {
    SCOPED_TRACE(yes_at);
    vars_.Get("hirmg").SetText("");
    int asked = 0;
    EXPECT_EQ(yes_at < 0, Parse(answer, [&asked, yes_at] { return asked++ == yes_at; }));
    EXPECT_EQ(yes_at < 0 ? "0010,ok" : "", V("hirmg"));
    EXPECT_EQ(yes_at < 0 ? 3 : yes_at + 1, asked);
  }
}

// The error lines run on from HIRMG's two groups to the two of HIRMS, which makes four. Code 42 is
// filled up to "0042", and "?:" in the address comes back as a plain colon instead of splitting
// the element.
TEST_F(AntwortTest, ReturnCodesAndErrorLines) {
  ASSERT_TRUE(Parse(Wrap("HIRMG:2:2+9050::Teilweise fehlerhaft.+3905::Warnung'"
                         "HIRMS:3:2:3+9931::PIN gesperrt.+42::Kurz'"
                         "HIKOM:4:4:3+12030000:280+de+3:https?://other.example/fints'")));
  EXPECT_EQ("9050,Teilweise fehlerhaft.", V("hirmg"));
  EXPECT_EQ("4", V("hirmscount"));
  EXPECT_EQ("9050,Teilweise fehlerhaft.", V("hirms0"));
  EXPECT_EQ("3905,Warnung", V("hirms1"));
  EXPECT_EQ("9931,PIN gesperrt.", V("hirms2"));
  EXPECT_EQ("0042,Kurz", V("hirms3"));
  EXPECT_EQ("https://other.example/fints", V("hikom"));
}

// 3060 lies below 9000, so the HIKOM in the answer is left alone. kMissing tells more than an
// empty value: the variables were not even created.
TEST_F(AntwortTest, SuccessSetsNoErrorLinesAndNoServer) {
  ASSERT_TRUE(Parse(Wrap("HIRMG:2:2+3060::Warnungen.'HIKOM:3:4:3+12030000:280+de+3:https?://x'")));
  EXPECT_EQ("3060,Warnungen.", V("hirmg"));
  EXPECT_EQ(CHbciVariable::kMissing, vars_.Find("hirmscount").GetKind());
  EXPECT_EQ(CHbciVariable::kMissing, vars_.Find("hikom").GetKind());
}

// HIRMG offers 30 groups, of which 18 are read, and ten HIRMS offer 18 each. The cap of 99 leaves
// room for 81 of those 180: four full segments and nine groups of the fifth.
TEST_F(AntwortTest, AtMostNinetyNineErrorLines) {
  std::string hirmg = "HIRMG:2:2";
  for (int g = 0; g < 30; ++g) hirmg += "+9" + std::to_string(100 + g) + "::G";
  std::string inner = hirmg + "'";
  for (int s = 0; s < 10; ++s) {
    inner += "HIRMS:" + std::to_string(3 + s) + ":2";
    for (int g = 0; g < 18; ++g) inner += "+3" + std::to_string(100 + g) + "::S";
    inner += "'";
  }
  ASSERT_TRUE(Parse(Wrap(inner)));
  EXPECT_EQ("99", V("hirmscount"));
  EXPECT_EQ("9117,G", V("hirms17"));  // HIRMG gives its groups 2 to 19
  EXPECT_EQ("3100,S", V("hirms18"));
  EXPECT_EQ(CHbciVariable::kMissing, vars_.Find("hirms99").GetKind());
}

// The codes start at element 4, after the text. In the first answer 920 differs from "itan" and
// becomes "newitan", while 921 confirms the procedure in use.
TEST_F(AntwortTest, ProceduresOfferedIn3920) {
  vars_.Get("itan").SetInt(921);
  ASSERT_TRUE(Parse(Wrap("HIRMG:2:2+0010::ok'HIRMS:3:2+3920::Zugelassene Verfahren:920:921'")));
  EXPECT_EQ("1", V("921"));
  EXPECT_EQ("920", V("newitan"));

  vars_.Clear();
  vars_.Get("itan").SetInt(999);
  ASSERT_TRUE(Parse(Wrap("HIRMG:2:2+0010::ok'HIRMS:3:2+3920::x:921:942:abc:930'")));
  EXPECT_EQ("921", V("newitan"));  // the first one stays, the walk ends at abc
}

TEST_F(AntwortTest, InvalidSystemIdIn9210) {
  struct Case {
    const char* text;
    bool invalid;
  };
  const Case cases[] = {
      {"Kundensystem-ID ung\xFCltig.", true},
      {"KUNDENSYSTEM-ID UNG\xDCLTIG", true},
      {"Signatur ung\xFCltig.", false},
      {"Kundensystem-ID falsch", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Parse sets "9210" but does not reset it, so a 1 from an earlier case would stay.
    vars_.Clear();
    ASSERT_TRUE(Parse(Wrap(std::string("HIRMG:2:2+9050::Fehler'HIRMS:3:2+9210::") + c.text + "'")));
    EXPECT_EQ(c.invalid ? "1" : "", V("9210"));
  }
}

// The version is the third header field: HISALS:7:3 has segment number 7 but version 3, which lies
// outside 4 to 7, so "hisals7" stays 0. The first account loses its blanks and leading zeros, the
// second is joined by a comma, and the ID from HISYN replaces the "0" of SetUp.
TEST_F(AntwortTest, DialogInitReadsParametersAccountsAndSystemId) {
  CMemStream answer(Wrap(
      "HIRMG:2:2+0010::ok'HIBPA:3:3:4+12+280:12030000+Bank+1'HIKAZS:4:5:4+1+1+90:N'HIKAZS:5:7:4+1'"
      "HISALS:6:5:4+1'HISALS:7:3:4+1'HIUPA:8:4:4+KUNDE1+7+0'HIUPD:9:6:4+   0001234 ::280:12030000+DE1'"
      "HIUPD:10:6:4+987::280:12030000'HISYN:11:4:5+NEWSYS?+1'"));
  ASSERT_TRUE(CHbciAntwort().ParseDialogInit(answer, vars_));
  EXPECT_EQ("12", V("hibpa"));
  EXPECT_EQ("7", V("hiupa"));
  EXPECT_EQ("1", V("hikazs5"));
  EXPECT_EQ("1", V("hikazs7"));
  EXPECT_EQ("0", V("hikazs4"));
  EXPECT_EQ("0", V("hikazs6"));
  EXPECT_EQ("1", V("hisals5"));
  EXPECT_EQ("0", V("hisals7"));
  EXPECT_EQ("1234,987", V("weiterekonten"));
  EXPECT_EQ("NEWSYS+1", V("kundensystemid"));
}

TEST_F(AntwortTest, DialogInitNeedsASystemIdAfterSuccess) {
  CMemStream answer(Wrap("HIRMG:2:2+0010::ok'"));
  EXPECT_FALSE(CHbciAntwort().ParseDialogInit(answer, vars_));
  vars_.Get("kundensystemid").SetText("KNOWN");
  // The first call read the stream to its end; without the rewind the second would find no HNHBK.
  answer.SeekToBegin();
  EXPECT_TRUE(CHbciAntwort().ParseDialogInit(answer, vars_));
  // An error answer is read even without one.
  vars_.Get("kundensystemid").SetText("0");
  CMemStream error(Wrap("HIRMG:2:2+9010::Fehler'"));
  EXPECT_TRUE(CHbciAntwort().ParseDialogInit(error, vars_));
}

TEST_F(AntwortTest, HitansBlocksByVersion) {
  // Block starts at elements 5, 17, 29 (version 2) or 5, 17 ... every 12 (others).
  std::string v2 = "N:N:0:x:910";
  // Sixteen colons lead from element 5 to element 21, where ReadHitans looks next in version 2.
  v2 += std::string(16, ':') + "920";
  std::string v6 = "J:N:0:x:999";
  // Twelve colons lead from element 5 to 17. The J has no effect in this string, as 930 is found
  // before one-step is considered.
  v6 += std::string(12, ':') + "930";
  struct Case {
    const char* name;
    std::string segment;
    int itan;
    const char* newitan;
    const char* confirmed;  // variable set to 1
  };
  // With itan 921, J and the single code 921 both results appear: 921 is confirmed and, as no
  // other code is left, 999 is offered. With itan 999 the J merely confirms the procedure in use.
  const Case cases[] = {
      {"v2 first block differs", "HITANS:5:2:4+1+1+0+" + v2, 999, "910", ""},
      {"v2 first is itan", "HITANS:5:2:4+1+1+0+" + v2, 910, "920", "910"},
      {"v6 blocks of 12", "HITANS:5:6:4+1+1+0+" + v6, 999, "930", "999"},
      {"only one-step, itan 999", "HITANS:5:6:4+1+1+0+J:N:0", 999, "", "999"},
      {"only one-step, itan 921", "HITANS:5:6:4+1+1+0+J:N:0:x:921", 921, "999", "921"},
      {"one-step not allowed", "HITANS:5:6:4+1+1+0+N:N:0", 999, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars_.Clear();
    vars_.Get("itan").SetInt(c.itan);
    // The answers carry no HISYN, so ParseDialogInit would return false without a stored ID.
    vars_.Get("kundensystemid").SetText("SYS");
    CMemStream answer(Wrap("HIRMG:2:2+0010::ok'" + c.segment + "'"));
    ASSERT_TRUE(CHbciAntwort().ParseDialogInit(answer, vars_));
    EXPECT_EQ(c.newitan, V("newitan"));
    if (c.confirmed[0] != 0) {
      EXPECT_EQ("1", V(c.confirmed));
    }
  }
}

// Parse has put 942 from the HIRMS into "newitan" before the HITANS is looked at, so its 910 is
// not taken.
TEST_F(AntwortTest, ThreeNineTwentyStopsTheHitansSearch) {
  vars_.Get("kundensystemid").SetText("SYS");
  CMemStream answer(
      Wrap("HIRMG:2:2+0010::ok'HIRMS:3:2+3920::x:942'HITANS:5:6:4+1+1+0+J:N:0:x:910'"));
  ASSERT_TRUE(CHbciAntwort().ParseDialogInit(answer, vars_));
  EXPECT_EQ("942", V("newitan"));
}

TEST_F(AntwortTest, BalanceOfTheSegmentAnsweringHksal) {
  // A balance past 32 bits is read, and one that is no amount kept as the
  // bank sent it, each handed on apart for the job to tell: neither fails the
  // answer.
  struct Case {
    const char* hisal;
    bool ok;
    const char* saldo;
    const char* unheld;      // "saldonichtgehalten"
    const char* unreadable;  // "saldonichtlesbar"
  };
  // 21474836,47 makes 2147483647 cents, the largest 32-bit value, and is held; one cent more is
  // handed on as unheld, while a debit may go down to -2147483648. The mark and its colon count
  // towards the 40 characters shown, so 38 digits stay whole and 39 are cut. The last HISAL refers
  // to segment 4 instead of 3, so no balance is found and reading fails.
  const Case cases[] = {
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:876,5:EUR:20260115'", true, "87650", "", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+D:12,:EUR:20260115'", true, "-1200", "", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:1,234:EUR:20260115'", true, "0", "", "C:1,234"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+X:1,23:EUR:20260115'", true, "0", "", "X:1,23"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:-5,00:EUR:20260115'", true, "0", "", "C:-5,00"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C::EUR:20260115'", true, "0", "", "C:"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR'", true, "0", "", ":"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:21474836,47:EUR'", true, "2147483647", "", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:21474836,48:EUR'", true, "0", "2147483648", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+D:21474836,48:EUR'", true, "-2147483648", "", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+D:30000000,00:EUR'", true, "0", "-3000000000", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:999999999999,99:EUR'", true, "0", "99999999999999", ""},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:1234567890123456789012345678901234567890123:EUR'", true,
       "0", "", "C:12345678901234567890123456789012345678..."},
      // Cut past 40 characters, not at them.
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:12345678901234567890123456789012345678:EUR'", true, "0", "",
       "C:12345678901234567890123456789012345678"},
      {"HISAL:3:5:3+1234567::280:12030000+Giro+EUR+C:123456789012345678901234567890123456789:EUR'", true, "0", "",
       "C:12345678901234567890123456789012345678..."},
      {"HISAL:3:5:4+1234567::280:12030000+Giro+EUR+C:1,00:EUR:20260115'", false, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hisal);
    vars_.Get("saldo").SetText("");
    // The x must be gone afterwards: ParseBalance has to empty a variable that does not apply.
    vars_.Get("saldonichtgehalten").SetText("x");
    vars_.Get("saldonichtlesbar").SetText("x");
    CMemStream answer(Wrap(std::string("HIRMG:2:2+0010::ok'") + c.hisal));
    EXPECT_EQ(c.ok, CHbciAntwort().ParseBalance(answer, vars_));
    if (!c.ok) continue;
    EXPECT_EQ(c.saldo, V("saldo"));
    EXPECT_EQ(c.unheld, V("saldonichtgehalten"));
    EXPECT_EQ(c.unreadable, V("saldonichtlesbar"));
  }
  CMemStream error(Wrap("HIRMG:2:2+9050::Fehler'HIRMS:3:2:3+9010::Konto gesperrt'"));
  EXPECT_TRUE(CHbciAntwort().ParseBalance(error, vars_));
  EXPECT_EQ("9010,Konto gesperrt", V("hirms1"));
}

TEST_F(AntwortTest, StatementsWithContinuationPoint) {
  const std::string mt940 = ":20:STARTUMS\r\n:25:12030000/1234567\r\n";
  CMemStream answer(Wrap("HIRMG:2:2+3060::Warnungen'HIRMS:3:2:3+3040::Weitere Daten folgen:AP?+1???:x+0020::ok'"
                         "HIKAZ:4:5:3+@" + std::to_string(mt940.size()) + "@" + mt940 + "'"));
  ASSERT_TRUE(CHbciAntwort().ParseStatements(answer, vars_));
  // The point comes back as the bank meant it and leaves escaped again.
  EXPECT_EQ("AP+1?:x", V("aufsetzpunkt"));
  EXPECT_EQ("AP?+1???:x", vars_.Find("aufsetzpunkt").GetEscapedValue());
  EXPECT_EQ(mt940, vars_.Find("umsatz").Data());

  // Without HIKAZ no data stay behind from the last answer; without a 3 code
  // no point is taken.
  CMemStream empty(Wrap("HIRMG:2:2+0010::ok'HIRMS:3:2:3+3040::x:AP2'"));
  // vars_ still holds the point and data of the first answer, so both checks show that they are
  // cleared. The 3040 is ignored because HIRMG's code 0010 does not begin with 3.
  ASSERT_TRUE(CHbciAntwort().ParseStatements(empty, vars_));
  EXPECT_EQ("", V("aufsetzpunkt"));
  EXPECT_TRUE(vars_.Find("umsatz").IsDataEmpty());

  // HIRMG's code begins with 3 this time, but the HIRMS refers to segment 4, not to the 3 in
  // "hkkaz".
  CMemStream other_ref(Wrap("HIRMG:2:2+3060::w'HIRMS:3:2:4+3040::x:AP3'"));
  ASSERT_TRUE(CHbciAntwort().ParseStatements(other_ref, vars_));
  EXPECT_EQ("", V("aufsetzpunkt"));
}

// An amount as FinTS writes it: digits, one decimal comma after at least one
// of them, two decimals at most, 15 characters at most with the comma, the
// sign in the mark alone. Every other text is no amount, never one read by
// skipping what is in the way.
TEST(AntwortAmount, OnlyWhatTheFormatAllowsIsAnAmount) {
  struct Case {
    const char* mark;
    const char* text;
    bool ok;
    int64_t cents;
  };
  // Values past 32 bits, such as -2147483649, are read here, as it is ParseBalance that sorts them
  // out. Fifteen digits without a comma give the largest result, 99999999999999900 cents.
  // "12a34,56" and "1.000,00" fail at the strange character.
  const Case cases[] = {
      {"C", "876,5", true, 87650},
      {"D", "12,", true, -1200},
      {"c", "0,01", true, 1},
      {"d", "0,", true, 0},
      {"C", "12", true, 1200},
      {"C", "0012,50", true, 1250},
      {"C", "21474836,47", true, 2147483647},
      {"D", "21474836,49", true, -2147483649},
      {"C", "99999999999,99", true, 9999999999999},
      {"C", "999999999999,99", true, 99999999999999},    // 15 characters
      {"D", "99999999999999,", true, -9999999999999900},  // 15 characters
      {"C", "999999999999999", true, 99999999999999900},  // 15 characters, no comma
      {"C", "9999999999999,99", false, 0},                // 16
      {"C", "0000000000000000012,50", false, 0},
      {"C", "", false, 0},
      {"C", ",", false, 0},
      {"C", ",5", false, 0},
      {"C", "5,001", false, 0},
      {"C", "0,001", false, 0},
      {"C", "1,2,3", false, 0},
      {"C", "1,,5", false, 0},
      {"C", "12a34,56", false, 0},
      {"C", "-5,00", false, 0},
      {"D", "-5,00", false, 0},
      {"C", "+5,00", false, 0},
      {"C", "5,00-", false, 0},
      {"C", "1.000,00", false, 0},
      {"C", "1000.00", false, 0},
      {"C", " 5,00", false, 0},
      {"C", "5,00 ", false, 0},
      {"C", "5, 0", false, 0},
      {"", "1", false, 0},
      {"CD", "1", false, 0},
      {"X", "1", false, 0},
      {"-", "1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mark) + " " + c.text);
    // No case has -7 as its result, so it shows whether a refused text left cents untouched.
    int64_t cents = -7;
    EXPECT_EQ(c.ok, CHbciAntwort::ParseCents(c.mark, c.text, &cents));
    EXPECT_EQ(c.ok ? c.cents : -7, cents);
  }
}
