/*
 * Two strings decide who owns the shown name, the code last looked up and the name the table gave;
 * Open and Adopt set them, and Leave compares and updates them.
 */
#include "banking/bank_name_lookup.h"

#include "banking/bank_blz.h"

namespace banking {

namespace {

bool TableName(const std::string& code, std::string* name) {
  CBankBlz entry;
  if (!FindBankBlz(code, &entry)) return false;
  *name = entry.GetName().substr(0, size_t(kBankNameLength));
  return true;
}

}  // namespace

void BankNameLookup::Open(const std::string& code, const std::string& name) {
  looked_up_code_ = code;
  Adopt(code, name);
}

void BankNameLookup::Adopt(const std::string& code, const std::string& name) {
  std::string listed;
  // Only an exact match with the name cut to 27 characters counts, so an edited or empty name
  // leaves table_name_ empty and Leave will not clear it.
  table_name_ = !name.empty() && TableName(code, &listed) && listed == name ? name : std::string();
}

BankNameLookup::Change BankNameLookup::Leave(const std::string& code, std::string* name) {
  if (code.size() < 8 || (code == looked_up_code_ && !name->empty())) return Change::kNone;
  std::string listed;
  if (TableName(code, &listed)) {
    *name = listed;
    looked_up_code_ = code;
    table_name_ = listed;
    return Change::kFilled;
  }
  // An unlisted code: a name the table gave another code no longer belongs.
  if (table_name_.empty() || *name != table_name_) return Change::kNone;
  name->clear();
  table_name_.clear();
  return Change::kCleared;
}

}  // namespace banking
