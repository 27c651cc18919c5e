// The VAT contained in a gross amount. Rates are in hundredths of a percent
// (1900 = 19 %); amounts may be sums beyond the 32-bit range. Pure; any thread.
#ifndef PENNARO_REPORTS_VAT_H_
#define PENNARO_REPORTS_VAT_H_

#include <cstdint>

namespace reports {

// In euros: 11900 cents at 1900 give 19.0. A rate that makes no finite value
// (-10000) gives 0.
double CalcVat(int64_t gross_cents, int32_t rate);

// CalcVat in cents, rounded half away from zero.
int64_t CalcVatCents(int64_t gross_cents, int32_t rate);

// A VAT value in euros (or a sum of them) as cents, half away from zero.
int64_t VatToCents(double euros);

}  // namespace reports

#endif  // PENNARO_REPORTS_VAT_H_
