/*
 * Entries flow through Take, which looks up the key once, at a statement's first entry, and from
 * then on either passes entries to the sink or queues them in held_. NewStatement closes the
 * statement, files its byte range under the key and settles what was queued; Stop settles a
 * statement cut short and files nothing. The statement's last entry must therefore be taken before
 * NewStatement is called with its end.
 */
#include "hbci/mt940_repeats.h"

#include <cstdint>
#include <string_view>

namespace hbci::mt940 {
namespace {

// One multiplication a word, the texts hashed whole.
uint64_t Add(uint64_t h, uint64_t v) { return ((h ^ v) * 0x9E3779B97F4A7C15ull) ^ (h >> 29); }

// Going through uint32_t keeps a negative value from sign-extending over the fields packed above
// it: -1 becomes 0x00000000FFFFFFFF.
uint64_t Low(int32_t v) { return static_cast<uint64_t>(static_cast<uint32_t>(v)); }

}  // namespace

bool StatementRepeats::SameKey(const Key& a, const Key& b) {
  if (a.number != b.number || a.page != b.page) return false;
  // Covers a shared account object and two null ones; past this, a single null means different
  // keys.
  if (a.konto == b.konto) return true;
  if (!a.konto || !b.konto) return false;
  return a.konto->bank_code == b.konto->bank_code && a.konto->account == b.konto->account;
}

// Hashes the account's text, not its pointer, so keys that SameKey calls equal share a bucket.
uint64_t StatementRepeats::KeyHash(const Key& key) {
  uint64_t h = Add(0, Low(key.number) << 32 | Low(key.page));
  if (key.konto) {
    h = Add(h, std::hash<std::string_view>{}(key.konto->bank_code));
    h = Add(h, std::hash<std::string_view>{}(key.konto->account));
  }
  return h;
}

uint64_t StatementRepeats::Fold(uint64_t h, const CMt940Umsatz& e) {
  h = Add(h, Low(static_cast<int32_t>(e.kind)) << 56 | Low(e.credit) << 48 | Low(e.closing) << 40 |
                 Low(e.date.GetDay()) << 32 | Low(e.date.GetMonth()) << 24 | Low(e.date.GetYear()));
  // A line's balance is the running balance, which a statement without an
  // opening balance takes from the one before it.
  const int32_t balance = e.kind == hbci::StatementEntryKind::kStatementLine ? 0 : e.balance;
  h = Add(h, static_cast<uint64_t>(e.amount));
  h = Add(h, Low(balance));
  h = Add(h, Low(e.statement_number) << 32 | Low(e.transaction_code));
  for (const std::string* text :
       {&e.partner_account, &e.partner_bank_code, &e.currency, &e.purpose, &e.partner_name, &e.posting_text}) {
    h = Add(h, std::hash<std::string_view>{}(*text));
  }
  return h;
}

// Different keys may share a hash, hence the SameKey check. The pointer lasts only until that
// bucket's vector grows.
StatementRepeats::Seen* StatementRepeats::Find(const Key& key) {
  const auto found = seen_.find(KeyHash(key));
  if (found == seen_.end()) return nullptr;
  for (Seen& s : found->second) {
    if (SameKey(s.key, key)) return &s;
  }
  return nullptr;
}

void StatementRepeats::Take(CMt940Umsatz&& entry, int32_t page) {
  if (!open_) {
    open_ = true;
    key_ = Key{entry.konto, entry.statement_number, page};
    holding_ = Find(key_) != nullptr;
    fingerprint_of_held_ = 0;
  }
  if (holding_) {
    fingerprint_of_held_ = Fold(fingerprint_of_held_, entry);
    held_.push_back(std::move(entry));
    return;
  }
  ++given_;
  take_(std::move(entry));
}

bool StatementRepeats::NewStatement(size_t at) {
  const size_t begin = begin_;
  // Moves on even when no entry came, so those bytes join no statement's range.
  begin_ = at;
  if (!open_) return false;
  open_ = false;
  Seen* seen = Find(key_);
  if (seen == nullptr) {
    std::vector<Seen>& same_hash = seen_[KeyHash(key_)];
    same_hash.push_back(Seen{key_, {}, 0, {}});
    seen = &same_hash.back();
  }
  seen->bytes.emplace_back(begin, at);
  if (!holding_) return false;
  holding_ = false;
  // The statement itself is the last one and counted by its held entries.
  for (; seen->folded + 1 < seen->bytes.size(); ++seen->folded) {
    const auto& [from, to] = seen->bytes[seen->folded];
    // With three statements of one key, the second's end reads the first again; the third finds
    // folded at 2 and reads none.
    seen->fingerprints.insert(fingerprint_(from, to, SIZE_MAX));
  }
  ++seen->folded;
  // insert reports false when an earlier statement left the same fingerprint.
  const bool repeat = !seen->fingerprints.insert(fingerprint_of_held_).second;
  if (!repeat) GiveHeld();
  held_.clear();
  return repeat;
}

void StatementRepeats::GiveHeld() {
  for (CMt940Umsatz& e : held_) {
    ++given_;
    take_(std::move(e));
  }
}

void StatementRepeats::Stop() {
  if (holding_ && !held_.empty()) {
    const Seen* seen = Find(key_);
    bool start_of_one = false;
    for (size_t i = 0; seen != nullptr && i < seen->bytes.size() && !start_of_one; ++i) {
      // Two held entries are compared with the first two of each earlier statement.
      start_of_one = fingerprint_(seen->bytes[i].first, seen->bytes[i].second, held_.size()) == fingerprint_of_held_;
    }
    if (!start_of_one) GiveHeld();
  }
  held_.clear();
  open_ = false;
  holding_ = false;
}

}  // namespace hbci::mt940
