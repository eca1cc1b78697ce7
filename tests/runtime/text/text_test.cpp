/*
 * Checks the byte-string helpers on text that mixes ASCII with two-byte GBK characters. Positions
 * and lengths count bytes and positions start at 1, yet searching, trimming and case changes must
 * respect whole characters. The tests are independent and keep no state.
 */
#include "runtime/text/text.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, LeftRightMidClipInsteadOfFailing) {
  // Six bytes: the two characters take positions 1-2 and 3-4, "a" is 5 and "b" is 6.
  const std::string s = "商品ab";
  EXPECT_EQ(rt::Left(s, 2), "商");
  EXPECT_EQ(rt::Left(s, 99), s);
  EXPECT_EQ(rt::Left(s, -1), "");
  EXPECT_EQ(rt::Right(s, 2), "ab");
  EXPECT_EQ(rt::Right(s, 99), s);
  EXPECT_EQ(rt::Mid(s, 3, 2), "品");
  EXPECT_EQ(rt::Mid(s, 5), "ab");
  // A start of 0 is taken as 1.
  EXPECT_EQ(rt::Mid(s, 0, 2), "商");
  EXPECT_EQ(rt::Mid(s, 7, 1), "");
  EXPECT_EQ(rt::Mid("", 1, 1), "");
}

TEST(Text, FindMatchesOnlyAtCharacterBoundaries) {
  EXPECT_EQ(rt::FindText("a=b=c", "="), 2u);
  // The search starts at position 3, past the first match, but the result still counts from the
  // front of the text. 0 means not found.
  EXPECT_EQ(rt::FindText("a=b=c", "=", 3), 4u);
  EXPECT_EQ(rt::FindText("a=b=c", "x"), 0u);
  EXPECT_EQ(rt::FindText("", "x"), 0u);
  EXPECT_EQ(rt::FindText("abc", ""), 0u);
  // "\x95\x5C" holds a 0x5C trail byte: no backslash is found inside it.
  EXPECT_EQ(rt::FindText("\x95\x5C", "\\"), 0u);
  EXPECT_EQ(rt::FindText("AbC", "bc", 1, true), 2u);
  EXPECT_EQ(rt::FindTextReverse("a\\b\\c", "\\"), 4u);
}

TEST(Text, ReplaceAndRepeat) {
  EXPECT_EQ(rt::ReplaceAll("a&b&c", "&", "!"), "a!b!c");
  EXPECT_EQ(rt::ReplaceAll("abc", "", "x"), "abc");
  // Position 2 and length 3 take out "bcd".
  EXPECT_EQ(rt::ReplaceBytes("abcdef", 2, 3, "XY"), "aXYef");
  // A length past the end is cut to what is left.
  EXPECT_EQ(rt::ReplaceBytes("abc", 3, 99, ""), "ab");
  EXPECT_EQ(rt::Repeat("0", 3), "000");
  EXPECT_EQ(rt::Repeat("ab", 0), "");
}

TEST(Text, TrimRemovesHalfAndFullWidthBlanksOnly) {
  EXPECT_EQ(rt::Trim("  key \t"), "key");
  EXPECT_EQ(rt::Trim("　商品　"), "商品");
  EXPECT_EQ(rt::TrimLeft("  a "), "a ");
  EXPECT_EQ(rt::TrimRight("  a "), "  a");
  // "啊" is B0 A1: its trail byte 0xA1 must not be eaten as half of a full-width blank.
  EXPECT_EQ(rt::TrimRight("啊"), "啊");
  EXPECT_TRUE(rt::IsBlank("   "));
  EXPECT_TRUE(rt::IsBlank(""));
  EXPECT_FALSE(rt::IsBlank(" x "));
}

TEST(Text, CaseChangesLeaveDoubleByteCharactersAlone) {
  // "丁" is B6 A1, "乙" D2 D2, "\x81\x61" has an ASCII 'a' as trail byte.
  EXPECT_EQ(rt::ToUpper("abc丁"), "ABC丁");
  EXPECT_EQ(rt::ToUpper("\x81\x61"), "\x81\x61");
  EXPECT_EQ(rt::ToLower("ABC\x81\x41"), "abc\x81\x41");
  EXPECT_TRUE(rt::EqualsIgnoreCase("[Section]", "[SECTION]"));
  EXPECT_FALSE(rt::EqualsIgnoreCase("a", "ab"));
}

TEST(Text, SplitKeepsEmptyItemsAndTwoLevelListsRoundTrip) {
  EXPECT_TRUE(rt::Split("", "|").empty());
  // A trailing separator yields a last empty item, while an empty text yields no items at all.
  EXPECT_EQ(rt::Split("a||b|", "|"), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(rt::Split("abc", ""), (std::vector<std::string>{"abc"}));
  // "&" parts the rows and "!" the fields within a row, so this gives two rows of three.
  const std::string scheme = "在职职位!10!10&文化程度!10!10";
  const rt::ListText list = rt::SplitListText(scheme);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1][0], "文化程度");
  EXPECT_EQ(list[1][2], "10");
  EXPECT_EQ(rt::JoinListText(list), scheme);
}

}  // namespace
