/*
 * Turns the text of Windows resource scripts into DialogTemplate values and converts dialog units
 * to pixels. ParseResourceScript runs a Parser, which pulls one token at a time from a Lexer and
 * keeps it in tok_ as its single token of lookahead; each parsing step starts at the current token
 * and leaves tok_ on the first one it did not use. The first error writes one message with its
 * line number and ends the run through a chain of false returns. Dialogs reach the caller's list
 * when the whole text has parsed.
 */
#include "platform/qt/resource_script.h"

#include <cctype>
#include <charconv>
#include <map>

#include "platform/cp1252.h"
#include "platform/qt/win_constants.h"

namespace wnd {

namespace {

// std::less<> lets StyleValue look up a string_view without building a std::string. The table is
// filled on the first call; a name absent here makes the parser reject the style.
const std::map<std::string, uint32_t, std::less<>>& StyleNames() {
// The # operator takes the argument before macro expansion, so the key is the constant's name even
// where the constant is a macro itself.
#define N(x) {#x, x}
  static const std::map<std::string, uint32_t, std::less<>> names = {
      N(WS_OVERLAPPED), N(WS_POPUP), N(WS_CHILD), N(WS_MINIMIZE), N(WS_VISIBLE), N(WS_DISABLED),
      N(WS_CLIPSIBLINGS), N(WS_CLIPCHILDREN), N(WS_MAXIMIZE), N(WS_CAPTION), N(WS_BORDER),
      N(WS_DLGFRAME), N(WS_VSCROLL), N(WS_HSCROLL), N(WS_SYSMENU), N(WS_THICKFRAME), N(WS_GROUP),
      N(WS_TABSTOP), N(WS_MINIMIZEBOX), N(WS_MAXIMIZEBOX), N(WS_EX_DLGMODALFRAME),
      N(WS_EX_NOPARENTNOTIFY), N(WS_EX_TOPMOST), N(WS_EX_TRANSPARENT), N(WS_EX_TOOLWINDOW),
      N(WS_EX_WINDOWEDGE), N(WS_EX_CLIENTEDGE), N(WS_EX_CONTROLPARENT), N(WS_EX_STATICEDGE),
      N(DS_3DLOOK), N(DS_FIXEDSYS), N(DS_SETFONT), N(DS_MODALFRAME), N(DS_CONTROL), N(DS_CENTER),
      N(DS_SHELLFONT), N(BS_PUSHBUTTON), N(BS_DEFPUSHBUTTON), N(BS_CHECKBOX), N(BS_AUTOCHECKBOX),
      N(BS_RADIOBUTTON), N(BS_3STATE), N(BS_AUTO3STATE), N(BS_GROUPBOX), N(BS_USERBUTTON),
      N(BS_AUTORADIOBUTTON), N(BS_PUSHBOX), N(BS_OWNERDRAW), N(BS_LEFTTEXT), N(BS_BITMAP), N(BS_LEFT),
      N(BS_RIGHT), N(BS_CENTER), N(BS_TOP), N(BS_BOTTOM), N(BS_VCENTER), N(BS_MULTILINE), N(BS_NOTIFY),
      N(BS_FLAT), N(SS_LEFT), N(SS_CENTER), N(SS_RIGHT), N(SS_ICON), N(SS_BLACKRECT), N(SS_GRAYRECT),
      N(SS_WHITERECT), N(SS_BLACKFRAME), N(SS_GRAYFRAME), N(SS_WHITEFRAME), N(SS_USERITEM), N(SS_SIMPLE),
      N(SS_LEFTNOWORDWRAP), N(SS_OWNERDRAW), N(SS_BITMAP), N(SS_ENHMETAFILE), N(SS_ETCHEDHORZ),
      N(SS_ETCHEDVERT), N(SS_ETCHEDFRAME), N(SS_NOPREFIX), N(SS_NOTIFY), N(SS_CENTERIMAGE), N(SS_SUNKEN),
      N(ES_LEFT), N(ES_CENTER), N(ES_RIGHT), N(ES_MULTILINE), N(ES_UPPERCASE), N(ES_LOWERCASE),
      N(ES_PASSWORD), N(ES_AUTOVSCROLL), N(ES_AUTOHSCROLL), N(ES_NOHIDESEL), N(ES_READONLY),
      N(ES_WANTRETURN), N(ES_NUMBER), N(CBS_SIMPLE), N(CBS_DROPDOWN), N(CBS_DROPDOWNLIST),
      N(CBS_OWNERDRAWFIXED), N(CBS_OWNERDRAWVARIABLE), N(CBS_AUTOHSCROLL), N(CBS_SORT), N(CBS_HASSTRINGS),
      N(LBS_NOTIFY), N(LBS_SORT), N(LBS_OWNERDRAWFIXED), N(LBS_OWNERDRAWVARIABLE), N(LBS_HASSTRINGS),
      N(LBS_NOINTEGRALHEIGHT), N(LBS_EXTENDEDSEL), N(LVS_REPORT), N(LVS_SINGLESEL), N(LVS_SHOWSELALWAYS),
      N(LVS_OWNERDRAWFIXED), N(LVS_NOSORTHEADER), N(TCS_OWNERDRAWFIXED), N(PBS_SMOOTH), N(UDS_WRAP), N(UDS_SETBUDDYINT),
      N(UDS_ALIGNRIGHT), N(UDS_ARROWKEYS), N(UDS_HORZ), N(MCS_WEEKNUMBERS),
      N(MCS_NOTODAYCIRCLE), N(DTS_SHORTDATEFORMAT),
  };
#undef N
  return names;
}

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

  // Returns false with a message in *error for bad input; the end of the text is a kEnd token with
  // true, and further calls keep giving it.
  bool Next(Token* t, std::string* error) {
    SkipSpace();
    t->line = line_;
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
      // Braces become the names BEGIN and END, so the parser handles one form of block.
      t->kind = Tok::kName;
      t->text = c == '{' ? "BEGIN" : "END";
      ++p_;
      return true;
    }
    if (c == '"') return String(t, error);
    // The minus belongs to the number: there is no operator token, so 10-5 is read as 10 and then
    // -5.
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

 private:
  void SkipSpace() {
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
        // Newlines inside the comment still count, or later error messages would name too low a
        // line. Without a closing mark, end is npos, the loop stops at the end of the text and the
        // rest is skipped.
        for (size_t i = p_; i < std::min(end, s_.size()); ++i) line_ += s_[i] == '\n';
        p_ = end == std::string_view::npos ? s_.size() : end + 2;
      } else {
        break;
      }
    }
  }
  bool AtLineStart() const {
    for (size_t i = p_; i > 0; --i) {
      if (s_[i - 1] == '\n') return true;
      if (s_[i - 1] != ' ' && s_[i - 1] != '\t') return false;
    }
    return true;
  }
  bool Single(Token* t, Tok k) {
    t->kind = k;
    ++p_;
    return true;
  }
  // Starts on the opening quote. A doubled quote inside stands for one quote; a raw newline leaves
  // the loop and reports an unterminated text.
  bool String(Token* t, std::string* error) {
    ++p_;
    while (p_ < s_.size()) {
      const char c = s_[p_];
      if (c == '"') {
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
        // An escape other than n or t gives the character itself, so a backslash before a quote
        // adds the quote without closing the text.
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
  bool Number(Token* t, std::string* error) {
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
    // from_chars takes no sign for an unsigned value, so a second minus is an error; so is 0x
    // without digits. The 32-bit limit applies before the sign, which allows -4294967295 to
    // 4294967295.
    const auto [end, ec] = std::from_chars(s_.data() + q, s_.data() + s_.size(), value, base);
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

  std::string_view s_;
  size_t p_ = 0;
  int line_ = 1;
};

// Ignores the case of the token alone, so name must be given in capitals.
bool NameIs(const Token& t, std::string_view name) {
  if (t.kind != Tok::kName || t.text.size() != name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != name[i]) return false;
  }
  return true;
}

class Parser {
 public:
  Parser(std::string_view s, std::string* error) : lex_(s), error_(error) {}

  bool Run(std::vector<DialogTemplate>* out) {
    if (!Advance()) return false;
    while (tok_.kind != Tok::kEnd) {
      // A number may open a dialog or another resource; the word after it tells which. When it is
      // not a dialog, tok_ already stands past the number and SkipResource goes on from there.
      if (tok_.kind == Tok::kNumber) {
        const int id = int(tok_.number);
        if (!Advance()) return false;
        if (NameIs(tok_, "DIALOGEX") || NameIs(tok_, "DIALOG")) {
          DialogTemplate d;
          d.id = id;
          if (!Advance() || !ParseDialog(&d)) return false;
          out->push_back(std::move(d));
          continue;
        }
      }
      if (!SkipResource()) return false;
    }
    return true;
  }

 private:
  bool Advance() { return lex_.Next(&tok_, error_); }
  bool Fail(const std::string& what) {
    *error_ = "line " + std::to_string(tok_.line) + ": " + what;
    return false;
  }
  bool ExpectComma() {
    if (tok_.kind != Tok::kComma) return Fail("',' expected");
    return Advance();
  }
  bool Int(int* v) {
    if (tok_.kind != Tok::kNumber) return Fail("number expected");
    *v = int(tok_.number);
    return Advance();
  }
  // Bitmap number 130 becomes the text "130"; a quoted text is converted from UTF-8 to code page
  // 1252.
  bool Text(std::string* v) {
    if (tok_.kind == Tok::kNumber) {  // a picture static names its bitmap by number
      *v = std::to_string(tok_.number);
      return Advance();
    }
    if (tok_.kind != Tok::kString) return Fail("text expected");
    *v = platform::Utf8ToCp1252(tok_.text);
    return Advance();
  }
  // name | NOT name | number, joined by "|"; NOT clears its bits from *base.
  bool Style(uint32_t* base) {
    // Works from left to right on the bits already in *base, and NOT holds for one term: from
    // WS_CHILD | WS_VISIBLE, the text NOT WS_VISIBLE | WS_TABSTOP leaves WS_CHILD | WS_TABSTOP.
    for (;;) {
      bool negate = false;
      if (NameIs(tok_, "NOT")) {
        negate = true;
        if (!Advance()) return false;
      }
      uint32_t v = 0;
      if (tok_.kind == Tok::kNumber) {
        v = uint32_t(tok_.number);
      } else if (tok_.kind == Tok::kName) {
        // Style names must match in case, unlike the keywords compared with NameIs.
        const auto value = StyleValue(tok_.text);
        if (!value) return Fail("unknown style name " + tok_.text);
        v = *value;
      } else {
        return Fail("style expected");
      }
      *base = negate ? (*base & ~v) : (*base | v);
      if (!Advance()) return false;
      if (tok_.kind != Tok::kBar) return true;
      if (!Advance()) return false;
    }
  }

  // Entered on the first number after DIALOG or DIALOGEX and left on the token after END. The
  // header clauses may come in any order and repeat; the first token that is none of them must be
  // BEGIN.
  bool ParseDialog(DialogTemplate* d) {
    if (!Int(&d->x) || !ExpectComma() || !Int(&d->y) || !ExpectComma() || !Int(&d->cx) ||
        !ExpectComma() || !Int(&d->cy))
      return false;
    while (tok_.kind == Tok::kComma) {  // DIALOGEX help id
      int help = 0;
      if (!Advance() || !Int(&help)) return false;
    }
    for (;;) {
      if (NameIs(tok_, "STYLE")) {
        // STYLE replaces whatever default d->style had, while EXSTYLE adds to the value already
        // there.
        d->style = 0;
        if (!Advance() || !Style(&d->style)) return false;
      } else if (NameIs(tok_, "EXSTYLE")) {
        if (!Advance() || !Style(&d->ex_style)) return false;
      } else if (NameIs(tok_, "CAPTION")) {
        if (!Advance() || !Text(&d->caption)) return false;
      } else if (NameIs(tok_, "FONT")) {
        if (!Advance() || !Int(&d->font_points) || !ExpectComma() || !Text(&d->font_face)) return false;
        while (tok_.kind == Tok::kComma) {
          int ignored = 0;
          if (!Advance() || !Int(&ignored)) return false;
        }
      } else if (NameIs(tok_, "MENU") || NameIs(tok_, "CLASS") || NameIs(tok_, "LANGUAGE")) {
        if (!Advance() || !Advance()) return false;
        while (tok_.kind == Tok::kComma) {
          if (!Advance() || !Advance()) return false;
        }
      } else {
        break;
      }
    }
    if (!NameIs(tok_, "BEGIN") && tok_.kind != Tok::kName) return Fail("BEGIN expected");
    if (!NameIs(tok_, "BEGIN")) return Fail("BEGIN expected");
    if (!Advance()) return false;
    while (!NameIs(tok_, "END")) {
      if (tok_.kind == Tok::kEnd) return Fail("END missing");
      if (!NameIs(tok_, "CONTROL")) return Fail("CONTROL expected");
      ControlTemplate c;
      // The resource compiler's default for a control, which is why a script writes NOT WS_VISIBLE
      // to hide one.
      c.style = WS_CHILD | WS_VISIBLE;
      if (!Advance() || !Text(&c.text) || !ExpectComma() || !Int(&c.id) || !ExpectComma()) return false;
      if (tok_.kind != Tok::kString) return Fail("class name expected");
      c.class_name = tok_.text;
      if (!Advance() || !ExpectComma() || !Style(&c.style) || !ExpectComma() || !Int(&c.x) ||
          !ExpectComma() || !Int(&c.y) || !ExpectComma() || !Int(&c.cx) || !ExpectComma() || !Int(&c.cy))
        return false;
      if (tok_.kind == Tok::kComma) {
        if (!Advance() || !Style(&c.ex_style)) return false;
      }
      d->controls.push_back(std::move(c));
    }
    return Advance();
  }

  // Any other resource: tokens up to the end of its BEGIN/END block (or up to
  // the next resource when it has none).
  bool SkipResource() {
    // Counts open blocks: BEGIN BEGIN END END runs 1, 2, 1, 0 and returns past the last END. The
    // end of the text is an error while a block is open.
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

  Lexer lex_;
  std::string* error_;
  Token tok_;
};

// Rounds halves away from zero and multiplies in 64 bits to avoid overflow; c must be positive. 5,
// 6, 4 gives (30 + 2) / 4 = 8 and -5, 6, 4 gives (-30 - 2) / 4 = -8.
int MulDiv(int a, int b, int c) {
  const int64_t p = int64_t(a) * b;
  return int((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

}  // namespace

std::optional<uint32_t> StyleValue(std::string_view name) {
  const auto& names = StyleNames();
  const auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// Appends to *out and leaves it untouched on failure, hence the local result list. error may be
// null; the message then goes to ignored.
bool ParseResourceScript(std::string_view text, std::vector<DialogTemplate>* out, std::string* error) {
  std::string ignored;
  Parser p(text, error ? error : &ignored);
  std::vector<DialogTemplate> result;
  if (!p.Run(&result)) return false;
  for (auto& d : result) out->push_back(std::move(d));
  return true;
}

// Four horizontal units make 6 pixels and eight vertical ones 13; 7 units of height give (91 + 4)
// / 8 = 11.
int DluToPixelsX(int units) { return MulDiv(units, 6, 4); }
int DluToPixelsY(int units) { return MulDiv(units, 13, 8); }

Rect DluToPixels(int x, int y, int cx, int cy) {
  // Position and size are scaled separately, so equal sizes stay equal wherever they lie: x = 1,
  // cx = 1 gives left 2 and right 4, where scaling the edge at 2 would give 3.
  const int left = DluToPixelsX(x), top = DluToPixelsY(y);
  return Rect{left, top, left + DluToPixelsX(cx), top + DluToPixelsY(cy)};
}

}  // namespace wnd
