// CZahlung is one payment order: a transfer or a direct debit from or to one
// of the user's own accounts, open, a template, or executed. All payments of a
// user live in the record file "zahlung.dat" (CZahlungBase) in the user's data
// folder; the items of a collective order are CZahlung records too, kept in
// the order's item file. Records are plain values used by one thread (the
// user-interface thread); record operations return false on a file error and
// nothing throws. List column 2 (the own account's name and number) comes
// from the payment's own account-name cache, which reads "bankkont.dat" at its
// first use, so one payment object walking a file reads the accounts once.
//
// Stored form, 304 bytes, little-endian, through the record buffer:
//   0 common part (53) | 53 date (4) | 57 counterparty, CBankVerbindung (82)
//   139 amount cents (4) | 143 purpose 1 (28) | 171 purpose 2 (28) | 199 TAN (10)
//   209 flags: bit 0 template, bit 1 executed (1) | 210 collective total (4)
//   214 collective Nummer (4) | 218 collective number (4) | 222 time (2)
//   224 reserved (80)
#ifndef PENNARO_BANKING_ZAHLUNG_H_
#define PENNARO_BANKING_ZAHLUNG_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "banking/bank_verbindung.h"
#include "banking/fixed_text.h"
#include "banking/konto_namen_cache.h"
#include "banking/payment_kind.h"
#include "store/base.h"
#include "store/data.h"
#include "store/datum.h"
#include "store/uhrzeit.h"

namespace banking {

class CZahlung : public store::CDataSet {
 public:
  static constexpr uint32_t kRecordSize = 304;
  static constexpr int32_t kBufferSize = 408;

  // A cleared payment.
  CZahlung() { CZahlung::Clear(); }
  // A cleared payment, then CopyFrom: open, not stored, no execution data.
  CZahlung(const CZahlung& other);
  CZahlung& operator=(const CZahlung&) = default;

  // CDataSet::Clear, then every own field empty or 0.
  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  // The kind, as Typ stores it.
  PaymentKind GetKind() const { return PaymentKind(GetTyp()); }
  void SetKind(PaymentKind kind) { SetTyp(int32_t(kind)); }
  const store::CDatum& GetDate() const { return date_; }
  void SetDate(const store::CDatum& date) { date_ = date; }
  const store::CUhrzeit& GetTime() const { return time_; }
  void SetTime(const store::CUhrzeit& time) { time_ = time; }
  CBankVerbindung& GetAccountRef() { return account_ref_; }
  const CBankVerbindung& GetAccountRef() const { return account_ref_; }
  int32_t GetAmount() const { return amount_; }
  void SetAmount(int32_t cents) { amount_ = cents; }
  // At most 27 characters each.
  std::string GetPurpose1() const { return purpose1_.Get(); }
  void SetPurpose1(std::string_view text) { purpose1_.Set(text); }
  std::string GetPurpose2() const { return purpose2_.Get(); }
  void SetPurpose2(std::string_view text) { purpose2_.Set(text); }
  // At most 9 characters.
  std::string GetTan() const { return tan_.Get(); }
  void SetTan(std::string_view text) { tan_.Set(text); }
  bool IsTemplate() const { return template_ != 0; }
  void SetTemplate(bool on) { template_ = on ? 1 : 0; }
  bool IsExecuted() const { return executed_ != 0; }
  void SetExecuted(bool on) { executed_ = on ? 1 : 0; }
  int32_t GetCollectiveTotal() const { return collective_total_; }
  void SetCollectiveTotal(int32_t cents) { collective_total_ = cents; }
  int32_t GetCollectiveNummer() const { return collective_nummer_; }
  void SetCollectiveNummer(int32_t n) { collective_nummer_ = n; }
  int32_t GetCollectiveNo() const { return collective_no_; }
  void SetCollectiveNo(int32_t n) { collective_no_ = n; }

  // Date today, time now; the executed flag is set separately.
  void MarkExecutedNow();
  // Copies Extern, Typ, Name, the account reference (through its setters, so
  // only digits survive in bank code and account number), amount and both
  // purpose lines; everything else keeps its value.
  void CopyFrom(const CZahlung& other);
  // The text of one column of the payment lists (0 date, 1 name, 2 own
  // account, 3 holder, 4 purpose 1, 5 amount, 6 TAN; empty for any other).
  std::string GetColumnText(int column);

 private:
  store::CDatum date_;
  store::CUhrzeit time_;
  CBankVerbindung account_ref_;
  int32_t amount_ = 0;
  FixedText<28> purpose1_;
  FixedText<28> purpose2_;
  FixedText<10> tan_;
  int32_t template_ = 0;
  int32_t executed_ = 0;
  unsigned char reserved_[80] = {};
  int32_t collective_total_ = 0;
  int32_t collective_nummer_ = 0;
  int32_t collective_no_ = 0;
  // Not part of the record; made at the first use of column 2.
  std::shared_ptr<CKontoNamenCache> account_names_;
};

// The record file "zahlung.dat" of the current user: numbers kept (payments
// carry none; Extern is the own account), a new payment takes the first free
// slot.
class CZahlungBase : public store::CBase {
 public:
  CZahlungBase();
  std::string GetFileName() override;
};

CZahlungBase& GetZahlungBase();

}  // namespace banking

#endif  // PENNARO_BANKING_ZAHLUNG_H_
