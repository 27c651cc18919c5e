// Text inside the program is std::string of Windows-1252 bytes: record fields,
// settings, the string table, bank messages and exports. These functions convert
// at the edges, where text meets UTF-8 (source literals, Qt, the terminal).
// Every one of the 256 bytes round-trips: the five bytes that Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 code points of the same
// value. Thread-safe; nothing allocates except the returned strings.
#ifndef PENNARO_PLATFORM_CP1252_H_
#define PENNARO_PLATFORM_CP1252_H_

#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point, or -1 when the code page has none.
int UnicodeToCp1252(char32_t code_point);

std::string Cp1252ToUtf8(std::string_view text);

// Decodes the UTF-8 sequence at text[*i] (*i below text.size()) and moves *i
// past it. A malformed sequence gives -1: a byte that cannot start one is
// passed by itself, a sequence cut short by the end or by a byte that does not
// continue it is passed up to that byte. Overlong forms are not refused.
long DecodeUtf8(std::string_view text, size_t* i);

// Characters the code page lacks, and malformed UTF-8 sequences, become '?'.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace platform

#endif  // PENNARO_PLATFORM_CP1252_H_
