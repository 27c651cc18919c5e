// Where the online client's files lie: "fints_institute.csv" and
// "protokoll.txt" are in the program folder.
#ifndef PENNARO_HBCI_PROGRAM_FILE_H_
#define PENNARO_HBCI_PROGRAM_FILE_H_

#include <string>

namespace hbci {

// The path of a file of that name in the program folder.
std::string ProgramFilePath(const std::string& name);

}  // namespace hbci

#endif  // PENNARO_HBCI_PROGRAM_FILE_H_
