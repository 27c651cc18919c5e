/*
 * Seals a PIN into a binary form and opens it again, with a key that is read afresh from its file
 * rather than cached, and wiped after use. ProtectPin checks the length, reads the key or has
 * CreateKey make one when none exists, then encrypts; UnprotectPin takes the form apart in the
 * same layout and gives up when the key cannot be read. ReadKey decides whether a key file is
 * acceptable, and its error cause steers both ProtectPin and TakeRefusedKeyReport. The folder
 * override and the report flag are shared state under one mutex.
 */
#include "banking/pin_protect.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <mutex>

#include "platform/registry.h"

namespace banking {
namespace {

// First byte of a form; UnprotectPin refuses any other value, so a changed layout needs a new
// number.
constexpr unsigned char kVersion = 0x01;
constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr char kKeyFileName[] = "pin.key";

using Key = std::array<unsigned char, kKeyBytes>;

// Not recursive: PinKeyFolder locks it too, so it must not be called with the lock held.
std::mutex g_folder_mutex;
std::string g_folder_override;
bool g_refusal_reported = false;  // under g_folder_mutex

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Creates each missing folder of the path, the last with mode 0700.
bool MakeFolders(const std::string& folder) {
  // Cuts the path at each slash and at its end: "/a/b/" makes "/a", then "/a/b", and skips the
  // last part because it ends in a slash.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (part.empty() || part.back() == '/') continue;
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the result is checked to be
  // a folder.
  struct stat st {};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads the key; on failure *error says why (kFileNotFound: there is none).
bool ReadKey(const std::string& path, Key* key, platform::FileError* error) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the S_ISREG test then refuses.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    platform::SetFileErrorFromErrno(error, path);
    // A symbolic link in place of the key is refused, not missing.
    if (error->os_error == ELOOP) error->cause = platform::kFileAccessDenied;
    return false;
  }
  struct stat st {};
  // Checked on the open descriptor, so the file judged is the file read. Any group or other bit
  // refuses it: 0644 & 077 leaves 044.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
  *error = {ok ? platform::kFileInvalid : platform::kFileAccessDenied, 0, path};
  // From here a failure, be it a wrong length or a short read, keeps the cause kFileInvalid set
  // above.
  ok = ok && st.st_size == static_cast<off_t>(kKeyBytes);
  size_t got = 0;
  while (ok && got < kKeyBytes) {
    const ssize_t n = ::read(fd, key->data() + got, kKeyBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (ok) *error = {};
  else OPENSSL_cleanse(key->data(), key->size());
  return ok;
}

// Loops because write may take fewer bytes than asked; a result of 0 counts as failure, so the
// loop cannot spin.
bool WriteAll(int fd, const unsigned char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Makes a new key file unless one appears meanwhile; either way the key in
// force ends up in *key.
bool CreateKey(const std::string& folder, Key* key, platform::FileError* error) {
  if (!MakeFolders(folder)) {
    platform::SetFileErrorFromErrno(error, folder);
    return false;
  }
  const std::string path = folder + kKeyFileName;
  // The temporary file sits in the same folder because a hard link cannot cross file systems.
  std::string temp = folder + "pin.key.XXXXXX";
  const int fd = ::mkstemp(temp.data());  // mode 0600, exclusive
  if (fd < 0) {
    platform::SetFileErrorFromErrno(error, path);
    return false;
  }
  Key fresh{};
  // The bytes are synced before the link, so the final name does not appear ahead of its contents.
  bool ok = RAND_bytes(fresh.data(), static_cast<int>(fresh.size())) == 1 &&
            WriteAll(fd, fresh.data(), fresh.size()) && ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even when ok is already false.
  ok = (::close(fd) == 0) && ok;
  // link() fails when the name exists, so a key made by another process wins.
  const bool linked = ok && ::link(temp.c_str(), path.c_str()) == 0;
  if (ok && !linked) platform::SetFileErrorFromErrno(error, path);
  ::unlink(temp.c_str());
  OPENSSL_cleanse(fresh.data(), fresh.size());
  if (!ok) {
    *error = {platform::kFileHardIo, 0, path};
    return false;
  }
  if (linked) {
    // Syncing the folder makes the new name itself durable; a failure here is not reported.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  // Reads back through the final name instead of returning fresh, which yields the winner's key
  // after a lost race and puts it through the same checks.
  return ReadKey(path, key, error);
}

}  // namespace

std::string PinKeyFolder() {
  {
    std::lock_guard<std::mutex> lock(g_folder_mutex);
    if (!g_folder_override.empty()) return g_folder_override;
  }
  return platform::RegistryFolder();
}

// Callers append the file name directly, hence the added slash: "/x/cfg" becomes "/x/cfg/".
void SetPinKeyFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  g_folder_override = folder;
  if (!g_folder_override.empty() && g_folder_override.back() != '/') g_folder_override += '/';
  g_refusal_reported = false;
}

bool ProtectPin(std::string_view pin, std::string* form, platform::FileError* error) {
  platform::FileError local;
  if (error == nullptr) error = &local;
  *error = {};
  // Cleared before the first possible failure, so a false result leaves no old form behind.
  form->clear();
  const std::string folder = PinKeyFolder();
  if (folder.empty()) {
    *error = {platform::kFileBadPath, 0, kKeyFileName};
    return false;
  }
  // The overhead is 1 + 12 + 16 = 29 bytes, so a PIN of 222 bytes still fits and 223 is refused,
  // before any key is made.
  if (1 + kNonceBytes + pin.size() + kTagBytes > kMaxPinFormLength) {
    *error = {platform::kFileInvalid, 0, folder + kKeyFileName};
    return false;
  }
  Key key{};
  if (!ReadKey(folder + kKeyFileName, &key, error)) {
    // Only a missing key is made; a refused one stays as it is.
    if (error->cause != platform::kFileNotFound || !CreateKey(folder, &key, error)) return false;
  }

  std::string out(1 + kNonceBytes + pin.size() + kTagBytes, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(out.data());
  bytes[0] = kVersion;
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  // A nonce must not repeat under one GCM key, so each sealing draws a new one. The nonce length
  // has to be set before key and nonce are given; the update with a null output feeds the version
  // byte as additional data.
  bool ok = RAND_bytes(bytes + 1, kNonceBytes) == 1 && ctx &&
            EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes + 1) == 1 &&
            EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes, 1) == 1;
  if (ok && !pin.empty()) {
    ok = EVP_EncryptUpdate(ctx.get(), bytes + 1 + kNonceBytes, &len,
                           reinterpret_cast<const unsigned char*>(pin.data()), static_cast<int>(pin.size())) == 1;
  }
  // Final adds no bytes in GCM mode; it completes the tag, which can be fetched only afterwards.
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), bytes + 1 + kNonceBytes + pin.size(), &len) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, bytes + 1 + kNonceBytes + pin.size()) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) {
    *error = {platform::kFileGeneric, 0, folder + kKeyFileName};
    return false;
  }
  *form = std::move(out);
  return true;
}

bool UnprotectPin(std::string_view form, std::string* pin) {
  pin->clear();
  // The lower bound of 29 bytes also keeps the subtraction for n below from wrapping; a 35-byte
  // form gives n = 6.
  if (form.size() < 1 + kNonceBytes + kTagBytes || form.size() > kMaxPinFormLength) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(form.data());
  if (bytes[0] != kVersion) return false;
  const std::string folder = PinKeyFolder();
  Key key{};
  platform::FileError error;
  if (folder.empty() || !ReadKey(folder + kKeyFileName, &key, &error)) return false;

  const size_t n = form.size() - 1 - kNonceBytes - kTagBytes;
  std::string out(n, '\0');
  std::array<unsigned char, kTagBytes> tag{};
  // Copied out because the control call takes a non-const pointer and the form is read-only.
  for (size_t i = 0; i < kTagBytes; ++i) tag[i] = bytes[1 + kNonceBytes + n + i];
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  int len = 0;
  unsigned char scratch[16];
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), bytes + 1) == 1 &&
            EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes, 1) == 1;
  if (ok && n > 0) {
    ok = EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, bytes + 1 + kNonceBytes,
                           static_cast<int>(n)) == 1;
  }
  // The tag must be set before Final, which succeeds only if key, nonce, version byte and
  // ciphertext all match it. Until then out holds unverified text.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
       EVP_DecryptFinal_ex(ctx.get(), scratch, &len) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!ok) {
    OPENSSL_cleanse(out.data(), out.size());
    return false;
  }
  *pin = std::move(out);
  return true;
}

// Runs ReadKey only for its verdict and discards the key.
bool TakeRefusedKeyReport(platform::FileError* error) {
  const std::string folder = PinKeyFolder();
  if (folder.empty()) return false;
  Key key{};
  const bool usable = ReadKey(folder + kKeyFileName, &key, error);
  OPENSSL_cleanse(key.data(), key.size());
  if (usable || error->cause == platform::kFileNotFound) return false;
  // Testing and setting the flag under one lock gives a single caller the report.
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  if (g_refusal_reported) return false;
  g_refusal_reported = true;
  return true;
}

}  // namespace banking
