/*
 * Decides by pure text comparison, without touching the disk, whether a relative path names a file
 * of the program. The path is split at its first "/": without one, the list of top files decides,
 * otherwise folder and name must both fit.
 */
#include "store/program_files.h"

#include <algorithm>

#include "store/number_text.h"

namespace store {

bool IsUserFolderName(std::string_view name) { return name.size() == 6 && AllDigits(name); }

bool IsOrderItemFileName(std::string_view name) {
  constexpr std::string_view kHead = "sz";
  constexpr std::string_view kTail = ".dat";
  // The shortest match has 2 + 6 + 4 = 12 characters, as in "sz000001.dat".
  if (name.size() < kHead.size() + 6 + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail)) return false;
  return AllDigits(name.substr(kHead.size(), name.size() - kHead.size() - kTail.size()));
}

bool IsProgramDataFile(std::string_view relative) {
  const size_t slash = relative.find('/');
  if (slash == std::string_view::npos) {
    return std::find(kProgramTopFiles.begin(), kProgramTopFiles.end(), relative) != kProgramTopFiles.end();
  }
  const std::string_view folder = relative.substr(0, slash);
  const std::string_view name = relative.substr(slash + 1);
  // A second "/" means a deeper folder, which is refused.
  if (!IsUserFolderName(folder) || name.find('/') != std::string_view::npos) return false;
  return IsOrderItemFileName(name) ||
         std::find(kProgramUserFiles.begin(), kProgramUserFiles.end(), name) != kProgramUserFiles.end();
}

}  // namespace store
