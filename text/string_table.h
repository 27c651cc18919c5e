// The program's string table: every text of res/strings/*.rc, turned into
// Windows-1252 bytes when the program is built and compiled in, found by its
// number. The table is constant data; any thread may read it. Callers normally
// load texts through CLangString (text/lang_string.h), which also translates.
#ifndef PENNARO_TEXT_STRING_TABLE_H_
#define PENNARO_TEXT_STRING_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace text {

// The text of string `id` as Windows-1252 bytes, untranslated. False when the
// table has no such string; *text is then left as it was.
bool FindResourceString(uint32_t id, std::string_view* text);

}  // namespace text

namespace text::detail {

// One row of the generated table; rows are sorted by id, ids are unique.
struct StringTableEntry {
  uint32_t id;
  size_t size;
  const char* text;
};

extern const StringTableEntry kStringTable[];
extern const size_t kStringTableSize;

}  // namespace text::detail

#endif  // PENNARO_TEXT_STRING_TABLE_H_
