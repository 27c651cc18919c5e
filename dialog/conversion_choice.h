// What the control conversion makes of one child of a dialog, decided from its
// window class, style and caption alone: the kind of control that takes the
// child over, the caption and style it keeps, and the settings that depend on
// the caption (symbol prefix, bold, button look, pictures). The conversion walk
// (convert_controls.h) applies the choice; here nothing touches a widget, so
// every rule can be checked as a table.
//
// Class names, tags and the "sym:" prefix are compared without regard to case;
// a tag matches the caption's first characters over the tag's full length, so
// "<headwnd>" is never taken for "<head>". A caption that matches no tag is
// kept whole: an unknown tag stays visible on a hover button. Pure functions,
// thread-safe; nothing fails.
#ifndef PENNARO_DIALOG_CONVERSION_CHOICE_H_
#define PENNARO_DIALOG_CONVERSION_CHOICE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace dialog {

enum class ControlKind {
  kKeep,             // stays the template's control (its border may change)
  kCheckBox,         // CNewCheckBox
  kGroupList,        // CNewGroupList
  kHtmlView,         // CNewHtmlCtrl with a vertical scroll bar
  kTextBox,          // CNewTextCtrl in the dialog's colours
  kHeadTextBox,      // CNewTextCtrl in the headline colours
  kHtmlText,         // CHtmlTextCtrl
  kLinkList,         // CLinkButtonCtrl
  kColumnStrip,      // CColumnWnd, docked to a list
  kHeadline,         // CNewHeadlineCtrl
  kTabStrip,         // CMyTabCtrl
  kTextWindow,       // CTextWnd, dialog colours, flat border
  kBlueTextWindow,   // CTextWnd, light blue, flat border
  kHeadTextWindow,   // CTextWnd, colours 50 and 59, no border
  kButtonBar,        // CButtonBar
  kBitmapButton,     // CMyBitmapButton with calendar or calculator pictures
  kLine,             // CLineCtrl
  kGrayLine,         // CLineCtrl in light grey
  kImageButton,      // CImagelistButton
  kHoverButton,      // CNewButtonCtrl2
  kOwnerDrawStatic,  // a text static the dialog paints itself
  kBitmapList,       // CBitmapList over an owner-drawn list box
  kBitmapCombo,      // CBitmapCombo over an owner-drawn combo box
  kMarkupList,       // CNewListCtrl3 over a list view
  kPictureList,      // CNewJpgListCtrl over a list view
};

enum class Border { kUnchanged, kFlat, kNone };
enum class HoverLook { kPlain, kLink, kNewStyle };

struct ConversionFlags {
  bool convert_lists = true;
  bool convert_combos = true;
  bool picture_lists = false;
};

// Image strips by their index in the resource-id table (GetBitmapId).
inline constexpr int kIconStrip = 3;
inline constexpr int kMarkupIconStrip = 7;

// A single-line edit is at most this high after the conversion.
inline constexpr int kMaxSingleLineEditHeight = 20;

struct ConversionChoice {
  ControlKind kind = ControlKind::kKeep;
  std::string caption;  // Windows-1252, the window text after the conversion
  uint32_t style = 0;   // the window style after the conversion
  Border border = Border::kUnchanged;
  int symbol = -1;      // symbol index of a markup text, -1 for none
  int icon_strip = -1;  // index into the resource-id table, -1 for none
  bool three_state = false;
  bool align_bottom = false;
  bool center_vertically = false;
  bool side_by_side = false;  // "<h1>": the headline's two lines side by side
  bool bold = false;          // "<headwnd><b>"
  HoverLook look = HoverLook::kPlain;
  int bitmap_up = 0;
  int bitmap_down = 0;
};

ConversionChoice ChooseConversion(std::string_view class_name, uint32_t style, std::string_view caption,
                                  const ConversionFlags& flags);

// True when caption starts with tag, compared without regard to case.
bool StartsWithTag(std::string_view caption, std::string_view tag);

// Cuts "sym:" and the digits after it from the start of text; the digits'
// value goes to *symbol when there was at least one and it fits an int
// (otherwise *symbol is -1).
std::string CutSymbolPrefix(std::string_view text, int* symbol);

// The height a converted edit gets: single-line edits taller than 20 pixels
// become 20 pixels high, everything else keeps its height.
int ConvertedEditHeight(uint32_t style, int height);

// Pairs converted list controls with column strips in the order the walk
// meets them: each is paired with the nearest unpaired one of the other kind
// before it, or waits for the next one after it. Positions are the caller's.
class ListStripPairing {
 public:
  // The pending strip's position the list pairs with, or -1 (it waits).
  int AddList(int position);
  // The pending list's position the strip pairs with, or -1 (it waits).
  int AddStrip(int position);

 private:
  int pending_list_ = -1;
  int pending_strip_ = -1;
};

}  // namespace dialog

#endif  // PENNARO_DIALOG_CONVERSION_CHOICE_H_
