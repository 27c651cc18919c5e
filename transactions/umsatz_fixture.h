// For tests: user 1's folder with two own accounts and a transaction file
// "umsatz.dat" built from a table, the clock fixed at 15.08.2024. Header only.
#ifndef PENNARO_TRANSACTIONS_UMSATZ_FIXTURE_H_
#define PENNARO_TRANSACTIONS_UMSATZ_FIXTURE_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/test_user_folder.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "platform/clock.h"

namespace transactions_test {

// Filled by position in the tests' tables, so the order of the fields matters; a new field belongs
// at the end with a default. Amounts are in cents, -75000 being -750.00 EUR. The texts are
// borrowed pointers that must stay valid until AddBookings returns.
struct Booking {
  int32_t account;
  store::CDatum date;
  int32_t cents;
  const char* partner;
  const char* purpose;
  int32_t group = -1;
  bool is_new = false;
  bool deleted = false;
  const char* note = "";
};

class UmsatzFixture : public ::testing::Test {
 protected:
  // The accounts are stored in the body, when the user folder and the fixed clock already exist.
  UmsatzFixture() : clock_(2024, 8, 15) {
    giro_ = AddAccount("Girokonto", "1234567890", "Testbank Berlin", 123456);
    savings_ = AddAccount("Sparbuch", "9876543210", "Sparkasse", -500);
  }

  // Returns the account's Nummer.
  static int32_t AddAccount(const char* name, const char* number, const char* bank, int32_t balance) {
    banking::CBankKonto account;
    account.SetName(name);
    account.SetAccountNumber(number);
    account.SetBankName(bank);
    account.SetBalance(balance);
    EXPECT_TRUE(account.Append());
    // Read after Append, once the record has been stored.
    return account.GetNummer();
  }

  // Appends the bookings; returns their positions.
  static std::vector<int32_t> AddBookings(const std::vector<Booking>& bookings) {
    std::vector<int32_t> positions;
    for (const Booking& b : bookings) {
      app::CUmsatz t;
      t.SetNummer(b.account);
      t.SetOrigin(app::UmsatzOrigin::kBank);
      t.SetName("LASTSCHRIFT");
      t.SetDate(b.date);
      t.SetAmount(b.cents);
      t.SetPartnerName(b.partner);
      t.SetPurpose(b.purpose);
      t.SetGroup(b.group);
      t.SetNote(b.note);
      t.SetFlag(app::kUmsatzFlagNew, b.is_new);
      t.SetFlag(app::kUmsatzFlagDeleted, b.deleted);
      EXPECT_TRUE(t.Append());
      positions.push_back(t.GetDnr());
    }
    return positions;
  }

  // Declared first, so it is set up before the other members and torn down after them.
  app::TestUserFolder folder_;
  platform::ScopedFixedClock clock_;
  int32_t giro_ = -1;
  int32_t savings_ = -1;
};

}  // namespace transactions_test

#endif  // PENNARO_TRANSACTIONS_UMSATZ_FIXTURE_H_
