// CGlobalDaten reads and writes named settings in one section ("GLOBAL") of an
// ini file: "global.ini" in the data folder, or a user's "data.ini" (a derived
// class supplies that path through GetIniPath). Integers, numbers and boolean
// arrays are stored as decimal texts, numbers with "." whatever the locale.
// Every call goes to the file at once; nothing is cached.
//
// Stored forms:
//   integer   "%d", e.g. "-12"
//   long      "%lu" of the 32-bit value: only 0..2147483647 read back unchanged
//   double    "%.2lf", e.g. "3.14"
//   bit array ceil(count / 8) bytes as decimals joined by ",", value i in bit
//             (i mod 8) of byte (i div 8), least significant first: "5,2"
//
// Failures: a missing file or key reads as the default, and so does a file that
// is there but cannot be read; the object then remembers why (ReadFailed) and
// refuses to write, so that nothing is written over settings it could not read.
// Writes report false when the file cannot be replaced; the old file then
// stays as it was. The file-error box tells a file that cannot be read at the
// first read that fails, once for the program: reads of it by other objects
// and writes that fail or are refused for it stay silent until a read of it
// succeeds again. Beyond that an object tells one failure, its first: the
// first write that failed, or its failed read when the caller asks with
// TellReadFailure (a dialog that shows why it cannot change its settings). An
// action that writes many keys through one object so shows one box for its
// file.
// Not thread-safe per object; separate objects may be used on separate threads.
#ifndef PENNARO_STORE_GLOBAL_DATEN_H_
#define PENNARO_STORE_GLOBAL_DATEN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace store {

class CGlobalDaten {
 public:
  // Values longer than this are cut when read, as the Windows read buffer did.
  static constexpr size_t kMaxValueLength = 8095;

  CGlobalDaten() = default;
  virtual ~CGlobalDaten() = default;

  // The full path of the file: the file name itself when absolute, otherwise
  // the file name in the data folder.
  virtual std::string GetIniPath();
  // The value of key, at most kMaxValueLength characters; def when missing or
  // when the file cannot be read (told as above).
  virtual std::string GetString(std::string_view key, std::string_view def);
  // Writes key=value, creating the file and the section when missing. False,
  // writing and telling nothing, after a failed read of this object.
  virtual bool WriteString(std::string_view key, std::string_view value);

  // Whether a read of this object found the file but could not read it, so
  // that its values were the defaults; *error (when given) says why.
  bool ReadFailed(platform::FileError* error = nullptr) const;
  // Shows the file-error box for a failed read, unless this object has told a
  // failure already; true when a read failed.
  bool TellReadFailure();

  void SetFile(std::string_view name, bool absolute);

  // An empty value (or missing key) gives def; else the decimal conversion
  // (leading blanks, a sign, digits; 0 without digits), kept to 32 bits.
  int32_t GetInt(std::string_view key, int32_t def);
  bool WriteInt(std::string_view key, int32_t value);
  int32_t GetLong(std::string_view key, int32_t def);
  bool WriteLong(std::string_view key, int32_t value);
  double GetDouble(std::string_view key, double def);
  bool WriteDouble(std::string_view key, double value);

  // Fills values[0..count) from the packed bytes of key; bytes the text does not
  // give are 0xFF when set_default is true, else 0.
  void GetBitArray(std::string_view key, int32_t* values, int count, bool set_default);
  bool WriteBitArray(std::string_view key, const int32_t* values, int count);

  // Settings stored scrambled: lower case, letters and digits shifted through
  // the program's own alphabet by their position.
  std::string GetScrambledString(std::string_view key, std::string_view def);
  bool WriteScrambledString(std::string_view key, std::string_view text);

  // The conversions of the stored forms, also for callers outside the store.
  static int32_t ParseInt(std::string_view text);
  static double ParseDouble(std::string_view text);
  static std::string Scramble(std::string_view text);
  static std::string Unscramble(std::string_view stored);

 protected:
  const std::string& file_name() const { return file_name_; }
  const std::string& section() const { return section_; }

 private:
  // The file-error box for the object's first failure; later ones are silent.
  void Tell(const platform::FileError& error);

  platform::FileError read_error_;
  bool told_ = false;
  bool absolute_ = false;
  std::string file_name_ = "data.ini";
  std::string section_ = "GLOBAL";
};

}  // namespace store

#endif  // PENNARO_STORE_GLOBAL_DATEN_H_
