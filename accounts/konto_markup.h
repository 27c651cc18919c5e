// The cell markup of the account list: a cell text is words and tags, where a
// tag sets the style of the whole cell (there are no end tags): <b> bold, <u>
// underlined, <link> the link colour and underlined, <big> 10 points instead
// of 8, and the text colours <red>, <green>, <black>, <gray> (the last colour
// tag wins). Tags are looked up without regard to case. A tag the table does
// not know and a tag cut off by the end of the text draw as an error word, so
// a broken cell still shows that it is broken. Text from outside (names, bank
// names, account numbers a bank reported) enters a cell only through
// ui::MarkupOutsideText. Pure functions; any thread.
#ifndef PENNARO_ACCOUNTS_KONTO_MARKUP_H_
#define PENNARO_ACCOUNTS_KONTO_MARKUP_H_

#include <string>
#include <string_view>

#include "wnd/win.h"

namespace accounts {

// Token kinds: 0 a word to draw, 1-8 the tags in the order above.
enum MarkupToken : int {
  kTokenWord = 0,
  kTokenBold = 1,
  kTokenUnderline = 2,
  kTokenLink = 3,
  kTokenBig = 4,
  kTokenRed = 5,
  kTokenGreen = 6,
  kTokenBlack = 7,
  kTokenGray = 8,
};

inline constexpr wnd::COLORREF kMarkupRed = wnd::RGB(192, 0, 0);
inline constexpr wnd::COLORREF kMarkupGreen = wnd::RGB(0, 144, 32);
inline constexpr wnd::COLORREF kMarkupGray = wnd::RGB(128, 128, 128);

// Reads one token from the front of *rest and cuts it off: a word up to the
// next "<" or blank (a blank that ends it is kept as one trailing blank), or a
// tag up to its ">". False when *rest is empty.
bool NextToken(std::string* token, std::string_view* rest, int* kind);

// What a cell draws: its words joined and the style its tags set.
struct MarkupStyle {
  std::string text;
  bool bold = false;
  bool underline = false;
  int points = 8;
  wnd::COLORREF color = 0;
};
MarkupStyle ReadMarkup(std::string_view cell, wnd::COLORREF link_color);

// The cell without the exact lower-case tags (what sorting, measuring and
// printing see); "<B>" stays.
std::string MarkupDisplayText(std::string_view cell);

}  // namespace accounts

#endif  // PENNARO_ACCOUNTS_KONTO_MARKUP_H_
