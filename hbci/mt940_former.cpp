#include "hbci/mt940_former.h"

#include <algorithm>
#include <utility>

#include "hbci/hbci_text.h"
#include "hbci/mt940_fields.h"
#include "hbci/mt940_texts.h"
#include "store/number_text.h"

namespace {

using hbci::mt940::PutInLine;
using store::IsDigit;

// Every "?" starts a subfield, and the two bytes after it are its number.
bool NextSubfield(std::string_view& rest, int32_t& number, std::string_view& text) {
  if (rest.size() <= 3) return false;
  if (rest[0] != '?') {
    text = rest;
    rest = {};
    return false;
  }
  number = hbci::ParseInt(rest.substr(1, 2));
  const size_t next = rest.find('?', 3);
  if (next != std::string_view::npos && next + 1 < rest.size()) {
    text = rest.substr(3, next - 3);
    rest.remove_prefix(next);
  } else {
    text = rest.substr(3);
    rest = {};
  }
  return true;
}

}  // namespace

CMt940FormerReading::CMt940FormerReading(std::string_view data) : data_(data) {
  if (!data_.empty() && data_[0] == '@') s1_ = s2_ = '@';
}

bool CMt940FormerReading::LineAt(size_t at, CMt940Umsatz& line) {
  if (ended_ && !open_ && !ahead_) return false;
  while (!ahead_ || ahead_at_ < at) {
    ahead_line_.Reset();
    if (!NextLine(ahead_line_, ahead_at_)) return false;
    ahead_ = true;
  }
  if (ahead_at_ != at) return false;
  ahead_ = false;
  line = std::move(ahead_line_);
  return true;
}

void CMt940FormerReading::ResumeAt(size_t pos, const CMt940Umsatz* waiting, size_t open_at) {
  pos_ = pos;
  ended_ = false;
  ahead_ = false;
  open_ = waiting != nullptr;
  open_at_ = open_at;
  open_line_.Reset();
  if (!waiting) return;
  open_line_.date = waiting->date;
  open_line_.amount = waiting->amount;
  open_line_.credit = waiting->credit;
}

bool CMt940FormerReading::StandsAt(size_t pos, const CMt940Umsatz* waiting, size_t open_at) const {
  if (pos_ != pos || ended_ || ahead_ || open_ != (waiting != nullptr)) return false;
  return !open_ || (open_at_ == open_at && open_line_.date == waiting->date && open_line_.amount == waiting->amount &&
                    open_line_.credit == waiting->credit);
}

// Only CR LF (or "@@") ended a line; a bare LF or a CR CR LF was a byte of it,
// and an empty line inside a text, or right before the next tag, stayed a line
// end of the text for every two of them.
bool CMt940FormerReading::ReadLine(std::string& line) {
  line.clear();
  const std::string_view data = data_;
  const size_t start = pos_;
  size_t pos = start;
  for (;;) {
    const size_t sep = data.find(s1_, pos);
    if (sep == std::string_view::npos) {
      PutInLine(line, data.substr(pos));
      pos = data.size();
      break;
    }
    PutInLine(line, data.substr(pos, sep - pos));
    pos = sep + 1;
    if (pos >= data.size()) break;
    const char c = data[pos++];
    if (c != s2_) {
      const char pair[2] = {s1_, c};
      PutInLine(line, std::string_view(pair, 2));
      continue;
    }
    size_t empty = 0;
    while (pos + 1 < data.size() && data[pos] == s1_ && data[pos + 1] == s2_) {
      pos += 2;
      ++empty;
    }
    if (!line.empty() && line != "-") {
      const char pair[2] = {s1_, s2_};
      for (size_t k = 0; k < (empty + 1) / 2; ++k) PutInLine(line, std::string_view(pair, 2));
    }
    const size_t mark = pos;
    if (pos >= data.size()) break;
    const char first = data[pos++];
    if (first == ':') {
      const size_t ahead_start = pos - 1;
      for (int k = 0; k < 4 && pos < data.size() && data[pos] != s1_; ++k) {
        if (data[pos++] == ':') break;
      }
      const std::string_view ahead = data.substr(ahead_start, pos - ahead_start);
      if (ahead.size() >= 4 && IsDigit(ahead[1]) && IsDigit(ahead[2]) && ahead.back() == ':') {
        pos = mark;
        break;
      }
      PutInLine(line, ahead);
      continue;
    }
    // A "-" alone on its line ended the statement wherever it stood.
    if (first == '-') {
      if (pos >= data.size()) break;
      const char d = data[pos++];
      if (d == s1_) {
        pos = mark;
        break;
      }
      const char pair[2] = {'-', d};
      PutInLine(line, std::string_view(pair, 2));
      continue;
    }
    PutInLine(line, std::string_view(&first, 1));
  }
  pos_ = pos;
  return pos > start;
}

bool CMt940FormerReading::ReadTag(int32_t& number, std::string& content, size_t& at) {
  do {
    at = pos_;
    if (!ReadLine(text_)) return false;
  } while (text_.empty() || text_ == "-");
  if (text_[0] != ':') return false;
  const size_t second = text_.find(':', 1);
  if (second == std::string::npos) return false;
  // Where the tag's first byte stands, past the line ends before it.
  while (at + 1 < data_.size() && data_[at] == s1_ && data_[at + 1] == s2_) at += 2;
  number = hbci::ParseInt(std::string_view(text_).substr(1, second - 1));
  content.assign(text_, second + 1);
  return true;
}

// A readable tag 61 made a line, completed by the tag 86 right after it (tags
// it did not read between them), or given without texts by the next tag 25,
// 28, 60, 61 or 62 or the end. The parse ended at a line that was no tag.
bool CMt940FormerReading::NextLine(CMt940Umsatz& line, size_t& at) {
  int32_t number = 0;
  size_t tag_at = 0;
  while (!ended_) {
    if (!ReadTag(number, content_, tag_at)) {
      ended_ = true;
      break;
    }
    bool given = false;
    if (number == 86) {
      if (!open_) continue;
      ParseDetails(content_, open_line_);
      given = true;
    } else if (number == 25 || number == 28 || number == 60 || number == 61 || number == 62) {
      given = open_;
    }
    if (given) {
      line = std::move(open_line_);
      at = open_at_;
      open_ = false;
    }
    if (number == 61) {
      open_line_.Reset();
      open_ = hbci::mt940::ParseTurnover(content_, open_line_, hbci::mt940::TurnoverDates::kAsBefore);
      open_at_ = tag_at;
    }
    if (given) return true;
  }
  if (!open_) return false;
  open_ = false;
  line = std::move(open_line_);
  at = open_at_;
  return true;
}

void CMt940FormerReading::ParseDetails(std::string_view content, CMt940Umsatz& entry) {
  if (content.size() < 3) return;
  const int32_t code = hbci::ParseInt(content.substr(0, 3));
  const bool structured = content.size() > 3 && content[3] == '?';
  hbci::mt940::FillDetails(code, content.substr(3), structured, &NextSubfield, entry);
}
