// The protocol log "protokoll.txt" in the program folder: a readable record of
// every online dialog (a head block per dialog initialisation, then each message
// sent and each answer received after a direction line). Line breaks are written
// as CR LF. Message bytes appear only as printable characters, one segment per
// line, and never with the PIN: it is masked in its escaped and its plain form,
// in messages and answers alike. The file is created readable by its owner only
// and held under an exclusive lock while an entry is written; an existing log
// keeps its mode. A link at its name is not followed, and nothing but a plain
// file that has no other name is written to. An entry that cannot be written
// (file locked or unwritable, a link or no such file at the name) is dropped
// silently, and the online job goes on. Called from the one online worker
// thread.
//
// What one dialog adds is bounded: from a head block on (or from a new or
// deleted log), its entries add at most kProtocolDialogBytes; the entry that
// passes it is cut there and followed by a block that says the rest of the
// dialog is left out, and nothing more is written up to the next head block.
// A job writes a head block before each dialog initialisation attempt, ten at
// most, and its statement rounds come after the last: a job of a thousand
// rounds of large answers adds 4 MB, and no job more than ten times that.
#ifndef PENNARO_HBCI_PROTOCOL_LOG_H_
#define PENNARO_HBCI_PROTOCOL_LOG_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hbci/mem_stream.h"

// Appends the text and a line break.
void WriteProtocol(std::string_view text);

// Appends the stream's content as message text (see MakeProtocolText); the
// stream is left at its beginning.
void WriteProtocolData(CMemStream& stream, std::string_view pin, std::string_view tan);

namespace hbci {

// The most the entries after one head block add to the file.
inline constexpr size_t kProtocolDialogBytes = size_t{4} << 20;

// The message text of WriteProtocolData, with "\n" line breaks: every form of
// the PIN replaced by 'P's, the TAN by "TTTTTT", bytes below 32 or above 127 as
// '.', and a line break after every "'".
std::string MakeProtocolText(std::string_view bytes, std::string_view pin, std::string_view tan);

// The head block written before every dialog initialisation attempt: version,
// today's date and time of day, and the server address.
void WriteProtocolHead(int32_t api_version, std::string_view url);

// Deletes the log; a missing or locked file is ignored. The allowance starts
// anew, as it does for a head block and for SetProtocolPath.
void DeleteProtocolFile();

// Where the log lies: the program folder's "protokoll.txt", or the path set by
// SetProtocolPath (tests; an empty path restores the default).
std::string ProtocolPath();
void SetProtocolPath(std::string path);

}  // namespace hbci

#endif  // PENNARO_HBCI_PROTOCOL_LOG_H_
