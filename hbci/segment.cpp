#include "hbci/segment.h"

#include <iterator>
#include <new>

#include "hbci/hbci_text.h"
#include "store/number_text.h"

namespace {

const CHbciVariable& MissingElement() {
  static const CHbciVariable missing = [] {
    CHbciVariable v;
    v.SetKind(CHbciVariable::kMissing);
    return v;
  }();
  return missing;
}


// From this size on a segment takes the reader's block instead of a copy.
constexpr size_t kHandOverBytes = 65536;

}  // namespace

void CHbciSegment::Clear() {
  name_.clear();
  version_ = 0;
  number_ = 0;
  reference_ = 0;
  bytes_.clear();
  refs_.clear();
  made_.clear();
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

const CHbciVariable& CHbciSegment::GetElement(int32_t g, int32_t p) const {
  const int at = Locate(g, p);
  if (at < 0) return MissingElement();
  if (made_.size() != refs_.size()) made_.resize(refs_.size());
  std::unique_ptr<CHbciVariable>& made = made_[static_cast<size_t>(at)];
  if (!made) {
    const ElementRef& ref = refs_[static_cast<size_t>(at)];
    made = std::make_unique<CHbciVariable>();
    const std::string_view bytes(bytes_.data() + ref.offset, ref.length);
    if (ref.kind == CHbciVariable::kBinary) {
      made->SetBytes(bytes);
    } else {
      made->AssignText(bytes);
    }
    made->SetGroup(ref.group);
  }
  return *made;
}

std::string_view CHbciSegment::GetElementBytes(int32_t g, int32_t p) const {
  const int at = Locate(g, p);
  if (at < 0) return {};
  const ElementRef& ref = refs_[static_cast<size_t>(at)];
  return std::string_view(bytes_.data() + ref.offset, ref.length);
}

int32_t CHbciSegment::GetElementKind(int32_t g, int32_t p) const {
  const int at = Locate(g, p);
  return at < 0 ? CHbciVariable::kMissing : refs_[static_cast<size_t>(at)].kind;
}

std::string CHbciSegment::TakeElementBytes(int32_t g, int32_t p) {
  const int at = Locate(g, p);
  std::string taken;
  if (at >= 0) {
    const ElementRef ref = refs_[static_cast<size_t>(at)];
    taken = std::move(bytes_);
    taken.erase(0, ref.offset);
    taken.resize(ref.length);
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

void CHbciSegmentReader::Init(CMemStream* stream) {
  stream_ = stream;
  if (stream_) stream_->SeekToBegin();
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
  refs_.clear();
  bytes_.clear();
  const bool ok = ReadInto(segment);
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

  int32_t group = 2;
  size_t text_start = 0;  // the current text is bytes_ from here
  char c = 0;
  // Past the 500th element the syntax is still followed, so that escapes and
  // binary data cannot end the segment early, but nothing more is stored.
  auto end_element = [&](int32_t kind) {
    if (refs_.size() < CHbciSegment::kMaxElements) {
      refs_.push_back({static_cast<uint32_t>(text_start), static_cast<uint32_t>(bytes_.size() - text_start), group,
                       kind});
    } else {
      bytes_.resize(text_start);
    }
    text_start = bytes_.size();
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
        end_element(CHbciVariable::kText);
        if (c == '\'') return true;
        if (c == '+') ++group;
        break;
      case '@': {
        const std::string length = ReadUntil("@", &stop);
        if (stop == 0 || !store::AllDigits(length) || length.size() > 18) return false;
        uint64_t n = 0;
        for (char d : length) n = n * 10 + static_cast<uint64_t>(d - '0');
        if (n == 0 || n > stream_->Remaining() || n > UINT32_MAX) return false;
        bytes_.resize(text_start);  // a text before "@" is no part of the data
        if (refs_.size() < CHbciSegment::kMaxElements) {
          bytes_.append(stream_->Take(static_cast<size_t>(n)));
        } else {
          stream_->Seek(stream_->GetPosition() + static_cast<size_t>(n));
        }
        end_element(CHbciVariable::kBinary);
        ReadUntil("+:'", &stop);
        if (stop == '\'' || stop == 0) return true;
        if (stop == '+') ++group;
        break;
      }
      default:
        bytes_.push_back(c);
        break;
    }
  }
  return true;
}

int32_t CHbciSegmentReader::CountSegments() {
  if (!stream_) return 0;
  stream_->SeekToBegin();
  CHbciSegment segment;
  int32_t count = 0;
  while (ReadSegment(segment)) ++count;
  stream_->SeekToBegin();
  return count;
}

bool CHbciSegmentReader::ReadAll(CHbciSegmentListe& list) {
  list.Clear();
  if (!stream_) return false;
  // One pass gives the same list as counting first and filling after.
  stream_->SeekToBegin();
  CHbciSegment segment;
  try {
    while (ReadSegment(segment)) list.Append(std::move(segment));
  } catch (const std::bad_alloc&) {
    list.Clear();
    return false;
  }
  return true;
}
