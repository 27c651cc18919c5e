/*
 * Checks the conversion rules, the edit height limit and the pairing of lists with strips, using
 * plain values and no widgets. The kButtons table covers the kind and the remaining caption of
 * each button; what a tag sets beyond that is checked in ButtonStyles, CaptionSettings and the
 * symbol test. A new tag therefore needs a row in kButtons and, if it changes more than the kind
 * and caption, a line in one of those tests. Statics, lists and combos have tests of their own
 * because style and flags decide them, not the caption.
 */
#include "dialog/conversion_choice.h"

#include <gtest/gtest.h>

#include "res/ids/bitmaps.h"
#include "wnd/win.h"

namespace dialog {
namespace {

using namespace wnd;
using K = ControlKind;

// Type 0, so an untagged, non-empty caption with this style gets as far as the hover button rule.
constexpr uint32_t kPush = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// Already owner-drawn, so an untagged caption stays kKeep ("Schon gemalt"); only a tag can convert
// it.
constexpr uint32_t kOwner = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

// The class name is not part of a row: the loop passes the same one for all of them.
struct ButtonCase {
  const char* caption;
  uint32_t style;
  K kind;
  const char* left;  // caption after the conversion
};

// Every row of the buttons' table in order, tags in any case, and the rows
// that must not be taken for a shorter tag.
constexpr ButtonCase kButtons[] = {
    {"<check>Alle", kOwner, K::kCheckBox, "Alle"},
    {"<CHECK>", kOwner, K::kCheckBox, ""},
    {"Alle Konten anzeigen", WS_CHILD | BS_AUTOCHECKBOX, K::kCheckBox, "Alle Konten anzeigen"},
    {"Drei", WS_CHILD | BS_AUTO3STATE, K::kCheckBox, "Drei"},
    {"<group>Konten", kOwner, K::kGroupList, "<group>Konten"},
    {"<html>Seite", kOwner, K::kHtmlView, "Seite"},
    {"<text>", kOwner, K::kTextBox, ""},
    {"<TEXT>Name", kOwner, K::kTextBox, "Name"},
    {"<htext>Titel", kOwner, K::kHtmlText, "Titel"},
    {"<btext>Unten", kOwner, K::kHtmlText, "Unten"},
    {"<ctext>Mitte", kOwner, K::kHtmlText, "Mitte"},
    {"<itext>Icon", kOwner, K::kHtmlText, "Icon"},
    {"<lbutton>Link", kOwner, K::kLinkList, "Link"},
    {"<colwnd>Summe", kOwner, K::kColumnStrip, ""},
    {"<h1>Eins|Zwei", kOwner, K::kHeadline, "Eins|Zwei"},
    {"<h2>Zwei", kOwner, K::kHeadline, "Zwei"},
    {"<head>Kopf", kOwner, K::kHeadTextBox, "Kopf"},
    {"<tab>A|B", kOwner, K::kTabStrip, "A|B"},
    {"<textwnd>Fenster", kOwner, K::kTextWindow, "Fenster"},
    {"<bluewnd>Blau", kOwner, K::kBlueTextWindow, "Blau"},
    {"<headwnd>Kopf", kOwner, K::kHeadTextWindow, "Kopf"},
    {"<headwnd><B>Fett", kOwner, K::kHeadTextWindow, "Fett"},
    {"<buttonbar>Neu|Alt", kOwner, K::kButtonBar, "Neu|Alt"},
    {"<cal>", kOwner, K::kBitmapButton, ""},
    {"<Sum>x", kOwner, K::kBitmapButton, ""},
    {"<line>", kOwner, K::kLine, ""},
    {"<grayline>x", kOwner, K::kGrayLine, ""},
    {"<img>3|Bild", kOwner, K::kImageButton, "<img>3|Bild"},
    {"Speichern", kPush, K::kHoverButton, "Speichern"},
    {"<u>Mehr", kPush, K::kHoverButton, "Mehr"},
    {"<NewStyle>Neu", kPush, K::kHoverButton, "Neu"},
    // An unknown tag is an ordinary caption and stays visible.
    {"<blink>Hallo", kPush, K::kHoverButton, "<blink>Hallo"},
    {"<tex", kPush, K::kHoverButton, "<tex"},
    // Tags in combination: only the first one is a tag.
    {"<text><b>Fett", kOwner, K::kTextBox, "<b>Fett"},
    {"<u><newstyle>x", kPush, K::kHoverButton, "<newstyle>x"},
    // What stays as it is.
    {"", kPush, K::kKeep, ""},
    {"Schon gemalt", kOwner, K::kKeep, "Schon gemalt"},
    {"Option", WS_CHILD | BS_AUTORADIOBUTTON, K::kKeep, "Option"},
    {"Rahmen", WS_CHILD | BS_GROUPBOX, K::kKeep, "Rahmen"},
};

TEST(ConversionChoice, ButtonRowsInOrder) {
  for (const ButtonCase& c : kButtons) {
    // Adds the caption to a failure message, as the expectations in the loop would otherwise not
    // tell which row failed.
    SCOPED_TRACE(c.caption);
    // The class name is in lower case here and "Button" in the other tests, so both spellings are
    // covered. {} takes the default flags, which the button rules do not read.
    const ConversionChoice r = ChooseConversion("button", c.style, c.caption, {});
    EXPECT_EQ(c.kind, r.kind);
    // One side is a std::string, so the texts are compared, not the pointers.
    EXPECT_EQ(c.left, r.caption);
  }
}

TEST(ConversionChoice, ButtonStyles) {
  // A check box without the tag becomes owner-drawn; with the tag its style stays.
  const uint32_t check = WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX;
  // The type goes from 3 (BS_AUTOCHECKBOX) to 0xB, while WS_CHILD and WS_TABSTOP lie outside the
  // type mask and have to survive.
  EXPECT_EQ((check & ~BS_TYPEMASK) | BS_OWNERDRAW, ChooseConversion("Button", check, "x", {}).style);
  EXPECT_FALSE(ChooseConversion("Button", check, "x", {}).three_state);
  // Three states come from the button type alone; the caption has no say in it.
  EXPECT_TRUE(ChooseConversion("Button", WS_CHILD | BS_3STATE, "x", {}).three_state);
  EXPECT_EQ(kOwner, ChooseConversion("Button", kOwner, "<check>x", {}).style);
  // Group lists and hover buttons get the owner-drawn type OR-ed in.
  EXPECT_EQ(kPush | BS_OWNERDRAW, ChooseConversion("Button", kPush, "OK", {}).style);
  // Type 1 OR 0xB is 0xB, so a default push button ends up with the plain owner-drawn type.
  EXPECT_EQ(WS_CHILD | BS_DEFPUSHBUTTON | BS_OWNERDRAW,
            ChooseConversion("Button", WS_CHILD | BS_DEFPUSHBUTTON, "OK", {}).style);
  // "<group>" gets its owner-drawn type in ApplyTag, not in the hover button rule, so it needs a
  // check of its own.
  EXPECT_EQ(kPush | BS_OWNERDRAW, ChooseConversion("Button", kPush, "<group>", {}).style);
  // Other tagged rows leave the style as the template has it.
  EXPECT_EQ(kPush, ChooseConversion("Button", kPush, "<text>x", {}).style);
}

TEST(ConversionChoice, CaptionSettings) {
  // r is assigned as a whole for each caption, so no setting of an earlier case can carry over
  // into a later one.
  ConversionChoice r = ChooseConversion("Button", kOwner, "<btext>x", {});
  EXPECT_TRUE(r.align_bottom);
  EXPECT_FALSE(r.center_vertically);
  EXPECT_EQ(-1, r.icon_strip);
  r = ChooseConversion("Button", kOwner, "<ctext>x", {});
  EXPECT_TRUE(r.center_vertically);
  EXPECT_EQ(-1, r.icon_strip);
  r = ChooseConversion("Button", kOwner, "<itext>x", {});
  EXPECT_TRUE(r.center_vertically);
  // Among the markup texts only "<itext>" names a strip; the two cases above expect -1.
  EXPECT_EQ(kMarkupIconStrip, r.icon_strip);
  EXPECT_TRUE(ChooseConversion("Button", kOwner, "<h1>a", {}).side_by_side);
  EXPECT_FALSE(ChooseConversion("Button", kOwner, "<h2>a", {}).side_by_side);
  EXPECT_EQ(Border::kFlat, ChooseConversion("Button", kOwner, "<textwnd>", {}).border);
  EXPECT_EQ(Border::kFlat, ChooseConversion("Button", kOwner, "<bluewnd>", {}).border);
  r = ChooseConversion("Button", kOwner, "<headwnd><b>Fett", {});
  EXPECT_EQ(Border::kNone, r.border);
  // The inner "<b>" is cut and turned into the bold flag. Without it, as checked below, the same
  // control stays in normal weight.
  EXPECT_TRUE(r.bold);
  EXPECT_EQ(kIconStrip, r.icon_strip);
  EXPECT_FALSE(ChooseConversion("Button", kOwner, "<headwnd>Fett", {}).bold);
  r = ChooseConversion("Button", kOwner, "<cal>", {});
  EXPECT_EQ(IDB_CALENDAR_UP, r.bitmap_up);
  EXPECT_EQ(IDB_CALENDAR_DOWN, r.bitmap_down);
  r = ChooseConversion("Button", kOwner, "<sum>", {});
  EXPECT_EQ(IDB_CALCULATOR_UP, r.bitmap_up);
  EXPECT_EQ(IDB_CALCULATOR_DOWN, r.bitmap_down);
  EXPECT_EQ(HoverLook::kLink, ChooseConversion("Button", kPush, "<U>x", {}).look);
  EXPECT_EQ(HoverLook::kNewStyle, ChooseConversion("Button", kPush, "<newstyle>x", {}).look);
  // A tag counts only at the start of the caption: in "x<u>" it is ordinary text and the look
  // stays plain.
  EXPECT_EQ(HoverLook::kPlain, ChooseConversion("Button", kPush, "x<u>", {}).look);
}

// left is what remains once both the tag and the "sym:" prefix are cut.
struct SymbolCase {
  const char* caption;
  const char* left;
  int symbol;
};

// Each caption is cut twice. From "<htext>sym:12Betrag" ApplyTag takes "<htext>", then
// CutSymbolPrefix reads 12 and leaves "Betrag". 2147483647 is the largest int and the last value
// accepted.
TEST(ConversionChoice, SymbolPrefixOfMarkupTexts) {
  constexpr SymbolCase kCases[] = {
      {"<htext>sym:12Betrag", "Betrag", 12},
      {"<htext>sym:Betrag", "Betrag", -1},
      {"<itext>SYM:0", "", 0},
      {"<btext>sym:7", "", 7},
      {"<htext>Betrag sym:3", "Betrag sym:3", -1},
      {"<htext>sym:2147483647x", "x", 2147483647},
      // Past the int range: cut, but no symbol.
      {"<htext>sym:2147483648x", "x", -1},
      {"<htext>sym:99999999999999999999999Betrag", "Betrag", -1},
      {"<htext>sy", "sy", -1},
  };
  for (const SymbolCase& c : kCases) {
    SCOPED_TRACE(c.caption);
    const ConversionChoice r = ChooseConversion("Button", kOwner, c.caption, {});
    // However odd the prefix, the tag alone decides the kind.
    EXPECT_EQ(K::kHtmlText, r.kind);
    EXPECT_EQ(c.left, r.caption);
    EXPECT_EQ(c.symbol, r.symbol);
  }
  // Only markup texts read the prefix.
  EXPECT_EQ("sym:12x", ChooseConversion("Button", kOwner, "<text>sym:12x", {}).caption);
}

struct StaticCase {
  uint32_t kind;
  // False means that kind and style must both come back unchanged.
  bool owner_drawn;
};

// SS_OWNERDRAW is among the false rows: such a static is already painted by its owner, so it is
// kept and not converted a second time.
TEST(ConversionChoice, TextStaticsBecomeOwnerDrawn) {
  constexpr StaticCase kCases[] = {
      {SS_LEFT, true},         {SS_CENTER, true},       {SS_RIGHT, true},         {SS_SIMPLE, true},
      {SS_LEFTNOWORDWRAP, true}, {SS_ICON, false},      {SS_BLACKRECT, false},    {SS_BLACKFRAME, false},
      {SS_OWNERDRAW, false},   {SS_BITMAP, false},      {SS_ETCHEDHORZ, false},   {SS_ETCHEDFRAME, false},
  };
  for (const StaticCase& c : kCases) {
    SCOPED_TRACE(c.kind);
    const uint32_t style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | c.kind;
    // The caption carries a button tag to show that statics do not look for tags, and the class
    // name is in capitals to show that case does not matter.
    const ConversionChoice r = ChooseConversion("STATIC", style, "<text>Name", {});
    EXPECT_EQ(c.owner_drawn ? K::kOwnerDrawStatic : K::kKeep, r.kind);
    // The other style bits stay; statics keep their caption as it is.
    EXPECT_EQ(c.owner_drawn ? (WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_OWNERDRAW) : style, r.style);
    EXPECT_EQ("<text>Name", r.caption);
  }
}

TEST(ConversionChoice, ListsAndCombosByFlags) {
  ConversionFlags on;
  ConversionFlags off;
  off.convert_lists = false;
  off.convert_combos = false;
  ConversionFlags pictures;
  // convert_lists keeps its default of true here; picture_lists only chooses between the two list
  // view kinds and converts nothing by itself.
  pictures.picture_lists = true;

  ConversionChoice r = ChooseConversion("SysListView32", WS_CHILD, "", on);
  EXPECT_EQ(K::kMarkupList, r.kind);
  EXPECT_EQ(Border::kFlat, r.border);
  EXPECT_EQ(kIconStrip, r.icon_strip);
  EXPECT_EQ(K::kPictureList, ChooseConversion("syslistview32", WS_CHILD, "", pictures).kind);
  r = ChooseConversion("SysListView32", WS_CHILD, "", off);
  EXPECT_EQ(K::kKeep, r.kind);
  EXPECT_EQ(Border::kFlat, r.border);  // flat even when not converted

  EXPECT_EQ(K::kBitmapList, ChooseConversion("ListBox", LBS_OWNERDRAWFIXED, "", on).kind);
  EXPECT_EQ(K::kKeep, ChooseConversion("ListBox", LBS_OWNERDRAWFIXED, "", off).kind);
  // Converting list boxes takes both the flag and LBS_OWNERDRAWFIXED. With LBS_NOTIFY alone the
  // list is kept, yet it still gets the flat border checked below.
  EXPECT_EQ(K::kKeep, ChooseConversion("ListBox", LBS_NOTIFY, "", on).kind);
  EXPECT_EQ(Border::kFlat, ChooseConversion("ListBox", LBS_NOTIFY, "", on).border);

  // The owner-drawn bit is tested on its own, so the drop-down type beside it makes no difference.
  EXPECT_EQ(K::kBitmapCombo, ChooseConversion("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, "", on).kind);
  EXPECT_EQ(K::kKeep, ChooseConversion("ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, "", off).kind);
  r = ChooseConversion("ComboBox", CBS_DROPDOWNLIST, "", on);
  EXPECT_EQ(K::kKeep, r.kind);
  // Unlike lists, combos keep their border whether or not they are converted.
  EXPECT_EQ(Border::kUnchanged, r.border);

  // Classes the conversion does not know are left alone, whatever the caption.
  EXPECT_EQ(K::kKeep, ChooseConversion("msctls_updown32", 0, "<text>", on).kind);
  // Edits come back as kKeep; their height is a separate rule, tested next.
  EXPECT_EQ(K::kKeep, ChooseConversion("Edit", ES_MULTILINE, "<text>", on).kind);
}

// 20 is a limit, not a fixed height: 21 comes down to 20, while 20 and 14 stay as they are.
// Multi-line edits are exempt at any height.
TEST(ConversionChoice, SingleLineEditsAtMostTwentyHigh) {
  EXPECT_EQ(20, ConvertedEditHeight(WS_BORDER, 25));
  EXPECT_EQ(20, ConvertedEditHeight(0, 21));
  EXPECT_EQ(20, ConvertedEditHeight(0, 20));
  EXPECT_EQ(14, ConvertedEditHeight(0, 14));
  EXPECT_EQ(60, ConvertedEditHeight(ES_MULTILINE, 60));
}

// The arguments are positions in one numbering shared by lists and strips, and each result is the
// position of the partner or -1. A position that was paired is used up: strip 1 takes list 0, so
// strip 2 finds nothing and waits for list 3.
TEST(ConversionChoice, ListsPairWithTheNearestStripInWalkOrder) {
  // list 0, strip 1, strip 2, list 3, strip 4, list 5, list 6, strip 7
  ListStripPairing p;
  EXPECT_EQ(-1, p.AddList(0));
  EXPECT_EQ(0, p.AddStrip(1));  // a list before the strip
  EXPECT_EQ(-1, p.AddStrip(2));
  EXPECT_EQ(2, p.AddList(3));   // a strip before the list
  EXPECT_EQ(-1, p.AddStrip(4)); // no list left: it waits and stays unpaired...
  EXPECT_EQ(4, p.AddList(5));   // ...until a list comes
  EXPECT_EQ(-1, p.AddList(6));
  EXPECT_EQ(6, p.AddStrip(7));
  ListStripPairing strips_only;
  EXPECT_EQ(-1, strips_only.AddStrip(0));
  EXPECT_EQ(-1, strips_only.AddStrip(1));
  // The later waiting strip is the one a list takes.
  EXPECT_EQ(1, strips_only.AddList(2));
  // Strip 0 was overwritten by strip 1 and is not remembered, so the second list finds no partner
  // and waits.
  EXPECT_EQ(-1, strips_only.AddList(3));
}

}  // namespace
}  // namespace dialog
