#include "hbci/segment.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace {

// From this size on a segment takes the reader's block instead of a copy.
constexpr size_t kHandOverBytes = 65536;

constexpr int32_t kSegmentsPerCancelCheck = 256;

bool IsSpecial(char c) { return c == '?' || c == '+' || c == ':' || c == '\'' || c == '@'; }

// The length of a binary element from its digits: a decimal number above 0
// and no larger than the bytes that remain after its closing "@".
bool BinaryLength(std::string_view digits, size_t remaining, size_t* n) {
  if (!store::AllDigits(digits) || digits.size() > 18) return false;
  uint64_t value = 0;
  for (char d : digits) value = value * 10 + static_cast<uint64_t>(d - '0');
  if (value == 0 || value > remaining || value > UINT32_MAX) return false;
  *n = static_cast<size_t>(value);
  return true;
}

}  // namespace

void CHbciSegment::Clear() {
  name_.clear();
  version_ = 0;
  number_ = 0;
  reference_ = 0;
  bytes_.clear();
  refs_.clear();
}

int CHbciSegment::Locate(int32_t g, int32_t p) const {
  if (p < 1) return -1;
  // Groups rise through the element list, so the first element of g is found by
  // one walk and the p-th follows it directly when it still belongs to g.
  for (size_t i = 0; i < refs_.size(); ++i) {
    if (refs_[i].group < g) continue;
    if (refs_[i].group > g) return -1;
    const size_t at = i + static_cast<size_t>(p - 1);
    if (at < refs_.size() && refs_[at].group == g) return static_cast<int>(at);
    return -1;
  }
  return -1;
}

std::string_view CHbciSegment::BytesAt(int at) const {
  const size_t i = static_cast<size_t>(at);
  const size_t end = i + 1 < refs_.size() ? refs_[i + 1].offset : bytes_.size();
  return std::string_view(bytes_).substr(refs_[i].offset, end - refs_[i].offset);
}

CHbciVariable CHbciSegment::GetElement(int32_t g, int32_t p) const {
  CHbciVariable element;
  const int at = Locate(g, p);
  if (at < 0) {
    element.SetKind(CHbciVariable::kMissing);
    return element;
  }
  const ElementRef& ref = refs_[static_cast<size_t>(at)];
  if (ref.kind == CHbciVariable::kBinary) {
    element.SetBytes(BytesAt(at));
  } else {
    element.AssignText(BytesAt(at));
  }
  element.SetGroup(ref.group);
  return element;
}

std::string_view CHbciSegment::GetElementBytes(int32_t g, int32_t p) const {
  const int at = Locate(g, p);
  return at < 0 ? std::string_view() : BytesAt(at);
}

int32_t CHbciSegment::GetElementKind(int32_t g, int32_t p) const {
  const int at = Locate(g, p);
  return at < 0 ? CHbciVariable::kMissing : refs_[static_cast<size_t>(at)].kind;
}

std::string CHbciSegment::TakeElementBytes(int32_t g, int32_t p) {
  const int at = Locate(g, p);
  std::string taken;
  if (at >= 0) {
    const std::string_view bytes = BytesAt(at);
    const size_t offset = static_cast<size_t>(bytes.data() - bytes_.data());
    const size_t length = bytes.size();
    taken = std::move(bytes_);
    taken.erase(0, offset);
    taken.resize(length);
  }
  Clear();
  return taken;
}

bool CHbciSegment::HasElement(int32_t g, int32_t p) const { return Locate(g, p) >= 0; }

bool CHbciSegmentListe::SetSize(int32_t n) {
  items_.clear();
  if (n > 0) items_.resize(static_cast<size_t>(n));
  return true;
}

const CHbciSegment& CHbciSegmentListe::GetAt(int32_t index) const {
  if (index < 0 || index >= GetCount()) return sentinel_;
  return items_[static_cast<size_t>(index)];
}

int32_t CHbciSegmentListe::FindSegment(std::string_view name, int32_t reference) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!hbci::EqualsNoCase(items_[i].GetName(), name)) continue;
    if (reference < 0 || items_[i].GetReference() == reference) return static_cast<int32_t>(i);
  }
  return -1;
}

std::string CHbciSegmentListe::TakeElementBytes(int32_t index, int32_t g, int32_t p) {
  if (index < 0 || index >= GetCount()) return {};
  return items_[static_cast<size_t>(index)].TakeElementBytes(g, p);
}

const CHbciSegment& CHbciSegmentListe::Find(std::string_view name, int32_t reference) const {
  return GetAt(FindSegment(name, reference));
}

void CHbciSegmentReader::Init(CMemStream* stream, std::function<bool()> cancelled) {
  stream_ = stream;
  cancelled_ = std::move(cancelled);
  Rewind();
}

void CHbciSegmentReader::Rewind() {
  if (stream_) stream_->SeekToBegin();
  segments_ = 0;
  elements_ = 0;
  stopped_ = false;
}

std::string CHbciSegmentReader::ReadUntil(std::string_view stops, char* stop) {
  std::string text;
  char c = 0;
  *stop = 0;
  while (stream_->ReadByte(&c)) {
    if (stops.find(c) != std::string_view::npos) {
      *stop = c;
      break;
    }
    text.push_back(c);
  }
  return text;
}

bool CHbciSegmentReader::ReadSegment(CHbciSegment& segment) {
  segment.Clear();
  if (stopped_) return false;
  if (segments_ % kSegmentsPerCancelCheck == 0 && cancelled_ && cancelled_()) {
    stopped_ = true;
    return false;
  }
  refs_.clear();
  bytes_.clear();
  kept_ = 0;
  const bool ok = ReadInto(segment);
  // A text that no separator ended is no element.
  bytes_.resize(kept_);
  // A message's bounds are passed only by a segment that is really there.
  if (ok && (segments_ == kMaxSegments || refs_.size() > static_cast<size_t>(kMaxMessageElements - elements_))) {
    segment.Clear();
    stopped_ = true;
    return false;
  }
  ++segments_;
  elements_ += static_cast<int32_t>(refs_.size());
  segment.refs_.assign(refs_.begin(), refs_.end());
  if (bytes_.size() >= kHandOverBytes) {
    segment.bytes_ = std::move(bytes_);
    bytes_ = std::string();
  } else {
    segment.bytes_.assign(bytes_);
  }
  return ok;
}

bool CHbciSegmentReader::ReadInto(CHbciSegment& segment) {
  if (!stream_) return false;
  char stop = 0;
  segment.name_ = ReadUntil(":", &stop);
  if (stop == 0) return false;
  const std::string number = ReadUntil(":", &stop);
  if (number.empty() || stop == 0) return false;
  segment.number_ = hbci::ParseInt(number);
  const std::string version = ReadUntil("+:", &stop);
  if (version.empty()) return false;
  segment.version_ = hbci::ParseInt(version);
  if (stop == ':') {
    const std::string reference = ReadUntil("+", &stop);
    if (stop == 0) return false;
    segment.reference_ = hbci::ParseInt(reference);
  }

  // A large segment gets its room once, as much as its bytes can store: grown
  // by doubling, a block of many megabytes would be held with as much again
  // unused.
  const size_t extent = SegmentExtent();
  if (extent > bytes_.capacity()) {
    bytes_ = std::string();
    bytes_.reserve(extent);
  }
  int32_t group = 2;
  char c = 0;
  // The current text is bytes_ from kept_ on. Past the 500th element the
  // syntax is still followed, so that escapes and binary data cannot end the
  // segment early, but nothing more is stored. False for a segment whose
  // places no longer fit the references.
  auto end_element = [&](int32_t kind) {
    if (bytes_.size() > UINT32_MAX) return false;
    if (refs_.size() < CHbciSegment::kMaxElements) {
      refs_.push_back({static_cast<uint32_t>(kept_), static_cast<uint16_t>(group), static_cast<uint16_t>(kind)});
    } else {
      bytes_.resize(kept_);
    }
    kept_ = bytes_.size();
    return true;
  };
  while (stream_->ReadByte(&c)) {
    switch (c) {
      case '?':
        if (!stream_->ReadByte(&c)) return false;
        bytes_.push_back(c);
        break;
      case '+':
      case ':':
      case '\'':
        if (!end_element(CHbciVariable::kText)) return false;
        if (c == '\'') return true;
        if (c == '+') ++group;
        break;
      case '@': {
        const std::string length = ReadUntil("@", &stop);
        size_t n = 0;
        if (stop == 0 || !BinaryLength(length, stream_->Remaining(), &n)) return false;
        bytes_.resize(kept_);  // a text before "@" is no part of the data
        if (refs_.size() < CHbciSegment::kMaxElements) {
          bytes_.append(stream_->Take(n));
        } else {
          stream_->Seek(stream_->GetPosition() + n);
        }
        if (!end_element(CHbciVariable::kBinary)) return false;
        ReadUntil("+:'", &stop);
        if (stop == '\'' || stop == 0) return true;
        if (stop == '+') ++group;
        break;
      }
      default: {
        // The plain bytes up to the next special one are taken in one piece.
        const std::string_view rest = std::string_view(stream_->Bytes()).substr(stream_->GetPosition());
        size_t run = 0;
        while (run < rest.size() && !IsSpecial(rest[run])) ++run;
        bytes_.push_back(c);
        bytes_.append(stream_->Take(run));
        break;
      }
    }
  }
  return true;
}

size_t CHbciSegmentReader::SegmentExtent() const {
  const std::string_view rest = std::string_view(stream_->Bytes()).substr(stream_->GetPosition());
  size_t i = 0;
  while (i < rest.size()) {
    const char c = rest[i++];
    if (c == '\'') return i;
    if (c == '?') {
      ++i;
    } else if (c == '@') {
      // The data, and what ReadInto skips after them up to a separator.
      const size_t close = rest.find('@', i);
      size_t n = 0;
      if (close == std::string_view::npos || !BinaryLength(rest.substr(i, close - i), rest.size() - close - 1, &n)) {
        return i;
      }
      const size_t end = rest.find_first_of("+:'", close + 1 + n);
      if (end == std::string_view::npos) return rest.size();
      i = end + 1;
      if (rest[end] == '\'') return i;
    }
  }
  return std::min(i, rest.size());
}

int32_t CHbciSegmentReader::CountSegments() {
  if (!stream_) return 0;
  Rewind();
  CHbciSegment segment;
  int32_t count = 0;
  while (ReadSegment(segment)) ++count;
  Rewind();
  return count;
}

bool CHbciSegmentReader::ReadAll(CHbciSegmentListe& list) {
  list.Clear();
  if (!stream_) return false;
  // One pass gives the same list as counting first and filling after.
  Rewind();
  CHbciSegment segment;
  try {
    while (ReadSegment(segment)) list.Append(std::move(segment));
  } catch (const std::bad_alloc&) {
    list.Clear();
    return false;
  }
  if (!stopped_) return true;
  list.Clear();
  return false;
}
