/*
 * Implements the named values of a job and the fixed store that holds them. A variable keeps its
 * text and its bytes in separate members, and its kind tells which one counts. The store looks
 * names up by a linear scan over its slots and answers a failed lookup with one shared sentinel,
 * so whatever is written to the sentinel stays visible to later failed lookups until Clear.
 */
#include "hbci/hbci_variable.h"

#include "hbci/hbci_text.h"

void CHbciVariable::Clear() {
  group_ = 0;
  kind_ = kText;
  value_.clear();
  data_.clear();
  data_.shrink_to_fit();
}

int32_t CHbciVariable::GetInt() const { return hbci::ParseInt(value_); }

// The bytes of an earlier binary value stay in place; only the kind says that they no longer
// count.
void CHbciVariable::SetText(std::string_view text) {
  kind_ = kText;
  value_ = text;
}

void CHbciVariable::SetInt(int32_t n) {
  kind_ = kText;
  value_ = hbci::FormatInt(n);
}

void CHbciVariable::FormatInt(int32_t n) { value_ = hbci::FormatInt(n); }

// The sum is formed in 64 bits, so 2147483647 plus 1 is written as 2147483648 instead of
// overflowing. An empty value counts as 0.
void CHbciVariable::AddInt(int32_t n) { value_ = hbci::FormatInt(int64_t{GetInt()} + n); }

std::string CHbciVariable::GetEscapedValue() const {
  std::string out;
  out.reserve(value_.size() + 8);
  for (char c : value_) {
    if (c == '?' || c == '+' || c == ':' || c == '\'' || c == '@') out.push_back('?');
    out.push_back(c);
  }
  return out;
}

void CHbciVariable::SetUnescaped(std::string_view text) {
  std::string v = hbci::ReplaceAll(text, "?+", "+");
  v = hbci::ReplaceAll(v, "?:", ":");
  v = hbci::ReplaceAll(v, "?'", "'");
  v = hbci::ReplaceAll(v, "?@", "@");
  v = hbci::ReplaceAll(v, "??", "?");
  kind_ = kText;
  value_ = std::move(v);
}

bool CHbciVariable::ReadData(CMemStream& stream, size_t n) {
  // Old data goes before the length is checked, so a failed read cannot leave it behind.
  data_.clear();
  kind_ = kBinary;
  if (n == 0) return true;
  if (n > stream.Remaining()) return false;
  stream.Read(n, &data_);
  return true;
}

CHbciVariable& CHbciVariable::SetData(CMemStream& stream) {
  kind_ = kBinary;
  ReadData(stream, stream.Remaining());
  return *this;
}

void CHbciVariable::SetBytes(std::string_view bytes) {
  kind_ = kBinary;
  data_ = bytes;
}

bool CHbciVariable::WriteDataTo(CMemStream& stream) const {
  stream.Clear();
  stream.Write(data_);
  return true;
}

bool CHbciVariable::AppendDataTo(CMemStream& stream) const {
  stream.Write(data_);
  return true;
}

bool CHbciVariable::WriteBinaryElement(CMemStream& stream) const {
  if (kind_ != kBinary || data_.empty()) return false;
  stream.Write("@" + hbci::FormatInt(static_cast<int64_t>(data_.size())) + "@");
  stream.Write(data_);
  return true;
}

// The methods never resize the slots, so a reference from Find or Get stays valid while others are
// added.
CHbciVariablen::CHbciVariablen() : slots_(kSlots) { Clear(); }

void CHbciVariablen::Clear() {
  for (CHbciVariable& v : slots_) v.Clear();
  sentinel_.Clear();
  // Clear has just set the sentinel to the text kind, so the missing kind has to be set
  // afterwards.
  sentinel_.SetKind(CHbciVariable::kMissing);
}

CHbciVariable& CHbciVariablen::Find(std::string_view name) {
  for (CHbciVariable& v : slots_) {
    if (!v.GetName().empty() && hbci::EqualsNoCase(v.GetName(), name)) return v;
  }
  return sentinel_;
}

// The scan goes on past a free slot, because a match may still lie behind it.
CHbciVariable& CHbciVariablen::Get(std::string_view name) {
  if (name.empty()) return sentinel_;
  CHbciVariable* first_free = nullptr;
  for (CHbciVariable& v : slots_) {
    if (v.GetName().empty()) {
      if (first_free == nullptr) first_free = &v;
    } else if (hbci::EqualsNoCase(v.GetName(), name)) {
      return v;
    }
  }
  if (first_free == nullptr) return sentinel_;
  // An unnamed slot can have been written through GetAt, so it is emptied before it gets its name.
  first_free->Clear();
  first_free->SetName(name);
  return *first_free;
}

CHbciVariable& CHbciVariablen::GetAt(int index) {
  if (index < 0 || index >= kSlots) return sentinel_;
  return slots_[static_cast<size_t>(index)];
}

std::string CHbciVariablen::Dump() const {
  std::string out = "\n\nVariablen:\n------------------\n";
  for (const CHbciVariable& v : slots_) {
    if (v.GetName().empty()) continue;
    out += v.GetName();
    out += " = ";
    if (v.GetKind() == CHbciVariable::kText && v.GetName() == "pin") {
      out += std::string(v.Value().size(), 'P');  // as the protocol log masks it
    } else if (v.GetKind() == CHbciVariable::kText) {
      out += v.Value();
    } else if (v.GetKind() == CHbciVariable::kBinary) {
      out += "(bin: data)";
    } else {
      out += "???";
    }
    out += "\n";
  }
  return out;
}
