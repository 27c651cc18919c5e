/*
 * Moves a record's fields into a chain of named text nodes and back again. Each typed call formats
 * its value and hands it to Step, which appends a node, overwrites the text at the cursor, or
 * returns the node so that the call can parse it. Building does not set the cursor, so a later
 * pass needs SetMode and then Rewind before its first call. Names are not compared during such a
 * pass; order alone pairs fields with nodes. The chain is owned from the head through each next
 * pointer, while the tail and the cursor merely point into it.
 */
#include "store/field_list.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

namespace store {
namespace {

// Folds the letters A to Z alone, whatever the locale; other bytes, such as umlauts, must match
// exactly.
bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

// Leading blanks skipped, then an optional sign (from_chars takes no '+').
const char* SkipToNumber(const std::string& text, bool* minus) {
  // The terminating zero ends the blank loop, so no length check is needed. The returned pointer
  // lies inside text and is valid only as long as text is.
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
  *minus = false;
  if (*p == '+' || *p == '-') *minus = *p++ == '-';
  return p;
}

// The text's leading number as a C integer reader takes it; 0 when none.
int64_t ParseInteger(const std::string& text) {
  bool minus;
  const char* p = SkipToNumber(text, &minus);
  // from_chars leaves v untouched when there is no digit or the number does not fit, so 0 is the
  // result in both cases. It stops at the first other character: " +17xyz" gives 17.
  uint64_t v = 0;
  std::from_chars(p, text.c_str() + text.size(), v);
  return minus ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
}

// Expects "." as the decimal point, as FixedFive writes it; a text without a number gives 0.
double ParseFloating(const std::string& text) {
  bool minus;
  const char* p = SkipToNumber(text, &minus);
  double v = 0;
  std::from_chars(p, text.c_str() + text.size(), v);
  return minus ? -v : v;
}

// The largest finite double needs 309 digits, a point, five decimals and perhaps a sign, 316
// characters in all, so the buffer holds each finite value. Rounding to five decimals means
// 3.14159265 comes back as 3.14159.
std::string FixedFive(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 5);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.00000");
}

}  // namespace

// Defined here because the header declares CFieldNode before CFieldList is complete, and the
// nested pointer needs the complete type to delete it.
CFieldNode::CFieldNode() = default;

// Each step takes next out of a node before that node is deleted, so its own destructor finds
// nothing left to follow. Nested groups still recurse, one level per depth of nesting.
CFieldNode::~CFieldNode() {
  // Unlinks the chain first, so a long list does not recurse once per node.
  std::unique_ptr<CFieldNode> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

CFieldList::~CFieldList() = default;

void CFieldList::Empty() {
  head_.reset();
  // The tail and the cursor pointed into the chain just freed; a stale tail would make the next
  // AddNode write into a deleted node.
  tail_ = nullptr;
  cursor_ = nullptr;
  mode_ = kBuild;
}

// The tail makes appending independent of the list's length. The list owns the new node, and the
// returned pointer is good until Empty or the list's end. The cursor stays where it was.
CFieldNode* CFieldList::AddNode(int32_t type, const std::string& name, const std::string& value) {
  auto* node = new (std::nothrow) CFieldNode;
  if (!node) return nullptr;
  node->type = type;
  node->name = name;
  node->value = value;
  (tail_ ? tail_->next : head_).reset(node);
  tail_ = node;
  return node;
}

void CFieldList::SetHidden(const std::string& name) {
  for (CFieldNode* n = head_.get(); n; n = n->next.get()) {
    if (SameNoCase(n->name, name)) {
      n->hidden = 1;
      return;
    }
  }
}

int32_t CFieldList::GetCount() const {
  int32_t count = 0;
  for (const CFieldNode* n = head_.get(); n; n = n->next.get()) ++count;
  return count;
}

// Walks from the head on each call, so a loop over all indexes costs quadratic time on a long
// list.
CFieldNode* CFieldList::GetNode(int32_t index) const {
  if (index < 0) return nullptr;
  CFieldNode* n = head_.get();
  while (n && index-- > 0) n = n->next.get();
  return n;
}

std::string CFieldList::GetName(int32_t index) const {
  const CFieldNode* n = GetNode(index);
  return n ? n->name : std::string();
}
std::string CFieldList::GetValue(int32_t index) const {
  const CFieldNode* n = GetNode(index);
  return n ? n->value : std::string();
}
int32_t CFieldList::GetSelected(int32_t index) const {
  const CFieldNode* n = GetNode(index);
  return n ? n->selected : 0;
}
void CFieldList::SetSelected(int32_t index, int32_t selected) {
  if (CFieldNode* n = GetNode(index)) n->selected = selected;
}
int32_t CFieldList::GetHidden(int32_t index) const {
  const CFieldNode* n = GetNode(index);
  return n ? n->hidden : 0;
}
int32_t CFieldList::GetSelectedCount() const {
  int32_t count = 0;
  // Any nonzero selected value counts as one; new nodes start out selected.
  for (const CFieldNode* n = head_.get(); n; n = n->next.get()) count += n->selected ? 1 : 0;
  return count;
}

void CFieldList::Advance() {
  if (mode_ != kBuild && cursor_) cursor_ = cursor_->next.get();
}

// Returns the node the current call belongs to, with the cursor already on the following one. Text
// is stored when building or in values-to-text mode; otherwise the node keeps its text for the
// caller to parse. Null past the end tells the caller to leave its field alone.
CFieldNode* CFieldList::Step(int32_t type, const std::string& name, const std::string& text) {
  if (mode_ == kBuild) return AddNode(type, name, text);
  CFieldNode* node = cursor_;
  if (!node) return nullptr;
  if (mode_ == kValuesToText) node->value = text;
  Advance();
  return node;
}

void CFieldList::Bool(const std::string& name, int32_t& v) {
  // A value other than 0 and 1 stays visible in the text, but 2 becomes "error (2)", which is not
  // "true" and so reads back as 0.
  const std::string text = v == 0 ? "false" : v == 1 ? "true" : "error (" + std::to_string(v) + ")";
  CFieldNode* n = Step(CFieldNode::kBool, name, text);
  // Parses only when reading; the same test guards the other typed calls.
  if (n && mode_ != kBuild && mode_ != kValuesToText) v = SameNoCase(n->value, "true") ? 1 : 0;
}

void CFieldList::Int(const std::string& name, int32_t& v) {
  CFieldNode* n = Step(CFieldNode::kInt, name, std::to_string(v));
  if (n && mode_ != kBuild && mode_ != kValuesToText) v = static_cast<int32_t>(ParseInteger(n->value));
}

void CFieldList::Long(const std::string& name, int32_t& v) {
  CFieldNode* n = Step(CFieldNode::kLong, name, std::to_string(v));
  if (n && mode_ != kBuild && mode_ != kValuesToText) v = static_cast<int32_t>(ParseInteger(n->value));
}

void CFieldList::Double(const std::string& name, double& v) {
  CFieldNode* n = Step(CFieldNode::kDouble, name, FixedFive(v));
  if (n && mode_ != kBuild && mode_ != kValuesToText) v = ParseFloating(n->value);
}

void CFieldList::String(const std::string& name, char* chars, int32_t size) {
  // The search for the zero stops at size, so an array that is full and has no terminator is still
  // read within its bounds.
  const std::string text = size > 0 ? std::string(chars, strnlen(chars, static_cast<size_t>(size))) : std::string();
  CFieldNode* n = Step(CFieldNode::kString, name, text);
  // The size is tested after Step, so a field without room still moves the cursor and the fields
  // after it keep their nodes.
  if (!n || mode_ == kBuild || mode_ == kValuesToText || size <= 0) return;
  // One byte stays reserved for the zero: a text of 50 characters going into 40 bytes keeps 39.
  const size_t keep = std::min(n->value.size(), static_cast<size_t>(size - 1));
  std::memcpy(chars, n->value.data(), keep);
  chars[keep] = '\0';
}

void CFieldList::ULong(const std::string& name, uint32_t& v) {
  CFieldNode* n = Step(CFieldNode::kULong, name, std::to_string(v));
  // Parsing in 64 bits lets values above the signed 32-bit range through, such as 4000000000.
  if (n && mode_ != kBuild && mode_ != kValuesToText) v = static_cast<uint32_t>(ParseInteger(n->value));
}

void CFieldList::Date(const std::string& name, CDatum& v) {
  CFieldNode* n = Step(CFieldNode::kDate, name, v.Format());
  if (n && mode_ != kBuild && mode_ != kValuesToText) v.Parse(n->value);
}

void CFieldList::Time(const std::string& name, CUhrzeit& v) {
  CFieldNode* n = Step(CFieldNode::kTime, name, v.Format());
  if (n && mode_ != kBuild && mode_ != kValuesToText) v.Parse(n->value);
}

CFieldList& CFieldList::Group(const std::string& name, int32_t number) {
  if (mode_ == kBuild) {
    CFieldNode* node = AddNode(CFieldNode::kGroup, name, "group[" + std::to_string(number) + "]");
    if (!node) return *this;
    node->nested.reset(new (std::nothrow) CFieldList);
    if (!node->nested) return *this;
    node->nested->mode_ = mode_;
    return *node->nested;
  }
  // No group node at the cursor: the calls go to an empty list and do nothing.
  if (!cursor_ || !cursor_->nested) {
    // The caller gets a reference, so the list must outlive this call; one per thread keeps
    // threads from sharing it. Empty goes first because it resets the mode to build, in which the
    // caller's fields would be appended instead of ignored.
    static thread_local CFieldList nothing;
    nothing.Empty();
    nothing.mode_ = mode_;
    return nothing;
  }
  CFieldList& nested = *cursor_->nested;
  // A nested list has its own mode and cursor, which SetMode and Rewind on the outer list do not
  // reach, so both are set on each entry.
  nested.mode_ = mode_;
  nested.Rewind();
  return nested;
}

}  // namespace store
