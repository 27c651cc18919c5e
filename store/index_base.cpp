/*
 * Sets up the base record file, attaches any borrowed memory index, and only then opens it.
 */
#include "store/index_base.h"

namespace store {

CIndexBase::CIndexBase(const std::string& bare_name, bool memory_index_on, std::vector<int32_t>* owner_index) {
  ControlSize = kControlSize;
  CDataSet prototype;
  Init(prototype, kProbeCapacity, bare_name, false, false);
  if (memory_index_on && owner_index) {
    SetMemoryIndex(true);
    MemoryIndex = owner_index;
  }
  Open();
}

CIndexBase::~CIndexBase() {
  // Skips Close when the file never opened or is already closed.
  if (IsOpen()) Close();
}

}  // namespace store
