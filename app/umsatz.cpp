/*
 * Stores, searches, compares and renders transactions. Serialize moves an object to or from its
 * 512-byte record. FindNext walks the file with the object itself, each record read replacing its
 * content, and lets Matches decide which one to stop at. IsSameBooking and BookingHash must cover
 * the same fields, or equal bookings would get different hashes. The search folds case through a
 * table built on first use and one scratch buffer per thread.
 */
#include "app/umsatz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/gruppen_tabelle.h"
#include "app/umsatz_column_table.h"
#include "platform/fnv1a.h"
#include "platform/text_case.h"
#include "store/amount.h"
#include "store/text_helpers.h"
#include "store/user_file_path.h"

namespace app {
namespace {

// The upper-case table of store::MakeUpperText for every byte but the sharp s
// (which becomes "SS"), taken from that function so both always agree.
struct UpperTable {
  UpperTable() {
    for (int b = 0; b < 256; ++b) {
      const std::string up = store::MakeUpperText(std::string(1, static_cast<char>(b)));
      // A byte without an upper-case form maps to itself. The sharp s would keep just the first S
      // of "SS" here, so UpperInto handles it before it looks at the table.
      map[b] = up.empty() ? static_cast<char>(b) : up[0];
    }
  }
  char map[256];
};

// C++ guards the first initialisation of a local static against concurrent callers, and afterwards
// the table is just read.
const UpperTable& Upper() {
  static const UpperTable table;
  return table;
}

// out = MakeUpperText of the text (line feeds dropped when asked); with
// plain_case only the letters are mapped and the sharp s stays.
void UpperInto(std::string& out, std::string_view text, bool drop_line_feeds, bool plain_case) {
  const UpperTable& t = Upper();
  // Twice the length covers a text made up of sharp s alone, and the unchecked writes through p
  // rely on that room. The final resize cuts to what was written: the six bytes of "Stra\xDFe"
  // reserve 12 and end as the seven of "STRASSE".
  out.resize(text.size() * 2);
  char* p = out.data();
  for (char c : text) {
    if (c == '\n' && drop_line_feeds) continue;
    // char may be signed, so bytes from 0x80 up must become unsigned before they index the table.
    const auto u = static_cast<unsigned char>(c);
    if (u == 0xDF && !plain_case) {
      *p++ = 'S';
      *p++ = 'S';
    } else {
      *p++ = plain_case ? platform::ToUpper1252(c) : t.map[u];
    }
  }
  out.resize(static_cast<size_t>(p - out.data()));
}

// Whether the needle could stand in a date or code text at all: those hold
// digits and the separators of the date formats only.
bool CouldBeNumberText(const std::string& needle) {
  for (char c : needle) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '/')) return false;
  }
  return true;
}

// Pads to at least four digits, so 5 gives "0005" while 12345 keeps all five. The buffer holds any
// int32_t with its sign.
std::string Code4(int32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d", static_cast<int>(code));
  return buf;
}

bool Contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

}  // namespace

CUmsatz::CUmsatz() { CUmsatz::Clear(); }

void CUmsatz::Clear() {
  CDataSet::Clear();
  date_.Clear();
  amount_ = 0;
  balance_after_ = 0;
  own_account_no_.Clear();
  own_blz_.Clear();
  partner_account_no_.Clear();
  partner_blz_.Clear();
  partner_name_.Clear();
  purpose_.Clear();
  note_.Clear();
  currency_.Clear();
  statement_no_ = 0;
  // -1 means no category. 0 counts as a different group, so a filter on group 0 does not find a
  // cleared record.
  group_ = -1;
  credit_mark_ = 1;
  for (int32_t& f : flags_) f = 0;
  reserved_flag_ = 0;
  reserved1_ = 0;
  reserved2_ = -1;
  reserved3_ = 0;
  reserved4_ = 0;
  std::memset(reserved_block_, 0, sizeof reserved_block_);
}

// Byte list: see umsatz.h.
void CUmsatz::Serialize(store::CRecordBuffer& buf) {
  // One call sequence serves storing and loading, the buffer's direction deciding which, so order
  // and widths are the file format. A new field has to take its bytes from the reserved block, or
  // the record leaves its 512 bytes (441 + 71).
  CDataSet::Serialize(buf);                             //   0 (53)
  buf.Date(date_);                                      //  53 (4)
  buf.Int(amount_);                                     //  57 (4)
  buf.Int(balance_after_);                              //  61 (4)
  buf.Bytes(own_account_no_.Data(), 11);                //  65
  buf.Bytes(own_blz_.Data(), 9);                        //  76
  buf.Bytes(partner_account_no_.Data(), 11);            //  85
  buf.Bytes(partner_blz_.Data(), 9);                    //  96
  buf.Bytes(partner_name_.Data(), 55);                  // 105
  buf.Bytes(purpose_.Data(), 170);                      // 160
  buf.Bytes(note_.Data(), 80);                          // 330
  buf.Bytes(currency_.Data(), 4);                       // 410
  buf.Int(statement_no_);                               // 414
  buf.Int(group_);                                      // 418
  buf.Flags1(credit_mark_);                             // 422
  // Eight ints share one byte, flag i in bit i: the new flag alone is stored as 0x02.
  buf.Flags(flags_, 8);                                 // 423
  buf.Flags1(reserved_flag_);                           // 424
  buf.Int(reserved1_);                                  // 425
  buf.Int(reserved2_);                                  // 429
  buf.Int(reserved3_);                                  // 433
  buf.Int(reserved4_);                                  // 437
  buf.Bytes(reserved_block_, sizeof reserved_block_);   // 441 (71)
}

store::CBase* CUmsatz::GetBase() const { return &GetUmsatzBase(); }

bool CUmsatz::Matches(const CUmsatzFilter& f) const {
  if (f.origin > UmsatzOrigin::kNone && GetOrigin() != f.origin) return false;
  // An empty date compares neither below nor above a bound, so a transaction without a date passes
  // any period.
  if (!f.from.IsEmpty() && date_ < f.from) return false;
  if (!f.to.IsEmpty() && date_ > f.to) return false;
  if (f.account > 0 && GetNummer() != f.account) return false;
  if (f.include_deleted == 0 && flags_[kUmsatzFlagDeleted] != 0) return false;
  // Only the magnitudes count, so 1250 finds -1250. Widening comes first because the magnitude of
  // the lowest int32_t does not fit in 32 bits.
  if (f.amount != 0 && std::llabs(static_cast<int64_t>(amount_)) != std::llabs(static_cast<int64_t>(f.amount)))
    return false;
  // The off value is -2 because -1 is a real condition here: transactions without a category.
  if (f.group > -2 && group_ != f.group) return false;
  if (f.search_text.empty()) return true;

  // Candidates in their fixed order, each built only when the earlier ones
  // failed (most records of a long walk fail all of them), into one buffer.
  const std::string& needle = f.PreparedText();
  // Keeps its capacity from record to record, which saves an allocation per text; UpperInto
  // overwrites the content each time.
  thread_local std::string text;
  // Dropping the line feeds lets "DezemberWohnung" match a purpose that breaks between the two
  // words.
  UpperInto(text, purpose_.View(), true, false);
  if (Contains(text, needle)) return true;
  UpperInto(text, partner_name_.View(), false, false);
  if (Contains(text, needle)) return true;
  UpperInto(text, partner_account_no_.View(), false, true);
  if (Contains(text, needle)) return true;
  UpperInto(text, partner_blz_.View(), false, true);
  if (Contains(text, needle)) return true;
  // strnlen stops at the array's end, so a name that fills it without a closing zero is not read
  // past it.
  UpperInto(text, std::string_view(Name, strnlen(Name, sizeof Name)), false, false);
  if (Contains(text, needle)) return true;
  UpperInto(text, note_.View(), false, false);
  if (Contains(text, needle)) return true;
  // Spares the formatting below for ordinary words: "MIETE" is out at its first letter, "24.12"
  // goes on.
  if (!CouldBeNumberText(needle)) return false;
  if (Contains(date_.Format(), needle)) return true;
  return Contains(Code4(GetExtern()), needle);
}

bool CUmsatz::FindNext(const CUmsatzFilter& filter) {
  while (Iterate(nullptr, false)) {
    if (!Matches(filter)) continue;
    // Comes after the match, so skipped transactions keep their new flag. The caller gets the
    // object with the flag already cleared and cannot tell from it that the transaction was new.
    if (filter.mark_seen != 0 && flags_[kUmsatzFlagNew] != 0) {
      flags_[kUmsatzFlagNew] = 0;
      Write();
    }
    return true;
  }
  return false;
}

// Texts are compared byte for byte, so a change of case makes another booking. Booking text,
// transaction code, partner account, note and balance may differ.
bool CUmsatz::IsSameBooking(const CUmsatz& o) const {
  if (GetTyp() != o.GetTyp()) return false;
  if (GetOrigin() == UmsatzOrigin::kBank) {
    if (amount_ != o.amount_) return false;
    if (!(date_ == o.date_)) return false;
    if (own_account_no_.View() != o.own_account_no_.View()) return false;
    if (own_blz_.View() != o.own_blz_.View()) return false;
    if (purpose_.View() != o.purpose_.View()) return false;
    if (partner_name_.View() != o.partner_name_.View()) return false;
    if (currency_.View() != o.currency_.View()) return false;
  }
  return credit_mark_ == o.credit_mark_;
}

uint64_t CUmsatz::BookingHash() const {
  // FNV-1a over the fields in the order IsSameBooking compares them; each text
  // is closed by a zero, which no text holds, so that two texts cannot trade
  // bytes.
  uint64_t h = platform::kFnv1aBasis;
  // XOR with a zero byte changes nothing in FNV-1a, so the closing zero comes down to one more
  // multiplication by the prime. It keeps "12" + "3" apart from "1" + "23".
  auto bytes = [&h](std::string_view v) { h = platform::Fnv1a(h, v) * platform::kFnv1aPrime; };
  auto number = [&bytes](int64_t n) {
    // Shifting the bytes out low one first gives the same hash whatever the machine's byte order.
    const char b[8] = {char(n), char(n >> 8), char(n >> 16), char(n >> 24), char(n >> 32), char(n >> 40), char(n >> 48),
                       char(n >> 56)};
    bytes(std::string_view(b, 8));
  };
  number(GetTyp());
  if (GetOrigin() == UmsatzOrigin::kBank) {
    number(amount_);
    number(date_.GetDay());
    number(date_.GetMonth());
    number(date_.GetYear());
    bytes(own_account_no_.View());
    bytes(own_blz_.View());
    bytes(purpose_.View());
    bytes(partner_name_.View());
    bytes(currency_.View());
  }
  number(credit_mark_);
  return h;
}

std::string CUmsatz::GetColumnText(int column, const CGruppenTabelle& groups) const {
  switch (column) {
    case kUmsatzColCode:
      return Code4(GetExtern());
    case kUmsatzColDate:
      return date_.Format();
    case kUmsatzColGroup:
      return groups.GetName(group_);
    case kUmsatzColPartner: {
      std::string text = partner_name_.Get();
      // Without a partner name the purpose starts on the first line.
      if (!text.empty()) text += '\n';
      return text + purpose_.Get();
    }
    case kUmsatzColBank:
      return "Kto: " + partner_account_no_.Get() + "\nBlz: " + partner_blz_.Get();
    case kUmsatzColNote:
      return note_.Empty() ? std::string() : "<green>" + note_.Get();
    case kUmsatzColText:
      return GetName();
    case kUmsatzColAmount:
      return (amount_ < 0 ? "<red>" : "") + store::FormatAmount(amount_);
    default:
      return std::string();
  }
}

CUmsatzBase::CUmsatzBase() {
  CUmsatz prototype;
  // Must equal the byte count Serialize produces; a test compares the two.
  ControlSize = kUmsatzRecordSize;
  Init(prototype, 576, "umsatz.dat", false, true);
  SetMemoryIndex(false);
  SetScrambled(true);
}

std::string CUmsatzBase::GetFileName() { return store::GetUserFilePath("umsatz.dat"); }

CUmsatzBase& GetUmsatzBase() {
  static CUmsatzBase base;
  return base;
}

}  // namespace app
