// The files the program itself writes in its data folder, named in this one
// place. A restore removes of what the backup lacks only these and the users'
// folders made of nothing else; every other file in the data folder is the
// user's (a copy of a backup, an export, a desktop's or a viewer's file) and
// stays as it is.
//
// At the top: the users ("user.dat") and the last user ("global.ini"). In each
// user's folder, named by the user's number in six digits: the record files,
// the settings ("data.ini"), the categories ("gruppen.txt") and each
// collective order's item file ("sz", the order's number in at least six
// digits, ".dat"). The names are those the program writes, in lower case; a
// name at another place is not the program's. The program keeps no log in the
// data folder, and its lock file (kDataFolderLockName) is no data.
#ifndef PENNARO_STORE_PROGRAM_FILES_H_
#define PENNARO_STORE_PROGRAM_FILES_H_

#include <array>
#include <string_view>

namespace store {

inline constexpr std::array<std::string_view, 2> kProgramTopFiles = {"user.dat", "global.ini"};
inline constexpr std::array<std::string_view, 8> kProgramUserFiles = {
    "bankkont.dat", "empfaenger.dat", "zahlung.dat", "sammel.dat",
    "umsatz.dat",   "regeln.dat",     "data.ini",    "gruppen.txt"};

// A user's folder: six digits.
bool IsUserFolderName(std::string_view name);

// A collective order's item file: "sz", six or more digits, ".dat".
bool IsOrderItemFileName(std::string_view name);

// Whether the file at relative (below the data folder, "/" between the parts)
// is one the program writes there.
bool IsProgramDataFile(std::string_view relative);

}  // namespace store

#endif  // PENNARO_STORE_PROGRAM_FILES_H_
