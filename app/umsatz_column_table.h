// The columns of the transaction list, described once. A column's index j is
// its place in the table and the %d of its "UmsatzFeld%d" key; CUmsatz gives
// the content of columns 0-7, the view the own account of column 8. The
// settings, the basic-settings page, the view's layout, its exports and its
// printing all go by this table.
#ifndef PENNARO_APP_UMSATZ_COLUMN_TABLE_H_
#define PENNARO_APP_UMSATZ_COLUMN_TABLE_H_

#include <cstdint>
#include <iterator>

#include "res/ids/strings.h"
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

// The own account's sample is a label of eight letters, a blank and ten zeros.
inline constexpr store::ListColumnSpec kUmsatzColumns[] = {
    {IDS_FIRST_FIELD_TITLE, "00000XX", store::kColNumberAsc, store::LVCFMT_LEFT, "UmsatzFeld0", false},
    {IDS_FIELD_DATUM, "00.00.0000XX", store::kColDateDesc, store::LVCFMT_LEFT, "UmsatzFeld1", true},
    {IDS_FIELD_RUBRIK, "LANGE RUBRIKBEZEIC", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld2", true},
    {IDS_FIELD_AUFTRAGGEBER_VERWENDUNG, "XXXXXXXXXXXXXXXXXXXXXXXXXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld3", true},
    {IDS_FIELD_BANKVERB_AUFTRAG, "KTO: 00000000000X", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld4", false},
    {IDS_FIELD_NOTIZ, "XXXXXXXXXXXXXXXXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld5", false},
    {IDS_FIELD_BUCHUNGSTEXT, "GUTSCHRIFT XXXX", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld6", false},
    {IDS_FIELD_BETRAG, store::kAmountSample, store::kColNumberAsc, store::LVCFMT_RIGHT, "UmsatzFeld7", true},
    {IDS_FIELD_EIGENES_KONTO, "XXXXXXXX 0000000000", store::kColText, store::LVCFMT_LEFT, "UmsatzFeld8", false},
};

inline constexpr int kListColumns = int(std::size(kUmsatzColumns));

}  // namespace app

#endif  // PENNARO_APP_UMSATZ_COLUMN_TABLE_H_
