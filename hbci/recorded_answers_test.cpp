// The recorded answers of real banks: every one is read without crashing and its
// return codes come out as the message carries them.
#include <gtest/gtest.h>

#include <filesystem>

#include "hbci/hbci_antwort.h"
#include "hbci/protocol_log.h"
#include "platform/cp1252.h"
#include "tests/support/testdata.h"

namespace {

// An answer as it travels: the recordings are UTF-8 and many lack the envelope.
std::string AsSent(const std::string& utf8) {
  // Converted first, because the length written between the "@" signs below must count the bytes
  // sent: an umlaut is two bytes in UTF-8 but one here.
  const std::string bytes = platform::Utf8ToCp1252(utf8);
  // The eight zero bytes are added as a counted std::string, since a zero inside the literal would
  // end it and "@8@" would announce data that is not there.
  const std::string key = "HNVSK:998:3+PIN:1+998+1+2::0+1:20190102:030405+2:2:13:@8@" + std::string(8, '\0') +
                          ":5:1+280:12345678:u:V:0:0+0'";
  // rfind at position 0 is a prefix test, so a recording with its own message head goes through
  // unchanged.
  if (bytes.rfind("HNHBK", 0) == 0) return bytes;
  if (bytes.rfind("HNVSD", 0) == 0) return "HNHBK:1:3+000000000000+300+D+1'" + key + bytes;
  // Bare segments become one binary element of HNVSD, so their own "'" bytes do not end that
  // segment; the "'" after them does.
  return "HNHBK:1:3+000000000000+300+D+1'" + key + "HNVSD:999:1+@" + std::to_string(bytes.size()) + "@" + bytes +
         "'HNHBS:5:1+1'";
}

// The code of HIRMG's first return value, read straight from the text.
std::string HirmgCode(const std::string& bytes) {
  size_t at = bytes.find("HIRMG:");
  if (at == std::string::npos) return {};
  // From "HIRMG:2:2+0010::ok'" the digits after the first "+" give "0010"; the colon ends the
  // code.
  at = bytes.find('+', at);
  std::string code;
  for (size_t i = at + 1; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) code += bytes[i];
  return code;
}

}  // namespace

TEST(RecordedAnswers, EveryAnswerIsReadAndItsReturnCodesAsSent) {
  SKIP_WITHOUT_TESTDATA();
  testsupport::ScratchDir dir;
  hbci::SetProtocolPath((dir.path() / "protokoll.txt").string());
  const std::filesystem::path root = testsupport::TestDataDir() / "fints-dialogs";
  int answers = 0;
  int errors = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = item.path().filename().string();
    if (!item.is_regular_file() || name.find("RESPONSE") == std::string::npos) continue;
    // Relative to the test data folder, not to root, because ReadTestData gets its paths that way.
    const std::string rel = std::filesystem::relative(item.path(), testsupport::TestDataDir()).string();
    SCOPED_TRACE(rel);
    const std::string bytes = AsSent(testsupport::ReadTestData(rel));
    // Fresh for each recording, so no value stored from one answer can satisfy the checks on the
    // next.
    CHbciVariablen vars;
    vars.Get("itan").SetInt(999);
    vars.Get("kundensystemid").SetText("0");
    vars.Get("hksal").SetInt(3);
    vars.Get("hkkaz").SetInt(3);
    CMemStream answer(bytes);
    CHbciSegmentListe list;
    const bool read = CHbciAntwort().Parse(answer, list, vars);
    const std::string code = HirmgCode(bytes);
    // Parse must succeed exactly when the plain text search finds a code; a recording without one
    // must be refused and is not counted.
    ASSERT_EQ(!code.empty(), read);
    if (!read) continue;
    ++answers;
    const std::string hirmg = vars.Find("hirmg").Value();
    EXPECT_EQ(code, hirmg.substr(0, hirmg.find(',')));
    if (vars.Find("hirmg").GetInt() >= 9000) {
      ++errors;
      EXPECT_GE(vars.Find("hirmscount").GetInt(), 1);
      // Position 0 means the first HIRMS entry begins with the HIRMG code, and the comma rules out
      // a longer number.
      EXPECT_EQ(0u, vars.Find("hirms0").Value().find(code + ","));
    }
    // The job parsers on the same answer neither crash nor read beyond it.
    for (int job = 0; job < 3; ++job) {
      // Each parser needs the answer from its first byte, wherever the previous one stopped.
      answer.SeekToBegin();
      if (job == 0) CHbciAntwort().ParseDialogInit(answer, vars);
      if (job == 1) CHbciAntwort().ParseBalance(answer, vars);
      if (job == 2) CHbciAntwort().ParseStatements(answer, vars);
    }
  }
  hbci::SetProtocolPath("");
  // Without these minimums the test would pass even if no recording matched.
  EXPECT_GT(answers, 70);
  EXPECT_GE(errors, 3);
}

TEST(RecordedAnswers, DialogInitOfABankOffersItsProceduresAndVersions) {
  SKIP_WITHOUT_TESTDATA();
  testsupport::ScratchDir dir;
  hbci::SetProtocolPath((dir.path() / "protokoll.txt").string());
  const std::string bytes =
      AsSent(testsupport::ReadTestData("fints-dialogs/Tests/Unit/Integration/DKB/DKBIntegrationTestBase/INIT_RESPONSE.txt"));
  CHbciVariablen vars;
  // Differs from the 921 expected below, so newitan cannot pass by repeating the preset.
  vars.Get("itan").SetInt(999);
  vars.Get("kundensystemid").SetText("SYS");
  CMemStream answer(bytes);
  ASSERT_TRUE(CHbciAntwort().ParseDialogInit(answer, vars));
  EXPECT_EQ("3060,Bitte beachten Sie die enthaltenen Warnungen/Hinweise.", vars.Find("hirmg").Value());
  EXPECT_EQ("921", vars.Find("newitan").Value());  // HIRMS 3920 offers 921
  EXPECT_EQ("1234567890", vars.Find("weiterekonten").Value().substr(0, 10));
  hbci::SetProtocolPath("");
}
