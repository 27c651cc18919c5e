/*
 * Looks up resource ids by binary search in the generated name table, which therefore has to stay
 * sorted by name in byte order.
 */
#include "rctools/id_names.h"

#include <algorithm>

namespace rctools {

std::span<const IdName> IdNames() { return {detail::kIdNames, detail::kIdNameCount}; }

std::optional<int> IdValue(std::string_view name) {
  const std::span<const IdName> names = IdNames();
  const auto it = std::lower_bound(names.begin(), names.end(), name,
                                   [](const IdName& n, std::string_view key) { return std::string_view(n.name) < key; });
  // The search yields the first name not below the key, which may be a different one.
  if (it == names.end() || std::string_view(it->name) != name) return std::nullopt;
  return it->value;
}

}  // namespace rctools
