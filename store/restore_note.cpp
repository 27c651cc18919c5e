/*
 * Turns a restore's plan into the note's text and back. RestoreNoteText writes the lines and
 * closes them with a check over all of them; ReadLines is the reader both ways back share, and
 * gives the offset where it stopped. From there ParseRestoreNote demands a matching end line and
 * nothing but the mark after it, while ReadRestoreNoteLines keeps what was read and only grades
 * it.
 */
#include "store/restore_note.h"

#include <cstdint>

#include "platform/atomic_file.h"
#include "store/crc32.h"

namespace store {
namespace {

constexpr std::string_view kFirstLine = "Pennaro-Wiederherstellung 1";
constexpr std::string_view kWorkKey = "arbeit ";
constexpr std::string_view kFolderKey = "ordner ";
constexpr std::string_view kFileKey = "datei ";
constexpr std::string_view kLeftoverKey = "rest ";
constexpr std::string_view kEndLine = "ende";
constexpr std::string_view kMark = "fertig\n";

constexpr char kHex[] = "0123456789ABCDEF";

// A line feed in a path would end its line early, and "%" must be escaped for Unescape to tell it
// from an escape. Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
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
    // Both digits must be there: in "ab%2" the "%" is at 2, and 2 + 2 reaches the size of 4, so
    // the text is refused.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    *path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // The parts are checked after decoding, so "%2E%2E" is refused just as ".." is. An empty path
  // and a leading, trailing or doubled "/" fail by their empty part.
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
  const uint32_t crc = Crc32Update(0, bytes);
  std::string out;
  // Highest digit first and leading zeros kept, so the text always has the eight digits EndsNote
  // counts on.
  for (int shift = 28; shift >= 0; shift -= 4) out += kHex[(crc >> shift) & 0xF];
  return out;
}

// Whether the end line closes the text before it.
bool EndsNote(std::string_view line, std::string_view before) {
  if (line == kEndLine) return true;
  // The 9 is the space and the eight digits, so a check cut short fails by its length.
  return line.size() == kEndLine.size() + 9 && line.starts_with(kEndLine) && line[kEndLine.size()] == ' ' &&
         line.substr(kEndLine.size() + 1) == Crc32Text(before);
}

// One line of the plan into *note; false for a line of no such form.
bool ReadLine(std::string_view line, RestoreNote* note) {
  std::string path;
  if (line.starts_with(kWorkKey)) {
    const std::string_view name = line.substr(kWorkKey.size());
    // KeepAside appends this name to the folder's path, so a "/" in it could lead elsewhere.
    if (!platform::IsAtomicTempName(name) || name.find('/') != std::string_view::npos) return false;
    note->work_name = std::string(name);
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
  return true;
}

// Reads the whole lines after the first into *note while they are of the
// plan's form: the offset of the first line not read, npos when the first
// line is not the note's.
size_t ReadLines(std::string_view text, RestoreNote* note) {
  *note = RestoreNote();
  if (!text.starts_with(kFirstLine) || text.size() == kFirstLine.size() || text[kFirstLine.size()] != '\n')
    return std::string_view::npos;
  for (size_t at = kFirstLine.size() + 1;;) {
    const size_t cut = text.find('\n', at);
    // A line without its "\n" may be cut and is not read. A bad line ends the reading instead of
    // being skipped, because later files and leftovers would otherwise get wrong numbers and no
    // longer match their entries in the work folder.
    if (cut == std::string_view::npos || !ReadLine(text.substr(at, cut - at), note)) return at;
    at = cut + 1;
  }
}

}  // namespace

std::string RestoreNoteText(const std::string& work_name, const RestorePlan& plan) {
  std::string text = std::string(kFirstLine) + "\n" + std::string(kWorkKey) + work_name + "\n";
  for (const std::string& folder : plan.folders) text += std::string(kFolderKey) + Escape(folder) + "\n";
  for (const RestorePlan::File& file : plan.files) {
    text += std::string(kFileKey) + (file.existed ? "1 " : "0 ") + Escape(file.target) + "\n";
  }
  for (const std::string& leftover : plan.leftovers) text += std::string(kLeftoverKey) + Escape(leftover) + "\n";
  // The check covers everything up to the "\n" before the end line, the same bytes
  // ParseRestoreNote hands to EndsNote.
  return text + std::string(kEndLine) + " " + Crc32Text(text) + "\n";
}

std::string_view RestoreNoteMark() { return kMark; }

bool ParseRestoreNote(std::string_view text, RestoreNote* note) {
  const size_t at = ReadLines(text, note);
  if (at == std::string_view::npos || note->work_name.empty()) return false;
  const size_t cut = text.find('\n', at);
  if (cut == std::string_view::npos || !EndsNote(text.substr(at, cut - at), text.substr(0, at))) return false;
  const std::string_view after = text.substr(cut + 1);
  // Asks whether the mark starts with the rest, not the reverse: nothing, "fert" and the full mark
  // pass, one byte more fails.
  if (!kMark.starts_with(after)) return false;
  note->done = !after.empty();
  return true;
}

RestoreNoteReading ReadRestoreNoteLines(std::string_view text, RestoreNote* note) {
  const size_t at = ReadLines(text, note);
  if (at == std::string_view::npos) return RestoreNoteReading::kNothing;
  const size_t cut = text.find('\n', at);
  // Just the start of the end line is looked at, not its check, so kWhole does not mean that the
  // check matches.
  if (cut != std::string_view::npos && text.substr(at, cut - at).starts_with(kEndLine))
    return RestoreNoteReading::kWhole;
  const RestorePlan& plan = note->plan;
  // A work folder's name alone counts as nothing, since it explains none of the entries.
  return plan.folders.empty() && plan.files.empty() && plan.leftovers.empty() ? RestoreNoteReading::kNothing
                                                                              : RestoreNoteReading::kPart;
}

std::string WorkEntryName(char kind, size_t i) { return kind + std::to_string(i); }

}  // namespace store
