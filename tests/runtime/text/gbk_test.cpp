#include "runtime/text/gbk.h"

#include <gtest/gtest.h>

namespace {

TEST(Gbk, ChineseRoundTripsThroughUtf8AndUtf16) {
  const std::string gbk = "商品编号ABC";  // GBK bytes: the source is compiled as GB18030
  ASSERT_EQ(gbk.size(), 11u);
  EXPECT_EQ(rt::GbkToUtf8(gbk), std::string(u8"商品编号ABC", u8"商品编号ABC" + 15));
  EXPECT_EQ(rt::GbkToUtf16(gbk), u"商品编号ABC");
  EXPECT_EQ(rt::Utf16ToGbk(u"商品编号ABC"), gbk);
  EXPECT_EQ(rt::Utf8ToGbk(rt::GbkToUtf8(gbk)), gbk);
}

TEST(Gbk, EmptyAndAsciiPassUnchanged) {
  EXPECT_EQ(rt::GbkToUtf8(""), "");
  EXPECT_EQ(rt::GbkToUtf16(""), u"");
  EXPECT_EQ(rt::GbkToUtf8("abc 123"), "abc 123");
  EXPECT_EQ(rt::Utf16ToGbk(u"abc 123"), "abc 123");
}

TEST(Gbk, BrokenInputBecomesQuestionMarks) {
  // A lone lead byte at the end, and a byte that starts no GBK character.
  EXPECT_EQ(rt::GbkToUtf8(std::string("A\xC9", 2)), "A?");
  EXPECT_EQ(rt::GbkToUtf8(std::string("\xFF"
                                      "B",
                                      2)),
            "?B");
  // Emoji has no GBK form; an unpaired surrogate is not a character.
  EXPECT_EQ(rt::Utf16ToGbk(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(rt::Utf16ToGbk(std::u16string(u"x") + char16_t(0xD800)), "x?");
  EXPECT_EQ(rt::Utf8ToGbk("\xC3"), "?");
}

TEST(Gbk, AStrayLeadByteBecomesOneQuestionMarkAndKeepsTheByteAfterIt) {
  const struct {
    std::string gbk;
    std::string utf8;
  } cases[] = {
      {"\xA3 12", "? 12"},
      {"\xA3!", "?!"},
      {"\x81\x7F", "?\x7F"},
      {"\xB0\xA1\xA3"
       "1\xB0\xA1",
       "\xE5\x95\x8A?1\xE5\x95\x8A"},  // 啊, a stray byte, 啊
      {"\xA3"
       "Ax",
       "?x"},  // a lead and a trail byte GBK leaves unassigned are one character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::GbkToUtf8(c.gbk), c.utf8) << c.utf8;
    EXPECT_EQ(rt::Utf16ToGbk(rt::GbkToUtf16(c.gbk)), rt::Utf8ToGbk(c.utf8));
  }
  EXPECT_TRUE(rt::EndsWithLoneLeadByte("\xB0\xA1\xB0"));
  EXPECT_FALSE(rt::EndsWithLoneLeadByte("\xB0\xA1"));
  EXPECT_FALSE(rt::EndsWithLoneLeadByte("a"));
  EXPECT_FALSE(rt::EndsWithLoneLeadByte(""));
}

// The character an entry refuses is the first one that would be stored as "?": a surrogate pair
// is one character, and a "?" typed as such is held.
TEST(Gbk, TheFirstCharacterOutsideGbkIsFoundWhole) {
  const struct {
    std::u16string text;
    std::u16string refused;
  } cases[] = {
      {u"", u""},
      {u"王商行?", u""},
      {u"王\u4DAE商行\u4DAF", u"\u4DAE"},
      {u"a\U0001F600b\u4DAE", u"\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::FirstCharacterOutsideGbk(c.text), c.refused);
}

TEST(Gbk, CutNeverSplitsACharacter) {
  const std::string s = "红色XL码";  // 2+2+1+1+2 bytes
  struct Case {
    std::size_t max;
    std::string expected;
  } cases[] = {{0, ""},       {1, ""},       {2, "红"}, {3, "红"}, {4, "红色"},
               {6, "红色XL"}, {7, "红色XL"}, {8, s},    {99, s}};
  for (const auto& c : cases) EXPECT_EQ(rt::CutGbk(s, c.max), c.expected) << c.max;
}

TEST(Gbk, BoundariesSkipTrailBytesThatLookLikeBackslash) {
  const std::string s = "表\\";           // 表 is B1 ED; add a real backslash
  const std::string tricky = "\x95\x5C";  // a character whose trail byte is 0x5C
  EXPECT_TRUE(rt::IsGbkBoundary(s, 2));
  EXPECT_FALSE(rt::IsGbkBoundary(s, 1));
  EXPECT_FALSE(rt::IsGbkBoundary(tricky, 1));
  EXPECT_EQ(rt::GbkCharCount("红色XL"), 4u);
}

}  // namespace

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(Gbk, ConvertsCorrectlyFromManyThreadsAtOnce) {
  const std::string gbk = "商品编号ABC";
  const std::string utf8 = rt::GbkToUtf8(gbk);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i)
        if (rt::GbkToUtf8(gbk) != utf8 || rt::Utf8ToGbk(utf8) != gbk) ++wrong;
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
