#include "payments/payment_check.h"

namespace payments {

Refusal FirstRefusal(const PaymentFields& f) {
  const int debit = f.kind == 1 ? 1 : 0;
  if (!f.is_template && !f.in_collective && f.own_account <= 0) return {173 + debit, kOwnAccountCombo};
  if (f.amount <= 0) return {176 + debit, kAmountEdit};
  if (f.purpose1.empty() && f.purpose2.empty()) return {180 + debit, kPurpose1Edit};
  const int payee_missing = 178 + debit;
  if (f.holder.empty()) return {payee_missing, kHolderEdit};
  if (f.account.empty()) return {payee_missing, kAccountEdit};
  if (f.bank_code.size() != 8) return {payee_missing, kBankCodeEdit};
  return {};
}

}  // namespace payments
