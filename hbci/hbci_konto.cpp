/*
 * Holds the state of one bank connection, checks it, and converts it to and from a flat list of
 * strings. Every construction passes through Reset, and loading starts there too, so a record
 * begins from defaults. Saving and loading are tied by slot position alone: a change to one needs
 * the same change in the other. Message lines, further accounts and the reinit flag are not saved.
 * Validate passes the holder name through the text cleaner, which upper-cases, filters and trims
 * it.
 */
#include "hbci/hbci_konto.h"

#include <openssl/crypto.h>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace {

// Upper case in Windows-1252; the sharp s has no capital and stays.
char UpperCp1252(char c) {
  // Where char is signed, 0xE4 is negative and would miss the range tests below.
  const unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // 0xF7 is the division sign, not a letter. Example: 0xE4 becomes 0xC4.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  switch (b) {
    case 0x9A: return '\x8A';
    case 0x9C: return '\x8C';
    case 0x9E: return '\x8E';
    case 0xFF: return '\x9F';
    default: return c;
  }
}

// Ten texts, six numbers, the date and the balance; entries beyond these are ignored on load.
constexpr int kStrings = 18;

}  // namespace

CHbciKonto::~CHbciKonto() { OPENSSL_cleanse(pin_.data(), pin_.size()); }

void CHbciKonto::SetPin(const std::string& v) {
  // Assignment may reuse or release the old buffer without wiping it, so this has to come first.
  OPENSSL_cleanse(pin_.data(), pin_.size());
  pin_ = v;
}

void CHbciKonto::Reset() {
  bank_code_.clear();
  account_number_.clear();
  customer_id_.clear();
  user_id_.clear();
  system_id_.clear();
  // Must precede clear(), which sets the size to 0 and would leave nothing to wipe.
  OPENSSL_cleanse(pin_.data(), pin_.size());
  pin_.clear();
  url_.clear();
  holder_name_.clear();
  iban_.clear();
  bic_.clear();
  hbci_version_ = 220;
  procedure_ = 999;
  kaz_version_ = 5;
  sal_version_ = 5;
  bpd_version_ = 0;
  upd_version_ = 0;
  from_date_.SetToday();
  from_date_.SetDay(1);
  balance_ = 0;
  m_Messages.clear();
  m_FurtherAccounts.clear();
  m_Reinit = 0;
}

bool CHbciKonto::Validate() {
  if (bank_code_.size() != 8 || !store::AllDigits(bank_code_)) return false;
  if (account_number_.size() > 10 || !(account_number_.empty() || store::AllDigits(account_number_))) return false;
  if (customer_id_.size() > 32 || user_id_.size() > 32 || system_id_.size() > 32) return false;
  if (pin_.size() < 5) return false;
  // Runs before the version check, so a record refused for its version still has its holder name
  // changed.
  if (holder_name_.size() > 27) holder_name_.resize(26);
  CleanHbciText(holder_name_);
  return hbci_version_ == 220 || hbci_version_ == 300;
}

bool CHbciKonto::SaveToStringArray(std::vector<std::string>& array) const {
  array.clear();
  array.push_back(bank_code_);
  array.push_back(account_number_);
  array.push_back(customer_id_);
  array.push_back(user_id_);
  array.push_back(system_id_);
  array.push_back("");  // the PIN is never written out
  array.push_back(url_);
  array.push_back(holder_name_);
  array.push_back(iban_);
  array.push_back(bic_);
  for (int32_t n : {hbci_version_, procedure_, kaz_version_, sal_version_, bpd_version_, upd_version_}) {
    array.push_back(IntToString(n));
  }
  array.push_back(from_date_.Format());
  array.push_back(IntToString(balance_));
  return true;
}

bool CHbciKonto::LoadFromStringArray(const std::vector<std::string>& array) {
  // Also drops the PIN, so Validate fails after a load until SetPin is called. A list that is too
  // short leaves the defaults, not the old values.
  Reset();
  if (array.size() < kStrings) return false;
  bank_code_ = array[0];
  account_number_ = array[1];
  customer_id_ = array[2];
  user_id_ = array[3];
  system_id_ = array[4];
  url_ = array[6];
  holder_name_ = array[7];
  iban_ = array[8];
  bic_ = array[9];
  hbci_version_ = hbci::ParseInt(array[10]);
  procedure_ = hbci::ParseInt(array[11]);
  kaz_version_ = hbci::ParseInt(array[12]);
  sal_version_ = hbci::ParseInt(array[13]);
  bpd_version_ = hbci::ParseInt(array[14]);
  upd_version_ = hbci::ParseInt(array[15]);
  from_date_.Clear();
  from_date_.Parse(array[16]);
  balance_ = hbci::ParseInt(array[17]);
  return true;
}

// Assigns only these texts; numbers, date and PIN keep what they had.
void CHbciKonto::FillTestData() {
  bank_code_ = "12345678";
  account_number_ = "1234567890";
  customer_id_ = "";
  user_id_ = "TESTUSER";
  system_id_ = "0";
  url_ = "https://hbci.example.com/fints";
  holder_name_ = "TEST KONTO";
  iban_ = "DE02123456781234567890";
  bic_ = "TESTDEFFXXX";
}

bool CleanHbciText(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Comes before the mapping because MapHbciChar lets a to z through unchanged.
    c = UpperCp1252(c);
    // These characters are HBCI syntax: separators, the escape sign and the binary marker.
    if (c == '\'' || c == '@' || c == '+' || c == '?' || c == ':') continue;
    if (MapHbciChar(c)) out.push_back(c);
  }
  // Trimming follows the filter, since a dropped character can expose a blank: "+ ab" becomes "
  // AB", then "AB".
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
  } else {
    text = out.substr(first, out.find_last_not_of(' ') - first + 1);
  }
  return true;
}

// Changes c only for small umlauts. Other accented letters are refused, not reduced to their base
// letter.
bool MapHbciChar(char& c) {
  const unsigned char b = static_cast<unsigned char>(c);
  if (b >= 32 && b <= 125 && b != 96 && b != 124) return true;
  switch (b) {
    case 196: case 228: c = '\xC4'; return true;
    case 214: case 246: c = '\xD6'; return true;
    case 220: case 252: c = '\xDC'; return true;
    case 223: case 167: return true;
    default: return false;
  }
}

std::string IntToString(int32_t n) { return hbci::FormatInt(n); }
