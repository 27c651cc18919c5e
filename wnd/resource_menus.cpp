/*
 * Parses resource-script text into menus, tool bars and accelerator tables. Run loops over the top
 * level, finds the type of each resource and hands over to Items, ToolBar or Accelerators; kinds
 * it does not know are skipped. Each of these readers leaves tok_ just past its closing END, so
 * the loop can go straight on with the next resource. Items calls itself for popups, while
 * Accelerator reads a whole entry first and only then lets Key work out the code. A false result
 * from any step ends the whole parse.
 */
#include "wnd/resource_menus.h"

#include <cctype>
#include <map>
#include <optional>

#include "platform/cp1252.h"
#include "wnd/resource_lexer.h"

namespace wnd {

namespace {

using rc::NameIs;
using rc::Tok;

// Deeper nesting than any menu has is a broken file, not a menu.
constexpr int kMaxMenuDepth = 8;

std::optional<uint32_t> MenuOption(const rc::Token& t) {
  static const std::map<std::string, uint32_t, std::less<>> options = {
      {"CHECKED", MF_CHECKED},         {"GRAYED", MF_GRAYED}, {"INACTIVE", MF_DISABLED},
      {"MENUBARBREAK", MF_MENUBARBREAK}, {"MENUBREAK", MF_MENUBREAK}, {"HELP", MF_HELP},
  };
  if (t.kind != Tok::kName) return std::nullopt;
  std::string upper = t.text;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  const auto it = options.find(upper);
  if (it == options.end()) return std::nullopt;
  return it->second;
}

std::optional<uint16_t> VirtualKey(std::string_view name) {
  // Built once, on first use. Lookup is by exact case, unlike the keywords compared with NameIs.
  static const std::map<std::string, uint16_t, std::less<>> keys = [] {
    std::map<std::string, uint16_t, std::less<>> k = {
        {"VK_BACK", VK_BACK},     {"VK_TAB", VK_TAB},         {"VK_RETURN", VK_RETURN}, {"VK_ESCAPE", VK_ESCAPE},
        {"VK_SPACE", VK_SPACE},   {"VK_PRIOR", VK_PRIOR},     {"VK_NEXT", VK_NEXT},     {"VK_END", VK_END},
        {"VK_HOME", VK_HOME},     {"VK_LEFT", VK_LEFT},       {"VK_UP", VK_UP},         {"VK_RIGHT", VK_RIGHT},
        {"VK_DOWN", VK_DOWN},     {"VK_INSERT", VK_INSERT},   {"VK_DELETE", VK_DELETE}, {"VK_MULTIPLY", VK_MULTIPLY},
        {"VK_ADD", VK_ADD},       {"VK_SUBTRACT", VK_SUBTRACT}, {"VK_DECIMAL", VK_DECIMAL}, {"VK_DIVIDE", VK_DIVIDE},
    };
    for (int i = 0; i < 10; ++i) k["VK_NUMPAD" + std::to_string(i)] = uint16_t(VK_NUMPAD0 + i);
    // The names count from 1 and the codes from VK_F1, so VK_F12 is VK_F1 + 11.
    for (int i = 1; i <= 24; ++i) k["VK_F" + std::to_string(i)] = uint16_t(VK_F1 + i - 1);
    return k;
  }();
  const auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

// Memory flags of old scripts ("128 MENU DISCARDABLE") carry no meaning here.
bool IsMemoryFlag(const rc::Token& t) {
  for (const char* f : {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL"})
    if (NameIs(t, f)) return true;
  return false;
}

class Parser : public rc::ParserBase {
 public:
  using ParserBase::ParserBase;

  // Appends to *out resource by resource, so after a failure it holds those already read; the
  // caller passes a scratch object.
  bool Run(MenuResources* out) {
    if (!Advance()) return false;
    while (tok_.kind != Tok::kEnd) {
      if (tok_.kind == Tok::kNumber || tok_.kind == Tok::kName) {
        rc::Token next;
        // The type word follows the id, so it is peeked at while tok_ stays on the id for Id to
        // read.
        if (!Peek(&next)) return false;
        if (NameIs(next, "MENU")) {
          MenuResource m;
          if (!Id(&m.id) || !Advance() || !Header() || !Items(&m.items, 0)) return false;
          out->menus.push_back(std::move(m));
          continue;
        }
        if (NameIs(next, "TOOLBAR")) {
          ToolBarResource t;
          if (!Id(&t.id) || !Advance() || !ToolBar(&t)) return false;
          out->tool_bars.push_back(std::move(t));
          continue;
        }
        if (NameIs(next, "ACCELERATORS")) {
          AcceleratorTable a;
          if (!Id(&a.id) || !Advance() || !Header() || !Accelerators(&a)) return false;
          out->accelerators.push_back(std::move(a));
          continue;
        }
        // Without this test a MENUEX block would be skipped like an unknown resource and its menu
        // silently lost.
        if (NameIs(next, "MENUEX")) return FailAt(next.line, "MENUEX is not supported");
      }
      if (tok_.kind == Tok::kNumber && !Advance()) return false;
      if (!SkipResource()) return false;
    }
    return true;
  }

 private:
  bool Header() {
    while (IsMemoryFlag(tok_)) {
      if (!Advance()) return false;
    }
    return true;
  }
  bool Begin() {
    if (!NameIs(tok_, "BEGIN")) return Fail("BEGIN expected");
    return Advance();
  }
  bool CommandId(int* id) {
    const bool name = tok_.kind == Tok::kName && !NameIs(tok_, "BEGIN") && !NameIs(tok_, "END");
    if (tok_.kind != Tok::kNumber && !name) return Fail("command id expected");
    // Tested in 64 bits before IdOf narrows to int: -0xFFFFFFFF would become 1 and pass the later
    // check, which is there for named ids.
    if (tok_.kind == Tok::kNumber && (tok_.number < 0 || tok_.number > 0xFFFF)) return Fail("command id out of range");
    if (!IdOf(tok_, id)) return false;
    if (*id < 0 || *id > 0xFFFF) return Fail("command id out of range");
    return Advance();
  }
  // [,] option [[,] option ...] up to the next statement.
  bool Options(uint32_t* flags) {
    for (;;) {
      const bool comma = tok_.kind == Tok::kComma;
      if (comma && !Advance()) return false;
      const std::optional<uint32_t> option = MenuOption(tok_);
      // A token that is no option ends the list and stays current for the caller, but after a
      // comma an option is required.
      if (!option) {
        if (comma) return Fail(tok_.kind == Tok::kName ? "unknown menu option " + tok_.text : "menu option expected");
        return true;
      }
      *flags |= *option;
      if (!Advance()) return false;
    }
  }
  bool Items(std::vector<MenuItem>* items, int depth) {
    // Run starts at depth 0 and each POPUP adds one, so depths 0 to 7 are read and depth 8 fails,
    // which bounds the recursion.
    if (depth >= kMaxMenuDepth) return Fail("menu nested too deeply");
    if (!Begin()) return false;
    while (!NameIs(tok_, "END")) {
      if (tok_.kind == Tok::kEnd) return Fail("END missing");
      MenuItem item;
      if (NameIs(tok_, "MENUITEM")) {
        if (!Advance()) return false;
        if (NameIs(tok_, "SEPARATOR")) {
          item.flags = MF_SEPARATOR;
          if (!Advance()) return false;
        } else if (!ItemText(&item) || !ExpectComma() || !CommandId(&item.id) || !Options(&item.flags)) {
          return false;
        }
      } else if (NameIs(tok_, "POPUP")) {
        // Set before Options, which only adds bits, so CHECKED gives MF_POPUP | MF_CHECKED.
        item.flags = MF_POPUP;
        if (!Advance() || !ItemText(&item) || !Options(&item.flags) || !Items(&item.items, depth + 1)) return false;
      } else {
        return Fail("MENUITEM or POPUP expected");
      }
      items->push_back(std::move(item));
    }
    return Advance();
  }
  bool ItemText(MenuItem* item) {
    // Text would also take a number or an id name, so the kind is checked first.
    if (tok_.kind != Tok::kString) return Fail("menu text expected");
    std::string text;
    if (!Text(&text)) return false;
    // "Copy\tCtrl+C" splits into Copy and Ctrl+C. Without a tab, find gives npos and substr keeps
    // the whole text.
    const size_t tab = text.find('\t');
    item->text = text.substr(0, tab);
    if (tab != std::string::npos) item->accel_text = text.substr(tab + 1);
    return true;
  }

  bool ToolBar(ToolBarResource* t) {
    if (!Header() || !Int(&t->cx) || !ExpectComma() || !Int(&t->cy)) return false;
    if (t->cx <= 0 || t->cy <= 0 || t->cx > 256 || t->cy > 256) return Fail("bad button size");
    if (!Begin()) return false;
    while (!NameIs(tok_, "END")) {
      if (tok_.kind == Tok::kEnd) return Fail("END missing");
      if (NameIs(tok_, "SEPARATOR")) {
        t->buttons.push_back(0);
        if (!Advance()) return false;
      } else if (NameIs(tok_, "BUTTON")) {
        int id = 0;
        if (!Advance() || !CommandId(&id)) return false;
        // 0 stands for a separator in buttons, so a button with that id could not be told apart
        // from one.
        if (id == 0) return Fail("button needs a command id");
        t->buttons.push_back(id);
      } else {
        return Fail("BUTTON or SEPARATOR expected");
      }
    }
    return Advance();
  }

  bool Accelerators(AcceleratorTable* a) {
    if (!Begin()) return false;
    while (!NameIs(tok_, "END")) {
      if (tok_.kind == Tok::kEnd) return Fail("END missing");
      if (!Accelerator(a)) return false;
    }
    return Advance();
  }
  // event, id [, type] [, option ...] with event "x", "^X", a number or a VK_ name.
  bool Accelerator(AcceleratorTable* a) {
    // Copied because tok_ moves on, and the key can be judged only once the options after it tell
    // whether VIRTKEY applies.
    const rc::Token event = tok_;
    if (event.kind != Tok::kString && event.kind != Tok::kNumber &&
        !(event.kind == Tok::kName && event.text.rfind("VK_", 0) == 0))
      return Fail("key expected");
    AccelEntry e;
    if (!Advance() || !ExpectComma() || !CommandId(&e.cmd)) return false;
    // ASCII is what holds without VIRTKEY and sets no flag; it is remembered only to catch the two
    // together.
    bool ascii_named = false;
    while (tok_.kind == Tok::kComma) {
      if (!Advance()) return false;
      if (NameIs(tok_, "VIRTKEY")) e.flags |= FVIRTKEY;
      else if (NameIs(tok_, "ASCII")) ascii_named = true;
      else if (NameIs(tok_, "NOINVERT")) e.flags |= FNOINVERT;
      else if (NameIs(tok_, "SHIFT")) e.flags |= FSHIFT;
      else if (NameIs(tok_, "CONTROL")) e.flags |= FCONTROL;
      else if (NameIs(tok_, "ALT")) e.flags |= FALT;
      else return Fail(tok_.kind == Tok::kName ? "unknown accelerator option " + tok_.text : "accelerator option expected");
      if (!Advance()) return false;
    }
    const bool virt = (e.flags & FVIRTKEY) != 0;
    if (virt && ascii_named) return FailAt(event.line, "ASCII and VIRTKEY together");
    // ALT and NOINVERT are allowed either way. The event's line is reported since tok_ is already
    // past this entry.
    if (!virt && (e.flags & (FSHIFT | FCONTROL))) return FailAt(event.line, "SHIFT and CONTROL need VIRTKEY");
    if (!Key(event, virt, &e.key)) return false;
    a->entries.push_back(e);
    return true;
  }
  bool Key(const rc::Token& event, bool virt, uint16_t* key) {
    const auto fail = [&](const std::string& what) { return FailAt(event.line, what); };
    if (event.kind == Tok::kName) {
      const std::optional<uint16_t> vk = VirtualKey(event.text);
      if (!vk) return fail("unknown key " + event.text);
      if (!virt) return fail(event.text + " needs VIRTKEY");
      *key = *vk;
      return true;
    }
    if (event.kind == Tok::kNumber) {
      if (event.number <= 0 || event.number > (virt ? 0xFE : 0xFF)) return fail("key code out of range");
      *key = uint16_t(event.number);
      return true;
    }
    // Converted first so that size counts characters: ä is two bytes in UTF-8 but one in
    // Windows-1252.
    const std::string text = platform::Utf8ToCp1252(event.text);
    // ^C and ^c both give 'C' - '@', that is 0x43 - 0x40 = 3, so the letters map to 1 through 26.
    // A lone ^ has size 1 and falls through to the single-character rules.
    if (text.size() == 2 && text[0] == '^') {
      const char c = char(std::toupper(static_cast<unsigned char>(text[1])));
      if (virt) return fail("control key \"^" + std::string(1, text[1]) + "\" with VIRTKEY");
      if (c < 'A' || c > 'Z') return fail("bad control key");
      *key = uint16_t(c - '@');
      return true;
    }
    if (text.size() != 1) return fail("key must be one character");
    const unsigned char c = static_cast<unsigned char>(text[0]);
    if (virt) {
      // A virtual key in quotes is a letter or digit key, named by its upper case.
      const unsigned char up = static_cast<unsigned char>(std::toupper(c));
      if (!((up >= 'A' && up <= 'Z') || (up >= '0' && up <= '9'))) return fail("bad virtual key");
      *key = up;
      return true;
    }
    if (c < 0x20) return fail("bad key");
    *key = c;
    return true;
  }
};

}  // namespace

// Success appends to whatever *out already holds; a failure leaves it untouched, though
// bare_id_lines may already have gained lines. Both error and bare_id_lines may be null: messages
// then go to a local string, and no lines are collected. Resources with a repeated id are kept as
// separate entries.
bool ParseMenuResources(std::string_view text, MenuResources* out, std::string* error,
                        std::vector<int>* bare_id_lines) {
  std::string ignored;
  Parser p(text, error ? error : &ignored);
  p.CollectBareIds(bare_id_lines);
  MenuResources result;
  if (!p.Run(&result)) return false;
  for (auto& m : result.menus) out->menus.push_back(std::move(m));
  for (auto& t : result.tool_bars) out->tool_bars.push_back(std::move(t));
  for (auto& a : result.accelerators) out->accelerators.push_back(std::move(a));
  return true;
}

}  // namespace wnd
