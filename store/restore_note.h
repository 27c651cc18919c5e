// The text of a restore's note (store/restore_journal.h): written once by the
// restore, marked done, and read back by the start. Lines end with "\n":
//   Pennaro-Wiederherstellung 1
//   arbeit <the work folder's name at the folder's top>
//   ordner <folder the restore makes>        one each, outer ones first
//   datei <0|1> <restored file's place>      1: something was there
//   rest <leftover>                          one each
//   ende <CRC-32 of all before this line, 8 hex digits>
//   fertig                                   once every file is in place
// Paths are relative to the folder, "/" between parts; "%", control bytes and
// DEL are written as "%" and two hex digits. Notes of earlier builds end with
// a bare "ende". In the work folder restored file i waits as "n<i>", what was
// at its place lies as "a<i>", and leftover j as "r<j>".
// Pure functions; any thread.
#ifndef PENNARO_STORE_RESTORE_NOTE_H_
#define PENNARO_STORE_RESTORE_NOTE_H_

#include <string>
#include <string_view>

#include "store/restore_journal.h"

namespace store {

struct RestoreNote {
  std::string work_name;
  RestorePlan plan;
  bool done = false;
};

std::string RestoreNoteText(const std::string& work_name, const RestorePlan& plan);

// The mark that closes a note once done.
std::string_view RestoreNoteMark();

// False for a text that is no whole note: cut short before its end line,
// changed before it, without a work folder, or with anything after it but the
// mark. A mark cut short counts as the mark: it is written only once every
// file is in place, so the restore had all its files there.
bool ParseRestoreNote(std::string_view text, RestoreNote* note);

// What can be read of any text at the note's name, damaged or cut: the lines
// of the note's form in order, up to its end line or the first that is not of
// that form (none when the first line is not the note's), into *note
// (work_name empty when that line was not read; done stays false).
RestoreNoteReading ReadRestoreNoteLines(std::string_view text, RestoreNote* note);

// The name in the work folder of restored file i ('n'), of what was at its
// place ('a') or of leftover i ('r').
std::string WorkEntryName(char kind, size_t i);

}  // namespace store

#endif  // PENNARO_STORE_RESTORE_NOTE_H_
