/*
 * Feeds short hand-written byte strings to the segment reader and checks what arrives in the
 * segment or the list. The tests go from one segment's head, elements, escapes and binary data up
 * to whole messages with their bounds and their cancel. Positions are pairs of group and element,
 * both counted from 1. The head is group 1, so the first data after it stands at (2, 1).
 */
#include "hbci/segment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Reads only the first segment of the bytes. A caller that passes keep owns the stream, which then
// outlives this call together with the segment; otherwise the stream ends with the function.
bool ReadOne(const std::string& bytes, CHbciSegment& seg, CMemStream* keep = nullptr) {
  CMemStream local(bytes);
  CMemStream& stream = keep ? *keep : local;
  // The reference above is already bound to *keep, and the assignment changes that object in
  // place, so the reader sees the new bytes.
  if (keep) *keep = CMemStream(bytes);
  CHbciSegmentReader reader;
  reader.Init(&stream);
  return reader.ReadSegment(seg);
}

}  // namespace

TEST(SegmentReader, ReadsHeadAndGroups) {
  CHbciSegment seg;
  ASSERT_TRUE(ReadOne("HNHBK:1:3+000000000123+300+0+1'", seg));
  EXPECT_EQ("HNHBK", seg.GetName());
  EXPECT_EQ(1, seg.GetNumber());
  EXPECT_EQ(3, seg.GetVersion());
  EXPECT_EQ(0, seg.GetReference());
  // The head does not count: four groups of one element each follow it, at groups 2 to 5.
  ASSERT_EQ(4, seg.GetElementCount());
  EXPECT_EQ("000000000123", seg.GetElement(2, 1).Value());
  EXPECT_EQ("300", seg.GetElement(3, 1).Value());
  EXPECT_EQ("0", seg.GetElement(4, 1).Value());
  EXPECT_EQ("1", seg.GetElement(5, 1).Value());
  EXPECT_FALSE(seg.HasElement(6, 1));
}

TEST(SegmentReader, ElementsOfAGroupAndTheReference) {
  CHbciSegment seg;
  // The fourth field of the head is the reference, which reads as 0 when the head ends after the
  // version. The "::" leaves an element that is present but empty, which HasElement tells apart
  // from one that was never sent.
  ASSERT_TRUE(ReadOne("HIRMS:4:2:3+3040::Text:xyz'", seg));
  EXPECT_EQ(3, seg.GetReference());
  EXPECT_EQ("3040", seg.GetElement(2, 1).Value());
  EXPECT_TRUE(seg.HasElement(2, 2));
  EXPECT_EQ("", seg.GetElement(2, 2).Value());
  EXPECT_EQ("Text", seg.GetElement(2, 3).Value());
  EXPECT_EQ("xyz", seg.GetElement(2, 4).Value());
  EXPECT_FALSE(seg.HasElement(2, 5));
  EXPECT_FALSE(seg.HasElement(2, 0));
  // Asking for a group that is not there is allowed and gives a variable of kind kMissing.
  EXPECT_EQ(CHbciVariable::kMissing, seg.GetElement(3, 1).GetKind());
}

TEST(SegmentReader, RemovesEachEscapeExactlyOnce) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  const Case cases[] = {
      {"X:1:1+a?+b?:c'", "a+b:c"},
      {"X:1:1+a???+b'", "a?+b"},     // bank meant "a?+b"
      {"X:1:1+?'?@?" "?'", "'@?"},
      {"X:1:1+12?:ab??:cd'", "12:ab?"},  // the unescaped ":" after "??" separates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    CHbciSegment seg;
    ASSERT_TRUE(ReadOne(c.bytes, seg));
    EXPECT_EQ(c.text, seg.GetElement(2, 1).Value());
  }
}

TEST(SegmentReader, BinaryElement) {
  CHbciSegment seg;
  CMemStream stream;
  ASSERT_TRUE(ReadOne("X:1:1+@4@ab+c'Y:2:1+z'", seg, &stream));
  // The "+" lies within the four counted bytes, so it is data and opens no new group. The segment
  // ends at the quote after them, and Y stays unread.
  ASSERT_EQ(1, seg.GetElementCount());
  EXPECT_EQ(CHbciVariable::kBinary, seg.GetElement(2, 1).GetKind());
  EXPECT_EQ("ab+c", seg.GetElement(2, 1).Data());
  EXPECT_EQ(2, seg.GetElement(2, 1).GetGroup());

  // The two counted bytes are a quote and a question mark, taken without any meaning as syntax.
  // What stands between them and the next separator ("junk") is dropped, and y still becomes the
  // second element of the group.
  ASSERT_TRUE(ReadOne("X:1:1+@2@'?junk:y+z'", seg));
  EXPECT_EQ("'?", seg.GetElement(2, 1).Data());
  EXPECT_EQ("y", seg.GetElement(2, 2).Value());
  EXPECT_EQ("z", seg.GetElement(3, 1).Value());
}

TEST(SegmentReader, RejectsBrokenHeadsAndBinaryLengths) {
  // Each input must fail as a whole. The length of twenty nines does not fit even in 64 bits, so
  // it has to be refused and not wrapped to a small number.
  const char* cases[] = {
      "X:1:+a'",         // no version
      "no colon at all",  // no name end
      "X::1+a'",         // no number
      "X:1",             // ends in the head
      "X:1:1:3",         // reference never ended
      "X:1:1+ab?",       // escape at the end
      "X:1:1+@5@abc'",   // length past the end
      "X:1:1+@0@'",      // empty binary
      "X:1:1+@-1@a'",    // not a decimal number
      "X:1:1+@ 2@ab'",   // not a decimal number
      "X:1:1+@99999999999999999999@a'",
      "X:1:1+@4",        // length never closed
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    CHbciSegment seg;
    EXPECT_FALSE(ReadOne(c, seg));
  }
}

TEST(SegmentReader, EndOfStreamInsideTheElementsKeepsWhatWasComplete) {
  CHbciSegment seg;
  // "cd" has no separator after it and is dropped, while a and b were ended and stay. The read
  // still succeeds, unlike an end within the head, after an escape or in binary data.
  ASSERT_TRUE(ReadOne("X:1:1+a:b+cd", seg));
  EXPECT_EQ(2, seg.GetElementCount());
  EXPECT_EQ("b", seg.GetElement(2, 2).Value());
}

TEST(SegmentReader, KeepsFiveHundredElementsAndStandsAfterTheSegment) {
  std::string bytes = "X:1:1";
  // Each element has a group of its own: e0 is in group 2, so e499, the last one kept, is in group
  // 501.
  for (int i = 0; i < 600; ++i) bytes += "+e" + std::to_string(i);
  bytes += "+@3@'''+?'";  // binary and an escape past the limit must not end it early
  bytes += "'Y:2:1+next'";
  CMemStream stream(bytes);
  CHbciSegmentReader reader;
  reader.Init(&stream);
  CHbciSegment seg;
  ASSERT_TRUE(reader.ReadSegment(seg));
  EXPECT_EQ(500, seg.GetElementCount());
  EXPECT_EQ("e499", seg.GetElement(501, 1).Value());
  // This works only if the elements past the limit were still parsed: a plain search for the next
  // quote would stop inside the binary data.
  ASSERT_TRUE(reader.ReadSegment(seg));
  EXPECT_EQ("Y", seg.GetName());
  EXPECT_EQ("next", seg.GetElement(2, 1).Value());
}

TEST(SegmentList, ReadAllStopsAtTheFirstBrokenSegment) {
  CMemStream stream(std::string("A:1:1+a'HIRMS:2:2:3+x'hirms:3:2:4+y'B:1:+z'C:5:1+c'"));
  CHbciSegmentReader reader;
  reader.Init(&stream);
  // Counting first must not use up the stream, as ReadAll still finds all three segments
  // afterwards.
  EXPECT_EQ(3, reader.CountSegments());
  CHbciSegmentListe list;
  ASSERT_TRUE(reader.ReadAll(list));
  ASSERT_EQ(3, list.GetCount());
  // The second argument is the reference from the head, and -1 accepts any. Names match without
  // regard to case, and the result is the index of the first match, or -1.
  EXPECT_EQ(1, list.FindSegment("hirms", 3));
  EXPECT_EQ(2, list.FindSegment("HIRMS", 4));
  EXPECT_EQ(1, list.FindSegment("Hirms", -1));
  EXPECT_EQ(-1, list.FindSegment("HIRMS", 5));
  EXPECT_EQ(-1, list.FindSegment("C", -1));
  // An index outside the list gives an empty segment, so callers may chain GetElement on it.
  EXPECT_EQ("", list.GetAt(3).GetName());
  EXPECT_EQ("", list.GetAt(-1).GetName());
  EXPECT_EQ(CHbciVariable::kMissing, list.GetAt(7).GetElement(2, 1).GetKind());
  ASSERT_TRUE(list.SetSize(0));
  EXPECT_EQ(0, list.GetCount());

  CHbciSegmentReader unattached;
  unattached.Init(nullptr);
  EXPECT_FALSE(unattached.ReadAll(list));
}

// A message holds at most its bounds of segments and elements: one just
// within them reads whole, one past either is refused whole rather than cut,
// so that no part of an answer is taken for all of it.
TEST(SegmentList, AMessagePastItsBoundsIsNotRead) {
  const auto repeat = [](const std::string& unit, int32_t times) {
    std::string text;
    for (int32_t i = 0; i < times; ++i) text += unit;
    return text;
  };
  const std::string full = "X:1:1" + std::string(500, '+') + "'";  // 500 empty elements
  // The last two cases need this division to leave no remainder; otherwise the single element
  // added would still fit within the bound.
  const int32_t full_segments = CHbciSegmentReader::kMaxMessageElements / CHbciSegment::kMaxElements;
  struct Case {
    const char* name;
    std::string bytes;
    int32_t segments;  // -1: refused
  };
  // The broken segment after the most allowed ones ends the reading as usual and does not count as
  // one too many.
  const Case cases[] = {
      {"the most segments", repeat("A:1:1+'", CHbciSegmentReader::kMaxSegments), CHbciSegmentReader::kMaxSegments},
      {"one segment more", repeat("A:1:1+'", CHbciSegmentReader::kMaxSegments + 1), -1},
      {"the most segments and a broken one", repeat("A:1:1+'", CHbciSegmentReader::kMaxSegments) + "B:1:+z'",
       CHbciSegmentReader::kMaxSegments},
      {"the most elements", repeat(full, full_segments), full_segments},
      {"one element more", repeat(full, full_segments) + "A:1:1+'", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMemStream stream(c.bytes);
    CHbciSegmentReader reader;
    reader.Init(&stream);
    CHbciSegmentListe list;
    EXPECT_EQ(c.segments >= 0, reader.ReadAll(list));
    // Stopped tells a refusal from a list that is merely short; a refused message also leaves the
    // list empty.
    EXPECT_EQ(c.segments < 0, reader.Stopped());
    EXPECT_EQ(std::max(c.segments, 0), list.GetCount());
  }
}

// The cancel is asked every few hundred segments, and a cancelled reading
// stops there with nothing read, not as a message cut short.
TEST(SegmentList, ACancelStopsTheReading) {
  std::string bytes;
  for (int i = 0; i < 10000; ++i) bytes += "HIRMS:" + std::to_string(i + 1) + ":2+0020::Ok.'";
  for (int yes_at : {0, 1, 3, -1}) {  // the question that says yes; -1 none
    SCOPED_TRACE(yes_at);
    int asked = 0;
    CMemStream stream(bytes);
    CHbciSegmentReader reader;
    // The counter goes up with each question, also the one answered yes, so a yes at question 3
    // leaves asked at 4. It starts at 0 and never equals -1.
    reader.Init(&stream, [&asked, yes_at] { return asked++ == yes_at; });
    CHbciSegmentListe list;
    EXPECT_EQ(yes_at < 0, reader.ReadAll(list));
    EXPECT_EQ(yes_at >= 0, reader.Stopped());
    EXPECT_EQ(yes_at < 0 ? 10000 : 0, list.GetCount());
    // Without a cancel, 10000 / 256 + 1 gives 40 questions, which fits one before segment 0, 256
    // and so on up to 9984.
    EXPECT_EQ(yes_at < 0 ? 10000 / 256 + 1 : yes_at + 1, asked);
  }
}
