// Where a transaction came from, by the number its record keeps in Typ. The
// statement import writes every transaction as fetched from the bank; a
// cleared record has none.
#ifndef PENNARO_APP_UMSATZ_ORIGIN_H_
#define PENNARO_APP_UMSATZ_ORIGIN_H_

#include <cstdint>

namespace app {

enum class UmsatzOrigin : int32_t {
  kNone = 0,  // a cleared record; as a filter condition: any origin
  kBank = 1,  // a booked line fetched from the bank
};

}  // namespace app

#endif  // PENNARO_APP_UMSATZ_ORIGIN_H_
