/*
 * Reads dialog templates out of resource-script text and converts dialog units to pixels.
 * ParseResourceScript runs a Parser over the text; Run looks for dialog blocks and skips the
 * others, ParseDialog fills one DialogTemplate, and Style works out style words through
 * StyleValue. The parser moves through the text by one current token, tok_, and each step returns
 * false as soon as something fails, which ends the whole parse. Dialogs reach the caller only
 * after a complete read.
 */
#include "wnd/resource_script.h"

#include <map>

#include "wnd/resource_lexer.h"
#include "wnd/win.h"

namespace wnd {

namespace {

// The table is built on the first call and then shared. std::less<> lets find() take a string_view
// without making a string from it.
const std::map<std::string, uint32_t, std::less<>>& StyleNames() {
// N(WS_CHILD) gives {"WS_CHILD", WS_CHILD}, so name and value cannot drift apart. A style added to
// the list has to exist as a constant.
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

using rc::NameIs;
using rc::Tok;

// The methods expect tok_ to be the first token of what they read and leave it on the first token
// after it. Keep to this when adding one, or the next method starts at the wrong place.
class Parser : public rc::ParserBase {
 public:
  using ParserBase::ParserBase;

  // Appends dialogs as they are completed, so after a failure *out may hold the earlier ones; the
  // caller passes a scratch vector for that reason.
  bool Run(std::vector<DialogTemplate>* out) {
    if (!Advance()) return false;
    while (tok_.kind != Tok::kEnd) {
      if (tok_.kind == Tok::kNumber || tok_.kind == Tok::kName) {
        // An id alone does not tell the kind of block, so the keyword behind it is looked at
        // without moving tok_. Id() can then still read the id.
        rc::Token next;
        if (!Peek(&next)) return false;
        if (NameIs(next, "DIALOGEX") || NameIs(next, "DIALOG")) {
          DialogTemplate d;
          if (!Id(&d.id) || !Advance() || !ParseDialog(&d)) return false;
          out->push_back(std::move(d));
          continue;
        }
      }
      // A leading number is stepped over here, while a name is still the current token when
      // SkipResource starts.
      if (tok_.kind == Tok::kNumber && !Advance()) return false;
      if (!SkipResource()) return false;
    }
    return true;
  }

 private:
  // name | NOT name | number, joined by "|"; NOT clears its bits from *base.
  bool Style(uint32_t* base) {
    // Terms are applied from left to right onto the bits already in *base. Starting with WS_CHILD
    // | WS_VISIBLE, the words "NOT WS_VISIBLE | WS_TABSTOP" leave WS_CHILD | WS_TABSTOP. NOT
    // clears all bits of a value, so NOT WS_CAPTION takes WS_BORDER away too.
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

  bool ParseDialog(DialogTemplate* d) {
    if (!Int(&d->x) || !ExpectComma() || !Int(&d->y) || !ExpectComma() || !Int(&d->cx) ||
        !ExpectComma() || !Int(&d->cy))
      return false;
    while (tok_.kind == Tok::kComma) {  // DIALOGEX help id
      int help = 0;
      if (!Advance() || !Int(&help)) return false;
    }
    // The header statements may come in any order or be missing, in which case the defaults of
    // DialogTemplate stay. The first other word ends the header.
    for (;;) {
      if (NameIs(tok_, "STYLE")) {
        // A second STYLE replaces the first, whereas EXSTYLE adds to the bits already there.
        d->style = 0;
        if (!Advance() || !Style(&d->style)) return false;
      } else if (NameIs(tok_, "EXSTYLE")) {
        if (!Advance() || !Style(&d->ex_style)) return false;
      } else if (NameIs(tok_, "CAPTION")) {
        if (!Advance() || !Text(&d->caption)) return false;
      } else if (NameIs(tok_, "FONT")) {
        if (!Advance() || !Int(&d->font_points) || !ExpectComma() || !Text(&d->font_face)) return false;
        // Numbers after the font face are checked for syntax but not kept.
        while (tok_.kind == Tok::kComma) {
          int ignored = 0;
          if (!Advance() || !Int(&ignored)) return false;
        }
      } else if (NameIs(tok_, "MENU") || NameIs(tok_, "CLASS") || NameIs(tok_, "LANGUAGE")) {
        // The first Advance leaves the keyword and the second its operand, whatever kind of token
        // that is. The loop does the same for further operands, such as the second number of
        // LANGUAGE.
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
      // Tested first so that a text cut short is reported as a missing END and not as a missing
      // CONTROL.
      if (tok_.kind == Tok::kEnd) return Fail("END missing");
      if (!NameIs(tok_, "CONTROL")) return Fail("CONTROL expected");
      ControlTemplate c;
      // Set before Style() runs, so that the script can take a bit away again with NOT.
      c.style = WS_CHILD | WS_VISIBLE;
      if (!Advance() || !Text(&c.text) || !ExpectComma() || !Id(&c.id) || !ExpectComma()) return false;
      if (tok_.kind != Tok::kString) return Fail("class name expected");
      c.class_name = tok_.text;
      if (!Advance() || !ExpectComma() || !Style(&c.style) || !ExpectComma() || !Int(&c.x) ||
          !ExpectComma() || !Int(&c.y) || !ExpectComma() || !Int(&c.cx) || !ExpectComma() || !Int(&c.cy))
        return false;
      // The extended style is optional; without a comma after the height it stays 0.
      if (tok_.kind == Tok::kComma) {
        if (!Advance() || !Style(&c.ex_style)) return false;
      }
      d->controls.push_back(std::move(c));
    }
    return Advance();
  }
};

// The product is formed in 64 bits so that it cannot overflow. Half of c is added away from zero
// before the division cuts off the fraction: 1 * 6 / 4 gives (6 + 2) / 4 = 2, and -1 gives -2.
// This relies on a positive c; the callers pass 4 and 8.
int MulDiv(int a, int b, int c) {
  const int64_t p = int64_t(a) * b;
  return int((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

}  // namespace

// The lookup is exact, including case. Some names, such as WS_OVERLAPPED, have the value 0, so an
// unknown name needs nullopt to be told apart.
std::optional<uint32_t> StyleValue(std::string_view name) {
  const auto& names = StyleNames();
  const auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

bool ParseResourceScript(std::string_view text, std::vector<DialogTemplate>* out, std::string* error,
                         std::vector<int>* bare_id_lines) {
  // Takes the message when the caller passes no error string, so the parser always has somewhere
  // to write.
  std::string ignored;
  Parser p(text, error ? error : &ignored);
  p.CollectBareIds(bare_id_lines);
  std::vector<DialogTemplate> result;
  if (!p.Run(&result)) return false;
  // Appends to what *out already holds; nothing is cleared.
  for (auto& d : result) out->push_back(std::move(d));
  return true;
}

int DluToPixelsX(int units) { return MulDiv(units, 6, 4); }
int DluToPixelsY(int units) { return MulDiv(units, 13, 8); }

// Width and height are rounded on their own and then added, so controls of equal size stay equal
// wherever they stand. With x = 1 and cx = 1 the right edge is 2 + 2 = 4, while rounding the edge
// at 2 units would give 3.
Rect DluToPixels(int x, int y, int cx, int cy) {
  const int left = DluToPixelsX(x), top = DluToPixelsY(y);
  return Rect{left, top, left + DluToPixelsX(cx), top + DluToPixelsY(cy)};
}

}  // namespace wnd
