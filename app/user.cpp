#include "app/user.h"

#include <openssl/crypto.h>

#include <cstring>

#include "app/password_hash.h"
#include "store/paths.h"

namespace app {

CUser::CUser() { CUser::Clear(); }

void CUser::Clear() {
  CDataSet::Clear();
  password_.Clear();
  rights_ = 0;
  std::memset(reserved_, 0, sizeof reserved_);
  needs_rewrite_ = false;
}

// Byte list: see user.h.
void CUser::Serialize(store::CRecordBuffer& buf) {
  const bool storing = buf.IsStoring();
  banking::FixedText<40> field = password_;
  if (storing && !IsUsed()) field.Clear();
  CDataSet::Serialize(buf);                  //  0 (53)
  buf.Bytes(field.Data(), 40);               // 53
  buf.Byte(rights_);                         // 93
  buf.Bytes(reserved_, sizeof reserved_);    // 94 (34)
  if (storing) {
    needs_rewrite_ = false;
  } else {
    password_ = field;
    needs_rewrite_ = false;
    const std::string stored = password_.Get();
    std::string hashed;
    if (IsLegacyPasswordField(stored) && MakePasswordField(stored, &hashed)) {
      password_.Set(hashed);
      needs_rewrite_ = true;
    }
    OPENSSL_cleanse(hashed.data(), hashed.size());
  }
  OPENSSL_cleanse(field.Data(), 40);
}

store::CBase* CUser::GetBase() const { return &GetUserBase(); }

bool CUser::Delete(int32_t n) {
  if (n == -1) {
    SetBelegt(0);
    return Write();
  }
  CUser other;
  if (!other.FindByNummer(n)) return false;
  other.SetBelegt(0);
  const bool ok = other.Write();
  if (ok) SetBelegt(0);
  return ok;
}

bool CUser::SetNewPassword(std::string_view password) {
  std::string field;
  if (!MakePasswordField(password, &field)) return false;
  password_.Set(field);
  return true;
}

bool CUser::CheckPassword(std::string_view typed) const { return app::CheckPassword(password_.View(), typed); }

CUserBase::CUserBase() {
  CUser prototype;
  ControlSize = kUserRecordSize;
  Init(prototype, 148, "user.dat", false, false);
  SetMemoryIndex(false);
  SetScrambled(true);
}

std::string CUserBase::GetFileName() { return store::GetDataFilePath("user.dat"); }

CUserBase& GetUserBase() {
  static CUserBase base;
  return base;
}

}  // namespace app
