// CUser is one user of the installation: a record of "user.dat" in the data
// folder itself (CUserBase: scrambled, first free slot reused, numbers given by
// the store). Nummer is the user's number (1 the main administrator), Name the
// user's name; the password field holds one of the forms of password_hash.h.
//
// Stored form, 128 bytes:
//   0 common part (53) | 53 password field, zero-terminated (40)
//   93 rights: bit 0 administrator (1) | 94 reserved, zero (34)
//
// A password found in the clear is hashed when the record is read, and the
// record reports NeedsRewrite so the store writes the hash form back at once:
// no password stays in the clear once the file has been walked. A freed slot is
// written with its password field cleared. Plain values, one thread at a time.
#ifndef PENNARO_APP_USER_H_
#define PENNARO_APP_USER_H_

#include <cstdint>
#include <string>

#include "banking/fixed_text.h"
#include "store/base.h"
#include "store/record_buffer.h"
#include "store/data.h"

namespace app {

inline constexpr int32_t kUserRecordSize = 128;
// The main administrator's number.
inline constexpr int32_t kMainAdministrator = 1;

class CUser : public store::CDataSet {
 public:
  CUser();

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;
  int32_t NeedsRewrite() const override { return needs_rewrite_ ? 1 : 0; }
  // Frees the record (or the used record with number n), writing the whole
  // slot so that the password field is cleared with it.
  bool Delete(int32_t n = -1) override;

  // The stored field, in whichever form it is.
  std::string GetPassword() const { return password_.Get(); }
  // Stores the field as given (at most 39 characters).
  void SetPassword(std::string_view field) { password_.Set(field); }
  // Sets the password in the hash form with a fresh salt (empty: no
  // password). False when no hash could be made; the field is then unchanged.
  bool SetNewPassword(std::string_view password);
  // Whether the typed text is this user's password.
  bool CheckPassword(std::string_view typed) const;

  int32_t IsAdmin() const { return rights_ & 1; }
  void SetAdmin(int32_t admin) { rights_ = admin ? 1 : 0; }

 private:
  banking::FixedText<40> password_;
  int32_t rights_ = 0;
  unsigned char reserved_[34] = {};
  bool needs_rewrite_ = false;
};

// The record file "user.dat" shared by all users. While no user holds
// number 1 (an empty file, or one whose first save was cut), a new user gets
// it: the main administrator is always number 1. Otherwise a new user's
// number is the store's next one, passed over while anything lies at the
// name of that number's folder but an empty folder (a file, a link, a folder
// that holds anything or cannot be listed, as a user of a later time leaves
// after the restore of an older backup): a user above the main administrator
// never takes over another's files, and the number and the folder agree.
class CUserBase : public store::CBase {
 public:
  CUserBase();
  std::string GetFileName() override;
  int32_t GetNextNumbers(int32_t& nummer, int32_t& ext, int32_t& slot) override;
};

CUserBase& GetUserBase();

}  // namespace app

#endif  // PENNARO_APP_USER_H_
