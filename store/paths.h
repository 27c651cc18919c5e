// Where the program finds its files, and the few program-wide switches every
// layer reads. The program folder is the current directory at its first use
// (not the folder of the executable) and ends in "/"; every file of the program
// lies below it: the data folder "daten/", the pictures "bilder/", the manual.
// The version number comes from string IDS_VERSION of the string table.
//
// Threads: every function may be called from any thread; the program folder is
// fixed under a lock by the first call that needs it and then no longer follows
// the current directory. Nothing fails: a current directory that cannot be read
// leaves the folder empty (paths are then relative) and is asked again next time.
#ifndef PENNARO_STORE_PATHS_H_
#define PENNARO_STORE_PATHS_H_

#include <string>
#include <string_view>

namespace store {

// The program folder with its trailing "/" (or "\" where one was given).
std::string GetProgramFolder();

// Makes path the program folder, appending "/" unless it ends in "/" or "\".
void SetProgramFolder(std::string_view path);

// The program folder + "daten/" + name; with an empty name the data folder.
std::string GetDataFilePath(std::string_view name);

// The file in the data folder that a running program holds it by
// (app/data_folder.h); no backup carries it and a restore refuses it.
inline constexpr char kDataFolderLockName[] = "pennaro.lck";

// The note of a restore under way in the data folder (store/restore_journal.h);
// no backup carries it and a restore refuses it.
inline constexpr char kRestoreNoteName[] = "pennaro.rst";

// The program folder + "bilder/" + name.
std::string GetPictureFilePath(std::string_view name);

// The manual's first page: the program folder + "handbuch" + the suffix of the
// current language (1 "_nl", 2 "_com", 3 "_fr", 4 "_es", 5 "_it", else none) +
// "/index.htm". Opening it is the window layer's part.
std::string GetManualPath();

// The version number: the integer value of string IDS_VERSION ("203"), read once.
int GetVersionNumber();

// The version number as "%03d" with "." before the last two digits: 2.03.
std::string GetVersionText();
std::string FormatVersionText(int version);

// The look of the library: a level above 0 becomes the new level; returns the
// current level (read it with 0). 1 until start-up sets 2.
int UiStyleLevel(int level);

// The control conversion switch of dialogs: a value of 0 or more becomes the
// new value; returns the current value (read it with -1). Initially 1.
int LibraryOption(int value);

// The Windows version tests of the design; this system counts as newer than XP.
constexpr bool IsVistaOrNewer() { return true; }
constexpr bool IsWindowsXP() { return false; }

}  // namespace store

#endif  // PENNARO_STORE_PATHS_H_
