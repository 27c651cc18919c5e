/*
 * Joins program folder and name directly, adding no separator between.
 */
#include "hbci/program_file.h"

#include "store/paths.h"

namespace hbci {

std::string ProgramFilePath(const std::string& name) { return store::GetProgramFolder() + name; }

}  // namespace hbci
