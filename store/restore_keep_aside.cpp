/*
 * Gives a restore's note and the work folders at the folder's top numbered names of their own,
 * after sorting the note's own work folder by the paths the note tells. KeepAside drives the rest:
 * it reads the note, sorts, picks a number, renames the work folders, compares the folder with
 * what was set aside, and renames the note last. No progress is recorded; a later call infers it
 * from the names present, so the order of the renames and the form of the names belong together.
 */
#include "store/restore_keep_aside.h"

#include <cstring>
#include <set>
#include <string_view>

#include "platform/atomic_file.h"
#include "store/paths.h"
#include "store/restore_note.h"

namespace store {
namespace {

constexpr std::string_view kKeptPrefix = "pennaro-wiederherstellung-";
constexpr std::string_view kEarlier = "vorher";
constexpr std::string_view kRestored = "sicherung";

bool Present(const std::string& path) { return platform::GetPathKind(path) != platform::PathKind::kMissing; }

void Stepped(RestoreStepHook hook) {
  if (hook != nullptr) hook();
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Moves entry of the work folder to below/path in it, making the folders on
// the way; *changed gets each folder changed.
void SortEntry(const std::string& work, const std::string& entry, std::string_view below, const std::string& path,
               RestoreStepHook hook, std::set<std::string>* changed) {
  const std::string from = work + "/" + entry;
  if (!Present(from)) return;
  const std::string relative = std::string(below) + "/" + path;
  // Visits each "/" of the path, so the last part is never made a folder:
  // "vorher/000001/umsatz.dat" is cut at 6 and 13, which checks "vorher" and then "vorher/000001".
  for (size_t cut = relative.find('/'); cut != std::string::npos; cut = relative.find('/', cut + 1)) {
    const std::string part = work + "/" + relative.substr(0, cut);
    const platform::PathKind kind = platform::GetPathKind(part);
    if (kind == platform::PathKind::kFolder) continue;
    if (kind != platform::PathKind::kMissing || !platform::MakeFolder(part, nullptr)) return;
    changed->insert(ParentOf(part));
    Stepped(hook);
  }
  const std::string to = work + "/" + relative;
  // A POSIX rename replaces an existing file without a word, so the place is checked first; a
  // taken one leaves the entry under its short name.
  if (Present(to) || !platform::RenameFile(from, to, nullptr)) return;
  // The rename changes two folders, the one the entry left and the one it came to, and both need
  // the sync at the end of SortWorkFolder.
  changed->insert(work);
  changed->insert(ParentOf(to));
  Stepped(hook);
}

// Every entry the note's lines explain under its own path, then lasting.
void SortWorkFolder(const std::string& work, const RestorePlan& plan, RestoreStepHook hook) {
  std::set<std::string> changed;
  // The position of a file in the plan is the number in its entries' names, so plan.files must
  // keep the order of the note's lines. An absent entry is skipped, as after an earlier call that
  // already sorted it.
  for (size_t i = 0; i < plan.files.size(); ++i) {
    SortEntry(work, WorkEntryName('a', i), kEarlier, plan.files[i].target, hook, &changed);
    SortEntry(work, WorkEntryName('n', i), kRestored, plan.files[i].target, hook, &changed);
  }
  for (size_t j = 0; j < plan.leftovers.size(); ++j) {
    SortEntry(work, WorkEntryName('r', j), kEarlier, plan.leftovers[j], hook, &changed);
  }
  for (const std::string& folder : changed) platform::SyncFolder(folder, nullptr);
}

// Whether both are regular files of the same bytes.
bool SameBytes(const std::string& a, const std::string& b) {
  uint64_t size = 0;
  uint64_t other_size = 0;
  if (platform::GetPathKind(a, &size) != platform::PathKind::kFile ||
      platform::GetPathKind(b, &other_size) != platform::PathKind::kFile || size != other_size)
    return false;
  platform::PosixFile first;
  platform::PosixFile second;
  if (!first.Open(a, platform::PosixFile::Mode::kRead, nullptr) ||
      !second.Open(b, platform::PosixFile::Mode::kRead, nullptr))
    return false;
  std::string block(size_t{1} << 16, '\0');
  std::string other_block(block.size(), '\0');
  for (uint64_t at = 0; at < size;) {
    size_t got = 0;
    size_t other_got = 0;
    // Only the bytes read are compared, so a shorter last block is fine. Reads of different length
    // count as a difference, and a read of nothing before the end returns, as the loop would
    // otherwise stay at the same offset forever.
    if (!first.ReadAt(at, block.data(), block.size(), &got, nullptr) ||
        !second.ReadAt(at, other_block.data(), other_block.size(), &other_got, nullptr) || got != other_got ||
        got == 0 || std::memcmp(block.data(), other_block.data(), got) != 0)
      return false;
    at += got;
  }
  return true;
}

// What the note's lines tell of the folder; work is where its own work folder
// lies now, empty when nowhere. A path that leads through anything but
// folders tells nothing of the folder.
void TellWhatTheNoteSays(const std::string& folder, const std::string& work, const RestorePlan& plan,
                         RestoreNoteKept* kept) {
  std::set<std::string> missing;
  std::set<std::string> not_earlier;
  // The earlier state's copy of file i, sorted or not yet.
  auto earlier_copy = [&](size_t i) {
    if (work.empty()) return std::string();
    // The unsorted name comes first: SortEntry leaves "a<i>" there when its place under "vorher/"
    // is taken, and what lies at that place is then something else.
    for (const std::string& at :
         {work + "/" + WorkEntryName('a', i), work + "/" + std::string(kEarlier) + "/" + plan.files[i].target}) {
      if (Present(at)) return at;
    }
    return std::string();
  };
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const RestorePlan::File& file = plan.files[i];
    if (!PartsAreFolders(folder, file.target)) continue;
    const std::string place = folder + file.target;
    if (!Present(place)) {
      if (file.existed) missing.insert(file.target);
      continue;
    }
    const std::string copy = earlier_copy(i);
    // A file where the note tells of none before is not the earlier one, nor is one that differs
    // from the copy set aside. With something there before and no copy found, nothing shows a
    // change, so the path goes into neither list.
    if (!file.existed || (!copy.empty() && !SameBytes(place, copy))) not_earlier.insert(file.target);
  }
  for (const std::string& leftover : plan.leftovers) {
    if (PartsAreFolders(folder, leftover) && !Present(folder + leftover)) missing.insert(leftover);
  }
  kept->missing.assign(missing.begin(), missing.end());
  kept->not_earlier.assign(not_earlier.begin(), not_earlier.end());
}

}  // namespace

bool PartsAreFolders(const std::string& folder, const std::string& path) {
  for (size_t cut = path.find('/'); cut != std::string::npos; cut = path.find('/', cut + 1)) {
    const platform::PathKind kind = platform::GetPathKind(folder + path.substr(0, cut));
    if (kind != platform::PathKind::kFolder && kind != platform::PathKind::kMissing) return false;
  }
  return true;
}

int KeptWithoutNote(const std::string& folder, const std::vector<platform::FolderEntry>& top) {
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind == platform::PathKind::kFile || !entry.name.starts_with(kKeptPrefix)) continue;
    const std::string_view rest = std::string_view(entry.name).substr(kKeptPrefix.size());
    const std::string_view digits = rest.substr(0, rest.find('-'));
    // At most six digits keep std::stoi within int. A leading zero is refused because
    // std::to_string writes none, which also keeps 0 free to mean that nothing was found. "3-2"
    // and "3" both give 3.
    if (digits.empty() || digits.size() > 6 || digits.front() == '0' ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    if (!Present(folder + std::string(kKeptPrefix) + std::string(digits) + ".txt")) return std::stoi(std::string(digits));
  }
  return 0;
}

// The note's own work folder goes to "pennaro-wiederherstellung-N", the
// others to "-N-2", "-N-3", ... in name order (from "-N" when the note names
// none), so that a keep-aside cut short finds the own one again. The work
// folders move first, so that a kill in between leaves the note to be kept
// aside again, beside the work folders already moved.
RestoreRecovery KeepAside(const std::string& folder, const std::vector<platform::FolderEntry>& top,
                          RestoreStepHook hook, RestoreNoteKept* kept) {
  RestoreNoteKept result;
  std::string text;
  RestoreNote note;
  // When the read fails, the note stays empty: no work folder counts as its own, nothing is
  // sorted, and all of them are moved as others.
  if (platform::ReadWholeFile(folder + kRestoreNoteName, &text, size_t{1} << 26))
    result.reading = ReadRestoreNoteLines(text, &note);
  const std::string& own = note.work_name;
  platform::PathKind own_kind = platform::PathKind::kMissing;
  std::vector<std::string> others;
  for (const platform::FolderEntry& entry : top) {
    if (entry.kind == platform::PathKind::kFile || !platform::IsAtomicTempName(entry.name)) continue;
    if (entry.name == own) {
      own_kind = entry.kind;
    } else {
      others.push_back(entry.name);
    }
  }
  // Anything but a real folder at the note's own name is moved below like the rest, but never
  // entered.
  if (own_kind == platform::PathKind::kFolder) SortWorkFolder(folder + own, note.plan, hook);

  const size_t first_other = own.empty() ? 0 : 1;
  const std::string base = folder + std::string(kKeptPrefix);
  auto work_place = [&](int n, size_t k) {
    return base + std::to_string(n) + (k == 0 ? "" : "-" + std::to_string(k + 1));
  };
  // The number of a keep-aside cut short, or the first free for all of them.
  int n = KeptWithoutNote(folder, top);
  // A number found above is used again without a search. Otherwise the count starts at 1 and takes
  // the first number whose note name and work places are all free: with an own folder and two
  // others, "-1.txt", "-1", "-1-2" and "-1-3" must all be missing.
  for (bool free = n != 0; !free;) {
    free = !Present(base + std::to_string(++n) + ".txt");
    for (size_t k = 0; free && k < first_other + others.size(); ++k) free = !Present(work_place(n, k));
  }
  auto move = [&](const std::string& name, const std::string& place) {
    const bool moved = !Present(place) && platform::RenameFile(folder + name, place, nullptr);
    // A failed move is told with the old path, so the list names where each folder really lies.
    result.work_folders.push_back(moved ? place : folder + name);
    Stepped(hook);
  };
  if (own_kind != platform::PathKind::kMissing) {
    move(own, work_place(n, 0));
  } else if (!own.empty() && Present(work_place(n, 0))) {
    result.work_folders.push_back(work_place(n, 0));
  }
  size_t next = 0;
  // Counts places, not folders: a place filled by an earlier call is listed and passed over
  // without using up one of the others. With "-4-2" taken and one folder left, that folder goes to
  // "-4-3", and the loop ends at the missing "-4-4". A failed move still uses up its folder, so
  // the loop cannot hang on it.
  for (size_t k = first_other; next < others.size() || Present(work_place(n, k)); ++k) {
    const std::string place = work_place(n, k);
    if (Present(place)) {
      result.work_folders.push_back(place);
      continue;
    }
    move(others[next++], place);
  }

  std::string own_now;
  if (!own.empty()) {
    // The second path serves when the rename failed. The comparison needs the folder's present
    // place, so it comes after the moves.
    for (const std::string& at : {work_place(n, 0), folder + own}) {
      if (own_now.empty() && platform::GetPathKind(at) == platform::PathKind::kFolder) own_now = at;
    }
  }
  TellWhatTheNoteSays(folder, own_now, note.plan, &result);
  const std::string note_place = base + std::to_string(n) + ".txt";
  // No check for a taken name is needed here: both ways of picking n found this name missing.
  const bool moved = platform::RenameFile(folder + kRestoreNoteName, note_place, nullptr);
  result.note = moved ? note_place : folder + kRestoreNoteName;
  // The renames of the work folders and of the note all change this one folder, so one sync covers
  // them.
  platform::SyncFolder(folder, nullptr);
  Stepped(hook);
  if (kept != nullptr) *kept = std::move(result);
  return RestoreRecovery::kKeptAside;
}

}  // namespace store
