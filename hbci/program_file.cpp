#include "hbci/program_file.h"

// The program folder is the process's working directory (the start script
// makes it so).
std::string ProgramFilePath(const std::string& name) { return name; }
