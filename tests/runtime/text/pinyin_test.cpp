#include "runtime/text/pinyin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InitialCase {
  const char* character;
  char initial;
};

TEST(PinyinInitial, GivesTheFirstLetterOfTheFirstReading) {
  const InitialCase cases[] = {
      // zh, ch and sh give z, c and s.
      {"服", 'f'},
      {"装", 'z'},
      {"中", 'z'},
      {"出", 'c'},
      {"山", 's'},
      // Tone-marked vowels (ān, é, ó) and syllabic nasals (ń, ḿ).
      {"安", 'a'},
      {"额", 'e'},
      {"哦", 'o'},
      {"嗯", 'n'},
      {"呣", 'm'},
      // Polyphones take their first reading (xíng, zhǎng, hái, zhòng; "de dì", "bo bǔ").
      {"行", 'x'},
      {"长", 'z'},
      {"还", 'h'},
      {"重", 'z'},
      {"地", 'd'},
      {"卜", 'b'},
      // Outside GB2312: 丂 (trail byte 0x40) and 乤, whose trail byte is an ASCII "a".
      {"\x81\x40", 'k'},
      {"\x81\x61", 'x'},
  };

  for (const auto& c : cases)
    EXPECT_EQ(rt::PinyinInitial(c.character), c.initial) << testing::PrintToString(c.character);
}

TEST(PinyinInitial, GivesNothingWithoutAReadingOrADoubleByteCharacter) {
  const char* cases[] = {
      "",          // empty
      "a",         // ASCII
      "ab",        // two ASCII bytes
      "\xB7",      // a lead byte alone
      "\xB7\x31",  // a lead byte before a byte that cannot follow it
      "\xB7\x7F",  // 0x7F is never a trail byte
      "，",        // full-width punctuation
      "Ａ",        // full-width letter
      "\xA8\x41",  // a tone-mark symbol whose trail byte is an ASCII 'A'
      "\xFE\xD7",  // user-defined area
      "\xFF\xFF",  // no GBK lead byte
  };
  for (const char* c : cases) EXPECT_EQ(rt::PinyinInitial(c), '\0') << testing::PrintToString(c);
}

TEST(PinyinInitial, ReadsOnlyTheCharacterAtTheFront) {
  EXPECT_EQ(rt::PinyinInitial("装服"), 'z');
  EXPECT_EQ(rt::PinyinInitial("服x"), 'f');
}

// GB2312 holds the 6,763 characters in everyday use: level 1 (B0A1-D7F9) and level 2
// (D8A1-F7FE). Every one of them must give a quick-code letter.
TEST(PinyinInitial, EveryGb2312CharacterHasALowerCaseInitial) {
  int missing = 0;
  for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail > 0xF9) continue;  // the end of level 1 is unassigned
      const char character[] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
      const char initial = rt::PinyinInitial(character);
      if (initial < 'a' || initial > 'z') {
        ++missing;
        ADD_FAILURE() << std::hex << lead << trail << " gives " << static_cast<int>(initial);
        if (missing > 10) return;
      }
    }
  }
}

struct QuickCodeCase {
  const char* name;
  const char* code;
};

TEST(QuickCodeOf, ReadsTheNameCharacterByCharacter) {
  const QuickCodeCase cases[] = {
      {"", ""},
      {"服装", "fz"},
      {"中国银行", "zgyx"},
      {"长城", "zc"},
      // Names that mix Latin and Chinese: a one-byte letter or digit stands for itself, lower-cased,
      // wherever it falls (an odd byte count shifts nothing).
      {"T恤", "tx"},
      {"V领毛衣", "vlmy"},
      {"A字裙", "azq"},
      {"7分裤", "7fk"},
      {"2024新款", "2024xk"},
      {"AB男装", "abnz"},
      {"男装-XL", "nzxl"},
      {"男装XL", "nzxl"},
      {"服A", "fa"},
      {"a", "a"},
      // Double-byte characters without a reading give nothing, not their bytes.
      {"ＡＢ", ""},
      {"男，女", "nn"},
      {"\xA8\x41\xA8\x42", ""},  // symbols whose trail bytes look like "A" and "B"
      {"\x81\x61", "x"},         // a character whose trail byte looks like "a"
      // Broken GBK: a lead byte without a trail byte gives nothing and the next byte is read anew.
      {"\xB7\x31服装", "1fz"},
      {"1服装", "1fz"},
      {"\xB7\x7F\x61\x62", "ab"},  // 0x7F after a lead byte, then "ab"
      {"\x80\x41", "a"},           // 0x80 leads nothing, then "A"
      {"\xFF\xFF\x61\x62", "ab"},
      {"服\xB7", "f"},  // a lead byte left at the end
  };
  for (const auto& c : cases) EXPECT_EQ(rt::QuickCodeOf(c.name), c.code) << testing::PrintToString(c.name);
}

TEST(QuickCodeOf, SkipsBytesThatAreNeitherLettersNorDigits) {
  EXPECT_EQ(rt::QuickCodeOf("a_b."), "ab");
  EXPECT_EQ(rt::QuickCodeOf(std::string("\0a\tB", 4)), "ab");
}

}  // namespace
