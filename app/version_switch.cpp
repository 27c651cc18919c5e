#include "app/version_switch.h"

#include "platform/atomic_file.h"
#include "platform/text_case.h"
#include "res/ids/strings.h"
#include "text/lang_string.h"

namespace app {

bool HasVersionSwitch(int argc, const char* const* argv) {
  // The Windows command line is one text; join the arguments the same way.
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return platform::ToLower1252(line).find("/version") != std::string::npos;
}

bool RunVersionSwitch(const std::string& path, std::FILE* out) {
  const std::string version = text::LangText(IDS_VERSION);
  if (!platform::WriteFileAtomic(path, version)) return false;
  std::fprintf(out, "Version %s\n", version.c_str());
  std::fflush(out);
  return true;
}

}  // namespace app
