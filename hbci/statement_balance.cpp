#include "hbci/statement_balance.h"

#include "hbci/mt940.h"

namespace hbci {
namespace {

void TakeEarlier(store::CDatum& first, const store::CDatum& date) {
  if (!date.IsEmpty() && (first.IsEmpty() || date < first)) first = date;
}

// Digits grouped by "." in thousands, "," before the cents: 123456 gives
// "1.234,56".
std::string GermanAmount(uint64_t cents) {
  std::string units = std::to_string(cents / 100);
  for (size_t at = units.size(); at > 3; at -= 3) units.insert(at - 3, ".");
  const uint64_t rest = cents % 100;
  return units + "," + static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

// The bank's three letters; anything else is left out of the line.
bool IsCurrency(const std::string& text) {
  if (text.size() != 3) return false;
  for (char c : text) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

void StatementBalanceCheck::Take(const CMt940Umsatz& entry) {
  if (entry.kind == StatementEntryKind::kStatementLine) {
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
  open_ = false;
  if (!same_statement || entry.balance == expected_) return;
  UnbalancedStatement statement;
  statement.number = entry.statement_number;
  statement.date = entry.date;
  statement.first_day = first_day_;
  statement.shortfall = entry.balance - expected_;
  statement.currency = entry.currency.empty() ? currency_ : entry.currency;
  unbalanced_.push_back(std::move(statement));
}

std::string UnbalancedStatementLine(const UnbalancedStatement& statement) {
  std::string which;
  if (statement.number != 0) which += " Nr. " + std::to_string(statement.number);
  if (!statement.date.IsEmpty()) which += " vom " + statement.date.FormatGerman();
  const std::string subject = which.empty() ? std::string("Ein Kontoauszug") : "Der Kontoauszug" + which;
  const uint64_t cents = statement.shortfall < 0 ? 0 - static_cast<uint64_t>(statement.shortfall)
                                                 : static_cast<uint64_t>(statement.shortfall);
  std::string amount = GermanAmount(cents);
  if (IsCurrency(statement.currency)) amount += " " + statement.currency;
  return std::to_string(kUnbalancedStatementCode) + "," + subject +
         " geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben " + amount +
         (statement.shortfall > 0 ? " weniger" : " mehr") +
         " als der Schlusssaldo. Die gelesenen Ums\xE4tze wurden \xFC"
         "bernommen; bitte vergleichen Sie sie mit dem Kontoauszug Ihrer Bank.";
}

std::vector<std::string> UnbalancedStatementLines(const std::vector<UnbalancedStatement>& statements) {
  std::vector<std::string> lines;
  for (size_t k = 0; k < statements.size() && k < kToldStatements; ++k) {
    lines.push_back(UnbalancedStatementLine(statements[k]));
  }
  if (statements.size() <= kToldStatements) return lines;
  const size_t more = statements.size() - kToldStatements;
  const std::string code = std::to_string(kUnbalancedStatementCode) + ",";
  lines.push_back(more == 1 ? code + "Ein weiterer Kontoauszug geht ebenfalls nicht auf."
                            : code + "Weitere " + std::to_string(more) + " Kontoausz\xFCge gehen ebenfalls nicht auf.");
  return lines;
}

}  // namespace hbci
