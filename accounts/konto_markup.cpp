/*
 * Turns the markup of one cell into a text and a single style. ReadMarkup calls NextToken until it
 * returns false; each call cuts one token off the front of the view, words are joined and tags
 * change the style. MarkupDisplayText takes a separate path and erases tag literals from a copy,
 * so a tag that ReadMarkup turns into an error word keeps its raw spelling there.
 */
#include "accounts/konto_markup.h"

#include <array>

#include "platform/text_case.h"

namespace accounts {

namespace {

// The index of a tag is its MarkupToken value, so table and enum must keep the same order. Entry 0
// only holds the place of kTokenWord, and the search starts at 1.
constexpr std::array<std::string_view, 9> kTags = {"",       "<b>",   "<u>",     "<link>", "<big>",
                                                   "<red>", "<green>", "<black>", "<gray>"};

}  // namespace

bool NextToken(std::string* token, std::string_view* rest, int* kind) {
  *kind = kTokenWord;
  token->clear();
  if (rest->empty()) return false;
  size_t end = rest->find_first_of("< ");
  if (end == std::string_view::npos) end = rest->size();
  token->assign(rest->substr(0, end));
  size_t used = end;
  // The blank goes into the word so that joined words keep their spacing: "ab cd" yields "ab " and
  // then "cd".
  if (end < rest->size() && (*rest)[end] == ' ') {
    token->push_back(' ');
    ++used;
  }
  if (!token->empty()) {
    rest->remove_prefix(used);
    return true;
  }
  // An empty token here means that the rest starts with "<"; a leading blank would have come back
  // as a word.
  const size_t close = rest->find('>');
  if (close == std::string_view::npos) {
    *token = "(error: missing endtag)";
    *rest = {};
    return true;
  }
  const std::string_view tag = rest->substr(0, close + 1);
  rest->remove_prefix(close + 1);
  for (int i = 1; i < int(kTags.size()); ++i) {
    if (platform::EqualsNoCase(tag, kTags[size_t(i)])) {
      token->assign(tag);
      *kind = i;
      return true;
    }
  }
  *token = "(error: unknown token \"" + std::string(tag) + "\")";
  return true;
}

MarkupStyle ReadMarkup(std::string_view cell, wnd::COLORREF link_color) {
  MarkupStyle style;
  std::string token;
  int kind = 0;
  while (NextToken(&token, &cell, &kind)) {
    switch (kind) {
      case kTokenWord: style.text += token; break;
      case kTokenBold: style.bold = true; break;
      case kTokenUnderline: style.underline = true; break;
      case kTokenLink:
        style.color = link_color;
        style.underline = true;
        break;
      case kTokenBig: style.points = 10; break;
      case kTokenRed: style.color = kMarkupRed; break;
      case kTokenGreen: style.color = kMarkupGreen; break;
      case kTokenBlack: style.color = 0; break;
      case kTokenGray: style.color = kMarkupGray; break;
    }
  }
  return style;
}

std::string MarkupDisplayText(std::string_view cell) {
  std::string text(cell);
  for (std::string_view tag : {"<big>", "<b>", "<link>", "<u>", "<red>", "<green>", "<black>", "<gray>"}) {
    // The search resumes at the same position because the erase has moved the following text
    // there.
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
  }
  return text;
}

}  // namespace accounts
