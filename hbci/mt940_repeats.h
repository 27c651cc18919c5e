// Some banks send one statement twice in one answer: the same account (tag
// 25), number and page (tag 28) and the same entries. StatementRepeats stands
// between the reader and its sink and drops such a repeat whole, so that its
// bookings arrive once; two alike entries inside one statement stay two, and
// a statement of the same account, number and page with other entries is
// passed on.
//
// A statement's key is that of its first entry. Entries of a statement whose
// key was not seen before go on at once, and of the statement only its key
// and its bytes are kept. Those of a statement whose key was seen are held
// until it ends and then go on, or are dropped when a statement before with
// that key has the same 64-bit fingerprint of its entries (every field but the
// account, which is in the key, the former reading and a statement line's
// balance, which follows from the balance before the statement): the held entries are
// folded as they come, a statement gone on is fingerprinted from its bytes,
// read on their own, once its key comes again. A reading stopped inside a
// held statement gives what it held unless that is the start of a statement
// before with the key (each read again once, up to as many entries). So
// memory stays linear in the statements and the largest statement, and the
// time in the data; a bank whose statements all bear one number costs a fold
// of their entries. Plain
// object, one thread at a time; nothing throws but std::bad_alloc and what the
// sink or the fingerprint throws.
#ifndef PENNARO_HBCI_MT940_REPEATS_H_
#define PENNARO_HBCI_MT940_REPEATS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hbci/mt940_entry.h"

namespace hbci::mt940 {

class StatementRepeats {
 public:
  using Sink = std::function<void(CMt940Umsatz&& entry)>;
  // The fingerprint (Fold from 0 over the entries) of the first count entries
  // (all when fewer) of the statement whose bytes lie from begin to end, read
  // on their own.
  using Fingerprint = std::function<uint64_t(size_t begin, size_t end, size_t count)>;

  // take and fingerprint must outlive the object.
  StatementRepeats(const Sink& take, const Fingerprint& fingerprint) : take_(take), fingerprint_(fingerprint) {}

  // The statement before ends at byte at, and the next one begins there.
  // True when the statement before was a repeat and dropped.
  bool NewStatement(size_t at);
  // One entry of the current statement, of the page of its tag 28 (0 without
  // one; the number is the entry's statement number).
  void Take(CMt940Umsatz&& entry, int32_t page);
  // The reading stopped inside the current statement: what it held goes on
  // unless it is the start of a statement before with its key.
  void Stop();

  size_t Given() const { return given_; }
  size_t Held() const { return held_.size(); }

  static uint64_t Fold(uint64_t fingerprint, const CMt940Umsatz& entry);

 private:
  struct Key {
    std::shared_ptr<const CMt940Konto> konto;
    int32_t number = 0;
    int32_t page = 0;
  };
  // The statements of one key so far: the bytes of each, and the
  // fingerprints of the first `folded` of them.
  struct Seen {
    Key key;
    std::vector<std::pair<size_t, size_t>> bytes;
    size_t folded = 0;
    std::unordered_set<uint64_t> fingerprints;
  };
  void GiveHeld();
  static bool SameKey(const Key& a, const Key& b);
  static uint64_t KeyHash(const Key& key);
  Seen* Find(const Key& key);

  const Sink& take_;
  const Fingerprint& fingerprint_;
  size_t given_ = 0;
  size_t begin_ = 0;  // where the current statement begins
  // Whether the current statement has begun (an entry came), its key, and
  // whether its entries are held, with their fingerprint.
  bool open_ = false;
  Key key_;
  bool holding_ = false;
  uint64_t fingerprint_of_held_ = 0;
  std::vector<CMt940Umsatz> held_;
  std::unordered_map<uint64_t, std::vector<Seen>> seen_;  // by KeyHash
};

}  // namespace hbci::mt940

#endif  // PENNARO_HBCI_MT940_REPEATS_H_
