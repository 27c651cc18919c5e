/*
 * Wipes both secrets through OPENSSL_cleanse, which the compiler cannot drop as dead stores.
 */
#include "banking/pin_aenderung.h"

#include <openssl/crypto.h>

namespace banking {

CPinAenderung::~CPinAenderung() {
  OPENSSL_cleanse(NewPin.data(), NewPin.size());
  OPENSSL_cleanse(Tan.data(), Tan.size());
}

}  // namespace banking
