/*
 * Keeps a running sum from an opening balance on: statement lines add to it, and the next closing
 * balance is compared with it and ends it. A further opening balance simply starts over.
 */
#include "hbci/statement_balance.h"

#include "hbci/mt940.h"

namespace hbci {
namespace {

void TakeEarlier(store::CDatum& first, const store::CDatum& date) {
  if (!date.IsEmpty() && (first.IsEmpty() || date < first)) first = date;
}

}  // namespace

void StatementBalanceCheck::Take(const CMt940Umsatz& entry) {
  if (entry.kind == StatementEntryKind::kStatementLine) {
    // Without an opening balance there is no sum to add to, so the line is passed over.
    if (!open_) return;
    expected_ += entry.amount;
    TakeEarlier(first_day_, entry.date);
    return;
  }
  if (entry.kind != StatementEntryKind::kBalance) return;
  if (!entry.closing) {
    open_ = true;
    expected_ = entry.balance;
    number_ = entry.statement_number;
    konto_ = entry.konto;
    first_day_ = entry.date;
    currency_ = entry.currency;
    return;
  }
  // A closing balance after another statement's opening one (tags 25 or 28
  // came between them) judges nothing: the statements between lost a balance.
  const bool same_statement = open_ && entry.statement_number == number_ && entry.konto == konto_;
  // Cleared before the comparison, so that a closing balance of another statement also ends the
  // sum.
  open_ = false;
  if (!same_statement || entry.balance == expected_) return;
  UnbalancedStatement statement;
  statement.number = entry.statement_number;
  statement.date = entry.date;
  statement.first_day = first_day_;
  // For 100,00 plus 5,00 against 110,00 this is 11000 - 10500 = 500.
  statement.shortfall = entry.balance - expected_;
  statement.currency = entry.currency.empty() ? currency_ : entry.currency;
  unbalanced_.push_back(std::move(statement));
}

}  // namespace hbci
