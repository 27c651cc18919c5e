// BankNameLookup keeps a dialog's bank-name field true to its bank-code field.
// When the user leaves the bank-code field with 8 characters, a code the
// bank-code table lists fills the name (once per code: leaving again with the
// same code keeps what the user made of the name); a code the table does not
// list clears a name that belongs to another code (the table's name for the
// code it came with, whether the look-up, the opened record or the payee book
// put it there), and keeps a name the user typed. The payee editor and the
// payment editor share it. No widgets; a missing table finds nothing.
// User-interface thread only; nothing fails.
#ifndef PENNARO_BANKING_BANK_NAME_LOOKUP_H_
#define PENNARO_BANKING_BANK_NAME_LOOKUP_H_

#include <string>

namespace banking {

// The bank name a dialog keeps: at most 27 characters of the table's name.
inline constexpr int kBankNameLength = 27;

class BankNameLookup {
 public:
  enum class Change { kNone, kFilled, kCleared };

  // The code and name the dialog opens with; that code counts as looked up.
  void Open(const std::string& code, const std::string& name);
  // A code and name that came in together from elsewhere (a payee taken from
  // the book); the code does not count as looked up.
  void Adopt(const std::string& code, const std::string& name);
  // The user left the bank-code field: *name becomes what it should show.
  Change Leave(const std::string& code, std::string* name);

 private:
  std::string looked_up_code_;
  // The shown name when it is the table's for the code it came with; empty
  // while the shown name is the user's own.
  std::string table_name_;
};

}  // namespace banking

#endif  // PENNARO_BANKING_BANK_NAME_LOOKUP_H_
