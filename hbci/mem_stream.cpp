/*
 * Moves bytes in and out of the buffer at pos_, which never passes data_.size(), as the unsigned
 * subtractions here need.
 */
#include "hbci/mem_stream.h"

#include <openssl/crypto.h>

#include <algorithm>

void CMemStream::Write(std::string_view bytes) {
  if (pos_ == data_.size()) {
    data_.append(bytes);
  } else {
    // Writing 4 bytes at position 3 of 5 overwrites 2 and appends 2.
    const size_t overlap = std::min(bytes.size(), data_.size() - pos_);
    data_.replace(pos_, overlap, bytes.substr(0, overlap));
    data_.append(bytes.substr(overlap));
  }
  pos_ += bytes.size();
}

size_t CMemStream::Read(size_t n, std::string* out) {
  const size_t take = std::min(n, data_.size() - pos_);
  out->assign(data_, pos_, take);
  pos_ += take;
  return take;
}

void CMemStream::Clear() {
  OPENSSL_cleanse(data_.data(), data_.size());
  data_.clear();
  pos_ = 0;
}
