// The institute list "fints_institute.csv" in the program folder names, for each
// German bank code, the institute, the address of its PIN/TAN server and the
// HBCI version it speaks. It is a semicolon-separated 8-bit text (no quoting)
// whose header names the columns "BLZ", "Institut" (optional), "PIN/TAN-Zugang
// URL" and "VERSION", in any order and case. FindInstitute reads it anew for
// each lookup and returns false, without any message, when the file cannot be
// read, its header lacks a required column, or no row carries the bank code.
// Thread-safe; nothing throws.
#ifndef PENNARO_HBCI_INSTITUT_INFO_H_
#define PENNARO_HBCI_INSTITUT_INFO_H_

#include <cstdint>
#include <string>

struct CInstitutInfo {
  std::string bank_code;
  std::string name;
  std::string pin_tan_url;
  int32_t hbci_version = 220;  // 300 when the version cell contains "3.0"
};

// Looks the bank code up in the program's list; info is filled only on success.
bool FindInstitute(const std::string& bank_code, CInstitutInfo& info);

namespace hbci {

// The same over the list at path.
bool FindInstituteIn(const std::string& path, const std::string& bank_code, CInstitutInfo& info);

}  // namespace hbci

#endif  // PENNARO_HBCI_INSTITUT_INFO_H_
