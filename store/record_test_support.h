// Record files and records for the store's tests: a scratch program folder
// (with its "daten/" folder) for the test's lifetime, a record file class whose
// flags each test chooses, and a named record with a few fields of its own.
// Header only; used by test programs.
#ifndef PENNARO_STORE_RECORD_TEST_SUPPORT_H_
#define PENNARO_STORE_RECORD_TEST_SUPPORT_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "store/base.h"
#include "store/paths.h"
#include "store/record_buffer.h"
#include "tests/support/testdata.h"

namespace store {

class ScratchProgramFolder {
 public:
  ScratchProgramFolder() {
    std::filesystem::create_directories(dir_.path() / "daten");
    SetProgramFolder(dir_.path().string() + "/");
  }
  std::string DataPath(const std::string& name) const { return (dir_.path() / "daten" / name).string(); }
  std::string ReadBytes(const std::string& name) const {
    std::ifstream in(DataPath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream out(DataPath(name), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

 private:
  testsupport::ScratchDir dir_;
};

struct TestFileFlags {
  bool keep_numbers = false;
  bool append_at_end = false;
  bool scrambled = false;
};

// A named record with a value, a date and a 20-byte note behind the common part.
// Stored form, 81 bytes: 0 CDataSet (53) | 53 Wert (Int) | 57 Datum (Date) |
// 61 Notiz (Bytes 20).
class CTestRecord : public CDataSet {
 public:
  static constexpr uint32_t kSize = 81;
  explicit CTestRecord(CBase* base = nullptr) : base_(base) { CTestRecord::Clear(); }
  void Clear() override {
    CDataSet::Clear();
    Wert = 0;
    Datum.Clear();
    std::fill(std::begin(Notiz), std::end(Notiz), '\0');
  }
  void Serialize(CRecordBuffer& buf) override {
    CDataSet::Serialize(buf);
    buf.Int(Wert);
    buf.Date(Datum);
    buf.Bytes(Notiz, sizeof Notiz);
  }
  CBase* GetBase() const override { return base_; }

  int32_t Wert;
  CDatum Datum;
  char Notiz[20];

 private:
  CBase* base_;
};

class CTestFile : public CBase {
 public:
  explicit CTestFile(const std::string& name = "test.dat", TestFileFlags flags = {},
                     uint32_t control_size = CTestRecord::kSize) {
    ControlSize = control_size;
    CTestRecord prototype;
    Init(prototype, 128, name, flags.keep_numbers, flags.append_at_end);
    SetMemoryIndex(false);
    SetScrambled(flags.scrambled);
  }
};

}  // namespace store

#endif  // PENNARO_STORE_RECORD_TEST_SUPPORT_H_
