// The checkout's arithmetic: limits, open boxes and the default split by type and customer; the
// number editor keeping the six amounts at the total; the deposit counted as paid.
#include "documents/checkout/checkout_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace tarvin;
using namespace tarvin::checkout_box;

// A customer for the inputs: points flag and value, card balance, credit flag, ceiling and use.
struct Customer {
  // The defaults describe a customer with nothing to draw on: both flags say 否 and every figure is
  // 0. A case sets only what it is about, so whatever box opens can be put down to those values.
  std::string points_flag = "否";
  double points_value = 0;
  double card = 0;
  std::string credit_flag = "否";
  double ceiling = 0;
  double used = 0;
};

// Builds the model's input by hand, with a party present unless the caller clears has_party. Mind
// the order of the two defaulted arguments: the fifth is freight, so Inputs(9, 60, 0, kPlain, 5)
// is a total of 65, while the rounding limit stays at 5 and comes back as the limit of the gift
// box.
CheckoutInputs Inputs(int type, double subtotal, double deposit, const Customer& c, double freight = 0,
                      double rounding_limit = 5) {
  CheckoutInputs in;
  in.type = type;
  // The mode follows from the type so that a case can't pair the two wrongly: 1 to 4 are sales, 5
  // to 7 purchases, anything higher stock.
  in.mode = type <= 4 ? DocumentMode::kSales : type <= 7 ? DocumentMode::kPurchase : DocumentMode::kStock;
  in.subtotal = subtotal;
  in.freight = freight;
  in.deposit = deposit;
  in.points_flag = c.points_flag;
  in.points_value = c.points_value;
  in.card_balance = c.card;
  in.credit_flag = c.credit_flag;
  in.credit_ceiling = c.ceiling;
  in.credit_used = c.used;
  in.rounding_limit = rounding_limit;
  return in;
}

// A document with no party chosen; `c` stands for whatever 查询表 still shows.
CheckoutInputs WalkIn(int type, double subtotal, const Customer& c = {}) {
  // The customer's figures are still filled in on purpose. Only has_party tells the model to
  // ignore them, which lets a case prove that leftover points, card or credit open nothing.
  CheckoutInputs in = Inputs(type, subtotal, 0, c);
  in.has_party = false;
  return in;
}

// Boxes 1 to 6 of a slot array.
std::vector<double> Boxes(const CheckoutSlots& slots) { return {slots.begin() + 1, slots.begin() + 7}; }

// The open boxes 1 to 6 as "1"/"0".
std::string OpenBoxes(const CheckoutSetup& setup) {
  // Builds the text in box order, so each position can be read as a box: "001101" means credit,
  // gift and cash are open, while points, card and deposit are closed.
  std::string text;
  for (int box = kPoints; box <= kCash; ++box) text += setup.open[static_cast<std::size_t>(box)] ? '1' : '0';
  return text;
}

const Customer kPlain{};
// Of the ceiling of 500, 450 is used, so a sale can still put 50 on credit. A return looks at the
// 450 owed instead.
const Customer kCreditNearCeiling{"否", 0, 0, "可", 500, 450};
const Customer kPointsWorth30{"可", 30, 0, "否", 0, 0};
const Customer kGenerousCredit{"否", 0, 0, "可", 1000, 0};
// The debt of 300 is above the ceiling of 100. A return may offset the whole 300, so its credit
// limit must come from the debt and not from ceiling minus use.
const Customer kOverCeiling{"否", 0, 0, "可", 100, 300};
// Points left in 查询表 by a previous customer whose level collected points.
const Customer kStalePoints{"否", 30, 0, "否", 0, 0};
// Points are worth 30 and the card holds 200, enough together to cover a sale of 100. That shows
// the order of the default split: points give 30 first, then the card gives 70.
const Customer kCardAndPoints{"可", 30, 200, "否", 0, 0};

// One row of the table: the inputs and everything SetUpCheckout should derive from them. The
// vectors hold boxes 1 to 6, without slot 0 of the model's arrays.
struct SetupCase {
  const char* what;
  CheckoutInputs inputs;
  std::vector<double> values;  // points, card, credit, gift, deposit, cash
  std::vector<double> limits;
  std::string open;
  // What is left to pay once the deposit is taken off the total. It goes negative when the deposit
  // is larger: a total of 50 with a deposit of 80 gives -30.
  double due;
  bool disabled;
};

TEST(CheckoutSetup, LimitsOpenBoxesAndDefaultSplitFollowTypeAndCustomer) {
  // A sale's credit limit is ceiling minus use (500 - 450 = 50), a return's is the debt itself,
  // and a purchase's is the amount due. An open box may still have a limit of 0, as for a return
  // by a customer who owes nothing. The cash limit stops at 0 even when the cash amount is -30,
  // because a surplus deposit is paid back through cash.
  const std::vector<SetupCase> cases = {
      {"a plain customer pays all in cash",
       Inputs(1, 100, 0, kPlain),
       {0, 0, 0, 0, 0, 100},
       {0, 0, 0, 5, 0, 100},
       "000101",
       100,
       false},
      {"credit near the ceiling takes what is left of it",
       Inputs(1, 100, 0, kCreditNearCeiling),
       {0, 0, 50, 0, 0, 50},
       {0, 0, 50, 5, 0, 100},
       "001101",
       100,
       false},
      {"points cover part of the total",
       Inputs(1, 100, 0, kPointsWorth30),
       {30, 0, 0, 0, 0, 70},
       {30, 0, 0, 5, 0, 100},
       "100101",
       100,
       false},
      {"points, then the card take the rest",
       Inputs(1, 100, 0, kCardAndPoints),
       {30, 70, 0, 0, 0, 0},
       {30, 200, 0, 5, 0, 100},
       "110101",
       100,
       false},
      {"an order's deposit counts as paid",
       Inputs(2, 500, 100, kPlain),
       {0, 0, 0, 0, 100, 400},
       {0, 0, 0, 5, 100, 400},
       "000101",
       400,
       false},
      {"credit fills the amount due, not the deposit",
       Inputs(2, 500, 100, kGenerousCredit),
       {0, 0, 400, 0, 100, 0},
       {0, 0, 1000, 5, 100, 400},
       "001101",
       400,
       false},
      {"freight is part of the total",
       Inputs(1, 100, 0, kPlain, 12.5),
       {0, 0, 0, 0, 0, 112.5},
       {0, 0, 0, 5, 0, 112.5},
       "000101",
       112.5,
       false},
      {"points of a previous customer are not offered",
       Inputs(1, 100, 0, kStalePoints),
       {0, 0, 0, 0, 0, 100},
       {0, 0, 0, 5, 0, 100},
       "000101",
       100,
       false},
      // A return offsets what the customer owes, never a debt that is not there: a customer who
      // owes nothing is paid in cash, one who owes is not paid cash while the debt stands.
      {"a return of a customer who owes nothing is paid in cash",
       Inputs(4, 80, 0, kGenerousCredit),
       {0, 0, 0, 0, 0, 80},
       {0, 0, 0, 5, 0, 80},
       "001101",
       80,
       false},
      {"a return of a customer over the ceiling offsets the debt up to the subtotal",
       Inputs(4, 80, 0, kOverCeiling),
       {0, 0, 80, 0, 0, 0},
       {0, 0, 300, 5, 0, 80},
       "001101",
       80,
       false},
      {"a return larger than the debt offsets the debt and pays the rest in cash",
       Inputs(4, 500, 0, kCreditNearCeiling),
       {0, 0, 450, 0, 0, 50},
       {0, 0, 450, 5, 0, 500},
       "001101",
       500,
       false},
      {"a purchase is all cash and may go on account",
       Inputs(5, 300, 0, kPlain),
       {0, 0, 0, 0, 0, 300},
       {0, 0, 300, 5, 0, 300},
       "001101",
       300,
       false},
      {"a stock-in return may go on account",
       Inputs(9, 60, 0, kPlain, 5),
       {0, 0, 0, 0, 0, 65},
       {0, 0, 65, 5, 0, 65},
       "001101",
       65,
       false},
      {"a deposit above the total gives money back",
       Inputs(2, 50, 80, kGenerousCredit),
       {0, 0, 0, 0, 80, -30},
       {0, 0, 1000, 5, 80, 0},
       "001101",
       -30,
       false},
      {"a zero retail sale is disabled",
       Inputs(1, 0, 0, kPlain),
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 5, 0, 0},
       "000101",
       0,
       true},
      {"a zero purchase is not",
       Inputs(5, 0, 0, kPlain),
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 5, 0, 0},
       "001101",
       0,
       false},
      {"a walk-in sale opens no credit, card or points box, whatever 查询表 still shows",
       WalkIn(1, 100, kCardAndPoints),
       {0, 0, 0, 0, 0, 100},
       {0, 0, 0, 5, 0, 100},
       "000101",
       100,
       false},
      {"a walk-in return is paid out in cash",
       WalkIn(4, 100, kGenerousCredit),
       {0, 0, 0, 0, 0, 100},
       {0, 0, 0, 5, 0, 100},
       "000101",
       100,
       false},
      {"a purchase from no supplier is paid in cash, not put on account",
       WalkIn(5, 100),
       {0, 0, 0, 0, 0, 100},
       {0, 0, 0, 5, 0, 100},
       "000101",
       100,
       false},
  };
  for (const SetupCase& c : cases) {
    const CheckoutSetup setup = SetUpCheckout(c.inputs);
    // The vectors are compared without tolerance, so the model has to land on exactly the double
    // that the literal in the table stands for. Binary noise left in a sum would fail here.
    EXPECT_EQ(Boxes(setup.values), c.values) << c.what;
    EXPECT_EQ(Boxes(setup.limits), c.limits) << c.what;
    EXPECT_EQ(OpenBoxes(setup), c.open) << c.what;
    EXPECT_DOUBLE_EQ(setup.due, c.due) << c.what;
    EXPECT_EQ(setup.disabled, c.disabled) << c.what;
  }
}

TEST(CheckoutSetup, SupplierDocumentsLeavePointsAndCardBlank) {
  // The customer has both points and a card, so the boxes can be blank only because of the
  // document type. The retail sale after the loop, with the same customer, shows that the points
  // box is otherwise not blank.
  for (int type : {5, 8, 9}) {
    const CheckoutSetup setup = SetUpCheckout(Inputs(type, 10, 0, kCardAndPoints));
    EXPECT_TRUE(setup.blank[kPoints] && setup.blank[kCard]) << type;
    EXPECT_EQ(setup.values[kPoints] + setup.values[kCard], 0) << type;
  }
  EXPECT_FALSE(SetUpCheckout(Inputs(1, 10, 0, kCardAndPoints)).blank[kPoints]);
}

// Points of 10.125 become 10.13 and the total of 33.333 comes to 33.33, which leaves 23.20 for the
// card. Its balance of 500 is ample, so cash must end at 0 and not at a stray fraction of a cent.
TEST(CheckoutSetup, TheSplitRoundsToCents) {
  Customer c = kCardAndPoints;
  c.points_value = 10.125;
  c.card = 500;
  const CheckoutSetup setup = SetUpCheckout(Inputs(1, 33.333, 0, c));
  EXPECT_DOUBLE_EQ(setup.values[kPoints], 10.13);
  EXPECT_DOUBLE_EQ(setup.values[kCard], 23.2);
  EXPECT_DOUBLE_EQ(setup.values[kCash], 0);
}

// The total and what is due are the cent of their sum, and a card balance an older build stored
// with noise (1.4e-14 after a card was used up) opens no card box and limits it to 0.
TEST(CheckoutSetup, TotalsAndStoredBalancesAreTheirCent) {
  Customer used_up = kPlain;
  used_up.card = 100.0 - 19.99 - 10.1 - 69.91;
  // In binary 0.1 + 0.2 is slightly more than 0.3, so the exact comparisons below pass only if the
  // sum is rounded to cents. Subtotal and freight are used as the two parts because the model is
  // what adds them.
  const CheckoutSetup setup = SetUpCheckout(Inputs(1, 0.1, 0, used_up, 0.2));
  EXPECT_EQ(setup.total, 0.3);
  EXPECT_EQ(setup.due, 0.3);
  EXPECT_EQ(setup.limits[kCash], 0.3);
  EXPECT_EQ(setup.limits[kCard], 0);
  EXPECT_FALSE(setup.open[kCard]);
  EXPECT_EQ(setup.values[kCash], 0.3);
  // The three amounts add up to 128.25, and 128.25 - 124.93 is 3.32. Both the addition and the
  // subtraction can leave noise, and the exact comparison allows none of it.
  const CheckoutSetup returned = SetUpCheckout(Inputs(1, 87.67 + 20.64 + 19.94, 124.93, kPlain));
  EXPECT_EQ(returned.due, 3.32);
}

// An editor loaded as the window loads it.
CheckoutEditor EditorFor(const CheckoutInputs& inputs) {
  // The editor gets both its limits and its starting amounts from the same setup, so every edit
  // starts from a split that already adds up. The fixed boxes are not passed here; the test on
  // returns, which needs them, calls Reset itself.
  const CheckoutSetup setup = SetUpCheckout(inputs);
  CheckoutEditor editor;
  editor.Reset(setup.limits, setup.values);
  return editor;
}

// One editing scenario confined to a single box. The expected values are the state after the last
// typed amount, not after each one.
struct EditCase {
  const char* what;
  CheckoutInputs inputs;
  int box;
  std::vector<double> typed;  // typed one after the other, as keystrokes apply them
  std::vector<double> values;
  // Holds the amount the editor must show in place of what was typed, when that was cut: 40 typed
  // into points worth 30 gives 30. It stays empty when the entry stands, and also when the entry
  // is ignored.
  std::optional<double> shown;
};

TEST(CheckoutEditor, KeepsTheAmountsAtTheTotal) {
  // Cash lowered from 100 to 90 leaves 10 to place: the gift takes its limit of 5 and the other 5
  // returns to cash, giving 95. With credit available, cash raised to 30 lowers credit from 100 to
  // 70 instead. Entries are rounded to cents first, so 0.004 counts as 0 and 0.009 moves a cent
  // out of cash.
  const std::vector<EditCase> cases = {
      {"lowered cash is rounded off through the gift up to its limit",
       Inputs(1, 100, 0, kPlain),
       kCash,
       {90},
       {0, 0, 0, 5, 0, 95},
       {}},
      {"typing 9 then 90 ends the same", Inputs(1, 100, 0, kPlain), kCash, {9, 90}, {0, 0, 0, 5, 0, 95}, {}},
      {"a small rounding-off stays in the gift",
       Inputs(1, 100, 0, kPlain),
       kCash,
       {97},
       {0, 0, 0, 3, 0, 97},
       {}},
      {"points above their value are cut",
       Inputs(1, 100, 0, kPointsWorth30),
       kPoints,
       {40},
       {30, 0, 0, 0, 0, 70},
       30},
      {"points lowered go back into cash",
       Inputs(1, 100, 0, kPointsWorth30),
       kPoints,
       {10},
       {10, 0, 0, 0, 0, 90},
       {}},
      {"the card takes no more than the points leave of the amount due",
       Inputs(1, 100, 0, kCardAndPoints),
       kCard,
       {80},
       {30, 70, 0, 0, 0, 0},
       70},
      {"raising cash moves credit, its partner",
       Inputs(1, 100, 0, kGenerousCredit),
       kCash,
       {30},
       {0, 0, 70, 0, 0, 30},
       {}},
      {"a negative number changes nothing",
       Inputs(1, 100, 0, kPointsWorth30),
       kPoints,
       {-5},
       {30, 0, 0, 0, 0, 70},
       {}},
      {"no number changes nothing",
       Inputs(1, 100, 0, kPointsWorth30),
       kPoints,
       {std::nan("")},
       {30, 0, 0, 0, 0, 70},
       {}},
      {"infinity changes nothing",
       Inputs(1, 100, 0, kPointsWorth30),
       kPoints,
       {HUGE_VAL},
       {30, 0, 0, 0, 0, 70},
       {}},
      {"an amount is taken to cents at entry",
       Inputs(1, 100, 0, kPlain),
       kGift,
       {0.004},
       {0, 0, 0, 0, 0, 100},
       {}},
      {"0.009 is a cent", Inputs(1, 100, 0, kPlain), kGift, {0.009}, {0, 0, 0, 0.01, 0, 99.99}, {}},
      {"cash above the amount due is cut, the deposit stays",
       Inputs(2, 500, 100, kPlain),
       kCash,
       {500},
       {0, 0, 0, 0, 100, 400},
       400},
      {"points above the amount due are cut to it and leave the deposit alone",
       Inputs(2, 500, 100, Customer{"可", 1000, 0, "否", 0, 0}),
       kPoints,
       {450},
       {400, 0, 0, 0, 100, 0},
       400},
      {"a closed credit box takes nothing",
       Inputs(1, 100, 0, kPlain),
       kCredit,
       {20},
       {0, 0, 0, 0, 0, 100},
       0},
      {"a purchase goes on account", Inputs(5, 300, 0, kPlain), kCredit, {120}, {0, 0, 120, 0, 0, 180}, {}},
      {"a purchase's credit is capped by the amount due",
       Inputs(5, 300, 0, kPlain),
       kCredit,
       {400},
       {0, 0, 300, 0, 0, 0},
       300},
  };
  for (const EditCase& c : cases) {
    CheckoutEditor editor = EditorFor(c.inputs);
    // Apply works on the current box, so the box has to be selected before the first amount is
    // typed.
    editor.Select(c.box);
    CheckoutEditor::Result result;
    // Each keystroke starts from the amounts the previous one left. Only the last result is kept,
    // which is the one the expected shown value describes.
    for (double typed : c.typed) result = editor.Apply(typed);
    EXPECT_EQ(Boxes(editor.Values()), c.values) << c.what;
    EXPECT_EQ(result.shown, c.shown) << c.what;
    double sum = 0;
    for (double v : Boxes(editor.Values())) sum += v;
    // An ignored entry reports applied as false, and its unchanged amounts are already checked
    // above. For an applied one the six boxes, deposit included, must add up to the whole total:
    // 100 of deposit and 400 of cash for an order of 500. The tolerance only absorbs noise from
    // this addition.
    if (result.applied) {
      EXPECT_NEAR(sum, c.inputs.subtotal + c.inputs.freight, 1e-7) << c.what;
    }
  }
}

// No tender pays out cash: each box over the amount due is cut to what the boxes above it leave,
// so cash never goes below 0; only a deposit above the total leaves cash negative (change).
TEST(CheckoutEditor, NoTenderTakesMoreThanIsLeftToPay) {
  // Every source is larger than the totals used with it, so a cut can come only from what is left
  // to pay and not from the customer's own limit.
  const Customer rich{"可", 500, 500, "可", 1000, 0};
  // Unlike EditCase, a row here moves between boxes, because the room left for one box depends on
  // what was typed into those above it.
  struct CapCase {
    const char* what;
    CheckoutInputs inputs;
    std::vector<std::pair<int, double>> typed;  // box, amount, in order
    std::vector<double> values;
    std::optional<double> shown;  // of the last amount typed
  };
  // With points and card at 40 each on a sale of 100, credit typed as 50 is cut to 20. After 8 of
  // credit on a sale of 10 the gift gets 2, although its own limit is 5. With a deposit of 120 on
  // 100 nothing is left to pay, so points are cut to 0 and cash stays at -20.
  const std::vector<CapCase> cases = {
      {"points of 50 on a sale of 30",
       Inputs(1, 30, 0, Customer{"可", 50, 0, "否", 0, 0}),
       {{kPoints, 50}},
       {30, 0, 0, 0, 0, 0},
       30},
      {"card over the sale",
       Inputs(1, 30, 0, Customer{"否", 0, 80, "否", 0, 0}),
       {{kCard, 50}},
       {0, 30, 0, 0, 0, 0},
       30},
      {"99 of credit on 89.10",
       Inputs(1, 89.10, 0, kGenerousCredit),
       {{kCredit, 99}},
       {0, 0, 89.10, 0, 0, 0},
       89.10},
      {"gift over what credit leaves",
       Inputs(1, 10, 0, kGenerousCredit),
       {{kCredit, 8}, {kGift, 5}},
       {0, 0, 8, 2, 0, 0},
       2},
      {"credit after points and card",
       Inputs(1, 100, 0, rich),
       {{kPoints, 40}, {kCard, 40}, {kCredit, 50}},
       {40, 40, 20, 0, 0, 0},
       20},
      {"with a deposit: credit up to the rest",
       Inputs(2, 100, 30, kGenerousCredit),
       {{kCredit, 90}},
       {0, 0, 70, 0, 30, 0},
       70},
      {"with a deposit: card up to the rest",
       Inputs(2, 100, 30, Customer{"否", 0, 80, "否", 0, 0}),
       {{kCard, 80}},
       {0, 70, 0, 0, 30, 0},
       70},
      {"with a deposit above the total nothing is taken",
       Inputs(2, 100, 120, rich),
       {{kPoints, 10}},
       {0, 0, 0, 0, 120, -20},
       0},
      {"a purchase's credit", Inputs(5, 300, 0, kPlain), {{kCredit, 400}}, {0, 0, 300, 0, 0, 0}, 300},
  };
  for (const CapCase& c : cases) {
    CheckoutEditor editor = EditorFor(c.inputs);
    CheckoutEditor::Result result;
    for (const auto& [box, amount] : c.typed) {
      editor.Select(box);
      result = editor.Apply(amount);
    }
    const std::vector<double> values = Boxes(editor.Values());
    // The loop below indexes both vectors together, so a difference in size has to stop the test
    // first.
    ASSERT_EQ(values.size(), c.values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_NEAR(values[i], c.values[i], 1e-9) << c.what << " box " << i + 1;
    // This has to stop the test on a mismatch, because the next line dereferences both optionals
    // once the expected one is set.
    ASSERT_EQ(result.shown.has_value(), c.shown.has_value()) << c.what;
    if (c.shown) EXPECT_NEAR(*result.shown, *c.shown, 1e-9) << c.what;
  }
}

// The partner is the box that takes up the difference when another is edited: cash for the
// ordinary boxes, credit when cash itself is edited. 0 means there is none. Moving up from cash
// lands on the gift because the deposit between them is skipped.
TEST(CheckoutEditor, BoxesPairAndMoveAsTheWindowPlacesTheEditor) {
  EXPECT_EQ(CheckoutPartnerOf(kPoints), kCash);
  EXPECT_EQ(CheckoutPartnerOf(kGift), kCash);
  EXPECT_EQ(CheckoutPartnerOf(kCash), kCredit);
  EXPECT_EQ(CheckoutPartnerOf(kDeposit), 0);
  EXPECT_EQ(CheckoutBoxAbove(kPoints), 0);
  EXPECT_EQ(CheckoutBoxAbove(kCash), kGift);
  EXPECT_EQ(CheckoutBoxBelow(kGift), kCash);
  EXPECT_EQ(CheckoutBoxBelow(kCash), 0);

  // This editor was never loaded, so its current box is still 0. Selecting the deposit must leave
  // it there, and Apply must then refuse because it has no box to work on.
  CheckoutEditor editor;
  editor.Select(kDeposit);
  EXPECT_EQ(editor.Current(), 0) << "the deposit never becomes current";
  EXPECT_FALSE(editor.Apply(5).applied);
  editor.Select(kCash);
  EXPECT_EQ(editor.Partner(), kCredit);
}

TEST(CheckoutEditor, SpreadingSkipsTheDepositAndEndsInCash) {
  CheckoutEditor editor = EditorFor(Inputs(2, 500, 100, kGenerousCredit));
  editor.Select(kGift);
  // Give 30 more away than gift and cash hold: the rest comes off credit, never the deposit.
  editor.SetValue(kCash, 10);
  editor.SetValue(kCredit, 390);
  // The whole 30 comes off credit, 390 to 360, and cash keeps its 10.
  editor.SpreadRemainder(30);
  EXPECT_EQ(Boxes(editor.Values()), (std::vector<double>{0, 0, 360, 0, 100, 10}));
  // Credit gives its remaining 360 and the last 40 comes out of cash, 10 - 40 = -30. Cash is the
  // end of the line and takes whatever no other box could, even below 0.
  editor.SpreadRemainder(400);
  EXPECT_EQ(Boxes(editor.Values()), (std::vector<double>{0, 0, 0, 0, 100, -30}));
}

// A customer return shows in its points box, closed, what its sales took in points, as posting gives
// it back (up to what the return pays back); credit and cash take the rest, and no typing moves it.
TEST(CheckoutSetup, AReturnShowsThePointsItsSalesTookAndTheEditorKeepsThem) {
  // The inputs are taken by value, so each case gets its own copy with the returned points filled
  // in.
  const auto returning = [](CheckoutInputs in, double points) {
    in.returned_points = points;
    return in;
  };
  // From a return of 50, points of 7.5 leave 42.5, which goes to cash, or against the debt when
  // the customer owes enough. Points of 80 are capped at the 50 being returned. A walk-in has no
  // points to give back to, so the 7.5 is ignored.
  const struct {
    const char* what;
    CheckoutInputs inputs;
    std::vector<double> values;  // points, card, credit, gift, deposit, cash
  } cases[] = {
      {"paid back in cash", returning(Inputs(4, 50, 0, kPlain), 7.5), {7.5, 0, 0, 0, 0, 42.5}},
      {"off what she owes", returning(Inputs(4, 50, 0, kCreditNearCeiling), 7.5), {7.5, 0, 42.5, 0, 0, 0}},
      {"more points than the return pays back", returning(Inputs(4, 50, 0, kPlain), 80), {50, 0, 0, 0, 0, 0}},
      {"a walk-in", returning(WalkIn(4, 50), 7.5), {0, 0, 0, 0, 0, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckoutSetup setup = SetUpCheckout(c.inputs);
    EXPECT_EQ(Boxes(setup.values), c.values);
    EXPECT_FALSE(setup.open[kPoints]);
  }
  const CheckoutSetup setup = SetUpCheckout(returning(Inputs(4, 50, 0, kPlain), 7.5));
  CheckoutEditor editor;
  // The third argument is what locks the points box. Limits and values alone would not tell the
  // editor that the 7.5 may not be moved.
  editor.Reset(setup.limits, setup.values, setup.fixed);
  editor.Select(kPoints);
  EXPECT_FALSE(editor.Apply(0).applied);
  // Cash lowered by 2.5 rounds off into the gift; the points stay.
  editor.Select(kCash);
  EXPECT_TRUE(editor.Apply(40).applied);
  EXPECT_EQ(Boxes(editor.Values()), (std::vector<double>{7.5, 0, 0, 2.5, 0, 40}));
  editor.Select(kGift);
  // The gift is cut from 50 to its limit of 5. It already held 2.5, so only 2.5 more comes out of
  // cash: 40 - 2.5 = 37.5. The points stay at 7.5 and the sum at 50.
  EXPECT_TRUE(editor.Apply(50).applied);
  EXPECT_EQ(Boxes(editor.Values()), (std::vector<double>{7.5, 0, 0, 5, 0, 37.5}))
      << "the gift up to its limit";
}

}  // namespace
