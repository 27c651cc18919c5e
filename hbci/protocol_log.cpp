#include "hbci/protocol_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "hbci/hbci_text.h"
#include "hbci/hbci_variable.h"
#include "store/datum.h"
#include "hbci/program_file.h"
#include "store/uhrzeit.h"

namespace {

std::mutex g_path_mutex;
std::string g_path_override;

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

// Appends bytes under an exclusive lock; the entry is lost when the file cannot
// be opened or is held by someone else.
void AppendToLog(std::string_view bytes) {
  const std::string path = ProtocolPath();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
    // The log holds bank data: keep it to its owner even when it was made
    // earlier, but never touch what is not our own plain file.
    struct stat st = {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
}

}  // namespace

std::string ProtocolPath() {
  {
    std::lock_guard<std::mutex> lock(g_path_mutex);
    if (!g_path_override.empty()) return g_path_override;
  }
  return ProgramFilePath("protokoll.txt");
}

void SetProtocolPath(std::string path) {
  std::lock_guard<std::mutex> lock(g_path_mutex);
  g_path_override = std::move(path);
}

void WriteProtocol(std::string_view text) {
  std::string entry(text);
  entry.push_back('\n');
  AppendToLog(ToCrLf(entry));
}

namespace {

// The masked message text with the given line end after every "'".
std::string MaskedText(std::string_view bytes, std::string_view pin, std::string_view tan, std::string_view eol) {
  std::string masked;
  std::string_view text = bytes;
  if (!pin.empty() || !tan.empty()) {
    masked = std::string(bytes);
    if (!pin.empty()) {
      CHbciVariable v;
      v.SetText(pin);
      const std::string escaped = v.GetEscapedValue();
      masked = hbci::ReplaceAll(masked, escaped, std::string(escaped.size(), 'P'));
      masked = hbci::ReplaceAll(masked, pin, std::string(pin.size(), 'P'));
    }
    if (!tan.empty()) masked = hbci::ReplaceAll(masked, tan, "TTTTTT");
    text = masked;
  }
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    out.push_back(b < 32 || b > 127 ? '.' : c);
    if (c == '\'') out.append(eol);
  }
  return out;
}

}  // namespace

std::string MakeProtocolText(std::string_view bytes, std::string_view pin, std::string_view tan) {
  return MaskedText(bytes, pin, tan, "\n");
}

void WriteProtocolData(CMemStream& stream, std::string_view pin, std::string_view tan) {
  AppendToLog(MaskedText(stream.Bytes(), pin, tan, "\r\n"));
  stream.SeekToBegin();
}

void WriteProtocolHead(int32_t api_version, std::string_view url) {
  const std::string dashes(70, '-');
  store::CDatum today;
  today.SetToday();
  store::CUhrzeit now;
  now.SetNow();
  std::string text = "\n\n\n" + dashes + "\ndravelund zelvat - " + hbci::FormatInt(api_version) + "\n" +
                     today.Format() + " - " + now.Format() + "\nURL: " + std::string(url) + "\n" + dashes;
  WriteProtocol(text);
}

void DeleteProtocolFile() { ::unlink(ProtocolPath().c_str()); }
