// For the reports' tests: user 1 logged in on a scratch folder with a fixed
// today, and short ways to put categories, accounts and transactions into the
// user's files. Header only.
#ifndef PENNARO_REPORTS_REPORT_TEST_SUPPORT_H_
#define PENNARO_REPORTS_REPORT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gruppen_tabelle.h"
#include "app/test_user_folder.h"
#include "app/umsatz.h"
#include "banking/bank_konto.h"
#include "lists/list_model.h"
#include "platform/clock.h"

namespace reports {

struct Category {
  int slot;
  const char* name;
  int type;          // 0 income, 1 expense, 2 transfer
  int parent = -1;
  int vat_rate = 0;  // 0: no VAT flag
};

class ReportFolder : public ::testing::Test {
 protected:
  // An empty category table of the given categories.
  void WriteCategories(const std::vector<Category>& categories) {
    app::CGruppenTabelle table;
    table.Clear();
    for (const Category& c : categories) {
      table.SetName(c.slot, c.name);
      table.SetType(c.slot, app::GroupType(c.type));
      table.SetParent(c.slot, c.parent);
      table.SetSymbol(c.slot, c.slot % 16);
      table.SetVatFlag(c.slot, c.vat_rate != 0 ? 1 : 0);
      table.SetVatRate(c.slot, c.vat_rate);
    }
    ASSERT_TRUE(table.Save());
  }
  // Returns the account's Nummer.
  int32_t AddAccount(const std::string& name, const std::string& number, int32_t balance = 0) {
    banking::CBankKonto k;
    k.SetName(name);
    k.SetAccountNumber(number);
    k.SetBalance(balance);
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  void AddBooking(store::CDatum date, int32_t cents, int32_t group, int32_t account = 1,
                  const std::string& partner = "", const std::string& purpose = "", bool deleted = false) {
    app::CUmsatz t;
    t.SetNummer(account);
    t.SetDate(date);
    t.SetAmount(cents);
    t.SetGroup(group);
    t.SetPartnerName(partner);
    t.SetPurpose(purpose);
    t.SetFlag(app::kUmsatzFlagDeleted, deleted ? 1 : 0);
    ASSERT_TRUE(t.Append());
  }
  // The raw cells of every row, one vector per row.
  static std::vector<std::vector<std::string>> Cells(const lists::ListModel& list) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.RowCount(); ++r) {
      std::vector<std::string> row;
      for (int c = 0; c < list.ColumnCount(); ++c) row.push_back(list.GetCellText(r, c));
      rows.push_back(row);
    }
    return rows;
  }

  app::TestUserFolder user_;
  platform::ScopedFixedClock clock_{2024, 8, 15};
};

}  // namespace reports

#endif  // PENNARO_REPORTS_REPORT_TEST_SUPPORT_H_
