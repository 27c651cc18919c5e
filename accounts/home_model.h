// What the account overview shows, without widgets: the order of the rows
// (accounts grouped by bank code in the order each bank first occurs, file
// order within a bank), the four cell texts of an account's row, the sum line
// and the layout of list, buttons and sum line. Names, bank names and account
// numbers enter the markup only through ui::MarkupOutsideText. Pure functions.
#ifndef PENNARO_ACCOUNTS_HOME_MODEL_H_
#define PENNARO_ACCOUNTS_HOME_MODEL_H_

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "banking/bank_konto.h"
#include "res/ids/strings.h"
#include "store/list_column.h"

namespace accounts {

// Positions into accounts, grouped by bank code (compared without case).
std::vector<size_t> GroupByBank(const std::vector<banking::CBankKonto>& accounts);

// The overview's columns: name, account number with bank, balance date and
// the balance, right-aligned.
inline constexpr store::ListColumnSpec kAccountColumns[] = {
    {IDS_FIRST_COLUMN_TITLE},
    {IDS_COLUMN_KONTONUMMER},
    {IDS_COLUMN_DATUM},
    {IDS_COLUMN_SALDO, nullptr, store::kColText, store::LVCFMT_RIGHT},
};
using AccountRow = std::array<std::string, std::size(kAccountColumns)>;

// Name, account number with bank (or the red call to synchronise), balance
// date (empty without a fetched balance) and balance.
AccountRow AccountRowTexts(const banking::CBankKonto& account);

// "<b><r>Summe:  <amount>" with the sum in cents.
std::string SumLineText(int64_t cents);

// Where list, buttons and sum line go (pixels, client coordinates): the list
// wants 34 pixels per row and 20 more, at least 195, but no more than leaves
// room for four button heights below it; the buttons follow half a button
// height and the sum line three quarters of one below the list.
struct HomeLayout {
  int list_height = 0;
  int button_top = 0;
  int sum_top = 0;
};
HomeLayout LayoutControls(int rows, int client_bottom, int button_height, int list_top);

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_HOME_MODEL_H_
