/*
 * Builds and checks the password field of a user record. Making a field draws a salt, runs Digest
 * over the folded password and joins mark, salt and digest; checking cuts the salt out of the
 * stored field, runs the same Digest on the typed text and compares. Both paths must share Digest,
 * since any difference between them would reject correct passwords.
 */
#include "app/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdint>

#include "platform/base64.h"
#include "platform/text_case.h"

namespace app {
namespace {

// Must match kPasswordDigestLength: 176 bits at 6 per character round up to 30.
constexpr size_t kDigestBytes = 22;  // 176 bits, 30 Base64 characters

bool Digest(std::string_view salt, std::string_view password, std::string* out) {
  const std::string folded = platform::ToUpper1252(password);
  unsigned char key[kDigestBytes];
  if (PKCS5_PBKDF2_HMAC(folded.data(), static_cast<int>(folded.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                        kPasswordIterations, EVP_sha256(), sizeof key, key) != 1) {
    return false;
  }
  const bool ok = platform::Base64Encode(std::string_view(reinterpret_cast<const char*>(key), sizeof key), false, 0, out);
  // A plain memset just before the return could be optimised away; this call is not.
  OPENSSL_cleanse(key, sizeof key);
  return ok;
}

}  // namespace

// The field is also empty after a failure, which reads as "no password", so callers must check the
// result before storing it.
bool MakePasswordFieldWithSalt(std::string_view password, std::string_view salt, std::string* field) {
  field->clear();
  if (password.empty()) return true;
  std::string digest;
  if (salt.size() != kPasswordSaltLength || !Digest(salt, password, &digest)) return false;
  *field = std::string(1, kPasswordHashMark) + std::string(salt) + digest;
  return true;
}

bool MakePasswordField(std::string_view password, std::string* field) {
  field->clear();
  if (password.empty()) return true;
  unsigned char random[kPasswordSaltLength];
  if (RAND_bytes(random, sizeof random) != 1) return false;
  std::string salt;
  for (unsigned char b : random) salt.push_back(platform::kBase64Alphabet[b & 63]);  // 256 is a multiple of 64: no bias
  return MakePasswordFieldWithSalt(password, salt, field);
}

// A digest cut short still counts as the hash form, so CheckPassword rejects it by length instead
// of comparing it as clear text.
bool IsHashedPasswordField(std::string_view field) {
  return field.size() > 1 + kPasswordSaltLength && field[0] == kPasswordHashMark;
}

bool IsLegacyPasswordField(std::string_view field) {
  return !field.empty() && !IsHashedPasswordField(field);
}

bool CheckPassword(std::string_view field, std::string_view typed) {
  if (field.empty()) return typed.empty();
  if (!IsHashedPasswordField(field)) return platform::EqualsNoCase(field, typed);
  const std::string_view salt = field.substr(1, kPasswordSaltLength);
  const std::string_view stored = field.substr(1 + kPasswordSaltLength);
  std::string digest;
  // The lengths must agree first, because CRYPTO_memcmp reads digest.size() bytes from both sides.
  if (!Digest(salt, typed, &digest) || digest.size() != stored.size()) return false;
  return CRYPTO_memcmp(digest.data(), stored.data(), digest.size()) == 0;
}

}  // namespace app
