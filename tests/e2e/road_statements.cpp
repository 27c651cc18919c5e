/*
 * Scripts the bank's side of an account update and checks what the update leaves behind.
 * PushStatementUpdate has to run before the program asks, as it queues the answers in the order of
 * the client's requests, with the statement built by RoadMt940 among them. Afterwards
 * StoredTransactions reads the saved lines for comparison with FiledStatementLines, and
 * ExpectUpdatedAccount checks the overview. The same amounts appear in the statement, the balance
 * answer and the expected results, so a change to one has to be carried through all of them.
 */
#include "tests/e2e/road_statements.h"

#include <gtest/gtest.h>

#include "accounts/home_dlg.h"
#include "app/umsatz.h"
#include "hbci/testing/answers.h"
#include "tests/e2e/list_clicks.h"

namespace e2e {

namespace {

// The HISYN segments here and in RoadBank::PushSynchronisation spell this ID out themselves, so
// they have to change with it.
constexpr char kSystemId[] = "SYSNEU";

// Opening balance 1000.00, the three lines, closing balance 2707.83.
std::string RoadMt940() {
  struct Line {
    const char* day;
    const char* mark;
    const char* amount;
    const char* text;
    const char* purpose;
    const char* partner;
  };
  // C adds and D subtracts: 1000.00 + 2500.00 - 750.00 - 42.17 = 2707.83, the closing balance in
  // the last line of the text.
  const Line lines[] = {{"261201", "C", "2500,00", "GUTSCHRIFT", "GEHALT DEZEMBER", "ARBEITGEBER AG"},
                        {"261203", "D", "750,00", "LASTSCHRIFT", "MIETE DEZEMBER", "VERMIETER GMBH"},
                        {"261212", "D", "42,17", "LASTSCHRIFT", "EINKAUF", "SUPERMARKT"}};
  std::string s = "\r\n:20:STARTUMSE\r\n:25:12030000/1234567890\r\n:28C:00001/001\r\n:60F:C261201EUR1000,00";
  for (const Line& l : lines) {
    // l.day + 2 skips the year, so the value date 261201 is followed by the booking date 1201 and
    // the line begins ":61:2612011201C2500,00".
    s += std::string("\r\n:61:") + l.day + (l.day + 2) + l.mark + l.amount + "NTRFNONREF";
    s += std::string("\r\n:86:166?00") + l.text + "?20" + l.purpose + "?32" + l.partner;
  }
  return s + "\r\n:62F:C261212EUR2707,83\r\n-";
}

}  // namespace

void PushStatementUpdate(RoadBank& road_bank, bool account_has_system_id, const std::string& from) {
  hbcitest::FakeBank& bank = road_bank.bank();
  hbcitest::Expect init;
  hbcitest::Expect end;
  end.job = hbcitest::Expect::kEnd;
  end.system_id = kSystemId;
  if (!account_has_system_id) {
    road_bank.PushSynchronisation();
    // This dialog still opens without a system ID, so it has to be pushed before init gets one
    // below. Its end already carries the ID, which the answer has just delivered.
    bank.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'HISYN:13:4:5+SYSNEU'",
                                                    bank.account().account)));
    bank.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
  }
  init.system_id = kSystemId;
  init.upd_version = kRoadUpdVersion;
  bank.Push(init, hbcitest::Hbci(hbcitest::InitOk("HIRMS:12:2:5+3920::Verfahren.:999'", bank.account().account)));
  // A copy of init, so the request is expected with the same system ID and UPD version. The
  // statements request is copied in turn and adds its first day.
  hbcitest::Expect balance = init;
  balance.job = hbcitest::Expect::kBalance;
  bank.Push(balance, hbcitest::Hbci("HIRMG:2:2+0010::Ok.'HISAL:3:5:3+1234567890::280:12030000+Giro+EUR+"
                                    "C:2707,83:EUR:20261215'"));
  hbcitest::Expect statements = balance;
  statements.job = hbcitest::Expect::kStatements;
  statements.from = from;
  bank.Push(statements, hbcitest::Hbci(hbcitest::StatementsAnswer("", RoadMt940())));
  bank.Push(end, hbcitest::Hbci(hbcitest::kEndOk));
}

std::vector<std::string> StoredTransactions() {
  std::vector<std::string> stored;
  for (app::CUmsatz t; t.Iterate();) {
    stored.push_back(t.GetDate().FormatGerman() + " " + std::to_string(t.GetAmount()) + " " + t.GetName() + " | " +
                     t.GetPurpose() + " | " + std::to_string(t.GetGroup()));
  }
  return stored;
}

std::vector<std::string> FiledStatementLines() {
  // Amounts are in cents with debits negative, so 750.00 taken from the account reads -75000. The
  // last number is the group, -1 for none.
  return {"01.12.2026 250000 GUTSCHRIFT | GEHALT DEZEMBER | -1", "03.12.2026 -75000 LASTSCHRIFT | MIETE DEZEMBER | 4",
          "12.12.2026 -4217 LASTSCHRIFT | EINKAUF | -1"};
}

void ExpectUpdatedAccount(const program::CpennaroApp& pennaro) {
  accounts::CHomeDlg* overview = Overview(pennaro);
  ASSERT_NE(nullptr, overview);
  const int row = FindRow(overview->List, 1, "1234567890");
  // FindRow gives a negative index when the account is missing, and the cells below may not be
  // read with that.
  ASSERT_GE(row, 0);
  EXPECT_EQ("15.12.2026", overview->List.GetCellText(row, 2));
  EXPECT_EQ("2707.83 EUR", overview->List.GetCellText(row, 3));
  // The sum line is compared with its markup. It equals this one account's balance, so the other
  // accounts may add nothing to it.
  EXPECT_EQ("<b><r>Summe:  2707.83 EUR", OverviewSumLine(*overview));
}

}  // namespace e2e
