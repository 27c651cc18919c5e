/*
 * Covers single variables first (escaping, number conversion, binary data against a stream) and
 * then the store with its lookups, its sentinel and its dump. Several cases pin down what is left
 * after a failure or a Clear, since callers go by the kind and not by an error.
 */
#include "hbci/hbci_variable.h"

#include <gtest/gtest.h>

TEST(HbciVariable, EscapesAndUnescapesTheSpecialCharacters) {
  struct Case {
    const char* plain;
    const char* escaped;
  };
  // Each pair is checked both ways. The last one shows that a byte above 127 passes through
  // unchanged.
  const Case cases[] = {
      {"a?b+c:d'e@f", "a??b?+c?:d?'e?@f"},
      {"?+", "???+"},
      {"??", "????"},
      {"", ""},
      {"M\xFCller", "M\xFCller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain);
    CHbciVariable v;
    v.SetText(c.plain);
    EXPECT_EQ(c.escaped, v.GetEscapedValue());
    CHbciVariable back;
    back.SetUnescaped(c.escaped);
    EXPECT_EQ(c.plain, back.Value());
    EXPECT_EQ(CHbciVariable::kText, back.GetKind());
  }
}

TEST(HbciVariable, ReadsNumbersLikeTheCConversion) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Leading blanks and a sign are accepted, reading stops at the first character that is no digit,
  // and numbers out of range end at the nearest 32-bit limit.
  const Case cases[] = {
      {"41", 41},         {"  -7x", -7},       {"+12", 12},          {"", 0},
      {"abc", 0},         {"3060,Text", 3060}, {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CHbciVariable v;
    v.SetText(c.text);
    EXPECT_EQ(c.value, v.GetInt());
  }
}

TEST(HbciVariable, AddIntAndFormatIntKeepTheKind) {
  CHbciVariable v;
  v.SetText("41");
  v.AddInt(1);
  EXPECT_EQ("42", v.Value());
  CHbciVariable empty;
  empty.AddInt(1);
  EXPECT_EQ("1", empty.Value());
  CHbciVariable bin;
  bin.SetBytes("xy");
  bin.FormatInt(-5);
  EXPECT_EQ(CHbciVariable::kBinary, bin.GetKind());
  EXPECT_EQ("-5", bin.Value());
}

TEST(HbciVariable, BinaryElementOnlyForBinaryDataThatIsThere) {
  CMemStream out;
  CHbciVariable text;
  text.SetText("abc");
  EXPECT_FALSE(text.WriteBinaryElement(out));
  CHbciVariable empty;
  empty.SetBytes("");
  EXPECT_FALSE(empty.WriteBinaryElement(out));
  EXPECT_EQ(0u, out.GetLength());
  CHbciVariable bin;
  // The length is given because the data holds a zero byte, which would end a plain literal. The
  // quote is written unescaped, as the length in front delimits the bytes.
  bin.SetBytes(std::string("a\0'", 3));
  EXPECT_TRUE(bin.WriteBinaryElement(out));
  EXPECT_EQ(std::string("@3@a\0'", 6), out.Bytes());
}

TEST(HbciVariable, ReadDataNeverReadsPastTheStream) {
  CMemStream stream(std::string("abcdef"));
  stream.Seek(2);
  CHbciVariable v;
  EXPECT_TRUE(v.ReadData(stream, 3));
  EXPECT_EQ("cde", v.Data());
  // The first read went from position 2 to 5, so one byte is left and a request for two fails. The
  // "cde" read before is dropped as well.
  EXPECT_FALSE(v.ReadData(stream, 2));
  EXPECT_EQ(CHbciVariable::kBinary, v.GetKind());
  EXPECT_TRUE(v.IsDataEmpty());

  CMemStream target(std::string("old content"));
  CHbciVariable data;
  data.SetBytes("new");
  data.WriteDataTo(target);
  EXPECT_EQ("new", target.Bytes());
  // Appending goes on at the position where the write ended, so the bytes follow instead of
  // replacing.
  data.AppendDataTo(target);
  EXPECT_EQ("newnew", target.Bytes());
}

TEST(HbciVariablen, GetFindsWithoutCaseAndKeepsTheFirstSpelling) {
  CHbciVariablen vars;
  vars.Get("DialogId").SetText("abc");
  CHbciVariable& again = vars.Get("dialogid");
  EXPECT_EQ("DialogId", again.GetName());
  EXPECT_EQ("abc", again.Value());
  // Addresses are compared to show that both lookups give the same slot and not an equal copy.
  EXPECT_EQ(&again, &vars.Find("DIALOGID"));
  EXPECT_EQ(&again, &vars.GetAt(0));
}

TEST(HbciVariablen, SentinelForUnknownNamesAFullStoreAndBadIndexes) {
  CHbciVariablen vars;
  EXPECT_EQ(CHbciVariable::kMissing, vars.Find("nope").GetKind());
  EXPECT_EQ(CHbciVariable::kMissing, vars.Get("").GetKind());
  EXPECT_EQ(CHbciVariable::kMissing, vars.GetAt(500).GetKind());
  EXPECT_EQ(CHbciVariable::kMissing, vars.GetAt(-1).GetKind());
  // Fills every slot, v0 to v499, so that the next new name finds no room.
  for (int i = 0; i < CHbciVariablen::kSlots; ++i) vars.Get("v" + std::to_string(i)).SetInt(i);
  CHbciVariable& overflow = vars.Get("one-too-many");
  EXPECT_EQ(CHbciVariable::kMissing, overflow.GetKind());
  overflow.SetText("lost");  // harmless, and gone after Clear
  EXPECT_EQ("499", vars.Find("v499").Value());

  vars.Clear();
  EXPECT_EQ(CHbciVariable::kMissing, vars.Find("one-too-many").GetKind());
  EXPECT_EQ("", vars.Find("one-too-many").Value());
  // Clear keeps the names, so v7 is still found, as an empty text and not as missing.
  const CHbciVariable& kept = vars.Find("v7");
  EXPECT_EQ("v7", kept.GetName());
  EXPECT_EQ(CHbciVariable::kText, kept.GetKind());
  EXPECT_EQ("", kept.Value());
}

TEST(HbciVariablen, DumpListsNamedSlotsByKind) {
  CHbciVariablen vars;
  vars.Get("a").SetText("1");
  vars.Get("b").SetBytes("xyz");
  vars.Get("c").SetKind(7);
  vars.Get("pin").SetText("12345");
  EXPECT_EQ("\n\nVariablen:\n------------------\na = 1\nb = (bin: data)\nc = ???\npin = PPPPP\n", vars.Dump());
}
