// The tokens of the resource-script syntax and the reading steps every block
// reader shares (dialogs, menus, tool bars, accelerators). Internal to the
// readers of wnd. Numbers are decimal or 0x hex with an optional L,
// at most 32 bits; texts in double quotes ("" a quote, \n \t \\ escapes) end on
// their line; "//", "/* */" and "#" lines are comments; "{" and "}" read as
// BEGIN and END. Where an id belongs (a resource's own, a control's, a command's,
// a picture's bitmap) a name of res/ids/*.h may stand for its number; an
// unknown name is an error. Every failure leaves a message naming the line;
// nothing throws.
#ifndef PENNARO_WND_RESOURCE_LEXER_H_
#define PENNARO_WND_RESOURCE_LEXER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wnd::rc {

enum class Tok { kEnd, kNumber, kString, kName, kComma, kBar, kLParen, kRParen };

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;  // names as written; strings already unescaped (UTF-8)
  int64_t number = 0;
  int line = 0;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}
  bool Next(Token* t, std::string* error);

 private:
  void SkipSpace();
  bool AtLineStart() const;
  bool Single(Token* t, Tok k);
  bool String(Token* t, std::string* error);
  bool Number(Token* t, std::string* error);

  std::string_view s_;
  size_t p_ = 0;
  int line_ = 1;
};

// A name token equal to an upper-case word, compared without case.
bool NameIs(const Token& t, std::string_view upper);

// The current token and the steps on it; each returns false with the message
// set, and the reader stops.
class ParserBase {
 public:
  ParserBase(std::string_view s, std::string* error) : lex_(s), error_(error) {}

  // Collects the line of every id written as a number instead of a name.
  void CollectBareIds(std::vector<int>* lines) { bare_ids_ = lines; }

 protected:
  bool Advance() { return lex_.Next(&tok_, error_); }
  // The token after the current one, without moving on.
  bool Peek(Token* next) {
    Lexer ahead = lex_;
    return ahead.Next(next, error_);
  }
  bool Fail(const std::string& what) { return FailAt(tok_.line, what); }
  bool FailAt(int line, const std::string& what);
  bool ExpectComma();
  bool Int(int* v);
  // An id: a number, or a name of res/ids/*.h.
  bool Id(int* v);
  // The number of the id token t (a number or a name), false on an unknown name.
  bool IdOf(const Token& t, int* v);
  // A quoted text as Windows-1252; a number or an id name (a picture's bitmap)
  // stands for the decimal digits of its number.
  bool Text(std::string* v);
  // Any resource this reader does not read: its tokens up to the end of its
  // BEGIN/END block, or up to the next resource when it has none.
  bool SkipResource();

  Lexer lex_;
  std::string* error_;
  Token tok_;
  std::vector<int>* bare_ids_ = nullptr;
};

}  // namespace wnd::rc

#endif  // PENNARO_WND_RESOURCE_LEXER_H_
