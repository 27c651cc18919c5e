/*
 * Tests the entries one by one and returns at the first that fails, so the caller has one message
 * and one control to focus.
 */
#include "accounts/new_account_check.h"

#include "res/ids/controls.h"
#include "res/ids/strings.h"

namespace accounts {

namespace {

// Also true for an empty text, where the search finds nothing either.
bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

MissingField FirstMissingField(const NewAccountFields& f) {
  if (f.bank_code.size() != 8) return {IDS_BLZ_FALSCH_BITTE_GEBEN, IDC_NEUES_KONTO_BANK_CODE};
  if (Blank(f.server)) return {IDS_INTERNETADRESSE_FEHLT, IDC_SERVER};
  if (f.account_number.empty()) return {IDS_EIGENE_KONTONUMMER_FEHLT, IDC_ACCOUNT_NUMBER};
  if (Blank(f.user_id)) return {IDS_BENUTZERKENNUNG_FEHLT, IDC_NEUES_KONTO_USER_ID};
  return {};
}

}  // namespace accounts
