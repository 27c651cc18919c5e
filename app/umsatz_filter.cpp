/*
 * Resets the filter and caches the upper-case search text; PreparedText writes that cache though
 * it is const, so one filter serves one thread at a time.
 */
#include "app/umsatz_filter.h"

#include "store/text_helpers.h"

namespace app {

void CUmsatzFilter::Reset() {
  origin = UmsatzOrigin::kNone;
  from.Clear();
  to.Clear();
  account = 0;
  include_deleted = 0;
  mark_seen = 0;
  amount = 0;
  search_text.clear();
  // Off is -2, since -1 selects uncategorised transactions.
  group = -2;
  prepared_valid_ = false;
}

const std::string& CUmsatzFilter::PreparedText() const {
  if (!prepared_valid_ || prepared_for_ != search_text) {
    prepared_for_ = search_text;
    prepared_ = store::MakeUpperText(search_text);
    prepared_valid_ = true;
  }
  return prepared_;
}

CUmsatzFilter& GetSharedUmsatzFilter() {
  static CUmsatzFilter filter;
  return filter;
}

}  // namespace app
