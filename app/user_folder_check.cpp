#include "app/user_folder_check.h"

#include <string>

#include "app/current_user.h"
#include "app/gruppen_tabelle.h"
#include "app/regel.h"
#include "app/umsatz.h"
#include "app/user.h"
#include "app/user_global_daten.h"
#include "app/users.h"
#include "banking/bank_daten.h"
#include "banking/bank_konto.h"
#include "banking/sammel_zahlung.h"
#include "banking/zahlung.h"
#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "store/user_file_path.h"

namespace app {
namespace {

// A file at path as the program opens it: missing, or a regular file this
// process may read and write. A folder, link, FIFO or device is refused as its
// open would refuse it; a settings file (replaced whole) also when read-only,
// as its replacement would refuse it.
bool UsableFileAt(const std::string& path, bool replaced_whole, platform::FileError* error) {
  const platform::PathKind kind = platform::GetPathKind(path);
  if (kind == platform::PathKind::kMissing) return true;
  if (kind != platform::PathKind::kFile) {
    *error = {platform::kFileAccessDenied, 0, path};
    return false;
  }
  return platform::CanReadAndWrite(path, error) && (!replaced_whole || platform::CanReplace(path, error));
}

// The item files of the collective orders, by the names their orders give
// them; a missing "sammel.dat" has none (and is not made here).
bool UsableItemFiles(platform::FileError* error) {
  if (platform::GetPathKind(banking::GetSammelZahlungBase().GetFileName()) != platform::PathKind::kFile) return true;
  banking::CSammelZahlung order;
  bool usable = true;
  while (order.Iterate()) {
    if (usable && !UsableFileAt(order.GetItemFilePath(), true, error)) {
      usable = false;
      order.StopIteration();
    }
  }
  return usable;
}

}  // namespace

bool CheckDataFolderFiles(platform::FileError* error) {
  platform::FileError local;
  if (error == nullptr) error = &local;
  return UsableFileAt(GetUserBase().GetFileName(), false, error) && UsableFileAt(GlobalIniPath(), true, error);
}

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
  const std::string records[] = {
      banking::GetBankKontoBase().GetFileName(),   banking::GetBankDatenBase().GetFileName(),
      banking::GetZahlungBase().GetFileName(),     banking::GetSammelZahlungBase().GetFileName(),
      GetUmsatzBase().GetFileName(),               GetRegelBase().GetFileName(),
  };
  for (const std::string& path : records) {
    if (!UsableFileAt(path, false, error)) return false;
  }
  for (const std::string& path : {settings.GetIniPath(), store::GetUserFilePath(CGruppenTabelle::kFileName)}) {
    if (!UsableFileAt(path, true, error)) return false;
  }
  return UsableItemFiles(error);
}

}  // namespace app
