// The application's registry profile as an ini file: "pennaro.ini" in the
// folder of the registry key "Dravelund" below the user's configuration folder
// ($XDG_CONFIG_HOME, default ~/.config), with the sections and values the
// registry would hold. Reads give the default when the file, section or key is
// missing or the value is no number; writes replace the file atomically and
// make the folder when needed. GUI thread only.
#ifndef PENNARO_PROGRAM_REGISTRY_PROFILE_H_
#define PENNARO_PROGRAM_REGISTRY_PROFILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace program {

std::string ProfilePath();
int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t default_value);
bool WriteProfileInt(std::string_view section, std::string_view key, int32_t value);
// A text value: the default when the file, section or key is missing or the
// value is empty. Values lose the blanks at their ends and cannot hold a line
// end (platform/ini_file.h).
std::string GetProfileString(std::string_view section, std::string_view key, const std::string& default_value);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);

}  // namespace program

#endif  // PENNARO_PROGRAM_REGISTRY_PROFILE_H_
