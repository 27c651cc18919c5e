// CBankKonto is one own bank account of the current user: display name and
// icon, bank code, account number, holder, bank name, the online-banking access
// data, the last balance, the date the next statement query starts from, the
// online-use flag and the business transactions the bank offers. The accounts
// live in the user's record file "bankkont.dat" (CBankKontoBase, scrambled,
// first free slot reused, fresh numbers on append).
//
// The stored PIN is never written in the clear: the 7-byte PIN field is always
// zero and the PIN lies sealed (pin_protect.h) in the reserved block as
//   0 length n of the sealed form (uint16 LE; 0 = none) | 2 the n bytes | zero
// A form that cannot be opened (another user or computer, lost or refused
// key) reads as no PIN, every other field unchanged, and its block is written
// back byte for byte on every rewrite until SetStoredPin gives a new PIN: the
// key may come back. A refused key file is reported once (file-error box). A
// PIN that cannot be sealed fails the write (StoreFailed), never stores an
// empty block. A record of older builds with the PIN
// in the clear reads with that PIN and reports NeedsRewrite, so the store
// writes it back sealed at once. A freed slot is written with the block and
// the PIN field zeroed.
//
// Stored form, 1096 bytes, little-endian:
//   0 common part (53) | 53 bank code (9) | 62 account number (11)
//   73 holder (28) | 101 bank name (40) | 141 user ID (31) | 172 server (499)
//   671 PIN field, zero (7) | 678 HBCI version (4) | 682 spare date (4)
//   686 balance cents (4) | 690 balance date (4) | 694 spare 1 (4)
//   698 spare 2 (4) | 702 statements from (4) | 706 online use, bit 0 (1)
//   707 customer ID (31) | 738 job flags 0-39 (5) | 743 customer system ID (80)
//   823 security procedure (4) | 827 HKKAZ version (4) | 831 HKSAL version (4)
//   835 BPD version (4) | 839 UPD version (4) | 843 sealed PIN block (253)
// A record read with HBCI version 0 or HKKAZ version 0 takes the defaults 220,
// 999, 5 and 5. Plain values, one thread at a time.
#ifndef PENNARO_BANKING_BANK_KONTO_H_
#define PENNARO_BANKING_BANK_KONTO_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "banking/fixed_text.h"
#include "platform/posix_file.h"
#include "store/base.h"
#include "store/datum.h"
#include "store/record_buffer.h"
#include "store/data.h"

namespace banking {

inline constexpr int32_t kBankKontoRecordSize = 1096;
inline constexpr int kJobFlagCount = 40;
// The job flags that have a meaning (7-39 stay 0): whether the account has been
// synchronised with the bank, then the jobs the bank offers for it.
inline constexpr int kJobSynchronised = 0;
inline constexpr int kJobBalance = 1;
inline constexpr int kJobStatements = 2;
inline constexpr int kJobTransfer = 3;
inline constexpr int kJobDirectDebit = 4;
inline constexpr int kJobCollectiveTransfer = 5;
inline constexpr int kJobCollectiveDebit = 6;
inline constexpr size_t kMaxCustomerSystemId = 74;
inline constexpr size_t kMaxStoredPin = 6;

class CBankKonto : public store::CDataSet {
 public:
  CBankKonto();
  // Clears the PINs it holds.
  ~CBankKonto() override;
  CBankKonto(const CBankKonto&) = default;
  CBankKonto& operator=(const CBankKonto&) = default;

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;
  int32_t NeedsRewrite() const override { return needs_rewrite_ ? 1 : 0; }
  bool StoreFailed(platform::FileError* error) const override;
  // Frees the record; with a number, the used record of that number. The whole
  // slot is written so that its sealed PIN goes with it.
  bool Delete(int32_t n = -1) override;

  std::string GetBankCode() const { return bank_code_.Get(); }
  void SetBankCode(std::string_view t) { bank_code_.Set(t); }
  std::string GetAccountNumber() const { return account_number_.Get(); }
  void SetAccountNumber(std::string_view t) { account_number_.Set(t); }
  std::string GetHolder() const { return holder_.Get(); }
  void SetHolder(std::string_view t) { holder_.Set(t); }
  std::string GetBankName() const { return bank_name_.Get(); }
  void SetBankName(std::string_view t) { bank_name_.Set(t); }
  std::string GetUserId() const { return user_id_.Get(); }
  void SetUserId(std::string_view t) { user_id_.Set(t); }
  std::string GetCustomerId() const { return customer_id_.Get(); }
  void SetCustomerId(std::string_view t) { customer_id_.Set(t); }
  std::string GetUrl() const { return url_.Get(); }
  void SetUrl(std::string_view t) { url_.Set(t); }
  // The stored PIN in the clear (at most 6 characters; empty when none or
  // when the sealed PIN could not be opened).
  std::string GetStoredPin() const { return stored_pin_; }
  // A PIN the user gave (empty: none); replaces a sealed PIN kept unopened.
  void SetStoredPin(std::string_view pin);
  // Whether the record holds a sealed PIN that could not be opened.
  bool HasUnopenedPin() const { return keeps_sealed_block_; }

  int32_t GetHbciVersion() const { return hbci_version_; }
  void SetHbciVersion(int32_t v) { hbci_version_ = v; }
  int32_t GetBalance() const { return balance_; }
  void SetBalance(int32_t cents) { balance_ = cents; }
  store::CDatum GetBalanceDate() const { return balance_date_; }
  void SetBalanceDate(store::CDatum d) { balance_date_ = d; }
  store::CDatum GetFetchFromDate() const { return fetch_from_; }
  void SetFetchFromDate(store::CDatum d) { fetch_from_ = d; }
  int32_t IsOnlineEnabled() const { return online_use_; }
  void SetOnlineEnabled(int32_t on) { online_use_ = on ? 1 : 0; }
  // Index 0-39; others read 0 and are ignored.
  int32_t GetJobFlag(int index) const;
  void SetJobFlag(int index, int32_t on);

  // The connection data the online driver copies to and from the bank dialog.
  std::string GetCustomerSystemId() const { return customer_system_id_.Get(); }
  // Keeps at most 74 characters.
  void SetCustomerSystemId(std::string_view t);
  int32_t GetSecurityProcedure() const { return security_procedure_; }
  void SetSecurityProcedure(int32_t v) { security_procedure_ = v; }
  int32_t GetHkkazVersion() const { return hkkaz_version_; }
  void SetHkkazVersion(int32_t v) { hkkaz_version_ = v; }
  int32_t GetHksalVersion() const { return hksal_version_; }
  void SetHksalVersion(int32_t v) { hksal_version_ = v; }
  int32_t GetBpdVersion() const { return bpd_version_; }
  void SetBpdVersion(int32_t v) { bpd_version_ = v; }
  int32_t GetUpdVersion() const { return upd_version_; }
  void SetUpdVersion(int32_t v) { upd_version_ = v; }

  // A PIN typed at the prompt, kept for the bank code and user ID it was typed
  // for while this object lives; never stored.
  void SetRememberedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id);
  // The remembered PIN when bank code and user ID still agree, else empty.
  std::string GetRememberedPin(std::string_view bank_code, std::string_view user_id) const;
  // A PIN the bank refused for an access (bank code and user ID): it is not
  // offered to that access again while this object lives; never stored.
  void AddRefusedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id);
  bool IsRefusedPin(std::string_view pin, std::string_view bank_code, std::string_view user_id) const;

 private:
  void DropSealedBlock();
  void ForgetRefusedPins();

  FixedText<9> bank_code_;
  FixedText<11> account_number_;
  FixedText<28> holder_;
  FixedText<40> bank_name_;
  FixedText<31> user_id_;
  FixedText<499> url_;
  std::string stored_pin_;
  int32_t hbci_version_ = 220;
  store::CDatum spare_date_;
  int32_t balance_ = 0;
  store::CDatum balance_date_;
  int32_t spare1_ = 0;
  int32_t spare2_ = 0;
  store::CDatum fetch_from_;
  int32_t online_use_ = 1;
  FixedText<31> customer_id_;
  int32_t job_flags_[kJobFlagCount] = {};
  FixedText<80> customer_system_id_;
  int32_t security_procedure_ = 999;
  int32_t hkkaz_version_ = 5;
  int32_t hksal_version_ = 5;
  int32_t bpd_version_ = 0;
  int32_t upd_version_ = 0;
  bool needs_rewrite_ = false;
  bool keeps_sealed_block_ = false;
  std::array<unsigned char, 253> sealed_block_{};
  bool seal_failed_ = false;
  platform::FileError seal_error_;
  std::string remembered_pin_;
  std::string remembered_bank_code_;
  std::string remembered_user_id_;
  // Each entry: bank code, NUL, user ID, NUL, PIN.
  std::vector<std::string> refused_pins_;
};

// The record file "bankkont.dat" of the current user.
class CBankKontoBase : public store::CBase {
 public:
  CBankKontoBase();
  std::string GetFileName() override;
};

CBankKontoBase& GetBankKontoBase();

}  // namespace banking

#endif  // PENNARO_BANKING_BANK_KONTO_H_
