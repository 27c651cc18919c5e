// For the payment tests: a scratch program folder with its data folder and
// the folder of user 1, the per-user paths pointed at user 1 for the lifetime
// of the object, and helpers for the bytes of records and files. Header only.
#ifndef PENNARO_BANKING_PAYMENT_TEST_SUPPORT_H_
#define PENNARO_BANKING_PAYMENT_TEST_SUPPORT_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/data.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "store/user_file_path.h"
#include "tests/support/testdata.h"

namespace banking {

class PaymentTestFolder {
 public:
  PaymentTestFolder() {
    std::filesystem::create_directories(dir_.path() / "daten" / "000001");
    store::SetProgramFolder(dir_.path().string() + "/");
    store::SetCurrentUserHook(&UserOne);
  }
  ~PaymentTestFolder() { store::SetCurrentUserHook(nullptr); }
  PaymentTestFolder(const PaymentTestFolder&) = delete;
  PaymentTestFolder& operator=(const PaymentTestFolder&) = delete;

  std::filesystem::path Root() const { return dir_.path(); }
  std::string UserFile(const std::string& name) const { return (dir_.path() / "daten" / "000001" / name).string(); }
  std::string ProgramFile(const std::string& name) const { return (dir_.path() / name).string(); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  static int32_t UserOne() { return 1; }
  testsupport::ScratchDir dir_;
};

// The bytes a record serialises into a buffer of `capacity` bytes.
inline std::string StoredBytes(store::CData& record, int32_t capacity = 1024) {
  store::CRecordBuffer buf(capacity, store::CRecordBuffer::kStore);
  record.Serialize(buf);
  return std::string(reinterpret_cast<const char*>(buf.Data()), static_cast<size_t>(buf.GetLength()));
}

// Loads a record from bytes.
inline void LoadBytes(store::CData& record, const std::string& bytes) {
  store::CRecordBuffer buf(static_cast<int32_t>(bytes.size()), store::CRecordBuffer::kLoad);
  std::copy(bytes.begin(), bytes.end(), buf.Data());
  record.Serialize(buf);
}

// A little-endian 32-bit value at an offset of bytes.
inline int32_t Le32(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<size_t>(i)));
  return static_cast<int32_t>(v);
}

}  // namespace banking

#endif  // PENNARO_BANKING_PAYMENT_TEST_SUPPORT_H_
