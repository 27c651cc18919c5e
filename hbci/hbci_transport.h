// CHbciTransport is the seam between the online client and the wire: it opens a
// session, connects to a bank's server address and posts one HBCI message at a
// time, returning the bank's decoded answer. CHbciHttp (hbci_http.h) is the real
// HTTPS transport; tests hand the client another one through CHbciClientSettings.
// One object serves one dialog run on one thread and is not shared. Every
// operation reports failure by its result only; nothing throws.
#ifndef PENNARO_HBCI_HBCI_TRANSPORT_H_
#define PENNARO_HBCI_HBCI_TRANSPORT_H_

#include <cstddef>
#include <string>

class CHbciTransport {
 public:
  virtual ~CHbciTransport() = default;

  // Starts a fresh session; an open session and its connection are closed first.
  virtual bool Open() = 0;
  // Connects to the server named by the address ("https://" optional); false when
  // no session is open or the server cannot be reached.
  virtual bool Connect(const std::string& address) = 0;
  // Sends the message and gives the decoded answer body; the answer is only
  // written on success.
  virtual bool Post(const std::string& request, std::string* answer) = 0;
  // The posts from now on fail as soon as their answer decodes to more than
  // this many bytes. A transport without a bound of its own may ignore it.
  virtual void SetAnswerLimit(size_t /*max_bytes*/) {}
  virtual void CloseConnection() = 0;
  virtual void Close() = 0;
};

#endif  // PENNARO_HBCI_HBCI_TRANSPORT_H_
