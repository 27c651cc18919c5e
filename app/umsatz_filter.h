// CUmsatzFilter is the condition set with which every reader walks the
// transaction file (CUmsatz::FindNext): origin, period, account, deleted flag,
// amount of either sign, category and a search text. A plain value; after
// Reset every transaction not marked deleted passes.
//
// The search text is compared in its upper-case form (store::MakeUpperText);
// the filter keeps that prepared copy beside the caller's text and renews it
// whenever the text changes, so a walk prepares it once, not per record.
#ifndef PENNARO_APP_UMSATZ_FILTER_H_
#define PENNARO_APP_UMSATZ_FILTER_H_

#include <cstdint>
#include <string>

#include "app/umsatz_origin.h"
#include "store/datum.h"

namespace app {

class CUmsatzFilter {
 public:
  CUmsatzFilter() { Reset(); }
  void Reset();

  UmsatzOrigin origin;      // above kNone: only this origin
  store::CDatum from;       // not empty: not before it
  store::CDatum to;         // not empty: not after it
  int32_t account;          // > 0: only this account Nummer
  int32_t include_deleted;  // 0: deleted transactions never pass
  int32_t mark_seen;        // FindNext clears the new flag of what it returns
  int32_t amount;           // not 0: the absolute amounts must agree (cents)
  std::string search_text;  // not empty: one of the texts must contain it
  int32_t group;            // > -2: only this category (-1 = none)

  // The upper-case form of search_text.
  const std::string& PreparedText() const;

 private:
  mutable std::string prepared_for_;
  mutable std::string prepared_;
  mutable bool prepared_valid_ = false;
};

// One filter shared by whoever wants it; made on first use.
CUmsatzFilter& GetSharedUmsatzFilter();

}  // namespace app

#endif  // PENNARO_APP_UMSATZ_FILTER_H_
