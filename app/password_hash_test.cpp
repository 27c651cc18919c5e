/*
 * Checks the password field from three sides: its layout, its matching rules and the stability of
 * what is stored. Tests with a random salt can only look at form and at whether CheckPassword
 * accepts the result; those that compare whole fields use MakePasswordFieldWithSalt, where equal
 * input gives equal output. A failure in the fixed-salt tests means that fields already stored may
 * no longer match.
 */
#include "app/password_hash.h"

#include <gtest/gtest.h>


namespace app {
namespace {

TEST(PasswordField, HashFormFitsTheFieldAndIsPrintable) {
  std::string field;
  ASSERT_TRUE(MakePasswordField("geheim", &field));
  ASSERT_EQ(1 + kPasswordSaltLength + kPasswordDigestLength, field.size());
  EXPECT_LE(field.size(), 39u);  // with its terminating zero inside 40 bytes
  EXPECT_EQ(kPasswordHashMark, field[0]);
  // Starts at 1 because the mark, 0x01, is itself not printable.
  for (size_t i = 1; i < field.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(field[i] > 0x20 && field[i] < 0x7F);
  }
  EXPECT_EQ(std::string::npos, field.find("geheim"));
  EXPECT_TRUE(IsHashedPasswordField(field));
  EXPECT_FALSE(IsLegacyPasswordField(field));
}

// Eight characters out of 64 give 2^48 salts, so two equal ones by chance are not a practical
// concern for this test.
TEST(PasswordField, SaltIsFreshEachTime) {
  std::string a, b;
  ASSERT_TRUE(MakePasswordField("geheim", &a));
  ASSERT_TRUE(MakePasswordField("geheim", &b));
  EXPECT_NE(a.substr(1, kPasswordSaltLength), b.substr(1, kPasswordSaltLength));
  EXPECT_NE(a, b);
  EXPECT_TRUE(CheckPassword(a, "geheim"));
  EXPECT_TRUE(CheckPassword(b, "geheim"));
}

TEST(PasswordField, DigestIsStableForAGivenSalt) {
  // Reference digest computed independently (PBKDF2-HMAC-SHA256 of "GEHEIM").
  // Pins the stored format: a change of iterations, hash or encoding would
  // lock every user out.
  std::string field;
  ASSERT_TRUE(MakePasswordFieldWithSalt("Geheim", "AbCd1234", &field));
  std::string again;
  ASSERT_TRUE(MakePasswordFieldWithSalt("GEHEIM", "AbCd1234", &again));
  EXPECT_EQ(field, again);
  // The literal is split because a hex escape takes in every hex digit that follows, and
  // "AbCd1234" consists of nothing else. The first 9 characters are the mark and the salt.
  EXPECT_EQ(std::string("\x01" "AbCd1234"), field.substr(0, 9));
  EXPECT_EQ("1cJYX9ygDzLUyeHv2DBoa6KZkGREUQ", field.substr(9));
}

TEST(PasswordField, CheckCases) {
  std::string hashed;
  ASSERT_TRUE(MakePasswordField("M\xFCller-7", &hashed));  // Müller-7
  struct Case {
    const char* name;
    std::string field;
    const char* typed;
    bool match;
  };
  // Umlauts appear in both the hash and the legacy rows because case is folded in two places: in
  // Digest for hashes and in EqualsNoCase for clear text.
  const Case cases[] = {
      {"empty field, empty text", "", "", true},
      {"empty field, any text", "", "x", false},
      {"hash, same text", hashed, "M\xFCller-7", true},
      {"hash, capitals incl. umlaut", hashed, "M\xDCLLER-7", true},
      {"hash, small letters", hashed, "m\xFCller-7", true},
      {"hash, umlaut replaced", hashed, "Mueller-7", false},
      {"hash, empty text", hashed, "", false},
      {"hash, one character more", hashed, "M\xFCller-77", false},
      {"legacy, other case", "Sesam", "sESAM", true},
      {"legacy, umlaut case", "\xE4rger", "\xC4RGER", true},
      {"legacy, different", "Sesam", "Sesam1", false},
      {"legacy, empty text", "Sesam", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.match, CheckPassword(c.field, c.typed));
  }
}

TEST(PasswordField, DamagedHashFormNeverMatches) {
  std::string field;
  ASSERT_TRUE(MakePasswordField("abc", &field));
  // Leaves 36 of 39 characters, still enough for the hash form, so the length comparison has to
  // reject it.
  std::string cut = field.substr(0, field.size() - 3);
  EXPECT_FALSE(CheckPassword(cut, "abc"));
  std::string flipped = field;
  // Index 15 is the seventh digest character, as the digest starts at 9. The condition makes sure
  // the character really changes, whatever the random salt produced.
  flipped[15] = flipped[15] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(CheckPassword(flipped, "abc"));
}

TEST(PasswordField, EmptyPasswordGivesEmptyField) {
  // Starts non-empty so that the test fails if the function returns true without clearing the
  // field.
  std::string field = "old";
  ASSERT_TRUE(MakePasswordField("", &field));
  EXPECT_TRUE(field.empty());
}

TEST(PasswordField, FoldingOfTheStoredFormIsFixed) {
  // The digest hashes the folded text: these pairs must keep hashing alike,
  // else stored passwords stop matching.
  struct Case {
    const char* a;
    const char* b;
  };
  // The last pair list cannot be folded by subtracting 0x20: 0x9A and 0x8A lie 0x10 apart, 0xFF
  // and 0x9F lie 0x60 apart.
  const Case same[] = {{"\xE4\xF6\xFC", "\xC4\xD6\xDC"}, {"\xE9\xFE", "\xC9\xDE"}, {"\x9A\xFF", "\x8A\x9F"}};
  for (const Case& c : same) {
    SCOPED_TRACE(c.a);
    std::string x, y;
    ASSERT_TRUE(MakePasswordFieldWithSalt(c.a, "saltsalt", &x));
    ASSERT_TRUE(MakePasswordFieldWithSalt(c.b, "saltsalt", &y));
    EXPECT_EQ(x, y);
  }
  std::string x, y;
  ASSERT_TRUE(MakePasswordFieldWithSalt("\xDF", "saltsalt", &x));  // ß has no capital
  ASSERT_TRUE(MakePasswordFieldWithSalt("SS", "saltsalt", &y));
  // A folding that expanded 0xDF to "SS" would make both fields equal and change the hashes of
  // passwords containing it.
  EXPECT_NE(x, y);
}

}  // namespace
}  // namespace app
