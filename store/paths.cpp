/*
 * Builds the program's paths from one folder string that a mutex guards, and holds two atomic
 * switches that need no lock. The path getters go through GetProgramFolder, which fills the string
 * on demand, so a later SetProgramFolder shows in the next path asked for.
 */
#include "store/paths.h"

#include <atomic>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "platform/printf_format.h"
#include "res/ids/strings.h"
#include "store/number_text.h"
#include "text/lang_string.h"

namespace store {
namespace {

std::mutex g_folder_mutex;
std::string g_program_folder;  // guarded by g_folder_mutex
std::atomic<int> g_style_level{1};
std::atomic<int> g_library_option{1};

std::string WithSeparator(std::string_view path) {
  std::string folder(path);
  // The empty test comes first because back() needs a character; an empty path thus becomes "/".
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

}  // namespace

std::string GetProgramFolder() {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  // Empty means not known yet. WithSeparator never returns an empty text, so one successful getcwd
  // ends the asking.
  if (g_program_folder.empty()) {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) != nullptr) g_program_folder = WithSeparator(buf.data());
  }
  return g_program_folder;
}

void SetProgramFolder(std::string_view path) {
  std::lock_guard<std::mutex> lock(g_folder_mutex);
  g_program_folder = WithSeparator(path);
}

std::string GetDataFilePath(std::string_view name) {
  return GetProgramFolder() + "daten/" + std::string(name);
}

std::string GetPictureFilePath(std::string_view name) {
  return GetProgramFolder() + "bilder/" + std::string(name);
}

std::string GetManualPath() {
  static constexpr const char* kSuffix[] = {"", "_nl", "_com", "_fr", "_es", "_it"};
  const int language = CurrentLanguage(-1);
  // The range check guards the array index; a language outside 1 to 5 gets no suffix.
  const char* suffix = language >= 1 && language <= 5 ? kSuffix[language] : "";
  return GetProgramFolder() + "handbuch" + suffix + "/index.htm";
}

int GetVersionNumber() {
  static const int number = [] {
    return static_cast<int>(ParseLeadingInt(text::LangText(IDS_VERSION), INT32_MIN, INT32_MAX, Overflow::kClamp));
  }();
  return number;
}

std::string GetVersionText() { return FormatVersionText(GetVersionNumber()); }

std::string FormatVersionText(int version) {
  std::string text = platform::FormatPrintf("%03d", version);
  // At least three characters are there, so a digit stands before the point: 5 gives "005", then
  // "0.05".
  text.insert(text.size() - 2, ".");
  return text;
}

int UiStyleLevel(int level) {
  if (level > 0) g_style_level.store(level);
  return g_style_level.load();
}

int LibraryOption(int value) {
  if (value >= 0) g_library_option.store(value);
  return g_library_option.load();
}

}  // namespace store
