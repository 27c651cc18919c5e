// For the tests of the online driver and of the online-job dialog: a user
// folder with the loopback bank (hbcitest::FakeBank) set as the client of
// every online job, the account the bank expects, scripts of whole fetches,
// MT940 statements of several lines, and a double of the prompts. Header only.
#ifndef PENNARO_DRIVER_DRIVER_TEST_SUPPORT_H_
#define PENNARO_DRIVER_DRIVER_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "driver/client_settings.h"
#include "driver/online_prompts.h"
#include "banking/test_user_folder.h"
#include "hbci/hbci_konto.h"
#include "hbci/protocol_log.h"
#include "hbci/testing/answers.h"
#include "hbci/testing/fake_bank.h"
#include "platform/clock.h"

namespace driver_test {

// Answers the PIN prompts from a list (none left: cancel) and keeps what was
// shown.
class FakePrompts : public driver::COnlinePrompts {
 public:
  bool AskPin(const banking::CBankKonto& account, std::string* pin) override {
    asked_for.push_back(account.GetNummer());
    if (pins.empty()) return false;
    *pin = pins.front();
    pins.erase(pins.begin());
    return true;
  }
  void ShowIncompleteAccount(const banking::CBankKonto& account) override { incomplete.push_back(account.GetName()); }
  void ShowHbciErrors(const CHbciKonto& record) override { errors.push_back(record.m_Messages); }

  std::vector<std::string> pins;
  std::vector<int32_t> asked_for;  // the account Nummer of each prompt
  std::vector<std::string> incomplete;
  std::vector<std::vector<std::string>> errors;
};

// One line of a statement: day YYMMDD, amount "2500,00" with its sign.
struct Line {
  std::string day;
  bool credit;
  std::string amount;
  std::string purpose;
  std::string name = "MAX MUSTER";
};

// Cents of an amount "2500,00" (two decimals).
inline int64_t CentsOf(const std::string& amount) {
  const size_t comma = amount.find(',');
  return std::stoll(amount.substr(0, comma)) * 100 + std::stoll(amount.substr(comma + 1));
}

// Statement number 1: opening balance 1000,00, the lines (transaction code
// 166, posting text GUTSCHRIFT or LASTSCHRIFT), closing balance of the same
// day: what the lines lead to, and more by unread_cents (bookings of the bank
// that the statement does not show).
inline std::string Statement(const std::string& day, const std::vector<Line>& lines, int64_t unread_cents = 0) {
  std::string s = "\r\n:20:STARTUMSE\r\n:25:12030000/1234567890\r\n:28C:00001/001\r\n:60F:C" + day +
                  "EUR1000,00";
  int64_t closing = 100000 + unread_cents;
  for (const Line& l : lines) {
    s += "\r\n:61:" + l.day + l.day.substr(2) + (l.credit ? "C" : "D") + l.amount + "NTRFNONREF";
    s += "\r\n:86:166?00" + std::string(l.credit ? "GUTSCHRIFT" : "LASTSCHRIFT") + "?20" + l.purpose + "?32" + l.name;
    closing += l.credit ? CentsOf(l.amount) : -CentsOf(l.amount);
  }
  const int64_t cents = closing < 0 ? -closing : closing;
  const std::string decimals = std::to_string(100 + cents % 100).substr(1);
  return s + "\r\n:62F:" + (closing < 0 ? "D" : "C") + day + "EUR" + std::to_string(cents / 100) + "," + decimals +
         "\r\n-";
}

// The user folder of user 1 with the fake bank as every job's client, on the
// clock of 15.12.2026.
class OnlineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    hbci::SetProtocolPath((user_.Root() / "protokoll.txt").string());
    ASSERT_TRUE(bank_.Start(hbcitest::BankAccount(), user_.Root()));
    CHbciClientSettings settings;
    settings.http = bank_.ClientSettings();
    settings.find_institute = [](const std::string&, CInstitutInfo& info) {
      info.name = "Fakebank Berlin";
      return true;
    };
    driver::SetOnlineClientSettings(settings);
  }
  void TearDown() override {
    EXPECT_TRUE(bank_.problems().empty()) << bank_.problems().front();
    EXPECT_EQ(0u, bank_.pending()) << "steps the client never asked for";
    driver::ResetOnlineClientSettings();
    hbci::SetProtocolPath("");
  }

  // The account the bank expects, with a customer system ID so that no
  // synchronisation comes first, and no stored PIN.
  banking::CBankKonto Account(int32_t nummer = 1) const {
    banking::CBankKonto k;
    const hbcitest::BankAccount& a = bank_.account();
    k.SetNummer(nummer);
    k.SetName("Giro " + std::to_string(nummer));
    k.SetBankCode(a.bank_code);
    k.SetAccountNumber(a.account);
    k.SetHolder("Max Muster");
    k.SetUserId(a.user_id);
    k.SetCustomerId(a.customer_id);
    k.SetUrl(bank_.Url());
    k.SetHbciVersion(a.hbci_version);
    k.SetCustomerSystemId("SYS1");
    return k;
  }

  // The steps of one balance and statements job of the account: the
  // statements from `from` (YYYYMMDD) answered with the MT940 data, the
  // balance as HISAL gives it (mark and amount).
  void PushFetch(const banking::CBankKonto& account, const std::string& from, const std::string& mt940,
                 const std::string& balance_text = "C:1234,56") {
    PushFetchAnswered(account, from, hbcitest::StatementsAnswer("", mt940), balance_text);
  }
  // The same with the bank's whole answer to the statements request (its
  // segments within the envelope).
  void PushFetchAnswered(const banking::CBankKonto& account, const std::string& from,
                         const std::string& statements_answer, const std::string& balance_text = "C:1234,56") {
    hbcitest::Expect init;
    init.system_id = account.GetCustomerSystemId();
    init.upd_version = account.GetUpdVersion();
    bank_.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'")));
    hbcitest::Expect balance = init;
    balance.job = hbcitest::Expect::kBalance;
    bank_.Push(balance, hbcitest::Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+" +
                                       balance_text + ":EUR:20261215'"));
    hbcitest::Expect kaz = balance;
    kaz.job = hbcitest::Expect::kStatements;
    kaz.from = from;
    bank_.Push(kaz, hbcitest::Hbci(statements_answer));
    hbcitest::Expect end = balance;
    end.job = hbcitest::Expect::kEnd;
    bank_.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  }

  CHbciClient Client() const { return CHbciClient(driver::GetOnlineClientSettings()); }

  platform::ScopedFixedClock clock_{2026, 12, 15, 12, 0, 0};
  banking::TestUserFolder user_;
  hbcitest::FakeBank bank_;
};

}  // namespace driver_test

#endif  // PENNARO_DRIVER_DRIVER_TEST_SUPPORT_H_
