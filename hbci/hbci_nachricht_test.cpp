/*
 * Compares built messages with expected text, mostly byte for byte. SetDialogVars fills the store
 * as a dialog would, a request method builds the message, and Envelope300 wraps the expected
 * signed part in a separately written FinTS 3.0 envelope. Since the envelope contains lengths and
 * segment numbers, a change in a job template shows up in several places at once. The fixture
 * directs the protocol log to a scratch directory, because a successful build also writes to the
 * log.
 */
#include "hbci/hbci_nachricht.h"

#include <gtest/gtest.h>

#include <string>

#include "hbci/protocol_log.h"
#include "tests/support/testdata.h"

namespace {

// The variables a dialog sets before it builds messages.
void SetDialogVars(CHbciVariablen& vars, int version, const std::string& system_id) {
  // The message number and dialog ID are left out on purpose of the caller's choice:
  // BuildDialogInit sets them itself, while the other request tests set them after this call.
  vars.Get("localblz").SetText("12030000");
  vars.Get("bankleitzahl").SetText("12030000");
  vars.Get("kontonummer").SetText("1234567");
  vars.Get("kundenid").SetText("KUNDE1");
  vars.Get("benutzerkennung").SetText("KUNDE1");
  vars.Get("pin").SetText("12345");
  vars.Get("kundensystemid").SetText(system_id);
  vars.Get("iban").SetText("DE12120300000001234567");
  vars.Get("bic").SetText("BYLADEM1001");
  vars.Get("hikazs").SetInt(5);
  vars.Get("hisals").SetInt(5);
  vars.Get("hibpa").SetInt(0);
  vars.Get("hiupa").SetInt(0);
  vars.Get("apiversion").SetInt(306);
  vars.Get("hbciversion").SetInt(version);
  vars.Get("signaturid").SetInt(1);
  vars.Get("datum").SetText("20260115");
  vars.Get("uhrzeit").SetText("093000");
  // These two values land in different places: 999 is the element after the PIN profile in HNSHK,
  // and the 1 below appears in "PIN:1" in both HNSHK and HNVSK.
  vars.Get("itan").SetInt(999);
  vars.Get("sicherheitsverfahren").SetInt(1);
}

// The 8 zero bytes of the dummy key.
const std::string kKey(8, '\0');

// Takes the trailer's segment number from the caller, because it depends on the number of jobs.
// The dialog and system IDs must be passed already escaped, as they are inserted unchanged.
std::string Envelope300(const std::string& signed_part, int nr, int trailer_nr, const std::string& dialog,
                        const std::string& system_id) {
  std::string crypt = "HNVSK:998:3+PIN:1+998+1+1::" + system_id + "+1:20260115:093000+2:2:13:@8@" + kKey +
                      ":5:1+280:12030000:KUNDE1:V:0:0+0'HNVSD:999:1+@" + std::to_string(signed_part.size()) + "@" +
                      signed_part + "'";
  std::string trailer = "HNHBS:" + std::to_string(trailer_nr) + ":1+" + std::to_string(nr) + "'";
  std::string rest = "+300+" + dialog + "+" + std::to_string(nr) + "'";
  // 10 is the size of "HNHBK:1:3+" and 12 that of the length field. The length is then padded with
  // zeros to 12 digits, so its own value does not alter the total.
  size_t total = 10 + 12 + rest.size() + crypt.size() + trailer.size();
  std::string len = std::to_string(total);
  return "HNHBK:1:3+" + std::string(12 - len.size(), '0') + len + rest + crypt + trailer;
}

class NachrichtTest : public ::testing::Test {
 protected:
  void SetUp() override { hbci::SetProtocolPath((dir_.path() / "protokoll.txt").string()); }
  // Runs before dir_ is destroyed, so the log path no longer points into the directory by then.
  void TearDown() override { hbci::SetProtocolPath(""); }
  testsupport::ScratchDir dir_;
};

}  // namespace

TEST_F(NachrichtTest, DialogInitWithSynchronisationFinTs3) {
  CHbciVariablen vars;
  SetDialogVars(vars, 300, "0");
  CMemStream out;
  ASSERT_TRUE(CHbciNachricht().BuildDialogInit(out, vars));
  const std::string signed_part =
      "HNSHK:2:4+PIN:1+999+1+1+1+1::0+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:KUNDE1:S:0:0'"
      "HKIDN:3:2+280:12030000+KUNDE1+0+1'"
      "HKVVB:4:3+0+0+0+Dravelund Zelvat+306'"
      "HKSYN:5:3+0'"
      "HNSHA:6:2+1++12345'";
  // Trailer number 7 follows from the message head, the signature head, three jobs and HNSHA as
  // numbers 1 to 6.
  EXPECT_EQ(Envelope300(signed_part, 1, 7, "0", "0"), out.Bytes());
  EXPECT_EQ("1", vars.Find("nachrichtnr").Value());
  EXPECT_EQ("0", vars.Find("dialogid").Value());
  // The length field counts the whole message.
  EXPECT_EQ(std::to_string(out.GetLength()), std::to_string(std::stoul(out.Bytes().substr(10, 12))));
}

TEST_F(NachrichtTest, DialogInitHbci22WithAndWithoutSystemId) {
  struct Case {
    const char* system_id;
    const char* jobs;
    int trailer_nr;
  };
  // An empty ID and "0" both request synchronisation, but each is written into HKIDN as it stands.
  // A real ID removes HKSYN, which moves HNSHA from 6 to 5 and the trailer from 7 to 6. The
  // question mark in "SYS?1" is doubled by escaping.
  const Case cases[] = {
      {"", "HKIDN:3:2+280:12030000+KUNDE1++1'HKVVB:4:2+0+0+0+Dravelund Zelvat+306'HKSYN:5:2+0'HNSHA:6:1+1++12345'", 7},
      {"0", "HKIDN:3:2+280:12030000+KUNDE1+0+1'HKVVB:4:2+0+0+0+Dravelund Zelvat+306'HKSYN:5:2+0'HNSHA:6:1+1++12345'",
       7},
      {"SYS?1", "HKIDN:3:2+280:12030000+KUNDE1+SYS??1+1'HKVVB:4:2+0+0+0+Dravelund Zelvat+306'HNSHA:5:1+1++12345'",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system_id);
    CHbciVariablen vars;
    SetDialogVars(vars, 220, c.system_id);
    CMemStream out;
    ASSERT_TRUE(CHbciNachricht().BuildDialogInit(out, vars));
    CHbciVariable id;
    id.SetText(c.system_id);
    const std::string esc = id.GetEscapedValue();
    const std::string signed_part = "HNSHK:2:3+999+1+1+1+1::" + esc +
                                    "+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:KUNDE1:S:0:0'" + c.jobs;
    const std::string crypt = "HNVSK:998:2+998+1+1::" + esc + "+1:20260115:093000+2:2:13:@8@" + kKey +
                              ":5:1+280:12030000:KUNDE1:V:0:0+0'HNVSD:999:1+@" +
                              std::to_string(signed_part.size()) + "@" + signed_part + "'";
    const std::string trailer = "HNHBS:" + std::to_string(c.trailer_nr) + ":1+1'";
    const std::string rest = "+220+0+1'";
    // 22 is the 10 characters before the length field plus its 12 digits.
    const std::string len = std::to_string(22 + rest.size() + crypt.size() + trailer.size());
    EXPECT_EQ("HNHBK:1:3+" + std::string(12 - len.size(), '0') + len + rest + crypt + trailer, out.Bytes());
  }
}

TEST_F(NachrichtTest, BalanceRequestInEveryVersion) {
  struct Case {
    int version;
    const char* job;
  };
  // Version 4 has one colon between account number and 280, versions 5 and 6 have two, and version
  // 7 puts IBAN and BIC in front. Version 8 matches no template, yet the build succeeds with an
  // empty signed job list.
  const Case cases[] = {
      {4, "HKSAL:3:4+1234567:280:12030000+N'"},
      {5, "HKSAL:3:5+1234567::280:12030000+N'"},
      {6, "HKSAL:3:6+1234567::280:12030000+N'"},
      {7, "HKSAL:3:7+DE12120300000001234567:BYLADEM1001:1234567::280:12030000+N'"},
      {8, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CHbciVariablen vars;
    SetDialogVars(vars, 300, "SYS1");
    vars.Get("hisals").SetInt(c.version);
    vars.Get("nachrichtnr").SetInt(2);
    vars.Get("dialogid").SetText("DLG:1");
    CMemStream out;
    ASSERT_TRUE(CHbciNachricht().BuildBalanceRequest(out, vars));
    const bool job = c.job[0] != 0;
    const std::string signed_part =
        "HNSHK:2:4+PIN:1+999+1+1+1+1::SYS1+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:KUNDE1:S:0:0'" +
        std::string(c.job) + (job ? "HNSHA:4:2+1++12345'" : "HNSHA:3:2+1++12345'");
    // Without a job HNSHA moves up to 3 and the trailer to 4. The dialog ID "DLG:1" is expected
    // with its colon escaped, whereas the store holds it plain.
    EXPECT_EQ(Envelope300(signed_part, 2, job ? 5 : 4, "DLG?:1", "SYS1"), out.Bytes());
    EXPECT_EQ(3, vars.Find("hksal").GetInt());
  }
}

TEST_F(NachrichtTest, StatementRequestWithDatesAndContinuationPoints) {
  struct Case {
    int version;
    const char* from;
    const char* to;
    const char* resume;
    const char* job;
  };
  // The rows cover the combinations of dates and resume point, where the number of plus signs
  // matters. Version 9 falls back to the version 4 template, whose base already ends in a plus, so
  // a start date follows two of them. The resume point "AP+1" must appear as "AP?+1" or its plus
  // would end the element.
  const Case cases[] = {
      {5, "20260101", "", "", "HKKAZ:3:5+1234567::280:12030000+N+20260101'"},
      {5, "20260101", "20260115", "", "HKKAZ:3:5+1234567::280:12030000+N+20260101+20260115'"},
      {6, "20260101", "", "AP+1", "HKKAZ:3:6+1234567::280:12030000+N+20260101+++AP?+1'"},
      {6, "20260101", "20260115", "AP1", "HKKAZ:3:6+1234567::280:12030000+N+20260101+20260115++AP1'"},
      {7, "", "", "AP1", "HKKAZ:3:7+DE12120300000001234567:BYLADEM1001:1234567::280:12030000+N++++AP1'"},
      {4, "", "", "", "HKKAZ:3:4+1234567:280:12030000+'"},
      {9, "20260101", "", "", "HKKAZ:3:4+1234567:280:12030000++20260101'"},
      {7, "", "", "", "HKKAZ:3:7+DE12120300000001234567:BYLADEM1001:1234567::280:12030000+N'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    CHbciVariablen vars;
    SetDialogVars(vars, 300, "SYS1");
    vars.Get("hikazs").SetInt(c.version);
    // The three variables exist but may be empty, and empty text must count as not set.
    vars.Get("umsatzvon").SetText(c.from);
    vars.Get("umsatzbis").SetText(c.to);
    vars.Get("aufsetzpunkt").SetText(c.resume);
    vars.Get("nachrichtnr").SetInt(3);
    vars.Get("dialogid").SetText("D1");
    CMemStream out;
    ASSERT_TRUE(CHbciNachricht().BuildStatementRequest(out, vars));
    const std::string signed_part =
        "HNSHK:2:4+PIN:1+999+1+1+1+1::SYS1+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:KUNDE1:S:0:0'" +
        std::string(c.job) + "HNSHA:4:2+1++12345'";
    EXPECT_EQ(Envelope300(signed_part, 3, 5, "D1", "SYS1"), out.Bytes());
    EXPECT_EQ(3, vars.Find("hkkaz").GetInt());
  }
}

TEST_F(NachrichtTest, DialogEndBothVersions) {
  CHbciVariablen vars;
  SetDialogVars(vars, 300, "SYS1");
  // The apostrophe would end the segment if written plain, so it has to come out as "?'" in HKEND
  // and in the message head.
  vars.Get("dialogid").SetText("DLG'7");
  vars.Get("nachrichtnr").SetInt(4);
  CMemStream out;
  ASSERT_TRUE(CHbciNachricht().BuildDialogEnd(out, vars));
  std::string signed_part =
      "HNSHK:2:4+PIN:1+999+1+1+1+1::SYS1+1+1:20260115:093000+1:999:1+6:10:16+280:12030000:KUNDE1:S:0:0'"
      "HKEND:3:1+DLG?'7'HNSHA:4:2+1++12345'";
  EXPECT_EQ(Envelope300(signed_part, 4, 5, "DLG?'7", "SYS1"), out.Bytes());

  // Reuses the same stream for the second build. Finding the head at offset 0 shows the first
  // message was replaced, not extended. In 2.2 form HNSHA is version 1 instead of 2.
  vars.Get("hbciversion").SetInt(220);
  ASSERT_TRUE(CHbciNachricht().BuildDialogEnd(out, vars));
  EXPECT_NE(std::string::npos, out.Bytes().find("HKEND:3:1+DLG?'7'HNSHA:4:1+1++12345'"));
  EXPECT_EQ(0u, out.Bytes().find("HNHBK:1:3+"));
  EXPECT_NE(std::string::npos, out.Bytes().find("+220+DLG?'7+4'"));
}

TEST_F(NachrichtTest, TwoStepProcedureInSignatureHead) {
  CHbciVariablen vars;
  SetDialogVars(vars, 300, "SYS1");
  vars.Get("itan").SetInt(921);
  vars.Get("sicherheitsverfahren").SetInt(2);
  vars.Get("nachrichtnr").SetInt(2);
  vars.Get("dialogid").SetText("D");
  CMemStream out;
  ASSERT_TRUE(CHbciNachricht().BuildBalanceRequest(out, vars));
  // Both segments must carry the changed "PIN:2", while the 921 belongs to the signature head;
  // HNVSK keeps its fixed 998.
  EXPECT_NE(std::string::npos, out.Bytes().find("HNSHK:2:4+PIN:2+921+1+1+1+1::SYS1+"));
  EXPECT_NE(std::string::npos, out.Bytes().find("HNVSK:998:3+PIN:2+998+"));
}

TEST_F(NachrichtTest, SpecialCharactersEscapedExceptInTheKeyName) {
  CHbciVariablen vars;
  SetDialogVars(vars, 300, "S+1");
  vars.Get("benutzerkennung").SetText("US:ER");
  // Holds two syntax characters, the apostrophe and the at sign, so the expected PIN element gains
  // two question marks.
  vars.Get("pin").SetText("a'b@c");
  vars.Get("nachrichtnr").SetInt(2);
  vars.Get("dialogid").SetText("D");
  CMemStream out;
  ASSERT_TRUE(CHbciNachricht().BuildBalanceRequest(out, vars));
  const std::string& m = out.Bytes();
  EXPECT_NE(std::string::npos, m.find("HNSHA:4:2+1++a?'b?@c'"));
  EXPECT_NE(std::string::npos, m.find("::S?+1+1:20260115:093000+"));
  // The same user ID appears twice in one message: escaped as "US?:ER" in the signature head,
  // where Substitute writes it, and plain as "US:ER" in the key name, which BuildEnvelope puts
  // together itself.
  EXPECT_NE(std::string::npos, m.find("+280:12030000:US?:ER:S:0:0'"));
  EXPECT_NE(std::string::npos, m.find(":5:1+280:12030000:US:ER:V:0:0+0'"));
}

TEST_F(NachrichtTest, MissingVariableStopsTheBuildThroughTheHandler) {
  std::string shown;
  hbci::SetMissingVariableHandler([&](const std::string& text) { shown = text; });
  CHbciVariablen vars;
  SetDialogVars(vars, 300, "SYS1");
  CMemStream out;
  // Calls BuildSigned directly to pass a template with an unknown name. The signature head is
  // filled in first, so the failure comes after part of the signed text has been produced.
  EXPECT_FALSE(CHbciNachricht().BuildSigned({"HKXYZ:3:1+<nobody>'"}, out, vars));
  EXPECT_EQ("Variable nicht gefunden:\nnobody", shown);
  // The partial text stays in BuildSigned's own stream, so the output is still empty.
  EXPECT_EQ(0u, out.GetLength());
  // The handler holds a reference to the local string, so it must be removed before the test
  // returns.
  hbci::SetMissingVariableHandler(nullptr);
}

TEST(NachrichtTokens, SplitsTextAndPlaceholders) {
  // Placeholders next to text, an adjacent separator and a final unclosed "<open", which is
  // dropped and produces no token.
  std::string tmpl = "A+<x>:<y>'<open";
  std::string token;
  std::vector<std::string> tokens;
  while (CHbciNachricht::NextToken(tmpl, token)) tokens.push_back(token);
  EXPECT_EQ((std::vector<std::string>{"A+", "<x>", ":", "<y>", "'"}), tokens);
  EXPECT_TRUE(tmpl.empty());

  CHbciVariablen vars;
  vars.Get("x").SetText("1+2");
  vars.Get("b").SetBytes("@'");
  CMemStream out;
  // "<X>" finds the variable set as "x", so lookup ignores case. Text is escaped to "1?+2", but
  // the two binary bytes follow their length as "@2@" unescaped. Output stops after the second
  // comma and the call still succeeds.
  EXPECT_TRUE(CHbciNachricht().Substitute("<X>,<b>,<unclosed", vars, out));
  EXPECT_EQ("1?+2,@2@@',", out.Bytes());
}
