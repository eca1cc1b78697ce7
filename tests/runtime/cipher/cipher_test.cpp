#include "runtime/cipher/cipher.h"

#include <gtest/gtest.h>

namespace {

TEST(Cipher, RoundTripsWithTheSameKeyOnly) {
  const std::string plain = "表密码123";
  const std::string sealed = rt::EncipherData(plain, "钥匙");
  EXPECT_EQ(sealed.find(plain), std::string::npos);
  std::string out = "unchanged";
  ASSERT_TRUE(rt::DecipherData(sealed, "钥匙", out));
  EXPECT_EQ(out, plain);
  out = "unchanged";
  EXPECT_FALSE(rt::DecipherData(sealed, "钥匙2", out));
  EXPECT_EQ(out, "unchanged");
}

TEST(Cipher, TamperedOrForeignBytesFailCleanly) {
  std::string sealed = rt::EncipherData("abc", "k");
  sealed[sealed.size() - 20] ^= 1;
  std::string out;
  EXPECT_FALSE(rt::DecipherData(sealed, "k", out));
  EXPECT_FALSE(rt::DecipherData("plain text", "k", out));
  EXPECT_FALSE(rt::DecipherData("", "k", out));
  // Empty plain text and an empty key text are still valid.
  ASSERT_TRUE(rt::DecipherData(rt::EncipherData("", ""), "", out));
  EXPECT_EQ(out, "");
}

TEST(Cipher, EqualPlainTextsEncipherApart) {
  EXPECT_NE(rt::EncipherData("same", "k"), rt::EncipherData("same", "k"));
}

TEST(PasswordHash, VerifiesOnlyTheRightPasswordAndHidesIt) {
  const std::string hash = rt::HashPassword("收银123");
  EXPECT_TRUE(rt::IsPasswordHash(hash));
  EXPECT_EQ(hash.find("收银123"), std::string::npos);
  for (char c : {'|', '&', '!'}) EXPECT_EQ(hash.find(c), std::string::npos);
  EXPECT_TRUE(rt::VerifyPassword("收银123", hash));
  EXPECT_FALSE(rt::VerifyPassword("收银124", hash));
  EXPECT_FALSE(rt::VerifyPassword("", hash));
  EXPECT_NE(rt::HashPassword("收银123"), hash);  // salted
  // A clear-text value is never accepted as a hash of itself.
  EXPECT_FALSE(rt::VerifyPassword("abc", "abc"));
  EXPECT_FALSE(rt::VerifyPassword("abc", "pbkdf2-sha256$1$zz$00"));
}

TEST(Hex, RoundTripsAndRejectsBadDigits) {
  std::string bytes;
  ASSERT_TRUE(rt::FromHex(rt::ToHex(std::string("\x00\xff\x10", 3)), bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(rt::FromHex("abc", bytes));
  EXPECT_FALSE(rt::FromHex("zz", bytes));
}

}  // namespace
