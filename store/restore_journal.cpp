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

constexpr char kHex[] = "0123456789ABCDEF";

bool Escaped(unsigned char c) { return c == '%' || c < 0x20 || c == 0x7F; }

std::string Escape(std::string_view path) {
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

// The check of the end line: a note changed anywhere before it is not whole.
std::string Crc32Text(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  std::string out;
  for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(~crc >> shift) & 0xF];
  return out;
}

std::string NoteText(const std::string& work_name, const RestorePlan& plan) {
  std::string text = std::string(kFirstLine) + "\n" + std::string(kWorkKey) + work_name + "\n";
  for (const std::string& folder : plan.folders) text += std::string(kFolderKey) + Escape(folder) + "\n";
  for (const RestorePlan::File& file : plan.files) {
    text += std::string(kFileKey) + (file.existed ? "1 " : "0 ") + Escape(file.target) + "\n";
  }
  for (const std::string& leftover : plan.leftovers) text += std::string(kLeftoverKey) + Escape(leftover) + "\n";
  return text + std::string(kEndLine) + " " + Crc32Text(text) + "\n";
}

struct Note {
  std::string work_name;
  RestorePlan plan;
  bool done = false;
};

// Whether the end line closes the text before it. Notes of earlier builds end
// with the bare line.
bool EndsNote(std::string_view line, std::string_view before) {
  if (line == kEndLine) return true;
  return line.size() == kEndLine.size() + 9 && line.starts_with(kEndLine) && line[kEndLine.size()] == ' ' &&
         line.substr(kEndLine.size() + 1) == Crc32Text(before);
}

// False for a text that is no whole note of this form: cut short anywhere
// before its end line, changed, or with anything after it but the mark (or
// the mark's write cut short).
bool ParseNote(std::string_view text, Note* note) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t cut; (cut = text.find('\n', start)) != std::string_view::npos; start = cut + 1) {
    lines.push_back(text.substr(start, cut - start));
  }
  const std::string_view unended = text.substr(start);
  size_t i = 0;
  if (lines.empty() || lines[i++] != kFirstLine) return false;
  for (size_t at = lines[0].size() + 1; i < lines.size(); at += lines[i].size() + 1, ++i) {
    const std::string_view line = lines[i];
    std::string path;
    if (line.starts_with(kEndLine)) {
      if (!EndsNote(line, text.substr(0, at)) || note->work_name.empty()) return false;
      const size_t after = lines.size() - i - 1;
      note->done = after == 1 && lines[i + 1] == kDoneLine && unended.empty();
      return note->done || (after == 0 && kDoneLine.starts_with(unended));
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
  return false;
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
      if (!platform::RenameFile(aside, target, &e)) {
        Named(target, &e);
        failed(e);
      }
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
    if (!platform::RenameFile(aside, place, &e)) {
      Named(place, &e);
      failed(e);
    }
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

namespace {

// Whether the note can be followed in the folder as it is: every part of its
// paths a real folder where something is (no link leads out of the folder),
// its work folder a real one at the top or gone, and nothing there that the
// note's state rules out.
bool Followable(const std::string& folder, const Note& note) {
  const std::string work = folder + note.work_name;
  const platform::PathKind work_kind = platform::GetPathKind(work);
  if (work_kind != platform::PathKind::kFolder && work_kind != platform::PathKind::kMissing) return false;
  auto parts_are_folders = [&](const std::string& path) {
    for (size_t cut = path.find('/'); cut != std::string::npos; cut = path.find('/', cut + 1)) {
      const platform::PathKind kind = platform::GetPathKind(folder + path.substr(0, cut));
      if (kind != platform::PathKind::kFolder && kind != platform::PathKind::kMissing) return false;
    }
    return true;
  };
  for (const std::string& made : note.plan.folders) {
    if (!parts_are_folders(made)) return false;
  }
  for (const std::string& leftover : note.plan.leftovers) {
    if (!parts_are_folders(leftover)) return false;
  }
  const bool work_there = work_kind == platform::PathKind::kFolder;
  for (size_t i = 0; i < note.plan.files.size(); ++i) {
    const RestorePlan::File& file = note.plan.files[i];
    if (!parts_are_folders(file.target)) return false;
    const bool in_place = Present(folder + file.target);
    // Done, every restored file is in its place.
    if (note.done && (!in_place || (work_there && Present(Numbered(work, 'n', i))))) return false;
    // Without its work folder a restore had either put nothing in place yet
    // or undone it all.
    if (!note.done && !work_there && !file.existed && in_place) return false;
  }
  return true;
}

constexpr std::string_view kKeptPrefix = "pennaro-wiederherstellung-";

// The number of a work folder kept aside whose note is not kept beside it:
// a keep-aside cut short between its renames, which moves the note last.
// 0 when there is none.
int KeptWithoutNote(const std::string& folder, const std::vector<platform::FolderEntry>& top) {
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind == platform::PathKind::kFile || !entry.name.starts_with(kKeptPrefix)) continue;
    const std::string_view rest = std::string_view(entry.name).substr(kKeptPrefix.size());
    const std::string_view digits = rest.substr(0, rest.find('-'));
    if (digits.empty() || digits.size() > 6 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    if (!Present(folder + std::string(kKeptPrefix) + std::string(digits) + ".txt")) return std::stoi(std::string(digits));
  }
  return 0;
}

// Renames the note and whatever is not a file at a temporary name at the top
// (a file there is a replacement's) to names of their own: the work folders
// first, so that a kill in between leaves the note to be kept aside again,
// beside the work folders already moved.
RestoreRecovery KeepAside(const std::string& folder, const std::vector<platform::FolderEntry>& top,
                          RestoreStepHook hook, RestoreNoteKept* kept) {
  RestoreNoteKept result;
  std::vector<std::string> work_names;
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind != platform::PathKind::kFile && platform::IsAtomicTempName(entry.name))
      work_names.push_back(entry.name);
  }
  const std::string base = folder + std::string(kKeptPrefix);
  auto work_place = [&](int n, size_t k) {
    return base + std::to_string(n) + (k == 0 ? "" : "-" + std::to_string(k + 1));
  };
  // The number of a keep-aside cut short, or the first free for all of them.
  int n = KeptWithoutNote(folder, top);
  for (bool free = n != 0; !free;) {
    free = !Present(base + std::to_string(++n) + ".txt");
    for (size_t k = 0; free && k < work_names.size(); ++k) free = !Present(work_place(n, k));
  }
  size_t next = 0;
  for (size_t k = 0; next < work_names.size() || Present(work_place(n, k)); ++k) {
    const std::string place = work_place(n, k);
    if (Present(place)) {
      result.work_folders.push_back(place);
      continue;
    }
    const std::string& name = work_names[next++];
    const bool moved = platform::RenameFile(folder + name, place, nullptr);
    result.work_folders.push_back(moved ? place : folder + name);
    if (hook != nullptr) hook();
  }
  const std::string note_place = base + std::to_string(n) + ".txt";
  const bool moved = platform::RenameFile(folder + kRestoreNoteName, note_place, nullptr);
  result.note = moved ? note_place : folder + kRestoreNoteName;
  platform::SyncFolder(folder, nullptr);
  if (hook != nullptr) hook();
  if (kept != nullptr) *kept = std::move(result);
  return RestoreRecovery::kKeptAside;
}

}  // namespace

RestoreRecovery RecoverRestore(const std::string& folder_in, platform::FileError* error, RestoreStepHook hook,
                               RestoreNoteKept* kept) {
  const std::string folder = folder_in.empty() || folder_in.back() == '/' ? folder_in : folder_in + "/";
  const std::string note_path = folder + kRestoreNoteName;
  // The restore makes its note as a new file; anything else at the name is
  // not its note.
  if (platform::GetPathKind(note_path) != platform::PathKind::kFile) return RestoreRecovery::kNone;
  std::vector<platform::FolderEntry> top;
  platform::ListFolder(folder, &top, nullptr);
  std::string text;
  Note note;
  if (!platform::ReadWholeFile(note_path, &text, size_t{1} << 26) || !ParseNote(text, &note) ||
      !Followable(folder, note)) {
    return KeepAside(folder, top, hook, kept);
  }
  const std::string work = folder + note.work_name;
  // Its work folder gone, beside one kept aside without its note: a keep-aside
  // cut short took it.
  if (!Present(work) && KeptWithoutNote(folder, top) != 0) return KeepAside(folder, top, hook, kept);
  if (note.done) {
    return RemoveWorkAndNote(folder, work, hook, error) ? RestoreRecovery::kCompleted : RestoreRecovery::kFailed;
  }
  return UndoPlan(folder, work, note.plan, hook, error) ? RestoreRecovery::kUndone : RestoreRecovery::kFailed;
}

}  // namespace store
