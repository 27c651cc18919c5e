#include "app/user_folder_check.h"

#include <string>

#include "app/current_user.h"
#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "app/umsatz.h"
#include "app/user_global_daten.h"
#include "banking/bank_daten.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "platform/folder.h"
#include "store/user_file_path.h"

namespace app {
namespace {

// A file at path as the program opens it: missing or a regular file; a
// folder, link, FIFO or device is refused as its open would refuse it.
bool UsableFileAt(const std::string& path, platform::FileError* error) {
  const platform::PathKind kind = platform::GetPathKind(path);
  if (kind == platform::PathKind::kMissing || kind == platform::PathKind::kFile) return true;
  *error = {platform::kFileAccessDenied, 0, path};
  return false;
}

}  // namespace

bool CheckUserFolder(platform::FileError* error) {
  platform::FileError local;
  if (error == nullptr) error = &local;
  const std::string folder = GetUserFolder(CurrentUser(-1));
  if (!platform::IsFolder(folder)) {
    *error = {platform::kFileBadPath, 0, folder};
    return false;
  }
  if (!platform::CanWriteInto(folder, error)) return false;
  CUserGlobalDaten settings;
  const std::string files[] = {
      banking::GetBankKontoBase().GetFileName(),   banking::GetBankDatenBase().GetFileName(),
      banking::GetZahlungBase().GetFileName(),     banking::GetSammelZahlungBase().GetFileName(),
      GetUmsatzBase().GetFileName(),               GetRegelBase().GetFileName(),
      settings.GetIniPath(),                       store::GetUserFilePath(CGruppenTabelle::kFileName),
  };
  for (const std::string& path : files) {
    if (!UsableFileAt(path, error)) return false;
  }
  return true;
}

}  // namespace app
