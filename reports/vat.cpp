/*
 * Works out the VAT in floating-point euros and rounds to cents in a separate step, so a caller
 * can add up unrounded values and round once.
 */
#include "reports/vat.h"

#include <cmath>

namespace reports {

double CalcVat(int64_t gross_cents, int32_t rate) {
  const double gross = static_cast<double>(gross_cents);
  // The second term is the net amount: 11900 / (19 + 100) = 100, leaving 19 of 119. At -10000 the
  // divisor is 0.
  const double vat = gross / 100.0 - gross / (static_cast<double>(rate) / 100.0 + 100.0);
  return std::isfinite(vat) ? vat : 0.0;
}

int64_t VatToCents(double euros) {
  // The half is added away from zero before truncating: -159.66 becomes -160.16, then -160.
  const double x = euros * 100.0;
  return static_cast<int64_t>(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5));
}

int64_t CalcVatCents(int64_t gross_cents, int32_t rate) { return VatToCents(CalcVat(gross_cents, rate)); }

}  // namespace reports
