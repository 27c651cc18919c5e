#include "hbci/protocol_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>

#include "hbci/hbci_text.h"
#include "hbci/hbci_variable.h"
#include "store/datum.h"
#include "hbci/program_file.h"
#include "store/uhrzeit.h"

namespace {

using Emit = std::function<void(std::string_view)>;

std::mutex g_path_mutex;
std::string g_path_override;

// What the entries since the last head block (or new log) have added, and
// whether the rest of them is being left out.
std::mutex g_allowance_mutex;
size_t g_used = 0;
bool g_cut = false;

void RestartAllowance() {
  std::lock_guard<std::mutex> lock(g_allowance_mutex);
  g_used = 0;
  g_cut = false;
}

// "\n" becomes CR LF, as the file is a text file of the Windows design.
std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

// The block that stands where the rest of a dialog's entries is left out.
std::string CutNote() {
  return ToCrLf("\n\nPROTOKOLL GEK\xDCRZT\n--------------------\nWeitere Eintr\xE4ge dieses Dialogs (\xFC" "ber " +
                hbci::FormatInt(hbci::kProtocolDialogBytes >> 20) + " MB) fehlen.\n");
}

int OpenOnce(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The log open for appending, or -1. A link at its name is not followed, and
// only a plain file of one name is written: a FIFO, device or folder there,
// or a file that is also another file's name, is left alone. Only the file
// this open makes gets its mode (the log holds bank data); a log that was
// there keeps its own.
int OpenLog(const std::string& path) {
  int fd = OpenOnce(path, O_CREAT | O_EXCL);
  const bool made = fd >= 0;
  if (!made && errno == EEXIST) fd = OpenOnce(path, 0);
  if (fd < 0) return -1;
  struct stat st = {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || (made && ::fchmod(fd, 0600) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Writes one entry under an exclusive lock: fill gets a function that writes a
// piece. The entry is lost when the file cannot be opened or is held by
// someone else. Pieces past the dialog's allowance are left out: the part that
// fits is written, then the note, then nothing until the allowance restarts.
void AppendEntry(const std::function<void(const Emit&)>& fill) {
  std::lock_guard<std::mutex> allowance(g_allowance_mutex);
  if (g_cut) return;
  const int fd = OpenLog(hbci::ProtocolPath());
  if (fd < 0) return;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    bool failed = false;
    auto write_all = [fd, &failed](std::string_view bytes) {
      size_t done = 0;
      while (!failed && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) failed = true;
        if (n > 0) done += static_cast<size_t>(n);
      }
    };
    fill([&write_all](std::string_view bytes) {
      if (g_cut) return;
      const size_t room = hbci::kProtocolDialogBytes - g_used;
      write_all(bytes.substr(0, room));
      g_used += std::min(bytes.size(), room);
      if (bytes.size() <= room) return;
      write_all(CutNote());
      g_cut = true;
    });
  }
  ::close(fd);
}

void AppendToLog(std::string_view bytes) {
  AppendEntry([bytes](const Emit& write) { write(bytes); });
}

// How much of a message is masked and written at a time: an answer of many
// megabytes is never copied whole for its log entry.
constexpr size_t kPieceBytes = size_t{1} << 20;

// The printable form of masked bytes, with the line end after every "'".
void EmitPrintable(std::string_view masked, std::string_view eol, std::string& out, const Emit& emit) {
  out.clear();
  for (char c : masked) {
    const unsigned char b = static_cast<unsigned char>(c);
    out.push_back(b < 32 || b > 127 ? '.' : c);
    if (c == '\'') out.append(eol);
  }
  emit(out);
}

// The masked message text in pieces: first every escaped form of the PIN, then
// every plain PIN in what that left, each replaced by as many 'P' as it has
// characters, left to right without overlaps, as two whole-text replacements
// would do. Pieces carry the PIN's length less one beyond their end, so that a
// PIN across a boundary is found.
void EmitMasked(std::string_view bytes, std::string_view pin, std::string_view eol, const Emit& emit) {
  std::string escaped;
  if (!pin.empty()) {
    CHbciVariable v;
    v.SetText(pin);
    escaped = v.GetEscapedValue();
  }
  const size_t reach = pin.empty() ? 0 : pin.size() - 1;
  auto mask = [](std::string& piece, size_t from, size_t to) {
    if (from < to) std::fill(piece.begin() + std::ptrdiff_t(from), piece.begin() + std::ptrdiff_t(to), 'P');
  };
  // The first escaped form that is not wholly behind the current piece.
  size_t next_escaped = escaped.empty() ? std::string_view::npos : bytes.find(escaped);
  size_t plain_from = 0;  // where the search for the plain PIN goes on; masked up to here
  std::string piece;
  std::string out;
  for (size_t start = 0; start < bytes.size(); start += kPieceBytes) {
    const size_t end = std::min(bytes.size(), start + kPieceBytes);
    const size_t stop = std::min(bytes.size(), end + reach);
    piece.assign(bytes.substr(start, stop - start));
    // The escaped forms, found in the bytes themselves.
    size_t carry = std::string_view::npos;
    size_t at = next_escaped;
    for (; at != std::string_view::npos && at < stop; at = bytes.find(escaped, at + escaped.size())) {
      mask(piece, std::max(at, start) - start, std::min(at + escaped.size(), stop) - start);
      if (carry == std::string_view::npos && at + escaped.size() > end) carry = at;
    }
    next_escaped = carry != std::string_view::npos ? carry : at;
    // The plain PIN in what that left, from where the last one ended; one that
    // began in the piece before is masked here to its end.
    mask(piece, 0, std::min(std::max(plain_from, start), end) - start);
    if (!pin.empty()) {
      for (size_t hit = piece.find(pin, std::max(plain_from, start) - start);
           hit != std::string::npos && start + hit < end; hit = piece.find(pin, hit + pin.size())) {
        mask(piece, hit, hit + pin.size());
        plain_from = start + hit + pin.size();
      }
    }
    EmitPrintable(std::string_view(piece).substr(0, end - start), eol, out, emit);
  }
}

// The whole text, with the TAN (of any length) replaced by "TTTTTT".
void EmitMaskedWithTan(std::string_view bytes, std::string_view pin, std::string_view tan, std::string_view eol,
                       const Emit& emit) {
  std::string masked;
  EmitMasked(bytes, pin, "", [&masked](std::string_view piece) { masked.append(piece); });
  masked = hbci::ReplaceAll(masked, tan, "TTTTTT");
  std::string out;
  EmitPrintable(masked, eol, out, emit);
}

void EmitProtocolText(std::string_view bytes, std::string_view pin, std::string_view tan, std::string_view eol,
                      const Emit& emit) {
  if (tan.empty()) {
    EmitMasked(bytes, pin, eol, emit);
  } else {
    EmitMaskedWithTan(bytes, pin, tan, eol, emit);
  }
}

}  // namespace

void WriteProtocol(std::string_view text) {
  std::string entry(text);
  entry.push_back('\n');
  AppendToLog(ToCrLf(entry));
}

void WriteProtocolData(CMemStream& stream, std::string_view pin, std::string_view tan) {
  AppendEntry([&](const Emit& write) { EmitProtocolText(stream.Bytes(), pin, tan, "\r\n", write); });
  stream.SeekToBegin();
}

namespace hbci {

std::string ProtocolPath() {
  {
    std::lock_guard<std::mutex> lock(g_path_mutex);
    if (!g_path_override.empty()) return g_path_override;
  }
  return ProgramFilePath("protokoll.txt");
}

void SetProtocolPath(std::string path) {
  {
    std::lock_guard<std::mutex> lock(g_path_mutex);
    g_path_override = std::move(path);
  }
  RestartAllowance();
}

std::string MakeProtocolText(std::string_view bytes, std::string_view pin, std::string_view tan) {
  std::string text;
  EmitProtocolText(bytes, pin, tan, "\n", [&text](std::string_view piece) { text.append(piece); });
  return text;
}

void WriteProtocolHead(int32_t api_version, std::string_view url) {
  const std::string dashes(70, '-');
  store::CDatum today;
  today.SetToday();
  store::CUhrzeit now;
  now.SetNow();
  RestartAllowance();
  std::string text = "\n\n\n" + dashes + "\ndravelund zelvat - " + hbci::FormatInt(api_version) + "\n" +
                     today.Format() + " - " + now.Format() + "\nURL: " + std::string(url) + "\n" + dashes;
  WriteProtocol(text);
}

void DeleteProtocolFile() {
  ::unlink(ProtocolPath().c_str());
  RestartAllowance();
}

}  // namespace hbci
