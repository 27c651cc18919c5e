// Whether a payment or a collective order transfers money or collects it, by
// the number its record keeps in Typ.
#ifndef PENNARO_BANKING_PAYMENT_KIND_H_
#define PENNARO_BANKING_PAYMENT_KIND_H_

#include <cstdint>

namespace banking {

enum class PaymentKind : int32_t {
  kTransfer = 0,
  kDirectDebit = 1,
};

}  // namespace banking

#endif  // PENNARO_BANKING_PAYMENT_KIND_H_
