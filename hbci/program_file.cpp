#include "hbci/program_file.h"

#include "store/paths.h"

std::string ProgramFilePath(const std::string& name) { return store::GetProgramFolder() + name; }
