/*
 * Draws random runs of shop steps, plays them through the program and a model of the books side by
 * side, and shrinks and prints a run on which the two disagree. GenerateOps applies each step it
 * keeps to its own model, so later draws build on the stock, debts and sales that earlier steps
 * left. BooksBench::Play starts from the prepared shop, and after each step it plays it compares
 * the figures read back with the model through CheckBooks. Shortest replays smaller candidates
 * through Play, and DescribeSteps and StepsAsCode write a run out for reading or as initialisers.
 * The test clock and the open tables are shared through rt::, so Play sets them up and clears them
 * around each run.
 */
#include "books_model/model/books_run.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "books_model/model/books_model.h"
#include "books_model/model/books_shop.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"

namespace books_model {

namespace {

// splitmix64: the same numbers from a seed on every machine and library.
class RunRandom {
 public:
  explicit RunRandom(std::uint64_t seed) : state_(seed) {}
  // Each call moves the one state on, so a run depends on its seed and on the order of the draws.
  // Adding, removing or reordering a single draw anywhere in the generators changes what follows
  // it, and an old seed then gives another run.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1 by remainder. For n of 0 or less it gives 0 without drawing, so the state
  // stays where it was; for n = 1 the result is also 0 but a draw is spent.
  int Below(int n) { return n <= 0 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // Below(100) gives 0 to 99, so 0 percent is false and 100 percent is true, and both still spend
  // one draw.
  bool Chance(int percent) { return Below(100) < percent; }
  // The list must hold something: for an empty one Below gives 0, and there is no element 0 to
  // return. Callers with lists that can be empty check them first. The result is a reference into
  // the list and lives as long as it does.
  template <typename T>
  const T& Pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
  }

 private:
  std::uint64_t state_;
};

// Prices with cents that do not divide evenly, so averages round.
const std::vector<double> kBuyingPrices = {10, 11, 9.99, 12.5, 20, 33.33, 7.01, 15};
// Some of these lie below the dearest buying prices (18 against 20 or 33.33), so sales at a loss
// are drawn as well as sales at a profit.
const std::vector<double> kSellingPrices = {18, 25, 29.9, 39.99, 45.5, 60};

// One cell with pieces in a given warehouse, copied out of the model so that the generators can
// strike candidates off a list without touching the model. Row and column count from 1, as in
// OpLine.
struct StockedCell {
  int goods, row, column;
  double pieces;
};

// How many of the plan's goods, from the first, a run plays: goods kept with a value per cell (the
// last) only with RunMix::cell_values, so runs without them draw as they always did.
int PlayedGoods(const RunMix& mix) {
  const ShopPlan& plan = TheShop();
  int count = 0;
  // The count stops at the first goods item with cell_value set, so a plain item placed after it
  // in the plan would drop out of runs without cell_values too. New goods kept by value per cell
  // belong at the end of the plan.
  while (count < static_cast<int>(plan.goods.size()) &&
         (mix.cell_values || !plan.goods[static_cast<std::size_t>(count)].cell_value))
    ++count;
  return count;
}

// Lists the cells that hold more than 1e-7 pieces; the threshold keeps the rounding residue of
// doubles from passing as stock. The scan goes over all goods of the plan, not just those
// PlayedGoods counts. Callers pick from the result by index, so its order is part of what makes a
// seed repeat.
std::vector<StockedCell> StockedCells(const BooksModel& model, int warehouse) {
  std::vector<StockedCell> cells;
  const ShopPlan& plan = TheShop();
  for (int g = 0; g < static_cast<int>(plan.goods.size()); ++g)
    for (const auto& [cell, pieces] : model.Stock(warehouse, g).pieces)
      if (pieces > 1e-7) cells.push_back({g, cell.first, cell.second, pieces});
  return cells;
}

// One or two lines of distinct goods taken from the warehouse's stock: often the whole cell.
std::vector<OpLine> OutgoingLines(RunRandom& random, const BooksModel& model, int warehouse, int most,
                                  const RunMix& mix) {
  std::vector<StockedCell> cells = StockedCells(model, warehouse);
  std::vector<OpLine> lines;
  // This is a wish, not a promise: the loop ends early when the cells run out, and an empty
  // warehouse gives no lines. GenerateOps then drops the step.
  const int wanted = 1 + random.Below(most);
  while (!cells.empty() && static_cast<int>(lines.size()) < wanted) {
    const std::size_t at = static_cast<std::size_t>(random.Below(static_cast<int>(cells.size())));
    const StockedCell cell = cells[at];
    // Striking out all cells of the goods just picked, not only the picked one, keeps the goods of
    // a step distinct. It also shortens the list on each pass, so the loop ends even when the
    // picked cell is passed over below.
    std::erase_if(cells, [&](const StockedCell& c) { return c.goods == cell.goods; });
    // Without whole cells a line leaves at least one piece behind.
    const int most_pieces = static_cast<int>(cell.pieces) - (mix.empties ? 0 : 1);
    // A cell of one piece gets here when whole cells are not allowed: 1 - 1 leaves nothing to
    // take, and the next goods item is tried.
    if (most_pieces < 1) continue;
    // With empties and a cell of 5 pieces, 40 times in 100 all 5 go, otherwise 1 to 5. Without
    // empties most_pieces is 4, so 1 to 4 go and no percentage is drawn. The std::min on the next
    // statement holds the line to the stock when the cell's count is not whole.
    const double pieces = mix.empties && random.Chance(40) ? cell.pieces : 1 + random.Below(most_pieces);
    lines.push_back(
        {cell.goods, cell.row, cell.column, std::min(pieces, cell.pieces), random.Pick(kSellingPrices), -1});
  }
  return lines;
}

// A step on parties, warehouses or the books themselves.
Op BooksOp(RunRandom& random, const BooksModel& model, Op op, const RunMix& mix) {
  const ShopPlan& plan = TheShop();
  // Out of 100: 20 rename a party, 7 delete one, 8 delete a warehouse, 10 add one, 33 save a
  // voucher, 12 make a summary, 4 change the commission scheme and 6 pass the year end.
  const int kind = random.Below(100);
  // Which list the party is in (0 customers, 1 suppliers) and its place are drawn before the kind
  // is looked at, so the number of draws up to here is the same for each kind. Branches that name
  // no party must set `other` back to 0 and `customer` to -1.
  op.other = random.Chance(70) ? 0 : 1;
  op.customer = random.Below(static_cast<int>((op.other == 0 ? plan.customers : plan.suppliers).size()));
  if (kind < 20) {
    op.kind = OpKind::kRenameParty;
  } else if (kind < 27) {
    op.kind = OpKind::kDeleteParty;
  } else if (kind < 35) {
    op.kind = OpKind::kDeleteWarehouse;
    op.other = 0;
    op.customer = -1;
  } else if (kind < 45) {
    op.kind = OpKind::kAddWarehouse;
    op.other = 0;
    op.customer = -1;
  } else if (kind < 78) {
    op.kind = OpKind::kVoucher;
    op.other = 0;
    static const std::vector<double> kExpenses = {35, 88.5, 120, 9.99};
    op.amount = random.Pick(kExpenses);
    // The short circuit matters for repeatability: a mix without receipts spends no draw here and
    // makes an expense voucher.
    op.setting = mix.receipts && random.Chance(50) ? 2 : 1;
    if (op.setting == 1) {
      op.customer = -1;
    } else {
      // Part or all of what the customer owes.
      const double owed = model.Credit(op.customer);
      // If she owes 100 and 35 was drawn, the voucher is for 100 in 40 cases of 100 and for 35
      // otherwise; if she owes 20, it is for 20 either way, so a receipt does not exceed the debt.
      // With nothing owed the amount is 0, and Applicable decides in GenerateOps whether the step
      // stays.
      op.amount = random.Chance(40) ? owed : ModelCents(std::min(owed, op.amount));
    }
  } else {
    // The rolls 78 to 89 give the summary, 90 to 93 the commission scheme and 94 to 99 the year
    // end.
    op.kind = kind < 90 ? OpKind::kSummary : kind < 94 ? OpKind::kCommissionScheme : OpKind::kYearEnd;
    op.other = 0;
    op.customer = -1;
    if (op.kind == OpKind::kCommissionScheme) op.setting = 1 + random.Below(4);
  }
  return op;
}

// What a customer's sale pays with card money and points, as far as she has them.
void PayWithCardAndPoints(RunRandom& random, const BooksModel& model, Op& op) {
  // A walk-in has neither card nor points, and leaving here spends no draw.
  if (op.customer < 0) return;
  double amount = 0;
  // Each line is rounded to cents before it joins the sum, and the sum is rounded again.
  // ExecuteOrderOp and CheckoutExtras add up in the same way, so the amounts drawn here agree with
  // theirs to the cent.
  for (const OpLine& line : op.lines) amount = ModelCents(amount + ModelCents(line.quantity * line.price));
  const double card = std::min(model.Card(op.customer), amount);
  // More than half a cent must be there before card money is used. It then pays either all it can
  // or half of that, so checkouts with a rest to pay in another way come up too.
  if (card > 0.005 && random.Chance(50)) op.card = random.Chance(50) ? card : ModelCents(card / 2);
  // Points are held to what the card leaves open, which is why the card is settled first. For 60
  // to pay with 40 on the card and points worth 25, a full card payment leaves room for 20 of
  // points, and a half payment of 20 leaves room for all 25.
  const double points = std::min(model.PointsCash(op.customer), ModelCents(amount - op.card));
  if (points > 0.005 && random.Chance(50)) op.points = points;
}

// One or two lines of distinct goods of the `goods` played, any cell, 1 to `most` pieces each, at
// `price()`.
void AddRandomLines(RunRandom& random, Op& op, int goods_played, int most,
                    const std::function<double()>& price) {
  const ShopPlan& plan = TheShop();
  // Two is the most: when the second draw hits goods already on the step it is passed over and not
  // drawn again, so the step keeps one line. Lines already in `op` count as taken too.
  const int count = 1 + random.Below(2);
  for (int i = 0; i < count; ++i) {
    const int g = random.Below(goods_played);
    if (std::any_of(op.lines.begin(), op.lines.end(), [g](const OpLine& l) { return l.goods == g; }))
      continue;
    // Plain goods have one row and one column, so both come out as 1, but the two draws are spent
    // all the same. The braced initialiser evaluates from left to right, which fixes the order of
    // the draws for row, column, pieces and price.
    const PlanGoods& goods = plan.goods[static_cast<std::size_t>(g)];
    op.lines.push_back({g, 1 + random.Below(goods.Rows()), 1 + random.Below(goods.Columns()),
                        static_cast<double>(1 + random.Below(most)), price(), -1});
  }
}

// The latest sale line of `goods` alone to the customer (-1 walk-in) with pieces left, with its
// sale; null for none.
std::pair<const SaleRecord*, const SoldLine*> LatestSold(const BooksModel& model, int customer, int goods) {
  // Sales are walked from the latest back, and the first line of the goods with more than 1e-7
  // pieces left wins. The two pointers lead into the model's own records, so they must be used
  // before the model is changed by another Apply.
  for (auto it = model.Sales().rbegin(); it != model.Sales().rend(); ++it) {
    // A kit's components are brought back with the kit.
    if (it->second.customer != customer || it->second.kit >= 0) continue;
    for (const SoldLine& sold : it->second.lines)
      if (sold.line.goods == goods && sold.line.quantity - sold.returned > 1e-7) return {&it->second, &sold};
  }
  return {nullptr, nullptr};
}

// Whether the model matches the return line (a kit line of a kit return) to a sale 清理单据纪录 took.
bool OfClearedSale(const BooksModel& model, const Op& op, const OpLine& line) {
  // The model is asked how it would split the return over sales, so the answer depends on the
  // line's quantity and on the step's warehouse and customer, which must be final by then. A part
  // whose sale is negative belongs to no sale and is not looked up.
  const std::vector<ReturnPart> parts =
      op.kind == OpKind::kKitReturn
          ? model.MatchKitReturn(op.warehouse, op.customer, line.goods, line.quantity)
          : model.MatchReturn(op.warehouse, op.customer, line.goods, line.quantity, line.row, line.column);
  return std::any_of(parts.begin(), parts.end(),
                     [&](const ReturnPart& part) { return part.sale >= 0 && model.SaleCleared(part.sale); });
}

// Goods a customer (or a walk-in) brings back, whichever sales they are of: one piece, all that is
// left of her sales of them (several sales, more than the latest), or now and then a piece more
// than she ever bought; now and then everything she has left at once.
// Goods kept by cell come back into the cell of her latest sale of them, as much as is left of it.
void MatchedReturnOp(RunRandom& random, const BooksModel& model, int goods_played, const RunMix& mix,
                     Op& op) {
  const ShopPlan& plan = TheShop();
  op.kind = OpKind::kReturn;
  op.sale = -1;
  // Gives -1 for a walk-in or a place in the customers, each equally likely: with three customers,
  // Below(4) - 1 runs from -1 to 2.
  op.customer = random.Below(static_cast<int>(plan.customers.size()) + 1) - 1;
  const bool everything = random.Chance(30);
  const bool beyond = random.Chance(5);
  for (int g = 0; g < goods_played; ++g) {
    // The latest sale supplies the cell, price and warehouse, while `left` counts what she still
    // has of that cell over all her sales. With 3 pieces left of the latest sale and 2 of an
    // earlier one, `left` is 5, and a return of 5 has to be split by the model.
    const auto [sale, sold] = LatestSold(model, op.customer, g);
    const double left = sold == nullptr ? 0 : model.LeftOf(op.customer, g, sold->line.row, sold->line.column);
    // Goods she has nothing left of are passed over, except in the rare `beyond` case while the
    // step has no line yet. That lets a return of goods without any open sale be drawn.
    if (sold == nullptr && !(beyond && op.lines.empty())) continue;
    // The first line found is taken for certain and later ones by a coin toss, unless everything
    // comes back.
    if (!everything && !op.lines.empty() && random.Chance(50)) continue;
    OpLine line{g, 1, 1, 1, random.Pick(kSellingPrices), -1};
    if (sold != nullptr) {
      // Copies the line of the sale, price included, but cuts the tie to it: with matched returns
      // the model finds the sales itself. The warehouse comes from this line's sale, so with
      // several lines the last one added decides where all the pieces go.
      line = sold->line;
      line.sale_line = -1;
      op.warehouse = sale->warehouse;
      // Every other goods item comes back with the other 经手人 (none for a sale by 王芳), whose
      // commission the return must not touch.
      op.staff = sale->staff != (g % 2 == 1);
      // Either all that is left or 1 up to the whole pieces left. When less than one piece is
      // left, the second form still gives 1.
      line.quantity = everything || random.Chance(40) ? left : 1 + random.Below(static_cast<int>(left));
    }
    // The extra piece goes past her purchases when the line already held all that was left: 5 left
    // becomes 6. On a line of 2 out of 5 it gives 3, which her sales still cover. Goods without an
    // open sale come out at 2 pieces.
    if (beyond) line.quantity += 1;
    op.lines.push_back(line);
  }
  // This runs after the loop because the match needs the final quantities and the final warehouse.
  // If it takes all lines away, GenerateOps drops the step.
  if (!mix.returns_of_cleared)
    std::erase_if(op.lines, [&](const OpLine& line) { return OfClearedSale(model, op, line); });
}

// Kits brought back whichever sales of the kit they are of: one, or all the customer has left.
void MatchedKitReturnOp(RunRandom& random, const BooksModel& model, const RunMix& mix, Op& op) {
  const ShopPlan& plan = TheShop();
  op.kind = OpKind::kKitReturn;
  op.sale = -1;
  std::vector<std::pair<int, int>> held;  // (customer, kit) with a kit left to bring back
  for (int c = -1; c < static_cast<int>(plan.customers.size()); ++c)
    for (int k = 0; k < static_cast<int>(plan.kits.size()); ++k)
      if (model.KitsLeftOf(c, k) >= 1 - 1e-7) held.push_back({c, k});
  // The step has its kind but no lines, and GenerateOps drops it for that.
  if (held.empty()) return;
  const auto [customer, kit] = random.Pick(held);
  op.customer = customer;
  const double left = model.KitsLeftOf(customer, kit);
  const bool all = random.Chance(50);
  // There is no break, so each later sale with kits left overwrites the one before, and the last
  // in the order of Sales() gives the warehouse and the price. The count, in contrast, is over all
  // her sales of the kit, with 1e-7 added so that 2.9999999 still counts as 3.
  for (const auto& [id, sale] : model.Sales())
    if (sale.customer == customer && sale.kit == kit && BooksModel::KitsLeft(sale) > 1e-7) {
      op.warehouse = sale.warehouse;
      op.lines = {{kit, 1, 1, all ? std::floor(left + 1e-7) : 1, sale.kit_price, -1}};
    }
  // This reads lines[0], so the loop above must have found a sale with kits left for the pair
  // picked from `held`.
  if (!mix.returns_of_cleared && OfClearedSale(model, op, op.lines[0])) op.lines.clear();
}

// A term changed between sales and their returns: the points rule, period or 可否积分, a goods
// item's rate, a kit's contents.
Op TermsOp(RunRandom& random, const BooksModel& model, int goods_played, Op op) {
  const ShopPlan& plan = TheShop();
  // Of ten rolls five change the points terms, three a rate and two a kit's contents. Day-long
  // effects such as the points period are thus touched more often than the recipe of a kit.
  const int kind = random.Below(10);
  if (kind < 5) {
    op.kind = OpKind::kPointsTerms;
    op.setting = 1 + random.Below(3);
    if (op.setting == 1) op.amount = 1 + random.Below(3);
    if (op.setting == 2) {
      // Moved on past today, or back to start before it, or to end before it.
      op.other = std::max(0, model.Day() - random.Below(8));
      // On run day 10 the period starts on day 3 to 10 and ends on day 7 to 16, so it may cover
      // today, be over already or end today. std::max keeps the end from falling before the start,
      // and the earliest start is run day 0. The end is a day number kept in the double `amount`.
      op.amount = std::max(op.other, model.Day() - 3 + random.Below(10));
    }
    // Asks for the opposite of the present state, so the step changes something when it is played.
    if (op.setting == 3) op.other = model.Terms().points_on ? 0 : 1;
  } else if (kind < 8) {
    op.kind = OpKind::kRate;
    op.setting = random.Below(goods_played);
    static const std::vector<double> kRates = {0.02, 0.05, 0.08, 0.12};
    op.amount = random.Pick(kRates);
  } else {
    op.kind = OpKind::kKitContents;
    op.setting = random.Below(static_cast<int>(plan.kits.size()));
    // Uses the same line generator as a purchase, so a kit has one or two components of distinct
    // goods with 1 or 2 pieces per kit; the price has no part in it and is 0.
    AddRandomLines(random, op, goods_played, 2, [] { return 0.0; });
  }
  return op;
}

// A loss, an overflow or goods sent back to a supplier: the loss of pieces in stock, the overflow
// of any goods, the supplier's return of pieces in stock (one left behind) at the stock's average
// cost (the cell's, for goods kept by cell), paid back in cash or off what the shop owes her as far
// as it goes.
Op StockDocumentOp(RunRandom& random, const BooksModel& model, Op op, const RunMix& mix) {
  const ShopPlan& plan = TheShop();
  const int kind = random.Below(3);
  if (kind == 0) {
    op.kind = OpKind::kLoss;
    op.lines = OutgoingLines(random, model, op.warehouse, 1, mix);
  } else if (kind == 1) {
    op.kind = OpKind::kOverflow;
    const int g = random.Below(PlayedGoods(mix));
    const PlanGoods& goods = plan.goods[static_cast<std::size_t>(g)];
    op.lines.push_back({g, 1 + random.Below(goods.Rows()), 1 + random.Below(goods.Columns()),
                        static_cast<double>(1 + random.Below(3)), 0, -1});
  } else {
    op.kind = OpKind::kSupplierReturn;
    std::vector<StockedCell> cells = StockedCells(model, op.warehouse);
    // Cells with fewer than 2 pieces go first, so one piece can stay behind and the range drawn
    // below is not empty: a cell of 5 sends back 1 + Below(4), that is 1 to 4.
    std::erase_if(cells, [](const StockedCell& cell) { return cell.pieces < 2; });
    if (cells.empty()) return op;
    const StockedCell cell = random.Pick(cells);
    // For goods kept by cell the average of this cell counts, so the cell is passed along with the
    // stock. The same figure is the line's price and the measure for the debt below.
    const double average = BooksModel::Average(model.Stock(op.warehouse, cell.goods), cell.row, cell.column);
    op.lines.push_back({cell.goods, cell.row, cell.column,
                        static_cast<double>(1 + random.Below(static_cast<int>(cell.pieces) - 1)), average,
                        -1});
    if (random.Chance(50)) {
      op.customer = random.Below(static_cast<int>(plan.suppliers.size()));
      // The return goes off the debt only when the shop owes her at least its value: 3 pieces at
      // 11 need 33 owed. Otherwise it is paid back in cash. Without a supplier the customer stays
      // -1 and no debt is involved.
      op.on_account = model.Payable(op.customer) >= ModelCents(op.lines[0].quantity * average);
    }
  }
  return op;
}

// A card opened or topped up, a kit sold or brought back: `extra` is the roll past the plain kinds.
void RandomCardOrKitOp(RunRandom& random, const BooksModel& model, const std::vector<int>& kit_sales,
                       const RunMix& mix, int extra, Op& op) {
  const ShopPlan& plan = TheShop();
  // RandomOp places the ten card rolls before the kit rolls. Without cards there are no such ten,
  // and `extra` then counts from 0 for kits, which is why the flag is tested together with the
  // number.
  if (mix.cards && extra < 10) {
    op.customer = random.Below(static_cast<int>(plan.customers.size()));
    // The model's present state picks the kind: a customer without a card can only open one, and
    // one who has it tops it up.
    op.kind = model.HasCard(op.customer) ? OpKind::kTopUp : OpKind::kOpenCard;
    static const std::vector<double> kPaidIn = {100, 200, 58.8, 30};
    op.amount = random.Pick(kPaidIn);
    return;
  }
  if (mix.returns && mix.kit_returns && !kit_sales.empty() && random.Chance(35)) {
    if (mix.matched_returns) return MatchedKitReturnOp(random, model, mix, op);
    op.kind = OpKind::kKitReturn;
    op.sale = random.Pick(kit_sales);
    // kit_sales holds the ids of kit sales already applied to this model, so the lookup finds a
    // record, and the pointer is used without a check.
    const SaleRecord* sale = model.Sale(op.sale);
    const double left = sale->kits - sale->kits_returned;
    // All kits of this sale are back already. The step leaves without lines and GenerateOps draws
    // another.
    if (left < 1e-7) return;
    op.warehouse = sale->warehouse;
    op.customer = sale->customer;
    op.lines.push_back({sale->kit, 1, 1, random.Chance(50) ? left : 1, sale->kit_price, -1});
    return;
  }
  op.kind = OpKind::kKitSale;
  const int kit = random.Below(static_cast<int>(plan.kits.size()));
  // As many kits as every component's cell holds (one piece of each left without whole cells).
  double most = 1e9;
  // The components are read from the model's current terms and not from the plan, because a
  // kKitContents step may have changed the kit since the run began.
  for (const PlanKitPart& part : model.Terms().kits[static_cast<std::size_t>(kit)]) {
    const ModelStock& stock = model.Stock(op.warehouse, part.goods);
    const auto cell = stock.pieces.find({part.row, part.column});
    // A cell without an entry counts as 0 pieces. With 5 pieces in the cell and 2 per kit, two
    // kits can be made with or without empties; with 4 pieces it is two with empties and one
    // without, as 3 / 2 rounds down. The scarcest component sets the number.
    const double pieces = cell == stock.pieces.end() ? 0 : cell->second - (mix.empties ? 0 : 1);
    most = std::min(most, std::floor(pieces / part.per_kit + 1e-7));
  }
  if (most < 1) return;
  static const std::vector<double> kKitPrices = {88, 99.9, 120, 66.6};
  // Now and then all kits the stock allows are sold, which empties a component's cell; otherwise 1
  // to 3, fewer if the stock holds fewer.
  const double kits =
      mix.empties && random.Chance(30) ? most : 1 + random.Below(static_cast<int>(std::min(most, 3.0)));
  op.lines.push_back({kit, 1, 1, kits, random.Pick(kKitPrices), -1});
  if (random.Chance(50)) {
    op.customer = random.Below(static_cast<int>(plan.customers.size()));
    op.on_account = random.Chance(50);
    if (mix.cards) PayWithCardAndPoints(random, model, op);
  }
}

// Checkout's 修改折扣 (where the 价格策略 lets it be typed, and no card money or points pay), 运费
// and 免单 of part or all of what is left to pay after `deposit`.
void CheckoutExtras(RunRandom& random, const BooksModel& model, Op& op, double deposit) {
  static const std::vector<double> kDiscounts = {0.9, 0.85, 0.75, 0.95};
  static const std::vector<double> kFreights = {5, 10, 12.5};
  static const std::vector<double> kGifts = {0.5, 1, 3.8};
  // Card and points must have been drawn before this, since a typed discount is left out when
  // either pays. The tests stand before Chance, so a sale that cannot have a discount spends no
  // draw on it.
  if (op.card <= 0 && op.points <= 0 && model.Strategy() == "3" && random.Chance(30))
    op.discount = random.Pick(kDiscounts);
  if (random.Chance(30)) op.freight = random.Pick(kFreights);
  // Builds up what is left to pay, starting below zero when a deposit or card money comes off. Two
  // pieces at 29.9 with discount 0.9 are 53.82; with freight 5 and a deposit of 50 that gives 5 -
  // 50 + 53.82 = 8.82.
  double left = ModelCents(op.freight - deposit - op.card - op.points);
  for (const OpLine& line : op.lines)
    left = ModelCents(left + ModelCents(op.discount * ModelCents(line.quantity * line.price)));
  // Nothing is given when nothing is left to pay. Otherwise one gift in five covers the whole
  // rest, and the others are capped by it, so the gift does not turn the amount due negative.
  if (left > 0 && random.Chance(25)) op.gift = random.Chance(20) ? left : std::min(left, random.Pick(kGifts));
}

// An order in force executed at 结账: goods of the warehouse to its customer, worth at least its
// deposit, on account or in cash.
void ExecuteOrderOp(RunRandom& random, const BooksModel& model, const std::vector<int>& orders,
                    const RunMix& mix, Op& op) {
  std::vector<int> live;
  for (const int id : orders)
    if (!model.Order(id)->deleted) live.push_back(id);
  // The kind has not been set yet, so the step keeps the default of Op, kNextDay. Without an order
  // in force, this branch of RandomOp therefore moves the shop on to the next day.
  if (live.empty()) return;
  op.kind = OpKind::kExecuteOrder;
  op.sale = random.Pick(live);
  const BooksModel::OrderDeposit& order = *model.Order(op.sale);
  op.customer = order.customer;
  op.lines = OutgoingLines(random, model, op.warehouse, 2, mix);
  if (op.lines.empty()) return;
  double amount = 0;
  for (const OpLine& line : op.lines) amount = ModelCents(amount + ModelCents(line.quantity * line.price));
  // Raises the first line's price until the goods cover the deposit. With a deposit of 100 and 3
  // pieces at 18, the 54 are 46 short, and the price becomes 18 + 15.33 + 1 = 34.33, which makes
  // 102.99. The extra 1 a piece outweighs what rounding to cents can take away.
  if (amount < order.amount)
    op.lines[0].price = ModelCents(op.lines[0].price + (order.amount - amount) / op.lines[0].quantity + 1);
  op.on_account = random.Chance(50);
  op.staff = mix.staff && random.Chance(40);
  CheckoutExtras(random, model, op, order.amount);
}

// Goods deleted in 商品录入 (most often the last played, which no kit holds), or added again once
// deleted.
Op GoodsCodeOp(RunRandom& random, const BooksModel& model, int goods_played, Op op) {
  op.setting = random.Chance(60) ? goods_played - 1 : random.Below(goods_played);
  // The model's state decides between the two kinds, so a goods item that is gone is offered for
  // adding again and one that is there for deleting. Whether the step may go ahead is left to
  // Applicable.
  op.kind = model.GoodsDeleted(op.setting) ? OpKind::kAddGoods : OpKind::kDeleteGoods;
  return op;
}

// 清理单据纪录 of an earlier range of days, held to its first day's year.
Op ClearingOp(RunRandom& random, const BooksModel& model, Op op) {
  op.kind = OpKind::kClearRecords;
  // On the first day there is no earlier day to clear. The -1 stays as the mark of a missing
  // range, and as this kind has no lines to be missing, it is Applicable that has to judge the
  // step.
  op.other = -1;
  if (model.Day() < 1) return op;
  // On day 5, Below(5) gives a first day of 0 to 4; with 2 drawn, the last day is 2 + Below(3), so
  // 2 to 4. Both ends lie before today.
  op.other = random.Below(model.Day());
  int last = op.other + random.Below(model.Day() - op.other);
  // The last day is moved back until it is in the same calendar year as the first. The loop ends
  // at the first day at the latest, where both years are equal.
  const rt::DateTime first_day = RunFirstDay().DatePart();
  while (first_day.AddDays(last).Year() != first_day.AddDays(op.other).Year()) --last;
  op.amount = last;
  return op;
}

// A customer deleted, or another added in a deleted one's place, under her name or one of its own.
Op NewCustomerOp(RunRandom& random, const BooksModel& model, Op op) {
  const ShopPlan& plan = TheShop();
  std::vector<int> deleted;
  for (int c = 0; c < static_cast<int>(plan.customers.size()); ++c)
    if (model.PartyDeleted(0, c)) deleted.push_back(c);
  // Seven times in ten a gap among the customers is filled when there is one; otherwise another
  // deletion is tried. This keeps both kinds coming without emptying the list of customers for
  // long.
  if (!deleted.empty() && random.Chance(70)) {
    op.kind = OpKind::kAddCustomer;
    op.customer = random.Pick(deleted);
    op.setting = random.Chance(50) ? 1 : 0;
    return op;
  }
  op.kind = OpKind::kDeleteParty;
  op.other = 0;
  op.customer = random.Below(static_cast<int>(plan.customers.size()));
  return op;
}

// Makes one candidate step from the model's present state. The result may have no lines or break a
// rule of the books; GenerateOps discards those and asks again. The lists hold the ids of steps
// already kept, so a return or a change of an order names something that happened.
Op RandomOp(RunRandom& random, const BooksModel& model, const std::vector<int>& sales,
            const std::vector<int>& orders, const std::vector<int>& kit_sales, const RunMix& mix) {
  const ShopPlan& plan = TheShop();
  const int warehouses = static_cast<int>(plan.warehouses.size());
  const int cashiers = static_cast<int>(plan.cashiers.size());
  Op op;
  op.warehouse = random.Below(warehouses);
  op.cashier = random.Below(cashiers);
  // The rarer kinds are tried first, each behind its flag of the mix. The flag stands before
  // Chance, so a kind that is switched off spends no draw and the runs of older mixes stay as they
  // were. New kinds should keep that form.
  if (mix.matched_returns && random.Chance(4)) return TermsOp(random, model, PlayedGoods(mix), op);
  if (mix.stock_docs && random.Chance(6)) return StockDocumentOp(random, model, op, mix);
  if (mix.goods_codes && random.Chance(3)) return GoodsCodeOp(random, model, PlayedGoods(mix), op);
  if (mix.matched_returns && mix.clearing && random.Chance(3)) return ClearingOp(random, model, op);
  if (mix.matched_returns && mix.new_customer && random.Chance(3)) return NewCustomerOp(random, model, op);
  if (mix.matched_returns && mix.levels && random.Chance(3)) {
    op.kind = OpKind::kCustomerLevel;
    op.customer = random.Below(static_cast<int>(TheShop().customers.size()));
    // Levels are 0 and 1, so this asks for the other one.
    op.setting = 1 - model.Level(op.customer);
    return op;
  }
  if (mix.checkout && mix.orders && random.Chance(5)) {
    ExecuteOrderOp(random, model, orders, mix, op);
    return op;
  }
  // The roll is laid out in bands: 0 to 99 plain steps, 100 to 111 orders if the mix has them,
  // then 10 for cards, 8 for kits and 10 for the books. With everything on there are 140 rolls:
  // cards from 112, kits from 122, books from 130. A band that is off takes no room, and later
  // bands move down.
  const int plain = mix.orders ? 112 : 100;
  const int cards_or_kits = (mix.cards ? 10 : 0) + (mix.kits ? 8 : 0);
  const int roll = random.Below(plain + cards_or_kits + (mix.books ? 10 : 0));
  if (roll >= plain + cards_or_kits) return BooksOp(random, model, op, mix);
  // What is passed on is the place within the cards and kits band, counted from 0.
  if (roll >= plain) {
    RandomCardOrKitOp(random, model, kit_sales, mix, roll - plain, op);
    return op;
  }
  if (roll >= 100) {
    // A second roll over 120 splits the order band: 10 rename a warehouse, 35 take an order, 30
    // hand over the till, 25 delete an order and 20 change a deposit.
    const int kind = random.Below(120);
    if (kind >= 100) {
      // An order's deposit raised, lowered or given back whole by whoever is at the till.
      op.kind = OpKind::kChangeDeposit;
      std::vector<int> live;
      for (const int id : orders)
        if (!model.Order(id)->deleted) live.push_back(id);
      // Without an order in force `sale` stays -1, and Applicable has to judge the step. The
      // deletion of an order below leaves it at -1 in the same case.
      if (live.empty()) return op;
      op.sale = random.Pick(live);
      // The 0 stands for a deposit given back whole; the others lie above and below the deposits
      // taken for new orders, so the change goes in both directions.
      static const std::vector<double> kDeposits = {0, 30, 120, 200};
      op.amount = random.Pick(kDeposits);
      return op;
    }
    if (kind < 10) {
      op.kind = OpKind::kRenameWarehouse;
    } else if (kind < 45) {
      op.kind = OpKind::kOrder;
      op.customer = random.Below(static_cast<int>(plan.customers.size()));
      static const std::vector<double> kDeposits = {50, 100, 150, 88.8};
      op.amount = random.Pick(kDeposits);
    } else if (kind < 75) {
      op.kind = OpKind::kHandover;
      // Adds 1 to cashiers - 1 and wraps around, so nobody hands over to himself: with three
      // cashiers and cashier 2 the results are 0 and 1. This needs at least two cashiers, and the
      // transfer below needs two warehouses for the same reason.
      op.other = (op.cashier + 1 + random.Below(cashiers - 1)) % cashiers;
    } else {
      op.kind = OpKind::kDeleteOrder;
      std::vector<int> live;
      for (const int id : orders)
        if (!model.Order(id)->deleted) live.push_back(id);
      if (!live.empty()) op.sale = random.Pick(live);
    }
    return op;
  }
  // Of the 100 plain rolls, 28 purchase, 35 sell, 14 bring back, 14 transfer, 6 pass to the next
  // day and 3 save a price strategy.
  if (roll < 28) {
    op.kind = OpKind::kPurchase;
    // Without mix.costs every purchase is at 10, so the average cost stays even and no draw is
    // spent on prices.
    AddRandomLines(random, op, PlayedGoods(mix), 5,
                   [&] { return mix.costs ? random.Pick(kBuyingPrices) : 10; });
    // From a supplier, paid in cash or on account.
    if (mix.books && random.Chance(30)) {
      op.customer = random.Below(static_cast<int>(plan.suppliers.size()));
      op.on_account = random.Chance(50);
    }
  } else if (roll < 63) {
    op.kind = OpKind::kSale;
    // The lines come first because the card, the points and the checkout extras are worked out
    // from their amount. The card and points must in turn be set before CheckoutExtras, which
    // subtracts them.
    op.lines = OutgoingLines(random, model, op.warehouse, 2, mix);
    if (random.Chance(50)) {
      op.customer = random.Below(static_cast<int>(plan.customers.size()));
      op.on_account = random.Chance(60);
    }
    op.staff = mix.staff && random.Chance(60);
    if (mix.cards) PayWithCardAndPoints(random, model, op);
    if (mix.checkout) CheckoutExtras(random, model, op, 0);
  } else if (roll < 77) {
    op.kind = OpKind::kReturn;
    // Nothing can come back yet, or the mix has no returns. The step has no lines and is dropped,
    // so the roll costs a try but no place in the run.
    if (sales.empty() || !mix.returns) return op;
    if (mix.matched_returns) {
      MatchedReturnOp(random, model, PlayedGoods(mix), mix, op);
      return op;
    }
    op.sale = random.Pick(sales);
    const SaleRecord* sale = model.Sale(op.sale);
    op.warehouse = sale->warehouse;
    op.customer = sale->customer;
    op.staff = sale->staff;
    for (int l = 0; l < static_cast<int>(sale->lines.size()); ++l) {
      const SoldLine& sold = sale->lines[static_cast<std::size_t>(l)];
      const double left = sold.line.quantity - sold.returned;
      // Passes over a line that is back already, and tosses a coin for each line after the first
      // one taken. A line without pieces left is dismissed before the coin, so it spends no draw.
      if (left < 1e-7 || (!op.lines.empty() && random.Chance(50))) continue;
      // A user brings back what was bought last: goods bought again since are of the later sale.
      if (model.ReturnedSale(sale->warehouse, sale->customer, sold.line.goods, sold.line.row,
                             sold.line.column) != op.sale)
        continue;
      OpLine line = sold.line;
      // Keeps the line's place within its sale. WithoutLine relies on it to keep returns in step
      // when a line of the sale is cut.
      line.sale_line = l;
      line.quantity = random.Chance(50) ? left : 1;
      op.lines.push_back(line);
    }
  } else if (roll < 91) {
    op.kind = OpKind::kTransfer;
    op.other = (op.warehouse + 1 + random.Below(warehouses - 1)) % warehouses;
    op.lines = OutgoingLines(random, model, op.warehouse, 1, mix);
  } else if (roll < 97 || !mix.staff) {
    op.kind = OpKind::kNextDay;
  } else {
    // Reached only with mix.staff; without it these three rolls also move on to the next day.
    op.kind = OpKind::kStrategy;
    op.setting = 1 + random.Below(3);
  }
  return op;
}

// A tenth of a cent is the tolerance for money: the noise of adding doubles passes, while a
// difference of one cent fails.
bool MoneyDiffers(double a, double b) { return std::abs(a - b) > 0.001; }

// Rounds to cents for messages only. Two values that fail MoneyDiffers by less than a cent can
// print alike: 10.004 and 10 both show as 10.
std::string Figure(double value) { return rt::NumberToText(std::round(value * 100) / 100); }

// Rows and columns count from 1, hence the - 1. The cell must lie within the goods' colours and
// sizes, so the places of the 合计 row and column cannot be named here.
std::string GoodsCellName(const PlanGoods& goods, int row, int column) {
  if (!goods.Matrix()) return goods.name;
  return goods.name + " " + goods.colours[static_cast<std::size_t>(row - 1)] + "/" +
         goods.sizes[static_cast<std::size_t>(column - 1)];
}

// An account's debit and credit sums as a failure shows them; "无" for none.
std::string SideSums(const std::map<std::string, std::pair<double, double>>& rows,
                     const std::string& account) {
  const auto found = rows.find(account);
  return found == rows.end() ? std::string("无")
                             : "借 " + Figure(found->second.first) + " 贷 " + Figure(found->second.second);
}

// Parties and warehouses kept as the model keeps them, under its names, and the last 科目汇总表
// equal to the sums of its month's voucher lines per account.
std::optional<RunFailure> CheckPartiesAndSummary(const BooksModel& model, const StoredFigures& stored) {
  const ShopPlan& plan = TheShop();
  for (int kind = 0; kind < 2; ++kind) {
    const int count = static_cast<int>((kind == 0 ? plan.customers : plan.suppliers).size());
    for (int p = 0; p < count; ++p) {
      const auto found = stored.party_names.find({kind, p});
      // A party missing from the store and one deleted in the model are both turned into the same
      // text, so one comparison covers a wrong name as well as a party that is there on one side
      // only.
      const std::string held = found == stored.party_names.end() ? "（已删除）" : found->second;
      const std::string want = model.PartyDeleted(kind, p) ? "（已删除）" : model.PartyName(kind, p);
      if (held != want)
        return RunFailure{0, "单位",
                          std::string(kind == 0 ? "客户 " : "供应商 ") + model.PartyName(kind, p) +
                              "：程序 " + held + "，模型 " + want};
    }
  }
  // Equality means disagreement here: the store has the warehouse while the model has deleted it,
  // or the other way round.
  for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w)
    if (stored.warehouses.contains(w) == model.WarehouseDeleted(w))
      return RunFailure{0, "仓库",
                        model.WarehouseName(w) + "：程序" +
                            (stored.warehouses.contains(w) ? "仍有" : "已删除") + "，模型" +
                            (model.WarehouseDeleted(w) ? "已删除" : "仍有")};
  // Two comparisons in a chain: the amount kept with the supplier against the model, then the
  // ledger detail against that amount. What the shop owes is a credit, so the balance is negative
  // and its sign is turned: 120 owed stands as -120 in the account.
  for (int s = 0; s < static_cast<int>(plan.suppliers.size()); ++s) {
    const auto found = stored.supplier_credit.find(s);
    const double owed = found == stored.supplier_credit.end() ? 0 : found->second;
    const std::string name = model.PartyName(1, s);
    if (MoneyDiffers(owed, model.Payable(s)))
      return RunFailure{0, "应付账款",
                        name + " 挂账金额：程序 " + Figure(owed) + "，模型 " + Figure(model.Payable(s))};
    const auto detail = stored.accounts.find("应付账款\\" + name);
    const double books = detail == stored.accounts.end() ? 0 : -detail->second;
    if (MoneyDiffers(books, owed))
      return RunFailure{0, "应付账款",
                        "应付账款\\" + name + "：账上 " + Figure(books) + "，挂账金额 " + Figure(owed)};
  }
  if (model.CarriedYear() != stored.carried_year)
    return RunFailure{0, "年末结转",
                      "结转年度：程序 " + std::to_string(stored.carried_year) + "，模型 " +
                          std::to_string(model.CarriedYear())};
  // Keys with a backslash are details under a general account. Adding them as well would count
  // their money twice, so only the general rows have to balance.
  double carried_balance = 0;  // the general rows' debits less credits
  for (const auto& [key, balance] : stored.carried)
    if (key.find('\\') == std::string::npos) carried_balance += balance;
  if (MoneyDiffers(carried_balance, 0))
    return RunFailure{0, "年末结转", "结转余额借贷不平：差 " + Figure(carried_balance)};
  // Goes over the model's accounts and takes a missing stored one as 0. An account that only the
  // store has is not met here; if it is a general one, it still counts in the balance above.
  for (const auto& [key, balance] : model.Carried()) {
    const auto found = stored.carried.find(key);
    const double held = found == stored.carried.end() ? 0 : found->second;
    if (MoneyDiffers(held, balance))
      return RunFailure{0, "年末结转",
                        std::to_string(model.CarriedYear()) + "年结转 " + key + "：程序 " + Figure(held) +
                            "，模型 " + Figure(balance)};
  }
  // The summary against the model's own vouchers of the month since the last: whether one was made,
  // and each general account's debits and credits.
  const BooksModel::SummarySums& expected = model.LastSummary();
  if (expected.made != stored.summary.made)
    return RunFailure{0, "科目汇总表",
                      std::string("汇总表：程序") + (stored.summary.made ? "有" : "没有") + "，模型" +
                          (expected.made ? "有" : "没有") + "本月未汇总的凭证"};
  // Holds the differences over the accounts of both sides. The map makes a zero entry for an
  // account it meets for the first time, so one that appears only in the model ends up with minus
  // its sums and fails like one that appears only in the program.
  std::map<std::string, std::pair<double, double>> modelled;  // account → (program − model) per side
  for (const auto& [account, sums] : stored.summary.rows) modelled[account] = sums;
  for (const auto& [account, sums] : expected.rows) {
    modelled[account].first -= sums.first;
    modelled[account].second -= sums.second;
  }
  for (const auto& [account, difference] : modelled)
    if (MoneyDiffers(difference.first, 0) || MoneyDiffers(difference.second, 0)) {
      return RunFailure{0, "科目汇总表",
                        account + "：汇总表 " + SideSums(stored.summary.rows, account) + "，模型的凭证 " +
                            SideSums(expected.rows, account)};
    }
  // Without a summary there is nothing to set against the voucher lines, and this absence has just
  // been found to agree with the model.
  if (!stored.summary.made) return std::nullopt;
  // The second comparison uses the program's own figures on both sides: the saved summary less the
  // month's voucher lines. It can fail where the program is at odds with itself, whatever the
  // model holds.
  std::map<std::string, std::pair<double, double>> both;  // account → (summary − lines) per side
  for (const auto& [account, sums] : stored.summary.lines)
    if (MoneyDiffers(sums.first, 0) || MoneyDiffers(sums.second, 0))
      both[account] = {-sums.first, -sums.second};
  for (const auto& [account, sums] : stored.summary.rows) {
    both[account].first += sums.first;
    both[account].second += sums.second;
  }
  for (const auto& [account, difference] : both)
    if (MoneyDiffers(difference.first, 0) || MoneyDiffers(difference.second, 0)) {
      return RunFailure{0, "科目汇总表",
                        account + "：汇总表 " + SideSums(stored.summary.rows, account) + "，当月凭证 " +
                            SideSums(stored.summary.lines, account)};
    }
  return std::nullopt;
}

// The value of each cell of goods kept by cell in one warehouse is the model's, and 0 where the
// cell holds no pieces.
std::optional<RunFailure> CheckCellValues(const std::string& house, const PlanGoods& goods,
                                          const ModelStock& expected, const StoredStock& held) {
  for (int r = 1; r <= goods.Rows(); ++r)
    for (int c = 1; c <= goods.Columns(); ++c) {
      const auto h = held.cell_values.find({r, c});
      const auto p = held.pieces.find({r, c});
      const double have = h == held.cell_values.end() ? 0 : h->second;
      const double pieces = p == held.pieces.end() ? 0 : p->second;
      // Comes before the comparison with the model so that money left on an empty cell is reported
      // as just that. A cell missing from the stored maps counts as 0 in both pieces and value.
      if (std::abs(pieces) <= 1e-7 && MoneyDiffers(have, 0))
        return RunFailure{0, "库存金额",
                          house + " " + GoodsCellName(goods, r, c) + "：0件，金额 " + Figure(have)};
      if (MoneyDiffers(have, expected.ValueAt(r, c)))
        return RunFailure{0, "库存金额",
                          house + " " + GoodsCellName(goods, r, c) + "：程序 " + Figure(have) + "，模型 " +
                              Figure(expected.ValueAt(r, c))};
    }
  return std::nullopt;
}

// Each row and column 合计 of a stored value text of goods kept by cell (`what` names it) is the
// sum of its cells, and its last cell the sum of them all.
std::optional<RunFailure> CheckMatrixSums(const std::string& what, const PlanGoods& goods,
                                          const std::map<std::pair<int, int>, double>& cells) {
  // The sums lie one past the cells: for 2 colours and 3 sizes the row sums are at (r, 4), the
  // column sums at (3, c) and the total at (3, 4). Places without an entry read as 0.
  const auto at = [&](int r, int c) {
    const auto found = cells.find({r, c});
    return found == cells.end() ? 0.0 : found->second;
  };
  const int rows = goods.Rows(), columns = goods.Columns();
  double all = 0;
  for (int r = 1; r <= rows; ++r) {
    double sum = 0;
    for (int c = 1; c <= columns; ++c) sum += at(r, c);
    all += sum;
    if (MoneyDiffers(at(r, columns + 1), sum))
      return RunFailure{0, "合计",
                        what + " " + goods.colours[static_cast<std::size_t>(r - 1)] + " 行合计：程序 " +
                            Figure(at(r, columns + 1)) + "，各格之和 " + Figure(sum)};
  }
  for (int c = 1; c <= columns; ++c) {
    double sum = 0;
    for (int r = 1; r <= rows; ++r) sum += at(r, c);
    if (MoneyDiffers(at(rows + 1, c), sum))
      return RunFailure{0, "合计",
                        what + " " + goods.sizes[static_cast<std::size_t>(c - 1)] + " 列合计：程序 " +
                            Figure(at(rows + 1, c)) + "，各格之和 " + Figure(sum)};
  }
  // The total is held against the sum of the single cells, not against the stored row or column
  // sums, so it does not lean on other stored sums.
  if (MoneyDiffers(at(rows + 1, columns + 1), all))
    return RunFailure{
        0, "合计", what + " 总合计：程序 " + Figure(at(rows + 1, columns + 1)) + "，各格之和 " + Figure(all)};
  return std::nullopt;
}

// Goods kept by cell: each warehouse's value text and 合计金额 sum as their cells do, and each cell
// of 合计金额 is the model's values of the cell over the warehouses.
std::optional<RunFailure> CheckCellTotals(const BooksModel& model, const StoredFigures& stored, int g) {
  const ShopPlan& plan = TheShop();
  const PlanGoods& goods = plan.goods[static_cast<std::size_t>(g)];
  for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w) {
    const auto found = stored.stock.find({w, g});
    // A warehouse without a stock record for the goods has no sums to add up; whether it should
    // have had stock is seen by CheckBooks, which takes a missing record as zero.
    if (found == stored.stock.end()) continue;
    if (std::optional<RunFailure> failed = CheckMatrixSums(
            model.WarehouseName(w) + " " + goods.name + " 库存金额", goods, found->second.cell_values))
      return failed;
  }
  const auto found = stored.total_cell_values.find(g);
  // An empty map stands in for missing totals, so they are checked as zeros and fail if the model
  // has value there. `totals` is a reference to one of the two maps, so `none` has to live as long
  // as it does.
  const std::map<std::pair<int, int>, double> none;
  const std::map<std::pair<int, int>, double>& totals =
      found == stored.total_cell_values.end() ? none : found->second;
  if (std::optional<RunFailure> failed = CheckMatrixSums(goods.name + " 合计金额", goods, totals))
    return failed;
  for (int r = 1; r <= goods.Rows(); ++r)
    for (int c = 1; c <= goods.Columns(); ++c) {
      double want = 0;
      for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w)
        want += model.Stock(w, g).ValueAt(r, c);
      const auto held = totals.find({r, c});
      const double have = held == totals.end() ? 0 : held->second;
      if (MoneyDiffers(have, want))
        return RunFailure{
            0, "合计",
            GoodsCellName(goods, r, c) + " 合计金额：程序 " + Figure(have) + "，模型 " + Figure(want)};
    }
  return std::nullopt;
}

// Each goods item's 合计数量 and 合计金额 are the sums over the warehouses (the model's pieces and
// value), and each warehouse's matrix 合计 cell the sum of its cells.
std::optional<RunFailure> CheckTotals(const BooksModel& model, const StoredFigures& stored) {
  const ShopPlan& plan = TheShop();
  for (int g = 0; g < static_cast<int>(plan.goods.size()); ++g) {
    const PlanGoods& goods = plan.goods[static_cast<std::size_t>(g)];
    double pieces = 0, value = 0;
    for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w) {
      const ModelStock& expected = model.Stock(w, g);
      pieces += expected.Pieces();
      value += expected.value;
      const auto found = stored.stock.find({w, g});
      // Only warehouses with a stored record are checked here, while the sums over all warehouses
      // take in the model's figures for each one.
      if (found != stored.stock.end() && std::abs(found->second.pieces_total - expected.Pieces()) > 1e-7)
        return RunFailure{0, "合计",
                          model.WarehouseName(w) + " " + goods.name + " 合计：程序 " +
                              Figure(found->second.pieces_total) + "件，模型 " + Figure(expected.Pieces()) +
                              "件"};
    }
    const auto found = stored.goods_totals.find(g);
    const std::pair<double, double> held =
        found == stored.goods_totals.end() ? std::pair{0.0, 0.0} : found->second;
    if (std::abs(held.first - pieces) > 1e-7)
      return RunFailure{0, "合计",
                        goods.name + " 合计数量：程序 " + Figure(held.first) + "，模型 " + Figure(pieces)};
    if (MoneyDiffers(held.second, value))
      return RunFailure{0, "合计",
                        goods.name + " 合计金额：程序 " + Figure(held.second) + "，模型 " + Figure(value)};
    if (goods.ValuePerCell())
      if (std::optional<RunFailure> failed = CheckCellTotals(model, stored, g)) return failed;
  }
  return std::nullopt;
}

// Of each party's stored sales and return lines of a goods item: the returns never bring back
// more than was sold, and once all is back their cost and commission net to nothing; a customer
// with everything back holds no points. The program's own lines are summed, so no rule matching
// returns to sales can make a return that takes back other than its sales booked hold.
std::optional<RunFailure> CheckNetToNothing(const BooksModel& model, const StoredFigures& stored) {
  const ShopPlan& plan = TheShop();
  struct Net {
    double sold = 0, back = 0, cost = 0, commission = 0;
  };
  // (customer, goods, cell): goods kept by cell net per cell ("颜色/尺码"), as their value is kept.
  std::map<std::tuple<int, int, std::string>, Net> nets;
  // Adds up the program's own lines per customer and goods, without asking the model how returns
  // were matched. Type 4 is a return and everything else counts as a sale.
  for (const StoredFigures::SalesLine& line : stored.sales_lines) {
    const int customer = model.CustomerOfName(line.party);
    int goods = -1;
    for (std::size_t g = 0; g < plan.goods.size(); ++g)
      if (plan.goods[g].code == line.goods) goods = static_cast<int>(g);
    // The customer is -1 for a walk-in; a smaller number or a goods code that is not in the plan
    // cannot be placed, and the line is left out of the netting.
    if (customer < -1 || goods < 0) continue;
    const bool per_cell = plan.goods[static_cast<std::size_t>(goods)].ValuePerCell();
    Net& net = nets[{customer, goods, per_cell ? line.colour + "/" + line.size : std::string()}];
    const double sign = line.type == 4 ? -1 : 1;
    (line.type == 4 ? net.back : net.sold) += std::abs(line.quantity);
    // The cost takes its sign from the type alone, whatever sign is stored, while the commission
    // keeps its stored sign and is turned for returns. A sale at cost 30 and its full return at 30
    // give 0.
    net.cost += sign * std::abs(line.cost);
    net.commission += sign * line.commission;
  }
  std::map<int, bool> all_back;  // customer → every goods item she bought is back
  for (const auto& [key, net] : nets) {
    const auto& [customer, goods, cell] = key;
    const std::string who = customer < 0 ? std::string("散客") : model.PartyName(0, customer);
    const std::string item =
        plan.goods[static_cast<std::size_t>(goods)].name + (cell.empty() ? "" : " " + cell);
    const bool beyond = model.ReturnedBeyondSales(customer, goods);
    const bool back = std::abs(net.sold - net.back) <= 1e-7;
    all_back.try_emplace(customer, true);
    // One goods item that is not fully back, or of which more came back than the model can match
    // to sales, is enough to clear the mark. Her points are then not checked, because no plain
    // figure for them follows from this.
    all_back[customer] = all_back[customer] && back && !beyond;
    if (beyond) continue;
    if (net.back > net.sold + 1e-7)
      return RunFailure{
          0, "销退相抵",
          who + " " + item + "：卖出 " + Figure(net.sold) + "件，退回 " + Figure(net.back) + "件"};
    // Cost and commission have to cancel only when all pieces are back; in between, a remainder is
    // expected.
    if (!back) continue;
    if (MoneyDiffers(net.cost, 0))
      return RunFailure{0, "销退相抵",
                        who + " " + item + " 全部退回：销售成本减退货成本 " + Figure(net.cost) + "，应为 0"};
    if (MoneyDiffers(net.commission, 0))
      return RunFailure{
          0, "销退相抵",
          who + " " + item + " 全部退回：销售提成减退货提成 " + Figure(net.commission) + "，应为 0"};
  }
  for (const auto& [customer, back] : all_back) {
    // Left out are walk-ins, customers who still keep goods and those the model reports as
    // PointsClamped. For the others each point collected must have been taken back.
    if (customer < 0 || !back || model.PointsClamped(customer)) continue;
    const auto found = stored.customer_points.find(customer);
    const double points = found == stored.customer_points.end() ? 0 : found->second;
    if (MoneyDiffers(points, 0))
      return RunFailure{0, "销退相抵",
                        model.PartyName(0, customer) + " 买的全部退回：积分 " + Figure(points) + "，应为 0"};
  }
  return std::nullopt;
}

// Each stored sales document's lines, which statistics and commission read, add up to what the
// document itself says: its header's 金额 and 提成额. A kit line stands for its parts' lines, whatever
// price was typed on it.
std::optional<RunFailure> CheckDocumentLines(const StoredFigures& stored) {
  std::map<std::string, std::pair<double, double>> lines;  // 单据号 → Σ 金额, Σ 提成金额
  for (const StoredFigures::SalesLine& line : stored.sales_lines) {
    auto& [amount, commission] = lines[line.number];
    amount += line.amount;
    commission += line.commission;
  }
  // Goes by the headers, so a document without any line is held against 0 and fails when its
  // header has an amount or a commission.
  for (const auto& [number, header] : stored.sales_documents) {
    const auto found = lines.find(number);
    const std::pair<double, double> summed = found == lines.end() ? std::pair{0.0, 0.0} : found->second;
    if (MoneyDiffers(summed.first, header.first))
      return RunFailure{
          0, "单据明细",
          number + " 明细金额合计 " + Figure(summed.first) + "，单据金额 " + Figure(header.first)};
    if (MoneyDiffers(summed.second, header.second))
      return RunFailure{
          0, "单据明细",
          number + " 明细提成合计 " + Figure(summed.second) + "，单据提成额 " + Figure(header.second)};
  }
  return std::nullopt;
}

// Checkout's 免单 and 运费 booked as the model took them (运费 owed on to the carrier: a credit of
// 其他应付款\代收运费), and each goods item kept or deleted as the model says.
std::optional<RunFailure> CheckCheckoutAndGoods(const BooksModel& model, const StoredFigures& stored) {
  const auto account = [&](const std::string& name) {
    const auto found = stored.accounts.find(name);
    return found == stored.accounts.end() ? 0.0 : found->second;
  };
  // Freight stands in two places with opposite signs: 12.5 taken gives 12.5 under 营业成本\运费 and
  // -12.5 under 其他应付款\代收运费. Both are checked, so a one-sided booking is found.
  for (const auto& [name, want] : {std::pair<std::string, double>{"营业成本\\免单", model.Gifts()},
                                   {"营业成本\\运费", model.Freight()},
                                   {"其他应付款\\代收运费", -model.Freight()}})
    if (MoneyDiffers(account(name), want))
      return RunFailure{0, "结账", name + "：账上 " + Figure(account(name)) + "，模型 " + Figure(want)};
  const ShopPlan& plan = TheShop();
  // As with the warehouses, equality is the disagreement: kept in the store but deleted in the
  // model, or gone from the store but still in the model.
  for (int g = 0; g < static_cast<int>(plan.goods.size()); ++g)
    if (stored.goods_kept.contains(g) == model.GoodsDeleted(g))
      return RunFailure{0, "商品",
                        plan.goods[static_cast<std::size_t>(g)].name + "：程序" +
                            (stored.goods_kept.contains(g) ? "仍有" : "已删除") + "，模型" +
                            (model.GoodsDeleted(g) ? "已删除" : "仍有")};
  return std::nullopt;
}

// The invariants over what the books hold; the first that fails.
std::optional<RunFailure> CheckBooks(const BooksModel& model, const StoredFigures& stored) {
  const ShopPlan& plan = TheShop();
  // The step is left at 0 in all checks and filled in by Play. The check's name is more than a
  // label: Shortest keeps a candidate only when it fails under the same name, so different faults
  // need different names.
  const auto fail = [](std::string check, std::string detail) {
    return RunFailure{0, std::move(check), std::move(detail)};
  };
  const auto account = [&](const std::string& name) {
    const auto found = stored.accounts.find(name);
    return found == stored.accounts.end() ? 0.0 : found->second;
  };
  // Pieces are compared before values, and values before the ledger, so a wrong count is reported
  // as such and not as the wrong money that follows from it.
  for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w) {
    if (model.WarehouseDeleted(w)) continue;
    const std::string house = model.WarehouseName(w);
    double house_value = 0;
    for (int g = 0; g < static_cast<int>(plan.goods.size()); ++g) {
      const PlanGoods& goods = plan.goods[static_cast<std::size_t>(g)];
      const ModelStock& expected = model.Stock(w, g);
      const auto found = stored.stock.find({w, g});
      const StoredStock held = found == stored.stock.end() ? StoredStock{} : found->second;
      for (int r = 1; r <= goods.Rows(); ++r) {
        for (int c = 0 + 1; c <= goods.Columns(); ++c) {
          const auto e = expected.pieces.find({r, c});
          const auto h = held.pieces.find({r, c});
          const double want = e == expected.pieces.end() ? 0 : e->second;
          const double have = h == held.pieces.end() ? 0 : h->second;
          if (std::abs(want - have) > 1e-7)
            return fail("库存数量", house + " " + GoodsCellName(goods, r, c) + "：程序 " + Figure(have) +
                                        "件，模型 " + Figure(want) + "件");
        }
      }
      if (goods.ValuePerCell())
        if (std::optional<RunFailure> failed = CheckCellValues(house, goods, expected, held)) return failed;
      if (std::abs(held.pieces_total) <= 1e-7 && MoneyDiffers(held.value, 0))
        return fail("库存金额", house + " " + goods.name + "：0件，金额 " + Figure(held.value));
      if (MoneyDiffers(held.value, expected.value))
        return fail("库存金额", house + " " + goods.name + "：程序 " + Figure(held.value) + "，模型 " +
                                    Figure(expected.value));
      house_value += held.value;
    }
    // The ledger is held against the stored values added up above, not the model's. Those have
    // just been found equal to the model, item by item within the tolerance.
    const double books = account("存货\\" + house);
    if (MoneyDiffers(books, house_value))
      return fail("存货明细", "存货\\" + house + "：账上 " + Figure(books) + "，库存 " + Figure(house_value));
  }
  // No value stays booked under a name no warehouse has any more.
  for (const auto& [name, value] : stored.accounts) {
    // A rename that leaves money under the old name is caught here. The names of deleted
    // warehouses still count as known, since the loop asks for the name of each warehouse in the
    // plan; accounts that are at zero are passed over.
    if (!name.starts_with("存货\\") || !MoneyDiffers(value, 0)) continue;
    bool current = false;
    for (int w = 0; w < static_cast<int>(plan.warehouses.size()); ++w)
      current = current || name == "存货\\" + model.WarehouseName(w);
    if (!current) return fail("存货明细", name + "：没有这个仓库，账上仍有 " + Figure(value));
  }
  // 营业收入 is a credit: what the sales took less what the returns paid back.
  if (MoneyDiffers(-account("营业收入"), model.Revenue()))
    return fail("营业收入",
                "营业收入：账上贷方 " + Figure(-account("营业收入")) + "，模型 " + Figure(model.Revenue()));
  if (std::optional<RunFailure> failed = CheckTotals(model, stored)) return failed;
  if (MoneyDiffers(account("营业成本\\原材料"), model.CostOfGoods()))
    return fail("营业成本", "营业成本\\原材料：账上 " + Figure(account("营业成本\\原材料")) + "，模型 " +
                                Figure(model.CostOfGoods()));
  for (int c = 0; c < static_cast<int>(plan.customers.size()); ++c) {
    const std::string name = model.PartyName(0, c);
    const auto found = stored.customer_credit.find(c);
    const double owed = found == stored.customer_credit.end() ? 0 : found->second;
    if (MoneyDiffers(owed, model.Credit(c)))
      return fail("应收账款", name + " 挂账金额：程序 " + Figure(owed) + "，模型 " + Figure(model.Credit(c)));
    // The ledger detail is looked up under the model's present name for the customer, so after a
    // rename the balance must have moved to the new name. What she owes is a debit and needs no
    // change of sign.
    if (MoneyDiffers(account("应收账款\\" + name), owed))
      return fail("应收账款", "应收账款\\" + name + "：账上 " + Figure(account("应收账款\\" + name)) +
                                  "，挂账金额 " + Figure(owed));
  }
  for (int c = 0; c < static_cast<int>(plan.customers.size()); ++c) {
    const auto found = stored.customer_points.find(c);
    const double points = found == stored.customer_points.end() ? 0 : found->second;
    if (MoneyDiffers(points, model.Points(c)))
      return fail("积分", plan.customers[static_cast<std::size_t>(c)].name + " 积分：程序 " + Figure(points) +
                              "，模型 " + Figure(model.Points(c)));
  }
  // Brings the keys of both sides together, so takings booked for a cashier or day that the other
  // side does not know appear against 0 and fail.
  std::map<std::pair<int, int>, std::pair<double, double>> takings;  // (cashier, day) → (program, model)
  for (const auto& [key, money] : stored.takings) takings[key].first = money;
  for (const auto& [key, money] : model.Takings()) takings[key].second = money;
  for (const auto& [key, money] : takings)
    if (MoneyDiffers(money.first, money.second))
      return fail("收银", (key.first < 0 ? std::string("其他收款人")
                                         : plan.cashiers[static_cast<std::size_t>(key.first)]) +
                              " " + RunFirstDay().AddDays(key.second).ToDateText() + " 收银：程序 " +
                              Figure(money.first) + "，模型 " + Figure(money.second));
  if (MoneyDiffers(account("现金"), model.Cash()))
    return fail("现金", "现金：账上 " + Figure(account("现金")) + "，模型 " + Figure(model.Cash()));
  double commission = 0;
  // Each sales line's commission, with its sign, is what the model's own rate made of it; a
  // return's line is its rate × its amount (of the sales it is of, with matched returns: their
  // lines' commission, summed below).
  const std::vector<std::pair<int, double>> booked = model.BookedCommissions();
  // Counts the sales lines met and serves as the index into `booked`, so the stored lines must
  // come in the order in which the model booked its commissions.
  std::size_t sold_lines = 0;
  std::map<std::string, double> by_person;  // 提成人 → sales less returns
  for (const StoredFigures::SalesLine& line : stored.sales_lines) {
    if (line.type != 4) {
      // A sales line beyond the model's list gets goods -1, which fails right below. The count
      // goes up before that test, so the message numbers the lines from 1.
      const std::pair<int, double> want =
          sold_lines < booked.size() ? booked[sold_lines] : std::pair<int, double>{-1, 0};
      ++sold_lines;
      if (want.first < 0 || plan.goods[static_cast<std::size_t>(want.first)].code != line.goods ||
          MoneyDiffers(line.commission, want.second))
        return fail("提成", line.number + " " + line.goods + "：提成金额 " + Figure(line.commission) +
                                "，模型 " + Figure(want.second) + "（第" + std::to_string(sold_lines) +
                                "个销售行）");
    }
    // A return's line takes back, with its sign, from the person whose sale booked it.
    by_person[line.staff] += line.type == 4 ? -line.commission : line.commission;
    // The commission of a matched return comes from the sales it takes back, which may have had
    // other rates, so it is not held against the rate and amount on its own line.
    if (line.type == 4 && model.MatchedReturns()) {
      commission -= line.commission;
      continue;
    }
    const double rated = BooksModel::LineCommission(line.rate, line.amount);
    // Magnitudes are compared, because the sign of a return's line may stand in either of the two
    // figures.
    if (MoneyDiffers(std::abs(line.commission), std::abs(rated)))
      return fail("提成", line.number + " " + line.goods + "：提成比例 " + rt::NumberToText(line.rate) +
                              "，金额 " + Figure(line.amount) + "，提成金额 " + Figure(line.commission) +
                              "，应为 " + Figure(rated));
    commission += line.type == 4 ? -std::abs(line.commission) : line.commission;
  }
  // The loop finds surplus or wrong lines; this finds lines the model booked and the program
  // lacks.
  if (sold_lines != booked.size())
    return fail("提成", "销售行：程序 " + std::to_string(sold_lines) + " 行，模型 " +
                            std::to_string(booked.size()) + " 行");
  if (MoneyDiffers(commission, model.Commission()))
    return fail("提成",
                "销售提成减退货提成：程序 " + Figure(commission) + "，模型 " + Figure(model.Commission()));
  // Only the sales' 经手人 earns commission; whoever takes a return back nets nothing of it.
  if (model.MatchedReturns()) {
    for (const auto& [person, net] : by_person) {
      const double want = person == kSalesStaff ? model.Commission() : 0;
      if (MoneyDiffers(net, want))
        return fail("提成", "提成人“" + person + "”销售提成减退货提成：程序 " + Figure(net) + "，模型 " +
                                Figure(want));
    }
  }
  if (std::optional<RunFailure> failed = CheckPartiesAndSummary(model, stored)) return failed;
  if (std::optional<RunFailure> failed = CheckCheckoutAndGoods(model, stored)) return failed;
  if (std::optional<RunFailure> failed = CheckDocumentLines(stored)) return failed;
  for (int c = 0; c < static_cast<int>(plan.customers.size()); ++c) {
    // A deleted customer is passed over, as there is no record left to hold a card amount.
    if (model.PartyDeleted(0, c)) continue;
    const std::string name = model.PartyName(0, c);
    const auto found = stored.customer_card.find(c);
    const double card = found == stored.customer_card.end() ? 0 : found->second;
    if (MoneyDiffers(card, model.Card(c)))
      return fail("储值金", name + " 储值金额：程序 " + Figure(card) + "，模型 " + Figure(model.Card(c)));
    // 储值金 is what the shop owes the card's holder: a credit balance.
    if (MoneyDiffers(-account("储值金\\" + name), card))
      return fail("储值金", "储值金\\" + name + "：账上贷方 " + Figure(-account("储值金\\" + name)) +
                                "，储值金额 " + Figure(card));
  }
  // The last check, so that a failure with a more telling cause is reported first.
  if (MoneyDiffers(stored.debit_total, stored.credit_total))
    return fail("试算平衡",
                "借方合计 " + Figure(stored.debit_total) + "，贷方合计 " + Figure(stored.credit_total));
  return std::nullopt;
}

std::string LinesText(const Op& op) {
  const ShopPlan& plan = TheShop();
  std::string text;
  for (const OpLine& line : op.lines) {
    if (!text.empty()) text += "；";
    // On kit steps `goods` is a place in the plan's kits, not its goods, so these lines must be
    // turned off here before the goods are looked up.
    if (op.kind == OpKind::kKitSale || op.kind == OpKind::kKitReturn) {
      text += plan.kits[static_cast<std::size_t>(line.goods)].name + " " + rt::NumberToText(line.quantity) +
              "套 单价" + rt::NumberToText(line.price);
      continue;
    }
    if (op.kind == OpKind::kReturn && op.sale >= 0)
      text += "第" + std::to_string(op.sale + 1) + "步第" + std::to_string(line.sale_line + 1) + "行 ";
    text += GoodsCellName(plan.goods[static_cast<std::size_t>(line.goods)], line.row, line.column) + " " +
            rt::NumberToText(line.quantity) + "件";
    if (op.kind == OpKind::kPurchase || op.kind == OpKind::kSale || op.kind == OpKind::kSupplierReturn ||
        op.kind == OpKind::kExecuteOrder || (op.kind == OpKind::kReturn && op.sale < 0))
      text += " 单价" + rt::NumberToText(line.price);
    if (op.kind == OpKind::kKitContents) text += "/套";
  }
  return text;
}

// The steps with line `l` of step `s` left out; the returns of a sale lose their lines of it (and
// go when none is left), and name its later lines by their new places.
OpList WithoutLine(const OpList& ops, std::size_t s, std::size_t l) {
  // Works on a copy, so the caller's run stays whole if the shorter one no longer fails. `op`
  // refers into that copy, so steps may be erased only after its last use.
  OpList result = ops;
  Op& op = result[s];
  op.lines.erase(op.lines.begin() + static_cast<std::ptrdiff_t>(l));
  if (op.kind != OpKind::kSale) return result;
  const int line = static_cast<int>(l);
  for (Op& later : result) {
    if (later.kind != OpKind::kReturn || later.sale != op.id) continue;
    std::erase_if(later.lines, [line](const OpLine& back) { return back.sale_line == line; });
    for (OpLine& back : later.lines)
      if (back.sale_line > line) --back.sale_line;
  }
  std::erase_if(result, [](const Op& o) { return o.kind == OpKind::kReturn && o.lines.empty(); });
  return result;
}

}  // namespace

// Gives the same run for the same seed, count and mix. The model is built with the same matching
// rule that Play needs for such a run, so `matched_returns` must agree between the mix and the
// bench.
OpList GenerateOps(std::uint64_t seed, int count, const RunMix& mix) {
  RunRandom random(seed);
  BooksModel model(TheShop(), mix.matched_returns);
  std::vector<int> sales, orders, kit_sales;
  OpList ops;
  // Allows 20 tries per wanted step, so 50 steps end after 1000 draws at the latest. A mix that
  // seldom yields a step that applies can therefore give a shorter run than asked for.
  for (int tries = 0; static_cast<int>(ops.size()) < count && tries < count * 20; ++tries) {
    Op op = RandomOp(random, model, sales, orders, kit_sales, mix);
    // The id is the step's place in the run and is set before Apply, because later steps name
    // sales and orders by it. A discarded candidate leaves the size as it was, so its id goes to
    // the next one and the ids have no gaps.
    op.id = static_cast<int>(ops.size());
    const bool lined =
        op.kind == OpKind::kPurchase || op.kind == OpKind::kSale || op.kind == OpKind::kExecuteOrder ||
        op.kind == OpKind::kReturn || op.kind == OpKind::kTransfer || op.kind == OpKind::kKitSale ||
        op.kind == OpKind::kKitReturn || op.kind == OpKind::kKitContents || op.kind == OpKind::kLoss ||
        op.kind == OpKind::kOverflow || op.kind == OpKind::kSupplierReturn;
    if ((lined && op.lines.empty()) ||
        (op.kind == OpKind::kNextDay && op.id > 0 && ops.back().kind == OpKind::kNextDay && false))
      continue;
    if (!model.Applicable(op)) continue;
    // Keeps the model level with the run: the next draw sees the stock, debts and sales this step
    // leaves. Only steps that passed Applicable get here, so the id lists below name steps that
    // took place.
    model.Apply(op);
    if (op.kind == OpKind::kSale) sales.push_back(op.id);
    if (op.kind == OpKind::kOrder) orders.push_back(op.id);
    if (op.kind == OpKind::kKitSale) kit_sales.push_back(op.id);
    ops.push_back(op);
  }
  return ops;
}

BooksBench::BooksBench(const std::function<bool(const std::string& folder)>& make) {
  // The shop is made under the clock of the first day, so that its records carry the day on which
  // each run starts. The clock is released again at the end.
  rt::SetClockForTest(RunFirstDay());
  ready_ = make(folder_.path());
  // The tables must be closed before the snapshot, so that the folder is copied with no table open
  // on it. If the shop was not made, no snapshot exists, and Play returns before it could use one.
  rt::Tables().CloseAll();
  if (ready_) snapshot_ = std::make_unique<testing_support::FolderSnapshot>(folder_.path());
  rt::SetClockForTest(std::nullopt);
}

std::optional<RunFailure> BooksBench::Play(const OpList& ops, const std::function<void(int)>& progress) {
  if (!ready_) return RunFailure{0, "准备", "the shop was not made"};
  // Only a folder that has been played in needs restoring. Tables left open would still refer to
  // the old files, so they are closed first. The mark is set before the first step, so a run that
  // ends early also leaves the folder marked.
  if (dirty_) {
    rt::Tables().CloseAll();
    snapshot_->Restore();
  }
  dirty_ = true;
  rt::SetClockForTest(RunFirstDay());
  std::optional<RunFailure> failure;
  {
    // The driver and the model live inside this block, so the driver is gone before the tables are
    // closed and the clock is released below.
    ShopDriver driver(folder_.path());
    BooksModel model(TheShop(), matched_returns);
    if (!driver.Ready()) failure = RunFailure{0, "准备", "the shop's keys"};
    for (int i = 0; i < static_cast<int>(ops.size()) && !failure; ++i) {
      const Op& op = ops[static_cast<std::size_t>(i)];
      // A step that does not apply is passed over without failing. Shortest depends on this: it
      // can cut a sale and leave its return in the run, and the return then simply does not take
      // place.
      if (!model.Applicable(op)) continue;
      const std::string said = driver.Play(op);
      // The driver answers with text when the program refuses a step. As the model had found the
      // step applicable, the refusal is itself a disagreement, and the model is not moved on.
      if (!said.empty()) {
        failure = RunFailure{i, "程序拒绝", said};
        break;
      }
      model.Apply(op);
      const StoredFigures stored = driver.Read();
      failure = CheckBooks(model, stored);
      if (!failure && matched_returns) failure = CheckNetToNothing(model, stored);
      // The step is the place in the list just played, not the op's id; the two part ways once a
      // run has been shortened, and Shortest cuts by this place.
      if (failure) failure->step = i;
      if (progress) progress(i);
    }
  }
  rt::Tables().CloseAll();
  rt::SetClockForTest(std::nullopt);
  return failure;
}

OpList BooksBench::Shortest(const OpList& ops, const RunFailure& failure) {
  // The run up to the failing step, then ddmin over its complements, then single lines of the
  // steps with several, until nothing more can go: a candidate is kept when it fails the same
  // check, cut at the step it fails on.
  OpList current(ops.begin(), ops.begin() + std::min<std::size_t>(ops.size(), failure.step + 1));
  // Plays a candidate on a fresh shop and gives it back cut after its failing step, or nothing
  // when it passes or fails another check. Only the check's name is compared; the amounts in the
  // detail may change as steps go.
  const auto still_fails = [&](const OpList& candidate) -> std::optional<OpList> {
    const std::optional<RunFailure> found = Play(candidate);
    if (!found || found->check != failure.check) return std::nullopt;
    return OpList(candidate.begin(), candidate.begin() + found->step + 1);
  };
  const auto reduce_steps = [&] {
    std::size_t parts = 2;
    while (current.size() >= 2) {
      // Rounds up, so the parts cover the whole run. With 10 steps and no success, parts goes 2,
      // 4, 8, 10 and the chunks are 5, 3, 2 and 1 steps long; once single steps have all been
      // tried, the search ends.
      const std::size_t chunk = (current.size() + parts - 1) / parts;
      bool reduced = false;
      for (std::size_t start = 0; start < current.size() && !reduced; start += chunk) {
        OpList candidate(current.begin(), current.begin() + start);
        candidate.insert(candidate.end(), current.begin() + std::min(current.size(), start + chunk),
                         current.end());
        if (const std::optional<OpList> kept = still_fails(candidate)) {
          current = *kept;
          // After a cut the run is shorter, so one part fewer keeps the chunks at about the same
          // size. The loop then starts over, because the old offsets no longer fit `current`.
          parts = std::max<std::size_t>(parts - 1, 2);
          reduced = true;
        }
      }
      if (reduced) continue;
      if (parts >= current.size()) break;
      parts = std::min(current.size(), parts * 2);
    }
  };
  // Cuts one line and stops, since `current` has been replaced and the places s and l no longer
  // belong to it. Steps with a single line are left alone; dropping those is the work of
  // reduce_steps.
  const auto reduce_one_line = [&] {
    for (std::size_t s = 0; s < current.size(); ++s)
      for (std::size_t l = 0; current[s].lines.size() > 1 && l < current[s].lines.size(); ++l)
        if (const std::optional<OpList> kept = still_fails(WithoutLine(current, s, l))) {
          current = *kept;
          return true;
        }
    return false;
  };
  // A cut line can make a whole step needless, so the steps are gone through again after each one.
  // This comes to an end because each accepted candidate has fewer steps or fewer lines than the
  // run before.
  reduce_steps();
  while (reduce_one_line()) reduce_steps();
  return current;
}

// A step on parties, warehouses or the books themselves, as a user takes it.
std::string DescribeBooksStep(const Op& op) {
  const ShopPlan& plan = TheShop();
  const std::string house = plan.warehouses[static_cast<std::size_t>(op.warehouse)].name;
  // A function and not a value, because steps without a party have `customer` -1 and must not look
  // up a name.
  const auto party = [&] {
    return (op.other == 0 ? plan.customers : plan.suppliers)[static_cast<std::size_t>(op.customer)].name;
  };
  const std::string window = op.other == 0 ? "客户资料" : "供应商设置";
  switch (op.kind) {
    case OpKind::kRenameParty:
      return window + "：" + party() + " 改名为 " + BooksModel::RenamedParty(plan, op) + "，修改";
    case OpKind::kDeleteParty:
      return window + "：删除 " + party();
    case OpKind::kDeleteWarehouse:
      return "仓库增减：删除 " + house;
    case OpKind::kAddWarehouse:
      return "仓库增减：添加 " + BooksModel::RenamedWarehouse(plan, op) + "（" + house +
             "的编号），科目设置：存货下添加其明细";
    case OpKind::kVoucher:
      if (op.setting == 1) return "凭证录入：借 管理费用 " + rt::NumberToText(op.amount) + "，贷 现金，保存";
      return "财务单据：收货款，" + party() + "，现金 " + rt::NumberToText(op.amount) + "，保存";
    case OpKind::kSummary:
      return "科目汇总表：本月未汇总的凭证，汇总，保存";
    case OpKind::kYearEnd:
      return "年末结转：12月31日，年末余额结转（12月），次年1月1日继续营业";
    case OpKind::kCommissionScheme: {
      // Indexed by the setting less 1, not by the number in each label: setting 3 gives the label
      // that begins with 4 and setting 4 the one that begins with 3. The order here follows the
      // saved settings.
      static const char* const kSchemes[] = {"1、按销售总额定比例", "2、按分区和商品结合定比例",
                                             "4、关闭系统提成", "3、按1、2结合定比例"};
      return std::string("提成方案管理：选择 ") + kSchemes[op.setting - 1];
    }
    default:
      return {};
  }
}

// A term changed, as a user changes it.
std::string DescribeTermsStep(const Op& op) {
  const ShopPlan& plan = TheShop();
  // The period is kept as run days, so dates are counted from the first day without its time:
  // `other` 3 reads as the date three days after it.
  const rt::DateTime first = RunFirstDay().DatePart();
  if (op.kind == OpKind::kRate)
    return "按商品与区域制定提成比例：" + plan.goods[static_cast<std::size_t>(op.setting)].name + " 各区域 " +
           rt::NumberToText(op.amount) + "，保存";
  if (op.kind == OpKind::kKitContents)
    return "套件：" + plan.kits[static_cast<std::size_t>(op.setting)].name + " 删除各行，改为 " +
           LinesText(op) + "，保存";
  if (op.setting == 1)
    return "积分设置：每" + rt::NumberToText(plan.points_spend) + "元积" + rt::NumberToText(op.amount) +
           "分，保存";
  if (op.setting == 2)
    return "客户级别：会员积分起始日 " + first.AddDays(op.other).ToDateText() + "，截止日 " +
           first.AddDays(static_cast<int>(op.amount)).ToDateText() + "，保存";
  return std::string("客户级别：会员可否积分 ") + (op.other == 1 ? "可" : "否") + "，保存";
}

std::string DescribeSteps(const OpList& ops) {
  const ShopPlan& plan = TheShop();
  std::string text;
  int number = 0;
  for (const Op& op : ops) {
    // Names come from the plan, so a step shows a warehouse or customer under the first name even
    // after a rename earlier in the run.
    const std::string house = plan.warehouses[static_cast<std::size_t>(op.warehouse)].name;
    // This is worked out for each step before its kind is looked at. In a purchase or a supplier's
    // return `customer` is a place among the suppliers, so such a place must also exist among the
    // customers.
    const std::string who =
        op.customer < 0 ? std::string("散客") : plan.customers[static_cast<std::size_t>(op.customer)].name;
    // The first number is the place in this list, the second the step's number in the generated
    // run. In a shortened run they differ, and references such as the sale of a return use the
    // second.
    text += std::to_string(++number) + ". （第" + std::to_string(op.id + 1) + "步，" +
            plan.cashiers[static_cast<std::size_t>(op.cashier)] + "）";
    switch (op.kind) {
      case OpKind::kPurchase:
        text += "商品采购（" + house +
                (op.customer < 0 ? std::string("，现金")
                                 : "，" + plan.suppliers[static_cast<std::size_t>(op.customer)].name +
                                       (op.on_account ? "，挂账" : "，现金")) +
                "）：" + LinesText(op);
        break;
      case OpKind::kSale:
        text += std::string(op.customer < 0 ? "商品零售" : "商品批发") + "（" + house + "，" + who + "，" +
                (op.on_account ? "挂账" : "现金") + (op.staff ? "，经手人王芳" : "") + "）：" + LinesText(op);
        break;
      case OpKind::kReturn:
        text += "客户退货（" + house + "，" + who + "）：" + LinesText(op);
        break;
      case OpKind::kTransfer:
        text += "商品调拨（" + house + " → " + plan.warehouses[static_cast<std::size_t>(op.other)].name +
                "）：" + LinesText(op);
        break;
      case OpKind::kNextDay:
        text += "次日";
        break;
      case OpKind::kStrategy:
        text += "综合设置：价格策略 " + std::to_string(op.setting) + "，保存";
        break;
      case OpKind::kOrder:
        text += "客户订货（" + who + "，定金 " + rt::NumberToText(op.amount) + "），执行订货";
        break;
      case OpKind::kHandover:
        text += "收银交班：交给 " + plan.cashiers[static_cast<std::size_t>(op.other)];
        break;
      case OpKind::kDeleteOrder:
        text += "删除第" + std::to_string(op.sale + 1) + "步的订单，退还定金";
        break;
      case OpKind::kRenameWarehouse:
        text += "仓库增减：" + house + " 改名为 " + BooksModel::RenamedWarehouse(plan, op);
        break;
      case OpKind::kOpenCard:
        text += "储值卡管理：" + who + " 开户，交现金 " + rt::NumberToText(op.amount);
        break;
      case OpKind::kTopUp:
        text += "储值卡充值：" + who + " 充值 " + rt::NumberToText(op.amount);
        break;
      case OpKind::kChangeDeposit:
        text += "打开第" + std::to_string(op.sale + 1) + "步的订单，定金改为 " + rt::NumberToText(op.amount) +
                "，修改";
        break;
      case OpKind::kKitSale:
        text += std::string(op.customer < 0 ? "套件零售" : "套件批发") + "（" + house + "，" + who + "，" +
                (op.on_account ? "挂账" : "现金") + "）：" + LinesText(op);
        break;
      case OpKind::kKitReturn:
        text += "客户退货（" + house + "，" + who + "）：" +
                (op.sale >= 0 ? "第" + std::to_string(op.sale + 1) + "步的" : std::string()) + LinesText(op);
        break;
      case OpKind::kPointsTerms:
      case OpKind::kRate:
      case OpKind::kKitContents:
        text += DescribeTermsStep(op);
        break;
      case OpKind::kLoss:
        text += "商品报损（" + house + "）：" + LinesText(op);
        break;
      case OpKind::kOverflow:
        text += "商品报溢（" + house + "）：" + LinesText(op);
        break;
      case OpKind::kSupplierReturn:
        text += "入库退货（" + house +
                (op.customer < 0 ? std::string("，现金")
                                 : "，" + plan.suppliers[static_cast<std::size_t>(op.customer)].name +
                                       (op.on_account ? "，冲应付" : "，现金")) +
                "）：" + LinesText(op);
        break;
      case OpKind::kRenameParty:
      case OpKind::kDeleteParty:
      case OpKind::kDeleteWarehouse:
      case OpKind::kAddWarehouse:
      case OpKind::kVoucher:
      case OpKind::kSummary:
      case OpKind::kYearEnd:
      case OpKind::kCommissionScheme:
        text += DescribeBooksStep(op);
        break;
      case OpKind::kExecuteOrder:
        text += "打开第" + std::to_string(op.sale + 1) + "步的订单（" + house + "，" + who + "，" +
                (op.on_account ? "挂账" : "现金") + (op.staff ? "，经手人王芳" : "") + "）：" +
                LinesText(op) + "，结账";
        break;
      case OpKind::kDeleteGoods:
        text += "商品录入：删除 " + plan.goods[static_cast<std::size_t>(op.setting)].name;
        break;
      case OpKind::kAddCustomer:
        text += "客户资料：添加 " + BooksModel::AddedCustomerNumber(op) + " " +
                (op.setting == 1
                     ? "（已删除的" + plan.customers[static_cast<std::size_t>(op.customer)].name + "的名称）"
                     : BooksModel::AddedCustomerName(plan, op, {})) +
                "，保存";
        break;
      case OpKind::kCustomerLevel:
        text +=
            "客户资料：" + who + " 级别改为 " + (op.setting == 1 ? kSilverLevel : kMemberLevel) + "，修改";
        break;
      case OpKind::kClearRecords:
        text += "数据清理：清理单据纪录 " + RunFirstDay().DatePart().AddDays(op.other).ToDateText() + " 到 " +
                RunFirstDay().DatePart().AddDays(static_cast<int>(op.amount)).ToDateText() + "，执行清理";
        break;
      case OpKind::kAddGoods:
        text += "商品录入：以原编号 " + plan.goods[static_cast<std::size_t>(op.setting)].code + " 重新添加 " +
                plan.goods[static_cast<std::size_t>(op.setting)].name + "，保存";
        break;
    }
    // These extras go behind whatever the step wrote, and only when they depart from their
    // defaults: 1 for the discount and 0 for the others.
    if (op.card > 1e-7) text += "，储卡付 " + rt::NumberToText(op.card);
    if (op.points > 1e-7) text += "，积分抵 " + rt::NumberToText(op.points);
    if (std::abs(op.discount - 1) > 1e-7) text += "，修改折扣 " + rt::NumberToText(op.discount);
    if (op.freight > 1e-7) text += "，运费 " + rt::NumberToText(op.freight);
    if (op.gift > 1e-7) text += "，免单 " + rt::NumberToText(op.gift);
    text += "\n";
  }
  return text;
}

std::string StepsAsCode(const OpList& ops) {
  // Indexed by the value of OpKind, so the names must stand in exactly the order of the enum. A
  // kind added there needs its name at the same place here, or all kinds after it print wrongly.
  static const char* const kKinds[] = {"kPurchase", "kSale", "kReturn", "kTransfer", "kNextDay", "kStrategy",
                                       "kOrder", "kHandover", "kDeleteOrder", "kRenameWarehouse", "kOpenCard",
                                       "kTopUp", "kChangeDeposit", "kKitSale", "kKitReturn",
                                       // group B
                                       "kRenameParty", "kDeleteParty", "kDeleteWarehouse", "kAddWarehouse",
                                       "kVoucher", "kSummary", "kYearEnd", "kCommissionScheme",
                                       // terms
                                       "kPointsTerms", "kRate", "kKitContents",
                                       // stock documents
                                       "kLoss", "kOverflow", "kSupplierReturn",
                                       // checkout and goods
                                       "kExecuteOrder", "kDeleteGoods", "kAddGoods",
                                       // between a sale and its return
                                       "kClearRecords", "kAddCustomer", "kCustomerLevel"};
  std::string text;
  for (const Op& op : ops) {
    // The values are written by position in the order of the members of Op, so the text can be
    // pasted back as an OpList. Moving or inserting a member of Op before `lines` would change the
    // meaning of runs kept in this form.
    text += "{OpKind::" + std::string(kKinds[static_cast<int>(op.kind)]) + ", " + std::to_string(op.id) +
            ", " + std::to_string(op.warehouse) + ", " + std::to_string(op.other) + ", " +
            std::to_string(op.customer) + ", " + (op.on_account ? "true" : "false") + ", " +
            std::to_string(op.sale) + ", " + (op.staff ? "true" : "false") + ", " +
            std::to_string(op.setting) + ", " + std::to_string(op.cashier) + ", " +
            rt::NumberToText(op.amount) + ", {";
    for (std::size_t l = 0; l < op.lines.size(); ++l) {
      const OpLine& line = op.lines[l];
      if (l > 0) text += ", ";
      text += "{" + std::to_string(line.goods) + ", " + std::to_string(line.row) + ", " +
              std::to_string(line.column) + ", " + rt::NumberToText(line.quantity) + ", " +
              rt::NumberToText(line.price) + ", " + std::to_string(line.sale_line) + "}";
    }
    text += "}";
    // Checkout's card money and points, discount, freight and 免单 only where a step has them.
    const bool extras = std::abs(op.discount - 1) > 1e-7 || op.freight > 1e-7 || op.gift > 1e-7;
    // Since the values go by position, a step with only a freight still writes its card and points
    // as 0, 0 and its discount as 1 in front of it. A step with card money alone stops after the
    // points and leaves the rest at their defaults.
    if (op.card > 1e-7 || op.points > 1e-7 || extras)
      text += ", " + rt::NumberToText(op.card) + ", " + rt::NumberToText(op.points);
    if (extras)
      text += ", " + rt::NumberToText(op.discount) + ", " + rt::NumberToText(op.freight) + ", " +
              rt::NumberToText(op.gift);
    text += "},\n";
  }
  return text;
}

}  // namespace books_model
