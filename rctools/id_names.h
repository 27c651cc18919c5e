// The names of the resource ids, as res/ids/*.h define them, for reading the
// resource scripts at run time: the build turns the same headers into this
// table (rcids), so a name means in a script what it means in the code.
#ifndef PENNARO_RCTOOLS_ID_NAMES_H_
#define PENNARO_RCTOOLS_ID_NAMES_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace rctools {

struct IdName {
  const char* name;
  int value;
};

// The number of a name, or nothing for a name no header defines.
std::optional<int> IdValue(std::string_view name);

// Every name, sorted by name.
std::span<const IdName> IdNames();

namespace detail {
extern const IdName kIdNames[];
extern const size_t kIdNameCount;
}  // namespace detail

}  // namespace rctools

#endif  // PENNARO_RCTOOLS_ID_NAMES_H_
