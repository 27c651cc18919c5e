// The fake bank must catch what it claims to catch, or the client's tests
// against it prove nothing.
#include "hbci/testing/fake_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hbci/hbci_http.h"
#include "tests/support/testdata.h"

namespace {

using hbcitest::Expect;
using hbcitest::FakeBank;
using hbcitest::Reply;

// Starts a new bank for each test and talks to it through the client's own HTTP transport. Members
// are destroyed in reverse order, so the bank goes before the scratch directory whose path it was
// started with.
class FakeBankTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bank_.Start(hbcitest::BankAccount(), scratch_.path())); }

  // Posts the message through the real transport; true when an answer came.
  bool Send(const std::string& message, std::string* answer) {
    CHbciHttp http(bank_.ClientSettings());
    return http.Open() && http.Connect(bank_.Url()) && http.Post(message, answer);
  }

  testsupport::ScratchDir scratch_;
  FakeBank bank_;
};

TEST_F(FakeBankTest, AcceptsTheExpectedMessageAndAnswersInItsEnvelope) {
  Expect init;
  bank_.Push(init, {Reply::kHbci, "HIRMG:2:2+0010::Ok'", true, {}});
  std::string answer;
  ASSERT_TRUE(Send(bank_.ExpectedMessage(init, "0", 1), &answer));
  EXPECT_THAT(bank_.problems(), ::testing::IsEmpty());
  EXPECT_EQ(0u, answer.find("HNHBK:1:3+000000000"));
  // "?" escapes the sign after it in HBCI syntax, so the dialog id holds a real colon and plus.
  EXPECT_NE(std::string::npos, answer.find("+300+FAKE?:DIALOG?+1+1+"));
  // 19 is the byte length of the inner message, its closing quote included; the second quote ends
  // the HNVSD segment.
  EXPECT_NE(std::string::npos, answer.find("HNVSD:999:1+@19@HIRMG:2:2+0010::Ok''"));
  // The message length is the twelve digits after the ten characters of "HNHBK:1:3+", and must
  // count the whole answer.
  EXPECT_EQ(answer.size(), std::stoul(answer.substr(10, 12)));
}

TEST_F(FakeBankTest, FlagsEveryDeviation) {
  Expect init;
  const std::string good = bank_.ExpectedMessage(init, "0", 1);
  struct Case {
    const char* name;
    std::string message;
    const char* problem;
  };
  std::string wrong_pin = good;
  // The replacement has the same length, so only the PIN is wrong and no length in the message
  // shifts.
  wrong_pin.replace(wrong_pin.find("+geheim'"), 8, "+geheiM'");
  std::string no_sync = good;
  no_sync.erase(no_sync.find("HKSYN"), 12);
  const Case cases[] = {
      {"PIN", wrong_pin, "HNSHA"},
      {"missing HKSYN", no_sync, "differs"},
      {"trailing byte", good + "x", "differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Problems gather over the whole test, so each case checks for exactly one more and reads the
    // last.
    size_t before = bank_.problems().size();
    bank_.Push(init, {Reply::kHbci, "HIRMG:2:2+0010::Ok'", true, {}});
    std::string answer;
    // A deviating message is still answered; only problems() gives it away.
    ASSERT_TRUE(Send(c.message, &answer));
    std::vector<std::string> problems = bank_.problems();
    ASSERT_EQ(before + 1, problems.size());
    EXPECT_THAT(problems.back(), ::testing::HasSubstr(c.problem));
  }
  // A request for which no step is left is a problem too.
  std::string answer;
  size_t before = bank_.problems().size();
  EXPECT_FALSE(Send(good, &answer));
  EXPECT_EQ(before + 1, bank_.problems().size());
}

TEST_F(FakeBankTest, RecordedAnswersLoseTheirEnvelopeAndBecomeLatin1) {
  // The literal is split before "e" because a hex escape takes in every hex digit that follows.
  // The UTF-8 pairs C3 BC and C3 9F become the single bytes FC and DF.
  EXPECT_EQ("HIRMG:3:2+0010::Gr\xFC\xDF" "e'", FakeBank::RecordedInner("HIRMG:3:2+0010::Gr\xC3\xBC\xC3\x9F" "e'"));
  EXPECT_EQ("HIRMG:2:2+3060::x'HISYN:3:4+ID'",
            FakeBank::RecordedInner("HNHBK:1:3+000000000100+300+D+1'HNVSK:998:3+x'HNVSD:999:1+@31@HIRMG:2:2+"
                                    "3060::x'HISYN:3:4+ID''HNHBS:4:1+1'"));
}

}  // namespace
