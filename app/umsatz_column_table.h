// The columns of the transaction list, described once. A column's index j is
// its place in the table and the %d of its "UmsatzFeld%d" key; CUmsatz gives
// the content of columns 0-7, the view the own account of column 8. The
// settings, the basic-settings page, the view's layout, its exports and its
// printing all go by this table.
#ifndef PENNARO_APP_UMSATZ_COLUMN_TABLE_H_
#define PENNARO_APP_UMSATZ_COLUMN_TABLE_H_

#include <cstdint>
#include <iterator>

#include "store/list_column.h"

namespace app {

enum UmsatzColumn : int {
  kUmsatzColCode = 0,
  kUmsatzColDate = 1,
  kUmsatzColGroup = 2,
  kUmsatzColPartner = 3,  // partner name, line feed, purpose
  kUmsatzColBank = 4,     // partner's account and bank code
  kUmsatzColNote = 5,
  kUmsatzColText = 6,     // booking text
  kUmsatzColAmount = 7,
  kUmsatzColOwnAccount = 8,
};

inline constexpr uint32_t kUmsatzColumnTitles = 2092;  // + j

// The own account's sample is a label of eight letters, a blank and ten zeros.
inline constexpr store::ListColumnSpec kUmsatzColumns[] = {
    {kUmsatzColumnTitles + 0, "00000XX", store::kColNumberAsc, store::LVCFMT_LEFT, "UmsatzFeld0", false},
    {kUmsatzColumnTitles + 1, "00.00.0000XX", store::kColDateDesc, store::LVCFMT_LEFT, "UmsatzFeld1", true},
    {kUmsatzColumnTitles + 2, "LANGE RUBRIKBEZEIC", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld2", true},
    {kUmsatzColumnTitles + 3, "XXXXXXXXXXXXXXXXXXXXXXXXXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld3", true},
    {kUmsatzColumnTitles + 4, "KTO: 00000000000X", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld4", false},
    {kUmsatzColumnTitles + 5, "XXXXXXXXXXXXXXXXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld5", false},
    {kUmsatzColumnTitles + 6, "GUTSCHRIFT XXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld6", false},
    {kUmsatzColumnTitles + 7, "0000000,00 EUR", store::kColNumberAsc, store::LVCFMT_RIGHT, "UmsatzFeld7", true},
    {kUmsatzColumnTitles + 8, "XXXXXXXX 0000000000", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld8", false},
};

inline constexpr int kListColumns = int(std::size(kUmsatzColumns));

}  // namespace app

#endif  // PENNARO_APP_UMSATZ_COLUMN_TABLE_H_
