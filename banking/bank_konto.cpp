/*
 * Turns a bank account object into its fixed-size record and back, and guards the PINs it holds in
 * memory. Serialize runs one field list in both directions; around it, storing first prepares the
 * PIN block and loading afterwards opens it or keeps it as read. SetStoredPin decides which of the
 * two sources the next store uses, and StoreFailed tells the store whether sealing went wrong.
 * Remembered and refused PINs live beside this and never reach the record.
 */
#include "banking/bank_konto.h"

#include <openssl/crypto.h>

#include <cstring>

#include "banking/pin_protect.h"
#include "platform/clock.h"
#include "store/file_error_box.h"
#include "store/user_file_path.h"

namespace banking {
namespace {

constexpr int32_t kPinFieldSize = 7;
constexpr int32_t kPinBlockSize = 253;

// Builds the sealed PIN block for writing; all zero when there is no PIN.
bool SealPinBlock(const std::string& pin, unsigned char* block, platform::FileError* error) {
  // The zeroed block stays the result when there is no PIN or sealing fails, so the caller has to
  // look at the return value to tell the two apart. A 6-character PIN gives a 35-byte form:
  // block[0] = 35, block[1] = 0, form from byte 2, zeros from byte 37.
  std::memset(block, 0, kPinBlockSize);
  if (pin.empty()) return true;
  std::string form;
  if (!ProtectPin(pin, &form, error)) return false;
  block[0] = static_cast<unsigned char>(form.size() & 0xFF);
  block[1] = static_cast<unsigned char>(form.size() >> 8);
  std::memcpy(block + 2, form.data(), form.size());
  return true;
}

bool AllZero(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

CBankKonto::CBankKonto() { CBankKonto::Clear(); }

CBankKonto::~CBankKonto() {
  // A plain memset on memory about to be released may be optimised away; OPENSSL_cleanse is not.
  OPENSSL_cleanse(stored_pin_.data(), stored_pin_.size());
  OPENSSL_cleanse(remembered_pin_.data(), remembered_pin_.size());
  OPENSSL_cleanse(sealed_block_.data(), sealed_block_.size());
  ForgetRefusedPins();
}

void CBankKonto::Clear() {
  CDataSet::Clear();
  bank_code_.Clear();
  account_number_.Clear();
  holder_.Clear();
  bank_name_.Clear();
  user_id_.Clear();
  url_.Clear();
  if (!stored_pin_.empty()) OPENSSL_cleanse(stored_pin_.data(), stored_pin_.size());
  stored_pin_.clear();
  DropSealedBlock();
  seal_failed_ = false;
  hbci_version_ = 220;
  spare_date_.Clear();
  balance_ = 0;
  balance_date_.Clear();
  spare1_ = spare2_ = 0;
  // The first statement query starts at the first of the current month: on 15.03.2010 this gives
  // 01.03.2010.
  fetch_from_.SetToday();
  fetch_from_.SetDay(1);
  online_use_ = 1;
  customer_id_.Clear();
  for (int32_t& f : job_flags_) f = 0;
  customer_system_id_.Clear();
  security_procedure_ = 999;
  hkkaz_version_ = 5;
  hksal_version_ = 5;
  bpd_version_ = upd_version_ = 0;
  needs_rewrite_ = false;
  if (!remembered_pin_.empty()) OPENSSL_cleanse(remembered_pin_.data(), remembered_pin_.size());
  remembered_pin_.clear();
  remembered_bank_code_.clear();
  remembered_user_id_.clear();
  ForgetRefusedPins();
}

// Byte list: see bank_konto.h.
void CBankKonto::Serialize(store::CRecordBuffer& buf) {
  const bool storing = buf.IsStoring();
  unsigned char pin_field[kPinFieldSize] = {};
  unsigned char block[kPinBlockSize] = {};
  // A free record skips both branches, so its block goes out as zeros and the old sealed PIN
  // leaves the file. A kept block comes before stored_pin_, which is empty as long as a block is
  // kept; sealing that would erase the PIN on disk.
  if (storing) {
    seal_failed_ = false;
    if (IsUsed() && keeps_sealed_block_) {
      std::memcpy(block, sealed_block_.data(), kPinBlockSize);
    } else if (IsUsed()) {
      seal_failed_ = !SealPinBlock(stored_pin_, block, &seal_error_);
    }
  }

  CDataSet::Serialize(buf);                        //   0 (53)
  buf.Bytes(bank_code_.Data(), 9);                 //  53
  buf.Bytes(account_number_.Data(), 11);           //  62
  buf.Bytes(holder_.Data(), 28);                   //  73
  buf.Bytes(bank_name_.Data(), 40);                // 101
  buf.Bytes(user_id_.Data(), 31);                  // 141
  buf.Bytes(url_.Data(), 499);                     // 172
  buf.Bytes(pin_field, kPinFieldSize);             // 671
  buf.Int(hbci_version_);                          // 678
  buf.Date(spare_date_);                           // 682
  buf.Int(balance_);                               // 686
  buf.Date(balance_date_);                         // 690
  buf.Int(spare1_);                                // 694
  buf.Int(spare2_);                                // 698
  buf.Date(fetch_from_);                           // 702
  buf.Flags1(online_use_);                         // 706
  buf.Bytes(customer_id_.Data(), 31);              // 707
  buf.Flags(job_flags_, kJobFlagCount);            // 738 (5)
  buf.Bytes(customer_system_id_.Data(), 80);       // 743
  buf.Int(security_procedure_);                    // 823
  buf.Int(hkkaz_version_);                         // 827
  buf.Int(hksal_version_);                         // 831
  buf.Int(bpd_version_);                           // 835
  buf.Int(upd_version_);                           // 839
  buf.Bytes(block, kPinBlockSize);                 // 843 (253)

  // One zero resets the four values together: HKKAZ 0 with HKSAL 7 ends as 5 and 5, and HBCI 300
  // goes back to 220. The BPD and UPD versions stay.
  if (hbci_version_ == 0 || hkkaz_version_ == 0) {
    hbci_version_ = 220;
    security_procedure_ = 999;
    hkkaz_version_ = 5;
    hksal_version_ = 5;
  }

  if (!storing) {
    OPENSSL_cleanse(stored_pin_.data(), stored_pin_.size());
    stored_pin_.clear();
    DropSealedBlock();
    needs_rewrite_ = false;
    const size_t n = block[0] | (static_cast<size_t>(block[1]) << 8);
    const bool legacy = n == 0 && pin_field[0] != 0;
    std::string pin;
    // The length is checked before the view is built, as n comes from the file and can be up to
    // 65535. A form that is too long or does not open falls through to the next branch and is kept
    // as raw bytes.
    if (n >= 1 && n <= kMaxPinFormLength &&
        UnprotectPin(std::string_view(reinterpret_cast<const char*>(block + 2), n), &pin)) {
      stored_pin_ = pin.substr(0, kMaxStoredPin);
    } else if (!legacy && !AllZero(block, kPinBlockSize)) {
      keeps_sealed_block_ = true;
      std::memcpy(sealed_block_.data(), block, kPinBlockSize);
      platform::FileError refused;
      if (TakeRefusedKeyReport(&refused)) store::FileExceptionBox(refused.path, refused);
    }
    OPENSSL_cleanse(pin.data(), pin.size());
    if (legacy) {
      // A PIN in the clear from older records: keep it, seal it at once.
      size_t len = 0;
      while (len < kMaxStoredPin && pin_field[len] != 0) ++len;
      stored_pin_.assign(reinterpret_cast<const char*>(pin_field), len);
      needs_rewrite_ = true;
    }
  } else {
    needs_rewrite_ = false;
  }
  OPENSSL_cleanse(pin_field, sizeof pin_field);
  OPENSSL_cleanse(block, sizeof block);
}

store::CBase* CBankKonto::GetBase() const { return &GetBankKontoBase(); }

bool CBankKonto::Delete(int32_t n) {
  if (n == -1) {
    SetBelegt(0);
    return Write();
  }
  // A second object is loaded so that a failed lookup or write leaves this one unchanged. Writing
  // it with the used mark off makes Serialize zero the PIN block.
  CBankKonto other;
  if (!other.FindByNummer(n)) return false;
  other.SetBelegt(0);
  const bool ok = other.Write();
  if (ok) SetBelegt(0);
  return ok;
}

void CBankKonto::SetStoredPin(std::string_view pin) {
  OPENSSL_cleanse(stored_pin_.data(), stored_pin_.size());
  stored_pin_.assign(pin.substr(0, kMaxStoredPin));
  // Serialize prefers a kept block, so without this the new PIN would never be written.
  DropSealedBlock();
}

void CBankKonto::DropSealedBlock() {
  OPENSSL_cleanse(sealed_block_.data(), sealed_block_.size());
  keeps_sealed_block_ = false;
}

bool CBankKonto::StoreFailed(platform::FileError* error) const {
  if (seal_failed_ && error != nullptr) *error = seal_error_;
  return seal_failed_;
}

int32_t CBankKonto::GetJobFlag(int index) const {
  return index >= 0 && index < kJobFlagCount ? job_flags_[index] : 0;
}

void CBankKonto::SetJobFlag(int index, int32_t on) {
  if (index >= 0 && index < kJobFlagCount) job_flags_[index] = on ? 1 : 0;
}

void CBankKonto::SetCustomerSystemId(std::string_view t) {
  customer_system_id_.Set(t.substr(0, kMaxCustomerSystemId));
}

void CBankKonto::SetRememberedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id) {
  OPENSSL_cleanse(remembered_pin_.data(), remembered_pin_.size());
  remembered_pin_.assign(pin);
  remembered_bank_code_.assign(bank_code);
  remembered_user_id_.assign(user_id);
}

std::string CBankKonto::GetRememberedPin(std::string_view bank_code, std::string_view user_id) const {
  if (remembered_bank_code_ != bank_code || remembered_user_id_ != user_id) return std::string();
  return remembered_pin_;
}

namespace {

// The NULs keep the parts apart: bank code 12 with user 3 and bank code 1 with user 23 would
// otherwise give the same key.
std::string RefusedPinKey(std::string_view pin, std::string_view bank_code, std::string_view user_id) {
  std::string key(bank_code);
  key += '\0';
  key += user_id;
  key += '\0';
  key += pin;
  return key;
}

}  // namespace

void CBankKonto::AddRefusedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id) {
  if (!IsRefusedPin(pin, bank_code, user_id)) refused_pins_.push_back(RefusedPinKey(pin, bank_code, user_id));
}

bool CBankKonto::IsRefusedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id) const {
  std::string key = RefusedPinKey(pin, bank_code, user_id);
  bool found = false;
  for (const std::string& k : refused_pins_) found = found || k == key;
  // The key ends in the PIN in clear text, so it is wiped before its memory is released.
  OPENSSL_cleanse(key.data(), key.size());
  return found;
}

void CBankKonto::ForgetRefusedPins() {
  for (std::string& k : refused_pins_) OPENSSL_cleanse(k.data(), k.size());
  refused_pins_.clear();
}

CBankKontoBase::CBankKontoBase() {
  CBankKonto prototype;
  // Has to equal the sum of the widths in Serialize: the last field starts at 843 and is 253 long,
  // 1096 in all.
  ControlSize = kBankKontoRecordSize;
  Init(prototype, 1300, "bankkont.dat", false, false);
  SetMemoryIndex(false);
  SetScrambled(true);
}

std::string CBankKontoBase::GetFileName() { return store::GetUserFilePath("bankkont.dat"); }

CBankKontoBase& GetBankKontoBase() {
  // Built on the first call and shared by the account objects through GetBase.
  static CBankKontoBase base;
  return base;
}

}  // namespace banking
