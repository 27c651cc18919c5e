/*
 * Builds the message from the inside out. Names turns a list of paths into one phrase, Told makes
 * sentences of those phrases, and KeptNoteText sets them into the box text with the folders and
 * the note's path. Each path is escaped as it is joined, so the finished pieces are inserted
 * without a second escape.
 */
#include "program/kept_note_text.h"

#include <vector>

#include "res/ids/strings.h"
#include "text/lang_string.h"
#include "ui/markup_escape.h"

namespace program {
namespace {

// "a, b, c", or the first kKeptNamesShown and how many more.
std::string Names(const std::vector<std::string>& paths) {
  std::string shown;
  for (size_t i = 0; i < paths.size() && i < kKeptNamesShown; ++i) {
    shown += (i == 0 ? "" : ", ") + ui::MarkupOutsideText(paths[i]);
  }
  // Ten paths are listed in full; eleven give the first ten and a count of 1.
  if (paths.size() <= kKeptNamesShown) return shown;
  std::string out;
  FormatLangString(&out, IDS_RESTORE_KEPT_MORE, shown, static_cast<int>(paths.size() - kKeptNamesShown));
  return out;
}

std::string Told(const store::RestoreNoteKept& kept) {
  // An unread note ends here, whatever the two lists hold.
  if (kept.reading == store::RestoreNoteReading::kNothing) return text::LangText(IDS_RESTORE_KEPT_UNREADABLE);
  std::string told;
  auto add = [&told](const std::string& sentence) { told += (told.empty() ? "" : " ") + sentence; };
  for (const auto& [id, paths] : {std::pair{IDS_RESTORE_KEPT_MISSING, &kept.missing},
                                  std::pair{IDS_RESTORE_KEPT_NOT_EARLIER, &kept.not_earlier}}) {
    if (paths->empty()) continue;
    std::string sentence;
    FormatLangString(&sentence, id, Names(*paths));
    add(sentence);
  }
  // The partial sentence follows even when both lists were empty, so a note read in part is not
  // reported as telling of no file.
  if (kept.reading == store::RestoreNoteReading::kPart) {
    add(text::LangText(IDS_RESTORE_KEPT_IN_PART));
  } else if (told.empty()) {
    add(text::LangText(IDS_RESTORE_KEPT_NOTHING_TOLD));
  }
  return told;
}

}  // namespace

std::string KeptNoteText(const store::RestoreNoteKept& kept) {
  std::string folders;
  for (const std::string& folder : kept.work_folders) {
    folders += (folders.empty() ? "" : ", ") + ui::MarkupOutsideText(folder);
  }
  if (folders.empty()) folders = text::LangText(IDS_RESTORE_NO_WORK_FOLDER);
  std::string box;
  FormatLangString(&box, IDS_RESTORE_NOTE_KEPT, Told(kept), folders, ui::MarkupOutsideText(kept.note));
  return box;
}

}  // namespace program
