#include "hbci/mt940.h"

#include <algorithm>
#include <limits>

#include "hbci/hbci_text.h"
#include "hbci/mt940_former.h"
#include "hbci/mt940_repeats.h"
#include "hbci/mt940_texts.h"
#include "hbci/unheld_amount.h"
#include "store/number_text.h"

namespace {

using hbci::UnreadStatementPart;
using hbci::mt940::IsAsciiLetter;
using hbci::mt940::PutInLine;
using store::IsDigit;

// The page of a tag 28 ("number/page"); 0 without one.
int32_t PageOf(std::string_view content) {
  const size_t slash = content.find('/');
  return slash == std::string_view::npos ? 0 : hbci::ParseInt(content.substr(slash + 1));
}

constexpr int kTagsPerCancelCheck = 256;

// The length of the tag of a balance tag written without its second colon
// at the start of line (3 for "62F" in ":62FC221018EUR1,00"): 60F, 60M, 62F,
// 62M, 64 or 65, and the rest of the line a balance field whole; 0 for any
// other line.
size_t ColonlessBalanceTag(std::string_view line) {
  if (line.size() < 4 || line[0] != ':' || line[1] != '6') return 0;
  size_t name = 0;
  if ((line[2] == '0' || line[2] == '2') && (line[3] == 'F' || line[3] == 'M')) {
    name = 3;
  } else if (line[2] == '4' || line[2] == '5') {
    name = 2;
  }
  return name > 0 && hbci::mt940::IsBalanceField(line.substr(1 + name)) ? name : 0;
}

}  // namespace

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

size_t CMt940Parser::SkipEmptyLines(std::string_view data, size_t pos, size_t* count) {
  for (size_t n = LineEndAt(data, pos); n > 0; n = LineEndAt(data, pos)) {
    odd_ = odd_ || n != 2;
    pos += n;
    if (count) ++*count;
  }
  return pos;
}

// ":" followed within four bytes by two digits and a closing ":". The
// look-ahead stops at a line end, so that a short continuation line cannot
// swallow the tag after it.
bool CMt940Parser::TagWithColonAt(std::string_view data, size_t pos) const {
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

bool CMt940Parser::DashedTagAt(std::string_view data, size_t pos) const {
  return pos < data.size() && data[pos] == '-' && TagWithColonAt(data, pos + 1);
}

// A tag starts at a tag with its colon, or at a line that is a balance tag
// without its second colon.
bool CMt940Parser::StartsTag(std::string_view data, size_t pos) {
  if (TagWithColonAt(data, pos)) return true;
  if (pos + 1 >= data.size() || data[pos] != ':' || data[pos + 1] != '6' ||
      ColonlessBalanceTag(data.substr(pos, LineEnd(data, pos) - pos)) == 0) {
    return false;
  }
  // The former reading took it for text of the tag before.
  odd_ = true;
  return true;
}

bool CMt940Parser::TakesLines(std::string_view line) {
  if (line.size() > 1 && line[0] == '-' && line[1] == ':') line.remove_prefix(1);
  // A footer or a header takes none: the line after it may be a tag that lost
  // its colon, which is told only when seen as a line of its own.
  if (line.empty() || line[0] != ':') return false;
  if (line.size() < 4 || !IsDigit(line[1]) || !IsDigit(line[2])) return true;
  // ":20:", ":28C:", ":020:": the number in two or three digits. Without
  // that second colon only a balance tag takes none.
  const size_t second = line[3] == ':' ? 3 : line.size() > 4 && line[4] == ':' ? 4 : 0;
  if (second == 0) return ColonlessBalanceTag(line) == 0;
  int number = (line[1] - '0') * 10 + (line[2] - '0');
  if (second == 4 && IsDigit(line[3])) number = number * 10 + (line[3] - '0');
  switch (number) {
    case 20:
    case 25:
    case 28:
    case 60:
    case 62:
    case 64:
    case 65:
      return false;
    default:
      return true;
  }
}

bool CMt940Parser::MayHoldBooking(std::string_view line) const {
  if (line.empty() || line[0] == ':') return true;
  // A tag that lost its leading colon: two digits, perhaps a letter, ":".
  if (line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) &&
      (line[2] == ':' || (line.size() >= 4 && IsAsciiLetter(line[2]) && line[3] == ':'))) {
    return true;
  }
  size_t blanks = 0;
  while (blanks < line.size() && (line[blanks] == ' ' || line[blanks] == '\t')) ++blanks;
  return blanks > 0 && TagWithColonAt(line, blanks);
}

// Besides the line, notes in odd_ what the former reading reads otherwise:
// a line end other than CR LF, an empty line after it or inside it, a "-"
// taken into its text or before a CR, a line after an end line that starts no
// tag, a tag after a "-", a line after a tag that takes none, and a line at
// the bound. A lone CR is a byte of the line in both.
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
  first_line_size_ = line.size();
  const bool takes_lines = TakesLines(line);
  // A tag 86's text may hold a line of a lone "-" with more text after it,
  // also after empty lines. Anywhere else that line ends the statement: after
  // any other tag, or before a tag or the end of the data.
  int details = -1;  // whether the line is a tag 86, once asked
  auto text_follows = [&](size_t dash_end) {
    const size_t n = LineEndAt(data, dash_end);
    if (n == 0) return false;
    const size_t after = SkipEmptyLines(data, dash_end + n, nullptr);
    if (after >= data.size() || StartsTag(data, after) || DashedTagAt(data, after)) return false;
    if (details < 0) details = IsTag(line, 86) ? 1 : 0;
    return details == 1;
  };
  while (line != "-" && pos < data.size()) {
    const size_t end = LineEndAt(data, pos);
    odd_ = odd_ || end != 2;
    size_t empty = 0;
    const size_t next = SkipEmptyLines(data, pos + end, &empty);
    odd_ = odd_ || empty > 0;
    if (next >= data.size() || StartsTag(data, next)) {
      pos = next;
      break;
    }
    if (DashedTagAt(data, next)) {
      odd_ = true;
      pos = next;
      break;
    }
    const size_t next_end = LineEnd(data, next);
    // The former reading took a "-" before a CR for an end line, whatever
    // followed the CR.
    odd_ = odd_ || (next_end != next + 1 && data[next] == '-' && data[next + 1] == '\r');
    if (next_end == next + 1 && data[next] == '-') {
      // The former reading knew the end line by the CR after its "-".
      const size_t dash_end = LineEndAt(data, next_end);
      odd_ = odd_ || (dash_end != 2 && dash_end != 0);
      if (!text_follows(next_end)) {
        pos = next;
        break;
      }
      odd_ = true;
    }
    if (!takes_lines) {
      odd_ = true;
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
  if (line == "-") {
    const size_t end = LineEndAt(data, pos);
    odd_ = odd_ || (end != 2 && end != 0);
    pos += end;
    // The former reading took a line after the end line into it unless the
    // line starts a tag or is another end line.
    const size_t after = SkipEmptyLines(data, pos, nullptr);
    const bool dash =
        after < data.size() && data[after] == '-' && (after + 1 == data.size() || LineEndAt(data, after + 1) == 2);
    // StartsTag notes a balance tag without its second colon, which the
    // former reading took into the end line, as odd: asked first, so that
    // the note is kept.
    const bool tag_follows = after >= data.size() || StartsTag(data, after);
    odd_ = odd_ || !(tag_follows || dash);
  }
  odd_ = odd_ || line.size() >= kMaxLine;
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

CMt940Parser::TagRead CMt940Parser::NextTag(CMemStream& stream, int32_t& number, std::string& tag,
                                            std::string& content) {
  odd_ = false;
  end_line_ = false;
  do {
    if (!ReadLine(stream, line_)) return TagRead::kEnd;
    end_line_ = end_line_ || line_ == "-";
  } while (line_.empty() || line_ == "-");
  // A "-" glued in front of a tag, as some banks write one: the tag. The
  // former reading ended there or took the line for text.
  const size_t at = DashedTagAt(line_, 0) ? 1 : 0;
  odd_ = odd_ || at > 0;
  if (line_[at] != ':') return TagRead::kNoTag;
  size_t name_end = line_.find(':', at + 1);
  size_t content_at = name_end + 1;
  // Judged by its own line, as where the tag before it ended.
  const size_t colonless =
      name_end < first_line_size_ ? 0
                                  : ColonlessBalanceTag(std::string_view(line_).substr(at, first_line_size_ - at));
  if (colonless > 0) {
    odd_ = true;
    name_end = content_at = at + 1 + colonless;
  } else if (name_end == std::string::npos) {
    return TagRead::kNoTag;
  }
  tag.assign(line_, at + 1, name_end - at - 1);
  number = hbci::ParseInt(tag);
  content.assign(line_, content_at);
  return TagRead::kTag;
}

bool CMt940Parser::ReadTag(CMemStream& stream, int32_t& number, std::string& tag, std::string& content) {
  return NextTag(stream, number, tag, content) == TagRead::kTag;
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
  // The former reading rests where both readings read alike (see the header)
  // and runs from the tag before which they may part, until it stands where
  // the reader stands. In "@@" data they part at every lone "@", CR and LF.
  CMt940FormerReading former(file.Bytes());
  const bool former_always = at_signs_ || former_everywhere_;
  bool former_runs = former_always;
  // A statement gone on is fingerprinted from its bytes once its key comes
  // again, read on their own as they were read here. The bytes are viewed,
  // not copied: a copy would cost every parse the answer's size again.
  const hbci::mt940::StatementRepeats::Fingerprint fingerprint =
      [bytes = std::string_view(file.Bytes()), at_signs = at_signs_](size_t begin, size_t end, size_t count) {
        CMemStream statement((at_signs ? "@@" : "") + std::string(bytes.substr(begin, end - begin)));
        uint64_t h = 0;
        CMt940Parser().Parse(
            statement, [&h](CMt940Umsatz&& e) { h = hbci::mt940::StatementRepeats::Fold(h, e); }, count);
        return h;
      };
  hbci::mt940::StatementRepeats repeats(take, fingerprint);

  std::shared_ptr<const CMt940Konto> konto;
  int32_t statement_number = 0;
  int32_t page = 0;
  int64_t running = 0;
  CMt940Umsatz entry;
  // A readable tag 61 waits in entry for the tag 86 that may follow it; any
  // other tag the parse reads, the end of its statement or of the data, gives
  // it without texts.
  bool line_open = false;
  size_t line_at = 0;  // where the waiting tag 61 begins

  // Where the parse is, for the parts it does not read: the index of the
  // statement, the date of the last dated entry, and how many entries were
  // made (given or held).
  size_t statement = 0;
  store::CDatum last_day;
  size_t made = 0;
  size_t part_statement = 0;  // of the last part
  size_t made_at_part = 0;
  auto tell = [&](UnreadStatementPart::Kind kind) {
    const store::CDatum day = last_day;
    if (kind == UnreadStatementPart::Kind::kPassedOver && !unread_.empty() &&
        unread_.back().kind == UnreadStatementPart::Kind::kPassedOver &&
        (part_statement == statement || made_at_part == made)) {
      store::CDatum& told = unread_.back().day;
      if (!told.IsEmpty() && (day.IsEmpty() || day < told)) told = day;
      return;
    }
    UnreadStatementPart part;
    part.kind = kind;
    part.number = statement_number;
    part.day = day;
    unread_.push_back(part);
    part_statement = statement;
    made_at_part = made;
  };
  // A repeat dropped leaves the running balance as it was before it, so that
  // the lines given after it carry the balance the entries given make.
  int64_t running_before = 0;
  auto new_statement = [&](size_t at) {
    if (repeats.NewStatement(at)) running = running_before;
    running_before = running;
    ++statement;
  };
  // The bound is checked where an entry is made, so that whatever a tag looks
  // like, no input gives more entries than max_entries.
  auto give = [&]() {
    if (repeats.Given() + repeats.Held() == max_entries) return false;
    ++made;
    if (!entry.date.IsEmpty()) {
      last_day = entry.date;
    }
    repeats.Take(std::move(entry), page);
    entry.Reset();
    return true;
  };
  auto give_line = [&]() {
    line_open = false;
    if (former_runs) AttachFormerReading(former, line_at, entry);
    entry.konto = konto;
    entry.statement_number = statement_number;
    entry.kind = hbci::StatementEntryKind::kStatementLine;
    running += entry.amount;
    entry.balance = hbci::HoldsCents(running) ? static_cast<int32_t>(running) : 0;
    return give();
  };
  auto stop = [&]() {
    tell(UnreadStatementPart::Kind::kStopped);
    repeats.Stop();
    return static_cast<int32_t>(repeats.Given());
  };

  int32_t number = 0;
  std::string tag;
  std::string content;
  bool passing = false;  // over what is no statement, up to the next tag 20
  bool passing_told = false;
  bool read_any = false;  // a tag of a statement was read, its number in digits
  for (int tags = 0;; ++tags) {
    if (tags % kTagsPerCancelCheck == 0 && cancelled && cancelled()) return kCancelled;
    const size_t tag_from = file.GetPosition();
    const TagRead read = NextTag(file, number, tag, content);
    if (read == TagRead::kEnd) break;
    const bool boundary = read == TagRead::kTag && (number == 20 || end_line_);
    if (!former_runs &&
        (odd_ || read == TagRead::kNoTag || (line_open && (boundary || (number == 86 && !PlainDetails(content)))))) {
      former.ResumeAt(tag_from, line_open ? &entry : nullptr, line_at);
      former_runs = true;
    }
    if (read == TagRead::kNoTag) {
      // Inside a statement such a line follows a tag that takes no further
      // lines (tags 20, 25, 28, a balance): data of the statement that could
      // not be read, unless it begins with "-", which ends the statement
      // with what follows it on its line (the "-}" that closes a SWIFT
      // block).
      if (!passing && !end_line_ && read_any && line_[0] != '-') {
        tell(UnreadStatementPart::Kind::kPassedOver);
        continue;
      }
    }
    if (read == TagRead::kNoTag || passing) {
      if (!passing) {
        if (line_open && !give_line()) return stop();
        new_statement(tag_from);
        passing = true;
        passing_told = false;
      }
      // Outside a statement a line that begins with no ":" is a header, a
      // page footer or a page number, which holds no booking, unless it
      // starts as a tag that lost its colon or with blanks before a tag. A
      // tag, or a line of ":", may hold one.
      const bool no_booking = read == TagRead::kNoTag ? !MayHoldBooking(line_) : number == 20;
      if (!no_booking && !passing_told) {
        tell(UnreadStatementPart::Kind::kPassedOver);
        passing_told = true;
      }
      if (read == TagRead::kNoTag || number != 20) continue;
      passing = false;
    }
    // A tag of a SWIFT number; "::" or ":NS:" alone read nothing.
    read_any = read_any || (tag.size() >= 2 && IsDigit(tag[0]) && IsDigit(tag[1]));
    if (boundary) {
      if (line_open && !give_line()) return stop();
      new_statement(tag_from);
    }
    if (number == 86) {
      // Only the tag 61 right before it: a stray or second tag 86 is no line.
      if (line_open) {
        ParseDetails(content, entry);
        if (!give_line()) return stop();
      }
    } else {
      const bool read_tag = number == 25 || number == 28 || number == 60 || number == 61 || number == 62;
      if (read_tag && line_open && !give_line()) return stop();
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
          page = PageOf(content);
          break;
        case 60:
        case 62:
          switch (hbci::mt940::ReadBalance(content, entry)) {
            case hbci::mt940::BalanceRead::kRead:
              entry.konto = konto;
              entry.statement_number = statement_number;
              entry.closing = number == 62;
              running = entry.balance;
              if (!give()) return stop();
              break;
            case hbci::mt940::BalanceRead::kUnreadable:
              // The statement goes unchecked without it.
              tell(UnreadStatementPart::Kind::kPassedOver);
              break;
            case hbci::mt940::BalanceRead::kUnheld:
              break;
          }
          entry.Reset();
          break;
        case 61:
          line_open = ParseTurnover(content, entry);
          line_at = line_at_;
          if (!line_open) {
            entry.Reset();
            tell(UnreadStatementPart::Kind::kPassedOver);
          } else if (!former_runs && hbci::mt940::TurnoverDatesPart(content)) {
            // The line before it is given; the former reading starts at this one.
            former.ResumeAt(tag_from, nullptr, 0);
            former_runs = true;
          }
          break;
        default:
          break;
      }
    }
    if (former_runs && !former_always && former.StandsAt(file.GetPosition(), line_open ? &entry : nullptr, line_at)) {
      former_runs = false;
    }
  }
  if (line_open && !give_line()) return stop();
  // Data that hold text but nothing read: a bank's note in place of its
  // statements, or statements whose every tag lost its colon.
  if (!read_any && unread_.empty() &&
      file.Bytes().find_first_not_of(at_signs_ ? " \t\r\n-@" : " \t\r\n-") != std::string::npos) {
    tell(UnreadStatementPart::Kind::kPassedOver);
  }
  repeats.NewStatement(file.Bytes().size());
  return static_cast<int32_t>(repeats.Given());
}

int32_t CMt940Parser::Parse(CMemStream& file, std::vector<CMt940Umsatz>& entries, size_t max_entries) {
  entries.clear();
  // Room for all entries at once, so that they are not moved as the vector
  // grows.
  entries.reserve(std::min(max_entries, EntryTagCount(file.Bytes())));
  return Parse(file, [&entries](CMt940Umsatz&& e) { entries.push_back(std::move(e)); }, max_entries);
}

size_t CMt940Parser::EntryTagCount(std::string_view data) {
  auto entry_tag = [data](size_t at) {
    if (at + 2 > data.size() || data[at] != ':') return false;
    return data[at + 1] == '6' || (data[at + 1] == '0' && at + 2 < data.size() && data[at + 2] == '6');
  };
  size_t n = entry_tag(0) ? 1 : 0;
  for (size_t lf = data.find('\n'); lf != std::string_view::npos; lf = data.find('\n', lf + 1)) n += entry_tag(lf + 1);
  if (!data.empty() && data[0] == '@') {
    for (size_t at = data.find("@@"); at != std::string_view::npos; at = data.find("@@", at + 1)) {
      n += entry_tag(at + 2);
    }
  }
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

bool CMt940Parser::PlainDetails(std::string_view content) {
  if (content.size() < 6 || !IsDigit(content[0]) || !IsDigit(content[1]) || !IsDigit(content[2]) ||
      !StartsSubfield(content, 3)) {
    return false;
  }
  for (size_t q = content.find('?', 4); q != std::string_view::npos; q = content.find('?', q + 1)) {
    if (!StartsSubfield(content, q)) return false;
  }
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
