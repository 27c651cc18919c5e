#include "program/registry_profile.h"

#include <charconv>
#include <cstdlib>

#include <sys/stat.h>

#include "platform/ini_file.h"

namespace program {

namespace {

std::string ConfigFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : ".") + "/.config";
}

std::string KeyFolder() { return ConfigFolder() + "/dravelund"; }

}  // namespace

std::string ProfilePath() { return KeyFolder() + "/pennaro.ini"; }

int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t default_value) {
  std::string text;
  if (!platform::IniFile(ProfilePath()).Read(section, key, &text)) return default_value;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return default_value;
  return value;
}

bool WriteProfileInt(std::string_view section, std::string_view key, int32_t value) {
  ::mkdir(ConfigFolder().c_str(), 0700);
  ::mkdir(KeyFolder().c_str(), 0700);
  return platform::IniFile(ProfilePath()).Write(section, key, std::to_string(value));
}

}  // namespace program
