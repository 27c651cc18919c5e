/*
 * Feeds CTranslation small files as text and checks the columns it builds and what Translate
 * answers from them. Each test fills an object of its own through AddFileText and reads Columns by
 * column first, then row.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/lang_string.h"

namespace {

TEST(TranslationFile, ItemLinesBecomeRowsOfSixColumns) {
  CTranslation t;
  // Three of the seven lines count: the comment, the other key, the empty item and the item
  // without a German text add no row. The seventh field, g, is dropped.
  const int rows = t.AddFileText(
      "; Kommentar\r\n"
      "Item=Abbrechen#Annuleren##Annuler\r\n"
      "other=Ja#Ja#Yes\r\n"
      "item=\r\n"
      "item=#leer#empty\r\n"
      " ITEM =Zeile\\neins#Regel\\neen#Line\\tone\n"
      "item=a#b#c#d#e#f#g");
  ASSERT_EQ(rows, 3);
  const std::string expected[3][6] = {
      {"Abbrechen", "Annuleren", "", "Annuler", "", ""},
      {"Zeile\neins", "Regel\neen", "Line\tone", "", "", ""},
      {"a", "b", "c", "d", "e", "f"},
  };
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 6; ++col) {
      SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
      EXPECT_EQ(t.Columns[size_t(col)][size_t(row)], expected[row][col]);
    }
  EXPECT_EQ(t.Translate("abbrechen", 1), "Annuleren");
  // Column 2 is empty in this row, so the key comes back as it was passed.
  EXPECT_EQ(t.Translate("abbrechen", 2), "abbrechen");
}

TEST(TranslationFile, AFormatIsTakenOnlyWhenItsConversionsMatchTheGerman) {
  CTranslation t;
  // Type, number and order of the conversions must agree, while width and length may differ: %ld
  // passes for %d and %d for %02d, but %s, a second %d or a missing conversion is refused.
  t.AddFileText(
      "item=%d Buchungen#%d boekingen#%s entries#%d %d op\xE9rations#Cuentas#%ld voci\n"
      "item=Konto %s am %02d.%02d.#Rekening %s op %02d-%02d#%s %d %d#%02d.%02d. %s##\n");
  const std::string first[6] = {"%d Buchungen", "%d boekingen", "", "", "", "%ld voci"};
  const std::string second[6] = {"Konto %s am %02d.%02d.", "Rekening %s op %02d-%02d", "%s %d %d", "", "", ""};
  for (size_t col = 0; col < 6; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(t.Columns[col][0], first[col]);
    EXPECT_EQ(t.Columns[col][1], second[col]);
  }
  // The German format stands in wherever the translation was refused.
  EXPECT_EQ(t.Translate("%d Buchungen", 2), "%d Buchungen");
  EXPECT_EQ(t.Translate("%d Buchungen", 1), "%d boekingen");
}

TEST(TranslationFile, ClearEmptiesEveryColumn) {
  CTranslation t;
  t.AddFileText("item=Ja#Ja#Yes#Oui#S\xED#S\xEC");
  t.Clear();
  for (const auto& column : t.Columns) EXPECT_TRUE(column.empty());
}

}  // namespace
