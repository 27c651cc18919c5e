// The bank-code table: German bank codes with their banks' names, the record
// file "bankblz.dat" in the program folder, shared by all users (CBankBlzBase;
// numbers kept, records appended at the end). The program only looks names
// up; ImportBankBlz rebuilds the table from a fixed-column text file.
//
// A lookup in a missing or empty table finds nothing and creates no file. The
// import reads and checks its whole source first and replaces the table only
// then, through a temporary file renamed into place, so a missing or useless
// source, or a failed write, leaves the old table whole. Nothing throws.
// User-interface thread only.
//
// Stored form, 65 bytes, little-endian, through the record buffer:
//   0 common part (9) | 9 name (28) | 37 second name (28)
#ifndef PENNARO_BANKING_BANK_BLZ_H_
#define PENNARO_BANKING_BANK_BLZ_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "banking/fixed_text.h"
#include "store/base.h"
#include "store/data.h"

namespace banking {

class CBankBlz : public store::CData {
 public:
  static constexpr uint32_t kRecordSize = 65;
  static constexpr int32_t kBufferSize = 76;

  // Nummer is the bank code as a number, Extern a second number of the source.
  CBankBlz() { CBankBlz::Clear(); }

  void Clear() override;
  void Serialize(store::CRecordBuffer& buf) override;
  store::CBase* GetBase() const override;

  // The bank's name, the text lookups return (at most 27 characters).
  std::string GetName() const { return name_.Get(); }
  void SetName(std::string_view text) { name_.Set(text); }
  std::string GetSecondName() const { return second_name_.Get(); }
  void SetSecondName(std::string_view text) { second_name_.Set(text); }

  // Loads this record from another through a buffer of 76 bytes.
  bool CopyFrom(CBankBlz& other);

 private:
  FixedText<28> name_;
  FixedText<28> second_name_;
};

// "bankblz.dat" in the program folder, not a user's folder.
class CBankBlzBase : public store::CBase {
 public:
  CBankBlzBase();
  std::string GetFileName() override;
};

CBankBlzBase& GetBankBlzBase();

// Looks a bank code typed by the user up: the text read as a decimal number
// (leading blanks and zeros do not matter). False when the text is no
// positive number, the table is missing, or the code is not listed.
bool FindBankBlz(std::string_view code_text, CBankBlz* entry);

// Rebuilds the table from a text file of fixed columns: bank code in columns
// 0-7, a number in 105-109, the second name in 110-136, the name in 139-165.
// Lines whose first 8 characters are no positive number are skipped. False,
// with the table unchanged, when the file cannot be read or holds no bank
// line, or the table cannot be written; on success the count of banks and the
// file name are shown with the information sign ("%lu Banken importiert\n%s",
// "1 Bank importiert" for one) and the result is true.
bool ImportBankBlz(const std::string& file_name);

}  // namespace banking

#endif  // PENNARO_BANKING_BANK_BLZ_H_
