// CSplitString cuts a text at a separator into parts, empty parts included:
// "a,,b" at "," gives "a", "", "b"; the empty text gives one empty part. It owns
// copies of the parts; the count always equals the number of parts of the last
// split. A plain value; not shared between threads.
#ifndef PENNARO_STORE_SPLIT_STRING_H_
#define PENNARO_STORE_SPLIT_STRING_H_

#include <string>
#include <string_view>
#include <vector>

namespace store {

class CSplitString {
 public:
  CSplitString() = default;
  CSplitString(std::string_view text, std::string_view separator) { Split(text, separator); }

  // Drops the previous parts and cuts the text at every occurrence of the
  // separator, searching on after each one found. An empty separator cannot cut
  // anything: the whole text becomes the one part. Returns the count.
  int Split(std::string_view text, std::string_view separator);

  // Cuts at the three characters '"', c, '"'; then the first part loses its
  // leading and the last part its trailing double quotes, so a line of quoted
  // fields "a";"b";"c" gives a, b and c.
  int SplitQuotedFields(std::string_view text, char c);

  // Cuts at each c outside double quotes (with Split's empty parts); then every
  // part loses its leading and trailing double quotes.
  int SplitQuoted(std::string_view text, char c);

  int GetCount() const { return static_cast<int>(parts_.size()); }

  // A copy of the part, or the empty text for an index outside 0..count-1.
  std::string GetAt(int index) const;

  // The index of the first part equal to the text, or -1.
  int IndexOf(std::string_view text) const;

  // The first position of c at or after start that lies outside double quotes,
  // or -1. start is moved into 0..length-1; the quote state begins outside at
  // start, and each '"' toggles it.
  static int FindUnquoted(std::string_view text, int start, char c);

 private:
  std::vector<std::string> parts_;
};

}  // namespace store

#endif  // PENNARO_STORE_SPLIT_STRING_H_
