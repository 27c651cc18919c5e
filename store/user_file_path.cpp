#include "store/user_file_path.h"

#include <atomic>

#include "store/paths.h"

namespace store {
namespace {

std::atomic<CurrentUserHook>& Hook() {
  static std::atomic<CurrentUserHook> hook{nullptr};
  return hook;
}

// "%06ld": at least six digits, a minus sign in front of a negative number.
std::string SixDigits(int32_t n) {
  const int64_t v = n;
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size() - (v < 0 ? 1 : 0), '0');
  return v < 0 ? "-" + digits : digits;
}

}  // namespace

void SetCurrentUserHook(CurrentUserHook hook) { Hook().store(hook); }

std::string GetUserFilePath(const std::string& name) {
  const CurrentUserHook hook = Hook().load();
  return GetDataFilePath(SixDigits(hook ? hook() : 0) + "/" + name);
}

}  // namespace store
