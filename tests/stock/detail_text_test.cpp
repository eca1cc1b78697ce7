/*
 * Checks that a goods detail can be written as one text and read back: a picture path, a side text
 * and three pages, each closed by ※, then three titles joined by |. Building replaces separators
 * inside the parts, and parsing refuses a text that does not split into six items.
 */
#include "stock/detail_text.h"

#include <gtest/gtest.h>

namespace {

using tarvin::GoodsDetail;

const std::array<std::string, 3> kShownTitles{"尺码", "面料", "洗涤"};

TEST(GoodsDetailText, BuildsTheStoredText) {
  struct Case {
    const char* what;
    GoodsDetail detail;
    std::string text;
  } cases[] = {
      {"empty design", GoodsDetail{}, "※※※※※描述1|描述2|描述3  "},
      {"texts with line breaks",
       GoodsDetail{"c:\\图\\1.jpg", "纯棉\r\n透气", {"页一", "", "页三"}, {"尺码", "面料", "洗涤"}},
       "c:\\图\\1.jpg※纯棉\r\n透气※页一※※页三※尺码|面料|洗涤  "},
      {"separators replaced", GoodsDetail{"", "A&B!C※D", {"x|y", "", ""}, {"甲|乙", "丙", "丁"}},
       "※A＆B！C＊D※x｜y※※※甲｜乙|丙|丁  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = tarvin::BuildGoodsDetailText(c.detail);
    EXPECT_EQ(text, c.text);
    // What the build wrote reads back to what was built (the cleaned texts).
    const auto parsed = tarvin::ParseGoodsDetailText(text, kShownTitles);
    ASSERT_TRUE(parsed.has_value());
    // Texts are compared, not details, because the cleaning is one-way: A&B!C※D reads back as
    // A＆B！C＊D, which a second build leaves alone.
    EXPECT_EQ(tarvin::BuildGoodsDetailText(*parsed), text);
  }
}

TEST(GoodsDetailText, ParsesOnlyAWholeText) {
  struct Case {
    const char* what;
    std::string text;
    // No value means the text is refused; one ※ too many or too few is not guessed into place.
    std::optional<GoodsDetail> detail;
  } cases[] = {
      {"empty cell", "", std::nullopt},
      {"old plain value", "12.5", std::nullopt},
      {"seven items (a side text that held ※)", "※a※b※※※※描述1|描述2|描述3  ", std::nullopt},
      {"five items", "※※※※描述1|描述2|描述3  ", std::nullopt},
      {"fewer than three titles keep the shown ones", "p※s※1※2※3※甲|乙 ",
       GoodsDetail{"p", "s", {"1", "2", "3"}, kShownTitles}},
      {"three titles", "p※s※1※2※3※甲|乙|丙  ", GoodsDetail{"p", "s", {"1", "2", "3"}, {"甲", "乙", "丙"}}},
      {"an RTF item shows its Chinese words",
       "※{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\f0 "
       "\\'ba\\'ec\\'c9\\'ab\\par \\'b4\\'bf\\'c3\\'de\\par}※※※※描述1|描述2|描述3  ",
       GoodsDetail{"", "红色\r\n纯棉", {"", "", ""}, {"描述1", "描述2", "描述3"}}},
  };
  // Two titles, 甲|乙, are not padded with a third: the whole shown set replaces them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(tarvin::ParseGoodsDetailText(c.text, kShownTitles), c.detail);
  }
}

TEST(GoodsDetailText, AnRtfItemIsWrittenBackPlain) {
  // The closing paragraph mark adds no line break, so the side text written back is just 红.
  const std::string stored = "※{\\rtf1 \\'ba\\'ec\\par}※※※※描述1|描述2|描述3  ";
  const auto parsed = tarvin::ParseGoodsDetailText(stored, kShownTitles);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(tarvin::BuildGoodsDetailText(*parsed), "※红※※※※描述1|描述2|描述3  ");
}

}  // namespace
