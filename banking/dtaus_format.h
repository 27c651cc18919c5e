// The DTAUS exchange format of German payment files, as bytes: one A record
// (header, 128 bytes), one C record per payment (two 128-byte blocks and one
// more for every four extension parts beyond the second), one E record
// (trailer with control sums, 128 bytes), no line breaks.
//
// This layer knows only bytes and plain values; the document classes map them
// onto bank references and records. Parsing is strict: a file that breaks the
// layout, whose E record does not match its C records, or whose amounts are
// not plain digits within 32 bits is rejected as a whole, so nothing of a
// damaged file is ever imported. Thread-safe (no shared state).
#ifndef PENNARO_BANKING_DTAUS_FORMAT_H_
#define PENNARO_BANKING_DTAUS_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace banking::dtaus {

constexpr size_t kBlockSize = 128;
constexpr int kMaxExtensions = 15;
constexpr int kPurposeLength = 27;

// One C record as the document needs it.
struct Payment {
  std::string bank_code;   // digits only
  std::string account;     // digits only
  std::string name;        // payee's (direct debit: payer's) name, trailing blanks removed
  std::string purpose1;    // leading blanks removed, trailing blanks kept
  std::string purpose2;    // content of extension 1, trailing blanks removed
  int32_t cents = 0;       // the Euro amount, or the DM amount when the Euro field is zero
};

// A whole file. `date` is the A record's DDMMYY as written.
struct File {
  std::string sender_bank_code;  // digits only
  std::string sender_account;    // digits only
  std::string sender_name;       // trailing blanks removed
  std::string date_ddmmyy;
  std::string text_key;          // "04", "05" or "51"
  bool euro = true;              // false: a DM file (amounts in the DM fields)
  std::vector<Payment> payments;
};

// Why a read failed.
enum class ReadError {
  kNone,
  kShortFile,        // no complete A record, C record or E record
  kBadRecord,        // a record length, type or extension count that breaks the layout
  kNotEuro,          // the A record lacks the Euro flag
  kNoPayments,       // no C record
  kMixedTextKeys,    // C records with different text keys
  kBadTextKey,       // a text key other than 04, 05 and 51
  kBadAmount,        // non-digits, above 32 bits, or both amounts zero
  kControlMismatch,  // the E record's count or sums differ from the C records
};

// Parses a whole file. On failure `*file` is left empty and `*error` says why.
// A file without the Euro flag fails unless `accept_dm` is set; it is then a DM
// file whose E record carries its amount sum in the DM field.
bool Parse(std::string_view bytes, File* file, ReadError* error, bool accept_dm = false);

// Why a write failed.
enum class WriteError { kNone, kBadBankCode, kBadAccount, kBadAmount };

// Builds the bytes of a file: every C record in one 256-byte block, the bytes
// converted to the DTAUS character set. A Euro file carries the Euro flags and
// its amounts in the Euro fields; a DM file (`euro` false) blanks the flags and
// puts amounts and their sum into the DM fields. Bank codes must be eight
// digits and account numbers at most ten, amounts above zero (the reader
// refuses a zero amount); anything else fails instead of being cut.
bool Build(const File& file, std::string* bytes, WriteError* error);

// The text of a fixed field, optionally without its leading and/or trailing
// blanks; the part of the field that lies beyond the record is treated as absent.
std::string ReadDtausField(std::string_view record, size_t offset, size_t length,
                           bool trim_leading, bool trim_trailing);

// Writes exactly `length` bytes at `dest`: the text (its first `length`
// characters), padded with `fill` on the left when right-aligned, else on the right.
void WriteDtausField(char* dest, std::string_view text, size_t length, bool right_align, char fill);

// Schoolbook addition of two texts of decimal digits; leading zeros are
// removed, so a zero sum is the empty text.
std::string AddDigitStrings(std::string_view a, std::string_view b);

// The control sums of a DTAUS file, one rule for every document: amounts in
// cents ("%ld"; a negative one adds nothing), account numbers and bank codes
// with their digits only. Each sum is a text of digits, empty for zero.
enum class SumOf { kAmount, kAccount, kBankCode };
std::string AddToControlSum(std::string_view sum, SumOf what, int64_t cents, std::string_view account,
                            std::string_view bank_code);

// The decimal digits of a text, in order.
std::string DigitsOnly(std::string_view text);

// The byte that the DTAUS character set puts in place of `byte`.
unsigned char DtausChar(unsigned char byte);

// The number of 128-byte blocks of a C record with `extensions` extension parts.
int CRecordBlocks(int extensions);

}  // namespace banking::dtaus

#endif  // PENNARO_BANKING_DTAUS_FORMAT_H_
