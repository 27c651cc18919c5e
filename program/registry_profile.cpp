/*
 * Keeps settings as text in one ini file: the integer calls convert to and from decimal and go
 * through the string calls, which work out the path anew each time and hold no state.
 */
#include "program/registry_profile.h"

#include <charconv>

#include <sys/stat.h>

#include "platform/ini_file.h"
#include "platform/registry.h"

namespace program {

namespace {

// The configuration folder above the key's folder: "~/.config/" of
// "~/.config/dravelund/".
std::string ParentOf(std::string folder) {
  // Needs a non-empty folder ending in a slash; that slash goes first, or rfind would find it and
  // return the folder itself.
  folder.pop_back();
  return folder.substr(0, folder.rfind('/') + 1);
}

}  // namespace

std::string ProfilePath() {
  const std::string folder = platform::RegistryFolder();
  return folder.empty() ? std::string() : folder + "pennaro.ini";
}

int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t default_value) {
  const std::string text = GetProfileString(section, key, "");
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first non-digit, so "12px" gives 12, while empty text, a leading blank or
  // plus sign, or a number beyond 32 bits gives the default.
  if (ec != std::errc() || end == text.data()) return default_value;
  return value;
}

bool WriteProfileInt(std::string_view section, std::string_view key, int32_t value, platform::FileError* error) {
  return WriteProfileString(section, key, std::to_string(value), error);
}

std::string GetProfileString(std::string_view section, std::string_view key, const std::string& default_value) {
  std::string text;
  if (!platform::IniFile(ProfilePath()).Read(section, key, &text)) return default_value;
  return text;
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        platform::FileError* error) {
  const std::string folder = platform::RegistryFolder();
  // Checked before ParentOf, whose pop_back is undefined on an empty string.
  if (folder.empty()) {
    if (error) *error = {platform::kFileBadPath, 0, "pennaro.ini"};
    return false;
  }
  ::mkdir(ParentOf(folder).c_str(), 0700);
  ::mkdir(folder.c_str(), 0700);
  return platform::IniFile(ProfilePath()).Write(section, key, value, error);
}

}  // namespace program
