/*
 * Converts between a File structure and the bytes of a payment file made of 128-byte blocks: one A
 * record, C records for the payments, one E record with control sums. Parse walks the blocks in
 * order, collects payments and sums as it goes, and compares them with the E record before it
 * hands anything out. Build validates first, then fills a blank buffer by offset and converts the
 * characters at the end. Both directions compute account and bank code sums through
 * AddToControlSum, so a change there affects what is written and what is accepted. Sums are kept
 * as digit strings without leading zeros, with the empty string standing for zero.
 */
#include "banking/dtaus_format.h"

#include <algorithm>
#include <cstring>

#include "store/number_text.h"

namespace banking::dtaus {
namespace {

// A record, 128 bytes:
//   0 length "0128" | 4 type "A" | 5 order kind "GK"/"LK" | 7 bank code (8)
//   15 sending bank "00000000" | 23 customer name (27) | 50 date DDMMYY
//   56 blanks (4) | 60 account (10) | 70 reference "0000000000" | 80 blanks (15)
//   95 execution date, blanks (8) | 103 blanks (24) | 127 currency flag "1"
// C record, first two blocks:
//   0 length "0187"/"0216" (187 + 29 x extensions) | 4 type "C"
//   5 first bank "00000000" | 13 bank code (8) | 21 account (10)
//   31 customer number (13 zeros) | 44 text key (2) | 46 extension "000"
//   49 blank | 50 DM amount (11) | 61 sender bank code (8) | 69 sender account (10)
//   79 Euro amount (11) | 90 blanks (3) | 93 payee name (27) | 120 blanks (8)
//   128 sender name (27) | 155 purpose line 1 (27) | 182 currency flag "1"
//   183 blanks (2) | 185 extension count (2) | 187 extension 1: type (2), text (27)
//   216 extension 2: type (2), text (27) | 245 blanks (11)
// Further blocks: four extension parts of 29 bytes each, then 12 blanks.
// E record, 128 bytes:
//   0 length "0128" | 4 type "E" | 5 blanks (5) | 10 C record count (7)
//   17 DM sum (13) | 30 account sum (17) | 47 bank code sum (17)
//   64 Euro sum (13) | 77 blanks (51)
constexpr size_t kCRecordBase = 187;
constexpr size_t kExtensionSize = 29;

// Zeros alone give an empty string, the same form AddDigitStrings returns for a zero sum, so the
// two can be compared directly.
std::string StripLeadingZeros(std::string_view digits) {
  size_t i = 0;
  while (i < digits.size() && digits[i] == '0') ++i;
  return std::string(digits.substr(i));
}

// A fixed-width number field of plain digits, read in 64 bits.
bool ParseAmountField(std::string_view field, int64_t* value) {
  if (!store::AllDigits(field)) return false;
  int64_t v = 0;
  for (char c : field) {
    v = v * 10 + (c - '0');
    // Tested after each digit, so v stays far below the 64-bit limit even for eleven digits, and
    // the result fits the 32-bit cents of a Payment.
    if (v > INT32_MAX) return false;
  }
  *value = v;
  return true;
}

bool ParseCount(std::string_view field, int64_t* value) {
  if (!store::AllDigits(field)) return false;
  int64_t v = 0;
  for (char c : field) v = v * 10 + (c - '0');  // at most 7 digits
  *value = v;
  return true;
}

// Expects the first two blocks of a C record, 256 bytes, which covers the offsets used here. An
// empty first_key means this is the first payment and there is no key to compare with yet.
bool ParsePayment(std::string_view rec, const std::string& first_key, Payment* p, ReadError* error) {
  p->bank_code = DigitsOnly(rec.substr(13, 8));
  p->account = DigitsOnly(rec.substr(21, 10));
  p->name = ReadDtausField(rec, 93, 27, false, true);
  p->purpose1 = ReadDtausField(rec, 155, 27, true, false);
  p->purpose2 = ReadDtausField(rec, 189, 27, false, true);
  int64_t euro = 0, dm = 0;
  if (!ParseAmountField(rec.substr(79, 11), &euro) || !ParseAmountField(rec.substr(50, 11), &dm)) {
    *error = ReadError::kBadAmount;
    return false;
  }
  // A payment without an amount in either currency field is refused; Build likewise refuses
  // amounts of zero or less.
  if (euro == 0 && dm == 0) {
    *error = ReadError::kBadAmount;
    return false;
  }
  // The Euro field wins when both are filled; the DM field counts only when the Euro field is
  // zero.
  p->cents = static_cast<int32_t>(euro != 0 ? euro : dm);
  if (!first_key.empty() && rec.substr(44, 2) != first_key) {
    *error = ReadError::kMixedTextKeys;
    return false;
  }
  return true;
}

// Recomputes the account and bank code sums from the payments, while the amount sums come from the
// caller, who added up the raw fields. A null dm_sum skips the comparison of the DM field.
bool CheckControlRecord(std::string_view e, const std::vector<Payment>& payments,
                        const std::string& euro_sum, const std::string* dm_sum) {
  int64_t count = 0;
  if (!ParseCount(e.substr(10, 7), &count) || count != static_cast<int64_t>(payments.size())) return false;
  std::string accounts, bank_codes;
  for (const Payment& p : payments) {
    accounts = AddToControlSum(accounts, SumOf::kAccount, p.cents, p.account, p.bank_code);
    bank_codes = AddToControlSum(bank_codes, SumOf::kBankCode, p.cents, p.account, p.bank_code);
  }
  // Both sides are compared without leading zeros: "00000000013579099" becomes "13579099", and a
  // field of zeros matches an empty sum.
  const auto field_equals = [&](size_t offset, size_t length, const std::string& sum) {
    const std::string_view field = e.substr(offset, length);
    return store::AllDigits(field) && StripLeadingZeros(field) == sum;
  };
  return field_equals(30, 17, accounts) && field_equals(47, 17, bank_codes) && field_equals(64, 13, euro_sum) &&
         (!dm_sum || field_equals(17, 13, *dm_sum));
}

}  // namespace

std::string AddToControlSum(std::string_view sum, SumOf what, int64_t cents, std::string_view account,
                            std::string_view bank_code) {
  switch (what) {
    // A negative amount leaves the sum unchanged, because its minus sign would otherwise be added
    // as if it were a digit.
    case SumOf::kAmount: return cents < 0 ? std::string(sum) : AddDigitStrings(sum, std::to_string(cents));
    case SumOf::kAccount: return AddDigitStrings(sum, DigitsOnly(account));
    case SumOf::kBankCode: return AddDigitStrings(sum, DigitsOnly(bank_code));
  }
  return std::string(sum);
}

// Leading zeros stay, so "0000000099" keeps its ten digits, while a field of blanks gives an empty
// string.
std::string DigitsOnly(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out.push_back(c);
  }
  return out;
}

// The first two blocks hold two extensions, and each further block holds up to four. Adding 3
// before the division rounds up: 3 to 6 extensions give 3 blocks, 7 give 2 + 8 / 4 = 4.
int CRecordBlocks(int extensions) {
  return extensions <= 2 ? 2 : 2 + (extensions - 2 + 3) / 4;
}

std::string ReadDtausField(std::string_view record, size_t offset, size_t length,
                           bool trim_leading, bool trim_trailing) {
  // substr throws when the offset is past the end, so that case returns an empty string first. A
  // field that runs over the end is simply shorter.
  if (offset >= record.size()) return {};
  std::string_view field = record.substr(offset, length);
  if (trim_leading) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  }
  if (trim_trailing) {
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  }
  return std::string(field);
}

// Writes exactly length bytes and no terminator, so dest needs that much room. Longer text loses
// its end, which for a number would change its value; Build therefore checks the codes and
// accounts beforehand. Right-aligned with '0', "99" becomes "0000000099" and empty text becomes
// zeros.
void WriteDtausField(char* dest, std::string_view text, size_t length, bool right_align, char fill) {
  text = text.substr(0, std::min(text.size(), length));
  const size_t pad = length - text.size();
  if (right_align) {
    std::memset(dest, fill, pad);
    std::memcpy(dest + pad, text.data(), text.size());
  } else {
    std::memcpy(dest, text.data(), text.size());
    std::memset(dest + text.size(), fill, pad);
  }
}

std::string AddDigitStrings(std::string_view a, std::string_view b) {
  std::string reversed;
  int carry = 0;
  // Adds from the last digit and goes on while a carry is left: 999 + 1 pushes 0, 0, 0, 1, which
  // reversed is 1000. Strings of different length are fine, but both must hold digits only, since
  // nothing here checks them.
  for (size_t i = a.size(), j = b.size(); i > 0 || j > 0 || carry;) {
    int digit = carry;
    if (i > 0) digit += a[--i] - '0';
    if (j > 0) digit += b[--j] - '0';
    carry = digit >= 10;
    reversed.push_back(static_cast<char>('0' + digit - (carry ? 10 : 0)));
  }
  std::reverse(reversed.begin(), reversed.end());
  return StripLeadingZeros(reversed);
}

// Maps one byte to one byte, so converting a finished record can't shift its fields. Umlauts lose
// their dots, and bytes without a counterpart become blanks.
unsigned char DtausChar(unsigned char b) {
  if (b >= 'a' && b <= 'z') return static_cast<unsigned char>(b - 'a' + 'A');
  if ((b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) return b;
  switch (b) {
    case ' ': case '$': case '%': case '&': case '*': case '+': case ',': case '-':
    case '.': case '/': case '\r': case '\n':
      return b;
    case 0xE4: case 0xC4: return 'A';
    case 0xF6: case 0xD6: return 'O';
    case 0xFC: case 0xDC: return 'U';
    case 0xDF: return 'S';
    default: return ' ';
  }
}

bool Parse(std::string_view bytes, File* file, ReadError* error, bool accept_dm) {
  *file = File();
  *error = ReadError::kNone;
  // Takes the reason by value, so passing the current *error back in works although it is assigned
  // here. The result is emptied as well, which means a caller can't see part of a rejected file.
  const auto fail = [&](ReadError why) {
    *file = File();
    *error = why;
    return false;
  };
  if (bytes.size() < kBlockSize) return fail(ReadError::kShortFile);
  const std::string_view a = bytes.substr(0, kBlockSize);
  if (a.substr(0, 4) != "0128" || a[4] != 'A') return fail(ReadError::kBadRecord);
  File f;
  // Without the flag the amounts count as DM, and that is accepted only on request. For such a
  // file the DM sum in the E record is checked too.
  if (a[127] != '1') {
    if (!accept_dm) return fail(ReadError::kNotEuro);
    f.euro = false;
  }
  f.sender_bank_code = DigitsOnly(a.substr(7, 8));
  f.sender_account = DigitsOnly(a.substr(60, 10));
  f.sender_name = ReadDtausField(a, 23, 27, false, true);
  f.date_ddmmyy = std::string(a.substr(50, 6));

  size_t pos = kBlockSize;
  std::string euro_sum, dm_sum;
  for (;;) {
    // The subtraction is unsigned and relies on pos not passing the end; pos moves only after the
    // whole record has been found to fit.
    if (bytes.size() - pos < kBlockSize) return fail(ReadError::kShortFile);
    const char type = bytes[pos + 4];
    // The first E record ends the walk, and bytes behind it are ignored.
    if (type == 'E') break;
    if (type != 'C') return fail(ReadError::kBadRecord);
    // The extension count sits at 185, in the second block, so two blocks must be there before the
    // real size can be worked out.
    if (bytes.size() - pos < 2 * kBlockSize) return fail(ReadError::kShortFile);
    const std::string_view head = bytes.substr(pos, 2 * kBlockSize);
    int64_t length = 0, extensions = 0;
    // The stated length must match the extension count exactly: 187 for none, 216 for one, 245 for
    // two. The limit on the count also bounds the record size computed next.
    if (!ParseCount(head.substr(0, 4), &length) || !ParseCount(head.substr(185, 2), &extensions) ||
        extensions > kMaxExtensions ||
        length != static_cast<int64_t>(kCRecordBase + kExtensionSize * extensions)) {
      return fail(ReadError::kBadRecord);
    }
    const size_t size = kBlockSize * CRecordBlocks(static_cast<int>(extensions));
    if (bytes.size() - pos < size) return fail(ReadError::kShortFile);
    Payment p;
    if (!ParsePayment(head, f.payments.empty() ? std::string() : f.text_key, &p, error)) {
      return fail(*error);
    }
    if (f.payments.empty()) f.text_key = std::string(head.substr(44, 2));
    // Must come after ParsePayment, which has checked that both amount fields are plain digits;
    // AddDigitStrings would add up other characters without complaint.
    euro_sum = AddDigitStrings(euro_sum, StripLeadingZeros(head.substr(79, 11)));
    dm_sum = AddDigitStrings(dm_sum, StripLeadingZeros(head.substr(50, 11)));
    f.payments.push_back(std::move(p));
    pos += size;
  }
  if (f.payments.empty()) return fail(ReadError::kNoPayments);
  // One check after the loop is enough, because ParsePayment has held the later payments to the
  // first one's key.
  if (f.text_key != "04" && f.text_key != "05" && f.text_key != "51") return fail(ReadError::kBadTextKey);
  const std::string_view e = bytes.substr(pos, kBlockSize);
  if (e.substr(0, 4) != "0128" || e[4] != 'E') return fail(ReadError::kBadRecord);
  if (!CheckControlRecord(e, f.payments, euro_sum, f.euro ? nullptr : &dm_sum)) {
    return fail(ReadError::kControlMismatch);
  }
  *file = std::move(f);
  return true;
}

// Writes to *bytes only on success, so a refusal leaves the caller's string as it was. The File is
// checked completely before the buffer is filled.
bool Build(const File& file, std::string* bytes, WriteError* error) {
  *error = WriteError::kNone;
  // A bank code needs exactly eight digits, since padding a shorter one would turn it into another
  // code. An account may be shorter or empty, because it is padded with zeros.
  const auto valid_code = [](const std::string& s) { return s.size() == 8 && store::AllDigits(s); };
  const auto valid_account = [](const std::string& s) { return s.size() <= 10 && (s.empty() || store::AllDigits(s)); };
  // The comma operator sets the error first and then yields false as the return value.
  if (!valid_code(file.sender_bank_code)) return *error = WriteError::kBadBankCode, false;
  if (!valid_account(file.sender_account)) return *error = WriteError::kBadAccount, false;
  std::string accounts, bank_codes, amount_sum;
  for (const Payment& p : file.payments) {
    if (!valid_code(p.bank_code)) return *error = WriteError::kBadBankCode, false;
    if (!valid_account(p.account)) return *error = WriteError::kBadAccount, false;
    if (p.cents <= 0) return *error = WriteError::kBadAmount, false;
    accounts = AddToControlSum(accounts, SumOf::kAccount, p.cents, p.account, p.bank_code);
    bank_codes = AddToControlSum(bank_codes, SumOf::kBankCode, p.cents, p.account, p.bank_code);
    amount_sum = AddToControlSum(amount_sum, SumOf::kAmount, p.cents, p.account, p.bank_code);
  }
  const std::string key = (file.text_key == "04" || file.text_key == "51") ? file.text_key : "05";

  // Two blocks per payment are enough, since at most one extension is written. Starting from
  // blanks means the gaps between fields need no code of their own.
  std::string out(kBlockSize * (2 + 2 * file.payments.size()), ' ');
  char* a = out.data();
  WriteDtausField(a + 0, "0128", 4, false, ' ');
  a[4] = 'A';
  WriteDtausField(a + 5, file.text_key == "51" ? "GK" : "LK", 2, false, ' ');
  WriteDtausField(a + 7, file.sender_bank_code, 8, true, '0');
  WriteDtausField(a + 15, "", 8, true, '0');
  WriteDtausField(a + 23, file.sender_name, 27, false, ' ');
  // An empty date becomes "000000", which Parse passes on unchanged, as it doesn't check the date.
  WriteDtausField(a + 50, file.date_ddmmyy, 6, true, '0');
  WriteDtausField(a + 60, file.sender_account, 10, true, '0');
  WriteDtausField(a + 70, "", 10, true, '0');
  a[127] = file.euro ? '1' : ' ';

  char* c = a + kBlockSize;
  for (const Payment& p : file.payments) {
    // A second purpose line changes three fields together: length 0216, extension count 01 and
    // type 02. Parse rejects a record whose length and count disagree.
    const bool line2 = !p.purpose2.empty();
    WriteDtausField(c + 0, line2 ? "0216" : "0187", 4, false, ' ');
    c[4] = 'C';
    WriteDtausField(c + 5, "", 8, true, '0');
    WriteDtausField(c + 13, p.bank_code, 8, true, '0');
    WriteDtausField(c + 21, p.account, 10, true, '0');
    WriteDtausField(c + 31, "", 13, true, '0');
    WriteDtausField(c + 44, key, 2, false, ' ');
    WriteDtausField(c + 46, "000", 3, false, ' ');
    const std::string cents = std::to_string(p.cents);
    // The amount goes into either the DM or the Euro field and the other is filled with zeros,
    // because Parse requires digits in both.
    WriteDtausField(c + 50, file.euro ? "" : cents, 11, true, '0');
    WriteDtausField(c + 61, file.sender_bank_code, 8, true, '0');
    WriteDtausField(c + 69, file.sender_account, 10, true, '0');
    WriteDtausField(c + 79, file.euro ? cents : "", 11, true, '0');
    WriteDtausField(c + 93, p.name, 27, false, ' ');
    WriteDtausField(c + 128, file.sender_name, 27, false, ' ');
    WriteDtausField(c + 155, p.purpose1, 27, false, ' ');
    c[182] = file.euro ? '1' : ' ';
    WriteDtausField(c + 185, line2 ? "01" : "00", 2, false, ' ');
    WriteDtausField(c + 187, line2 ? "02" : "00", 2, false, ' ');
    if (line2) WriteDtausField(c + 189, p.purpose2, 27, false, ' ');
    WriteDtausField(c + 216, "00", 2, false, ' ');
    c += 2 * kBlockSize;
  }

  char* e = c;
  WriteDtausField(e + 0, "0128", 4, false, ' ');
  e[4] = 'E';
  WriteDtausField(e + 10, std::to_string(file.payments.size()), 7, true, '0');
  WriteDtausField(e + 17, file.euro ? "" : amount_sum, 13, true, '0');
  WriteDtausField(e + 30, accounts, 17, true, '0');
  WriteDtausField(e + 47, bank_codes, 17, true, '0');
  WriteDtausField(e + 64, file.euro ? amount_sum : "", 13, true, '0');

  // Runs over the finished buffer, so names and purposes are converted in one place. Digits,
  // capitals and blanks map to themselves, which leaves the fixed fields and sums intact.
  for (char& ch : out) ch = static_cast<char>(DtausChar(static_cast<unsigned char>(ch)));
  *bytes = std::move(out);
  return true;
}

}  // namespace banking::dtaus
