// CFieldList is a generic, named view of a record's fields: a chain of nodes,
// each with a type, a name and the value as text. A record fills one through
// DescribeFields, which makes one typed call per field; in build mode each
// call appends a node, in values-to-text mode it writes the field's value into
// the node at the cursor, in text-to-values mode it reads that node's text back
// into the field. Modes 1 and 2 go by position, so the calls must come in the
// same order each time; a call beyond the last node does nothing.
//
// The list owns its nodes and their nested group lists. Texts are
// Windows-1252; numbers are written and read without the user's locale. One
// thread at a time; nothing throws (a node that cannot be made is left out).
#ifndef PENNARO_STORE_FIELD_LIST_H_
#define PENNARO_STORE_FIELD_LIST_H_

#include <cstdint>
#include <memory>
#include <string>

#include "store/datum.h"
#include "store/uhrzeit.h"

namespace store {

class CFieldList;

struct CFieldNode {
  enum Type : int32_t {
    kBool = 1, kInt = 2, kLong = 3, kDouble = 4, kString = 5, kULong = 6, kDate = 7, kTime = 8, kGroup = 9,
  };

  CFieldNode();
  ~CFieldNode();

  int32_t selected = 1;
  int32_t hidden = 0;
  int32_t type = 0;
  std::string name;
  std::string value;
  std::unique_ptr<CFieldList> nested;  // the fields of a group
  std::unique_ptr<CFieldNode> next;
};

class CFieldList {
 public:
  enum Mode : int32_t { kBuild = 0, kValuesToText = 1, kTextToValues = 2 };

  CFieldList() = default;
  ~CFieldList();
  CFieldList(const CFieldList&) = delete;
  CFieldList& operator=(const CFieldList&) = delete;

  // Deletes every node; mode 0, no cursor.
  void Empty();
  int32_t GetMode() const { return mode_; }
  void SetMode(int32_t mode) { mode_ = mode; }

  // Appends a node; null when memory runs out.
  CFieldNode* AddNode(int32_t type, const std::string& name, const std::string& value);
  // The first node of that name (compared without case) becomes hidden.
  void SetHidden(const std::string& name);

  // By index from the head; out-of-range indexes give empty / 0.
  int32_t GetCount() const;
  CFieldNode* GetNode(int32_t index) const;
  std::string GetName(int32_t index) const;
  std::string GetValue(int32_t index) const;
  int32_t GetSelected(int32_t index) const;
  void SetSelected(int32_t index, int32_t selected);
  int32_t GetHidden(int32_t index) const;
  int32_t GetSelectedCount() const;

  // The cursor to the head; Advance moves it on in modes other than build.
  void Rewind() { cursor_ = head_.get(); }
  void Advance();

  // Typed operations: "false"/"true"/"error (n)"; "%d"; "%ld"; "%.5lf"; the
  // text up to its zero (at most size - 1 characters back, zero-terminated);
  // "%lu"; the date by the date-format setting; the time of day.
  void Bool(const std::string& name, int32_t& v);
  void Int(const std::string& name, int32_t& v);
  void Long(const std::string& name, int32_t& v);
  void Double(const std::string& name, double& v);
  void String(const std::string& name, char* chars, int32_t size);
  void ULong(const std::string& name, uint32_t& v);
  void Date(const std::string& name, CDatum& v);
  void Time(const std::string& name, CUhrzeit& v);
  // The list that receives the fields of a group: in build mode a new group
  // node ("group[n]") whose nested list takes this mode (this list itself when
  // the node cannot be made); otherwise the nested list of the node at the
  // cursor, rewound. Moving past the group afterwards is the caller's step.
  CFieldList& Group(const std::string& name, int32_t number);

 private:
  // In build mode appends a node with the text; otherwise the node at the
  // cursor (null past the end) with its text written or returned for reading.
  CFieldNode* Step(int32_t type, const std::string& name, const std::string& text);

  int32_t mode_ = kBuild;
  CFieldNode* cursor_ = nullptr;
  std::unique_ptr<CFieldNode> head_;
  CFieldNode* tail_ = nullptr;
};

}  // namespace store

#endif  // PENNARO_STORE_FIELD_LIST_H_
