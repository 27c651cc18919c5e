/*
 * Turns the findings about fetched statements into German lines for the user, each starting with a
 * numeric code and a comma. The line functions share the helpers for amounts, subject and code,
 * and long lists are cut to a bound with one closing line for the rest. IsStatementNotice
 * recognises the lines again by the same codes. Some texts are written here with umlauts as single
 * bytes, others come from the string resources.
 */
#include "hbci/statement_notice.h"

#include "res/ids/strings.h"
#include "store/amount.h"
#include "text/lang_string.h"

namespace hbci {
namespace {

// Digits grouped by "." in thousands, "," before the cents: 123456 gives
// "1.234,56".
std::string GermanAmount(uint64_t cents) {
  std::string units = std::to_string(cents / 100);
  // Works from the right, so an insertion never moves the places still to come: "1234567" becomes
  // "1234.567" and then "1.234.567". Three digits or fewer stay as they are.
  for (size_t at = units.size(); at > 3; at -= 3) units.insert(at - 3, ".");
  const uint64_t rest = cents % 100;
  // Both digits are written one by one to keep a leading zero: 105 cents give "1,05".
  return units + "," + static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

// "-1.234,56 EUR" of signed cents, with the program's currency text.
std::string SignedGermanAmount(int64_t cents) {
  // The negation is done unsigned because the smallest int64_t has no positive counterpart and
  // negating it as signed would overflow.
  const uint64_t size = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  return (cents < 0 ? "-" : "") + GermanAmount(size) + " " + store::CurrencyText();
}

// The bank's three letters; anything else is left out of the line.
bool IsCurrency(const std::string& text) {
  if (text.size() != 3) return false;
  for (char c : text) {
    // Compares with plain ASCII ranges, so the result depends neither on the locale nor on the
    // sign of char.
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

// The comma belongs to the code: as a prefix, "10006," does not match a line that starts with
// "100061,".
std::string Code(int32_t code) { return std::to_string(code) + ","; }

// "Der Kontoauszug Nr. 5", or "Ein Kontoauszug" without a number and
// without the words that would follow it.
std::string Subject(int32_t number, const std::string& rest) {
  if (number != 0) return "Der Kontoauszug Nr. " + std::to_string(number) + rest;
  return rest.empty() ? std::string("Ein Kontoauszug") : "Der Kontoauszug" + rest;
}

// After an import that stopped only what it filed may be claimed.
std::string StoppedTail(const StatementFiling& filing) {
  // The literals are split after some escapes because a hex escape takes in every hex digit that
  // follows: "\xFC" directly before "brigen" would swallow the "b".
  return " Das Speichern der Ums\xE4tze wurde abgebrochen (neu gespeichert: " + std::to_string(filing.filed) +
         "); die \xFC"
         "brigen ruft die n\xE4"
         "chste Aktualisierung erneut ab.";
}

// The lines of the first kToldStatements, then one for the rest.
template <typename Item, typename Line, typename Rest>
void AppendBounded(std::vector<std::string>& lines, const std::vector<Item>& items, Line line, Rest rest) {
  for (size_t k = 0; k < items.size() && k < kToldStatements; ++k) lines.push_back(line(items[k]));
  // The closing line gets the number of items left out, which is at least 1 here. One item over
  // the bound therefore takes the singular text.
  if (items.size() > kToldStatements) lines.push_back(rest(items.size() - kToldStatements));
}

}  // namespace

// A positive shortfall means that opening balance and lines give less than the closing balance:
// 500 with EUR reads "5,00 EUR weniger". Zero would read as "mehr", but StatementBalanceCheck
// records only statements that differ.
std::string UnbalancedStatementLine(const UnbalancedStatement& statement, const StatementFiling& filing) {
  const std::string subject =
      Subject(statement.number, statement.date.IsEmpty() ? "" : " vom " + statement.date.FormatGerman());
  const uint64_t cents = statement.shortfall < 0 ? 0 - static_cast<uint64_t>(statement.shortfall)
                                                 : static_cast<uint64_t>(statement.shortfall);
  std::string amount = GermanAmount(cents);
  if (IsCurrency(statement.currency)) amount += " " + statement.currency;
  // The ending depends on the import: the sentence that the bookings were taken over would be
  // untrue after a stop, so StoppedTail replaces it with the number filed.
  return Code(kUnbalancedStatementCode) + subject + " geht nicht auf: Anfangssaldo und gelesene Ums\xE4tze ergeben " +
         amount + (statement.shortfall > 0 ? " weniger" : " mehr") + " als der Schlusssaldo." +
         (filing.stopped ? StoppedTail(filing)
                         : " Die gelesenen Ums\xE4tze wurden \xFC"
                           "bernommen; bitte vergleichen Sie sie mit dem Kontoauszug Ihrer Bank.");
}

std::string UnreadStatementLine(const UnreadStatementPart& part, const StatementFiling& filing) {
  const std::string subject = Subject(part.number, "");
  // Without a dated entry before the gap the words for the day are left out entirely, and the
  // sentence still reads on.
  const std::string from = part.day.IsEmpty() ? "" : " ab dem " + part.day.FormatGerman();
  const std::string what = part.kind == UnreadStatementPart::Kind::kStopped
                               ? " Das Lesen endete dort; die Ums\xE4tze danach fehlen."
                               : " Daten, die sich nicht lesen lie\xDF"
                                 "en, wurden \xFC"
                                 "bergangen; Ums\xE4tze darin k\xF6nnen fehlen.";
  return Code(kUnreadStatementCode) + subject + " konnte" + from + " nicht vollst\xE4ndig gelesen werden:" + what +
         (filing.stopped ? StoppedTail(filing)
                         : " Die gelesenen Ums\xE4tze wurden \xFC"
                           "bernommen; die n\xE4"
                           "chste Aktualisierung fragt die fehlenden erneut bei der Bank ab.");
}

std::vector<std::string> StatementNoticeLines(const std::vector<UnbalancedStatement>& unbalanced,
                                              const std::vector<UnreadStatementPart>& unread,
                                              const StatementFiling& filing) {
  std::vector<std::string> lines;
  // Unread parts come first, then the unbalanced statements. The bound applies to each kind
  // separately, so many gaps cannot push out the lines about balances.
  AppendBounded(
      lines, unread, [&filing](const UnreadStatementPart& part) { return UnreadStatementLine(part, filing); },
      [](size_t more) {
        return Code(kUnreadStatementCode) +
               (more == 1 ? std::string("An einer weiteren Stelle konnten die Kontoausz\xFCge ebenfalls nicht "
                                        "gelesen werden.")
                          : "An " + std::to_string(more) +
                                " weiteren Stellen konnten die Kontoausz\xFCge ebenfalls nicht gelesen werden.");
      });
  AppendBounded(
      lines, unbalanced,
      [&filing](const UnbalancedStatement& statement) { return UnbalancedStatementLine(statement, filing); },
      [](size_t more) {
        return Code(kUnbalancedStatementCode) +
               (more == 1 ? std::string("Ein weiterer Kontoauszug geht ebenfalls nicht auf.")
                          : "Weitere " + std::to_string(more) + " Kontoausz\xFCge gehen ebenfalls nicht auf.");
      });
  return lines;
}

std::vector<std::string> UnheldAmountLines(bool balance_unheld, int64_t balance, const std::vector<UnheldLine>& lines) {
  std::vector<std::string> told;
  std::string balance_text;
  // The balance line is added only when its text could be formatted, so a bare code never appears
  // for it.
  if (balance_unheld && FormatLangString(&balance_text, IDS_UNHELD_BALANCE, SignedGermanAmount(balance))) {
    told.push_back(Code(kUnheldAmountCode) + balance_text);
  }
  AppendBounded(
      told, lines,
      [](const UnheldLine& line) {
        std::string statement, text;
        // Without a statement number this text stays empty but is still passed on below, so that
        // its place in the line is filled with nothing.
        if (line.number != 0) FormatLangString(&statement, IDS_UNHELD_LINE_STATEMENT, line.number);
        FormatLangString(&text, IDS_UNHELD_LINE, line.day.FormatGerman(), SignedGermanAmount(line.cents), statement);
        return Code(kUnheldAmountCode) + text;
      },
      [](size_t more) {
        std::string text;
        // The count is used twice: to choose between the singular and the plural text, and as the
        // number put into it.
        FormatLangString(&text, text::ForCount(int64_t(more), IDS_UNHELD_LINE_ONE_MORE, IDS_UNHELD_LINES_MORE),
                         static_cast<int32_t>(more));
        return Code(kUnheldAmountCode) + text;
      });
  return told;
}

std::string UnreadableBalanceLine(const std::string& sent) {
  std::string text;
  FormatLangString(&text, IDS_UNREADABLE_BALANCE, sent);
  return Code(kUnreadableBalanceCode) + text;
}

std::string UncheckedTwinsLine(int32_t count, const store::CDatum& first_day) {
  std::string text;
  // The day goes in before the count, the reverse of this function's parameters; the order has to
  // fit the places in the resource text.
  FormatLangString(&text, IDS_UNCHECKED_TWINS, first_day.FormatGerman(), count);
  return Code(kUncheckedTwinsCode) + text;
}

// Has to list the code of every line built above. A new kind of line that is not added here would
// not be recognised as a statement notice.
bool IsStatementNotice(std::string_view line) {
  return line.starts_with(Code(kUnbalancedStatementCode)) || line.starts_with(Code(kUnreadStatementCode)) ||
         line.starts_with(Code(kUnheldAmountCode)) || line.starts_with(Code(kUnreadableBalanceCode)) ||
         line.starts_with(Code(kUncheckedTwinsCode));
}

}  // namespace hbci
