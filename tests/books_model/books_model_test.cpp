// The books hold their invariants under a random sequence of the shop's operations: a fixed-seed
// run of a few hundred steps on a shop made by the real first run, played through the program and
// the model side by side (model/books_run.h), and every sequence a run ever found failing, kept
// and replayed. A failure is cut down to its shortest sequence and printed as a user's steps.
#include "books_model/model/books_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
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
    ADD_FAILURE() << what << ": " << rt::GbkToUtf8(shown.check) << " after step " << shown.step + 1 << ": "
                  << rt::GbkToUtf8(shown.detail) << "\nshortest sequence:\n"
                  << rt::GbkToUtf8(books_model::DescribeSteps(shortest)) << "as code:\n"
                  << books_model::StepsAsCode(shortest);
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
  };
  return sequences;
}

TEST_F(BooksModelTest, EverySequenceARunFoundHolds) {
  for (const FoundSequence& sequence : FoundSequences()) ExpectBooksHold(sequence.ops, sequence.found);
}

}  // namespace
