// What the balance and statements job costs for hostile answers from the
// loopback bank, in their statement data and in their envelope: each job runs
// in a child whose address space, and the memory it takes itself, may grow by
// four times the answer plus 64 MB at most (tests/support/memory_limit.h),
// less where a test holds that a block is not copied on its way, and must end
// within a generous time with the result a sound job gives: answers within
// the bounds succeed, an answer past the byte bound is refused while it
// arrives, and one past the bounds of segments and elements is refused as it
// is read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "hbci/hbci_client.h"
#include "hbci/protocol_log.h"
#include "hbci/segment.h"
#include "hbci/testing/answers.h"
#include "hbci/testing/fake_bank.h"
#include "platform/clock.h"
#include "tests/support/memory_limit.h"
#include "tests/support/testdata.h"

namespace {

using hbcitest::Expect;
using hbcitest::Hbci;

constexpr size_t kMB = size_t{1} << 20;
constexpr int kChildSeconds = 120;

// Continuation lines of 60 characters up to the size, as a field spread over
// lines comes.
std::string Spread(const std::string& unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + 128);
  while (text.size() < bytes) text += unit + "\r\n";
  return text;
}

std::string Line(int i) {
  return ":61:2612011201CR1,00N060NONREF\r\n:86:166?00GUTSCHRIFT?20RECHNUNG " + std::to_string(i) +
         "?21VOM 01.12.2026?30DAAEDEDD?31DE12345678901234567890?32MAX MUSTER\r\n";
}

// A statement of n credit lines of 1,00 after the given tag 25 content, of
// the given number.
std::string Statement(const std::string& account, int lines, int number = 1) {
  std::string s =
      ":20:STARTUMSE\r\n:25:" + account + "\r\n:28C:" + std::to_string(number) + "/001\r\n:60F:C261201EUR0,\r\n";
  for (int i = 0; i < lines; ++i) s += Line(i);
  return s + ":62F:C261201EUR" + std::to_string(lines) + ",00\r\n-\r\n";
}

class StatementMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hbci::SetProtocolPath((scratch_.path() / "protokoll.txt").string());
    ASSERT_TRUE(bank_.Start(hbcitest::BankAccount(), scratch_.path()));
  }
  void TearDown() override {
    EXPECT_THAT(bank_.problems(), ::testing::IsEmpty());
    bank_.Stop();
    hbci::SetProtocolPath("");
  }

  // The job's steps up to the statements answer, and the dialog end when the
  // job comes that far; init_extra goes at the end of the initialisation
  // answer, whose parse ends the job when refused.
  void Script(const std::string& mt940, bool ends, const std::string& init_extra = "") {
    Expect init;
    init.system_id = "SYS";
    bank_.Push(init, Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'" + init_extra)));
    if (mt940.empty()) return;
    Expect balance = init;
    balance.job = Expect::kBalance;
    bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+C:1,:EUR:20261215'"));
    Expect kaz = balance;
    kaz.job = Expect::kStatements;
    kaz.from = "20261201";
    bank_.Push(kaz, Hbci(hbcitest::StatementsAnswer("", mt940)));
    if (ends) {
      Expect end = balance;
      end.job = Expect::kEnd;
      bank_.Push(end, Hbci(hbcitest::kEndOk));
    }
  }

  // Runs the job under the bound of four times the answer plus 64 MB (of the
  // data the job may take, for an answer past it), or under the bound given.
  // The child's code: 0 for the expected result, 1 for another. A job that is
  // to be refused (entries below 0) fails with the line that begins with
  // refusal and an empty list.
  testsupport::LimitedRun Run(size_t data_bytes, int32_t entries, CHbciClientSettings settings,
                              const std::string& refusal = "10004,", size_t bound = 0) {
    if (bound == 0) bound = 4 * std::min(data_bytes, settings.max_statement_bytes) + 64 * kMB;
    const testsupport::LimitedRun run = testsupport::RunUnderMemoryLimit(bound, kChildSeconds, [&] {
      CHbciKonto record;
      const hbcitest::BankAccount& a = bank_.account();
      record.SetBankCode(a.bank_code);
      record.SetAccountNumber(a.account);
      record.SetCustomerId(a.customer_id);
      record.SetUserId(a.user_id);
      record.SetPin(a.pin);
      record.SetUrl(bank_.Url());
      record.SetHbciVersion(a.hbci_version);
      record.SetSystemId("SYS");
      record.SetFromDate(store::CDatum(1, 12, 2026));
      CHbciUmsatzListe list;
      const bool ok = CHbciClient(settings).GetBalanceAndStatements(record, list);
      if (entries < 0) {
        const bool refused = !record.m_Messages.empty() && record.m_Messages.back().rfind(refusal, 0) == 0;
        return !ok && refused && list.GetCount() == 0 ? 0 : 1;
      }
      return ok && list.GetCount() == entries ? 0 : 1;
    });
    std::cout << "answer data " << data_bytes / 1024 << " KB: the address space grew by " << run.peak_growth / 1024
              << " KB at its peak, the child took " << run.peak_taken / 1024 << " KB itself, bound " << bound / 1024
              << " KB\n";
    // What the child takes itself counts, also where the tests before it left
    // room in the heap it inherited (124 when it passed the bound).
    if (testsupport::MemoryLimitMeasuresTheWork()) {
      EXPECT_GE(run.peak_taken, 0) << "the child's own peak was not measured";
    }
    return run;
  }

  CHbciClientSettings Settings() const {
    CHbciClientSettings s;
    s.http = bank_.ClientSettings();
    // The bank takes its time to make answers of many megabytes, the more so
    // in a sanitizer's build.
    s.http.low_speed_time_s = 60;
    s.find_institute = [](const std::string&, CInstitutInfo&) { return false; };
    return s;
  }

  platform::ScopedFixedClock clock_{2026, 12, 15, 12, 0, 0};
  testsupport::ScratchDir scratch_;
  hbcitest::FakeBank bank_;
};

// Fields far longer than MT940 allows, in each of the shapes that multiplied
// the memory or the time: a tag 25 that every entry copied, and a tag 86 of
// very many subfields that was cut apart from the front.
TEST_F(StatementMemoryTest, OverlongFieldsCostNoMoreThanTheirBytes) {
  struct Case {
    const char* name;
    std::string mt940;
    int32_t entries;
  };
  const std::string digits(60, '7');
  const Case cases[] = {
      {"tag 25 of 1 MB before 1,000 lines", Statement("12030000/" + Spread(digits, kMB), 1000), 1002},
      {"tag 25 of 16 MB before 100 lines", Statement("12030000/" + Spread(digits, 16 * kMB), 100), 102},
      {"tag 86 of 16 MB of subfields",
       ":20:X\r\n:25:12030000/1234567890\r\n:60F:C261201EUR0,\r\n:61:2612011201CR1,00N060NONREF\r\n:86:166" +
           Spread("?20RECHNUNG 4711 VOM 01.12.2026", 16 * kMB) + ":62F:C261201EUR1,00\r\n-\r\n",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.mt940, true);
    const testsupport::LimitedRun run = Run(c.mt940.size(), c.entries, Settings());
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  }
}

// Many entries within the bound: the most a job takes, in the smallest
// entries MT940 allows, and statement lines as banks send them.
TEST_F(StatementMemoryTest, ManyEntriesCostNoMoreThanTheirBytes) {
  struct Case {
    const char* name;
    std::string mt940;
    int32_t entries;
  };
  std::string smallest;
  for (int i = 0; i < 200000; ++i) smallest += ":60:C261201EUR1\r\n";  // the shortest balance that reads
  std::string ordinary;
  for (int s = 0; s < 150; ++s) ordinary += Statement("12030000/1234567890", 1000, s + 1);
  const Case cases[] = {
      {"200,000 entries of one tag each", smallest, 200000},
      {"150,000 statement lines", ordinary, 150300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.mt940, true);
    const testsupport::LimitedRun run = Run(c.mt940.size(), c.entries, Settings());
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  }
}

// An answer past the byte bound is refused as its bytes pass the bound: it
// costs what the bound allows, not what the answer holds.
TEST_F(StatementMemoryTest, AnAnswerPastTheByteBoundIsRefusedWhileItArrives) {
  CHbciClientSettings settings = Settings();
  settings.max_statement_bytes = 8 * kMB;
  std::string mt940;
  while (mt940.size() < 40 * kMB) mt940 += Statement("12030000/1234567890", 1000);
  Script(mt940, false);
  const testsupport::LimitedRun run = Run(mt940.size(), -1, settings);
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

// Answers whose envelope holds very many segments or elements: an answer
// within the bounds of segments and elements costs its bytes as any other,
// one past them is refused as it is read (the line of an answer that cannot
// be read) before its segments fill the memory.
TEST_F(StatementMemoryTest, SegmentsAndElementsCostNoMoreThanTheirBytes) {
  struct Case {
    const char* name;
    std::string extra;  // after the initialisation answer's own segments
    bool refused;
  };
  const auto repeat = [](const std::string& unit, size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    return text;
  };
  const std::string hirms500 = "HIRMS:13:2:4+0020::Ok." + std::string(499, '+') + "'";
  // Just within both bounds: what the segments cost beside their bytes.
  const int32_t segments = CHbciSegmentReader::kMaxSegments - 100;
  std::string groups = "X:9:1";
  for (int32_t e = CHbciSegmentReader::kMaxMessageElements / segments; e > 0; --e) groups += "+e";
  groups += "'";
  const Case cases[] = {
      {"64 MB of segments of 7 bytes", repeat("A:1:1+'", 64 * kMB), true},
      {"16 MB of return segments of 500 groups", repeat(hirms500, 16 * kMB), true},
      {"the bounds of segments and elements", repeat(groups, groups.size() * segments), false},
      // Past 64 MB the answer's own block has grown to twice its size.
      {"one text of 64.5 MB with an escape every 64 bytes",
       "X:9:1+" + repeat(std::string(62, 'x') + "??", 64 * kMB + kMB / 2) + "'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script(c.refused ? "" : hbcitest::Mt940("261201", "1,00", "0,", "1,00", "EINS"), !c.refused, c.extra);
    const testsupport::LimitedRun run = Run(c.extra.size(), c.refused ? -1 : 3, Settings(), "10005,");
    EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
    EXPECT_EQ(0u, bank_.pending());
  }
}

// The reader's block of a large segment goes on to the segment as it is: the
// answer, the inner message and the segment each hold the data once at the
// peak, and one copy more passes the bound of 3.5 times the answer. The data
// hold every special byte of the syntax and bytes no text holds, in an answer
// that stays within 64 MB (past which its own block has grown to twice its
// size). The child's own peak sees the copy also where the large answers of
// the tests before it left room in the memory the child starts with.
TEST_F(StatementMemoryTest, ALargeSegmentsBlockIsHandedOnNotCopied) {
  std::string binary;
  binary.reserve(64 * kMB);
  while (binary.size() < 64 * kMB - 64 * 1024) binary.append("@12@'+:?\0\xFF", 10);
  binary.resize(64 * kMB - 64 * 1024);
  const std::string extra = "X:9:1+@" + std::to_string(binary.size()) + "@" + binary + "'";
  Script(hbcitest::Mt940("261201", "1,00", "0,", "1,00", "EINS"), true, extra);
  const testsupport::LimitedRun run = Run(extra.size(), 3, Settings(), "", 7 * extra.size() / 2);
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
  EXPECT_EQ(0u, bank_.pending());
}

}  // namespace
