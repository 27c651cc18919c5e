#include "app/user.h"

#include <openssl/crypto.h>

#include <cstring>
#include <vector>

#include "app/current_user.h"
#include "app/password_hash.h"
#include "platform/folder.h"
#include "store/paths.h"

namespace app {

namespace {

// A folder that cannot be listed may hold files too. Anything else at the
// name is no folder to take over; making the folder reports it.
bool UserFolderHoldsAnything(int32_t user) {
  const std::string folder = GetUserFolder(user);
  if (!platform::IsFolder(folder)) return false;
  std::vector<platform::FolderEntry> entries;
  platform::FileError error;
  return !platform::ListFolder(folder, &entries, &error) || !entries.empty();
}

}  // namespace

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

int32_t CUserBase::GetNextNumbers(int32_t& nummer, int32_t& ext, int32_t& slot) {
  const int32_t result = store::CBase::GetNextNumbers(nummer, ext, slot);
  if (result < 0) return result;
  // The main administrator is number 1 whatever its folder holds.
  while (nummer > 1 && nummer < store::kFirstUnnumbered && UserFolderHoldsAnything(nummer)) ++nummer;
  return result;
}

CUserBase& GetUserBase() {
  static CUserBase base;
  return base;
}

}  // namespace app
