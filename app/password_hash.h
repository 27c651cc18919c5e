// The stored form of a user password in the 40-byte password field of a user
// record. Three forms exist:
//   empty                      no password;
//   0x01 salt(8) digest(30)    the hash form: salt and digest are printable
//                              (Base64 alphabet), the digest is PBKDF2-HMAC-SHA256
//                              of the case-folded password under the salt, with
//                              kPasswordIterations rounds, 22 bytes in unpadded
//                              Base64;
//   anything else              a password written in the clear by older records.
// Case is folded with the Windows-1252 table of platform/text_case.h before hashing, so
// passwords compare without regard to letter case. Digests are compared in
// constant time. Thread-safe. Failures (no random bytes, no digest) are results,
// never exceptions.
#ifndef PENNARO_APP_PASSWORD_HASH_H_
#define PENNARO_APP_PASSWORD_HASH_H_

#include <string>
#include <string_view>

namespace app {

// Part of the stored format: changing it makes every stored hash unreadable.
inline constexpr int kPasswordIterations = 600000;
inline constexpr char kPasswordHashMark = '\x01';
inline constexpr size_t kPasswordSaltLength = 8;
inline constexpr size_t kPasswordDigestLength = 30;

// Builds the field for a password: empty for an empty password, else the hash
// form with a fresh salt from the system's secure random source. False when no
// random bytes or digest could be had; *field is then empty.
bool MakePasswordField(std::string_view password, std::string* field);

// The hash form with a given salt (8 printable characters); for tests and for
// checking. False when the digest cannot be computed.
bool MakePasswordFieldWithSalt(std::string_view password, std::string_view salt, std::string* field);

bool IsHashedPasswordField(std::string_view field);

// A field that is neither empty nor the hash form: a password kept in the clear.
bool IsLegacyPasswordField(std::string_view field);

// Whether the typed text is the password the field holds: an empty field
// matches only an empty text; the hash form matches when the digest agrees; a
// legacy field matches when both texts are equal without regard to case.
bool CheckPassword(std::string_view field, std::string_view typed);

}  // namespace app

#endif  // PENNARO_APP_PASSWORD_HASH_H_
