// CHbciNachricht builds every message the client sends to a bank: job segments
// from fixed templates in which "<name>" stands for the escaped value of a
// variable of the job's store, the PIN/TAN signature head and trailer around
// them, and the envelope (HNHBK, HNVSK with its 8-byte dummy key, HNVSD holding
// the signed part, HNHBS) for HBCI 2.2 ("hbciversion" other than 300) and FinTS
// 3.0 (300). The finished message goes into the output stream and, with the PIN
// masked, into the protocol log.
//
// Stateless; message number and dialog ID live in the store. A build fails
// (false) only when a template names a variable that does not exist, which is
// reported through the missing-variable handler, or one of unknown kind.
#ifndef PENNARO_HBCI_HBCI_NACHRICHT_H_
#define PENNARO_HBCI_HBCI_NACHRICHT_H_

#include <functional>
#include <string>
#include <vector>

#include "hbci/hbci_variable.h"
#include "hbci/mem_stream.h"

namespace hbci {

// Shows "Variable nicht gefunden:\n<name>" to the user. The window layer installs
// a message box; until then (and after setting an empty handler) the text goes
// to standard error. Called on the online worker thread.
using MissingVariableHandler = std::function<void(const std::string& text)>;
void SetMissingVariableHandler(MissingVariableHandler handler);

}  // namespace hbci

class CHbciNachricht {
 public:
  // Identification, processing preparation and, without a customer system ID
  // (empty or "0"), synchronisation; sets "nachrichtnr" 1 and "dialogid" "0".
  bool BuildDialogInit(CMemStream& out, CHbciVariablen& vars);
  bool BuildDialogEnd(CMemStream& out, CHbciVariablen& vars);
  // HKSAL in the version of "hisals" (4 to 7; another adds no job); "hksal" = 3.
  bool BuildBalanceRequest(CMemStream& out, CHbciVariablen& vars);
  // HKKAZ in the version of "hikazs" with "umsatzvon", "umsatzbis" and
  // "aufsetzpunkt" where set; "hkkaz" = 3.
  bool BuildStatementRequest(CMemStream& out, CHbciVariablen& vars);

  // Wraps the job templates into the signed part and the envelope.
  bool BuildSigned(const std::vector<std::string>& jobs, CMemStream& out, CHbciVariablen& vars);
  // Writes the template with every placeholder replaced.
  bool Substitute(const std::string& tmpl, CHbciVariablen& vars, CMemStream& stream);
  // Splits the next token (a text, or one "<name>") off the template's front.
  static bool NextToken(std::string& tmpl, std::string& token);
  // Wraps the signed part (read whole) into the envelope and logs the message.
  bool BuildEnvelope(CMemStream& signed_part, CHbciVariablen& vars, CMemStream& out);
};

#endif  // PENNARO_HBCI_HBCI_NACHRICHT_H_
