/*
 * Tests how account combos are filled, against accounts appended to a test user folder. Each test
 * fills real QComboBox objects, and RowsOf reads them back as pairs of text and item data, so one
 * comparison covers the wording, the order and the account number behind each row.
 */
#include "settings/account_combo.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <utility>
#include <vector>

#include "app/current_account.h"
#include "app/test_user_folder.h"
#include "banking/bank_konto.h"
#include "wnd/list_boxes.h"
#include "wnd/qt_test_app.h"
#include "wnd/win.h"
#include "wnd/window.h"

namespace settings {
namespace {

using Rows = std::vector<std::pair<std::string, intptr_t>>;

Rows RowsOf(const QWidget* combo) {
  Rows out;
  for (int i = 0; i < wnd::GetCount(combo); ++i) out.emplace_back(wnd::GetItemText(combo, i), wnd::GetItemData(combo, i));
  return out;
}

class AccountComboTest : public ::testing::Test {
 protected:
  // Returns the number the account has after Append; the expected rows look for it as item data.
  int32_t Add(const char* name, const char* number, int online, int synchronised, int transfer) {
    banking::CBankKonto k;
    k.SetName(name);
    k.SetBankCode("10020030");
    k.SetAccountNumber(number);
    k.SetOnlineEnabled(online);
    k.SetJobFlag(banking::kJobSynchronised, synchronised);
    k.SetJobFlag(banking::kJobTransfer, transfer);
    EXPECT_TRUE(k.Append());
    return k.GetNummer();
  }
  app::TestUserFolder folder_;
};

TEST_F(AccountComboTest, OffersOnlineAccountsByJobWithTheOptionalPrompt) {
  const int32_t unknown = Add("Neu", "1", 1, 0, 0);       // jobs not known yet
  const int32_t no_transfer = Add("Spar", "2", 1, 1, 0);  // synchronised, no transfer
  const int32_t transfer = Add("Giro", "3", 1, 1, 1);
  const int32_t offline = Add("Bar", "4", 0, 0, 0);        // not for online banking

  QComboBox combo;
  // A row from before the fill. The expected rows lack it, so filling has to empty the combo
  // first.
  combo.addItem("alt");
  FillAccountCombo(&combo, false, app::kNoJob);
  EXPECT_EQ((Rows{{"Neu 1", unknown}, {"Spar 2", no_transfer}, {"Giro 3", transfer}}), RowsOf(&combo));

  // "Neu" stays although its transfer flag is 0, because its jobs are not synchronised yet; "Spar"
  // is synchronised without transfer and drops out.
  FillAccountCombo(&combo, true, banking::kJobTransfer);
  EXPECT_EQ((Rows{{"Eigenes Konto w\xE4hlen...", 0}, {"Neu 1", unknown}, {"Giro 3", transfer}}), RowsOf(&combo));

  // A sorting combo sorts the accounts and keeps the prompt first.
  QComboBox sorted;
  // The accounts were added as Neu, Spar, Giro, so the order Giro, Neu, Spar can only come from
  // sorting.
  wnd::SetStyle(&sorted, wnd::CBS_SORT);
  FillAccountCombo(&sorted, true, app::kNoJob);
  EXPECT_EQ((Rows{{"Eigenes Konto w\xE4hlen...", 0}, {"Giro 3", transfer}, {"Neu 1", unknown}, {"Spar 2", no_transfer}}),
            RowsOf(&sorted));

  // The rule editor's list has every account, the offline one too.
  FillAllAccountsCombo(&combo);
  EXPECT_EQ((Rows{{"Alle Konten", 0}, {"Neu 1", unknown}, {"Spar 2", no_transfer}, {"Giro 3", transfer}, {"Bar 4", offline}}),
            RowsOf(&combo));
}

TEST_F(AccountComboTest, WithoutAccountsOnlyThePromptStays) {
  QComboBox combo;
  FillAccountCombo(&combo, true, banking::kJobDirectDebit);
  EXPECT_EQ((Rows{{"Eigenes Konto w\xE4hlen...", 0}}), RowsOf(&combo));
  // A refill without the prompt also removes the prompt left by the first one.
  FillAccountCombo(&combo, false, app::kNoJob);
  EXPECT_EQ(0, combo.count());
}

}  // namespace
}  // namespace settings
