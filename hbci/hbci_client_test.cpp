// The online client against the loopback bank: every exchange is a real HTTPS
// POST, and the bank checks each request byte for byte (see testing/fake_bank.h).
#include "hbci/hbci_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stop_token>
#include <thread>

#include "hbci/protocol_log.h"
#include "hbci/testing/answers.h"
#include "hbci/testing/fake_bank.h"
#include "hbci/testing/tls_server.h"
#include "platform/clock.h"
#include "tests/support/testdata.h"

namespace {

using hbcitest::BankAccount;
using hbcitest::BankOptions;
using hbcitest::Expect;
using hbcitest::FakeBank;
using hbcitest::Hbci;
using hbcitest::InitOk;
using hbcitest::kEndOk;
using hbcitest::Mt940;
using hbcitest::StatementsAnswer;
using hbcitest::Reply;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Prefix of the recorded dialogs. Callers wrap it in std::string before appending a file name,
// because two character arrays cannot be joined with +.
constexpr char kDkb[] = "fints-dialogs/Tests/Unit/Integration/DKB/";

// The texts are Latin-1 bytes. The literal is split after \xFC because a hex escape takes every
// hex digit that follows: unsplit, the "fe" of "fen" would become part of the escape. The same
// holds for the other split literals below.
const char kConnectLine[] =
    "10003,Es konnte keine Verbindung zum Bankrechner hergestellt werden. Bitte pr\xFC"
    "fen Sie Ihre Internetverbindung.";
// Expected where the request reached the bank but no usable HTTP answer came back: an error
// status, a stall or a closed connection.
const char kPostLine[] =
    "10004,Fehler beim \xDC"
    "bermitteln der Nachricht an den Bankrechner. Vorgang wird abgebrochen.";
// Expected where an HTTP 200 answer arrived whose body is not a readable message. Such an answer
// does not count as read in the protocol log.
const char kParseLine[] =
    "10005,Fehler beim Auswerten der Antwortnachricht, eventuell sind Fehler bei der \xDC"
    "bertragung aufgetreten. Vorgang wird abgebrochen.";

// ChooseVersion is asked with the version kept in the record, the parameter name, whether IBAN and
// BIC are known, and the bank's offers. Without IBAN the kept version wins if it is offered;
// otherwise 5 comes first and 4 goes before 6. For example, kept 4 with {5, 6} offered gives 5,
// and kept 7 with {4, 6} gives 4. With IBAN, an offered 7 wins, and a kept 6 is given up for 4
// even though the bank offers it.
TEST(HbciClientVersion, ChoosesTheOfferedVersionByPreference) {
  struct Case {
    const char* name;
    int32_t current;
    std::vector<int> offered;
    bool iban_and_bic;
    int32_t chosen;
  };
  const Case cases[] = {
      {"record's version offered", 6, {5, 6}, false, 6},
      {"record's version not offered", 4, {5, 6}, false, 5},
      {"only 7, without IBAN", 5, {7}, false, 7},
      {"IBAN prefers 7", 5, {5, 7}, true, 7},
      {"with IBAN a version below 7 is not kept", 6, {4, 6}, true, 4},
      {"4 before 7 and 6", 7, {4, 6}, false, 4},
      {"nothing offered", 6, {}, false, 5},
      {"version outside 4 to 7", 8, {6}, false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHbciVariablen vars;
    // All four flags are written as 0 before the offered ones become 1, so a version counts as
    // refused by an explicit value and not by a missing one.
    for (int v = 4; v <= 7; ++v) vars.Get("hisals" + std::to_string(v)).SetInt(0);
    for (int v : c.offered) vars.Get("hisals" + std::to_string(v)).SetInt(1);
    EXPECT_EQ(c.chosen, CHbciClient::ChooseVersion(c.current, "hisals", c.iban_and_bic, vars));
    // No hikazs flag is set in these variables, so this second question gets the fallback 5
    // whatever the kept version and the IBAN flag are. It also shows that the hisals offers do not
    // leak into another job's choice.
    EXPECT_EQ(5, CHbciClient::ChooseVersion(c.current, "hikazs", c.iban_and_bic, vars));
  }
}

// Each test scripts the dialog first, one Push per expected request with its answer, then runs the
// client and checks the record, the list and the log. The script is consumed in order, so the
// pushes must stand in the order in which the client sends.
class HbciClientTest : public ::testing::Test {
 protected:
  // The log path is set before anything can write to the log. The certificate carries two names
  // because one test moves the client to other.test in mid-dialog. A bank that does not start is a
  // fatal failure here, so the test body is not run.
  void SetUp() override {
    hbci::SetProtocolPath((scratch_.path() / "protokoll.txt").string());
    BankOptions options;
    options.cert_names = {"bank.test", "other.test"};
    ASSERT_TRUE(bank_.Start(BankAccount(), scratch_.path(), options));
  }

  void TearDown() override {
    // Mismatches are noted on the bank's side while the client runs, so a test body that only
    // looks at the client's results could pass in spite of them. This check makes them fail the
    // test.
    EXPECT_THAT(bank_.problems(), IsEmpty());
    EXPECT_EQ(0u, bank_.pending()) << "steps the client never asked for";
    // The path is state outside the fixture. Resetting it keeps later code from writing into a
    // scratch directory that is about to go.
    hbci::SetProtocolPath("");
  }

  // Copies the bank's account data at the time of the call, so a test that changes bank_.account()
  // must do so before calling this, or set the field again afterwards. The from-date, 1 November
  // 2026, appears in statement requests as "20261101".
  CHbciKonto Record(const std::string& system_id = "") const {
    CHbciKonto r;
    const BankAccount& a = bank_.account();
    r.SetBankCode(a.bank_code);
    r.SetAccountNumber(a.account);
    r.SetCustomerId(a.customer_id);
    r.SetUserId(a.user_id);
    r.SetPin(a.pin);
    r.SetUrl(bank_.Url());
    r.SetHbciVersion(a.hbci_version);
    r.SetSystemId(system_id);
    r.SetFromDate(store::CDatum(1, 11, 2026));
    return r;
  }

  CHbciClientSettings Settings() const {
    CHbciClientSettings s;
    s.http = bank_.ClientSettings();
    // Answers for any bank code with the same name. The name matters: when
    // end_date_institute_fragment occurs in it, regardless of case, the statements request also
    // carries an end date. "fakebank" and "FAKEBANK" both match "Fakebank Berlin".
    s.find_institute = [](const std::string&, CInstitutInfo& info) {
      info.name = "Fakebank Berlin";
      return true;
    };
    return s;
  }

  // Binary mode keeps the CR LF pairs that the tests search for. A file that does not exist gives
  // an empty string, which the short PIN case relies on.
  std::string Log() const {
    std::ifstream in(scratch_.path() / "protokoll.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa". An empty search text would match at every position, so the PIN looked
    // for in ExpectLog must not be empty.
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  }

  // The log holds a head block per initialisation attempt, every message sent
  // and every answer read, and never the PIN.
  void ExpectLog(int heads, int sent, int answers) const {
    const std::string log = Log();
    EXPECT_EQ(heads, Count(log, "\r\ndravelund zelvat - 306\r\n"));
    // A message counts as sent once it is written to the log, even if the connection then fails. A
    // refused connection therefore expects one message here while the bank has seen no request.
    EXPECT_EQ(sent, Count(log, "NACHRICHT AN BANK"));
    EXPECT_EQ(answers, Count(log, "ANTWORT VON BANK"));
    EXPECT_EQ(0, Count(log, bank_.account().pin));
    // The mask shows that the PIN's place was filled with six letters P and not just left out. A
    // log without messages has no such place, hence the condition.
    if (sent > 0) {
      EXPECT_THAT(log, HasSubstr("+1++PPPPPP'"));
    }
  }

  // Scripts a job's initialisation and balance request for the system ID, both
  // answered, and returns the statements request that follows them (from the
  // date given, or none); with job kEnd it is the dialog end.
  Expect ScriptUpToTheStatements(const std::string& system_id, const std::string& from) {
    // The initialisation answer names procedure 999, which the record already uses, and assigns no
    // system ID, so the client goes straight on in the same dialog.
    Expect init;
    init.system_id = system_id;
    bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
    Expect balance;
    balance.job = Expect::kBalance;
    balance.system_id = system_id;
    bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+C:1,:EUR:20261215'"));
    // Copied from the balance step to keep the system ID. It is returned without being pushed, so
    // that the caller can add rounds, continuation points and answers of its own.
    Expect kaz = balance;
    kaz.job = Expect::kStatements;
    kaz.from = from;
    return kaz;
  }

  // With the clock fixed at 15 December 2026, the end date of a statements request is always
  // "20261215" and can be compared exactly.
  platform::ScopedFixedClock clock_{2026, 12, 15, 12, 0, 0};
  // Declared before bank_, which works inside this directory. Members are destroyed in reverse
  // order, so the bank is gone before its directory is.
  testsupport::ScratchDir scratch_;
  FakeBank bank_;
};

// The log is not deleted between the two passes, so the counts after the loop cover both: two
// initialisations and two dialog ends make four messages and four answers.
TEST_F(HbciClientTest, SynchronizeObtainsASystemIdInBothVersions) {
  for (int version : {300, 220}) {
    SCOPED_TRACE(version);
    // Must come before Record(), which copies the version from the bank's account. Both sides then
    // speak the same one.
    bank_.account().hbci_version = version;
    CHbciKonto record = Record("OLD-ID");  // Synchronize always asks for a new one
    // A stale two-step procedure and a stale further account are planted on purpose. The request
    // must still go out with the one-step procedure, and both values must be replaced by what the
    // answer says.
    record.SetProcedure(921);
    record.m_FurtherAccounts = {"stale"};
    Expect init;  // system ID "0" with HKSYN, one-step procedure
    // In the answer, ? releases the character after it, so SYS?+ID?:1 is read as SYS+ID:1. The
    // dialog end has to carry that ID at once, escaped again by the client.
    bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYS?+ID?:1'")));
    Expect end;
    end.job = Expect::kEnd;
    end.system_id = "SYS+ID:1";
    bank_.Push(end, Hbci(kEndOk));
    ASSERT_TRUE(CHbciClient(Settings()).Synchronize(record));
    EXPECT_EQ("SYS+ID:1", record.GetSystemId());
    EXPECT_EQ(999, record.GetProcedure());
    EXPECT_EQ(7, record.GetBpdVersion());
    EXPECT_EQ(3, record.GetUpdVersion());
    EXPECT_EQ(1, record.m_Reinit);
    // The answer did carry a 3920 reply, but a successful synchronisation leaves no lines for the
    // user.
    EXPECT_THAT(record.m_Messages, IsEmpty());
    EXPECT_THAT(record.m_FurtherAccounts, ElementsAre("1234567"));
  }
  ExpectLog(2, 4, 4);
}

TEST_F(HbciClientTest, SynchronizeTakesTheTwoStepProcedureARecordedBankOffers) {
  SKIP_WITHOUT_TESTDATA();
  // The recorded answer allows only procedure 921 (HIRMS 3920) and assigns a
  // system ID.
  std::string sync = FakeBank::RecordedInner(testsupport::ReadTestData(std::string(kDkb) +
                                                                       "DKBIntegrationTestBase/SYNC_RESPONSE.txt"));
  ASSERT_THAT(sync, HasSubstr("HISYN"));
  CHbciKonto record = Record();
  bank_.Push(Expect(), Hbci(sync));
  // The end step keeps the default one-step procedure although the record finishes with 921: a
  // dialog is closed with the procedure it was opened with, and the new one counts from the next
  // dialog on.
  Expect end;
  end.job = Expect::kEnd;
  end.system_id = "FAKEKUNDENSYSTEMIDabcdefghij";
  bank_.Push(end, Hbci(FakeBank::RecordedInner(
                      testsupport::ReadTestData(std::string(kDkb) + "DKBIntegrationTestBase/FINAL_END_RESPONSE.txt"))));
  ASSERT_TRUE(CHbciClient(Settings()).Synchronize(record));
  EXPECT_EQ("FAKEKUNDENSYSTEMIDabcdefghij", record.GetSystemId());
  EXPECT_EQ(921, record.GetProcedure());
  EXPECT_EQ(1, record.m_Reinit);
  EXPECT_THAT(record.m_Messages, IsEmpty());
  ExpectLog(1, 2, 2);
}

TEST_F(HbciClientTest, InvalidSystemIdLeadsToASynchronisingRetry) {
  CHbciKonto record = Record("OLDSYS");
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "OLDSYS";
  // The 9210 reply about the system ID is what turns the second attempt into a synchronisation.
  // The record's old ID is dropped, so the next step expects the default ID "0".
  bank_.Push(init, Hbci("HIRMG:2:2+9050::Die Nachricht enth\xE4lt Fehler.'"
                        "HIRMS:3:2:3+9210::Die Kundensystem-ID ist ung\xFCltig.'"));
  Expect sync;  // the retry synchronises
  bank_.Push(sync, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+NEWSYS'")));
  // A new system ID means the dialog is opened once more with it.
  Expect end1;
  end1.job = Expect::kEnd;
  end1.system_id = "NEWSYS";
  bank_.Push(end1, Hbci(kEndOk));
  Expect again;
  again.system_id = "NEWSYS";
  // The user parameter version 3 came with the synchronisation answer and is already in the
  // record, so the reopened dialog has to announce it.
  again.upd_version = 3;
  bank_.Push(again, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "NEWSYS";
  bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+D:12,:EUR:20261215'"));
  Expect kaz;
  kaz.job = Expect::kStatements;
  kaz.system_id = "NEWSYS";
  kaz.from = "20261101";
  kaz.to = "20261215";
  bank_.Push(kaz, Hbci(StatementsAnswer("", "")));
  Expect end2 = end1;
  bank_.Push(end2, Hbci(kEndOk));
  CHbciClientSettings settings = Settings();
  // Makes the statements request carry the end date expected above. Without this setting only the
  // from-date would be sent.
  settings.end_date_institute_fragment = "fakebank";
  ASSERT_TRUE(CHbciClient(settings).GetBalanceAndStatements(record, list));
  EXPECT_EQ("NEWSYS", record.GetSystemId());
  // The answer's "D:12," is a debit of 12.00, so the balance in cents is -1200. The list gets the
  // same value as the record.
  EXPECT_EQ(-1200, record.GetBalance());
  EXPECT_EQ(-1200, list.GetBalance());
  EXPECT_EQ(0, list.GetCount());
  // Only the lines of the balance and statements answers remain. The 9050 and 9210 lines of the
  // rejected first attempt are gone, since the retry succeeded.
  EXPECT_THAT(record.m_Messages, ElementsAre("0010,Ok.", "0010,Hinweise."));
  // Three initialisation attempts: the rejected one, the synchronising one and the reopened one.
  // The seven messages are these three, two dialog ends, the balance and the statements request.
  ExpectLog(3, 7, 7);
}

TEST_F(HbciClientTest, AnnouncedServerAddressIsUsedAndKept) {
  CHbciKonto record = Record();
  // The bank breaks the dialog off and names its new address in HIKOM, with the colon released as
  // ?:. The client repeats the initialisation there, and the host expected in the next two steps
  // proves that both requests went to the new name.
  bank_.Push(Expect(), Hbci("HIRMG:2:2+9800::Dialog abgebrochen.'"
                            "HIKOM:3:4:3+280:12030000+1+3:https?://other.test/fints/pintan'"));
  Expect moved;
  moved.host = "other.test";
  bank_.Push(moved, Hbci(InitOk("HISYN:12:4:5+SYS1'")));
  Expect end;
  end.job = Expect::kEnd;
  end.system_id = "SYS1";
  end.host = "other.test";
  bank_.Push(end, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).Synchronize(record));
  EXPECT_EQ("https://other.test/fints/pintan", record.GetUrl());
  EXPECT_EQ("SYS1", record.GetSystemId());
  EXPECT_THAT(Log(), HasSubstr("URL: https://other.test/fints/pintan\r\n"));
  ExpectLog(2, 3, 3);
}

TEST_F(HbciClientTest, RejectedInitialisationIsRepeatedWithTheOfferedProcedure) {
  CHbciKonto record = Record();
  // The rejection itself lists the permitted procedure, 921, next to the 9955 refusal. That is
  // enough for one more attempt, made without closing a dialog first, because none was opened.
  bank_.Push(Expect(), Hbci("HIRMG:2:2+9050::Teilweise fehlerhaft.'"
                            "HIRMS:3:2:3+3920::Zugelassene Verfahren.:921+9955::Verfahren nicht zugelassen.'"));
  Expect two_step;
  two_step.procedure = 921;
  bank_.Push(two_step, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:921'HISYN:13:4:5+SYS2'")));
  Expect end;
  end.job = Expect::kEnd;
  end.procedure = 921;
  end.system_id = "SYS2";
  bank_.Push(end, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).Synchronize(record));
  EXPECT_EQ(921, record.GetProcedure());
  EXPECT_EQ("SYS2", record.GetSystemId());
  ExpectLog(2, 3, 3);
}

TEST_F(HbciClientTest, OfferedProcedureAfterSuccessReopensTheDialogForTheJob) {
  CHbciKonto record = Record("SYS3");
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "SYS3";
  // Here the initialisation succeeds with the one-step procedure, but the bank permits only 921.
  // The job is not run in this dialog: it is closed, still with the old procedure, and opened
  // again with the new one.
  bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Zugelassene Verfahren.:921'")));
  Expect end1;
  end1.job = Expect::kEnd;
  end1.system_id = "SYS3";
  bank_.Push(end1, Hbci(kEndOk));
  Expect again = init;
  again.procedure = 921;
  again.upd_version = 3;
  // The same 3920 list comes back, but the record now uses 921 already, so nothing changes and the
  // job goes on. Otherwise the client would reopen the dialog endlessly.
  bank_.Push(again, Hbci(InitOk("HIRMS:12:2:5+3920::Zugelassene Verfahren.:921'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "SYS3";
  balance.procedure = 921;
  bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+C:876,5:EUR:20261215'"));
  Expect kaz = balance;
  kaz.job = Expect::kStatements;
  kaz.from = "20261101";  // no end-date rule configured
  bank_.Push(kaz, Hbci(StatementsAnswer("", "")));
  Expect end2 = end1;
  end2.procedure = 921;
  bank_.Push(end2, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).GetBalanceAndStatements(record, list));
  EXPECT_EQ(921, record.GetProcedure());
  // "876,5" has a single decimal digit, which stands for 50 cents: 87650, not 8765.
  EXPECT_EQ(87650, record.GetBalance());
  EXPECT_EQ(5, record.GetSalVersion());
  EXPECT_EQ(5, record.GetKazVersion());
  ExpectLog(2, 6, 6);
}

TEST_F(HbciClientTest, BalanceAndStatementsOverThreeContinuationRounds) {
  SKIP_WITHOUT_TESTDATA();
  const std::string page1 = FakeBank::RecordedInner(
      testsupport::ReadTestData(std::string(kDkb) + "GetStatementOfAccountTest/GET_STATEMENT_PAGE_1_RESPONSE.txt"));
  const std::string page2 = FakeBank::RecordedInner(
      testsupport::ReadTestData(std::string(kDkb) + "GetStatementOfAccountTest/GET_STATEMENT_PAGE_2_RESPONSE.txt"));
  const std::string mt1 = FakeBank::RecordedInner(
      testsupport::ReadTestData(std::string(kDkb) + "GetStatementOfAccountTest/MT940_STATEMENT_1.txt"));
  const std::string mt2 = FakeBank::RecordedInner(
      testsupport::ReadTestData(std::string(kDkb) + "GetStatementOfAccountTest/MT940_STATEMENT_2.txt"));
  const std::string balance_answer = FakeBank::RecordedInner(
      testsupport::ReadTestData(std::string(kDkb) + "GetBalanceTest/GET_BALANCE_RESPONSE.txt"));
  ASSERT_THAT(page1, HasSubstr("3040"));

  CHbciKonto record = Record("SYS4");
  record.SetSalVersion(4);  // not offered: 5 is the first choice
  record.SetKazVersion(6);  // offered and kept
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "SYS4";
  bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "SYS4";
  bank_.Push(balance, Hbci(balance_answer));
  Expect kaz = balance;
  kaz.job = Expect::kStatements;
  kaz.version = 6;
  kaz.from = "20261101";
  kaz.to = "20261215";
  // The recorded page stops right before its binary element, so the test appends it: the length in
  // bytes between two @, the raw data, then the closing apostrophe. The length must match exactly,
  // as the data may themselves contain separators.
  bank_.Push(kaz, Hbci(page1 + "@" + std::to_string(mt1.size()) + "@" + mt1 + "'"));
  // Only the continuation changes from round to round. Version and dates are repeated in every
  // request.
  kaz.continuation = "9978-12-08-12.12.22.?:9789";  // echoed as the bank wrote it
  // This point contains a released plus, apostrophe and question mark. Taking the escapes off, or
  // adding them twice, would make the next request differ from the expected one.
  bank_.Push(kaz, Hbci(StatementsAnswer("P2?+?'x??", Mt940("261110", "5,00", "1345,01", "1350,01", "ZWEI"))));
  kaz.continuation = "P2?+?'x??";
  bank_.Push(kaz, Hbci(page2 + "@" + std::to_string(mt2.size()) + "@" + mt2 + "'"));
  Expect end = balance;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));

  CHbciClientSettings settings = Settings();
  settings.end_date_institute_fragment = "FAKEBANK";
  ASSERT_TRUE(CHbciClient(settings).GetBalanceAndStatements(record, list));
  EXPECT_EQ(12345, record.GetBalance());
  EXPECT_EQ(12345, list.GetBalance());
  EXPECT_EQ(5, record.GetSalVersion());
  EXPECT_EQ(6, record.GetKazVersion());
  // Three statements of an opening balance, one line and a closing balance,
  // in the order of the rounds.
  ASSERT_EQ(9, list.GetCount());
  std::vector<int32_t> amounts;
  for (const CHbciUmsatz& u : list.Items()) {
    if (u.GetKind() == hbci::StatementEntryKind::kStatementLine) amounts.push_back(u.GetAmount());
  }
  // One amount per round: -1200 from the first recorded page, 500 from the "5,00" of the middle
  // answer, 12345 from the last page. A different order would mean that the rounds were joined
  // wrongly.
  EXPECT_THAT(amounts, ElementsAre(-1200, 500, 12345));
  // Each statement takes three entries, so index 5 is the closing balance of the second one:
  // "1350,01" becomes 135001.
  EXPECT_EQ(135001, list.GetAt(5)->GetBalance());
  EXPECT_EQ(4u, record.m_Messages.size());
  // rfind with start position 0 can only match at the very beginning, so this tests for a prefix.
  EXPECT_EQ(0u, record.m_Messages[0].rfind("3060,", 0));
  ExpectLog(1, 6, 6);
}

TEST_F(HbciClientTest, VersionSevenCarriesIbanAndBic) {
  bank_.account().iban = "DE02120300000000202051";
  bank_.account().bic = "BYLADEM1001";
  CHbciKonto record;
  const BankAccount& a = bank_.account();
  // The record is filled from its stored fields, by position, because this test needs IBAN and BIC
  // in it. The PIN is not among these fields and has to be set separately afterwards.
  ASSERT_TRUE(record.LoadFromStringArray({a.bank_code, a.account, a.customer_id, a.user_id, "SYS9", "", bank_.Url(),
                                          "", a.iban, a.bic, "300", "999", "5", "5", "0", "0", "", "0"}));
  record.SetPin(a.pin);
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "SYS9";
  // The extra HISALS segment offers version 7 of the balance job. As the record holds IBAN and
  // BIC, 7 is chosen over the version used elsewhere in these tests, and the statements request
  // follows suit.
  bank_.Push(init, Hbci(InitOk("HISALS:12:7:4+1+1'HIRMS:13:2:5+3920::Verfahren.:999'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "SYS9";
  balance.version = 7;
  bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:7:3+x+Giro+EUR+C:2,5:EUR:20261215'"));
  Expect kaz = balance;
  kaz.job = Expect::kStatements;  // the empty from-date sends no dates
  bank_.Push(kaz, Hbci(StatementsAnswer("", "")));
  Expect end = balance;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).GetBalanceAndStatements(record, list));
  EXPECT_EQ(7, record.GetSalVersion());
  EXPECT_EQ(7, record.GetKazVersion());
  EXPECT_EQ(250, record.GetBalance());
}

TEST_F(HbciClientTest, RepeatedContinuationPointEndsTheLoopWithoutDuplicates) {
  CHbciKonto record = Record("SYS5");
  record.SetFromDate(store::CDatum());  // no dates at all
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "SYS5";
  bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "SYS5";
  bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+C:1,:EUR:20261215'"));
  Expect kaz = balance;
  kaz.job = Expect::kStatements;
  // The first round brings one statement and a point to continue from. The second request asks
  // with exactly that point, so getting it back means no progress, and a client that went on would
  // ask forever.
  bank_.Push(kaz, Hbci(StatementsAnswer("SAME", Mt940("261201", "1,00", "0,", "1,00", "EINS"))));
  kaz.continuation = "SAME";
  // The bank answers with no data and the same point: nothing is added and no
  // further request follows.
  bank_.Push(kaz, Hbci(StatementsAnswer("SAME", "")));
  Expect end = balance;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).GetBalanceAndStatements(record, list));
  ASSERT_EQ(3, list.GetCount());
  EXPECT_EQ(100, list.GetAt(1)->GetAmount());
}

TEST_F(HbciClientTest, ContinuationLoopStopsAfterItsRoundLimit) {
  CHbciKonto record = Record("SYS6");
  CHbciUmsatzListe list;
  Expect kaz = ScriptUpToTheStatements("SYS6", "20261101");
  // Every answer names a fresh point, so the repeat check does not apply and only the round limit
  // can stop the loop. P3 is received but not asked for, and the dialog end follows. Reaching the
  // limit still counts as success.
  for (int round = 1; round <= 3; ++round) {
    bank_.Push(kaz, Hbci(StatementsAnswer("P" + std::to_string(round), "")));
    kaz.continuation = "P" + std::to_string(round);
  }
  Expect end = kaz;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));
  CHbciClientSettings settings = Settings();
  settings.max_statement_rounds = 3;
  EXPECT_TRUE(CHbciClient(settings).GetBalanceAndStatements(record, list));
}

// A job of many rounds of large answers adds no more to the log than one
// dialog may: past the allowance one note says the rest is left out, and the
// job itself goes on to its end with every statement line.
TEST_F(HbciClientTest, ManyRoundsOfLargeAnswersAddABoundedLog) {
  CHbciKonto record = Record("SYS6");
  CHbciUmsatzListe list;
  Expect kaz = ScriptUpToTheStatements("SYS6", "20261101");
  // A megabyte of statements with long purposes in each round, in rounds
  // enough to pass the allowance three times over.
  constexpr size_t kRoundBytes = size_t{1} << 20;
  // The rounds are derived from the allowance, so the test keeps passing it by the same factor if
  // the constant is changed.
  constexpr int kRounds = static_cast<int>(3 * hbci::kProtocolDialogBytes / kRoundBytes);
  // Statements of their own (a statement sent again is read once).
  int statements = 0;
  for (int round = 1; round <= kRounds; ++round) {
    std::string mt940;
    for (int k = 0; mt940.size() < kRoundBytes; ++k, ++statements) {
      // The running number at the front of the purpose makes every statement different, also
      // across rounds. The 4000 letters make them large, so that a round needs few statements.
      mt940 += Mt940("261201", "1,00", "0,", "1,00", std::to_string(statements) + std::string(4000, 'X'));
    }
    // The last round names no point, which is what ends the loop here. The default round limit is
    // not meant to take part.
    const std::string point = round < kRounds ? "P" + std::to_string(round) : "";
    bank_.Push(kaz, Hbci(StatementsAnswer(point, mt940)));
    kaz.continuation = point;
  }
  Expect end = kaz;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));
  ASSERT_TRUE(CHbciClient(Settings()).GetBalanceAndStatements(record, list));
  EXPECT_EQ(3 * statements, list.GetCount());  // each statement's two balances and line
  const std::string log = Log();
  // The 1024 bytes leave room for the closing note on top of the allowance.
  EXPECT_LE(log.size(), hbci::kProtocolDialogBytes + 1024);
  EXPECT_EQ(1, Count(log, "PROTOKOLL GEK\xDCRZT"));
  // The note must be the last thing in the file: whatever came after it in this dialog, including
  // the dialog end, is left out of the log too.
  EXPECT_THAT(log.substr(log.size() - 100), HasSubstr("fehlen.\r\n"));
}

// Statement data past what one job may hold end the job with the transfer
// failure and import nothing: the second round's data would pass the byte
// bound of all rounds together, and no third request is sent.
TEST_F(HbciClientTest, StatementDataPastTheByteBoundImportNothing) {
  const std::string one_round = Mt940("261201", "1,00", "0,", "1,00", "EINS");
  CHbciKonto record = Record("SYSB");
  record.SetFromDate(store::CDatum());
  CHbciUmsatzListe list;
  Expect kaz = ScriptUpToTheStatements("SYSB", "");
  for (int round = 1; round <= 2; ++round) {
    const std::string point = "P" + std::to_string(round);
    bank_.Push(kaz, Hbci(StatementsAnswer(point, one_round)));
    kaz.continuation = point;
  }
  CHbciClientSettings settings = Settings();
  // One and a half rounds: the first answer fits, and the second would bring the total to two. The
  // bound therefore counts the rounds together, since neither answer passes it alone.
  settings.max_statement_bytes = one_round.size() + one_round.size() / 2;
  EXPECT_FALSE(CHbciClient(settings).GetBalanceAndStatements(record, list));
  // The first round had been received in full, yet none of it is imported. No dialog end is
  // scripted either, so the client must stop without sending one.
  EXPECT_EQ(0, list.GetCount());
  ASSERT_FALSE(record.m_Messages.empty());
  // Only the last line is checked, because the bank's own lines from the earlier answers may stand
  // before it.
  EXPECT_EQ(0u, record.m_Messages.back().rfind("10004,", 0)) << record.m_Messages.back();
}

// The entry bound stops the reading, not the job: the entries before it are
// kept, and the stop is told first of all (also in the protocol log), where
// the reading ended. It held over the statement's closing balance, so the
// statement is not judged.
TEST_F(HbciClientTest, TheEntryBoundStopsTheReadingAndTellsIt) {
  CHbciKonto record = Record("SYSE");
  record.SetFromDate(store::CDatum());
  CHbciUmsatzListe list;
  Expect kaz = ScriptUpToTheStatements("SYSE", "");
  // Two statements of three entries make six. With a bound of two, the first statement's opening
  // balance and its line are kept, and its closing balance is where the reading stops.
  bank_.Push(kaz, Hbci(StatementsAnswer("", Mt940("261201", "1,00", "0,", "1,00", "EINS") +
                                                Mt940("261202", "2,00", "1,00", "3,00", "ZWEI"))));
  Expect end = kaz;
  end.job = Expect::kEnd;
  bank_.Push(end, Hbci(kEndOk));
  CHbciClientSettings settings = Settings();
  settings.max_statement_entries = 2;  // of six
  ASSERT_TRUE(CHbciClient(settings).GetBalanceAndStatements(record, list));
  ASSERT_EQ(2, list.GetCount());
  EXPECT_EQ(100, list.GetAt(1)->GetAmount());
  EXPECT_TRUE(list.Unbalanced().empty());
  ASSERT_EQ(1u, list.Unread().size());
  EXPECT_EQ(hbci::UnreadStatementPart::Kind::kStopped, list.Unread()[0].kind);
  EXPECT_EQ(1, list.Unread()[0].number);
  // The day comes from the statement "261201" in which the reading stopped, and both the number
  // and the day return in the text below.
  EXPECT_EQ(store::CDatum(1, 12, 2026), list.Unread()[0].day);
  // The literal is split only where a hex digit follows the escape, as in \xFC before "be" and
  // \xE4 before "c". Before "n" or "t" no split is needed.
  const std::string told =
      "10007,Der Kontoauszug Nr. 1 konnte ab dem 01.12.2026 nicht vollst\xE4ndig gelesen werden: Das Lesen endete "
      "dort; die Ums\xE4tze danach fehlen. Die gelesenen Ums\xE4tze wurden \xFC"
      "bernommen; die n\xE4"
      "chste Aktualisierung fragt die fehlenden erneut bei der Bank ab.";
  EXPECT_THAT(record.m_Messages, ElementsAre(told, "0010,Ok.", "0010,Hinweise."));
  EXPECT_THAT(Log(), HasSubstr("\r\n" + told + "\r\n"));
}

// The defaults the transport and the job start from.
TEST(HbciClientDefaults, TimeoutsAndBounds) {
  // Tests that need smaller bounds set them on their own copy of the settings. The byte bound is
  // 64 shifted left by 20 bits, or 67108864 bytes.
  const CHbciClientSettings settings;
  EXPECT_EQ(60000, settings.http.connect_timeout_ms);
  EXPECT_EQ(30, settings.http.low_speed_time_s);
  EXPECT_EQ(1000, settings.max_statement_rounds);
  EXPECT_EQ(size_t{64} << 20, settings.max_statement_bytes);
  EXPECT_EQ(200000u, settings.max_statement_entries);
}

TEST_F(HbciClientTest, BalanceErrorStopsTheJob) {
  // The override names the bank in identification and key names, while the
  // account reference keeps the account's own bank code.
  bank_.account().bank_code = "99999999";
  bank_.account().local_bank_code = "12030000";
  // Record() copies the bank code from the changed account, so the account's own code has to be
  // put back. The client must then get 99999999 from the override alone.
  CHbciKonto record = Record("SYS7");
  record.SetBankCode("12030000");
  CHbciUmsatzListe list;
  Expect init;
  init.system_id = "SYS7";
  bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
  Expect balance;
  balance.job = Expect::kBalance;
  balance.system_id = "SYS7";
  // A refused balance request ends the job on the spot: neither a statements request nor a dialog
  // end is scripted, so either one would be reported.
  bank_.Push(balance, Hbci("HIRMG:2:2+9050::Die Nachricht enth\xE4lt Fehler.'HIRMS:3:2:3+9010::Konto gesperrt.'"));
  CHbciClientSettings settings = Settings();
  // The fragment is written in capitals while the address is not, so the comparison has to ignore
  // case.
  settings.override_address_fragment = "BANK.TEST/";
  settings.override_bank_code = "99999999";
  EXPECT_FALSE(CHbciClient(settings).GetBalanceAndStatements(record, list));
  // The message-level 9050 line is expected twice, followed by the segment-level line that gives
  // the actual cause.
  EXPECT_THAT(record.m_Messages, ElementsAre("9050,Die Nachricht enth\xE4lt Fehler.",
                                             "9050,Die Nachricht enth\xE4lt Fehler.", "9010,Konto gesperrt."));
  EXPECT_EQ(0, list.GetCount());
  EXPECT_EQ(0, record.GetBalance());
  ExpectLog(1, 2, 2);
}

// Each failure of the first initialisation gives exactly one line and no retry.
TEST_F(HbciClientTest, FailureTable) {
  SKIP_WITHOUT_TESTDATA();
  // The setup decides where the attempt breaks: the scripted bank answers badly, nothing listens,
  // a second bank shows an untrusted certificate, or the PIN stops the client before it connects.
  enum Setup { kScripted, kRefused, kUntrusted, kShortPin };
  struct Case {
    const char* name;
    Setup setup;
    Reply reply;
    std::vector<std::string> lines;
    // Requests are those the bank received. The next field counts the answers the client could
    // read and log, which is lower when an answer is missing or unreadable.
    int requests;
    int answers_logged;
  };
  const std::string html = "<html><body><h1>500 Internal Server Error</h1></body></html>";
  const std::string blocked = FakeBank::RecordedInner(testsupport::ReadTestData(
      "fints-dialogs/Tests/Unit/Integration/IngDiba/InitDialogWithBlockedPinTest/SYNC_RESPONSE.txt"));
  const Case cases[] = {
      {"connection refused", kRefused, {}, {kConnectLine}, 0, 0},
      {"untrusted certificate", kUntrusted, {}, {kConnectLine}, 0, 0},
      {"HTTP 500 with HTML is refused",
       kScripted,
       {Reply::kHttp, {}, true, FakeBank::HttpResponse(500, "text/html", html)},
       {kPostLine},
       1,
       0},
      {"stall", kScripted, {Reply::kStall, {}, true, {}}, {kPostLine}, 1, 0},
      {"closed connection", kScripted, {Reply::kClose, {}, true, {}}, {kPostLine}, 1, 0},
      {"garbage", kScripted, {Reply::kHttp, {}, true, FakeBank::HttpResponse(200, "text/plain", "bm9uc2Vuc2U=")},
       {kParseLine}, 1, 0},
      {"bank refuses the PIN, without envelope",
       kScripted,
       {Reply::kHbci, blocked, false, {}},
       {"9800,Der Dialog wurde abgebrochen.", "9800,Der Dialog wurde abgebrochen.",
        "9942,Log-in fehlgeschlagen. 3 Fehlversuche fuhren zur Sperrung. Entsperren auf ING.de"},
       1,
       1},
      {"PIN too short", kShortPin, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log is removed for each row, so ExpectLog can count a single attempt.
    CHbciClient::DeleteProtocol();
    FakeBank other;
    FakeBank* bank = &bank_;
    CHbciClientSettings settings = Settings();
    CHbciKonto record = Record();
    // bank_ serves several rows and its counters keep growing, so each row compares differences.
    int requests_before = bank_.requests();
    int connections_before = bank_.connections();
    if (c.setup == kRefused) {
      // The record keeps its URL, and only the target of the connection changes, to a loopback
      // port where nothing listens.
      settings.http.connect_to = {"::127.0.0.1:" + std::to_string(hbcitest::UnusedLoopbackPort())};
    } else if (c.setup == kUntrusted) {
      BankOptions options;
      options.untrusted = true;
      std::filesystem::create_directories(scratch_.path() / "other");
      ASSERT_TRUE(other.Start(BankAccount(), scratch_.path() / "other", options));
      // Only the connection target is taken from the second bank. The trust settings stay those of
      // bank_, which is why the handshake with the second bank is refused.
      settings.http.connect_to = other.ClientSettings().connect_to;
      bank = &other;
      requests_before = connections_before = 0;
    } else if (c.setup == kShortPin) {
      record.SetPin("1234");
    } else {
      // Pushed only for the rows whose request really reaches bank_. In the others the step would
      // stay pending and fail TearDown.
      bank_.Push(Expect(), c.reply);
    }
    EXPECT_FALSE(CHbciClient(settings).Synchronize(record));
    EXPECT_EQ(c.lines, record.m_Messages);
    EXPECT_EQ(c.requests, bank->requests() - requests_before);
    EXPECT_EQ("", record.GetSystemId());
    if (c.setup == kShortPin) {
      // The short PIN is caught before any connection is opened and before anything is logged, and
      // it leaves no line in the record.
      EXPECT_EQ(connections_before, bank->connections());
      EXPECT_EQ("", Log());
    } else {
      ExpectLog(1, 1, c.answers_logged);
    }
    if (c.setup == kUntrusted) {
      EXPECT_EQ(1, other.connections());  // the handshake was refused
      EXPECT_EQ(0, other.handshakes());
    }
  }
}

TEST_F(HbciClientTest, FailedDialogEndFailsTheJobButNotTheSynchronisation) {
  for (bool job : {false, true}) {
    SCOPED_TRACE(job ? "balance and statements" : "synchronisation");
    CHbciKonto record = Record(job ? "SYS8" : "");
    CHbciUmsatzListe list;
    Expect init;
    init.system_id = job ? "SYS8" : "0";
    bank_.Push(init, Hbci(InitOk(job ? "HIRMS:12:2:5+3920::Verfahren.:999'"
                                     : "HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYS8'")));
    // One step object is reused for the rest of the dialog. From here on the system ID is SYS8 in
    // both passes: known beforehand in the job, just assigned in the synchronisation.
    Expect step = init;
    step.system_id = "SYS8";
    if (job) {
      step.job = Expect::kBalance;
      bank_.Push(step, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1+Giro+EUR+C:5,:EUR:20261215'"));
      step.job = Expect::kStatements;
      step.from = "20261101";
      bank_.Push(step, Hbci(StatementsAnswer("", Mt940("261201", "1,00", "0,", "1,00", "EINS"))));
    }
    step.job = Expect::kEnd;
    // The step still holds the from-date of the statements request, which does not belong to a
    // dialog end.
    step.from.clear();
    // The bank takes the dialog end and closes the connection without an answer. A synchronisation
    // already has its system ID by then and succeeds, while the job counts as failed.
    bank_.Push(step, {Reply::kClose, {}, true, {}});
    CHbciClient client(Settings());
    if (job) {
      EXPECT_FALSE(client.GetBalanceAndStatements(record, list));
      EXPECT_EQ(500, record.GetBalance());  // already taken from the balance answer
      EXPECT_EQ(500, list.GetBalance());
      EXPECT_EQ(0, list.GetCount());        // the statements are dropped
    } else {
      EXPECT_TRUE(client.Synchronize(record));
      EXPECT_EQ("SYS8", record.GetSystemId());
    }
  }
}

// The real transport, counting the answers it delivered.
class CountingTransport : public CHbciTransport {
 public:
  CountingTransport(hbci::HbciHttpSettings settings, std::atomic<int>* answers)
      : http_(std::move(settings)), answers_(answers) {}
  bool Open() override { return http_.Open(); }
  bool Connect(const std::string& address) override { return http_.Connect(address); }
  bool Post(const std::string& request, std::string* answer) override {
    // Counted only after the post has returned, so whoever sees the new number knows that the
    // answer is there. A failed post adds 0.
    const bool ok = http_.Post(request, answer);
    *answers_ += ok;
    return ok;
  }
  // Has to be forwarded by hand: the base class does not force an override, as ClosedTransport
  // shows, so without this line the limit would be lost without a compile error.
  void SetAnswerLimit(size_t max_bytes) override { http_.SetAnswerLimit(max_bytes); }
  void CloseConnection() override { http_.CloseConnection(); }
  void Close() override { http_.Close(); }

 private:
  CHbciHttp http_;
  // Not owned. The counter lives in the test and must outlive the client. It is atomic because one
  // test reads it from a second thread.
  std::atomic<int>* answers_;
};

// A cancel is seen between two rounds, after the answer of the first: nothing
// more goes to the bank, not even the dialog end, the list stays empty and no
// line says the job failed. The parse stops on a cancel as well.
TEST_F(HbciClientTest, ACancelEndsTheJobBetweenRoundsAndInTheParse) {
  const std::string mt940 = Mt940("261201", "1,00", "0,", "1,00", "EINS");
  // With 3, the cancel falls after the statements answer, which names P1, so a further request
  // would otherwise follow. With 4, all answers are in and only the parse is left to stop.
  for (int cancel_after : {3, 4}) {  // answers: init, balance, statements, dialog end
    SCOPED_TRACE(cancel_after);
    const std::string id = "SYSC" + std::to_string(cancel_after);
    Expect init;
    init.system_id = id;
    bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
    Expect balance = init;
    balance.job = Expect::kBalance;
    bank_.Push(balance, Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+C:1,:EUR:20261215'"));
    Expect kaz = balance;
    kaz.job = Expect::kStatements;
    kaz.from = "20261101";
    bank_.Push(kaz, Hbci(StatementsAnswer(cancel_after == 3 ? "P1" : "", mt940)));
    // Only the later cancel lets the dialog end go out. Scripting it in the first pass would leave
    // a pending step.
    if (cancel_after == 4) {
      Expect end = balance;
      end.job = Expect::kEnd;
      bank_.Push(end, Hbci(kEndOk));
    }
    const int requests_before = bank_.requests();
    std::atomic<int> answers{0};
    CHbciClientSettings settings = Settings();
    settings.make_transport = [this, &answers] {
      return std::make_unique<CountingTransport>(bank_.ClientSettings(), &answers);
    };
    settings.cancelled = [&answers, cancel_after] { return answers >= cancel_after; };
    CHbciKonto record = Record(id);
    CHbciUmsatzListe list;
    CHbciClient client(settings);
    EXPECT_FALSE(client.GetBalanceAndStatements(record, list));
    EXPECT_TRUE(client.Cancelled());
    EXPECT_EQ(0, list.GetCount());
    EXPECT_EQ(cancel_after, bank_.requests() - requests_before);
    // The client's own failure lines begin with 1000, such as 10004 or 10005. The bank's "0010"
    // lines may stay in the record.
    EXPECT_THAT(record.m_Messages, ::testing::Each(::testing::Not(::testing::StartsWith("1000"))));
    // Checked inside the loop as well, so a step left over is reported for the pass that caused
    // it.
    EXPECT_EQ(0u, bank_.pending());
  }
}

// A cancel that comes while a large answer is read ends the job within a
// second: the answer is left half read, nothing of it reaches the record (the
// parameter data version stays), and no line says that it could not be read.
TEST_F(HbciClientTest, ACancelWhileALargeAnswerIsReadEndsTheJobAtOnce) {
  using Clock = std::chrono::steady_clock;
  std::string parameters;  // 24 MB within the bounds of a message
  // Numbering goes on from 13 because the HIRMS segment before it is number 12. At a little over
  // 700 bytes each, it takes roughly 35,000 segments to reach the size, which gives the parser
  // enough work to be interrupted.
  for (int n = 13; parameters.size() < (size_t{24} << 20); ++n) {
    parameters += "HIXYZS:" + std::to_string(n) + ":1:4+1+1+" + std::string(700, 'x') + "'";
  }
  Expect init;
  init.system_id = "SYSL";
  bank_.Push(init, Hbci(InitOk("HIRMS:12:2:5+3920::Verfahren.:999'" + parameters)));
  std::atomic<int> answers{0};
  std::atomic<bool> cancel{false};
  CHbciClientSettings settings = Settings();
  settings.make_transport = [this, &answers] {
    hbci::HbciHttpSettings http = bank_.ClientSettings();
    http.low_speed_time_s = 60;  // the bank takes its time to make the answer
    return std::make_unique<CountingTransport>(http, &answers);
  };
  settings.cancelled = [&cancel] { return cancel.load(); };
  // The user clicks as soon as the answer is there.
  Clock::time_point clicked;
  // Polls every millisecond for the first delivered answer. The stop request is the way out if
  // none arrives, as the join below would otherwise wait forever.
  std::jthread user([&](std::stop_token stop) {
    while (answers.load() == 0 && !stop.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Written before the cancel flag is set, and read by the test only after the join, so the two
    // threads do not race on it.
    clicked = Clock::now();
    cancel = true;
  });
  CHbciKonto record = Record("SYSL");
  CHbciUmsatzListe list;
  CHbciClient client(settings);
  EXPECT_FALSE(client.GetBalanceAndStatements(record, list));
  // Taken before the join, so that waiting for the thread does not count towards the measured
  // time.
  const Clock::time_point ended = Clock::now();
  user.request_stop();
  user.join();
  EXPECT_TRUE(client.Cancelled());
  // One answer only: after the cancel not even a dialog end is sent.
  EXPECT_EQ(1, answers.load());
  EXPECT_LT(std::chrono::duration<double>(ended - clicked).count(), 1.0);
  // The answer's parameter data version would be 7, as in the synchronisation test. It must stay 0
  // because the answer was not read to its end.
  EXPECT_EQ(0, record.GetBpdVersion());
  EXPECT_THAT(record.m_Messages, ::testing::Each(::testing::Not(::testing::StartsWith("1000"))));
}

// A transport that cannot even open a session, handed in through the seam.
class ClosedTransport : public CHbciTransport {
 public:
  explicit ClosedTransport(int* opens) : opens_(opens) {}
  // The comma operator counts the call and then yields false, so the test can tell a single
  // attempt from a repeated one.
  bool Open() override { return ++*opens_, false; }
  bool Connect(const std::string&) override { return false; }
  bool Post(const std::string&, std::string*) override { return false; }
  void CloseConnection() override {}
  void Close() override {}

 private:
  int* opens_;
};

TEST_F(HbciClientTest, SessionThatCannotOpenGivesItsLineOnce) {
  int opens = 0;
  CHbciClientSettings settings = Settings();
  settings.make_transport = [&opens] { return std::make_unique<ClosedTransport>(&opens); };
  CHbciKonto record = Record();
  EXPECT_FALSE(CHbciClient(settings).Synchronize(record));
  EXPECT_THAT(record.m_Messages, ElementsAre("10002,Fehler beim Zugriff auf das Internet (winhttp)."));
  // A single call shows that a session that cannot open is not retried.
  EXPECT_EQ(1, opens);
  // The first message is built and logged before the session is opened, so the log shows one
  // message sent and no answer.
  ExpectLog(1, 1, 0);
}

TEST_F(HbciClientTest, DeleteProtocolRemovesTheLogAndIgnoresAMissingOne) {
  WriteProtocol("x");
  ASSERT_FALSE(Log().empty());
  CHbciClient::DeleteProtocol();
  EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "protokoll.txt"));
  // The file is already gone here, and the second call has to return quietly.
  CHbciClient::DeleteProtocol();
}

}  // namespace
