/*
 * Finds the first field of a payment that keeps it from being accepted; the checks run top down
 * and the first hit returns.
 */
#include "payments/payment_check.h"

#include "res/ids/controls.h"
#include "res/ids/strings.h"

namespace payments {

Refusal FirstRefusal(const PaymentFields& f) {
  // Added to a text number: the direct-debit wording must directly follow the transfer wording in
  // the string table.
  const int debit = f.kind == banking::PaymentKind::kDirectDebit ? 1 : 0;
  // Templates and items of a collective order need no own account.
  if (!f.is_template && !f.in_collective && f.own_account <= 0) return {IDS_EIGENES_KONTO_WAEHLEN_BITTE + debit, IDC_UEBERWEISEN_VON_KONTO_COMBOBOX};
  if (f.amount <= 0) return {IDS_BETRAG_EINGEBEN_BITTE_GEBEN + debit, IDC_BETRAG_EDIT};
  if (f.purpose1.empty() && f.purpose2.empty()) return {IDS_KEIN_VERWENDUNGSZWECK + debit, IDC_VERWENDUNGSZWECK_EDIT};
  const int payee_missing = IDS_EMPFAENGERDATEN_FEHLEN_BITTE + debit;
  if (f.holder.empty()) return {payee_missing, IDC_NAME_DES_EMPFAENGERS_EDIT};
  if (f.account.empty()) return {payee_missing, IDC_KONTONUMMER_EDIT};
  // A bank code of the wrong length is named as such, as the new-account dialog does.
  if (f.bank_code.size() != 8) return {IDS_BLZ_FALSCH_BITTE_GEBEN, IDC_BANKLEITZAHL_EDIT};
  return {};
}

}  // namespace payments
