// The checkout's texts: captions by type, the change, the tender in another currency and the hint.
#include "documents/checkout/checkout_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tarvin;

// The captions depend on which way the money and the debt go. A customer return (4) and a stock-in
// return (9) both offset an account, so both say 抵扣挂账, but only type 9 names its cash box 现收金额.
TEST(CheckoutTexts, CaptionsFollowTheDocumentType) {
  struct Case {
    int type;
    std::vector<std::string> captions;  // due, gift, cash, credit, tender
  };
  const std::vector<Case> cases = {
      {1, {"应收金额", "赠送金额", "现收金额", "挂账金额", "收现"}},
      {2, {"应收金额", "赠送金额", "现收金额", "挂账金额", "收现"}},
      {4, {"应付金额", "赠送金额", "现付金额", "抵扣挂账", "付现"}},
      {5, {"应付金额", "受赠金额", "现付金额", "挂账金额", "付现"}},
      {8, {"应付金额", "受赠金额", "现付金额", "挂账金额", "付现"}},
      {9, {"应退总额", "受赠金额", "现收金额", "抵扣挂账", "付现"}},
  };
  for (const Case& c : cases) {
    const CheckoutCaptions k = CheckoutCaptionsFor(c.type);
    // The captions are put into one vector in the order the table uses, so a failure prints the
    // whole set for that type.
    EXPECT_EQ((std::vector<std::string>{k.due, k.gift, k.cash, k.credit, k.tender}), c.captions) << c.type;
  }
}

// An empty text and "0" mean different things: empty says the tender is too small, "0" says it is
// exact.
TEST(CheckoutTexts, ChangeShowsOnlyWhenEnoughIsTendered) {
  EXPECT_EQ(ChangeText("100", "95"), "5");
  EXPECT_EQ(ChangeText("95.5", "95"), "0.5");
  EXPECT_EQ(ChangeText("95", "95"), "0");
  EXPECT_EQ(ChangeText("90", "95"), "");
  EXPECT_EQ(ChangeText("400", "400"), "0") << "an order of 500 with 100 deposit";
}

TEST(CheckoutTexts, TenderInACurrencyGivesChangeOrAShortfall) {
  struct Case {
    const char* what;
    std::string tendered;
    std::string ratio;
    double due;
    TenderCheck check;
    std::string change;
    std::string warning;
    bool commits;
  };
  // The tender is multiplied by the ratio before it is compared: 7 at 6.5 is 45.5, so 45 due
  // leaves 0.5. A shortfall is turned back into the tendered currency: 50 at 2 is 100, 20 short of
  // 120, which is 10美元. No tender at all still allows the commit.
  const std::vector<Case> cases = {
      {"nothing tendered", "", "1", 100, TenderCheck::kNothing, "", "", true},
      {"change in the base unit", "100", "1", 95, TenderCheck::kChange, "5", "", true},
      {"exact", "95", "1", 95, TenderCheck::kExact, "0", "", true},
      {"the deposit order paid exactly", "400", "1", 400, TenderCheck::kExact, "0", "", true},
      {"a currency worth 6.5", "7", "6.5", 45, TenderCheck::kChange, "0.5", "", true},
      {"short in a currency of ratio 2", "50", "2", 120, TenderCheck::kShort, "", "支付量不够，尚差10美元",
       false},
      {"a ratio of 0 converts nothing", "50", "0", 120, TenderCheck::kNoRatio, "", "", false},
      {"a negative ratio converts nothing", "50", "-2", 120, TenderCheck::kNoRatio, "", "", false},
  };
  for (const Case& c : cases) {
    const TenderOutcome outcome = ConvertTender(c.tendered, c.ratio, c.due, "美元");
    EXPECT_EQ(outcome.check, c.check) << c.what;
    EXPECT_EQ(outcome.change, c.change) << c.what;
    EXPECT_EQ(outcome.warning, c.warning) << c.what;
    EXPECT_EQ(TenderAllowsCommit(outcome), c.commits) << c.what;
  }
}

TEST(CheckoutTexts, HintCarriesTheSwitchedOnItemsAndTheRunningBalance) {
  // The balance adds credit for a sale (300.5 + 100 = 400.5) and subtracts it for returns (300 -
  // 100 = 200, 50 - 20 = 30). Sales speak of 应收账, purchases and stock documents of 应付账.
  CheckoutHintSettings all{{true, true, true, "对账单"}, "谢谢"};
  EXPECT_EQ(CheckoutHintText(DocumentMode::kSales, 2, all, "PF250301t3", "300.5", "100"),
            "对账单\r\n上次单据号：PF250301t3，上次应收账：300.5元，应收账累计：400.5元，\r\n谢谢");
  EXPECT_EQ(CheckoutHintText(DocumentMode::kSales, 4, all, "X1", "300", "100"),
            "对账单\r\n上次单据号：X1，上次应收账：300元，应收账累计：200元，\r\n谢谢");
  EXPECT_EQ(CheckoutHintText(DocumentMode::kStock, 9, all, "", "50", "20"),
            "对账单\r\n上次单据号：，上次应付账：50元，应付账累计：30元，\r\n谢谢");

  // Only the running balance is switched on. Its sum must print as 0.3 without binary noise, and
  // the line breaks around it stay although heading and closing line are empty.
  CheckoutHintSettings some{{false, false, true, ""}, ""};
  EXPECT_EQ(CheckoutHintText(DocumentMode::kPurchase, 5, some, "CG1", "0.1", "0.2"),
            "\r\n应付账累计：0.3元，\r\n");
  CheckoutHintSettings none{{false, false, false, "T"}, "E"};
  EXPECT_EQ(CheckoutHintText(DocumentMode::kSales, 1, none, "X", "1", "1"), "T\r\n\r\nE");
}

}  // namespace
