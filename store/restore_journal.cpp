#include "store/restore_journal.h"

#include <set>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/folder.h"
#include "store/paths.h"
#include "store/restore_keep_aside.h"
#include "store/restore_note.h"

namespace store {
namespace {

// A failed move names the place in the folder, not the work folder's name.
bool Named(const std::string& place, platform::FileError* error) {
  if (error != nullptr) error->path = place;
  return false;
}

bool Present(const std::string& path) { return platform::GetPathKind(path) != platform::PathKind::kMissing; }

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

std::string Numbered(const std::string& work, char kind, size_t i) { return work + "/" + WorkEntryName(kind, i); }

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
  const std::string text = RestoreNoteText(work_name, plan_);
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
  const std::string_view mark = RestoreNoteMark();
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

// The names the work folder may hold by the note: each restored file waiting
// ("n"), what was at its place where something was ("a"), each leftover ("r").
std::set<std::string> ExplainedEntries(const RestorePlan& plan) {
  std::set<std::string> names;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    names.insert(WorkEntryName('n', i));
    if (plan.files[i].existed) names.insert(WorkEntryName('a', i));
  }
  for (size_t j = 0; j < plan.leftovers.size(); ++j) names.insert(WorkEntryName('r', j));
  return names;
}

// Whether the note can be followed in the folder as it is (top its listing):
// every part of its paths a real folder where something is (no link leads out
// of the folder), its work folder a real one at the top or gone, and nothing
// there that the note or its state rules out. A restore makes one work folder
// and nothing in it but what the note names, and moves each thing one step at
// a time; so a changed byte in a note of the earlier form, without check, is
// found as often as a cheap look can find it.
bool Followable(const std::string& folder, const std::vector<platform::FolderEntry>& top, const RestoreNote& note) {
  const std::string work = folder + note.work_name;
  const platform::PathKind work_kind = platform::GetPathKind(work);
  if (work_kind != platform::PathKind::kFolder && work_kind != platform::PathKind::kMissing) return false;
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind != platform::PathKind::kFile && platform::IsAtomicTempName(entry.name) &&
        entry.name != note.work_name)
      return false;
  }
  const bool work_there = work_kind == platform::PathKind::kFolder;
  if (work_there) {
    std::vector<platform::FolderEntry> inside;
    if (!platform::ListFolder(work, &inside, nullptr)) return false;
    const std::set<std::string> explained = ExplainedEntries(note.plan);
    for (const platform::FolderEntry& entry : inside) {
      if (explained.count(entry.name) == 0) return false;
    }
  }
  for (const std::string& made : note.plan.folders) {
    if (!PartsAreFolders(folder, made)) return false;
  }
  // Before the mark every file and leftover is at one step of its way aside
  // and back (without the work folder none is aside): what was at a place is
  // there or moved aside, and moved aside only with the place empty or the
  // restored file in it and from a folder that is still there; a new file's
  // place is empty while the restored file waits.
  auto there = [&](char kind, size_t i) { return work_there && Present(Numbered(work, kind, i)); };
  auto folder_there = [&](const std::string& path) {
    const size_t cut = path.rfind('/');
    return cut == std::string::npos || platform::GetPathKind(folder + path.substr(0, cut)) == platform::PathKind::kFolder;
  };
  for (size_t j = 0; j < note.plan.leftovers.size(); ++j) {
    const std::string& leftover = note.plan.leftovers[j];
    if (!PartsAreFolders(folder, leftover)) return false;
    if (note.done) continue;
    const bool aside = there('r', j);
    if (Present(folder + leftover) == aside || (aside && !folder_there(leftover))) return false;
  }
  for (size_t i = 0; i < note.plan.files.size(); ++i) {
    const RestorePlan::File& file = note.plan.files[i];
    if (!PartsAreFolders(folder, file.target)) return false;
    const bool in_place = Present(folder + file.target);
    const bool waiting = there('n', i);
    // Done, every restored file is in its place.
    if (note.done) {
      if (!in_place || waiting) return false;
    } else if (file.existed ? in_place == (there('a', i) && waiting) || (there('a', i) && !folder_there(file.target))
                            : in_place && (waiting || !work_there)) {
      return false;
    }
  }
  return true;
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
  RestoreNote note;
  if (!platform::ReadWholeFile(note_path, &text, size_t{1} << 26) || !ParseRestoreNote(text, &note) ||
      !Followable(folder, top, note)) {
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
