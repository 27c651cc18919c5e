// CHbciVariable is one named value of an HBCI job, text or binary data, and also
// one data element of a parsed segment. CHbciVariablen is the job's store of 500
// such values plus a sentinel that every failed lookup returns (kind 2 after
// Clear), so callers never get a null. Names compare without regard to ASCII case.
// Text escaping for messages follows the HBCI syntax: '?' escapes '?', '+', ':',
// '\'' and '@'. Plain values, not shared between threads; nothing throws.
#ifndef PENNARO_HBCI_HBCI_VARIABLE_H_
#define PENNARO_HBCI_HBCI_VARIABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hbci/mem_stream.h"

class CHbciVariable {
 public:
  static constexpr int32_t kText = 0;
  static constexpr int32_t kBinary = 1;
  static constexpr int32_t kMissing = 2;

  CHbciVariable() { Clear(); }

  // Frees the data; group, kind and length 0, value empty; the name stays.
  void Clear();

  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  int32_t GetGroup() const { return group_; }
  void SetGroup(int32_t group) { group_ = group; }
  int32_t GetKind() const { return kind_; }
  void SetKind(int32_t kind) { kind_ = kind; }

  std::string GetValue() const { return value_; }
  const std::string& Value() const { return value_; }
  // The value as a signed decimal, atoi-like (see hbci::ParseInt).
  int32_t GetInt() const;

  void SetText(std::string_view text);
  void AssignText(std::string_view text) { SetText(text); }
  // Appends to the text value; the kind is not changed.
  void AppendText(std::string_view text) { value_.append(text); }
  void SetInt(int32_t n);
  // These two keep the kind.
  void FormatInt(int32_t n);
  void AddInt(int32_t n);

  // The value with '?' doubled, then '+', ':', '\'' and '@' each preceded by '?'.
  std::string GetEscapedValue() const;
  // Kind 0; the value is text with the escapes of GetEscapedValue undone.
  void SetUnescaped(std::string_view text);

  // Kind 1 with n bytes read from the stream's position. False, leaving kind 1
  // and no data, when fewer than n bytes remain: a length from a bank is never
  // trusted beyond what it sent.
  bool ReadData(CMemStream& stream, size_t n);
  // Kind 1 with the bytes from the stream's position to its end.
  CHbciVariable& SetData(CMemStream& stream);
  void SetBytes(std::string_view bytes);
  // Kind 1 with the bytes, taken over without a copy.
  void MoveBytes(std::string&& bytes) {
    kind_ = kBinary;
    data_ = std::move(bytes);
  }
  // The data moved out (kind 1 stays, with no data).
  std::string TakeData() { return std::exchange(data_, std::string()); }
  bool IsDataEmpty() const { return data_.empty(); }
  const std::string& Data() const { return data_; }
  int32_t GetLength() const { return static_cast<int32_t>(data_.size()); }

  // Empties the stream, then writes the data.
  bool WriteDataTo(CMemStream& stream) const;
  // Writes the data at the stream's position.
  bool AppendDataTo(CMemStream& stream) const;
  // "@<length>@" and the bytes, only for kind 1 with data; else nothing, false.
  bool WriteBinaryElement(CMemStream& stream) const;

  void CopyFrom(const CHbciVariable& other) { *this = other; }

 private:
  std::string name_;
  int32_t group_ = 0;
  int32_t kind_ = kText;
  std::string value_;
  std::string data_;
};

class CHbciVariablen {
 public:
  static constexpr int kSlots = 500;

  CHbciVariablen();

  // Clears every slot (names stay) and the sentinel, which gets kind 2.
  void Clear();
  // The first slot of that name, else the sentinel.
  CHbciVariable& Find(std::string_view name);
  // Find, or name the first empty slot; the sentinel when the name is empty or
  // the store is full. Never changes an existing variable.
  CHbciVariable& Get(std::string_view name);
  CHbciVariable& GetAt(int index);
  std::string Dump() const;

 private:
  std::vector<CHbciVariable> slots_;
  CHbciVariable sentinel_;
};

#endif  // PENNARO_HBCI_HBCI_VARIABLE_H_
