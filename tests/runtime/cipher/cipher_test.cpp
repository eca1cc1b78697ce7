/*
 * Seals short texts under a key and opens them again, hashes passwords and checks them, and turns
 * bytes into hex and back. Sealed data is damaged or met with a wrong key before it is opened, so
 * the refusals are tested along with the round trip. Two hashes with a fixed salt are written out
 * in full, which ties the stored format to exact text.
 */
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
  // Set again so that the check below proves a failed call leaves the caller's text alone, rather
  // than finding what the earlier success put there.
  out = "unchanged";
  EXPECT_FALSE(rt::DecipherData(sealed, "钥匙2", out));
  EXPECT_EQ(out, "unchanged");
}

TEST(Cipher, TamperedOrForeignBytesFailCleanly) {
  std::string sealed = rt::EncipherData("abc", "k");
  // One flipped bit is enough to fail. The index needs at least 20 sealed bytes even for a
  // three-byte text, or the unsigned subtraction wraps round.
  sealed[sealed.size() - 20] ^= 1;
  std::string out;
  EXPECT_FALSE(rt::DecipherData(sealed, "k", out));
  EXPECT_FALSE(rt::DecipherData("plain text", "k", out));
  EXPECT_FALSE(rt::DecipherData("", "k", out));
  // Empty plain text and an empty key text are still valid.
  ASSERT_TRUE(rt::DecipherData(rt::EncipherData("", ""), "", out));
  EXPECT_EQ(out, "");
}

TEST(Cipher, PlainTextStartingLikeTheTagIsNotTakenForEncipheredData) {
  const std::string sealed = rt::EncipherData("abc", "k");
  EXPECT_TRUE(rt::LooksEnciphered(sealed));
  EXPECT_TRUE(rt::LooksEnciphered(rt::EncipherData("", "")));
  // The four tag bytes are cut from real sealed data, so the test need not spell them out.
  const std::string plain =
      sealed.substr(0, 4) + "[标题控制]\r\n纵向=颜色\r\n横向=尺码\r\n备注=一段足够长的文字\r\n";
  EXPECT_FALSE(rt::LooksEnciphered(plain));
  std::string damaged_header = sealed;
  damaged_header[6] ^= 1;  // a nonce byte: the header no longer checks
  EXPECT_FALSE(rt::LooksEnciphered(damaged_header));
  std::string out;
  EXPECT_FALSE(rt::DecipherData(damaged_header, "k", out));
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

TEST(PasswordHash, OnlyTheRoundCountTheProgramWritesIsAccepted) {
  // The same password and salt, hashed by another PBKDF2 implementation.
  const std::string salt = "$00112233445566778899aabbccddeeff$";
  const std::string ours =
      "pbkdf2-sha256$60000" + salt + "6c81ec5d5aa4db1ca42446d7d7115bc3f02c36568887087e8b45599ef88c974e";
  const std::string fewer_rounds =
      "pbkdf2-sha256$1000" + salt + "033dc668e316bf18d18f91ee7016f887cc2c5d7427370c30c069d0ad9adaf96b";
  EXPECT_TRUE(rt::VerifyPassword("收银123", ours));
  EXPECT_FALSE(rt::VerifyPassword("收银123", fewer_rounds));
  // A damaged count is refused without deriving anything (6,000,000 rounds would take seconds).
  for (const char* count : {"6000000", "2147483647", "060000", "60000 ", "-60000", ""}) {
    std::string damaged = ours;
    // The first "60000" in the text is the count, so salt and digest stay intact. "060000" is the
    // same number and is still refused: the written form has to match too.
    damaged.replace(damaged.find("60000"), 5, count);
    EXPECT_FALSE(rt::VerifyPassword("收银123", damaged)) << count;
  }
}

TEST(Hex, RoundTripsAndRejectsBadDigits) {
  std::string bytes;
  // The length is given because the literal starts with a zero byte, which would otherwise end it
  // at once.
  ASSERT_TRUE(rt::FromHex(rt::ToHex(std::string("\x00\xff\x10", 3)), bytes));
  EXPECT_EQ(bytes, std::string("\x00\xff\x10", 3));
  EXPECT_FALSE(rt::FromHex("abc", bytes));
  EXPECT_FALSE(rt::FromHex("zz", bytes));
}

}  // namespace
