/*
 * Turns a child's class name, style and caption into a ConversionChoice. ChooseConversion hands
 * buttons to ChooseButton, which tests for check boxes first, then searches the tag table and lets
 * ApplyTag fill in the settings of the row found, and falls back to a hover button last. The other
 * classes are decided by style and flags, and their captions are not searched for tags. A choice
 * starts out with the caption and style it was given, so each rule writes just what it changes.
 * ListStripPairing stands apart: it carries state from one child to the next.
 */
#include "dialog/conversion_choice.h"

#include <limits>

#include "res/ids/bitmaps.h"
#include "wnd/win.h"

namespace dialog {

namespace {

using namespace wnd;

// Folds A to Z only, whatever the locale; other Windows-1252 letters have to match byte for byte.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The caption must already be known to start with the tag, since nothing is compared here. A
// caption that is just the tag gives an empty string.
std::string AfterTag(std::string_view caption, std::string_view tag) {
  return caption.size() > tag.size() ? std::string(caption.substr(tag.size())) : std::string();
}

bool IsTextStatic(uint32_t kind) {
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP;
}

// One row of the buttons' table: a tag and what it makes. Order matters: the
// first row whose tag starts the caption decides.
struct TagRow {
  const char* tag;
  ControlKind kind;
};

constexpr TagRow kTagRows[] = {
    {"<group>", ControlKind::kGroupList},     {"<html>", ControlKind::kHtmlView},
    {"<text>", ControlKind::kTextBox},        {"<htext>", ControlKind::kHtmlText},
    {"<btext>", ControlKind::kHtmlText},      {"<ctext>", ControlKind::kHtmlText},
    {"<itext>", ControlKind::kHtmlText},      {"<lbutton>", ControlKind::kLinkList},
    {"<colwnd>", ControlKind::kColumnStrip},  {"<h1>", ControlKind::kHeadline},
    {"<h2>", ControlKind::kHeadline},         {"<head>", ControlKind::kHeadTextBox},
    {"<tab>", ControlKind::kTabStrip},        {"<textwnd>", ControlKind::kTextWindow},
    {"<bluewnd>", ControlKind::kBlueTextWindow}, {"<headwnd>", ControlKind::kHeadTextWindow},
    {"<buttonbar>", ControlKind::kButtonBar}, {"<cal>", ControlKind::kBitmapButton},
    {"<sum>", ControlKind::kBitmapButton},    {"<line>", ControlKind::kLine},
    {"<grayline>", ControlKind::kGrayLine},   {"<img>", ControlKind::kImageButton},
};

// c.kind must be set before the call because it selects the case. Rows that share a kind, such as
// "<h1>" and "<h2>" or "<cal>" and "<sum>", are told apart here by their tag.
void ApplyTag(ConversionChoice& c, std::string_view tag, std::string_view caption) {
  const std::string rest = AfterTag(caption, tag);
  switch (c.kind) {
    case ControlKind::kGroupList:
      c.style |= BS_OWNERDRAW;
      break;  // the group list reads its own caption
    case ControlKind::kImageButton:
      break;
    case ControlKind::kHtmlView:
    case ControlKind::kTextBox:
    case ControlKind::kLinkList:
    case ControlKind::kHeadTextBox:
    case ControlKind::kTabStrip:
    case ControlKind::kButtonBar:
      c.caption = rest;
      break;
    case ControlKind::kHtmlText:
      c.align_bottom = SameText(tag, "<btext>");
      c.center_vertically = SameText(tag, "<ctext>") || SameText(tag, "<itext>");
      if (SameText(tag, "<itext>")) c.icon_strip = kMarkupIconStrip;
      c.caption = CutSymbolPrefix(rest, &c.symbol);
      break;
    case ControlKind::kHeadline:
      c.side_by_side = SameText(tag, "<h1>");
      c.caption = rest;
      break;
    case ControlKind::kTextWindow:
    case ControlKind::kBlueTextWindow:
      c.icon_strip = kIconStrip;
      c.border = Border::kFlat;
      c.caption = rest;
      break;
    case ControlKind::kHeadTextWindow:
      c.icon_strip = kIconStrip;
      c.border = Border::kNone;
      // For "<headwnd><b>Fett" rest is "<b>Fett": bold becomes true and the caption "Fett". No
      // other row looks for a second tag.
      c.bold = StartsWithTag(rest, "<b>");
      c.caption = c.bold ? AfterTag(rest, "<b>") : rest;
      break;
    case ControlKind::kBitmapButton: {
      const bool sum = SameText(tag, "<sum>");
      c.bitmap_up = sum ? IDB_CALCULATOR_UP : IDB_CALENDAR_UP;
      c.bitmap_down = sum ? IDB_CALCULATOR_DOWN : IDB_CALENDAR_DOWN;
      c.caption.clear();
      break;
    }
    default:  // column strip and lines
      c.caption.clear();
      break;
  }
}

ConversionChoice ChooseButton(uint32_t style, std::string_view caption) {
  ConversionChoice c;
  c.caption = std::string(caption);
  c.style = style;
  const uint32_t type = style & BS_TYPEMASK;
  const bool check_tag = StartsWithTag(caption, "<check>");
  // Has to come before the table and the hover rule: a plain check box such as "Alle" matches no
  // tag and would end up as a hover button.
  if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE || check_tag) {
    c.kind = ControlKind::kCheckBox;
    c.three_state = type == BS_3STATE || type == BS_AUTO3STATE;
    // Without the tag the type bits are replaced, not OR-ed: BS_AUTO3STATE (6) OR BS_OWNERDRAW
    // (0xB) would give 0xF, which is another type.
    if (check_tag) c.caption = AfterTag(caption, "<check>");
    else c.style = (style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return c;
  }
  for (const TagRow& row : kTagRows) {
    if (!StartsWithTag(caption, row.tag)) continue;
    c.kind = row.kind;
    ApplyTag(c, row.tag, caption);
    return c;
  }
  // Radio buttons and group boxes keep their kind: made into hover buttons
  // they would lose their group and their check.
  if (caption.empty() || type == BS_OWNERDRAW || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
      type == BS_GROUPBOX)
    return c;
  c.kind = ControlKind::kHoverButton;
  // For push buttons the OR is enough: types 0 and 1 both become 0xB, the owner-drawn type.
  c.style |= BS_OWNERDRAW;
  if (StartsWithTag(caption, "<u>")) {
    c.look = HoverLook::kLink;
    c.caption = AfterTag(caption, "<u>");
  } else if (StartsWithTag(caption, "<newstyle>")) {
    c.look = HoverLook::kNewStyle;
    c.caption = AfterTag(caption, "<newstyle>");
  }
  return c;
}

}  // namespace

bool StartsWithTag(std::string_view caption, std::string_view tag) {
  return caption.size() >= tag.size() && SameText(caption.substr(0, tag.size()), tag);
}

std::string CutSymbolPrefix(std::string_view text, int* symbol) {
  *symbol = -1;
  if (!StartsWithTag(text, "sym:")) return std::string(text);
  size_t end = 4;
  long long value = 0;
  bool fits = true;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
    // Adding stops once the value has passed the int range, so value itself cannot overflow
    // however many digits follow; the loop still runs on to cut them all. "sym:2147483648x" leaves
    // "x" and symbol -1.
    if (fits) value = value * 10 + (text[end] - '0');
    fits = fits && value <= std::numeric_limits<int>::max();
    ++end;
  }
  // 4 is the length of "sym:", so end > 4 means at least one digit was read. "sym:Betrag" loses
  // its prefix but has no symbol.
  if (end > 4 && fits) *symbol = int(value);
  return std::string(text.substr(end));
}

int ConvertedEditHeight(uint32_t style, int height) {
  if (!(style & ES_MULTILINE) && height > kMaxSingleLineEditHeight) return kMaxSingleLineEditHeight;
  return height;
}

ConversionChoice ChooseConversion(std::string_view class_name, uint32_t style, std::string_view caption,
                                  const ConversionFlags& flags) {
  if (SameText(class_name, "Button")) return ChooseButton(style, caption);
  ConversionChoice c;
  c.caption = std::string(caption);
  c.style = style;
  if (SameText(class_name, "Static")) {
    // The static types are numbers, not separate flags, so the masked value is compared as a
    // whole. Bits outside the mask, such as SS_NOPREFIX, survive the change.
    if (IsTextStatic(style & SS_TYPEMASK)) {
      c.kind = ControlKind::kOwnerDrawStatic;
      c.style = (style & ~SS_TYPEMASK) | SS_OWNERDRAW;
    }
  } else if (SameText(class_name, "ListBox")) {
    c.border = Border::kFlat;
    if (flags.convert_lists && (style & LBS_OWNERDRAWFIXED)) {
      c.kind = ControlKind::kBitmapList;
      c.icon_strip = kIconStrip;
    }
  } else if (SameText(class_name, "ComboBox")) {
    if (flags.convert_combos && (style & CBS_OWNERDRAWFIXED)) {
      c.kind = ControlKind::kBitmapCombo;
      c.icon_strip = kIconStrip;
    }
  } else if (SameText(class_name, "SysListView32")) {
    c.border = Border::kFlat;
    if (flags.convert_lists) {
      // Picture lists leave icon_strip at -1; only markup lists name a strip.
      c.kind = flags.picture_lists ? ControlKind::kPictureList : ControlKind::kMarkupList;
      if (!flags.picture_lists) c.icon_strip = kIconStrip;
    }
  }
  // Edits keep their border on this system (it counts as newer than XP); their
  // height is ConvertedEditHeight's.
  return c;
}

// At most one of the two pending positions is set, because an item waits only when none of the
// other kind does. A second list before any strip overwrites the first, which then stays unpaired:
// lists 0 and 1 followed by strip 2 pair 2 with 1.
int ListStripPairing::AddList(int position) {
  if (pending_strip_ < 0) {
    pending_list_ = position;
    return -1;
  }
  const int strip = pending_strip_;
  pending_strip_ = -1;
  return strip;
}

int ListStripPairing::AddStrip(int position) {
  if (pending_list_ < 0) {
    pending_strip_ = position;
    return -1;
  }
  const int list = pending_list_;
  pending_list_ = -1;
  return list;
}

}  // namespace dialog
