/*
 * Turns the MT940 parser's entries into the plain entries the online driver reads. FillFrom hands
 * each parser entry to Add, which files it through Assign or, when its amount does not fit,
 * records it among the unheld lines. An entry keeps its seven texts in one string cut up by ends_,
 * so Text and SetText work on offsets that must stay in step with that string.
 */
#include "hbci/hbci_umsatz.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "hbci/mt940.h"

void CHbciUmsatz::Reset() {
  kind_ = hbci::StatementEntryKind::kNone;
  credit_ = 1;
  amount_ = 0;
  balance_ = 0;
  statement_number_ = 0;
  transaction_code_ = 0;
  texts_.clear();
  ends_.fill(0);
  as_read_before_.reset();
}

std::string CHbciUmsatz::Text(TextIndex t) const {
  const uint32_t begin = t == 0 ? 0 : ends_[t - 1];
  return texts_.substr(begin, ends_[t] - begin);
}

// Replaces the slice of text t in place and shifts the ends of t and of the texts behind it by the
// change in length. With ends 10, 14, 14, 17, setting text 1 to six characters gives 10, 16, 16,
// 19.
void CHbciUmsatz::SetText(TextIndex t, std::string_view v) {
  const uint32_t begin = t == 0 ? 0 : ends_[t - 1];
  const uint32_t old_length = ends_[t] - begin;
  // The ends are 32 bits: a text that would pass them is cut.
  const size_t room = std::numeric_limits<uint32_t>::max() - (texts_.size() - old_length);
  v = v.substr(0, std::min(v.size(), room));
  texts_.replace(begin, old_length, v);
  const uint32_t length = static_cast<uint32_t>(v.size());
  for (int k = t; k < kTexts; ++k) ends_[k] = ends_[k] - old_length + length;
}

// The amount is narrowed to 32 bits unchecked here, so a caller tests it with HoldsCents first, as
// Add does.
void CHbciUmsatz::Assign(const CMt940Umsatz& e) {
  Reset();
  kind_ = e.kind;
  credit_ = e.credit;
  amount_ = static_cast<int32_t>(e.amount);
  balance_ = e.balance;
  statement_number_ = e.statement_number;
  transaction_code_ = e.transaction_code;
  const std::string date = e.date.Format();
  // The order must match TextIndex, because the loop below uses the position as the index. The
  // date is a named local since the views do not own their characters.
  const std::string_view texts[kTexts] = {date,       e.partner_account, e.partner_bank_code, e.currency,
                                          e.purpose, e.posting_text,    e.partner_name};
  size_t total = 0;
  for (std::string_view v : texts) total += v.size();
  texts_.reserve(total);
  for (int k = 0; k < kTexts; ++k) SetText(static_cast<TextIndex>(k), texts[k]);
  if (e.as_read_before && hbci::HoldsCents(e.as_read_before->amount)) {
    CHbciUmsatz before;
    before.Assign(*e.as_read_before);
    as_read_before_ = std::make_shared<const CHbciUmsatz>(std::move(before));
  }
}

void CHbciUmsatzListe::Init() {
  balance_ = 0;
  balance_unheld_ = false;
  unheld_balance_ = 0;
  unreadable_balance_.clear();
  items_.clear();
  unbalanced_.clear();
  unread_.clear();
  unheld_.clear();
}

// Zero or a negative n just empties the list. The balance fields are kept, unlike in Init.
bool CHbciUmsatzListe::SetSize(int32_t n) {
  items_.clear();
  items_.shrink_to_fit();
  unbalanced_.clear();
  unread_.clear();
  unheld_.clear();
  if (n > 0) items_.resize(static_cast<size_t>(n));
  return true;
}

CHbciUmsatz* CHbciUmsatzListe::GetAt(int32_t index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

const CHbciUmsatz* CHbciUmsatzListe::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

bool CHbciUmsatzListe::FillFrom(const std::vector<CMt940Umsatz>& entries) {
  if (entries.empty()) return true;
  // This also drops the unbalanced and unread parts, so they have to be set after the fill.
  if (!SetSize(0)) return false;
  items_.reserve(entries.size());
  for (const CMt940Umsatz& entry : entries) Add(entry);
  return true;
}

void CHbciUmsatzListe::Add(const CMt940Umsatz& entry) {
  if (!hbci::HoldsCents(entry.amount)) {
    unheld_.push_back({entry.statement_number, entry.date, entry.amount});
    return;
  }
  items_.emplace_back();
  items_.back().Assign(entry);
}
