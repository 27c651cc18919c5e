#include "hbci/mt940.h"

#include <limits>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace {

using store::IsDigit;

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

std::string WithoutLineBreaks(std::string_view text, bool drop_lf) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || (drop_lf && c == '\n')) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace

bool CMt940Parser::ReadLine(CMemStream& stream, std::string& line) {
  line.clear();
  const size_t start = stream.GetPosition();
  char c = 0;
  for (;;) {
    bool separator = false;
    while (stream.ReadByte(&c)) {
      if (c == s1_) {
        separator = true;
        break;
      }
      line.push_back(c);
    }
    if (!separator || !stream.ReadByte(&c)) break;
    if (c != s2_) {
      line.push_back(s1_);
      line.push_back(c);
      continue;
    }
    const size_t mark = stream.GetPosition();
    if (!stream.ReadByte(&c)) break;
    if (c == ':') {
      // A tag starts here when ":" is followed within four bytes by two digits
      // and a closing ":". The look-ahead stops at a separator, so that a short
      // continuation line cannot swallow the tag after it.
      std::string ahead(1, ':');
      char d = 0;
      for (int k = 0; k < 4 && stream.PeekByte(&d) && d != s1_; ++k) {
        stream.ReadByte(&d);
        ahead.push_back(d);
        if (d == ':') break;
      }
      if (ahead.size() >= 4 && IsDigit(ahead[1]) && IsDigit(ahead[2]) && ahead.back() == ':') {
        stream.Seek(mark);
        break;
      }
      line += ahead;
      continue;
    }
    if (c == '-') {
      char d = 0;
      if (!stream.ReadByte(&d)) break;
      if (d == s1_) {
        stream.Seek(mark);
        break;
      }
      line.push_back('-');
      line.push_back(d);
      continue;
    }
    line.push_back(c);
  }
  return stream.GetPosition() > start;
}

bool CMt940Parser::ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content) {
  std::string line;
  do {
    if (!ReadLine(stream, line)) return false;
  } while (line.empty() || line == "-");
  if (line[0] != ':') return false;
  const size_t second = line.find(':', 1);
  if (second == std::string::npos || second + 1 >= line.size()) return false;
  tag = line.substr(1, second - 1);
  number = hbci::ParseInt(tag);
  content = line.substr(second + 1);
  return true;
}

int32_t CMt940Parser::Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries) {
  entries.clear();
  s1_ = '\r';
  s2_ = '\n';
  file.SeekToBegin();
  char first = 0;
  if (!file.PeekByte(&first)) return 0;
  if (first == '@') s1_ = s2_ = '@';

  // The bound is checked where an entry is made, so that whatever a tag looks
  // like, no input gives more entries than max_entries.
  auto room = [&]() {
    if (entries.size() < max_entries) return true;
    entries.clear();
    return false;
  };

  std::string account;
  std::string bank_code;
  int32_t statement_number = 0;
  int64_t running = 0;
  CMt940Umsatz entry;
  int32_t number = 0;
  std::string tag;
  std::string content;
  // One pass: the entry being filled is appended when its balance or its tag 86
  // completes it, as a counting pass followed by a filling pass would give.
  while (ReadTag(file, number, tag, content)) {
    switch (number) {
      case 25:
        ParseAccount(content, account, bank_code);
        break;
      case 28:
        ParseNumber(content, statement_number);
        break;
      case 60:
      case 62:
        // A tag 61 without its tag 86 leaves nothing in a balance entry.
        entry.Reset();
        if (ParseBalance(content, entry)) {
          entry.own_account = account;
          entry.own_bank_code = bank_code;
          entry.statement_number = statement_number;
          entry.kind = 1;
          running = entry.balance;
          if (!room()) return -1;
          entries.push_back(std::move(entry));
        }
        entry.Reset();
        break;
      case 61:
        if (!ParseTurnover(content, entry)) entry.Reset();
        break;
      case 86:
        ParseDetails(content, entry);
        entry.own_account = account;
        entry.own_bank_code = bank_code;
        entry.statement_number = statement_number;
        entry.kind = 2;
        running += entry.amount;
        if (!FitsInt32(running)) return static_cast<int32_t>(entries.size());
        entry.balance = static_cast<int32_t>(running);
        if (!room()) return -1;
        entries.push_back(std::move(entry));
        entry.Reset();
        break;
      default:
        break;
    }
  }
  return static_cast<int32_t>(entries.size());
}

bool CMt940Parser::ParseAccount(std::string_view content, std::string& account, std::string& bank_code) {
  const size_t slash = content.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 >= content.size()) return false;
  bank_code = content.substr(0, slash);
  std::string_view rest = content.substr(slash + 1);
  while (!rest.empty() && rest.front() == '0') rest.remove_prefix(1);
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
  entry.kind = 1;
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
  while (!rest.empty() && !IsDigit(rest.front()) && rest.front() != ',') rest.remove_prefix(1);
  const size_t n = rest.find('N');
  if (n == std::string_view::npos) return false;
  int32_t cents = 0;
  if (!ParseAmount(rest.substr(0, n), &cents)) return false;
  entry.credit = credit;
  entry.amount = sign * cents;
  entry.date = date;
  return true;
}

bool CMt940Parser::ParseDetails(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 3) return false;
  const int32_t code = hbci::ParseInt(content.substr(0, 3));
  std::string purpose;
  std::string name;
  std::string posting;
  std::string partner_account;
  std::string partner_bank;
  if (content.size() > 3 && content[3] == '?') {
    std::string rest(content.substr(3));
    int32_t number = 0;
    std::string text;
    while (NextSubfield(rest, number, text)) {
      text = WithoutLineBreaks(text, true);
      if ((number >= 20 && number <= 29) || (number >= 60 && number <= 63)) {
        if (!purpose.empty()) purpose.push_back('\n');
        purpose += text;
      } else if (number == 32 || number == 33) {
        if (!name.empty()) name.push_back(' ');
        name += text;
      } else if (number == 30) {
        partner_bank = text;
      } else if (number == 31) {
        partner_account = text;
      } else if (number == 0) {
        posting = text;
      }
    }
  } else {
    purpose = WithoutLineBreaks(content.substr(3), false);
  }
  entry.transaction_code = code;
  entry.purpose = std::move(purpose);
  entry.partner_name = std::move(name);
  entry.posting_text = std::move(posting);
  entry.partner_account = std::move(partner_account);
  entry.partner_bank_code = std::move(partner_bank);
  return true;
}

bool CMt940Parser::NextSubfield(std::string& rest, int32_t& number, std::string& text) {
  if (rest.size() <= 3) return false;
  if (rest[0] != '?') {
    text = std::move(rest);
    rest.clear();
    return false;
  }
  number = hbci::ParseInt(rest.substr(1, 2));
  const size_t next = rest.find('?', 3);
  if (next != std::string::npos && next + 1 < rest.size()) {
    text = rest.substr(3, next - 3);
    rest.erase(0, next);
  } else {
    text = rest.substr(3);
    rest.clear();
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
