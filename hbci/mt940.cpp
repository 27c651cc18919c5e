#include "hbci/mt940.h"

#include <algorithm>
#include <limits>

#include "hbci/hbci_text.h"
#include "hbci/mt940_former.h"
#include "hbci/mt940_texts.h"
#include "store/number_text.h"

namespace {

using hbci::mt940::PutInLine;
using store::IsDigit;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool FitsInt32(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// YYMMDD; the date stays as it was when the text is no valid date.
void SetShortDate(std::string_view yymmdd, store::CDatum& date) {
  for (char c : yymmdd) {
    if (!IsDigit(c)) return;
  }
  if (yymmdd.size() != 6) return;
  date.Set(hbci::ParseInt(yymmdd.substr(4, 2)), hbci::ParseInt(yymmdd.substr(2, 2)),
           hbci::ParseInt(yymmdd.substr(0, 2)));
}

constexpr int kTagsPerCancelCheck = 256;

}  // namespace

const std::string& CMt940Umsatz::OwnAccount() const {
  static const std::string kNone;
  return konto ? konto->account : kNone;
}

const std::string& CMt940Umsatz::OwnBankCode() const {
  static const std::string kNone;
  return konto ? konto->bank_code : kNone;
}

size_t CMt940Parser::LineEndAt(std::string_view data, size_t pos) const {
  if (pos >= data.size()) return 0;
  const char c = data[pos];
  if (c == '\n') return 1;
  if (c == '\r') {
    if (pos + 1 < data.size() && data[pos + 1] == '\n') return 2;
    if (pos + 2 < data.size() && data[pos + 1] == '\r' && data[pos + 2] == '\n') return 3;
    return 0;
  }
  return at_signs_ && c == '@' && pos + 1 < data.size() && data[pos + 1] == '@' ? 2 : 0;
}

size_t CMt940Parser::LineEnd(std::string_view data, size_t pos) const {
  if (at_signs_) {
    for (size_t p = pos; p < data.size(); ++p) {
      const char c = data[p];
      if ((c == '\r' || c == '\n' || c == '@') && LineEndAt(data, p) > 0) return p;
    }
    return data.size();
  }
  // Every line end but "@@" holds an LF, so the search runs at memchr's pace:
  // the end starts at the LF or at the one or two CRs right before it.
  const size_t lf = data.find('\n', pos);
  if (lf == std::string_view::npos) return data.size();
  size_t p = lf;
  while (p > pos && lf - p < 2 && data[p - 1] == '\r') --p;
  return p;
}

size_t CMt940Parser::SkipEmptyLines(std::string_view data, size_t pos, size_t* count) const {
  for (size_t n = LineEndAt(data, pos); n > 0; n = LineEndAt(data, pos)) {
    pos += n;
    if (count) ++*count;
  }
  return pos;
}

// A tag starts at ":" followed within four bytes by two digits and a closing
// ":". The look-ahead stops at a line end, so that a short continuation line
// cannot swallow the tag after it.
bool CMt940Parser::StartsTag(std::string_view data, size_t pos) const {
  if (pos >= data.size() || data[pos] != ':') return false;
  size_t end = pos + 1;
  for (int k = 0; k < 4 && end < data.size(); ++k) {
    const char c = data[end];
    if (c == '\r' || c == '\n' || (at_signs_ && c == '@')) break;
    ++end;
    if (c == ':') break;
  }
  const std::string_view ahead = data.substr(pos, end - pos);
  return ahead.size() >= 4 && IsDigit(ahead[1]) && IsDigit(ahead[2]) && ahead.back() == ':';
}

bool CMt940Parser::ReadLine(CMemStream& stream, std::string& line) {
  line.clear();
  const std::string_view data = stream.Bytes();
  const size_t start = stream.GetPosition();
  size_t pos = SkipEmptyLines(data, start, nullptr);
  line_at_ = pos;
  if (pos < data.size()) {
    pos = LineEnd(data, pos);
    PutInLine(line, data.substr(line_at_, pos - line_at_));
  }
  // A tag 86's text may hold a line of a lone "-" with more text after it.
  // Anywhere else that line ends the statement: after any other tag, or
  // before a tag, an empty line or the end of the data.
  int details = -1;  // whether the line is a tag 86, once asked
  auto text_follows = [&](size_t dash_end) {
    const size_t n = LineEndAt(data, dash_end);
    if (n == 0 || dash_end + n >= data.size() || LineEndAt(data, dash_end + n) > 0 || StartsTag(data, dash_end + n)) {
      return false;
    }
    if (details < 0) details = IsTag(line, 86) ? 1 : 0;
    return details == 1;
  };
  while (line != "-" && pos < data.size()) {
    size_t empty = 0;
    const size_t next = SkipEmptyLines(data, pos + LineEndAt(data, pos), &empty);
    if (next >= data.size() || StartsTag(data, next)) {
      pos = next;
      break;
    }
    const size_t next_end = LineEnd(data, next);
    if (next_end == next + 1 && data[next] == '-' && !text_follows(next_end)) {
      pos = next;
      break;
    }
    // A continuation line joins the line without its line end. Empty lines
    // before it stay the line ends they have always given, one for every two
    // rounded up, so that a statement fetched again gives the texts of its
    // lines stored before.
    const char pair[2] = {s1_, s2_};
    for (size_t k = 0; k < (empty + 1) / 2; ++k) PutInLine(line, std::string_view(pair, 2));
    PutInLine(line, data.substr(next, next_end - next));
    pos = next_end;
  }
  if (line == "-") pos += LineEndAt(data, pos);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || (at_signs_ && line.back() == '@'))) {
    line.pop_back();
  }
  stream.Seek(pos);
  return pos > start;
}

bool CMt940Parser::IsTag(std::string_view line, int32_t number) {
  if (line.empty() || line[0] != ':') return false;
  const size_t second = line.find(':', 1);
  return second != std::string_view::npos && hbci::ParseInt(line.substr(1, second - 1)) == number;
}

bool CMt940Parser::ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content) {
  do {
    if (!ReadLine(stream, line_)) return false;
  } while (line_.empty() || line_ == "-");
  if (line_[0] != ':') return false;
  const size_t second = line_.find(':', 1);
  if (second == std::string::npos) return false;
  tag.assign(line_, 1, second - 1);
  number = hbci::ParseInt(tag);
  content.assign(line_, second + 1);
  return true;
}

int32_t CMt940Parser::Parse(CMemStream& file, const Sink& take, size_t max_entries,
                            const std::function<bool()>& cancelled) {
  s1_ = '\r';
  s2_ = '\n';
  at_signs_ = false;
  unread_.clear();
  file.SeekToBegin();
  char first = 0;
  if (!file.PeekByte(&first)) return 0;
  if (first == '@') {
    s1_ = s2_ = '@';
    at_signs_ = true;
  }
  CMt940FormerReading former(file.Bytes());
  size_t line_at = 0;  // where the waiting tag 61 begins

  std::shared_ptr<const CMt940Konto> konto;
  int32_t statement_number = 0;
  int64_t running = 0;
  size_t count = 0;
  CMt940Umsatz entry;
  // A readable tag 61 waits in entry for the tag 86 that may follow it; any
  // other tag the parse reads, or the end of the data, gives it without texts.
  bool line_open = false;
  int32_t number = 0;
  std::string tag;
  std::string content;
  // The bound is checked where an entry is made, so that whatever a tag looks
  // like, no input gives more entries than max_entries.
  auto give = [&]() {
    if (count == max_entries) return false;
    ++count;
    take(std::move(entry));
    entry.Reset();
    return true;
  };
  enum class Step { kGoOn, kTooMany, kOverflow };
  auto give_line = [&]() {
    line_open = false;
    AttachFormerReading(former, line_at, entry);
    entry.konto = konto;
    entry.statement_number = statement_number;
    entry.kind = hbci::StatementEntryKind::kStatementLine;
    running += entry.amount;
    if (!FitsInt32(running)) return Step::kOverflow;
    entry.balance = static_cast<int32_t>(running);
    return give() ? Step::kGoOn : Step::kTooMany;
  };
  auto result = [&count](Step step) {
    return step == Step::kTooMany ? kTooManyEntries : static_cast<int32_t>(count);
  };
  for (int tags = 0; ReadTag(file, number, tag, content); ++tags) {
    if (tags % kTagsPerCancelCheck == 0 && cancelled && cancelled()) return kCancelled;
    if (number == 86) {
      // Only the tag 61 right before it: a stray or second tag 86 is no line.
      if (line_open) {
        ParseDetails(content, entry);
        if (const Step step = give_line(); step != Step::kGoOn) return result(step);
      }
      continue;
    }
    const bool read = number == 25 || number == 28 || number == 60 || number == 61 || number == 62;
    if (read && line_open) {
      if (const Step step = give_line(); step != Step::kGoOn) return result(step);
    }
    switch (number) {
      case 25: {
        CMt940Konto next;
        if (ParseAccount(std::string_view(content).substr(0, kMaxAccount), next.account, next.bank_code)) {
          konto = std::make_shared<const CMt940Konto>(std::move(next));
        }
        break;
      }
      case 28:
        ParseNumber(content, statement_number);
        break;
      case 60:
      case 62:
        if (ParseBalance(content, entry)) {
          entry.konto = konto;
          entry.statement_number = statement_number;
          entry.kind = hbci::StatementEntryKind::kBalance;
          entry.closing = number == 62;
          running = entry.balance;
          if (!give()) return kTooManyEntries;
        }
        entry.Reset();
        break;
      case 61:
        line_open = ParseTurnover(content, entry);
        line_at = line_at_;
        if (!line_open) entry.Reset();
        break;
      default:
        break;
    }
  }
  if (line_open) return result(give_line());
  return static_cast<int32_t>(count);
}

int32_t CMt940Parser::Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries) {
  entries.clear();
  const int32_t n = Parse(file, [&entries](CMt940Umsatz&& e) { entries.push_back(std::move(e)); }, max_entries);
  if (n < 0) entries.clear();
  return n;
}

bool CMt940Parser::ParseAccount(std::string_view content, std::string& account, std::string& bank_code) {
  const size_t slash = content.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= content.size()) return false;
  bank_code = content.substr(0, slash);
  std::string_view rest = content.substr(slash + 1);
  while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
  // Some banks write the currency after the account's digits, with or without
  // a blank; the balances carry it.
  if (rest.size() > 3 && std::all_of(rest.end() - 3, rest.end(), IsAsciiLetter)) {
    std::string_view digits = rest.substr(0, rest.size() - 3);
    if (digits.size() > 1 && digits.back() == ' ') digits.remove_suffix(1);
    if (IsDigit(digits.back())) rest = digits;
  }
  account = rest;
  return true;
}

bool CMt940Parser::ParseNumber(std::string_view content, int32_t& number) {
  number = hbci::ParseInt(content);
  if (number == std::numeric_limits<int32_t>::max() || number == std::numeric_limits<int32_t>::min()) number = 0;
  return true;
}

bool CMt940Parser::ParseBalance(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 3) return false;
  const char mark = content[0];
  size_t end = 1;
  while (end < content.size() && IsDigit(content[end])) ++end;
  store::CDatum date = entry.date;
  if (end - 1 == 6) SetShortDate(content.substr(1, 6), date);
  const std::string_view currency = hbci::Sub(content, end, 3);
  std::string amount_text;
  for (char c : hbci::Sub(content, end + 3)) {
    if (IsDigit(c) || c == ',') amount_text.push_back(c);
  }
  int32_t cents = 0;
  if (!ParseAmount(amount_text, &cents)) return false;
  if (mark == 'D' || mark == 'd') cents = -cents;
  entry.kind = hbci::StatementEntryKind::kBalance;
  entry.date = date;
  entry.balance = cents;
  entry.currency = currency;
  return true;
}

bool CMt940Parser::ParseTurnover(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 10) return false;
  store::CDatum date = entry.date;
  SetShortDate(content.substr(0, 6), date);
  size_t rest_at = 6;
  const std::string_view entry_date = content.substr(6, 4);
  bool entry_digits = true;
  for (char c : entry_date) entry_digits = entry_digits && IsDigit(c);
  // An entry date of 0000 keeps the value date, but its digits are no part of
  // the amount.
  if (entry_digits) rest_at = 10;
  if (hbci::ParseInt(entry_date) > 0) {
    const int month = hbci::ParseInt(content.substr(6, 2));
    const int day = hbci::ParseInt(content.substr(8, 2));
    int year = date.GetYear();
    if (date.GetMonth() == 1 && month == 12) --year;
    if (date.GetMonth() == 12 && month == 1) ++year;
    date.Set(day, month, year);
    rest_at = 10;
  }
  std::string_view rest = content.substr(rest_at);
  int sign = 1;
  int32_t credit = 1;
  if (!rest.empty() && (rest[0] == 'R' || rest[0] == 'r')) {
    const bool rc = rest.size() > 1 && (rest[1] == 'C' || rest[1] == 'c');
    sign = rc ? -1 : 1;
    credit = rc ? 1 : 0;
  } else if (!rest.empty() && (rest[0] == 'D' || rest[0] == 'd')) {
    sign = -1;
    credit = 0;
  }
  // The mark (C, D, RC or RD) and at most one funds code letter stand before
  // the amount, the transaction type (N, S or F and three characters) after
  // it. Digits further on, as in a reference, are no amount. Some banks put
  // blanks where the entry date is left out.
  size_t at = 0;
  while (at < rest.size() && rest[at] == ' ') ++at;
  if (at < rest.size() && (rest[at] == 'R' || rest[at] == 'r')) ++at;
  if (at < rest.size() && (rest[at] == 'C' || rest[at] == 'c' || rest[at] == 'D' || rest[at] == 'd')) ++at;
  if (at < rest.size() && IsAsciiLetter(rest[at])) ++at;
  rest.remove_prefix(at);
  size_t n = 0;
  while (n < rest.size() && (IsDigit(rest[n]) || rest[n] == ',')) ++n;
  if (n == 0) return false;
  int32_t cents = 0;
  if (!ParseAmount(rest.substr(0, n), &cents)) return false;
  entry.credit = credit;
  entry.amount = sign * cents;
  entry.date = date;
  return true;
}

void CMt940Parser::AttachFormerReading(CMt940FormerReading& former, size_t at, CMt940Umsatz& entry) {
  CMt940Umsatz before;
  if (!former.LineAt(at, before)) return;
  if (before.amount == entry.amount && before.credit == entry.credit && before.date == entry.date &&
      before.purpose == entry.purpose && before.partner_name == entry.partner_name) {
    return;
  }
  before.kind = hbci::StatementEntryKind::kStatementLine;
  entry.as_read_before = std::make_shared<const CMt940Umsatz>(std::move(before));
}

bool CMt940Parser::ParseDetails(std::string_view content, CMt940Umsatz& entry) {
  // The first three characters are the transaction code only when they are
  // three digits before the first subfield or alone, or "999" (unstructured
  // text); any other text is the purpose whole, however short.
  const bool digits = content.size() >= 3 && IsDigit(content[0]) && IsDigit(content[1]) && IsDigit(content[2]);
  const bool coded = digits && (content.size() == 3 || content[3] == '?' || content.substr(0, 3) == "999");
  const int32_t code = coded ? hbci::ParseInt(content.substr(0, 3)) : 0;
  if (coded) content.remove_prefix(3);
  hbci::mt940::FillDetails(code, content, StartsSubfield(content, 0), &NextSubfield, entry);
  return true;
}

bool CMt940Parser::StartsSubfield(std::string_view text, size_t at) {
  return at + 2 < text.size() && text[at] == '?' && IsDigit(text[at + 1]) && IsDigit(text[at + 2]);
}

bool CMt940Parser::NextSubfield(std::string_view& rest, int32_t& number, std::string_view& text) {
  if (rest.size() <= 3) return false;
  if (!StartsSubfield(rest, 0)) {
    text = rest;
    rest = {};
    return false;
  }
  number = hbci::ParseInt(rest.substr(1, 2));
  // Any "?" not followed by two digits is a character of the text.
  size_t next = rest.find('?', 3);
  while (next != std::string_view::npos && !StartsSubfield(rest, next)) next = rest.find('?', next + 1);
  if (next != std::string_view::npos) {
    text = rest.substr(3, next - 3);
    rest.remove_prefix(next);
  } else {
    text = rest.substr(3);
    rest = {};
  }
  return true;
}

bool CMt940Parser::ParseAmount(std::string_view text, int32_t* cents) {
  *cents = 0;
  if (text.empty()) return true;
  const size_t comma = text.find(',');
  std::string_view units = text.substr(0, comma);
  std::string_view decimals = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  while (decimals.size() > 2 && decimals.back() == '0') decimals.remove_suffix(1);
  if (decimals.size() > 2) return false;
  int64_t value = 0;
  for (char c : units) {
    if (!IsDigit(c)) break;
    value = value * 10 + (c - '0');
    if (value > std::numeric_limits<int32_t>::max()) return false;
  }
  int64_t fraction = 0;
  int places = 0;
  for (char c : decimals) {
    if (!IsDigit(c)) break;
    fraction = fraction * 10 + (c - '0');
    ++places;
  }
  for (; places < 2; ++places) fraction *= 10;
  value = value * 100 + fraction;
  if (!FitsInt32(value)) return false;
  *cents = static_cast<int32_t>(value);
  return true;
}
