/*
 * Checks the EAN-13 digits and bar pattern, and the paper sizes with their orientation. Expected
 * values are written out in tables and literals, with no files or printer involved. Paper lengths
 * are in tenths of a millimetre, so A4 is 2100 by 2970.
 */
#include <gtest/gtest.h>

#include "runtime/print/ean13.h"
#include "runtime/print/paper.h"

namespace {

using namespace rt::print;

TEST(Ean13, TwelveDigitsGetTheirCheckDigitAndOthersAreNoBarcode) {
  // The check digit brings the weighted sum to a multiple of ten. With weights 1 and 3 in turn
  // from the left, these twelve digits sum to 89, so the digit is 1.
  EXPECT_EQ(Ean13Digits("400638133393"), "4006381333931");
  EXPECT_EQ(Ean13Digits("4006381333931"), "4006381333931");
  EXPECT_EQ(Ean13Digits("690123456789"), "6901234567892");
  // In order: too short, a wrong check digit, eleven digits, a letter, empty, and fourteen digits.
  for (const char* code : {"1101", "4006381333932", "40063813339", "40063813339a", "", "40063813339312"})
    EXPECT_FALSE(Ean13Digits(code)) << code;
}

TEST(Ean13, ModulesFollowTheParityOfTheFirstDigit) {
  const std::string modules = Ean13Modules("4006381333931");
  // The 95 modules are 3 for the start, 42 for six digits, 5 for the middle, 42 for six more and 3
  // for the end. The middle therefore starts at 45, the right half at 50, its fifth digit at 78
  // and the end mark at 92.
  ASSERT_EQ(modules.size(), 95u);
  EXPECT_EQ(modules.substr(0, 3), "101");
  EXPECT_EQ(modules.substr(45, 5), "01010");
  EXPECT_EQ(modules.substr(92), "101");
  // First digit 4 codes the left half O E O O E E: 0 odd, 0 even, 6 odd.
  EXPECT_EQ(modules.substr(3, 21),
            "0001101"
            "0100111"
            "0101111");
  // The right half: 3 and 1 last.
  EXPECT_EQ(modules.substr(78, 14),
            "1000010"
            "1100110");
  EXPECT_EQ(Ean13Modules("12345"), "");
}

TEST(Paper, NamesAndNumbersGiveSizesAndUnknownOnesA4) {
  struct Case {
    const char* name;
    double width, height;
    // False where the name is not found and the size is the A4 fallback. Case counts, so a4 is
    // unknown although it gets the same size as A4.
    bool known;
  } cases[] = {{"A4", 2100, 2970, true},
               {"A5", 1480, 2100, true},
               {"B5", 1760, 2500, true},
               {"16K", 1840, 2600, true},
               {"Letter Small", 2159, 2794, true},
               {"A4Small", 2099, 2970, true},
               {"Ledger", 4318, 2794, true},
               {"a4", 2100, 2970, false},
               {"自定义", 2100, 2970, false},
               // Names compare with their spaces left out: a stored name that lost them is still found.
               {"LetterSmall", 2159, 2794, true},
               {"A4 Small", 2099, 2970, true},
               {"Letter  Small ", 2159, 2794, true},
               {" B 5", 1760, 2500, true},
               {"", 2100, 2970, false}};
  for (const Case& c : cases) {
    bool known = false;
    const PaperSize size = PaperByName(c.name, &known);
    EXPECT_EQ(known, c.known) << c.name;
    EXPECT_DOUBLE_EQ(size.width, c.width) << c.name;
    EXPECT_DOUBLE_EQ(size.height, c.height) << c.name;
  }
  bool known = false;
  EXPECT_DOUBLE_EQ(PaperByCode(1086, &known).height, 2970);
  EXPECT_TRUE(known);
  EXPECT_DOUBLE_EQ(PaperByCode(11).width, 1480);
  // The flag is still true from code 1086, as the call for code 11 passes no pointer. An unknown
  // code therefore has to write false and may not leave the flag alone.
  PaperByCode(4242, &known);
  EXPECT_FALSE(known);
}

TEST(Paper, LandscapePutsTheLongSideAcrossAndPortraitKeepsThePaperAsGiven) {
  double w = 0, h = 0;
  // Orientation 2 puts the longer side across, while 0 and 1 below return width and height
  // unchanged.
  OrientSheet(PaperSize{2100, 2970}, 2, &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2970.0, 2100.0));
  OrientSheet(PaperSize{2100, 2970}, 0, &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2100.0, 2970.0));
  OrientSheet(PaperSize{2100, 1100}, 1, &w, &h);  // a voucher form stays wider than high
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2100.0, 1100.0));
  OrientSheet(PaperSize{1500, 2000}, 2, &w, &h);
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(2000.0, 1500.0));
}

}  // namespace
