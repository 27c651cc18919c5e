/*
 * Turns resource-script text into tokens and gives block parsers the steps they share. Next skips
 * blanks and comments, then picks a reader by the first character, and a reader that succeeds
 * leaves p_ just past what it consumed. The parser base keeps one current token in tok_; steps
 * such as Int check it, take its value and advance, so the following step finds its token in
 * place. Advance must therefore load the first token before other steps run.
 */
#include "wnd/resource_lexer.h"

#include <cctype>
#include <charconv>

#include "platform/cp1252.h"
#include "rctools/id_names.h"

namespace wnd::rc {

bool Lexer::Next(Token* t, std::string* error) {
  SkipSpace();
  t->line = line_;
  // The number field is not reset here, so it means something only when kind is kNumber. At the
  // end of the text each further call gives kEnd again.
  t->text.clear();
  if (p_ >= s_.size()) {
    t->kind = Tok::kEnd;
    return true;
  }
  const char c = s_[p_];
  if (c == ',') return Single(t, Tok::kComma);
  if (c == '|') return Single(t, Tok::kBar);
  if (c == '(') return Single(t, Tok::kLParen);
  if (c == ')') return Single(t, Tok::kRParen);
  if (c == '{' || c == '}') {
    // Braces turn into name tokens, so one NameIs check covers both spellings.
    t->kind = Tok::kName;
    t->text = c == '{' ? "BEGIN" : "END";
    ++p_;
    return true;
  }
  if (c == '"') return String(t, error);
  if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') return Number(t, error);
  if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
    size_t q = p_;
    while (q < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[q])) || s_[q] == '_')) ++q;
    t->kind = Tok::kName;
    t->text.assign(s_.substr(p_, q - p_));
    p_ = q;
    return true;
  }
  *error = "line " + std::to_string(line_) + ": unexpected character";
  return false;
}

void Lexer::SkipSpace() {
  while (p_ < s_.size()) {
    const char c = s_[p_];
    if (c == '\n') {
      ++line_;
      ++p_;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      ++p_;
    } else if (s_.substr(p_, 2) == "//" || (c == '#' && AtLineStart())) {
      while (p_ < s_.size() && s_[p_] != '\n') ++p_;
    } else if (s_.substr(p_, 2) == "/*") {
      const size_t end = s_.find("*/", p_ + 2);
      // Newlines inside the comment must be counted here because p_ jumps past them; an unclosed
      // comment runs to the end of the text.
      for (size_t i = p_; i < std::min(end, s_.size()); ++i) line_ += s_[i] == '\n';
      p_ = end == std::string_view::npos ? s_.size() : end + 2;
    } else {
      break;
    }
  }
}

bool Lexer::AtLineStart() const {
  for (size_t i = p_; i > 0; --i) {
    if (s_[i - 1] == '\n') return true;
    if (s_[i - 1] != ' ' && s_[i - 1] != '\t') return false;
  }
  return true;
}

bool Lexer::Single(Token* t, Tok k) {
  t->kind = k;
  ++p_;
  return true;
}

bool Lexer::String(Token* t, std::string* error) {
  ++p_;
  while (p_ < s_.size()) {
    const char c = s_[p_];
    if (c == '"') {
      // A doubled quote must be tested before the closing one: "a""b" yields a"b.
      if (p_ + 1 < s_.size() && s_[p_ + 1] == '"') {
        t->text.push_back('"');
        p_ += 2;
        continue;
      }
      ++p_;
      t->kind = Tok::kString;
      return true;
    }
    if (c == '\n') break;
    if (c == '\\' && p_ + 1 < s_.size()) {
      const char e = s_[p_ + 1];
      t->text.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
      p_ += 2;
      continue;
    }
    t->text.push_back(c);
    ++p_;
  }
  *error = "line " + std::to_string(line_) + ": unterminated text";
  return false;
}

bool Lexer::Number(Token* t, std::string* error) {
  size_t q = p_;
  bool negative = false;
  if (s_[q] == '-') {
    negative = true;
    ++q;
  }
  int base = 10;
  if (s_.substr(q, 2) == "0x" || s_.substr(q, 2) == "0X") {
    base = 16;
    q += 2;
  }
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s_.data() + q, s_.data() + s_.size(), value, base);
  // from_chars wants at least one digit, so a lone - or 0x fails. The limit applies before the
  // sign, so -0xFFFFFFFF still passes as a 64-bit value.
  if (ec != std::errc() || value > 0xFFFFFFFFull) {
    *error = "line " + std::to_string(line_) + ": bad number";
    return false;
  }
  p_ = size_t(end - s_.data());
  if (p_ < s_.size() && (s_[p_] == 'L' || s_[p_] == 'l')) ++p_;
  t->kind = Tok::kNumber;
  t->number = negative ? -int64_t(value) : int64_t(value);
  return true;
}

// Only the token is folded, so upper must already be in capitals. A quoted "BEGIN" is a kString
// and never matches.
bool NameIs(const Token& t, std::string_view upper) {
  if (t.kind != Tok::kName || t.text.size() != upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != upper[i]) return false;
  }
  return true;
}

bool ParserBase::FailAt(int line, const std::string& what) {
  *error_ = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool ParserBase::ExpectComma() {
  if (tok_.kind != Tok::kComma) return Fail("',' expected");
  return Advance();
}

bool ParserBase::Int(int* v) {
  if (tok_.kind != Tok::kNumber) return Fail("number expected");
  *v = int(tok_.number);
  return Advance();
}

// Reads t without advancing, which lets a caller check the value while tok_ still marks the id's
// line.
bool ParserBase::IdOf(const Token& t, int* v) {
  if (t.kind == Tok::kNumber) {
    if (bare_ids_) bare_ids_->push_back(t.line);
    *v = int(t.number);
    return true;
  }
  if (t.kind != Tok::kName) return FailAt(t.line, "id expected");
  const std::optional<int> value = rctools::IdValue(t.text);
  if (!value) return FailAt(t.line, "unknown id " + t.text);
  *v = *value;
  return true;
}

bool ParserBase::Id(int* v) { return IdOf(tok_, v) && Advance(); }

bool ParserBase::Text(std::string* v) {
  if (tok_.kind == Tok::kNumber || tok_.kind == Tok::kName) {  // a picture static names its bitmap
    int id = 0;
    // Id also advances, and the value loses its spelling: 0x10 becomes the text 16.
    if (!Id(&id)) return false;
    *v = std::to_string(id);
    return true;
  }
  if (tok_.kind != Tok::kString) return Fail("text expected");
  *v = platform::Utf8ToCp1252(tok_.text);
  return Advance();
}

bool ParserBase::SkipResource() {
  // Counts nesting: BEGIN BEGIN END END goes 1, 2, 1, 0, and the last END is consumed before
  // returning.
  int depth = 0;
  for (;;) {
    if (tok_.kind == Tok::kEnd) return depth == 0 ? true : Fail("END missing");
    if (NameIs(tok_, "BEGIN")) ++depth;
    if (NameIs(tok_, "END")) {
      if (--depth < 0) return Fail("END without BEGIN");
      if (depth == 0) return Advance();
    }
    if (!Advance()) return false;
  }
}

}  // namespace wnd::rc
