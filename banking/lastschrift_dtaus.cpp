/*
 * Reads and writes the direct-debit document in two formats, as DTAUS records and as lines of
 * fixed width. Reading splits the bytes into payments or lines, lets a CLastschrift take its
 * fields from each and adds it to items_; writing walks items_ and builds all bytes before the
 * target file is touched. An item's number, kind and sub-kind travel inside the purpose text as a
 * prefix that GetPrefixedText writes and TakeText reads, so these two must change together. mode_
 * chooses the format, and both file readers start with Reset.
 */
#include "banking/lastschrift_dtaus.h"

#include <algorithm>
#include <filesystem>

#include "banking/dtaus_datei.h"
#include "banking/file_bytes.h"
#include "platform/printf_format.h"
#include "platform/text_case.h"
#include "store/amount.h"
#include "store/number_text.h"
#include "store/record_buffer.h"

namespace banking {
namespace {

// kMaxPrefixedText is two purpose fields of 27 characters. A prefix of up to 12 characters (AP,
// letter, digit, seven-digit number, blank) leaves room for the full 42 of kMaxText.
constexpr size_t kMaxText = 42;
constexpr size_t kMaxTextLong = 48;
constexpr size_t kMaxPrefixedText = 54;
// A letter's place is its kind, counted from 1: A is 1, K is 2, P is 7.
constexpr char kKindLetters[] = "AKVBTXP";

// Exactly two digits (or four) as a number; -1 when they are not digits.
int FixedNumber(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return text.empty() ? -1 : value;
}

std::string_view Clamp(std::string_view text, size_t offset, size_t length) {
  // substr throws when the offset lies beyond the text; here such a field is just empty, and one
  // that reaches past the end is shortened.
  if (offset >= text.size()) return {};
  return text.substr(offset, std::min(length, text.size() - offset));
}

std::string_view TrimTrailing(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// One line of the line format: its code, "80", the sender id and "000", the
// rest blanks until fields are put in. A value longer than its field marks
// the line as not writable instead of being cut.
class Line {
 public:
  Line(std::string_view code, std::string_view sender_id) : text_(CLastschrift::kLineLength, ' ') {
    Put(0, 2, code, false, ' ');
    Put(2, 2, "80", false, ' ');
    Put(4, 9, sender_id, false, ' ');
    Put(13, 3, "000", false, ' ');
  }
  void Put(size_t offset, size_t length, std::string_view value, bool right_align, char fill) {
    // The value is still written, cut to the field, but ok_ stays false from then on, so ok() has
    // to be asked before the line is used. Offset and length must lie within the line.
    if (value.size() > length) ok_ = false;
    dtaus::WriteDtausField(text_.data() + offset, value, length, right_align, fill);
  }
  void Number(size_t offset, size_t length, std::string_view digits) { Put(offset, length, digits, true, '0'); }
  bool ok() const { return ok_; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool ok_ = true;
};

}  // namespace

// ---- CLastschrift

void CLastschrift::Clear() {
  CData::Clear();
  bank_.Clear();
  kind_ = 0;
  sub_kind_ = 0;
  amount_ = 0;
  text_.Clear();
}

// Serialised form, 147 bytes, little-endian:
//   0 CData (9) | 9 bank connection (82) | 91 kind (1) | 92 sub-kind (1)
//   93 amount cents (4) | 97 text (50)
void CLastschrift::Serialize(store::CRecordBuffer& buf) {
  CData::Serialize(buf);
  bank_.Serialize(buf);
  buf.Byte(kind_);
  buf.Byte(sub_kind_);
  buf.Amount(amount_);
  buf.Bytes(text_.Data(), 50);
}

double CLastschrift::GetAmount() const { return store::Round2(amount_); }

void CLastschrift::SetText(std::string_view text) { text_.Set(text.substr(0, std::min(text.size(), kMaxText))); }

void CLastschrift::SetTextLong(std::string_view text) {
  text_.Set(text.substr(0, std::min(text.size(), kMaxTextLong)));
}

char CLastschrift::LetterFromKind(int32_t kind) { return kind >= 1 && kind <= 7 ? kKindLetters[kind - 1] : ' '; }

int32_t CLastschrift::KindFromLetter(char letter) {
  for (int32_t i = 0; i < 7; ++i) {
    if (kKindLetters[i] == letter) return i + 1;
  }
  return 0;
}

std::string CLastschrift::GetPrefixedText() const {
  if (kind_ < 1 || kind_ > 7) return text_.Get();
  // Kind 2, sub-kind 1, Nummer 57 and the text Beitrag give "APK157 Beitrag". The sub-kind has to
  // be one digit, as TakeText reads it as the single character before the number.
  std::string text = platform::FormatPrintf("AP%c%d%ld ", LetterFromKind(kind_), sub_kind_,
                                            static_cast<long>(Nummer < 0 ? 0 : Nummer));
  text.append(text_.View());
  // Only the end of the text can be lost: with a ten-digit number the prefix takes 15 characters
  // and 39 remain.
  if (text.size() > kMaxPrefixedText) text.resize(kMaxPrefixedText);
  return text;
}

bool CLastschrift::GetCents(int64_t* cents) const {
  // The amount's text with two decimals, its digits read as cents.
  const std::string text = platform::FormatPrintf("%.2lf", GetAmount());
  // A negative amount fails, yet "-0.00" passes as zero, since it has no digit from 1 to 9.
  if (text.find('-') != std::string::npos && text.find_first_of("123456789") != std::string::npos) return false;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    // Checked after each digit, so value cannot overflow however long the text is. WriteRecords
    // narrows the result to 32 bits and relies on this limit. *cents stays untouched on failure.
    if (value > INT32_MAX) return false;
  }
  *cents = value;
  return true;
}

void CLastschrift::TakeText(std::string_view text, bool from_c_record) {
  // Positions found in the upper-case copy are used on the original text below, so the conversion
  // must keep one byte for one byte.
  const std::string upper = platform::ToUpper1252(text);
  const size_t at = upper.find("AP");
  if (at == std::string::npos || at + 2 >= upper.size()) {
    if (from_c_record) {
      SetTextLong(text);
    } else {
      SetText(text);
    }
    return;
  }
  const std::string_view rest = std::string_view(upper).substr(at + 2);
  if (rest.size() < 4) {
    SetText(text);
    return;
  }
  const int32_t kind = KindFromLetter(rest[0]);
  const int32_t sub_kind = rest[1] - '0';
  size_t digits = 0;
  int64_t number = 0;
  while (2 + digits < rest.size() && rest[2 + digits] >= '0' && rest[2 + digits] <= '9') {
    // Past the limit the number stops growing, at 21474836479 at most, while digits goes on
    // counting; the check below then refuses it.
    if (number <= INT32_MAX) number = number * 10 + (rest[2 + digits] - '0');
    ++digits;
  }
  // This also catches texts that merely contain AP: in "KAPITAL" the sub-kind would be T, and 'T'
  // - '0' is 36, so the whole text is kept as it is.
  if (sub_kind < 0 || sub_kind > 4 || number > INT32_MAX) {
    SetText(text);
    return;
  }
  // "APK157 Beitrag" gives kind 2, sub_kind 1, number 57 and digits 2, and the text starts at 0 +
  // 2 + 2 + 2 + 1 = 7.
  Nummer = static_cast<int32_t>(number);
  kind_ = kind;
  sub_kind_ = sub_kind;
  // Behind "AP", the letter, the digit, the number and the blank after it.
  SetText(Clamp(text, at + 2 + 2 + digits + 1, text.size()));
}

void CLastschrift::ParseCRecord(const dtaus::Payment& payment) {
  // Callers reuse one item for all payments, so the last one's values must go.
  Clear();
  bank_.SetBlz(payment.bank_code);
  bank_.SetKonto(payment.account);
  bank_.SetInhaber(payment.name);
  amount_ = store::Round2(payment.cents / 100.0);
  // purpose1 comes with its trailing blanks, so a blank at the cut between the two fields is not
  // lost.
  TakeText(payment.purpose1 + payment.purpose2, true);
}

void CLastschrift::ParseLine(std::string_view line) {
  Clear();
  // The offsets are those BuildLine writes to and have to change with them. The number at 16 is
  // not read; Nummer comes from the prefix in the text.
  bank_.SetBlz(Clamp(line, 68, 10));
  bank_.SetKonto(Clamp(line, 78, 10));
  bank_.SetInhaber(TrimTrailing(Clamp(line, 28, 27)));
  const int64_t cents = store::ParseLeadingInt(Clamp(line, 88, 10), INT64_MIN, INT64_MAX, store::Overflow::kClamp);
  amount_ = store::Round2(static_cast<double>(cents) / 100.0);
  TakeText(TrimTrailing(Clamp(line, 114, 27)), false);
}

bool CLastschrift::BuildLine(std::string_view sender_id, std::string* out) const {
  int64_t cents = 0;
  if (!GetCents(&cents)) return false;
  Line line("56", sender_id);
  line.Put(16, 12, platform::FormatPrintf("%012d", Nummer), false, ' ');
  line.Put(28, 40, bank_.GetInhaber(), false, ' ');
  line.Number(68, 10, bank_.GetBlz());
  line.Number(78, 10, bank_.GetKonto());
  line.Number(88, 10, std::to_string(cents));
  const std::string text = GetPrefixedText();
  // Cut here because Put would mark the line as not writable for a longer text.
  line.Put(114, 27, std::string_view(text).substr(0, std::min<size_t>(text.size(), 27)), false, ' ');
  *out = line.text();
  return line.ok();
}

// ---- CLastschriftDatei

CLastschriftDatei::CLastschriftDatei() {
  CLastschrift prototype;
  items_.SetRecordSize(prototype);
  Reset();
}

void CLastschriftDatei::Reset() {
  mode_ = kModeDtaus;
  currency_ = "EUR";
  text_key_ = "05";
  sequence_ = 0;
  items_.Empty();
  date_.SetToday();
  time_.SetNow();
}

std::string CLastschriftDatei::MakeFileName(const store::CDatum& date, const store::CUhrzeit& time, int digit) {
  // Digit 0, 15 January 2010 and 14:05 give "DTAUS0_0150120101405.dat". ParseFileName reads the
  // parts back by position, so digit must have one place only.
  return platform::FormatPrintf("DTAUS0_%d%02d%02d%04d%02d%02d.dat", digit, date.GetDay(), date.GetMonth(),
                                date.GetYear(), time.GetHour(), time.GetMinute());
}

bool CLastschriftDatei::ParseFileName(std::string_view name) {
  if (name.size() < 20) return false;
  const int digit = FixedNumber(name.substr(7, 1));
  const int day = FixedNumber(name.substr(8, 2));
  const int month = FixedNumber(name.substr(10, 2));
  const int year = FixedNumber(name.substr(12, 4));
  const int hour = FixedNumber(name.substr(16, 2));
  const int minute = FixedNumber(name.substr(18, 2));
  if (digit < 0 || digit > 4 || day < 1 || day > 31 || month < 1 || month > 12 || year < 1990 || year > 2100 ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59) {
    return false;
  }
  store::CDatum date;
  store::CUhrzeit time;
  // The ranges let 31 February pass, so the result of Set counts as well. Members change only
  // after this, and a refused name leaves them as they were.
  if (!date.Set(day, month, year) || !time.Set(hour, minute)) return false;
  sequence_ = digit;
  date_ = date;
  time_ = time;
  return true;
}

bool CLastschriftDatei::ReadDtaus(const std::string& path) {
  return mode_ == kModeLines ? ReadLines(path) : ReadDtausRecords(path);
}

bool CLastschriftDatei::WriteDtaus(const std::string& path) {
  if (mode_ == kModeLines) return WriteLines(path);
  std::string bytes;
  // The file is replaced only once all bytes are built, so a failed build leaves the old one.
  return WriteRecords(&bytes) && WriteFileReplacing(path, bytes);
}

bool CLastschriftDatei::ReadDtausRecords(const std::string& path) {
  Reset();
  // The name, not the folders before it, carries date, time and digit.
  if (!ParseFileName(std::filesystem::path(path).filename().string())) date_.Clear();
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  dtaus::File file;
  dtaus::ReadError error = dtaus::ReadError::kNone;
  if (!dtaus::Parse(bytes, &file, &error, true)) {
    Reset();
    return false;
  }
  currency_ = file.euro ? "EUR" : "DEM";
  sender_.SetBlz(file.sender_bank_code);
  sender_.SetKonto(file.sender_account);
  sender_.SetInhaber(file.sender_name);
  // A date from the file name wins over the one in the A record.
  if (date_.IsEmpty()) date_ = DtausDateFromText(file.date_ddmmyy);
  text_key_ = file.text_key;
  CLastschrift item;
  for (const dtaus::Payment& payment : file.payments) {
    item.ParseCRecord(payment);
    if (!AddItem(item)) {
      // A partly filled document would pass for a whole file, so one failed item drops them all.
      Reset();
      return false;
    }
  }
  return true;
}

bool CLastschriftDatei::WriteRecords(std::string* bytes) {
  dtaus::File file;
  file.euro = currency_ == "EUR";
  file.sender_bank_code = sender_.GetBlz();
  file.sender_account = sender_.GetKonto();
  file.sender_name = sender_.GetInhaber();
  file.date_ddmmyy = DtausDateText(date_);
  file.text_key = text_key_;
  CLastschrift item;
  for (int32_t i = 0, n = GetCount(); i < n; ++i) {
    if (!GetItem(i, item)) return false;
    int64_t cents = 0;
    if (!item.GetCents(&cents)) return false;
    dtaus::Payment p;
    p.bank_code = item.GetBankVerbindung().GetBlz();
    p.account = item.GetBankVerbindung().GetKonto();
    p.name = item.GetBankVerbindung().GetInhaber();
    const std::string text = item.GetPrefixedText();
    p.purpose1 = std::string(Clamp(text, 0, 27));
    p.purpose2 = std::string(Clamp(text, 27, 27));
    p.cents = static_cast<int32_t>(cents);
    file.payments.push_back(std::move(p));
  }
  dtaus::WriteError error = dtaus::WriteError::kNone;
  // Build refuses zero amounts, so one such item fails the whole write.
  return dtaus::Build(file, bytes, &error);
}

bool CLastschriftDatei::ReadLines(const std::string& path) {
  Reset();
  if (!ParseFileName(std::filesystem::path(path).filename().string())) date_.Clear();
  std::string bytes;
  if (!ReadFileBytes(path, &bytes)) return false;
  return ParseLines(bytes);
}

bool CLastschriftDatei::ParseLines(std::string_view bytes) {
  // Blank lines stand in for a missing header or sender, so the fields taken from them at the end
  // are still within range. This method does not empty the document; ReadLines does that first.
  std::string header(CLastschrift::kLineLength, ' ');
  std::string sender = header;
  CLastschrift item;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(start, end - start);
    start = end + 1;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Short lines are filled with blanks and long ones cut, so ParseLine's fixed offsets hold for
    // each.
    std::string line(CLastschrift::kLineLength, ' ');
    const std::string_view head = Clamp(text, 0, line.size());
    line.replace(0, head.size(), head);
    switch (store::ParseLeadingInt(Clamp(text, 0, 2), INT32_MIN, INT32_MAX, store::Overflow::kClamp)) {
      case 51:
        header = line;
        break;
      case 53:
        sender = line;
        break;
      case 56:
        item.ParseLine(line);
        if (!AddItem(item)) return false;
        break;
      default:  // the trailers "58" and "59" are not needed, other lines not known
        break;
    }
  }
  // Taken after the loop, so the place of the sender line does not matter, and the last one
  // counts.
  sender_.SetBlz(Clamp(sender, 68, 10));
  sender_.SetKonto(Clamp(sender, 78, 10));
  sender_.SetInhaber(TrimTrailing(Clamp(sender, 28, 27)));
  sender_id_ = std::string(Clamp(sender, 4, 9));
  if (date_.IsEmpty()) date_ = DtausDateFromText(Clamp(header, 16, 6));
  return true;
}

bool CLastschriftDatei::BuildLines(std::string* bytes) {
  const std::string date = DtausDateText(date_);
  // The trailers' sum field has ten digits whatever the mode says.
  const std::string sum = RawSum(dtaus::SumOf::kAmount, 0, -1);
  const std::string count = std::to_string(GetCount());
  bool ok = true;
  std::string out;
  const auto add = [&](const Line& line) {
    ok = ok && line.ok();
    out.append(line.text()).append("\r\n");
  };

  Line header("51", sender_id_);
  header.Put(16, 6, date, false, ' ');
  header.Put(28, 40, sender_.GetInhaber(), false, ' ');
  const std::string blz = sender_.GetBlz();
  header.Number(88, 8, std::string_view(blz).substr(0, std::min<size_t>(blz.size(), 8)));
  add(header);

  Line sender("53", sender_id_);
  sender.Put(16, 6, date, false, ' ');
  sender.Put(22, 6, date, false, ' ');
  sender.Put(28, 40, sender_.GetInhaber(), false, ' ');
  sender.Number(68, 10, sender_.GetBlz());
  sender.Number(78, 10, sender_.GetKonto());
  sender.Put(96, 2, "01", false, ' ');
  add(sender);

  CLastschrift item;
  for (int32_t i = 0, n = GetCount(); i < n; ++i) {
    std::string line;
    if (!GetItem(i, item) || !item.BuildLine(sender_id_, &line)) return false;
    out.append(line).append("\r\n");
  }

  Line trailer("58", sender_id_);
  trailer.Number(88, 10, sum);
  trailer.Number(104, 10, count);
  // With three items this says 5, and the last line says 7, the number of lines in the file.
  trailer.Number(114, 10, std::to_string(GetCount() + 2));
  add(trailer);

  Line final_trailer("59", sender_id_);
  final_trailer.Put(68, 4, "0001", false, ' ');
  final_trailer.Number(88, 10, sum);
  final_trailer.Number(104, 10, count);
  final_trailer.Number(114, 10, std::to_string(GetCount() + 4));
  add(final_trailer);

  if (!ok) return false;
  // Runs over fields and line ends alike, so the conversion has to keep the length and leave CR
  // and LF alone.
  CDtausDatei::ConvertCharset(&out);
  *bytes = std::move(out);
  return true;
}

bool CLastschriftDatei::WriteLines(const std::string& path) {
  std::string bytes;
  return BuildLines(&bytes) && WriteFileReplacing(path, bytes);
}

bool CLastschriftDatei::AddItem(CLastschrift& item) { return items_.Add(item); }

bool CLastschriftDatei::GetItem(int32_t index, CLastschrift& item) {
  if (index < 0 || index >= GetCount()) return false;
  return items_.ReadAt(item, index);
}

bool CLastschriftDatei::SetItem(int32_t index, CLastschrift& item) {
  if (index < 0 || index >= GetCount()) return false;
  // WriteAt gets no index; the position travels in the caller's item, which is changed by this.
  item.SetDnr(index);
  return items_.WriteAt(item);
}

std::string CLastschriftDatei::Sum(dtaus::SumOf what, int32_t first, int32_t count) {
  const std::string sum = RawSum(what, first, count);
  // 17 and 13 digits are the widths of the E record's sum fields, ten that of the line trailers.
  if (what != dtaus::SumOf::kAmount) return ZeroFill(sum, 17);
  return ZeroFill(sum, mode_ == kModeLines ? 10 : 13);
}

std::string CLastschriftDatei::RawSum(dtaus::SumOf what, int32_t first, int32_t count) {
  std::string sum;
  // A negative count means up to the end. The addition runs in 64 bits because first + count could
  // overflow 32; first -1 and count 3 give the items 0 and 1.
  const int64_t end = count < 0 ? GetCount() : std::min<int64_t>(GetCount(), int64_t{first} + count);
  CLastschrift item;
  for (int64_t i = std::max(first, 0); i < end; ++i) {
    if (!GetItem(static_cast<int32_t>(i), item)) continue;
    int64_t cents = 0;
    // An amount that cannot be written adds nothing to the amount sum.
    if (!item.GetCents(&cents)) cents = -1;
    sum = dtaus::AddToControlSum(sum, what, cents, item.GetBankVerbindung().GetKonto(),
                                 item.GetBankVerbindung().GetBlz());
  }
  return sum;
}

std::string CLastschriftDatei::GetAmountSum(int32_t first, int32_t count) {
  return Sum(dtaus::SumOf::kAmount, first, count);
}

std::string CLastschriftDatei::GetAccountSum(int32_t first, int32_t count) {
  return Sum(dtaus::SumOf::kAccount, first, count);
}

std::string CLastschriftDatei::GetBankCodeSum(int32_t first, int32_t count) {
  return Sum(dtaus::SumOf::kBankCode, first, count);
}

}  // namespace banking
