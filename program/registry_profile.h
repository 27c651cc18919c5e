// The application's registry profile as an ini file: "pennaro.ini" in the
// folder of the registry key "Dravelund" below the user's configuration folder
// ($XDG_CONFIG_HOME, default ~/.config), with the sections and values the
// registry would hold. Reads give the default when the file, section or key is
// missing or the value is no number, or when the file cannot be read; writes
// replace the file atomically and make the folder when needed, and never
// replace a file they cannot read. GUI thread only.
#ifndef PENNARO_PROGRAM_REGISTRY_PROFILE_H_
#define PENNARO_PROGRAM_REGISTRY_PROFILE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace program {

std::string ProfilePath();
int32_t GetProfileInt(std::string_view section, std::string_view key, int32_t default_value);
// False when the file cannot be read or replaced, or there is no
// configuration folder; *error (when given) then names the file and the cause.
bool WriteProfileInt(std::string_view section, std::string_view key, int32_t value,
                     platform::FileError* error = nullptr);
// A text value: the default when the file, section or key is missing or the
// value is empty. Values lose the blanks at their ends and cannot hold a line
// end (platform/ini_file.h).
std::string GetProfileString(std::string_view section, std::string_view key, const std::string& default_value);
// As WriteProfileInt.
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        platform::FileError* error = nullptr);

}  // namespace program

#endif  // PENNARO_PROGRAM_REGISTRY_PROFILE_H_
