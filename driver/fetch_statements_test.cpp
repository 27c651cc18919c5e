// Fetches of real jobs against the loopback bank: what reaches the bank, what
// the account takes back and which transactions "umsatz.dat" then holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/regel.h"
#include "app/umsatz.h"
#include "driver/driver_test_support.h"
#include "driver/online_driver.h"
#include "platform/posix_file.h"
#include "store/fake_store_ui.h"
#include "tests/support/file_size_limit.h"

namespace {

using banking::CBankKonto;
using driver_test::Line;
using driver_test::Statement;

std::vector<app::CUmsatz> StoredOf(int32_t account) {
  std::vector<app::CUmsatz> all;
  app::CUmsatz t;
  while (t.Iterate(nullptr, false))
    if (t.GetNummer() == account) all.push_back(t);
  return all;
}

int NewCount(const std::vector<app::CUmsatz>& all) {
  int n = 0;
  for (const app::CUmsatz& t : all) n += t.GetFlag(app::kUmsatzFlagNew);
  return n;
}

void AddRule(const std::string& term, int32_t group) {
  app::CRegel rule;
  rule.SetTerm1(term);
  rule.SetTextTermsOn(1);
  rule.SetGroup(group);
  ASSERT_TRUE(rule.Append());
}

const std::vector<Line> kDecember = {
    {"261201", true, "2500,00", "GEHALT"},
    {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"},
    {"261212", false, "42,17", "EINKAUF"},
};

class FetchStatementsTest : public driver_test::OnlineFixture {
 protected:
  driver_test::FakePrompts prompts_;
};

TEST_F(FetchStatementsTest, ThreeLinesAreFiledOnceWithTheFirstMatchingRule) {
  AddRule("NICHTS", 4);
  AddRule("MIETE", 7);  // the second and the third rule match the rent
  AddRule("DEZEMBER", 9);
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", kDecember));
  CHbciClient client = Client();
  ASSERT_EQ(3, driver::FetchStatements(account, client, prompts_));

  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
  EXPECT_EQ(store::CDatum(15, 12, 2026), account.GetBalanceDate());
  EXPECT_EQ(123456, account.GetBalance());
  EXPECT_EQ(3, account.GetUpdVersion());
  EXPECT_EQ(7, account.GetBpdVersion());
  std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ(250000, stored[0].GetAmount());
  EXPECT_EQ(-75000, stored[1].GetAmount());
  EXPECT_EQ(-4217, stored[2].GetAmount());
  EXPECT_EQ("MIETE DEZEMBER", stored[1].GetPurpose());
  EXPECT_EQ("HAUSVERWALTUNG", stored[1].GetPartnerName());
  EXPECT_EQ("LASTSCHRIFT", stored[1].GetName());
  EXPECT_EQ(store::CDatum(3, 12, 2026), stored[1].GetDate());
  EXPECT_EQ(166, stored[1].GetExtern());
  EXPECT_EQ(app::UmsatzOrigin::kBank, stored[1].GetOrigin());
  EXPECT_EQ(0, stored[1].GetCreditMark());
  EXPECT_EQ(7, stored[1].GetGroup());
  EXPECT_EQ(-1, stored[0].GetGroup());
  EXPECT_EQ(100000 + 250000 - 75000, stored[1].GetBalanceAfter());
  EXPECT_EQ("1234567890", stored[1].GetOwnAccountNo());
  EXPECT_EQ("12030000", stored[1].GetOwnBlz());
  EXPECT_EQ(3, NewCount(stored));
  EXPECT_TRUE(prompts_.asked_for.empty());

  // The same answer again: nothing new, and nothing is new any more.
  PushFetch(account, "20261212", Statement("261201", kDecember));
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  stored = StoredOf(1);
  EXPECT_EQ(3u, stored.size());
  EXPECT_EQ(0, NewCount(stored));
}

TEST_F(FetchStatementsTest, AnAccountWithoutSystemIdIsSynchronisedFirst) {
  CBankKonto account = Account();
  account.SetCustomerSystemId("");
  account.SetStoredPin("geheim");
  for (int flag = banking::kJobTransfer; flag <= banking::kJobCollectiveDebit; ++flag) account.SetJobFlag(flag, 1);
  const std::string with_id = hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'");
  hbcitest::Expect end;
  end.job = hbcitest::Expect::kEnd;
  end.system_id = "SYSNEU";
  // The synchronisation, then the fetch's own dialog, which starts without
  // the new ID, takes it and opens again with it.
  bank_.Push(hbcitest::Expect(), hbcitest::Hbci(with_id));
  bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  bank_.Push(hbcitest::Expect(), hbcitest::Hbci(with_id));
  bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  CBankKonto known = Account();
  known.SetCustomerSystemId("SYSNEU");
  known.SetUpdVersion(3);
  PushFetch(known, "20261201", Statement("261201", {kDecember[0]}));
  CHbciClient client = Client();
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ("SYSNEU", account.GetCustomerSystemId());
  EXPECT_EQ(0, account.GetJobFlag(banking::kJobSynchronised));
  EXPECT_EQ(1, account.GetJobFlag(banking::kJobBalance));
  EXPECT_EQ(1, account.GetJobFlag(banking::kJobStatements));
  for (int flag = banking::kJobTransfer; flag <= banking::kJobCollectiveDebit; ++flag)
    EXPECT_EQ(0, account.GetJobFlag(flag)) << flag;
  EXPECT_EQ(1u, StoredOf(1).size());
}

TEST_F(FetchStatementsTest, IdenticalLinesAreBothFiledAndBothDroppedLater) {
  const std::vector<Line> twins = {{"261205", false, "9,99", "ABO"}, {"261205", false, "9,99", "ABO"}};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(5, 12, 2026));
  CHbciClient client = Client();
  PushFetch(account, "20261205", Statement("261205", twins));
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));
  PushFetch(account, "20261205", Statement("261205", twins));
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(2u, StoredOf(1).size());

  // A stored line the user deleted comes again.
  app::CUmsatz first = StoredOf(1)[0];
  first.SetFlag(app::kUmsatzFlagDeleted, 1);
  ASSERT_TRUE(first.Write());
  PushFetch(account, "20261205", Statement("261205", twins));
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(3u, StoredOf(1).size());
}

TEST_F(FetchStatementsTest, OwnAccountNumberLosesItsLeadingZeros) {
  bank_.account().account = "0012345678";
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  PushFetch(account, "20261201", Statement("261201", {kDecember[0]}));
  CHbciClient client = Client();
  ASSERT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ("12345678", StoredOf(1)[0].GetOwnAccountNo());
}

// An answer without a booking moves the next fetch nowhere: the bank may
// still file a booking later under a day already asked for (a day without
// bookings, or "3010" while yesterday's are not ready), and a fetch from
// today on would never bring it. Before, such an answer set the from-date to
// today. It moves only to the day of the latest booking filed or known as a
// twin, and a booking no account holds is neither. The balance is taken.
TEST_F(FetchStatementsTest, AnAnswerWithoutBookingsKeepsTheFromDate) {
  const Line rent = {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  // A tag 61 whose value date is no date, told as a part not read from 9 December.
  std::string unread = Statement("261209", {{"261210", false, "5,00", "PROBE"}}, 500);
  unread.replace(unread.find(":61:2612101210"), 14, ":61:2613101310");
  const std::string not_yet =
      "HIRMG:2:2+3060::Teilweise liegen Warnungen vor.'HIRMS:3:2:3+3010::Ums\xE4tze des Vortages liegen noch nicht "
      "vor.'";
  struct Case {
    const char* name;
    store::CDatum asked;  // empty: the first of this month
    std::string answer;   // to the statements request
    store::CDatum from;
    size_t filed;
  };
  const Case cases[] = {
      {"a statement without bookings", {8, 12, 2026},
       hbcitest::StatementsAnswer("", Statement("261215", {})), {8, 12, 2026}, 0},
      {"two of them", {8, 12, 2026},
       hbcitest::StatementsAnswer("", Statement("261214", {}) + Statement("261215", {})), {8, 12, 2026}, 0},
      {"one with 3010", {8, 12, 2026},
       not_yet + hbcitest::FakeBank::WithBinary("HIKAZ:4:5:3+", Statement("261215", {})), {8, 12, 2026}, 0},
      {"no booked data at all", {8, 12, 2026}, not_yet, {8, 12, 2026}, 0},
      {"an empty from-date", {}, hbcitest::StatementsAnswer("", Statement("261215", {})), {1, 12, 2026}, 0},
      {"a booking no account holds alone", {8, 12, 2026},
       hbcitest::StatementsAnswer("", Statement("261210", {{"261210", true, "30000000,00", "VERKAUF"}})),
       {8, 12, 2026}, 0},
      {"a statement without bookings after one with", {1, 12, 2026},
       hbcitest::StatementsAnswer("", Statement("261203", {rent}) + Statement("261210", {})), {3, 12, 2026}, 1},
      {"a statement whose one booking could not be read", {8, 12, 2026}, hbcitest::StatementsAnswer("", unread),
       {8, 12, 2026}, 0},
  };
  int32_t nummer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBankKonto account = Account(++nummer);
    account.SetStoredPin("geheim");
    account.SetFetchFromDate(c.asked);
    std::string asked = (c.asked.IsEmpty() ? store::CDatum(1, 12, 2026) : c.asked).FormatIso();
    asked.erase(std::remove(asked.begin(), asked.end(), '-'), asked.end());
    PushFetchAnswered(account, asked, c.answer);
    CHbciClient client = Client();
    EXPECT_EQ(static_cast<int32_t>(c.filed), driver::FetchStatements(account, client, prompts_));
    EXPECT_EQ(c.from, account.GetFetchFromDate());
    EXPECT_EQ(123456, account.GetBalance());
    EXPECT_EQ(c.filed, StoredOf(nummer).size());
  }

  // Bookings known as twins move it as bookings filed do.
  CBankKonto account = Account(++nummer);
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  CHbciClient client = Client();
  PushFetch(account, "20261201", Statement("261201", kDecember));
  ASSERT_EQ(3, driver::FetchStatements(account, client, prompts_));
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", kDecember));
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
}

// A line the bank books after today (a value-dated transfer) moves the from
// date only up to today, so that the next fetch still asks for the days between.
TEST_F(FetchStatementsTest, TheFromDateNeverPassesToday) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201",
            Statement("261201", {kDecember[0], {"261220", false, "99,00", "LASTSCHRIFT", "VERSICHERUNG"}}));
  CHbciClient client = Client();
  ASSERT_EQ(2, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(store::CDatum(15, 12, 2026), account.GetFetchFromDate());
}

std::string ProtocolText() {
  std::ifstream in(hbci::ProtocolPath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A statement whose lines miss its closing balance: the lines read are filed
// and the balance stored, the user is told first of all which statement is off
// and by how much (also in the protocol log), and the next fetch asks again
// from that statement's first day, which brings the missing line once.
TEST_F(FetchStatementsTest, AStatementThatDoesNotAddUpIsToldFiledAndAskedForAgain) {
  const Line rent = {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  const Line interest = {"261204", true, "5,00", "ZINSEN"};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261203", {rent, shop}, 500));
  CHbciClient client = Client();
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));

  const std::string told =
      "10006,Der Kontoauszug Nr. 1 vom 03.12.2026 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
      "5,00 EUR weniger als der Schlusssaldo. Die gelesenen Ums\xE4tze wurden \xFC"
      "bernommen; bitte vergleichen Sie sie mit dem Kontoauszug Ihrer Bank.";
  ASSERT_EQ(1u, prompts_.errors.size());
  ASSERT_GE(prompts_.errors[0].size(), 2u);
  EXPECT_EQ(told, prompts_.errors[0][0]);
  EXPECT_EQ("0010,Ok.", prompts_.errors[0][1]);  // the bank's lines follow
  EXPECT_NE(std::string::npos, ProtocolText().find(told + "\r\n"));
  std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(-75000, stored[0].GetAmount());
  EXPECT_EQ(-4217, stored[1].GetAmount());
  EXPECT_EQ(123456, account.GetBalance());
  EXPECT_EQ(store::CDatum(15, 12, 2026), account.GetBalanceDate());
  EXPECT_EQ(store::CDatum(3, 12, 2026), account.GetFetchFromDate());

  PushFetch(account, "20261203", Statement("261203", {rent, interest, shop}));
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(1u, prompts_.errors.size());  // it adds up now: nothing to tell
  stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ("ZINSEN", stored[2].GetPurpose());
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
}

// A balance and a booking past 21.474.836,47 EUR, which no account or
// transaction holds, are each told by their amount, and the job goes on: the
// other lines are filed, the account keeps the balance it had, and the
// from-date moves on past the booking, which asking again could not file
// either. The next update tells nothing more when the bank sends neither.
TEST_F(FetchStatementsTest, AmountsNoAccountHoldsAreToldAndTheRestIsFiled) {
  const Line salary = {"261201", true, "2500,00", "GEHALT"};
  const Line sale = {"261205", true, "30000000,00", "VERKAUF GRUNDSTUECK"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  account.SetBalance(500000);
  account.SetBalanceDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", {salary, sale, shop}), "C:30002457,83");
  CHbciClient client = Client();
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));

  const std::vector<std::string> told = {
      "10008,Der Saldo von 30.002.457,83 EUR kann nicht \xFC"
      "bernommen werden: Das Programm kann Betr\xE4ge nur bis 21.474.836,47 EUR speichern. Das Konto zeigt weiter "
      "den Saldo der letzten Aktualisierung.",
      "10008,Der Umsatz vom 05.12.2026 \xFC"
      "ber 30.000.000,00 EUR im Kontoauszug Nr. 1 kann nicht gespeichert werden: Das Programm kann Betr\xE4ge nur "
      "bis 21.474.836,47 EUR speichern. Er wurde nicht \xFC"
      "bernommen.",
      "0010,Ok."};
  ASSERT_EQ(1u, prompts_.errors.size());
  ASSERT_GE(prompts_.errors[0].size(), told.size());
  EXPECT_EQ(told, std::vector<std::string>(prompts_.errors[0].begin(), prompts_.errors[0].begin() + 3));
  EXPECT_NE(std::string::npos, ProtocolText().find(told[1] + "\r\n"));
  std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(250000, stored[0].GetAmount());
  EXPECT_EQ(-4217, stored[1].GetAmount());
  EXPECT_EQ(500000, account.GetBalance());
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetBalanceDate());
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());

  PushFetch(account, "20261212", Statement("261212", {shop}));
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(1u, prompts_.errors.size());
  EXPECT_EQ(2u, StoredOf(1).size());
  EXPECT_EQ(123456, account.GetBalance());
  EXPECT_EQ(store::CDatum(15, 12, 2026), account.GetBalanceDate());
}

// A balance that is no amount as FinTS writes it (a letter, a sign, a
// thousands point, none at all, a third decimal, a wrong mark, more than 15
// characters) is told in the client's line 10009 by what the bank sent, and
// one past what an account holds, however many digits it has, in line 10008:
// either way alone, beside one ordinary booking, the dialog opens with it, the
// account keeps its balance and its day, and the booking is filed. Before,
// the first kind was read by skipping what was in the way, or failed the whole
// update.
TEST_F(FetchStatementsTest, ABalanceThatIsNoAmountOrPastTheBoundIsToldAndTheBookingsFiled) {
  const std::string unreadable_tail =
      "\x93 kann nicht \xFC"
      "bernommen werden: Die Bank hat ihn nicht als lesbaren Betrag gesendet. Das Konto zeigt weiter den Saldo der "
      "letzten Aktualisierung.";
  const std::string unheld_tail =
      " EUR kann nicht \xFC"
      "bernommen werden: Das Programm kann Betr\xE4ge nur bis 21.474.836,47 EUR speichern. Das Konto zeigt weiter den "
      "Saldo der letzten Aktualisierung.";
  auto unreadable = [&](const std::string& sent) { return "10009,Der Saldo \x84" + sent + unreadable_tail; };
  auto unheld = [&](const std::string& amount) { return "10008,Der Saldo von " + amount + unheld_tail; };
  struct Case {
    std::string balance;  // mark and amount of HISAL
    std::string told;
  };
  const Case cases[] = {
      {"C:12a34,56", unreadable("C:12a34,56")},
      {"C:-5,00", unreadable("C:-5,00")},
      {"D:-5,00", unreadable("D:-5,00")},
      {"C:1.000,00", unreadable("C:1.000,00")},
      {"C:", unreadable("C:")},
      {"C:5,001", unreadable("C:5,001")},
      {"D:0,001", unreadable("D:0,001")},
      {"S:5,00", unreadable("S:5,00")},
      {"C:9999999999999,99", unreadable("C:9999999999999,99")},
      {"D:30002457,83", unheld("-30.002.457,83")},
      {"C:21474836,48", unheld("21.474.836,48")},
      {"C:10995116277,77", unheld("10.995.116.277,77")},
      {"C:999999999999,99", unheld("999.999.999.999,99")},
      {"D:99999999999999,", unheld("-99.999.999.999.999,00")},
  };
  const Line salary = {"261210", true, "2500,00", "GEHALT"};
  int32_t nummer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    CBankKonto account = Account(++nummer);
    account.SetStoredPin("geheim");
    account.SetFetchFromDate(store::CDatum(1, 12, 2026));
    account.SetBalance(500000);
    account.SetBalanceDate(store::CDatum(1, 12, 2026));
    PushFetch(account, "20261201", Statement("261201", {salary}), c.balance);
    prompts_.errors.clear();
    CHbciClient client = Client();
    EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
    // The notice, then the bank's line of each answer.
    const std::vector<std::string> shown = prompts_.errors.size() == 1 ? prompts_.errors[0] : std::vector<std::string>();
    EXPECT_EQ((std::vector<std::string>{c.told, "0010,Ok.", "0010,Hinweise."}), shown);
    EXPECT_NE(std::string::npos, ProtocolText().find(c.told + "\r\n"));
    EXPECT_EQ(500000, account.GetBalance());
    EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetBalanceDate());
    const std::vector<app::CUmsatz> stored = StoredOf(nummer);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(250000, stored[0].GetAmount());
    EXPECT_EQ(store::CDatum(10, 12, 2026), account.GetFetchFromDate());
  }
}

// What a fetch that went through tells after its import: the import's own
// line for lines its twin matching left unchecked leads the client's lines
// and the bank's, and goes into the protocol log; after an import that
// stopped the client's lines say what it filed; with nothing to tell the
// dialog stays shut.
TEST_F(FetchStatementsTest, TheImportsNoticesLeadTheClientsAndTheBanks) {
  const std::string unchecked =
      "10010,Der Abgleich der abgerufenen Ums\xE4tze ab dem 02.01.2023 mit den bereits gespeicherten war zu aufwendig "
      "und wurde an einer festen Grenze beendet. Die nicht abgeglichenen Ums\xE4tze (3) wurden nicht \xFC"
      "bernommen, damit keiner doppelt gespeichert wird; die n\xE4"
      "chste Aktualisierung ruft sie erneut ab.";
  const hbci::UnbalancedStatement off{1, {2, 1, 2023}, {2, 1, 2023}, 500, "EUR"};
  CHbciUmsatzListe plain, unbalanced, unreadable;
  unbalanced.SetUnbalanced({off});
  unreadable.SetUnreadableBalance("C:-5,00");
  struct Case {
    const char* name;
    const CHbciUmsatzListe& list;
    driver::ImportResult imported;
    int32_t unchecked;
    std::vector<std::string> before, after;  // the record's messages
    bool shown;
  };
  const Case cases[] = {
      {"nothing to tell", plain, driver::ImportResult::kDone, 0, {"0010,Ok."}, {"0010,Ok."}, false},
      {"lines unchecked", plain, driver::ImportResult::kDone, 3, {"0010,Ok."}, {unchecked, "0010,Ok."}, true},
      {"a balance that is no amount", unreadable, driver::ImportResult::kDone, 0,
       {hbci::UnreadableBalanceLine("C:-5,00"), "0010,Ok."}, {hbci::UnreadableBalanceLine("C:-5,00"), "0010,Ok."},
       true},
      {"an import that stopped", unbalanced, driver::ImportResult::kStopped, 3,
       {hbci::UnbalancedStatementLine(off), "0010,Ok."},
       {unchecked, hbci::UnbalancedStatementLine(off, {true, 2}), "0010,Ok."}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CHbciKonto record;
    record.m_Messages = c.before;
    const driver::ImportOutcome imported{c.imported, 2, {c.unchecked, store::CDatum(2, 1, 2023)}};
    EXPECT_EQ(c.shown, driver::TellImportNotices(record, c.list, imported));
    EXPECT_EQ(c.after, record.m_Messages);
  }
  EXPECT_NE(std::string::npos, ProtocolText().find(unchecked + "\r\n"));
}

// The next fetch asks again from the statement's first day, but not from
// before the day this fetch asked from, and never from later than without it.
TEST_F(FetchStatementsTest, TheFromDateStopsAtTheFirstDayOfTheStatementThatIsOff) {
  struct Case {
    const char* name;
    store::CDatum asked;
    std::string mt940;
    store::CDatum from;
  };
  const Line early = {"261202", false, "1,00", "EINS"};
  const Line late = {"261210", false, "2,00", "ZWEI"};
  const Case cases[] = {
      {"the opening balance's day", {1, 12, 2026}, Statement("261205", {late}, 100), {5, 12, 2026}},
      {"a line before it", {1, 12, 2026}, Statement("261205", {early, late}, 100), {2, 12, 2026}},
      {"not before the day asked", {4, 12, 2026}, Statement("261203", {late}, 100), {4, 12, 2026}},
      {"the earlier of two statements off", {1, 12, 2026},
       Statement("261209", {late}, 100) + Statement("261206", {late}, -100), {6, 12, 2026}},
      {"statements that add up", {1, 12, 2026}, Statement("261205", {early, late}), {10, 12, 2026}},
  };
  CHbciClient client = Client();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBankKonto account = Account();
    account.SetStoredPin("geheim");
    account.SetFetchFromDate(c.asked);
    std::string asked = c.asked.FormatIso();
    asked.erase(std::remove(asked.begin(), asked.end(), '-'), asked.end());
    PushFetch(account, asked, c.mt940);
    driver::FetchStatements(account, client, prompts_);
    EXPECT_EQ(c.from, account.GetFetchFromDate());
  }
}

const std::string kTakenOverAskedAgain =
    " Die gelesenen Ums\xE4tze wurden \xFC"
    "bernommen; die n\xE4"
    "chste Aktualisierung fragt die fehlenden erneut bei der Bank ab.";

// The client's line for data of statement 1 (or of the subject given) passed
// over after the day given (none when empty).
std::string PassedOverLine(const std::string& day, const std::string& subject = "Der Kontoauszug Nr. 1") {
  return "10007," + subject + " konnte" + (day.empty() ? "" : " ab dem " + day) +
         " nicht vollst\xE4ndig gelesen werden: Daten, die sich nicht lesen lie\xDF"
         "en, wurden \xFC"
         "bergangen; Ums\xE4tze darin k\xF6nnen fehlen." +
         kTakenOverAskedAgain;
}

// A reading that stopped before the end of the bank's answer (here at the
// job's bound of entries) is told as a statement that does not add up is:
// the client's line leads the messages (also in the protocol log), the
// bookings read are filed, and the next fetch asks again from the day it
// stopped at, which the latest line read lies after, and brings the rest once.
TEST_F(FetchStatementsTest, AReadingThatStoppedIsToldFiledAndAskedForAgain) {
  const std::vector<Line> lines = {{"261212", false, "42,17", "EINKAUF"},
                                   {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"},
                                   {"261214", true, "5,00", "ZINSEN"}};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", lines));
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  settings.max_statement_entries = 3;  // the opening balance and two lines
  CHbciClient bounded(settings);
  EXPECT_EQ(2, driver::FetchStatements(account, bounded, prompts_));

  const std::string told =
      "10007,Der Kontoauszug Nr. 1 konnte ab dem 03.12.2026 nicht vollst\xE4ndig gelesen werden: Das Lesen endete "
      "dort; die Ums\xE4tze danach fehlen." +
      kTakenOverAskedAgain;
  ASSERT_EQ(1u, prompts_.errors.size());
  ASSERT_GE(prompts_.errors[0].size(), 2u);
  EXPECT_EQ(told, prompts_.errors[0][0]);
  EXPECT_EQ("0010,Ok.", prompts_.errors[0][1]);
  EXPECT_NE(std::string::npos, ProtocolText().find(told + "\r\n"));
  std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(-4217, stored[0].GetAmount());
  EXPECT_EQ(-75000, stored[1].GetAmount());
  EXPECT_EQ(123456, account.GetBalance());
  EXPECT_EQ(store::CDatum(3, 12, 2026), account.GetFetchFromDate());

  PushFetch(account, "20261203", Statement("261201", lines));
  CHbciClient client = Client();
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(1u, prompts_.errors.size());  // read whole: nothing to tell
  stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ("ZINSEN", stored[2].GetPurpose());
  EXPECT_EQ(store::CDatum(14, 12, 2026), account.GetFetchFromDate());
}

// Both kinds of notice in one fetch: the reading's stop first, then the
// statement that does not add up, then the bank's lines; the from-date keeps
// the earlier day of the two.
TEST_F(FetchStatementsTest, AStopIsToldBeforeAStatementThatDoesNotAddUp) {
  const Line rent = {"261204", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201",
            Statement("261202", {rent}, 100) + Statement("261210", {shop, {"261213", true, "5,00", "ZINSEN"}}));
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  settings.max_statement_entries = 5;  // the first statement, the second's opening balance and first line
  CHbciClient bounded(settings);
  EXPECT_EQ(2, driver::FetchStatements(account, bounded, prompts_));
  ASSERT_EQ(1u, prompts_.errors.size());
  ASSERT_GE(prompts_.errors[0].size(), 3u);
  EXPECT_EQ(0u, prompts_.errors[0][0].rfind("10007,Der Kontoauszug Nr. 1 konnte ab dem 12.12.2026 ", 0))
      << prompts_.errors[0][0];
  EXPECT_EQ(0u, prompts_.errors[0][1].rfind("10006,Der Kontoauszug Nr. 1 vom 02.12.2026 geht nicht auf", 0))
      << prompts_.errors[0][1];
  EXPECT_EQ("0010,Ok.", prompts_.errors[0][2]);
  EXPECT_EQ(2u, StoredOf(1).size());
  EXPECT_EQ(store::CDatum(2, 12, 2026), account.GetFetchFromDate());
}

// A page footer between two statements holds no booking: it is passed over
// without a word (it was told before) and keeps no from-date back; beside it
// a real gap in the second statement, a tag 61 whose value date is no date,
// is told at its own day, and the next fetch asks again from there.
TEST_F(FetchStatementsTest, AFooterBetweenStatementsIsPassedOverUntoldBesideARealGap) {
  const Line rent = {"261205", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  const Line probe = {"261210", false, "5,00", "PROBE"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  std::string second = Statement("261209", {probe, shop}, 500);
  second.replace(second.find(":61:2612101210"), 14, ":61:2613101310");
  PushFetch(account, "20261201", Statement("261205", {rent}) + "\r\nSeite 1 von 2\r\n" + second);
  CHbciClient client = Client();
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));
  const std::string told = PassedOverLine("09.12.2026");
  ASSERT_EQ(1u, prompts_.errors.size());
  ASSERT_GE(prompts_.errors[0].size(), 2u);
  EXPECT_EQ(told, prompts_.errors[0][0]);
  EXPECT_EQ("0010,Ok.", prompts_.errors[0][1]);
  EXPECT_EQ(2u, StoredOf(1).size());
  EXPECT_EQ(store::CDatum(9, 12, 2026), account.GetFetchFromDate());
}

// The forms of a bank's data that lost a booking without a word, through the
// real job: a tag 61 that lost its colon after a tag that takes no further
// lines, inside a statement or between two, also after a footer; an opening
// balance that cannot be read; booked data of text alone; a footer and a
// booking after each of two statements. Whatever was read is filed, each part passed over is told in
// the client's line 10007 at the day read before it (before the statement
// check's 10006 and the bank's lines), and the next fetch asks from there. A
// "-" glued in front of a tag is that tag: every booking filed, nothing told.
TEST_F(FetchStatementsTest, WhatTheReaderPassesOverIsToldAndTheFromDateHeld) {
  const Line probe = {"261202", false, "5,00", "PROBE"};
  const Line rent = {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  const std::string whole = Statement("261201", {probe, rent, shop});
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const std::string probe_tag = "\r\n:61:2612021202D5,00";
  const std::string unbalanced = "10006,";
  struct Case {
    const char* name;
    std::string mt940;
    int32_t filed;
    std::vector<std::string> told;  // the first message lines; a line ending in "," is the start of one
    store::CDatum from;
  };
  const Case cases[] = {
      {"a tag 61 that lost its colon after the opening balance", replaced(whole, probe_tag, "\r\n61:2612021202D5,00"), 2,
       {PassedOverLine("01.12.2026"), unbalanced}, store::CDatum(1, 12, 2026)},
      {"a tag 61 that lost its colon after the closing balance",
       replaced(Statement("261201", {rent}), "\r\n-", "\r\n61:2612021202D5,00NMSCNONREF\r\n-") +
           Statement("261204", {shop}),
       2, {PassedOverLine("01.12.2026")}, store::CDatum(1, 12, 2026)},
      {"a tag 61 that lost its colon between statements",
       Statement("261201", {rent}) + "\r\n61:2612021202D5,00NMSCNONREF" + Statement("261204", {shop}), 2,
       {PassedOverLine("01.12.2026")}, store::CDatum(1, 12, 2026)},
      {"an opening balance that cannot be read", replaced(whole, ":60F:C261201", ":60F:C261301"), 3,
       {PassedOverLine("")}, store::CDatum(1, 12, 2026)},
      {"booked data of text alone", "\r\nKontoausz\xFCge zur Zeit nicht verf\xFCgbar.", 0,
       {PassedOverLine("", "Ein Kontoauszug")}, store::CDatum(1, 12, 2026)},
      {"a footer and a booking after each of two statements",
       Statement("261203", {rent}) + "\r\nSeite 1 von 2\r\n:61:2612041204D9,00NTRFNONREF" +
           Statement("261210", {shop}) + "\r\nSeite 2 von 2\r\n:61:2612131213D9,00NTRFNONREF",
       2, {PassedOverLine("03.12.2026"), PassedOverLine("10.12.2026")}, store::CDatum(3, 12, 2026)},
      {"a footer and a tag 61 that lost its colon between statements",
       Statement("261203", {rent}) + "\r\nSeite 1 von 2\r\n61:2612041204D9,00NTRFNONREF" + Statement("261210", {shop}),
       2, {PassedOverLine("03.12.2026")}, store::CDatum(3, 12, 2026)},
      {"a - glued in front of tags", replaced(replaced(whole, probe_tag, "\r\n-" + probe_tag.substr(2)),
                                               "\r\n:25:", "\r\n-:25:"),
       3, {}, store::CDatum(12, 12, 2026)},
  };
  int32_t nummer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBankKonto account = Account(++nummer);
    account.SetStoredPin("geheim");
    account.SetFetchFromDate(store::CDatum(1, 12, 2026));
    PushFetch(account, "20261201", c.mt940);
    prompts_.errors.clear();
    CHbciClient client = Client();
    EXPECT_EQ(c.filed, driver::FetchStatements(account, client, prompts_));
    EXPECT_EQ(static_cast<size_t>(c.filed), StoredOf(nummer).size());
    EXPECT_EQ(c.from, account.GetFetchFromDate());
    if (c.told.empty()) {
      EXPECT_TRUE(prompts_.errors.empty());
      continue;
    }
    ASSERT_EQ(1u, prompts_.errors.size());
    const std::vector<std::string>& lines = prompts_.errors[0];
    ASSERT_LT(c.told.size(), lines.size());
    for (size_t k = 0; k < c.told.size(); ++k) {
      if (c.told[k].back() == ',') {
        EXPECT_EQ(0u, lines[k].rfind(c.told[k], 0)) << lines[k];
      } else {
        EXPECT_EQ(c.told[k], lines[k]);
      }
    }
    EXPECT_EQ("0010,Ok.", lines[c.told.size()]);  // the bank's lines after them
  }
  // The next fetch of the first account asks from the day held and, of the
  // statement as the bank meant it, files the booking missed, and only it.
  CBankKonto account = Account(1);
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", whole);
  prompts_.errors.clear();
  CHbciClient client = Client();
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  EXPECT_TRUE(prompts_.errors.empty());
  const std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ("PROBE", stored[2].GetPurpose());
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
}

// No booking is filed under a day that is not its own, nor under none. A
// value date that is no date (month 13 or 00, day 32 or 00) makes its tag 61
// a part not read, told in the client's line at the day read before it, and
// the next fetch asks again from there; before, such a line was filed with an
// empty date, a wrong year or in the next month. An entry date that is no
// date beside a valid value date is passed over and the booking filed under
// its value date. A 30 February is the month's last day.
TEST_F(FetchStatementsTest, ABookingWhoseDateIsNoDateIsToldAndNeverFiledWithoutItsDay) {
  const Line rent = {"261203", false, "750,00", "MIETE DEZEMBER", "HAUSVERWALTUNG"};
  const Line probe = {"261205", false, "5,00", "PROBE"};
  const Line shop = {"261212", false, "42,17", "EINKAUF"};
  const std::string told = PassedOverLine("03.12.2026");
  struct Case {
    const char* dates;     // the probe's value date YYMMDD and entry date MMDD
    store::CDatum filed;   // the probe's date; empty: not read, and told
  };
  const Case cases[] = {
      {"2613051305", {}},
      {"2600050005", {}},
      {"2612321232", {}},
      {"2612001200", {}},
      {"2613051205", {}},
      {"2612320102", {}},
      {"2612051305", store::CDatum(5, 12, 2026)},
      {"2612050005", store::CDatum(5, 12, 2026)},
      {"2612051232", store::CDatum(5, 12, 2026)},
      {"2612051200", store::CDatum(5, 12, 2026)},
      {"2602300230", store::CDatum(28, 2, 2026)},
  };
  int32_t nummer = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dates);
    const bool read = !c.filed.IsEmpty();
    CBankKonto account = Account(++nummer);
    account.SetStoredPin("geheim");
    account.SetFetchFromDate(store::CDatum(1, 12, 2026));
    // The statement adds up with the lines read.
    std::string mt940 = Statement("261201", {rent, probe, shop}, read ? 0 : 500);
    mt940.replace(mt940.find(":61:2612051205"), 14, std::string(":61:") + c.dates);
    PushFetch(account, "20261201", mt940);
    prompts_.errors.clear();
    CHbciClient client = Client();
    EXPECT_EQ(read ? 3 : 2, driver::FetchStatements(account, client, prompts_));
    const std::vector<app::CUmsatz> stored = StoredOf(nummer);
    ASSERT_EQ(read ? 3u : 2u, stored.size());
    for (const app::CUmsatz& t : stored) EXPECT_FALSE(t.GetDate().IsEmpty());
    EXPECT_EQ(store::CDatum(3, 12, 2026), stored[0].GetDate());
    EXPECT_EQ(store::CDatum(12, 12, 2026), stored.back().GetDate());
    if (read) {
      EXPECT_EQ(c.filed, stored[1].GetDate());
      EXPECT_TRUE(prompts_.errors.empty());
      EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
    } else {
      ASSERT_EQ(1u, prompts_.errors.size());
      ASSERT_GE(prompts_.errors[0].size(), 2u);
      EXPECT_EQ(told, prompts_.errors[0][0]);
      EXPECT_EQ("0010,Ok.", prompts_.errors[0][1]);  // the bank's lines follow
      EXPECT_EQ(store::CDatum(3, 12, 2026), account.GetFetchFromDate());
    }
  }
}

// A cancel during the import stops it between two transactions: the account
// keeps what the bank assigned but not the balance or the from-date of the
// unfinished job, no error is shown, and the next fetch files the rest once.
TEST_F(FetchStatementsTest, ACancelInTheImportKeepsWholeTransactionsAndTheOldBalance) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", kDecember));
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  const std::string file = user_.UserFile("umsatz.dat");
  settings.cancelled = [file] {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    return !ec && bytes >= 2 * app::kUmsatzRecordSize;
  };
  CHbciClient cancelling(settings);
  EXPECT_EQ(0, driver::FetchStatements(account, cancelling, prompts_));
  EXPECT_TRUE(prompts_.errors.empty());
  EXPECT_EQ(3, account.GetUpdVersion());
  EXPECT_EQ(0, account.GetBalance());
  EXPECT_TRUE(account.GetBalanceDate().IsEmpty());
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetFetchFromDate());
  std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(2u, stored.size());
  EXPECT_EQ(250000, stored[0].GetAmount());
  EXPECT_EQ("MIETE DEZEMBER", stored[1].GetPurpose());

  PushFetch(account, "20261201", Statement("261201", kDecember));
  CHbciClient client = Client();
  EXPECT_EQ(1, driver::FetchStatements(account, client, prompts_));
  stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ(-4217, stored[2].GetAmount());
  EXPECT_EQ(123456, account.GetBalance());
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
}

// Store faults: a lock that another open file description holds on part of
// "umsatz.dat" while the import runs.
class StoreFaultTest : public FetchStatementsTest {
 protected:
  void SetUp() override {
    FetchStatementsTest::SetUp();
    app::CUmsatz other;  // a transaction of another account in slot 0
    other.SetNummer(9);
    other.SetAmount(100);
    ASSERT_TRUE(other.Append());
    ASSERT_TRUE(blocker_.Open(user_.UserFile("umsatz.dat"), platform::PosixFile::Mode::kReadWrite, nullptr));
  }
  void Lock(uint64_t offset, uint64_t length) { ASSERT_TRUE(blocker_.TryLock(offset, length, nullptr)); }
  void Unlock(uint64_t offset, uint64_t length) { ASSERT_TRUE(blocker_.Unlock(offset, length, nullptr)); }

  platform::PosixFile blocker_;
  store::FakeStoreUi ui_;
};

TEST_F(StoreFaultTest, AnUnreadableFileGetsNothingAndTheFromDateStays) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  const std::string before = user_.ReadUserFile("umsatz.dat");
  Lock(0, app::kUmsatzRecordSize);  // the first read window of the walk
  PushFetch(account, "20261201", Statement("261201", kDecember));
  CHbciClient client = Client();
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(before, user_.ReadUserFile("umsatz.dat"));
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetFetchFromDate());
  EXPECT_EQ(123456, account.GetBalance());  // the rest of the job stands
}

TEST_F(StoreFaultTest, AFailedWriteStopsAndTheNextFetchFillsTheGapWithoutDuplicates) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  Lock(2 * app::kUmsatzRecordSize, app::kUmsatzRecordSize);  // the second new slot
  PushFetch(account, "20261201", Statement("261201", kDecember));
  CHbciClient client = Client();
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(1u, StoredOf(1).size());
  EXPECT_EQ(store::CDatum(1, 12, 2026), account.GetFetchFromDate());

  Unlock(2 * app::kUmsatzRecordSize, app::kUmsatzRecordSize);
  PushFetch(account, "20261201", Statement("261201", kDecember));
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));
  const std::vector<app::CUmsatz> stored = StoredOf(1);
  ASSERT_EQ(3u, stored.size());
  EXPECT_EQ(250000, stored[0].GetAmount());
  EXPECT_EQ(-75000, stored[1].GetAmount());
  EXPECT_EQ(-4217, stored[2].GetAmount());
  EXPECT_EQ(store::CDatum(12, 12, 2026), account.GetFetchFromDate());
}

// A full disk stops the import after the first new transaction (the file
// may grow by one slot, in a child whose file-size limit binds root too).
// The client had told the statement that does not add up with the bookings
// still to be filed; the notice now says that the filing stopped and how many
// were filed, not that they were taken over, and the from-date stays, so the
// next fetch brings the rest once.
TEST_F(StoreFaultTest, AFullDiskLeavesANoticeThatSaysOnlyWhatWasFiled) {
  CBankKonto account = Account();
  account.SetStoredPin("geheim");
  account.SetFetchFromDate(store::CDatum(1, 12, 2026));
  PushFetch(account, "20261201", Statement("261201", kDecember, 500));
  const std::string told =
      "10006,Der Kontoauszug Nr. 1 vom 01.12.2026 geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben "
      "5,00 EUR weniger als der Schlusssaldo. Das Speichern der Ums\xE4tze wurde abgebrochen (neu gespeichert: 1); "
      "die \xFC"
      "brigen ruft die n\xE4"
      "chste Aktualisierung erneut ab.";
  const int code = testsupport::RunUnderFileSizeLimit(
      2 * app::kUmsatzRecordSize, testsupport::PastTheLimit::kFails, [&] {
        CHbciClient client = Client();
        if (driver::FetchStatements(account, client, prompts_) != 0) return 1;
        if (ui_.messages.empty() || ui_.messages[0].find("Festplatte voll") == std::string::npos) return 2;
        if (prompts_.errors.size() != 1 || prompts_.errors[0].empty()) return 3;
        if (prompts_.errors[0][0] != told) return 4;
        for (const std::string& line : prompts_.errors[0])
          if (line.find("\xFC" "bernommen") != std::string::npos) return 5;
        return account.GetFetchFromDate() == store::CDatum(1, 12, 2026) ? 0 : 6;
      });
  EXPECT_EQ(0, code) << "1: a count, 2: no disk-full box, 3: no notice, 4: another first line, "
                        "5: a claim that all was taken over, 6: the from-date moved";
  EXPECT_EQ(1u, StoredOf(1).size());

  PushFetch(account, "20261201", Statement("261201", kDecember, 500));
  CHbciClient client = Client();
  EXPECT_EQ(2, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(3u, StoredOf(1).size());
}

}  // namespace
