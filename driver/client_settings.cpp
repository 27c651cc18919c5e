/*
 * Keeps one settings value for the whole process, built on first use and guarded by a mutex; it
 * goes in and out as a whole copy made under the lock.
 */
#include "driver/client_settings.h"

#include <mutex>

namespace driver {
namespace {

struct Shared {
  std::mutex mutex;
  CHbciClientSettings settings;
};

Shared& State() {
  static Shared s;
  return s;
}

}  // namespace

CHbciClientSettings GetOnlineClientSettings() {
  std::lock_guard<std::mutex> lock(State().mutex);
  return State().settings;
}

void SetOnlineClientSettings(const CHbciClientSettings& settings) {
  std::lock_guard<std::mutex> lock(State().mutex);
  State().settings = settings;
}

void ResetOnlineClientSettings() { SetOnlineClientSettings(CHbciClientSettings{}); }

}  // namespace driver
