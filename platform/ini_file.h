// IniFile is one ini file with the semantics of the Windows profile functions:
// "[section]" lines open sections, "key=value" lines hold settings, section and
// key names are compared without regard to case (Windows-1252 letters), names
// and values are trimmed of blanks and tabs when read. Nothing is cached: every
// call reads the file again, and every write replaces it.
//
// Reading accepts CR LF, LF and a lone CR as line ends and tolerates anything:
// lines without "=", a "[" without "]", keys before the first section, a last
// line without line end. Such lines are kept as they are when the file is
// rewritten; the first of two equal sections or keys is the one that counts.
// Lines are read as views into the file's bytes, so a call costs the file's
// size in memory, about twice for a write, whatever the lines hold.
// Writing puts CR LF after every line and never writes a CR, LF or NUL inside a
// value: a CR or LF becomes a blank, a NUL ends the value (as a C string would).
//
// A write replaces the file atomically: the new content goes to a temporary file
// in the same folder, is flushed and synced, and is renamed over the file, so
// the old file stays intact when anything fails (folder missing or read-only,
// disk full, existing file unreadable). Failures return false, with the file
// and the cause where the caller asks for them; nothing throws.
// Writes within the process are serialised; between processes the last writer
// wins, as with the Windows functions.
#ifndef PENNARO_PLATFORM_INI_FILE_H_
#define PENNARO_PLATFORM_INI_FILE_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace platform {

// The largest ini file read or written: a file past it is no settings file and
// counts as unreadable (Read finds nothing, Write leaves it as it is), and a
// write whose result would be past it fails.
inline constexpr size_t kMaxIniFileSize = size_t{16} << 20;

// The same rules on a file's whole text, for IniFile and for tests.
// FindIniValue: the trimmed value, or false when section or key is missing.
// SetIniValue: the new text with key=value set (every line ending in CR LF), or
// false when the section or key name cannot be written (see IniFile::Write).
bool FindIniValue(std::string_view text, std::string_view section, std::string_view key, std::string* value);
bool SetIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value,
                 std::string* out);

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }

  // The trimmed value of key in section. False when the file, the section or
  // the key is missing, the key is empty, or the file is there but cannot be
  // read; *value is then left as it was. Only in the last case *error (when
  // given) is set, to the file and the cause.
  bool Read(std::string_view section, std::string_view key, std::string* value,
            FileError* error = nullptr) const;

  // Sets key=value in section: an existing key's line is replaced in place, a
  // new key goes after the last setting of the section, a new section to the end
  // of the file, a missing file is created. False (old file untouched) when the
  // file cannot be read or replaced, the new one would pass kMaxIniFileSize, or
  // the section or key name is empty or holds a line end (or, for a key, "=",
  // or for a section "]"). *error (when given) then names the file and the
  // cause (kFileGeneric for a refused name or size).
  bool Write(std::string_view section, std::string_view key, std::string_view value, FileError* error = nullptr);

 private:
  // The file's text; false (with the cause) when it exists but cannot be read.
  // A missing file gives an empty text and true.
  bool Load(std::string* text, FileError* error) const;

  std::string path_;
};

}  // namespace platform

#endif  // PENNARO_PLATFORM_INI_FILE_H_
