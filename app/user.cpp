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

// A user's number is free while nothing lies at the name of its folder, or
// an empty folder does. A file, a link, anything else, a folder that holds
// anything and one that cannot be listed (it may hold files) take it.
bool UserFolderNameTaken(int32_t user) {
  const std::string folder = GetUserFolder(user);
  switch (platform::GetPathKind(folder)) {
    case platform::PathKind::kMissing:
      return false;
    case platform::PathKind::kFolder: {
      std::vector<platform::FolderEntry> entries;
      platform::FileError error;
      return !platform::ListFolder(folder, &entries, &error) || !entries.empty();
    }
    default:
      return true;
  }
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
  // Number 1 is the main administrator's, whatever its folder holds: a file
  // without a user gives it, also one whose free slots carry numbers (a first
  // save cut before its used flag leaves number 1 in a free slot).
  store::CData main_administrator;
  if (FindByNummer(kMainAdministrator, main_administrator)) {
    while (nummer < store::kFirstUnnumbered && UserFolderNameTaken(nummer)) ++nummer;
  } else {
    if (FindFailed()) return -1;
    nummer = kMainAdministrator;
  }
  return result;
}

CUserBase& GetUserBase() {
  static CUserBase base;
  return base;
}

}  // namespace app
