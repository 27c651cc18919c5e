// CUmsatz is one transaction: one booked line of an account statement, kept in
// the user's record file "umsatz.dat" (CUmsatzBase) with the transactions of
// all own accounts. The inherited fields carry the account (Nummer), the
// business transaction code (Extern), the booking text (Name) and the origin
// (Typ, an UmsatzOrigin). Texts are zero-terminated within their
// width; setters cut them to width - 1 characters.
//
// Stored form, 512 bytes, little-endian, through the record buffer:
//   0 common part (53) | 53 date (4) | 57 amount cents (4) | 61 balance after (4)
//   65 own account no (11) | 76 own bank code (9) | 85 partner account no (11)
//   96 partner bank code (9) | 105 partner name (55) | 160 purpose (170)
//   330 note (80) | 410 currency (4) | 414 statement no (4) | 418 group (4)
//   422 credit mark, bit 0 (1) | 423 flags, bit i = flag i (1)
//   424 reserved flag, bit 0 (1) | 425 reserved 1 (4) | 429 reserved 2 (4, -1)
//   433 reserved 3 (4) | 437 reserved 4 (4) | 441 reserved, zero (71)
// The file is scrambled by the record store and lies in the current user's
// folder. Record objects are plain values, one thread at a time.
#ifndef PENNARO_APP_UMSATZ_H_
#define PENNARO_APP_UMSATZ_H_

#include <cstdint>
#include <string>

#include "app/umsatz_filter.h"
#include "app/umsatz_origin.h"
#include "banking/fixed_text.h"
#include "store/base.h"
#include "store/datum.h"
#include "store/record_buffer.h"
#include "store/data.h"

namespace app {

class CGruppenTabelle;

inline constexpr int kUmsatzFlagDeleted = 0;
inline constexpr int kUmsatzFlagNew = 1;
inline constexpr int32_t kUmsatzRecordSize = 512;

class CUmsatz : public store::CDataSet {
 public:
  CUmsatz();

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  // The origin, as Typ stores it.
  UmsatzOrigin GetOrigin() const { return UmsatzOrigin(GetTyp()); }
  void SetOrigin(UmsatzOrigin origin) { SetTyp(int32_t(origin)); }
  store::CDatum GetDate() const { return date_; }
  void SetDate(const store::CDatum& d) { date_ = d; }
  int32_t GetAmount() const { return amount_; }
  void SetAmount(int32_t cents) { amount_ = cents; }
  int32_t GetBalanceAfter() const { return balance_after_; }
  void SetBalanceAfter(int32_t cents) { balance_after_ = cents; }
  int32_t GetGroup() const { return group_; }
  void SetGroup(int32_t g) { group_ = g; }
  std::string GetPurpose() const { return purpose_.Get(); }
  void SetPurpose(std::string_view t) { purpose_.Set(t); }
  std::string GetPartnerName() const { return partner_name_.Get(); }
  void SetPartnerName(std::string_view t) { partner_name_.Set(t); }
  std::string GetOwnAccountNo() const { return own_account_no_.Get(); }
  void SetOwnAccountNo(std::string_view t) { own_account_no_.Set(t); }
  std::string GetOwnBlz() const { return own_blz_.Get(); }
  void SetOwnBlz(std::string_view t) { own_blz_.Set(t); }
  std::string GetPartnerAccountNo() const { return partner_account_no_.Get(); }
  void SetPartnerAccountNo(std::string_view t) { partner_account_no_.Set(t); }
  std::string GetPartnerBlz() const { return partner_blz_.Get(); }
  void SetPartnerBlz(std::string_view t) { partner_blz_.Set(t); }
  std::string GetCurrency() const { return currency_.Get(); }
  void SetCurrency(std::string_view t) { currency_.Set(t); }
  std::string GetNote() const { return note_.Get(); }
  void SetNote(std::string_view t) { note_.Set(t); }
  int32_t GetStatementNo() const { return statement_no_; }
  void SetStatementNo(int32_t n) { statement_no_ = n; }
  int32_t GetCreditMark() const { return credit_mark_; }
  void SetCreditMark(int32_t c) { credit_mark_ = c ? 1 : 0; }
  // Index 0-7; others read 0 and are ignored.
  int32_t GetFlag(int index) const { return index >= 0 && index < 8 ? flags_[index] : 0; }
  void SetFlag(int index, int32_t on) {
    if (index >= 0 && index < 8) flags_[index] = on ? 1 : 0;
  }

  // The filter's conditions in their fixed order; see umsatz_filter.h.
  bool Matches(const CUmsatzFilter& filter) const;
  // Reads on through the used records of the file until one passes the filter;
  // false at the end (the next call starts again). With mark_seen set, a new
  // transaction that passes loses its new flag in the file at once.
  bool FindNext(const CUmsatzFilter& filter);
  // Whether other is the same statement line (the import's duplicate test).
  bool IsSameBooking(const CUmsatz& other) const;
  // A hash of what IsSameBooking compares: equal for any two transactions it
  // takes as the same.
  uint64_t BookingHash() const;
  // The text of one list column (0-7) with its markup.
  std::string GetColumnText(int column, const CGruppenTabelle& groups) const;

 private:
  store::CDatum date_;
  int32_t amount_ = 0;
  int32_t balance_after_ = 0;
  banking::FixedText<11> own_account_no_;
  banking::FixedText<9> own_blz_;
  banking::FixedText<11> partner_account_no_;
  banking::FixedText<9> partner_blz_;
  banking::FixedText<55> partner_name_;
  banking::FixedText<170> purpose_;
  banking::FixedText<80> note_;
  banking::FixedText<4> currency_;
  int32_t statement_no_ = 0;
  int32_t group_ = -1;
  int32_t credit_mark_ = 1;
  int32_t flags_[8] = {};
  int32_t reserved_flag_ = 0;
  int32_t reserved1_ = 0;
  int32_t reserved2_ = -1;
  int32_t reserved3_ = 0;
  int32_t reserved4_ = 0;
  unsigned char reserved_block_[71] = {};
};

// The record file "umsatz.dat" of the current user.
class CUmsatzBase : public store::CBase {
 public:
  CUmsatzBase();
  std::string GetFileName() override;
};

CUmsatzBase& GetUmsatzBase();

}  // namespace app

#endif  // PENNARO_APP_UMSATZ_H_
