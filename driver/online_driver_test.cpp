// The driver's PIN choice, and synchronisation and account listing against the
// loopback bank.
#include "driver/online_driver.h"

#include <gtest/gtest.h>

#include "driver/driver_test_support.h"

namespace {

using banking::CBankKonto;

// Each row gets a fresh account and fresh prompts, so no remembered or refused PIN carries over.
// The account's access is the same in each; only the user ID the remembered PIN is bound to
// varies.
TEST(GetPin, TakesStoredThenRememberedThenAsks) {
  struct Case {
    const char* what;
    const char* stored;
    const char* remembered;  // for bank 12030000, user kunde1
    const char* remembered_user;
    const char* refused;     // refused for the account's access
    std::vector<std::string> typed;  // empty: the prompt is cancelled
    bool may_ask;
    const char* pin;
    int prompts;
  };
  const Case cases[] = {
      {"stored", "123456", "", "kunde1", "", {}, true, "123456", 0},
      {"short stored, remembered", "1234", "54321", "kunde1", "", {}, true, "54321", 0},
      {"remembered for another user ID", "", "54321", "kunde2", "", {"99999"}, true, "99999", 1},
      {"cancel gives the short remembered PIN", "", "12", "kunde1", "", {}, true, "12", 1},
      {"no asking", "1234", "", "kunde1", "", {"99999"}, false, "", 0},
      {"refused stored PIN asks", "123456", "", "kunde1", "123456", {"99999"}, true, "99999", 1},
      {"refused remembered PIN is not handed out", "", "54321", "kunde1", "54321", {}, true, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CBankKonto account;
    account.SetBankCode("12030000");
    account.SetUserId("kunde1");
    account.SetStoredPin(c.stored);
    account.SetRememberedPin(c.remembered, "12030000", c.remembered_user);
    // Looks at the first character: an empty string is just its terminator, so rows with "" note
    // no refusal.
    if (*c.refused) account.AddRefusedPin(c.refused, "12030000", "kunde1");
    driver_test::FakePrompts prompts;
    prompts.pins = c.typed;
    EXPECT_EQ(c.pin, driver::GetPin(account, c.may_ask, prompts));
    // The PIN alone would not show a needless prompt. The "no asking" row has "99999" ready to
    // type, so a prompt opened there would change both the PIN and the count.
    EXPECT_EQ(c.prompts, static_cast<int>(prompts.asked_for.size()));
    // Holds for rows whose prompt was answered: the typed PIN must now be remembered for the
    // account's own access, also where the old one belonged to kunde2.
    if (!c.typed.empty() && c.prompts == 1) {
      EXPECT_EQ(c.typed[0], account.GetRememberedPin("12030000", "kunde1"));
    }
  }
}

TEST(RecordRefusesPin, WrongPinAndLockedAccessInAnyLine) {
  struct Case {
    std::vector<std::string> lines;
    bool refuses;
  };
  // "99420" begins with the digits of 9942 but is read as one longer number, and "PIN 9942" has no
  // code at its start. A \x escape takes in every hex digit after it, so the letter that follows
  // one in a new row must not be a to f, or the literal has to be split.
  const Case cases[] = {
      {{"9800,Dialog abgebrochen.", "9942,PIN falsch."}, true},
      {{"9050,Die Nachricht enth\xE4lt Fehler.", "9340,PIN ung\xFCltig."}, true},
      {{"9050,Fehler.", "3938,Zugang vorl\xE4ufig gesperrt."}, true},
      {{"9800,Dialog abgebrochen.", "9010,Gesperrt."}, false},
      {{"0020,Auftrag ausgef\xFChrt.", "3920,Verfahren."}, false},
      {{"99420,Kein Code.", "PIN 9942"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    // back() on an empty vector is undefined, hence the separate text for the row without lines.
    SCOPED_TRACE(c.lines.empty() ? "no lines" : c.lines.back());
    CHbciKonto record;
    record.m_Messages = c.lines;
    EXPECT_EQ(c.refuses, driver::RecordRefusesPin(record));
  }
}

// The values differ between neighbouring fields, such as kunde1 and kunde9 or 6 and 7, so two
// swapped setters would show. Account and record are reused by the later steps, whose order
// therefore matters.
TEST(FillHbciContext, CopiesTheAccountAndFailsWithoutPin) {
  CBankKonto account;
  account.SetBankCode("12030000");
  account.SetAccountNumber("0001234567");
  account.SetHolder("Max Muster");
  account.SetUrl("https://bank.test/fints");
  account.SetUserId("kunde1");
  account.SetCustomerId("kunde9");
  account.SetHbciVersion(300);
  account.SetCustomerSystemId("SYS7");
  account.SetSecurityProcedure(921);
  account.SetHkkazVersion(6);
  account.SetHksalVersion(7);
  account.SetUpdVersion(3);
  account.SetBpdVersion(11);
  account.SetStoredPin("geheim");
  driver_test::FakePrompts prompts;
  CHbciKonto record;
  ASSERT_TRUE(driver::FillHbciContext(account, record, prompts));
  EXPECT_EQ("12030000", record.GetBankCode());
  EXPECT_EQ("0001234567", record.GetAccountNumber());
  EXPECT_EQ("Max Muster", record.GetHolderName());
  EXPECT_EQ("https://bank.test/fints", record.GetUrl());
  EXPECT_EQ("kunde1", record.GetUserId());
  EXPECT_EQ("kunde9", record.GetCustomerId());
  EXPECT_EQ(300, record.GetHbciVersion());
  EXPECT_EQ("SYS7", record.GetSystemId());
  EXPECT_EQ(921, record.GetProcedure());
  EXPECT_EQ(6, record.GetKazVersion());
  EXPECT_EQ(7, record.GetSalVersion());
  EXPECT_EQ(3, record.GetUpdVersion());
  EXPECT_EQ(11, record.GetBpdVersion());
  EXPECT_EQ("geheim", record.GetPin());

  account.SetHbciVersion(210);  // anything but 300 is 2.2
  account.SetStoredPin("");
  // With no PIN to type the prompt counts as cancelled and the call fails, yet 220 is already
  // there because the PIN is looked up last. The empty PIN shows that "geheim" from the first fill
  // is gone.
  EXPECT_FALSE(driver::FillHbciContext(account, record, prompts));
  EXPECT_EQ(220, record.GetHbciVersion());
  EXPECT_EQ("", record.GetPin());

  record.SetSystemId(std::string(80, 'S'));
  record.SetProcedure(999);
  driver::SaveHbciContext(account, record);
  EXPECT_EQ(74u, account.GetCustomerSystemId().size());
  EXPECT_EQ(999, account.GetSecurityProcedure());
}

TEST(OnlineClientSettings, DefaultTrustsTheSystemStoreAndTestsSetTheirOwn) {
  // The settings outlive a test, so this one resets them first and again at the end. EXPECT,
  // unlike ASSERT, goes on after a failure and lets the last reset run.
  driver::ResetOnlineClientSettings();
  CHbciClientSettings settings = driver::GetOnlineClientSettings();
  EXPECT_EQ("", settings.http.ca_file);
  EXPECT_TRUE(settings.http.connect_to.empty());
  settings.http.ca_file = "/tmp/test-ca.pem";
  driver::SetOnlineClientSettings(settings);
  EXPECT_EQ("/tmp/test-ca.pem", driver::GetOnlineClientSettings().http.ca_file);
  driver::ResetOnlineClientSettings();
  EXPECT_EQ("", driver::GetOnlineClientSettings().http.ca_file);
}

class DriverBankTest : public driver_test::OnlineFixture {
 protected:
  driver_test::FakePrompts prompts_;
};

TEST_F(DriverBankTest, IncompleteDataShowTheBoxAndReachNoBank) {
  CBankKonto account = Account();
  // Needed to get as far as Validate: without a PIN both calls would return the same -1 earlier,
  // and no box would show.
  account.SetStoredPin("geheim");
  account.SetBankCode("1203");  // not 8 digits
  CHbciClient client = Client();
  std::vector<std::string> accounts{"stale"};
  EXPECT_EQ(-1, driver::GetBankAccounts(account, client, accounts, prompts_));
  EXPECT_EQ(-1, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ((std::vector<std::string>{"Giro 1", "Giro 1"}), prompts_.incomplete);
  EXPECT_EQ(0, bank_.connections());
}

TEST_F(DriverBankTest, ARefusedSynchronisationShowsTheErrorsAndKeepsTheAccountUnsynchronised) {
  CBankKonto account = Account();
  account.SetCustomerSystemId("");
  account.SetStoredPin("geheim");
  // Switched on first, so that the 0 expected below proves the refusal cleared it.
  account.SetJobFlag(banking::kJobSynchronised, 1);
  hbcitest::Expect init;
  // Neither 9050 nor 9010 is a code that refuses a PIN, so "geheim" stays usable and the second
  // call gets to the bank without a prompt.
  const std::string refusal = "HIRMG:2:2+9050::Die Nachricht enth\xE4lt Fehler.'HIRMS:3:2:4+9010::Gesperrt.'";
  bank_.Push(init, hbcitest::Hbci(refusal));
  CHbciClient client = Client();
  std::vector<std::string> accounts{"stale"};
  EXPECT_EQ(-1, driver::GetBankAccounts(account, client, accounts, prompts_));
  EXPECT_TRUE(accounts.empty());
  EXPECT_EQ(0, account.GetJobFlag(banking::kJobSynchronised));
  ASSERT_EQ(1u, prompts_.errors.size());
  // rfind with position 0 matches only at the start of the text, which makes this a test for the
  // prefix.
  EXPECT_EQ(0u, prompts_.errors[0][0].rfind("9050,", 0));

  // Before a fetch the failed synchronisation gives 0 and no statements request.
  bank_.Push(init, hbcitest::Hbci(refusal));
  EXPECT_EQ(0, driver::FetchStatements(account, client, prompts_));
  EXPECT_EQ(2u, prompts_.errors.size());
  // One request from GetBankAccounts and one from the synchronisation inside FetchStatements; a
  // statements job would have made a third.
  EXPECT_EQ(2, bank_.requests());
}

}  // namespace
