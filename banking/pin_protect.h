// Protection of a stored account PIN, bound to the operating-system user.
//
// The PIN is sealed with AES-256-GCM under a random 256-bit key that lives in
// the file "pin.key" of the program's configuration folder
// ($XDG_CONFIG_HOME, default ~/.config, then "dravelund/"). The key file is made
// on the first sealing, exclusively (a finished temporary file linked into
// place, so no reader ever sees a partial key), mode 0600; a key file that is
// not a regular file of this user, is readable by others, or is not exactly 32
// bytes is refused, and never replaced: a refused key may still open the PINs
// sealed under it once it is mended. The program never holds a key of its own:
// another user, another computer or a lost key file cannot open the form.
//
// Sealed form (at most kMaxPinFormLength bytes):
//   0 version 0x01 (1) | 1 nonce (12) | 13 ciphertext (n) | 13+n tag (16)
// The version byte is authenticated as additional data.
//
// Thread rules: the functions may be called from any thread; the folder
// override is for tests, before other threads run. Failures are false results.
#ifndef PENNARO_BANKING_PIN_PROTECT_H_
#define PENNARO_BANKING_PIN_PROTECT_H_

#include <string>
#include <string_view>

#include "platform/posix_file.h"

namespace banking {

inline constexpr size_t kMaxPinFormLength = 251;

// The folder that holds the key file, with a trailing "/". An override set by
// SetPinKeyFolder wins; an empty override returns to the default.
std::string PinKeyFolder();
void SetPinKeyFolder(const std::string& folder);

// Seals the text; makes the key file when there is none. False when no key can
// be had or made, or the form would exceed kMaxPinFormLength; *error (when
// given) then names the key file and the cause.
bool ProtectPin(std::string_view pin, std::string* form, platform::FileError* error = nullptr);

// Opens a sealed form. False (and *pin empty) for a missing or refused key, a
// damaged or foreign form, or an unknown version. Never makes a key.
bool UnprotectPin(std::string_view form, std::string* pin);

// True once for a key folder (again after SetPinKeyFolder) when a key file is
// present there but refused; *error names it and the cause. A missing key file
// is no finding.
bool TakeRefusedKeyReport(platform::FileError* error);

}  // namespace banking

#endif  // PENNARO_BANKING_PIN_PROTECT_H_
