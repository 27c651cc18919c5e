// CIndexBase is the companion index file of a record file: a record file of
// 53-byte CDataSet slots (not scrambled) whose slot n mirrors the common part
// of data slot n, so that finding and numbering need not read the large data
// records. It lives in the data folder under the data file's name with "idx"
// in place of its last three characters. An index object lives for one
// operation: it opens its file when constructed and closes it when destroyed,
// and it may borrow the memory index of the data file's object.
//
// No record file of the program keeps an index file or switches the memory
// index on; both are kept working for the record classes that offer them.
#ifndef PENNARO_STORE_INDEX_BASE_H_
#define PENNARO_STORE_INDEX_BASE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "store/base.h"

namespace store {

class CIndexBase : public CBase {
 public:
  static constexpr uint32_t kControlSize = 53;
  static constexpr int32_t kProbeCapacity = 68;

  // memory_index_on with a non-null owner_index: the owner's memory index is
  // kept up to date by this object's reads and writes.
  CIndexBase(const std::string& bare_name, bool memory_index_on, std::vector<int32_t>* owner_index);
  ~CIndexBase() override;
};

}  // namespace store

#endif  // PENNARO_STORE_INDEX_BASE_H_
