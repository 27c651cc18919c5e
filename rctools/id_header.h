// The reader of the id headers in res/ids/, shared by the build tools that
// resolve names (rcids, rcstrings). A header holds, line by line: blanks,
// "//" comments, preprocessor lines ("#ifndef", "#define" of an include guard,
// "#include", "#endif"), and definitions "inline constexpr int NAME = NUMBER;" with an
// optional "//" comment after them. NUMBER is decimal, -1..65535. A name
// defined twice (in one header or across headers, with the same number or
// another) and any other line are errors naming file and line.
#ifndef PENNARO_RCTOOLS_ID_HEADER_H_
#define PENNARO_RCTOOLS_ID_HEADER_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rctools {

struct IdDefinition {
  int value = 0;
  std::string file;
  int line = 0;
};

using IdDefinitions = std::map<std::string, IdDefinition, std::less<>>;

// Adds the definitions of one header to *names; on an error writes
// "file:line: error: what" to *error and returns false.
bool ReadIdHeader(const std::string& file, std::string_view text, IdDefinitions* names, std::string* error);

// Reads the header files in order into *names; false with the message of the
// first failure (also a file that cannot be read).
bool ReadIdHeaderFiles(const std::vector<std::string>& files, IdDefinitions* names, std::string* error);

}  // namespace rctools

#endif  // PENNARO_RCTOOLS_ID_HEADER_H_
