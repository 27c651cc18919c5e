#include "store/restore_journal.h"

#include <set>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "store/paths.h"

namespace store {
namespace {

constexpr std::string_view kFirstLine = "Pennaro-Wiederherstellung 1";
constexpr std::string_view kWorkKey = "arbeit ";
constexpr std::string_view kFolderKey = "ordner ";
constexpr std::string_view kFileKey = "datei ";
constexpr std::string_view kLeftoverKey = "rest ";
constexpr std::string_view kEndLine = "ende";
constexpr std::string_view kDoneLine = "fertig";

bool Escaped(unsigned char c) { return c == '%' || c < 0x20 || c == 0x7F; }

std::string Escape(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (!Escaped(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A path below the folder: parts that are neither empty nor "." or "..", so
// that a note can lead nowhere outside it.
bool Unescape(std::string_view text, std::string* path) {
  path->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *path += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    *path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  size_t start = 0;
  for (;;) {
    const size_t cut = path->find('/', start);
    const std::string_view part =
        std::string_view(*path).substr(start, cut == std::string::npos ? std::string::npos : cut - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (cut == std::string::npos) return true;
    start = cut + 1;
  }
}

std::string NoteText(const std::string& work_name, const RestorePlan& plan) {
  std::string text = std::string(kFirstLine) + "\n" + std::string(kWorkKey) + work_name + "\n";
  for (const std::string& folder : plan.folders) text += std::string(kFolderKey) + Escape(folder) + "\n";
  for (const RestorePlan::File& file : plan.files) {
    text += std::string(kFileKey) + (file.existed ? "1 " : "0 ") + Escape(file.target) + "\n";
  }
  for (const std::string& leftover : plan.leftovers) text += std::string(kLeftoverKey) + Escape(leftover) + "\n";
  return text + std::string(kEndLine) + "\n";
}

struct Note {
  std::string work_name;
  RestorePlan plan;
  bool whole = false;  // its plan was written to the end
  bool done = false;
};

// False for a text that is no note of this form. A note cut short in its
// writing (no "ende" line) is whole = false.
bool ParseNote(std::string_view text, Note* note) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t cut; (cut = text.find('\n', start)) != std::string_view::npos; start = cut + 1) {
    lines.push_back(text.substr(start, cut - start));
  }
  // A last line without its line feed was cut short and is not read.
  size_t i = 0;
  if (lines.empty()) return true;
  if (lines[i++] != kFirstLine) return false;
  for (; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    std::string path;
    if (line == kEndLine) {
      note->whole = true;
      note->done = i + 1 < lines.size() && lines[i + 1] == kDoneLine;
      return !note->work_name.empty();
    }
    if (line.starts_with(kWorkKey)) {
      note->work_name = std::string(line.substr(kWorkKey.size()));
      if (!platform::IsAtomicTempName(note->work_name) || note->work_name.find('/') != std::string::npos)
        return false;
    } else if (line.starts_with(kFolderKey) && Unescape(line.substr(kFolderKey.size()), &path)) {
      note->plan.folders.push_back(path);
    } else if (line.starts_with(kFileKey) && line.size() > kFileKey.size() + 2 &&
               (line[kFileKey.size()] == '0' || line[kFileKey.size()] == '1') && line[kFileKey.size() + 1] == ' ' &&
               Unescape(line.substr(kFileKey.size() + 2), &path)) {
      note->plan.files.push_back({path, line[kFileKey.size()] == '1'});
    } else if (line.starts_with(kLeftoverKey) && Unescape(line.substr(kLeftoverKey.size()), &path)) {
      note->plan.leftovers.push_back(path);
    } else {
      return false;
    }
  }
  return true;
}

// A failed move names the place in the folder, not the work folder's name.
bool Named(const std::string& place, platform::FileError* error) {
  if (error != nullptr) error->path = place;
  return false;
}

bool Present(const std::string& path) { return platform::GetPathKind(path) != platform::PathKind::kMissing; }

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string Numbered(const std::string& work, char kind, size_t i) { return work + "/" + kind + std::to_string(i); }

// The work folder's contents and the note: the last of a restore, whether it
// was undone or done.
bool RemoveWorkAndNote(const std::string& folder, const std::string& work, RestoreStepHook hook,
                       platform::FileError* error) {
  if (Present(work) && !platform::RemoveTree(work, error)) return false;
  if (hook != nullptr) hook();
  if (!platform::RemoveFile(folder + kRestoreNoteName, error) || !platform::SyncFolder(folder, error)) return false;
  if (hook != nullptr) hook();
  return true;
}

// Puts back what is present of a restore in any state before its mark.
// Goes on after a failure, so as much as can be is in place; the note stays
// then for the next try, which finds the rest by what is present.
bool UndoPlan(const std::string& folder, const std::string& work, const RestorePlan& plan, RestoreStepHook hook,
              platform::FileError* error) {
  bool ok = true;
  auto failed = [&](const platform::FileError& e) {
    if (ok && error != nullptr) *error = e;
    ok = false;
  };
  std::set<std::string> touched;
  for (size_t i = plan.files.size(); i-- > 0;) {
    const std::string target = folder + plan.files[i].target;
    const std::string aside = Numbered(work, 'a', i);
    platform::FileError e;
    if (Present(aside)) {
      // What was there comes back, over the restored file if that is in place.
      if (!platform::RenameFile(aside, target, &e)) failed(e);
    } else if (!plan.files[i].existed && !Present(Numbered(work, 'n', i)) && Present(target)) {
      // The restored file took the place of nothing.
      if (!platform::RemoveFile(target, &e)) failed(e);
    } else {
      continue;
    }
    touched.insert(ParentOf(target));
    if (hook != nullptr) hook();
  }
  for (size_t j = plan.leftovers.size(); j-- > 0;) {
    const std::string aside = Numbered(work, 'r', j);
    if (!Present(aside)) continue;
    const std::string place = folder + plan.leftovers[j];
    platform::FileError e;
    if (!platform::RenameFile(aside, place, &e)) failed(e);
    touched.insert(ParentOf(place));
    if (hook != nullptr) hook();
  }
  for (auto it = plan.folders.rbegin(); it != plan.folders.rend(); ++it) {
    const std::string made = folder + *it;
    if (platform::GetPathKind(made) != platform::PathKind::kFolder) continue;
    platform::FileError e;
    if (!platform::RemoveFolder(made, &e)) failed(e);
    touched.insert(ParentOf(made));
    if (hook != nullptr) hook();
  }
  if (!ok) return false;
  for (const std::string& changed : touched) {
    platform::FileError e;
    // A folder the restore made is gone again.
    if (Present(changed) && !platform::SyncFolder(changed, &e)) failed(e);
  }
  return ok && RemoveWorkAndNote(folder, work, hook, error);
}

}  // namespace

RestoreJournal::RestoreJournal(std::string folder, RestoreStepHook hook) : folder_(std::move(folder)), hook_(hook) {}

RestoreJournal::~RestoreJournal() {
  if (open_) Undo(nullptr);
}

void RestoreJournal::Step() const {
  if (hook_ != nullptr) hook_();
}

bool RestoreJournal::Begin(const RestorePlan& plan, platform::FileError* error) {
  plan_ = plan;
  const std::string work_name = platform::NewShortTempName();
  work_ = folder_ + work_name;
  const std::string note_path = folder_ + kRestoreNoteName;
  const std::string text = NoteText(work_name, plan_);
  platform::PosixFile note;
  if (!note.Open(note_path, platform::PosixFile::Mode::kCreateNew, error)) return false;
  if (!note.WriteAt(0, text.data(), text.size(), error) || !note.Sync(error)) {
    note.Close();
    platform::RemoveFile(note_path, nullptr);
    return false;
  }
  note.Close();
  open_ = true;
  if (!platform::SyncFolder(folder_, error)) {
    Undo(nullptr);
    return false;
  }
  Step();
  if (!platform::MakeFolder(work_, error)) {
    Undo(nullptr);
    return false;
  }
  Step();
  return true;
}

std::string RestoreJournal::StagedPath(size_t i) const { return Numbered(work_, 'n', i); }

void RestoreJournal::Staged() { Step(); }

bool RestoreJournal::PutInPlace(platform::FileError* error) {
  // The staged files' names must last before anything moves.
  if (!platform::SyncFolder(work_, error)) return false;
  std::set<std::string> touched;
  for (size_t j = 0; j < plan_.leftovers.size(); ++j) {
    const std::string place = folder_ + plan_.leftovers[j];
    if (!platform::RenameFile(place, Numbered(work_, 'r', j), error)) return Named(place, error);
    touched.insert(ParentOf(place));
    Step();
  }
  for (const std::string& folder : plan_.folders) {
    if (!platform::MakeFolder(folder_ + folder, error)) return false;
    touched.insert(ParentOf(folder_ + folder));
    Step();
  }
  for (size_t i = 0; i < plan_.files.size(); ++i) {
    const std::string target = folder_ + plan_.files[i].target;
    if (plan_.files[i].existed) {
      // Lasting before the restored file takes the place, so that a power cut
      // never leaves it there with the old one lost.
      if (!platform::RenameFile(target, Numbered(work_, 'a', i), error) ||
          !platform::SyncFolder(ParentOf(target), error)) {
        return Named(target, error);
      }
      Step();
    }
    if (!platform::RenameFile(StagedPath(i), target, error)) return Named(target, error);
    touched.insert(ParentOf(target));
    Step();
  }
  touched.insert(work_);
  for (const std::string& changed : touched) {
    if (!platform::SyncFolder(changed, error)) return false;
  }
  platform::PosixFile note;
  const std::string note_path = folder_ + kRestoreNoteName;
  uint64_t size = 0;
  const std::string mark = std::string(kDoneLine) + "\n";
  if (!note.Open(note_path, platform::PosixFile::Mode::kReadWrite, error) || !note.Size(&size, error) ||
      !note.WriteAt(size, mark.data(), mark.size(), error)) {
    return false;
  }
  // Every file is in place and lasting, so with the mark or without it the
  // next start finds one whole state. Undoing now instead would leave a mark
  // that may yet reach the disk, and a start after an undo cut short would
  // then finish it over the files put back.
  note.Sync(nullptr);
  open_ = false;
  Step();
  return true;
}

bool RestoreJournal::Finish(platform::FileError* error) { return RemoveWorkAndNote(folder_, work_, hook_, error); }

bool RestoreJournal::Undo(platform::FileError* error) {
  open_ = false;
  return UndoPlan(folder_, work_, plan_, hook_, error);
}

RestoreRecovery RecoverRestore(const std::string& folder_in, platform::FileError* error, RestoreStepHook hook) {
  const std::string folder = folder_in.empty() || folder_in.back() == '/' ? folder_in : folder_in + "/";
  const std::string note_path = folder + kRestoreNoteName;
  // The restore makes its note as a new file; anything else at the name is
  // not its note.
  if (platform::GetPathKind(note_path) != platform::PathKind::kFile) return RestoreRecovery::kNone;
  std::string text;
  if (!platform::ReadWholeFile(note_path, &text, size_t{1} << 26)) {
    if (error != nullptr) *error = {platform::kFileGeneric, 0, note_path};
    return RestoreRecovery::kFailed;
  }
  Note note;
  if (!ParseNote(text, &note)) {
    if (error != nullptr) *error = {platform::kFileGeneric, 0, note_path};
    return RestoreRecovery::kFailed;
  }
  if (!note.whole) {
    // Written first and cut short: nothing else was changed.
    if (!platform::RemoveFile(note_path, error) || !platform::SyncFolder(folder, error)) {
      return RestoreRecovery::kFailed;
    }
    return RestoreRecovery::kUndone;
  }
  const std::string work = folder + note.work_name;
  if (note.done) {
    return RemoveWorkAndNote(folder, work, hook, error) ? RestoreRecovery::kCompleted : RestoreRecovery::kFailed;
  }
  return UndoPlan(folder, work, note.plan, hook, error) ? RestoreRecovery::kUndone : RestoreRecovery::kFailed;
}

}  // namespace store
