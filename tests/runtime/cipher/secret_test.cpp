/*
 * Deciphers into a ScopedSecret and moves secrets about, checking that a failed decipher gives an
 * empty one and that the source of a move is left empty.
 */
#include "runtime/cipher/secret.h"

#include <gtest/gtest.h>

#include <utility>

#include "runtime/cipher/cipher.h"

namespace {

TEST(ScopedSecretTest, HoldsTheDecipheredTextAndLeavesNothingWhereItCameFrom) {
  const rt::ScopedSecret secret = rt::DecipherSecret(rt::EncipherData("table-pw", "key"), "key");
  EXPECT_EQ(secret.View(), "table-pw");
  EXPECT_TRUE(rt::DecipherSecret(rt::EncipherData("table-pw", "key"), "another key").Empty());
  EXPECT_TRUE(rt::DecipherSecret("not enciphered", "key").Empty());

  std::string plain = "短密码";
  rt::ScopedSecret taken(std::move(plain));
  // Reading the moved-from string is deliberate: the language alone does not promise that it is
  // empty.
  EXPECT_TRUE(plain.empty()) << "the string it was taken from is wiped";
  rt::ScopedSecret moved = std::move(taken);
  EXPECT_EQ(moved.View(), "短密码");
  EXPECT_TRUE(taken.Empty()) << "a moved-from secret holds nothing";
}

}  // namespace
