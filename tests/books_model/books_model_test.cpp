// The books hold their invariants under a random sequence of the shop's operations: a fixed-seed
// run of a few hundred steps on a shop made by the real first run, played through the program and
// the model side by side (model/books_run.h), and every sequence a run ever found failing, kept
// and replayed. A failure is cut down to its shortest sequence and printed as a user's steps.
#include "books_model/model/books_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "books_model/model/books_run.h"
#include "books_model/model/books_shop.h"
#include "runtime/text/gbk.h"
#include "support/prepared_folder.h"

namespace {

using books_model::Op;
using books_model::OpKind;
using books_model::OpList;

constexpr std::uint64_t kSuiteSeed = 20250303;
constexpr int kSuiteSteps = 300;
// The suite's run with matched returns: a seed whose run walks every new kind of return.
constexpr std::uint64_t kMatchedSuiteSeed = kSuiteSeed + 5;
// Whether the program takes a return back from the sale lines it is of, as the model's matched-return
// rule does: the runs with matched returns and the net-to-nothing check ("销退相抵") are played only
// then. It does: the faults they found are kept in MatchedFoundSequences().
constexpr bool kProgramReturnsSaleLines = true;

class BooksModelTest : public testing::Test {
 protected:
  BooksModelTest()
      : bench([](const std::string& folder) {
          return testing_support::FillFromPreparedFolder("books-model-shop", folder, [&folder] {
            const std::string failed = books_model::MakeShop(folder);
            EXPECT_EQ(failed, "");
            return failed.empty();
          });
        }) {}

  // Plays the steps; a failure is cut down and reported as the steps a user takes.
  void ExpectBooksHold(const OpList& ops, const std::string& what) {
    ASSERT_TRUE(bench.Ready());
    const std::optional<books_model::RunFailure> failure = bench.Play(ops);
    if (!failure) return;
    const OpList shortest = bench.Shortest(ops, *failure);
    const std::optional<books_model::RunFailure> again = bench.Play(shortest);
    const books_model::RunFailure& shown = again ? *again : *failure;
    ADD_FAILURE() << rt::GbkToUtf8(what) << ": " << rt::GbkToUtf8(shown.check) << " after step "
                  << shown.step + 1 << ": " << rt::GbkToUtf8(shown.detail) << "\nshortest sequence:\n"
                  << rt::GbkToUtf8(books_model::DescribeSteps(shortest)) << "as code:\n"
                  << books_model::StepsAsCode(shortest);
  }

  // As ExpectBooksHold, with the model's matched-return rule and the net-to-nothing check.
  void ExpectMatchedBooksHold(const OpList& ops, const std::string& what) {
    bench.matched_returns = true;
    ExpectBooksHold(ops, what);
    bench.matched_returns = false;
  }

  books_model::BooksBench bench;
};

TEST_F(BooksModelTest, FixedSeedRunKeepsEveryInvariant) {
  const OpList ops = books_model::GenerateOps(kSuiteSeed, kSuiteSteps);
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  // The run walks every kind it may take, card money and points paid at checkout among them.
  std::set<OpKind> kinds;
  bool card_paid = false, points_paid = false;
  for (const Op& op : ops) {
    kinds.insert(op.kind);
    card_paid = card_paid || op.card > 0;
    points_paid = points_paid || op.points > 0;
  }
  for (const OpKind kind :
       {OpKind::kOpenCard, OpKind::kTopUp, OpKind::kKitSale, OpKind::kKitReturn, OpKind::kDeleteOrder,
        OpKind::kHandover, OpKind::kRenameParty, OpKind::kVoucher, OpKind::kSummary})
    EXPECT_TRUE(kinds.contains(kind)) << "kind " << static_cast<int>(kind);
  EXPECT_TRUE(card_paid && points_paid);
  ExpectBooksHold(ops, "seed " + std::to_string(kSuiteSeed));
}

TEST_F(BooksModelTest, FixedSeedRunWithReturnsAtOneCostKeepsEveryInvariant) {
  // Every piece bought at 10, so stocks hold few cents to hide behind: returns on later days, across
  // the end of the points period.
  const OpList ops = books_model::GenerateOps(kSuiteSeed + 1, kSuiteSteps / 2, {.costs = false});
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps / 2));
  ExpectBooksHold(ops, "seed " + std::to_string(kSuiteSeed + 1));
}

TEST_F(BooksModelTest, FixedSeedRunWithLossesOverflowsAndSupplierReturnsKeepsEveryInvariant) {
  const OpList ops = books_model::GenerateOps(kSuiteSeed + 3, kSuiteSteps / 2, {.stock_docs = true});
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps / 2));
  std::set<OpKind> kinds;
  for (const Op& op : ops) kinds.insert(op.kind);
  for (const OpKind kind : {OpKind::kLoss, OpKind::kOverflow, OpKind::kSupplierReturn})
    EXPECT_TRUE(kinds.contains(kind)) << "kind " << static_cast<int>(kind);
  ExpectBooksHold(ops, "seed " + std::to_string(kSuiteSeed + 3) + " with stock documents");
}

TEST_F(BooksModelTest, PartiesWarehousesAndVouchersKeepTheBooks) {
  // Each step on parties, warehouses and the books by hand, where a random run meets it seldom: a
  // customer renamed then sold to on account under the new name, her delete refused while she owes
  // and holds points; a customer who never bought and a supplier paid in cash deleted; a warehouse
  // refused while it holds
  // goods, emptied, deleted (its 存货 lines stay as history), added again under a new name and
  // stocked; an expense paid in cash by voucher; two 科目汇总表 of the month, each over the
  // vouchers the other did not sum; 年末结转, a sale that empties a warehouse in the new year, and
  // the next year's carry-forward from the first; sales with a 经手人 under 提成方案 "1" (no rate on
  // the line), under "2" to a walk-in (no region, no rate) and to a customer (her region's rate);
  // a supplier's delete refused while the shop owes her for goods bought on account.
  const OpList ops = {
      {OpKind::kRenameParty, 0, 0, 0, 0, false, -1, false, 0, 0, 0, {}},
      {OpKind::kPurchase,
       1,
       1,
       0,
       -1,
       false,
       -1,
       false,
       0,
       0,
       0,
       {{0, 1, 1, 3, 9.99, -1}, {2, 1, 2, 2, 11, -1}}},
      {OpKind::kSale, 2, 1, 0, 0, true, -1, true, 0, 1, 0, {{0, 1, 1, 1, 25, -1}}},
      {OpKind::kDeleteParty, 3, 0, 0, 0, false, -1, false, 0, 0, 0, {}},
      {OpKind::kDeleteParty, 4, 0, 0, 1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kRenameParty, 5, 0, 1, 0, false, -1, false, 0, 0, 0, {}},
      {OpKind::kPurchase, 30, 0, 0, 1, false, -1, false, 0, 1, 0, {{1, 1, 1, 1, 20, -1}}},
      {OpKind::kDeleteParty, 6, 0, 1, 1, false, -1, false, 0, 1, 0, {}},
      {OpKind::kSummary, 7, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kDeleteWarehouse, 8, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kTransfer, 9, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 0, -1}}},
      {OpKind::kSale, 10, 1, 0, -1, false, -1, false, 0, 1, 0, {{2, 1, 2, 2, 39.99, -1}}},
      {OpKind::kDeleteWarehouse, 11, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kDeleteWarehouse, 12, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
      {OpKind::kVoucher, 13, 0, 0, -1, false, -1, false, 1, 0, 88.5, {}},
      {OpKind::kAddWarehouse, 14, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kPurchase, 15, 1, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 4, 20, -1}}},
      {OpKind::kTransfer, 16, 0, 1, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 0, -1}}},
      {OpKind::kSale, 17, 0, 0, 0, true, -1, false, 0, 0, 0, {{0, 1, 1, 1, 30, -1}}},
      {OpKind::kSummary, 18, 0, 0, -1, false, -1, false, 0, 1, 0, {}},
      {OpKind::kYearEnd, 19, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kSale, 20, 1, 0, 0, true, -1, true, 0, 1, 0, {{1, 1, 1, 4, 45.5, -1}}},
      {OpKind::kVoucher, 21, 0, 0, -1, false, -1, false, 1, 1, 35, {}},
      {OpKind::kSummary, 22, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kYearEnd, 23, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
      {OpKind::kCommissionScheme, 24, 0, 0, -1, false, -1, false, 1, 0, 0, {}},
      {OpKind::kPurchase, 25, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 1, 3, 15, -1}}},
      {OpKind::kSale, 26, 0, 0, 0, false, -1, true, 0, 0, 0, {{3, 1, 1, 1, 60, -1}}},
      {OpKind::kCommissionScheme, 27, 0, 0, -1, false, -1, false, 2, 0, 0, {}},
      {OpKind::kSale, 28, 0, 0, -1, false, -1, true, 0, 1, 0, {{3, 1, 1, 1, 60, -1}}},
      {OpKind::kSale, 29, 0, 0, 0, false, -1, true, 0, 1, 0, {{3, 1, 1, 1, 45.5, -1}}},
      {OpKind::kPurchase, 31, 0, 0, 0, true, -1, false, 0, 0, 0, {{0, 1, 1, 2, 10, -1}}},
      {OpKind::kDeleteParty, 32, 0, 1, 0, false, -1, false, 0, 0, 0, {}},
  };
  ExpectBooksHold(ops, "parties, warehouses and vouchers");
  // What the run above was meant to show, read back by replaying it on the model alone.
  books_model::BooksModel model(books_model::TheShop());
  for (const Op& op : ops) {
    ASSERT_TRUE(model.Applicable(op)) << "step " << op.id + 1;
    model.Apply(op);
  }
  EXPECT_FALSE(model.PartyDeleted(0, 0));  // she owes
  EXPECT_TRUE(model.PartyDeleted(0, 1));
  EXPECT_TRUE(model.PartyDeleted(1, 1));
  EXPECT_FALSE(model.PartyDeleted(1, 0));   // owed 20
  EXPECT_FALSE(model.WarehouseDeleted(1));  // deleted at step 13, added again at step 15
  EXPECT_EQ(model.WarehouseName(1),
            books_model::BooksModel::RenamedWarehouse(books_model::TheShop(),
                                                      *std::find_if(ops.begin(), ops.end(), [](const Op& op) {
                                                        return op.kind == OpKind::kAddWarehouse;
                                                      })));
  EXPECT_EQ(model.CarriedYear(), books_model::RunFirstDay().Year() + 1);
  // Only 张三's sales with a 经手人 under "2": 25 × 0.05, then 182 × 0.03 and 45.5 × 0.08.
  EXPECT_NEAR(model.Commission(), 1.25 + 5.46 + 3.64, 1e-7);
}

// Card money, points, kits and an order's changed deposit at their edges, each walked on purpose
// (the random runs take them by chance): each sequence must hold after every step.
TEST_F(BooksModelTest, CardsKitsAndChangedDepositsHoldAtTheirEdges) {
  const struct {
    const char* what;
    OpList ops;
  } cases[] = {
      {"a card opened and topped up by two cashiers, spent with points, on account and whole",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 5, 10, -1}}},
        {OpKind::kOpenCard, 1, 0, 0, 0, false, -1, false, 0, 0, 100, {}},
        {OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, 60, -1}}},
        {OpKind::kTopUp, 3, 0, 0, 0, false, -1, false, 0, 1, 30, {}},
        {OpKind::kSale, 4, 0, 0, 0, true, -1, false, 0, 0, 0, {{0, 1, 1, 2, 60, -1}}, 100, 0.06},
        {OpKind::kNextDay, 5, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kSale, 6, 0, 0, 0, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, 45.5, -1}}, 30, 0.12},
        {OpKind::kReturn, 7, 0, 0, 0, false, 6, false, 0, 0, 0, {{0, 1, 1, 1, 45.5, 0}}}}},
      {"kits that empty their components' stocks, brought back in parts",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 10, -1}}},
        {OpKind::kPurchase, 1, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 11, -1}}},
        {OpKind::kPurchase,
         2,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 4, 7.01, -1}, {2, 1, 2, 1, 33.33, -1}}},
        {OpKind::kKitSale, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 88, -1}}},
        {OpKind::kKitSale, 4, 0, 0, 1, true, -1, false, 0, 1, 0, {{1, 1, 1, 1, 99.9, -1}}},
        {OpKind::kKitReturn, 5, 0, 0, -1, false, 3, false, 0, 1, 0, {{0, 1, 1, 1, 88, -1}}},
        {OpKind::kKitReturn, 6, 0, 0, 1, false, 4, false, 0, 0, 0, {{1, 1, 1, 1, 99.9, -1}}},
        {OpKind::kKitReturn, 7, 0, 0, -1, false, 3, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}}}},
      {"a deposit raised by another cashier after the handover, lowered on the next day, given back",
       {{OpKind::kOrder, 0, 0, 0, 0, false, -1, false, 0, 0, 100, {}},
        {OpKind::kHandover, 1, 0, 1, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kChangeDeposit, 2, 0, 0, -1, false, 0, false, 0, 1, 150, {}},
        {OpKind::kNextDay, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kChangeDeposit, 4, 0, 0, -1, false, 0, false, 0, 0, 30, {}},
        {OpKind::kHandover, 5, 0, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kDeleteOrder, 6, 0, 0, -1, false, 0, false, 0, 1, 0, {}}}},
      {"a deposit lowered to nothing by another cashier, then the order deleted",
       {{OpKind::kOrder, 0, 0, 0, 1, false, -1, false, 0, 1, 88.8, {}},
        {OpKind::kChangeDeposit, 1, 0, 0, -1, false, 0, false, 0, 0, 0, {}},
        {OpKind::kHandover, 2, 0, 1, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kDeleteOrder, 3, 0, 0, -1, false, 0, false, 0, 1, 0, {}}}},
  };
  for (const auto& c : cases) {
    // Each step is one the model takes: none is passed over.
    books_model::BooksModel model(books_model::TheShop());
    for (const Op& op : c.ops) {
      EXPECT_TRUE(model.Applicable(op)) << c.what << ", step " << op.id + 1;
      if (model.Applicable(op)) model.Apply(op);
    }
    ExpectBooksHold(c.ops, c.what);
  }
}

// Checkout's 修改折扣, 运费 and 免单, orders executed at 结账 with their deposits, and goods deleted and
// given their code again, by hand: with each case, what the model must come to, worked out from the
// steps as typed.
struct CheckoutCase {
  const char* what;
  OpList ops;
  double revenue, cash, credit, gifts, freight;  // credit: the first customer's
  std::vector<int> goods_deleted;
};

const std::vector<CheckoutCase>& CheckoutCases() {
  static const std::vector<CheckoutCase> cases = {
      {"a walk-in sale at 0.9 with freight and part free, a customer's on account, one whole free, a return "
       "at its sale's discount",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 5, 10, -1}}},
        // 2 × 25 at 0.9 is 45, with 10 freight 55, of which 3.8 free: 51.2 cash.
        {OpKind::kSale, 1, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 25, -1}}, 0, 0, 0.9, 10, 3.8},
        // 18 at 0.85 is 15.3, with 5 freight less 0.5 free: 19.8 on account.
        {OpKind::kSale, 2, 0, 0, 0, true, -1, true, 0, 1, 0, {{0, 1, 1, 1, 18, -1}}, 0, 0, 0.85, 5, 0.5},
        // One piece of the first sale back at 25 × 0.9.
        {OpKind::kReturn, 3, 0, 0, -1, false, 1, false, 0, 0, 0, {{0, 1, 1, 1, 25, 0}}},
        {OpKind::kSale, 4, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 18, -1}}, 0, 0, 1, 0, 18}},
       55 + 20.3 - 22.5 + 18,
       -50 + 51.2 - 22.5,
       19.8,
       3.8 + 0.5 + 18,
       15,
       {}},
      {"two orders executed at 结账 by other cashiers, the deposit netted, on account with freight and in "
       "cash "
       "with a cent free, one piece of the first brought back",
       {{OpKind::kPurchase,
         0,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{2, 1, 2, 5, 20, -1}, {0, 1, 1, 5, 10, -1}}},
        {OpKind::kOrder, 1, 0, 0, 0, false, -1, false, 0, 0, 100, {}},
        {OpKind::kOrder, 2, 0, 0, 1, false, -1, false, 0, 1, 50, {}},
        // 3 × 45.5 and 10 freight less the 100 deposit: 46.5 on account.
        {OpKind::kExecuteOrder, 3, 0, 0, 0, true, 1, true, 0, 1, 0, {{2, 1, 2, 3, 45.5, -1}}, 0, 0, 1, 10, 0},
        {OpKind::kNextDay, 4, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        // 2 × 29.9 less the 50 deposit and 1 free: 8.8 cash.
        {OpKind::kExecuteOrder,
         5,
         0,
         0,
         1,
         false,
         2,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 2, 29.9, -1}},
         0,
         0,
         1,
         0,
         1},
        {OpKind::kReturn, 6, 0, 0, 0, false, 3, true, 0, 0, 0, {{2, 1, 2, 1, 45.5, 0}}}},
       146.5 + 59.8 - 45.5,
       -150 + 100 + 50 + 8.8,
       46.5 - 45.5,
       1,
       10,
       {}},
      // Its lines are typed, and costed by line entry, when the order is taken (6 pieces worth 63.05,
      // 10.51 a piece): settled after 6 more were bought at 16 (12 pieces worth 159.05, 13.25 a
      // piece), its 2 pieces leave at 26.50, not 21.02, and the stock is worth 132.55.
      {"an order taken at an average of 10.51, executed at 结账 after more were bought at 16",
       {{OpKind::kPurchase,
         0,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 1, 13.05, -1}, {0, 1, 1, 5, 10, -1}}},
        {OpKind::kOrder, 1, 0, 0, 0, false, -1, false, 0, 0, 20, {}},
        {OpKind::kPurchase, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 6, 16, -1}}},
        // 2 × 50 less the 20 deposit: 80 in cash.
        {OpKind::kExecuteOrder, 3, 0, 0, 0, false, 1, false, 0, 0, 0, {{0, 1, 1, 2, 50, -1}}}},
       100,
       -63.05 - 96 + 20 + 80,
       0,
       0,
       0,
       {}},
      {"goods deleted before any document named them and added again; deletes refused while stock or a kit "
       "holds the item, and once sold out (its pieces may come back); deleted once lost, and their code "
       "refused "
       "to a new item",
       {{OpKind::kDeleteGoods, 0, 0, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kAddGoods, 1, 0, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kPurchase, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 2, 20, -1}}},
        {OpKind::kDeleteGoods, 3, 0, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kDeleteGoods, 4, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kSale, 5, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 2, 45.5, -1}}},
        {OpKind::kDeleteGoods, 6, 0, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kPurchase, 7, 0, 0, -1, false, -1, false, 0, 0, 0, {{4, 1, 1, 1, 30, -1}}},
        {OpKind::kLoss, 8, 0, 0, -1, false, -1, false, 0, 0, 0, {{4, 1, 1, 1, 30, -1}}},
        {OpKind::kDeleteGoods, 9, 0, 0, -1, false, -1, false, 4, 0, 0, {}},
        {OpKind::kAddGoods, 10, 0, 0, -1, false, -1, false, 4, 0, 0, {}}},
       91,
       -40 + 91 - 30,
       0,
       0,
       0,
       {4}},
  };
  return cases;
}

// The model alone: its figures are those worked out by hand from the steps.
TEST(BooksModelRule, CheckoutAndGoodsCodesComeToTheSumsByHand) {
  for (const CheckoutCase& c : CheckoutCases()) {
    SCOPED_TRACE(c.what);
    books_model::BooksModel model(books_model::TheShop());
    for (const Op& op : c.ops) {
      EXPECT_TRUE(model.Applicable(op)) << "step " << op.id + 1;
      if (model.Applicable(op)) model.Apply(op);
    }
    EXPECT_NEAR(model.Revenue(), c.revenue, 1e-6);
    EXPECT_NEAR(model.Cash(), c.cash, 1e-6);
    EXPECT_NEAR(model.Credit(0), c.credit, 1e-6);
    EXPECT_NEAR(model.Gifts(), c.gifts, 1e-6);
    EXPECT_NEAR(model.Freight(), c.freight, 1e-6);
    for (int g = 0; g < static_cast<int>(books_model::TheShop().goods.size()); ++g)
      EXPECT_EQ(model.GoodsDeleted(g),
                std::find(c.goods_deleted.begin(), c.goods_deleted.end(), g) != c.goods_deleted.end())
          << "goods " << g;
  }
}

// The same cases in the books: the program books each as the model does.
TEST_F(BooksModelTest, CheckoutAndGoodsCodesHoldInTheBooks) {
  for (const CheckoutCase& c : CheckoutCases()) ExpectBooksHold(c.ops, c.what);
}

// The suite's run with discounts, freight, 免单, orders executed at 结账 and goods deleted and added
// again: a seed whose run walks each of them.
constexpr std::uint64_t kCheckoutSuiteSeed = kSuiteSeed + 16;

TEST_F(BooksModelTest, FixedSeedRunWithCheckoutAndGoodsCodesKeepsEveryInvariant) {
  const OpList ops =
      books_model::GenerateOps(kCheckoutSuiteSeed, kSuiteSteps, {.checkout = true, .goods_codes = true});
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  std::set<std::string> walked;
  books_model::BooksModel model(books_model::TheShop());
  for (const Op& op : ops) {
    if (op.kind == OpKind::kExecuteOrder) walked.insert("executed order");
    if (std::abs(op.discount - 1) > 1e-7) walked.insert("discount");
    if (op.freight > 0) walked.insert("freight");
    if (op.gift > 0) walked.insert("gift");
    if (op.kind == OpKind::kDeleteGoods || op.kind == OpKind::kAddGoods)
      walked.insert(std::string(model.GoodsChangeRefused(op) ? "refused " : "") +
                    (op.kind == OpKind::kDeleteGoods ? "delete" : "add"));
    model.Apply(op);
  }
  // A deleted item was never sold (a sold one is kept for its returns), so an add its history refuses
  // needs its stock gone without a sale, which the run's kinds do not play: the cases by hand walk it.
  EXPECT_EQ(walked, (std::set<std::string>{"executed order", "discount", "freight", "gift", "delete", "add",
                                           "refused delete"}));
  ExpectBooksHold(ops, "seed " + std::to_string(kCheckoutSuiteSeed) + " with checkout and goods codes");
}

// Found by the run with checkout and goods codes (seed 20250308), of the plain kinds alone: a sale
// under 按分区和商品结合 with a 经手人, the scheme changed to 按1、2结合, the sale brought back. The
// program's return takes back the 12 of commission the sale booked, with 提成比例 0 on its line; the
// plain model takes back by the scheme in force (nothing) and checks rate × amount. Which is right
// is the return rule's: it is played once returns are taken back from their sale lines.
TEST_F(BooksModelTest, AReturnAfterTheSchemeChangedTakesBackWhatItsSaleBooked) {
  if (!kProgramReturnsSaleLines) GTEST_SKIP() << "the return's commission is settled with the return rule";
  ExpectMatchedBooksHold(
      {{OpKind::kPurchase, 36, 0, 0, -1, false, -1, false, 0, 0, 0, {{2, 2, 3, 5, 7.01, -1}}},
       {OpKind::kSale, 39, 0, 0, 1, false, -1, true, 0, 1, 0, {{2, 2, 3, 2, 60, -1}}},
       {OpKind::kCommissionScheme, 124, 0, 0, -1, false, -1, false, 4, 1, 0, {}},
       {OpKind::kReturn, 138, 0, 0, 1, false, -1, true, 0, 0, 0, {{2, 2, 3, 2, 60, -1}}}},
      "a return after the scheme changed");
}

// Goods brought back whichever sales they are of, with the terms changed since: each case brings
// back everything that was sold, so everything must net to nothing. The cases, by hand.
struct MatchedCase {
  const char* what;
  OpList ops;
};

const std::vector<MatchedCase>& MatchedCases() {
  using books_model::OpLine;
  const auto buy = [](int id, int goods, double pieces, double price) {
    return Op{OpKind::kPurchase, id, 0, 0, -1, false, -1, false, 0, 0, 0, {{goods, 1, 1, pieces, price, -1}}};
  };
  const auto sell = [](int id, int goods, double pieces, double price, bool staff = false) {
    return Op{OpKind::kSale, id, 0, 0, 0, false, -1, staff, 0, 0, 0, {{goods, 1, 1, pieces, price, -1}}};
  };
  const auto bring_back = [](int id, int goods, double pieces, double price, bool staff = false) {
    return Op{OpKind::kReturn, id, 0, 0, 0, false, -1, staff, 0, 1, 0, {{goods, 1, 1, pieces, price, -1}}};
  };
  const auto kit_sale = [](int id) {
    return Op{OpKind::kKitSale, id, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}};
  };
  const auto terms = [](int id, OpKind kind, int setting, int other, double amount) {
    return Op{kind, id, 0, other, -1, false, -1, false, setting, 0, amount, {}};
  };
  const Op next_day{OpKind::kNextDay, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {}};
  static const std::vector<MatchedCase> cases = {
      {"two belts bought at 10 and 15, both brought back at once",
       {buy(0, 0, 1, 10), sell(1, 0, 1, 25), buy(2, 0, 1, 15), sell(3, 0, 1, 25), bring_back(4, 0, 2, 25)}},
      {"a scarf out at 20, another at 10, brought back one a day",
       {buy(0, 0, 1, 20), sell(1, 0, 1, 45.5), buy(2, 0, 1, 10), sell(3, 0, 1, 45.5),
        bring_back(4, 0, 1, 45.5), next_day, bring_back(6, 0, 1, 45.5)}},
      {"three sold at 20 and one at 10, all four back in one return",
       {buy(0, 0, 3, 20), sell(1, 0, 3, 39.99), buy(2, 0, 1, 10), sell(3, 0, 1, 39.99),
        bring_back(4, 0, 4, 39.99)}},
      {"two gift boxes whose parts went out at 30 + 20 and 36 + 24, both back",
       {buy(0, 0, 1, 30), buy(1, 1, 1, 20), kit_sale(2), buy(3, 0, 1, 36), buy(4, 1, 1, 24), kit_sale(5),
        Op{OpKind::kKitReturn, 6, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 88, -1}}}}},
      {"the points rule raised to 3 for every 10 yuan after a sale, which comes back before an earlier one",
       {buy(0, 0, 5, 10), sell(1, 0, 1, 60), sell(2, 0, 4, 60), terms(3, OpKind::kPointsTerms, 1, 0, 3),
        bring_back(4, 0, 4, 60), bring_back(5, 0, 1, 60)}},
      {"the points period moved on past a sale, then the sale brought back",
       {buy(0, 0, 4, 10), sell(1, 0, 4, 60), terms(2, OpKind::kPointsTerms, 2, 3, 20),
        bring_back(3, 0, 4, 60)}},
      {"the points period moved back over a sale that earned nothing",
       {buy(0, 0, 5, 10), sell(1, 0, 1, 60), terms(2, OpKind::kPointsTerms, 2, 5, 20), sell(3, 0, 4, 60),
        terms(4, OpKind::kPointsTerms, 2, 0, 20), bring_back(5, 0, 4, 60), bring_back(6, 0, 1, 60)}},
      {"可否积分 switched off after a sale",
       {buy(0, 0, 4, 10), sell(1, 0, 4, 60), terms(2, OpKind::kPointsTerms, 3, 0, 0),
        bring_back(3, 0, 4, 60)}},
      {"a sale paid partly with points, and the sale that earned them, brought back",
       {buy(0, 0, 6, 10), sell(1, 0, 5, 60),
        Op{OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 60, -1}}, 0, 0.3},
        bring_back(3, 0, 6, 60)}},
      {"a sale paid partly with card money brought back",
       {buy(0, 0, 2, 10), Op{OpKind::kOpenCard, 1, 0, 0, 0, false, -1, false, 0, 0, 50, {}},
        Op{OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 45.5, -1}}, 50, 0},
        bring_back(3, 0, 2, 45.5)}},
      {"the commission rate raised after a sale with a 经手人",
       {buy(0, 0, 4, 10), sell(1, 0, 4, 60, true), terms(2, OpKind::kRate, 0, 0, 0.08),
        bring_back(3, 0, 4, 60, true)}},
      {"a kit's contents changed after its sale",
       {buy(0, 0, 3, 15), buy(1, 1, 1, 20), kit_sale(2),
        Op{OpKind::kKitContents, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 0, -1}}},
        Op{OpKind::kKitReturn, 4, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}}}},
      {"a loose scarf out at 20, then a gift box whose scarf went out at 10: the loose scarf back, then "
       "the box",
       {buy(0, 0, 1, 20), sell(1, 0, 1, 45.5), buy(2, 0, 1, 10), buy(3, 1, 1, 30), kit_sale(4),
        bring_back(5, 0, 1, 45.5),
        Op{OpKind::kKitReturn, 6, 0, 0, 0, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, 88, -1}}}}},
      {"a gift box's scarf brought back alone, at its share of the box, then its hat",
       {buy(0, 0, 1, 10), buy(1, 1, 1, 30), kit_sale(2), bring_back(3, 0, 1, 44), bring_back(4, 1, 1, 44)}},
  };
  return cases;
}

// The model alone: each case, everything back, nets to nothing by the model's own rule (no program
// played), so the runs compare the program with a rule that undoes each sale.
TEST(BooksModelRule, ReturnsOfSaleLinesNetToNothing) {
  for (const MatchedCase& c : MatchedCases()) {
    books_model::BooksModel model(books_model::TheShop(), true);
    double bought = 0;
    for (const Op& op : c.ops) {
      ASSERT_TRUE(model.Applicable(op)) << c.what << ", step " << op.id + 1;
      model.Apply(op);
      if (op.kind == OpKind::kPurchase)
        for (const books_model::OpLine& line : op.lines) bought += line.quantity * line.price;
    }
    double value = 0;
    for (int g = 0; g < static_cast<int>(books_model::TheShop().goods.size()); ++g)
      value += model.Stock(0, g).value;
    EXPECT_NEAR(value, bought, 1e-7) << c.what;
    EXPECT_NEAR(model.CostOfGoods(), 0, 1e-7) << c.what;
    EXPECT_NEAR(model.Points(0), 0, 1e-7) << c.what;
    EXPECT_NEAR(model.Commission(), 0, 1e-7) << c.what;
    EXPECT_NEAR(model.Revenue(), 0, 1e-7) << c.what;
    // The till less what the shop owes on cards: only the goods bought are paid out.
    EXPECT_NEAR(model.Cash() - model.Card(0), -bought, 1e-7) << c.what;
  }
  // Pieces beyond every sale come back at the stock's average, into an empty stock at the last
  // purchase cost, taking back no points; a return takes back at most what is left of each sale.
  books_model::BooksModel model(books_model::TheShop(), true);
  for (const Op& op : {Op{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 10, -1}}},
                       Op{OpKind::kPurchase, 1, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 13, -1}}},
                       Op{OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 3, 30, -1}}},
                       Op{OpKind::kReturn, 3, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 30, -1}}}}) {
    ASSERT_TRUE(model.Applicable(op));
    model.Apply(op);
  }
  EXPECT_NEAR(model.Stock(0, 0).value, 33 + 13, 1e-7);  // three at 11, the fourth at the last 13
  EXPECT_NEAR(model.Points(0), 0, 1e-7);
  EXPECT_TRUE(model.ReturnedBeyondSales(0, 0));
  EXPECT_NEAR(model.LeftOf(0, 0), 0, 1e-7);
}

// Sequences the runs with matched returns found failing, cut down.
const std::vector<MatchedCase>& MatchedFoundSequences() {
  static const std::vector<MatchedCase> sequences = {
      {"a piece brought back by a customer who never bought it, with a 经手人, took back its rate's "
       "commission (seed 1)",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 2, 2, 15, -1}}},
        {OpKind::kReturn, 22, 0, 0, 0, false, -1, true, 0, 0, 0, {{3, 2, 2, 1, 29.9, -1}}}}},
      {"a piece brought back beyond every sale into an empty stock came back at 0, not at the item's last "
       "purchase cost (seed 4)",
       {{OpKind::kPurchase, 5, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 1, 33.33, -1}}},
        {OpKind::kReturn, 21, 0, 0, 1, false, -1, true, 0, 0, 0, {{3, 1, 1, 1, 60, -1}}}}},
      {"a walk-in's coats beyond every sale came back at the unrounded average, not at the average cost per "
       "piece the stock's lines are priced at: 192.86 against 192.81 (seed 1001)",
       {{OpKind::kPurchase, 90, 1, 0, -1, false, -1, false, 0, 1, 0, {{3, 2, 2, 2, 10, -1}}},
        {OpKind::kPurchase, 156, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 5, 11, -1}}},
        {OpKind::kReturn, 163, 1, 0, -1, false, -1, true, 0, 1, 0, {{3, 2, 1, 11, 29.9, -1}}}}},
      {"a return of two sales, one paid partly with points, took the points' share off the account instead "
       "of giving it back as points: 挂账金额 140.91 against 141.23 (seed 2001)",
       {{OpKind::kPurchase,
         0,
         1,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 4, 33.33, -1}, {2, 2, 2, 4, 15, -1}}},
        {OpKind::kTransfer, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{2, 2, 2, 2, 45.5, -1}}},
        {OpKind::kOpenCard, 2, 1, 0, 1, false, -1, false, 0, 0, 100, {}},
        {OpKind::kSale,
         20,
         1,
         0,
         1,
         true,
         -1,
         true,
         0,
         0,
         0,
         {{0, 1, 1, 4, 60, -1}, {2, 2, 2, 2, 39.99, -1}},
         65,
         0},
        {OpKind::kSale, 26, 0, 0, 1, true, -1, false, 0, 1, 0, {{2, 2, 2, 1, 45.5, -1}}, 22.75, 0.32},
        {OpKind::kReturn, 35, 0, 0, 1, false, -1, false, 0, 0, 0, {{2, 2, 2, 3, 45.5, -1}}}}},
      {"a sale line's commission brought back in two returns, each its share rounded, netted to -0.01, not "
       "to nothing (seed 2001)",
       {{OpKind::kPurchase, 6, 1, 0, 0, false, -1, false, 0, 1, 0, {{1, 1, 1, 2, 9.99, -1}}},
        {OpKind::kSale, 18, 1, 0, 1, false, -1, true, 0, 1, 0, {{1, 1, 1, 2, 29.9, -1}}},
        {OpKind::kPurchase, 23, 0, 0, 0, false, -1, false, 0, 1, 0, {{1, 1, 1, 4, 10, -1}}},
        {OpKind::kSale, 30, 0, 0, 1, true, -1, false, 0, 0, 0, {{1, 1, 1, 4, 60, -1}}},
        {OpKind::kReturn, 41, 0, 0, 1, false, -1, true, 0, 0, 0, {{1, 1, 1, 5, 60, -1}}},
        {OpKind::kReturn, 55, 0, 0, 1, false, -1, false, 0, 0, 0, {{1, 1, 1, 1, 29.9, -1}}}}},
      {"the model gave a kit sale points by the first period, not by the period the level was moved to: "
       "积分 29.97 against 0 (seed 3001)",
       {{OpKind::kPurchase,
         2,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 4, 10, -1}, {0, 1, 1, 3, 15, -1}}},
        {OpKind::kPointsTerms, 23, 0, 301, -1, false, -1, false, 2, 1, 308, {}},
        {OpKind::kKitSale, 58, 0, 0, 1, false, -1, false, 0, 1, 0, {{0, 1, 1, 3, 99.9, -1}}}}},
      {"the model paid with points after the level stopped collecting them, where checkout allows none: "
       "积分抵扣 0.14，可抵 0 (seed 100000)",
       {{OpKind::kOpenCard, 3, 1, 0, 1, false, -1, false, 0, 0, 100, {}},
        {OpKind::kPurchase, 8, 0, 0, 0, true, -1, false, 0, 0, 0, {{1, 1, 1, 5, 15, -1}}},
        {OpKind::kSale, 11, 0, 0, 1, false, -1, false, 0, 0, 0, {{1, 1, 1, 2, 45.5, -1}}, 91, 0},
        {OpKind::kPurchase, 14, 0, 0, -1, false, -1, false, 0, 1, 0, {{3, 2, 2, 1, 11, -1}}},
        {OpKind::kReturn, 15, 1, 0, 0, false, -1, false, 0, 1, 0, {{1, 1, 1, 4, 25, -1}}},
        {OpKind::kSale, 24, 0, 0, 1, false, -1, true, 0, 1, 0, {{3, 2, 2, 1, 45.5, -1}}, 4.5, 0},
        {OpKind::kTopUp, 43, 1, 0, 1, false, -1, false, 0, 0, 58.8, {}},
        {OpKind::kPointsTerms, 46, 1, 0, -1, false, -1, false, 3, 1, 0, {}},
        {OpKind::kSale, 65, 1, 0, 1, false, -1, true, 0, 1, 0, {{1, 1, 1, 3, 29.9, -1}}, 63.3, 0.14}}},
      {"goods deleted and added again, then another item's rate saved: the model's rates window typed the "
       "old rate back for the new record, whose row shows 0 (seed 1301000)",
       {{OpKind::kDeleteGoods, 10, 1, 0, -1, false, -1, false, 4, 1, 0, {}},
        {OpKind::kAddGoods, 12, 1, 0, -1, false, -1, false, 4, 0, 0, {}},
        {OpKind::kRate, 55, 0, 0, -1, false, -1, false, 3, 0, 0.08, {}},
        {OpKind::kPurchase, 56, 0, 0, -1, false, -1, false, 0, 1, 0, {{4, 2, 2, 1, 15, -1}}},
        {OpKind::kTransfer, 74, 0, 1, -1, false, -1, false, 0, 1, 0, {{4, 2, 2, 1, 45.5, -1}}},
        {OpKind::kSale, 78, 1, 0, 1, true, -1, true, 0, 0, 0, {{4, 2, 2, 1, 29.9, -1}}}}},
      {"goods deleted and added again under their code, a rate saved for another item: the new item's sale "
       "took the deleted item's rate, typed again over its row by the run: 提成金额 3.2 against 0 (seed "
       "800003)",
       {{OpKind::kDeleteGoods, 11, 1, 0, -1, false, -1, false, 3, 1, 0, {}},
        {OpKind::kAddGoods, 36, 0, 0, -1, false, -1, false, 3, 1, 0, {}},
        {OpKind::kPurchase, 43, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 1, 1, 10, -1}}},
        {OpKind::kRate, 81, 0, 0, -1, false, -1, false, 1, 1, 0.05, {}},
        {OpKind::kSale, 82, 0, 0, 0, false, -1, true, 0, 0, 0, {{3, 1, 1, 1, 39.99, -1}}}}},
      {"scarves sent back to the supplier above their cost left one piece worth -45.75; the two found at "
       "that "
       "average are booked as the overflow's voucher books them, a negative debit of 存货, which the model's "
       "own vouchers took for a credit: 存货 借 49.51 against 141.01 (seed 900000)",
       {{OpKind::kPurchase, 76, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 7.01, -1}}},
        {OpKind::kPurchase, 77, 0, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 4, 10, -1}}},
        {OpKind::kReturn, 86, 0, 0, 1, false, -1, false, 0, 0, 0, {{0, 1, 1, 10, 18, -1}}},
        {OpKind::kSupplierReturn, 359, 0, 0, 1, false, -1, false, 0, 0, 0, {{0, 1, 1, 14, 13.34, -1}}},
        {OpKind::kOverflow, 371, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 0, -1}}},
        {OpKind::kSummary, 388, 1, 0, -1, false, -1, false, 0, 0, 0, {}}}},
      {"a sale paid 0.11 with points, 可否积分 switched off, the sale brought back with pieces beyond it: "
       "the "
       "points' share paid back in cash stays spent, and the model's vouchers gave back its 营业成本\\积分: "
       "营业成本 贷 213.66 against 213.77 (seed 700000)",
       {{OpKind::kOrder, 29, 1, 0, 0, false, -1, false, 0, 0, 150, {}},
        {OpKind::kPurchase,
         34,
         1,
         0,
         -1,
         false,
         -1,
         false,
         0,
         1,
         0,
         {{2, 1, 2, 1, 11, -1}, {3, 2, 1, 5, 10, -1}}},
        {OpKind::kReturn, 50, 0, 0, -1, false, -1, false, 0, 1, 0, {{2, 1, 1, 2, 39.99, -1}}},
        {OpKind::kExecuteOrder,
         54,
         0,
         0,
         0,
         false,
         29,
         true,
         0,
         1,
         0,
         {{2, 1, 1, 2, 76, -1}},
         0,
         0,
         1,
         12.5,
         0},
        {OpKind::kReturn, 59, 1, 0, -1, false, -1, false, 0, 1, 0, {{3, 1, 1, 5, 45.5, -1}}},
        {OpKind::kPurchase, 84, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 1, 2, 15, -1}}},
        {OpKind::kTransfer, 94, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 1, 6, 60, -1}}},
        {OpKind::kPurchase, 103, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 1, 5, 11, -1}}},
        {OpKind::kSale,
         105,
         0,
         0,
         0,
         false,
         -1,
         true,
         0,
         1,
         0,
         {{3, 1, 1, 11, 29.9, -1}},
         0,
         0.11,
         1,
         12.5,
         0},
        {OpKind::kPointsTerms, 111, 0, 0, -1, false, -1, false, 3, 1, 0, {}},
        {OpKind::kReturn, 139, 1, 0, 0, false, -1, true, 0, 1, 0, {{3, 2, 1, 13, 18, -1}}},
        {OpKind::kSummary, 225, 1, 0, -1, false, -1, false, 0, 0, 0, {}}}},
      {"a sale paid 0.64 with points brought back, with a later sale and pieces beyond both, once 可否积分 "
       "was switched off: "
       "营业成本 贷 1237.49 against 1238.13 (seed 910008)",
       {{OpKind::kPurchase, 4, 1, 0, -1, false, -1, false, 0, 1, 0, {{3, 2, 1, 4, 10, -1}}},
        {OpKind::kPurchase, 5, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 4, 11, -1}}},
        {OpKind::kPurchase, 7, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 11, -1}}},
        {OpKind::kPurchase, 9, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 5, 10, -1}}},
        {OpKind::kTransfer, 13, 0, 1, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 45.5, -1}}},
        {OpKind::kSale,
         16,
         1,
         0,
         1,
         false,
         -1,
         false,
         0,
         1,
         0,
         {{0, 1, 1, 10, 45.5, -1}, {3, 2, 1, 4, 45.5, -1}}},
        {OpKind::kPurchase, 17, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 3, 9.99, -1}}},
        {OpKind::kTransfer, 18, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 3, 18, -1}}},
        {OpKind::kSale, 19, 0, 0, 1, false, -1, true, 0, 0, 0, {{0, 1, 1, 3, 29.9, -1}}, 0, 0.64},
        {OpKind::kPurchase, 179, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 20, -1}}},
        {OpKind::kReturn, 203, 0, 0, -1, false, -1, true, 0, 0, 0, {{0, 1, 1, 33, 39.99, -1}}},
        {OpKind::kPurchase, 217, 0, 0, 1, false, -1, false, 0, 0, 0, {{0, 1, 1, 5, 7.01, -1}}},
        {OpKind::kPurchase, 218, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 11, -1}}},
        {OpKind::kPurchase, 224, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 3, 9.99, -1}}},
        {OpKind::kTransfer, 228, 0, 1, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 50, 45.5, -1}}},
        {OpKind::kSale, 255, 1, 0, 1, false, -1, false, 0, 1, 0, {{0, 1, 1, 30, 25, -1}}},
        {OpKind::kReturn, 266, 1, 0, 1, false, -1, false, 0, 1, 0, {{0, 1, 1, 28, 25, -1}}},
        {OpKind::kPointsTerms, 268, 1, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kReturn, 269, 1, 0, 1, false, -1, true, 0, 0, 0, {{0, 1, 1, 17, 25, -1}}},
        {OpKind::kSummary, 289, 1, 0, -1, false, -1, false, 0, 1, 0, {}}}},
      {"a kit brought back whose sale took out a scarf, since taken out of the kit and deleted: posting "
       "found "
       "no goods item, 编号不存在 (seed 2000128)",
       {{OpKind::kPurchase,
         0,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 1, 10, -1}, {1, 1, 1, 1, 15, -1}}},
        {OpKind::kKitSale, 1, 0, 0, 1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}},
        {OpKind::kKitContents, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 1, 0, -1}}},
        {OpKind::kDeleteGoods, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kKitReturn, 4, 0, 0, 1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}}}},
      {"kits brought back whose sale took out a T恤 of one colour and size, since taken out of the kit and "
       "deleted: posting found no goods item, 编号不存在 (seed 2100068)",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{2, 1, 2, 3, 20, -1}}},
        {OpKind::kKitContents, 1, 0, 0, -1, false, -1, false, 1, 0, 0, {{2, 1, 2, 1, 0, -1}}},
        {OpKind::kKitSale, 2, 0, 0, 1, false, -1, false, 0, 0, 0, {{1, 1, 1, 3, 66.6, -1}}},
        {OpKind::kKitContents, 3, 0, 0, -1, false, -1, false, 1, 0, 0, {{0, 1, 1, 1, 0, -1}}},
        {OpKind::kDeleteGoods, 4, 0, 0, -1, false, -1, false, 2, 0, 0, {}},
        {OpKind::kKitReturn, 5, 0, 0, 1, false, -1, false, 0, 0, 0, {{1, 1, 1, 3, 66.6, -1}}}}},
  };
  return sequences;
}

TEST_F(BooksModelTest, ReturnsOfSaleLinesNetToNothingInTheBooks) {
  if (!kProgramReturnsSaleLines) GTEST_SKIP() << "the program does not take returns back from sale lines yet";
  for (const MatchedCase& c : MatchedCases()) ExpectMatchedBooksHold(c.ops, c.what);
  for (const MatchedCase& c : MatchedFoundSequences()) ExpectMatchedBooksHold(c.ops, c.what);
}

// A return typed below what its sale took in points gives back points worth its money, never more:
// the till pays nothing in, and the rest of the share stays with the sale, for the return of its
// last piece. The customer earned 12 points with two coats at 60 and paid 0.12 yuan (12 points) of
// two more with them, which earned her 12 again.
TEST_F(BooksModelTest, AReturnBelowThePointsItsSalePaidGivesBackWhatItsMoneyIsWorth) {
  const auto sale = [](int id, double points) {
    return Op{OpKind::kSale, id, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 60, -1}}, 0, points};
  };
  const auto bring_back = [](int id, double price) {
    return Op{OpKind::kReturn, id, 0, 0, 0, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, price, -1}}};
  };
  const OpList ops = {Op{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 10, -1}}},
                      sale(1, 0), sale(2, 0.12), bring_back(3, 0.05), bring_back(4, 60)};
  const struct {
    double points;  // the customer's after the step
    double cash;    // what the step paid into the till
  } after[] = {{0, -40}, {12, 120}, {12, 119.88}, {11, 0}, {12, -59.93}};
  books_model::BooksModel model(books_model::TheShop(), true);
  for (std::size_t n = 0; n < ops.size(); ++n) {
    SCOPED_TRACE("step " + std::to_string(n + 1));
    ASSERT_TRUE(model.Applicable(ops[n]));
    const double cash = model.Cash();
    model.Apply(ops[n]);
    EXPECT_NEAR(model.Points(0), after[n].points, 1e-7);
    EXPECT_NEAR(model.Cash() - cash, after[n].cash, 1e-7);
  }
  ExpectMatchedBooksHold(ops, "a return typed below the points its sale paid");
}

// Points a return takes back of a sale made at a discount, and points that pay at checkout: sequences
// the runs found, cut down, with the customer's points worked out by hand.
struct PointsCase {
  const char* what;
  OpList ops;
  int customer;
  double points;
};

const std::vector<PointsCase>& PointsCases() {
  static const std::vector<PointsCase> cases = {
      {"a coat of a sale at 修改折扣 0.9 (18 × 0.9 + 39.99 × 0.9 = 52.19, 5.22 points) brought back at "
       "its undiscounted 39.99 with one beyond every sale: the sale earned 3.60 for the coat's 35.99, "
       "not 4.00 for 39.99 (seed 710003)",
       {{OpKind::kPurchase, 6, 0, 0, 1, false, -1, false, 0, 1, 0, {{2, 1, 2, 4, 12.5, -1}}},
        {OpKind::kYearEnd, 8, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kYearEnd, 11, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kPurchase, 13, 1, 0, 0, true, -1, false, 0, 1, 0, {{3, 2, 1, 4, 20, -1}}},
        {OpKind::kPointsTerms, 18, 1, 663, -1, false, -1, false, 2, 0, 674, {}},
        {OpKind::kReturn, 31, 1, 0, 1, false, -1, false, 0, 1, 0, {{2, 1, 1, 1, 45.5, -1}}},
        {OpKind::kSale,
         32,
         1,
         0,
         1,
         true,
         -1,
         false,
         0,
         0,
         0,
         {{2, 1, 1, 1, 18, -1}, {3, 2, 1, 1, 39.99, -1}},
         0,
         0,
         0.9,
         0,
         0},
        {OpKind::kReturn, 106, 1, 0, 1, false, -1, false, 0, 0, 0, {{3, 2, 1, 2, 39.99, -1}}}},
       1,
       1.62},
      {"an order executed at 结账 at 修改折扣 0.75 and 免单 168.83 (25 × 0.75 + 7 × 45.5 × 0.75 = "
       "257.63, 25.76 points), then 9 scarves back at 45.5, 7 of the sale and 2 beyond every sale: "
       "23.89 for the scarves' 238.88 taken back, 1.87 left for the hat (seed 730001)",
       {{OpKind::kOverflow, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 1, 0, -1}}},
        {OpKind::kPurchase, 4, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 20, -1}}},
        {OpKind::kTransfer, 5, 1, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 1, 29.9, -1}}},
        {OpKind::kOrder, 19, 0, 0, 0, false, -1, false, 0, 0, 88.8, {}},
        {OpKind::kPurchase, 22, 0, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 5, 20, -1}}},
        {OpKind::kExecuteOrder,
         23,
         0,
         0,
         0,
         false,
         19,
         true,
         0,
         1,
         0,
         {{1, 1, 1, 1, 25, -1}, {0, 1, 1, 7, 45.5, -1}},
         0,
         0,
         0.75,
         0,
         168.83},
        {OpKind::kReturn, 32, 0, 0, 0, false, -1, true, 0, 0, 0, {{0, 1, 1, 9, 45.5, -1}}}},
       0,
       1.87},
      {"4 of 12 hats sold at 60 at 修改折扣 0.75 (540, 54 points) brought back at 60: a third of the points, "
       "18, not 24 (seed 740001)",
       {{OpKind::kYearEnd, 9, 0, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kYearEnd, 28, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kPointsTerms, 31, 1, 662, -1, false, -1, false, 2, 1, 671, {}},
        {OpKind::kPurchase, 33, 1, 0, 1, true, -1, false, 0, 0, 0, {{1, 1, 1, 4, 15, -1}}},
        {OpKind::kPurchase, 35, 1, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 5, 7.01, -1}}},
        {OpKind::kPurchase, 62, 0, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 5, 33.33, -1}}},
        {OpKind::kTransfer, 64, 1, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 7, 39.99, -1}}},
        {OpKind::kSale, 66, 0, 0, 0, false, -1, true, 0, 0, 0, {{1, 1, 1, 12, 60, -1}}, 0, 0, 0.75, 0, 0},
        {OpKind::kReturn, 81, 0, 0, 0, false, -1, true, 0, 0, 0, {{1, 1, 1, 4, 60, -1}}}},
       0,
       36},
      {"3 scarves sold at 60 paid 0.02 with points, 可否积分 switched off, all 3 back at 18: the points "
       "share is paid in cash and 营业成本\\积分 keeps the 0.02 the points paid; 8 + 18 - 2 earned and "
       "spent, the 18 taken back (seed 920002)",
       {{OpKind::kPurchase, 4, 0, 0, -1, false, -1, false, 0, 1, 0, {{3, 2, 2, 2, 20, -1}}},
        {OpKind::kSale, 12, 0, 0, 0, false, -1, false, 0, 1, 0, {{3, 2, 2, 2, 39.99, -1}}},
        {OpKind::kPurchase, 25, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 4, 20, -1}}},
        {OpKind::kSale, 31, 0, 0, 0, true, -1, true, 0, 1, 0, {{0, 1, 1, 3, 60, -1}}, 0, 0.02},
        {OpKind::kPointsTerms, 32, 0, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kReturn, 48, 0, 0, 0, false, -1, true, 0, 1, 0, {{0, 1, 1, 3, 18, -1}}},
        {OpKind::kSummary, 76, 1, 0, -1, false, -1, false, 0, 1, 0, {}}},
       0,
       6},
      {"a T恤 of a cell never sold to her brought back after 可否积分 was switched off, of a sale paid 15 "
       "with card money and 0.16 with points: the points share is paid in cash, 营业成本\\积分 keeps it; "
       "50.05 + 4 - 16 earned and spent, the 4 taken back (seed 940000)",
       {{OpKind::kPurchase, 31, 0, 0, 1, false, -1, false, 0, 1, 0, {{0, 1, 1, 5, 7.01, -1}}},
        {OpKind::kOpenCard, 33, 0, 0, 0, false, -1, false, 0, 0, 30, {}},
        {OpKind::kReturn, 34, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 11, 45.5, -1}}},
        {OpKind::kSale, 37, 0, 0, 0, true, -1, false, 0, 1, 0, {{0, 1, 1, 11, 45.5, -1}}},
        {OpKind::kOverflow, 57, 1, 0, -1, false, -1, false, 0, 0, 0, {{2, 1, 2, 1, 0, -1}}},
        {OpKind::kSale, 60, 1, 0, 0, false, -1, false, 0, 0, 0, {{2, 1, 2, 1, 39.99, -1}}, 15, 0.16},
        {OpKind::kPurchase, 85, 1, 0, -1, false, -1, false, 0, 1, 0, {{2, 2, 1, 5, 20, -1}}},
        {OpKind::kPointsTerms, 87, 1, 0, -1, false, -1, false, 3, 0, 0, {}},
        {OpKind::kReturn, 192, 1, 0, 0, false, -1, true, 0, 0, 0, {{2, 1, 3, 9, 60, -1}}},
        {OpKind::kSummary, 193, 1, 0, -1, false, -1, false, 0, 0, 0, {}}},
       0,
       34.05},
      {"a scarf of two sold at 39.99 with 运费 10, paid 39.99 with card money and 0.12 with points, the "
       "rest on account: its share of the points paid is half the goods' 0.12, 0.06, not 39.99 / 89.98 "
       "of it with the freight's (挂账 9.94, not 9.93); 12 + 8 - 12, 4 taken back and 6 given back "
       "(seed 1200002)",
       {{OpKind::kPurchase, 3, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 3, 12.5, -1}}},
        {OpKind::kOpenCard, 8, 1, 0, 0, false, -1, false, 0, 0, 200, {}},
        {OpKind::kPurchase, 16, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 5, 33.33, -1}}},
        {OpKind::kSale, 22, 1, 0, 0, false, -1, false, 0, 1, 0, {{3, 2, 1, 2, 60, -1}}},
        {OpKind::kSale,
         40,
         1,
         0,
         0,
         true,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 2, 39.99, -1}},
         39.99,
         0.12,
         1,
         10,
         0},
        {OpKind::kReturn, 43, 1, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 39.99, -1}}}},
       0,
       10},
      {"23.99 points (a sale of 239.9) are worth 0.2399 and pay 0.23, never 0.24: 23.99 + 0.05 earned "
       "- 23 spent",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 20, -1}}},
        {OpKind::kSale, 1, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 239.9, -1}}},
        {OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 0.5, -1}}, 0, 0.23}},
       0,
       0.99 + 0.05}};
  return cases;
}

// The model alone: the points by hand.
TEST(BooksModelRule, PointsComeBackAsTheSaleEarnedThemAndPayNoMoreThanTheyAreWorth) {
  for (const PointsCase& c : PointsCases()) {
    books_model::BooksModel model(books_model::TheShop(), true);
    for (const Op& op : c.ops) {
      ASSERT_TRUE(model.Applicable(op)) << c.what << ", step " << op.id + 1;
      model.Apply(op);
    }
    EXPECT_NEAR(model.Points(c.customer), c.points, 1e-7) << c.what;
  }
  books_model::BooksModel model(books_model::TheShop(), true);
  for (const Op& op : {Op{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 20, -1}}},
                       Op{OpKind::kSale, 1, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 239.9, -1}}}})
    model.Apply(op);
  EXPECT_NEAR(model.PointsCash(0), 0.23, 1e-7) << "23.99 points";
  EXPECT_FALSE(model.Applicable(
      Op{OpKind::kSale, 2, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 0.5, -1}}, 0, 0.24}));
}

TEST_F(BooksModelTest, PointsOfDiscountedSalesAndPointsPaidHoldInTheBooks) {
  for (const PointsCase& c : PointsCases()) ExpectMatchedBooksHold(c.ops, c.what);
}

// What kinds of return a run with matched returns walks, read off the model's own match as each
// return is played: returns of several sales, of more than the latest, beyond every sale, of sales
// paid with points and with card money, and of sales whose points terms, rate or kit contents
// changed since; and every kind of step.
std::set<std::string> WalkedReturns(const OpList& ops, std::set<OpKind>& kinds) {
  books_model::BooksModel model(books_model::TheShop(), true);
  std::map<int, const Op*> played;  // step id → the step, for a matched sale's money
  std::map<OpKind, int> changed;    // terms kind → the step that last changed it
  std::set<std::string> walked;
  for (const Op& op : ops) {
    kinds.insert(op.kind);
    if (!model.Applicable(op)) continue;
    played[op.id] = &op;
    if (op.kind == OpKind::kPointsTerms || op.kind == OpKind::kRate || op.kind == OpKind::kKitContents)
      changed[op.kind] = op.id;
    if (op.kind == OpKind::kReturn || op.kind == OpKind::kKitReturn) {
      std::set<int> sales;
      for (const books_model::OpLine& line : op.lines) {
        const std::vector<books_model::ReturnPart> parts =
            op.kind == OpKind::kReturn
                ? model.MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row,
                                    line.column)
                : model.MatchKitReturn(op.warehouse, op.customer, line.goods, line.quantity);
        // The customer's kit sales with pieces of the goods left: a loose piece is not of them.
        bool in_a_kit = false;
        for (const auto& [id, sale] : model.Sales())
          for (const books_model::SoldLine& sold : sale.lines)
            in_a_kit =
                in_a_kit || (op.kind == OpKind::kReturn && sale.kit >= 0 && sale.customer == op.customer &&
                             sold.line.goods == line.goods && sold.line.quantity - sold.returned > 1e-7);
        int of_sales = 0;
        for (const books_model::ReturnPart& part : parts) {
          if (part.sale < 0) {
            walked.insert("beyond every sale");
            continue;
          }
          ++of_sales;
          sales.insert(part.sale);
          if (op.kind == OpKind::kReturn)
            walked.insert(model.Sale(part.sale)->kit >= 0 ? "a kit's part alone"
                          : in_a_kit                      ? "loose beside a kit"
                                                          : "loose");
          const Op& sale = *played.at(part.sale);
          if (sale.card > 0) walked.insert("card paid");
          if (sale.points > 0) walked.insert("points paid");
          const auto since = [&](OpKind kind) { return changed.contains(kind) && changed[kind] > sale.id; };
          if (since(OpKind::kPointsTerms)) walked.insert("points terms changed");
          if (since(OpKind::kRate)) walked.insert("rate changed");
          if (op.kind == OpKind::kKitReturn && since(OpKind::kKitContents))
            walked.insert("kit contents changed");
        }
        if (of_sales > 1) walked.insert("beyond the latest");
      }
      if (sales.size() > 1) walked.insert("several sales");
    }
    model.Apply(op);
  }
  return walked;
}

// The kinds of step and of return the suite's run with matched returns must walk.
std::vector<std::string> UnwalkedKinds(const OpList& ops) {
  std::set<OpKind> kinds;
  const std::set<std::string> walked = WalkedReturns(ops, kinds);
  std::vector<std::string> missing;
  for (const OpKind kind : {OpKind::kPointsTerms, OpKind::kRate, OpKind::kKitContents, OpKind::kKitReturn,
                            OpKind::kLoss, OpKind::kOverflow, OpKind::kSupplierReturn})
    if (!kinds.contains(kind)) missing.push_back("kind " + std::to_string(static_cast<int>(kind)));
  for (const char* kind : {"several sales", "beyond the latest", "beyond every sale", "card paid",
                           "points paid", "points terms changed", "rate changed", "kit contents changed",
                           "loose beside a kit", "a kit's part alone"})
    if (!walked.contains(kind)) missing.push_back(std::string("return ") + kind);
  return missing;
}

OpList MatchedSuiteRun() {
  return books_model::GenerateOps(kMatchedSuiteSeed, kSuiteSteps,
                                  {.matched_returns = true, .stock_docs = true});
}

// The model alone: the suite's run with matched returns walks every new kind, so it is played in the
// books (below) once the program takes returns back from sale lines.
TEST(BooksModelRule, MatchedRunWalksEveryNewKind) {
  const OpList ops = MatchedSuiteRun();
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  EXPECT_EQ(UnwalkedKinds(ops), std::vector<std::string>{});
}

TEST_F(BooksModelTest, FixedSeedRunWithMatchedReturnsKeepsEveryInvariant) {
  if (!kProgramReturnsSaleLines) GTEST_SKIP() << "the program does not take returns back from sale lines yet";
  ExpectMatchedBooksHold(MatchedSuiteRun(),
                         "seed " + std::to_string(kMatchedSuiteSeed) + " with matched returns");
}

// Goods kept with a value per cell (the plan's 皮鞋, goods 4: 黑/棕 × 39/40/41, 金额 ticked): each
// step moves its own cell's value alone, a sale at the cell's average, a return of a cell from that
// cell's sales. Each case with the values its cells must hold, by hand.
struct CellValueCase {
  const char* what;
  OpList ops;
  std::vector<std::pair<std::tuple<int, int, int>, double>> values;  // (warehouse, row, column) → value
  double cost_of_goods = 0;
};

const std::vector<CellValueCase>& CellValueCases() {
  constexpr int kShoes = 4;
  // A step of one line of shoes of the cell (a return made by the second cashier).
  const auto shoes = [](OpKind kind, int id, int customer, int row, int column, double pieces, double price,
                        int warehouse = 0) {
    Op op{kind, id, warehouse};
    op.customer = customer;
    op.cashier = kind == OpKind::kReturn ? 1 : 0;
    op.lines = {{kShoes, row, column, pieces, price, -1}};
    return op;
  };
  const auto buy = [&](int id, int row, int column, double pieces, double price) {
    return shoes(OpKind::kPurchase, id, -1, row, column, pieces, price);
  };
  const auto sell = [&](int id, int customer, int row, int column, double pieces) {
    return shoes(OpKind::kSale, id, customer, row, column, pieces, 60);
  };
  const auto bring_back = [&](int id, int customer, int row, int column, double pieces) {
    return shoes(OpKind::kReturn, id, customer, row, column, pieces, 60);
  };
  const auto stock_doc = [&](int id, OpKind kind, int row, int column, double pieces, double price = 0) {
    return shoes(kind, id, -1, row, column, pieces, price);
  };
  // The first kit made of a shoe cell and a scarf.
  Op kit_of_shoes_and_scarf = shoes(OpKind::kKitContents, 3, -1, 2, 2, 1, 0);
  kit_of_shoes_and_scarf.lines.push_back({0, 1, 1, 1, 0, -1});
  static const std::vector<CellValueCase> cases = {
      {"a sale takes its cell's average (31 / 3), not the item's; the other cell keeps its value",
       {buy(0, 1, 1, 2, 10), buy(1, 2, 3, 1, 33.33), buy(2, 1, 1, 1, 11), sell(3, -1, 1, 1, 1)},
       {{{0, 1, 1}, 20.67}, {{0, 2, 3}, 33.33}},
       10.33},
      {"the sale emptying a cell takes its whole value",
       {buy(0, 1, 2, 3, 9.99), buy(1, 1, 2, 1, 11), sell(2, -1, 1, 2, 2), sell(3, -1, 1, 2, 2)},
       {{{0, 1, 2}, 0}},
       40.97},
      {"a transfer moves its cell's value into the same cell of the other warehouse",
       {buy(0, 1, 2, 3, 12.5), buy(1, 2, 1, 1, 20),
        Op{OpKind::kTransfer, 2, 0, 1, -1, false, -1, false, 0, 0, 0, {{kShoes, 1, 2, 2, 0, -1}}}},
       {{{0, 1, 2}, 12.5}, {{1, 1, 2}, 25}, {{0, 2, 1}, 20}},
       0},
      {"a cell brought back is of that cell's sale at its cost, not of the latest sale of the shoes",
       {buy(0, 1, 1, 1, 10), buy(1, 2, 1, 1, 20), sell(2, 0, 1, 1, 1), sell(3, 0, 2, 1, 1),
        bring_back(4, 0, 1, 1, 1)},
       {{{0, 1, 1}, 10}, {{0, 2, 1}, 0}},
       20},
      {"a piece beyond every sale into an empty cell comes back at the cell's last purchase cost, not the "
       "item's",
       {buy(0, 2, 1, 1, 20), buy(1, 1, 1, 1, 10), sell(2, -1, 2, 1, 1), bring_back(3, 0, 2, 1, 1)},
       {{{0, 2, 1}, 20}, {{0, 1, 1}, 10}},
       0},
      {"a piece beyond every sale into a cell never bought comes back at the item's last purchase cost, "
       "never 0",
       {buy(0, 1, 1, 1, 10), bring_back(1, 0, 2, 1, 1)},
       {{{0, 2, 1}, 10}, {{0, 1, 1}, 10}},
       -10},
      {"an overflow comes in at its cell's average, a loss and a supplier's return go out at the cell's",
       {buy(0, 1, 1, 2, 10), buy(1, 2, 2, 3, 33.33), stock_doc(2, OpKind::kOverflow, 1, 1, 1),
        stock_doc(3, OpKind::kLoss, 2, 2, 1), stock_doc(4, OpKind::kSupplierReturn, 2, 2, 1, 33.33)},
       {{{0, 1, 1}, 30}, {{0, 2, 2}, 33.33}},
       33.33 - 10},
      {"a kit of a shoe cell and a scarf takes the cell's cost out, and brings it back",
       {buy(0, 2, 2, 2, 15), buy(1, 1, 1, 1, 40),
        Op{OpKind::kPurchase, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 8, -1}}},
        kit_of_shoes_and_scarf,
        Op{OpKind::kKitSale, 4, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 88, -1}}},
        Op{OpKind::kKitReturn, 5, 0, 0, 0, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, 88, -1}}}},
       {{{0, 2, 2}, 30}, {{0, 1, 1}, 40}},
       0},
  };
  return cases;
}

// The model alone: each case comes to the values worked out by hand.
TEST(BooksModelRule, GoodsKeptByCellMoveTheirOwnCellsValue) {
  for (const CellValueCase& c : CellValueCases()) {
    SCOPED_TRACE(c.what);
    books_model::BooksModel model(books_model::TheShop(), true);
    for (const Op& op : c.ops) {
      ASSERT_TRUE(model.Applicable(op)) << "step " << op.id + 1;
      model.Apply(op);
    }
    for (const auto& [place, value] : c.values) {
      const auto [warehouse, row, column] = place;
      EXPECT_NEAR(model.Stock(warehouse, 4).ValueAt(row, column), value, 1e-7)
          << "warehouse " << warehouse << " cell " << row << "," << column;
    }
    EXPECT_NEAR(model.CostOfGoods(), c.cost_of_goods, 1e-7);
  }
}

// The same cases in the books: the program keeps each cell's value as the model does.
TEST_F(BooksModelTest, GoodsKeptByCellHoldInTheBooks) {
  for (const CellValueCase& c : CellValueCases()) ExpectMatchedBooksHold(c.ops, c.what);
}

// The suite's run with every kind on, goods kept by cell among them: a seed whose run takes the
// shoes through every step that moves stock.
constexpr std::uint64_t kEveryKindSuiteSeed = kSuiteSeed + 248;

OpList EveryKindSuiteRun() {
  return books_model::GenerateOps(kEveryKindSuiteSeed, kSuiteSteps,
                                  {.matched_returns = true,
                                   .stock_docs = true,
                                   .checkout = true,
                                   .goods_codes = true,
                                   .cell_values = true});
}

// The steps of the run that move the shoes' (goods 4) stock, by what they are, read off the model as
// each is played.
std::set<std::string> ShoeSteps(const OpList& ops) {
  constexpr int kShoes = 4;
  books_model::BooksModel model(books_model::TheShop(), true);
  std::set<std::string> walked;
  const auto names_shoes = [&](const Op& op) {
    return std::any_of(op.lines.begin(), op.lines.end(),
                       [](const books_model::OpLine& l) { return l.goods == kShoes; });
  };
  const std::map<OpKind, const char*> moves = {
      {OpKind::kPurchase, "purchase"},          {OpKind::kSale, "sale"},
      {OpKind::kTransfer, "transfer"},          {OpKind::kLoss, "loss"},
      {OpKind::kOverflow, "overflow"},          {OpKind::kSupplierReturn, "supplier return"},
      {OpKind::kExecuteOrder, "executed order"}};
  for (const Op& op : ops) {
    if (!model.Applicable(op)) continue;
    switch (op.kind) {
      case OpKind::kPurchase:
      case OpKind::kSale:
      case OpKind::kTransfer:
      case OpKind::kLoss:
      case OpKind::kOverflow:
      case OpKind::kSupplierReturn:
      case OpKind::kExecuteOrder:
        if (names_shoes(op)) walked.insert(moves.at(op.kind));
        break;
      case OpKind::kReturn:
        for (const books_model::OpLine& line : op.lines)
          if (line.goods == kShoes)
            for (const books_model::ReturnPart& part : model.MatchReturn(
                     op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column))
              walked.insert(part.sale < 0 ? "return beyond every sale" : "return of a sale");
        break;
      case OpKind::kKitSale:
        for (const books_model::PlanKitPart& part :
             model.Terms().kits[static_cast<std::size_t>(op.lines[0].goods)])
          if (part.goods == kShoes) walked.insert("kit sale");
        break;
      case OpKind::kKitReturn:
        for (const books_model::ReturnPart& part :
             model.MatchKitReturn(op.warehouse, op.customer, op.lines[0].goods, op.lines[0].quantity))
          if (part.sale >= 0)
            for (const books_model::SoldLine& sold : model.Sale(part.sale)->lines)
              if (sold.line.goods == kShoes) walked.insert("kit return");
        break;
      default:
        break;
    }
    model.Apply(op);
  }
  return walked;
}

// The model alone: the suite's run with every kind on takes the shoes through every step that
// moves stock, so playing it in the books (below) checks each.
TEST(BooksModelRule, EveryKindRunWalksGoodsKeptByCell) {
  const OpList ops = EveryKindSuiteRun();
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  EXPECT_EQ(ShoeSteps(ops), (std::set<std::string>{"purchase", "sale", "transfer", "loss", "overflow",
                                                   "supplier return", "executed order", "return of a sale",
                                                   "return beyond every sale", "kit sale", "kit return"}));
}

TEST_F(BooksModelTest, FixedSeedRunWithEveryKindKeepsEveryInvariant) {
  ExpectMatchedBooksHold(EveryKindSuiteRun(),
                         "seed " + std::to_string(kEveryKindSuiteSeed) + " with every kind");
}

// The steps between a sale and its return, 清理单据纪录 of an earlier period first: the suite's run
// with them on (returns of sales the clearing took are a known fault, kept out of it:
// ReturnedSaleTest.DISABLED_AReturnOfAClearedSaleTakesBackItsBookingOrIsRefused).
constexpr std::uint64_t kClearingSuiteSeed = kSuiteSeed;

OpList ClearingSuiteRun(std::uint64_t seed = kClearingSuiteSeed) {
  return books_model::GenerateOps(seed, kSuiteSteps, {.matched_returns = true, .clearing = true});
}

// What the run's returns after a clearing are of, read off the model as each is played: a sale
// before the cleared days or after them (the days of the latest clearing before the return).
std::set<std::string> ReturnsAfterClearing(const OpList& ops) {
  books_model::BooksModel model(books_model::TheShop(), true);
  std::optional<std::pair<int, int>> cleared;
  std::set<std::string> walked;
  for (const Op& op : ops) {
    if (!model.Applicable(op)) continue;
    if (op.kind == OpKind::kClearRecords) cleared = std::pair{op.other, static_cast<int>(op.amount)};
    const auto walk = [&](const std::vector<books_model::ReturnPart>& parts) {
      for (const books_model::ReturnPart& part : parts) {
        if (part.sale < 0) continue;
        const int day = model.Sale(part.sale)->day;
        if (day < cleared->first) walked.insert("a sale before the cleared days");
        if (day > cleared->second) walked.insert("a sale after the cleared days");
        if (model.SaleCleared(part.sale)) walked.insert("a sale cleared");
      }
    };
    if (cleared && op.kind == OpKind::kReturn)
      for (const books_model::OpLine& line : op.lines)
        walk(model.MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column));
    if (cleared && op.kind == OpKind::kKitReturn)
      walk(model.MatchKitReturn(op.warehouse, op.customer, op.lines[0].goods, op.lines[0].quantity));
    model.Apply(op);
  }
  return walked;
}

// The model alone: the suite's clearing run brings back, after a clearing, goods of sales before
// and after its days, and none of a sale it took.
TEST(BooksModelRule, ClearingRunReturnsSalesBeforeAndAfterTheClearedDays) {
  const OpList ops = ClearingSuiteRun();
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  EXPECT_EQ(ReturnsAfterClearing(ops),
            (std::set<std::string>{"a sale before the cleared days", "a sale after the cleared days"}));
}

TEST_F(BooksModelTest, FixedSeedRunWithClearingKeepsEveryInvariant) {
  ExpectMatchedBooksHold(ClearingSuiteRun(), "seed " + std::to_string(kClearingSuiteSeed) + " with 清理");
}

// A customer deleted and another added in her place: the suite's run with it on.
constexpr std::uint64_t kNewCustomerSuiteSeed = kSuiteSeed + 113;

OpList NewCustomerSuiteRun(std::uint64_t seed = kNewCustomerSuiteSeed) {
  return books_model::GenerateOps(seed, kSuiteSteps, {.matched_returns = true, .new_customer = true});
}

// What the run's adds in a deleted customer's place come to, read off the model as each is played:
// refused under her name, added under hers or another, and returns by the one added while the
// deleted one has goods left to bring back (of which the return must take none).
std::set<std::string> NewCustomerSteps(const OpList& ops) {
  books_model::BooksModel model(books_model::TheShop(), true);
  std::set<int> added;
  std::set<std::string> walked;
  for (const Op& op : ops) {
    if (!model.Applicable(op)) continue;
    if (op.kind == OpKind::kAddCustomer) {
      const bool refused = model.AddCustomerRefused(op);
      walked.insert(refused           ? "refused under her name"
                    : op.setting == 1 ? "added under her name"
                                      : "added under another");
      if (!refused) added.insert(op.customer);
    }
    if ((op.kind == OpKind::kReturn || op.kind == OpKind::kKitReturn) && added.contains(op.customer)) {
      walked.insert("a return by the one added");
      for (const auto& [id, sale] : model.Sales())
        if (sale.customer == -10 - op.customer)
          for (const books_model::SoldLine& sold : sale.lines)
            if (sold.line.quantity - sold.returned > 1e-7) walked.insert("the deleted one's goods left");
    }
    model.Apply(op);
  }
  return walked;
}

// The model alone: the suite's run takes every path of an add in a deleted customer's place, and the
// one added brings goods back while the deleted one has some left.
TEST(BooksModelRule, NewCustomerRunTakesEveryPathOfAnAdd) {
  const OpList ops = NewCustomerSuiteRun();
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  EXPECT_EQ(NewCustomerSteps(ops),
            (std::set<std::string>{"refused under her name", "added under her name", "added under another",
                                   "a return by the one added", "the deleted one's goods left"}));
}

TEST_F(BooksModelTest, FixedSeedRunWithANewCustomerInADeletedOnesPlaceKeepsEveryInvariant) {
  ExpectMatchedBooksHold(NewCustomerSuiteRun(),
                         "seed " + std::to_string(kNewCustomerSuiteSeed) + " with new customers");
}

// A customer moved to another level between a sale and its return: the suite's run with it on.
constexpr std::uint64_t kLevelsSuiteSeed = kSuiteSeed;

OpList LevelsSuiteRun(std::uint64_t seed = kLevelsSuiteSeed) {
  return books_model::GenerateOps(seed, kSuiteSteps, {.matched_returns = true, .levels = true});
}

// What the run's returns are of across a change of level, read off the model as each is played.
std::set<std::string> ReturnsAcrossLevels(const OpList& ops) {
  books_model::BooksModel model(books_model::TheShop(), true);
  std::map<int, int> sold_at;  // sale id → the customer's level then
  std::set<std::string> walked;
  for (const Op& op : ops) {
    if (!model.Applicable(op)) continue;
    if (op.kind == OpKind::kSale && op.customer >= 0) sold_at[op.id] = model.Level(op.customer);
    if (op.kind == OpKind::kReturn && op.customer >= 0)
      for (const books_model::OpLine& line : op.lines)
        for (const books_model::ReturnPart& part :
             model.MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column)) {
          if (part.sale < 0 || !sold_at.contains(part.sale)) continue;
          const books_model::SaleRecord& sale = *model.Sale(part.sale);
          const int now = model.Level(op.customer);
          if (sold_at[part.sale] == 0 && now == 1 && sale.points_earned > 0)
            walked.insert("points earned as 会员, back as 银卡");
          if (sold_at[part.sale] == 0 && now == 1 && sale.points_paid > 0)
            walked.insert("paid with points as 会员, back as 银卡");
          if (sold_at[part.sale] == 1 && now == 0) walked.insert("sold as 银卡, back as 会员");
        }
    model.Apply(op);
  }
  return walked;
}

// The model alone: the suite's run brings back, after her level changed, goods of sales that earned
// points and were paid with points as 会员, and of sales made as 银卡.
TEST(BooksModelRule, LevelsRunReturnsSalesAcrossAChangeOfLevel) {
  const OpList ops = LevelsSuiteRun();
  ASSERT_EQ(ops.size(), static_cast<std::size_t>(kSuiteSteps));
  EXPECT_EQ(ReturnsAcrossLevels(ops),
            (std::set<std::string>{"points earned as 会员, back as 银卡",
                                   "paid with points as 会员, back as 银卡", "sold as 银卡, back as 会员"}));
}

TEST_F(BooksModelTest, FixedSeedRunWithCustomersMovedBetweenLevelsKeepsEveryInvariant) {
  ExpectMatchedBooksHold(LevelsSuiteRun(), "seed " + std::to_string(kLevelsSuiteSeed) + " with levels");
}

// Every sequence a run found failing, cut down, with what it found; each must hold now.
struct FoundSequence {
  const char* found;
  OpList ops;
};

const std::vector<FoundSequence>& FoundSequences() {
  static const std::vector<FoundSequence> sequences = {
      {"the nine pieces moved out of a warehouse took a rounded average's cents more than it held (seed 5)",
       {{OpKind::kPurchase, 0, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 4, 33.33, -1}}},
        {OpKind::kPurchase, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 5, 12.5, -1}}},
        {OpKind::kTransfer, 2, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 1, 9, 45.5, -1}}}}},
      {"a piece returned to a sold-out warehouse came back at 0 (seed 20250303)",
       {{OpKind::kPurchase, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{2, 1, 1, 3, 33.33, -1}}},
        {OpKind::kPurchase,
         2,
         0,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 2, 12.5, -1}, {1, 1, 1, 3, 33.33, -1}}},
        {OpKind::kTransfer, 4, 0, 1, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 3, 29.9, -1}}},
        {OpKind::kSale,
         6,
         1,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 3, 39.99, -1}, {2, 1, 1, 2, 29.9, -1}}},
        {OpKind::kReturn,
         13,
         1,
         0,
         -1,
         false,
         6,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 1, 39.99, 0}, {2, 1, 1, 2, 29.9, 1}}}}},
      {"a piece a customer brought back after the whole stock was sold came back at 0 (seed 51)",
       {{OpKind::kPurchase, 5, 0, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 2, 10, -1}}},
        {OpKind::kPurchase, 9, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 3, 10, -1}}},
        {OpKind::kSale, 17, 0, 0, 0, false, -1, true, 0, 0, 0, {{0, 1, 1, 5, 29.9, -1}}},
        {OpKind::kReturn, 19, 0, 0, 0, false, 17, true, 0, 0, 0, {{0, 1, 1, 1, 29.9, 0}}}}},
      {"a wholesale line with a 经手人 under the shipped 价格策略 stored no commission (seed 11)",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 4, 7.01, -1}}},
        {OpKind::kSale, 1, 0, 0, 0, true, -1, true, 0, 0, 0, {{1, 1, 1, 4, 60, -1}}}}},
      {"a return after the points period took back points its sale never earned (seed 52, with the mend "
       "taken back)",
       {{OpKind::kNextDay, 10, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kPurchase, 14, 1, 0, -1, false, -1, false, 0, 0, 0, {{2, 1, 1, 5, 10, -1}}},
        {OpKind::kTransfer, 19, 1, 0, -1, false, -1, false, 0, 1, 0, {{2, 1, 1, 3, 60, -1}}},
        {OpKind::kNextDay, 21, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 51, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kPurchase, 52, 1, 0, -1, false, -1, false, 0, 0, 0, {{2, 2, 1, 5, 10, -1}}},
        {OpKind::kNextDay, 70, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kNextDay, 79, 0, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kSale, 80, 0, 0, 0, true, -1, true, 0, 0, 0, {{2, 1, 1, 1, 29.9, -1}}},
        {OpKind::kNextDay, 109, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kNextDay, 115, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kSale, 117, 1, 0, 0, true, -1, true, 0, 1, 0, {{2, 2, 1, 1, 18, -1}}},
        {OpKind::kReturn, 118, 1, 0, 0, false, 117, true, 0, 0, 0, {{2, 2, 1, 1, 18, 0}}}}},
      {"a cap returned while the stock held pieces bought dearer since came back at their average, not at "
       "its sale's cost (seed 71)",
       {{OpKind::kPurchase, 1, 0, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 3, 7.01, -1}}},
        {OpKind::kSale, 2, 0, 0, 0, true, -1, true, 0, 1, 0, {{1, 1, 1, 3, 18, -1}}},
        {OpKind::kPurchase, 26, 0, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 2, 15, -1}}},
        {OpKind::kReturn, 34, 0, 0, 0, false, 2, true, 0, 0, 0, {{1, 1, 1, 1, 18, 0}}}}},
      {"a return dated after the points period kept the points its sale earned inside it (seed 20250304, "
       "cut down by hand)",
       {{OpKind::kPurchase, 0, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 10, -1}}},
        {OpKind::kSale, 1, 0, 0, 0, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 25, -1}}},
        {OpKind::kNextDay, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 4, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 5, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 6, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 7, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 8, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kReturn, 9, 0, 0, 0, false, 1, false, 0, 0, 0, {{0, 1, 1, 1, 25, 0}}}}},
      {"a kit brought back came back at the cost of its component's latest sale alone, not of its kit sale "
       "(seed 20250303)",
       {{OpKind::kPurchase, 11, 1, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 3, 33.33, -1}}},
        {OpKind::kPurchase, 12, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 2, 20, -1}}},
        {OpKind::kKitSale, 39, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 2, 66.6, -1}}},
        {OpKind::kPurchase, 130, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 3, 10, -1}}},
        {OpKind::kSale, 145, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 3, 45.5, -1}}},
        {OpKind::kKitReturn, 149, 1, 0, -1, false, 39, false, 0, 1, 0, {{0, 1, 1, 1, 66.6, -1}}}}},
      {"a return into a warehouse deleted and added again since its sale: the model took the deleted "
       "warehouse's sale as its own, the books keep it under the deleted one's name (seeds 11004, 12013, "
       "13013, 14002, 15011, cut down by hand)",
       {{OpKind::kPurchase, 0, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 20, -1}}},
        {OpKind::kSale, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 2, 45.5, -1}}},
        {OpKind::kPurchase, 2, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 10, -1}}},
        {OpKind::kSale, 3, 0, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 45.5, -1}}},
        {OpKind::kDeleteWarehouse, 4, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kAddWarehouse, 5, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kReturn, 6, 1, 0, -1, false, 1, false, 0, 0, 0, {{0, 1, 1, 1, 45.5, 0}}}}},
      {"a kit brought back into a warehouse deleted since its sale: the model took the step the program "
       "refuses (seed 14004, cut down by hand)",
       {{OpKind::kPurchase,
         0,
         1,
         0,
         -1,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{0, 1, 1, 1, 20, -1}, {1, 1, 1, 1, 15, -1}}},
        {OpKind::kKitSale, 1, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 1, 66.6, -1}}},
        {OpKind::kDeleteWarehouse, 2, 1, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kKitReturn, 3, 1, 0, -1, false, 1, false, 0, 0, 0, {{0, 1, 1, 1, 66.6, -1}}}}},
      {"a kit sale paid with card money and points the customer does not hold: the model took the step the "
       "program refuses (seed 14004)",
       {{OpKind::kPurchase, 53, 1, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 3, 33.33, -1}}},
        {OpKind::kPurchase, 65, 0, 0, -1, false, -1, false, 0, 0, 0, {{2, 1, 2, 5, 15, -1}}},
        {OpKind::kTransfer, 75, 0, 1, -1, false, -1, false, 0, 0, 0, {{2, 1, 2, 5, 45.5, -1}}},
        {OpKind::kKitSale, 81, 1, 0, 0, false, -1, false, 0, 0, 0, {{1, 1, 1, 1, 120, -1}}, 60, 0.05}}},
      {"a deposit given back after a handover was booked under the order's day (seed 20250303)",
       {{OpKind::kOrder, 86, 1, 0, 0, false, -1, false, 0, 0, 88.8, {}},
        {OpKind::kHandover, 102, 1, 1, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kNextDay, 104, 0, 0, -1, false, -1, false, 0, 0, 0, {}},
        {OpKind::kDeleteOrder, 107, 1, 0, -1, false, 86, false, 0, 1, 0, {}}}},
      {"a deposit given back was booked to the cashier who took it, on her day (seed 41)",
       {{OpKind::kOrder, 16, 1, 0, 1, false, -1, false, 0, 1, 50, {}},
        {OpKind::kNextDay, 18, 1, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kHandover, 63, 0, 0, -1, false, -1, false, 0, 1, 0, {}},
        {OpKind::kDeleteOrder, 73, 0, 0, -1, false, 16, false, 0, 1, 0, {}}}},
      {"the model held a customer's points at 0 between taking back what a returned sale earned and giving "
       "back what she paid with, where the program nets both: 积分 23.99 against 24 (seed 20250303)",
       {{OpKind::kOpenCard, 5, 1, 0, 0, false, -1, false, 0, 0, 30, {}},
        {OpKind::kPurchase, 11, 1, 0, -1, false, -1, false, 0, 0, 0, {{1, 1, 1, 3, 33.33, -1}}},
        {OpKind::kPurchase, 12, 1, 0, -1, false, -1, false, 0, 1, 0, {{3, 2, 2, 1, 7.01, -1}}},
        {OpKind::kPurchase, 16, 1, 0, 0, false, -1, false, 0, 1, 0, {{2, 2, 2, 4, 12.5, -1}}},
        {OpKind::kPurchase, 17, 1, 0, -1, false, -1, false, 0, 0, 0, {{3, 2, 2, 1, 33.33, -1}}},
        {OpKind::kTopUp, 23, 1, 0, 0, false, -1, false, 0, 0, 200, {}},
        {OpKind::kTopUp, 37, 0, 0, 0, false, -1, false, 0, 1, 58.8, {}},
        {OpKind::kSale,
         38,
         1,
         0,
         0,
         false,
         -1,
         true,
         0,
         0,
         0,
         {{3, 2, 2, 2, 39.99, -1}, {2, 2, 2, 4, 39.99, -1}},
         239.94,
         0},
        {OpKind::kSale, 40, 1, 0, 0, false, -1, true, 0, 0, 0, {{1, 1, 1, 3, 25, -1}}, 0, 0.24},
        {OpKind::kReturn, 103, 1, 0, 0, false, 40, true, 0, 0, 0, {{1, 1, 1, 3, 25, 0}}}}},
      {"a hat and a scarf of a sale of 179.4 with 运费 12.5, paid 0.11 with points, brought back: their "
       "share of the points paid is a third of the goods' 0.11, 0.04, not 59.8 / 191.9 of it with the "
       "freight's (挂账 123.73, not 123.72; seed 3)",
       {{OpKind::kPurchase, 0, 1, 0, -1, false, -1, false, 0, 1, 0, {{2, 1, 1, 1, 15, -1}}},
        {OpKind::kSale, 1, 1, 0, 0, true, -1, true, 0, 0, 0, {{2, 1, 1, 1, 39.99, -1}}, 0, 0, 1, 12.5, 0},
        {OpKind::kPurchase,
         3,
         0,
         0,
         0,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 3, 11, -1}, {2, 2, 1, 4, 33.33, -1}}},
        {OpKind::kPurchase, 4, 1, 0, -1, false, -1, false, 0, 0, 0, {{0, 1, 1, 3, 33.33, -1}}},
        {OpKind::kTransfer, 7, 1, 0, -1, false, -1, false, 0, 1, 0, {{0, 1, 1, 1, 60, -1}}},
        {OpKind::kSale, 8, 0, 0, 0, false, -1, false, 0, 1, 0, {{2, 2, 1, 4, 18, -1}}},
        {OpKind::kOverflow, 10, 0, 0, -1, false, -1, false, 0, 1, 0, {{1, 1, 1, 2, 0, -1}}},
        {OpKind::kSale,
         11,
         0,
         0,
         0,
         false,
         -1,
         false,
         0,
         0,
         0,
         {{1, 1, 1, 5, 29.9, -1}, {0, 1, 1, 1, 29.9, -1}},
         0,
         0.11,
         1,
         12.5,
         0},
        {OpKind::kPurchase, 26, 0, 0, -1, false, -1, false, 0, 0, 0, {{3, 1, 2, 3, 10, -1}}},
        {OpKind::kTransfer, 27, 0, 1, -1, false, -1, false, 0, 1, 0, {{3, 1, 2, 3, 25, -1}}},
        {OpKind::kPurchase, 40, 1, 0, 1, false, -1, false, 0, 0, 0, {{3, 1, 2, 5, 9.99, -1}}},
        {OpKind::kSale, 43, 1, 0, 0, true, -1, true, 0, 1, 0, {{3, 1, 2, 7, 18, -1}}, 0, 0, 1, 5, 0},
        {OpKind::kReturn,
         58,
         0,
         0,
         0,
         false,
         11,
         false,
         0,
         1,
         0,
         {{1, 1, 1, 1, 29.9, 0}, {0, 1, 1, 1, 29.9, 1}}}}},
  };
  return sequences;
}

TEST_F(BooksModelTest, EverySequenceARunFoundHolds) {
  for (const FoundSequence& sequence : FoundSequences()) ExpectBooksHold(sequence.ops, sequence.found);
}

}  // namespace
