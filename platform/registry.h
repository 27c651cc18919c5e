// CRegistry gives programs the registry of the system they were written for:
// keys below a machine root and a user root, each key holding named string and
// 32-bit values. Here each root is one file in the configuration folder
// ($XDG_CONFIG_HOME, default ~/.config, then "dravelund/"): "user.reg" for the
// current user's root, "machine.reg" beside it for the machine's. Every call
// reads the file again and every change replaces it atomically (platform's
// atomic file), so a failed write leaves the old file and another process's
// changes are seen at once. The "Software" key of each root always exists.
//
// Key and value names are compared without regard to case (Windows-1252
// letters); a key name may hold several levels separated by "\", empty levels
// are skipped. Texts are Windows-1252 bytes and end at a NUL, as C strings do.
// A key handle of 0 stands for no key; handles are process-wide and stay valid
// until CloseKey, whatever happens to the key itself. Thread-safe.
// Failures are results (0, false, the default text); nothing throws.
#ifndef PENNARO_PLATFORM_REGISTRY_H_
#define PENNARO_PLATFORM_REGISTRY_H_

#include <cstdint>
#include <string>

namespace platform {

using HKEY = int;

class CRegistry {
 public:
  HKEY OpenMachineKey() const;
  HKEY OpenUserKey() const;
  // Creates the sub-key (and the levels above it) or opens it when it exists.
  HKEY CreateKey(HKEY parent, const std::string& name) const;
  // Opens an existing sub-key; 0 when it does not exist.
  HKEY OpenKey(HKEY parent, const std::string& name) const;
  // Deletes a sub-key without sub-keys of its own, with its values.
  bool DeleteKey(HKEY parent, const std::string& name) const;
  bool DeleteValue(HKEY key, const std::string& name) const;
  void CloseKey(HKEY key) const;
  bool SetString(HKEY key, const std::string& name, const std::string& text) const;
  bool SetDword(HKEY key, const std::string& name, uint32_t value) const;
  // The string value; the default when the key is 0, the value is missing or
  // no string, or it does not fit 2047 bytes with its terminating zero.
  std::string GetString(HKEY key, const std::string& name, const std::string& default_text) const;
};

// One string value named by a path "ROOT/key/key/...": the root is the user's
// for "HKEY_CURRENT_USER", else the machine's; empty parts are skipped. The
// empty text for a path of fewer than two parts, a key that does not exist, or
// a value that is missing, no string or longer than 4094 bytes.
std::string ReadRegistryPath(const std::string& path, const std::string& value_name);

// "$XDG_CONFIG_HOME/dravelund/" (or "~/.config/dravelund/"); empty when neither
// variable names an absolute folder.
std::string RegistryFolder();

}  // namespace platform

#endif  // PENNARO_PLATFORM_REGISTRY_H_
