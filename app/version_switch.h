// The build's version switch: "pennaro /version" writes the version number
// (string IDS_VERSION, "203") as the whole content of the version file in the build
// folder and prints "Version 203"; no window is made and the program ends. When
// the file cannot be created (its folder is missing) nothing is written and
// nothing is printed. Called once at start-up, on the main thread.
#ifndef PENNARO_APP_VERSION_SWITCH_H_
#define PENNARO_APP_VERSION_SWITCH_H_

#include <cstdio>
#include <string>

namespace app {

// True when the command line, in lower case, holds "/version" anywhere: also
// "/VERSION" and an option text that merely contains it.
bool HasVersionSwitch(int argc, const char* const* argv);

// Writes the version file at path and prints the line to out. False when the
// file could not be written; then nothing was printed.
bool RunVersionSwitch(const std::string& path, std::FILE* out);

}  // namespace app

#endif  // PENNARO_APP_VERSION_SWITCH_H_
