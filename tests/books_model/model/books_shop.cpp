/*
 * Makes the prepared shop in a folder and plays a run's steps on it through the program's own
 * routines, as a user at the windows would. MakeShop does the first run and adds the plan's
 * records in the order they lean on each other. ShopDriver::Play hands each step to its handler;
 * documents pass through LineOf, which builds a line as line entry leaves it, and PostLines, which
 * splits the payment and posts. The driver remembers what later steps need: posted sale lines,
 * open orders, new names, terms in force. Read takes the stored figures from the tables again on
 * each call.
 */
#include "books_model/model/books_shop.h"

#include <algorithm>
#include <array>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "admin/admin_entry.h"
#include "books_model/model/books_model.h"
#include "core/data_directory.h"
#include "core/money.h"
#include "core/settings_change.h"
#include "core/year_letters.h"
#include "documents/doc_numbering.h"
#include "documents/doc_types.h"
#include "documents/doc_workflow.h"
#include "documents/drafts.h"
#include "documents/line_arithmetic.h"
#include "documents/line_entry/line_cells.h"
#include "documents/party_info.h"
#include "documents/posting/posting.h"
#include "documents/posting/posting_document.h"
#include "documents/settings/doc_settings.h"
#include "goods/goods_entry.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "personnel/employee_records.h"
#include "runtime/app/app.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/first_run.h"
#include "shell/program_tables.h"
#include "statistics/handover/handover_ledgers.h"
#include "stock/warehouse_changes.h"
#include "support/stored_goods.h"

namespace books_model {

// The plan's kits through the goods editor and the kit window (ops_kits_shop.cpp).
std::string AddShopKits(tarvin::GoodsModule& goods);

namespace {

namespace col = tarvin::line_col;

constexpr const char* kShopOperator = "yyy";

}  // namespace

// Builds the complete list of levels for one save, so a caller that changes one term must pass the
// others as they stand. The points flag and period sit in the member level's row alone; the other
// levels earn no points. Both dates belong to the period. The silver row appears only when asked
// for.
tarvin::LevelRows ShopLevels(bool points, const rt::DateTime& first, const rt::DateTime& last, bool silver) {
  tarvin::LevelRows rows = {{"普通", "否", "否", "1", "否", "0", "否", "0", "否", "", ""},
                            {kMemberLevel, "否", "否", "1", "可", "100000", "否", "0", points ? "可" : "否",
                             first.ToDateText(), last.ToDateText()}};
  if (silver) rows.push_back({kSilverLevel, "否", "否", "1", "可", "100000", "否", "0", "否", "", ""});
  return rows;
}

namespace {

// Only the points figure varies; the other three come from the plan, so a later change of the
// points leaves the rest of the rule as first saved.
std::array<std::string, 4> ShopPointsRule(double points) {
  const ShopPlan& plan = TheShop();
  return {rt::NumberToText(plan.points_spend), rt::NumberToText(points), rt::NumberToText(plan.points_cash),
          rt::NumberToText(plan.points_step)};
}

// The shop's records through the windows' routines, on the context of a folder first run made.
std::string AddShopRecords(const tarvin::SharedContext& context) {
  // The order matters: warehouses and goods come before the kits made of them, and the levels
  // before the customers who name one. An empty text means everything was added; otherwise the
  // text names the step that failed, and the steps after it are not tried.
  const ShopPlan& plan = TheShop();
  {
    // The goods module lives in its own block and closes its tables before the accounting and
    // customer records are added. An early return skips that close; MakeShop's CloseAll then does
    // it.
    tarvin::GoodsModule goods(context);
    // The goods module's entry says the shop has no warehouse yet; the owner answers and adds them.
    rt::test::ModalScript boxes{[](const std::string&) {}};
    // The answer has to be in place before the entry below is called, since the box opens inside
    // that call.
    boxes.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    goods.GoodsModuleEntry(99, 0);
    // Stock is kept in the goods record as a pair of fields per warehouse, "K" + code + 数量 and 金额,
    // the names ReadStockTexts and Read look for.
    for (const PlanWarehouse& warehouse : plan.warehouses) {
      const tarvin::WarehouseChangeResult added =
          tarvin::AddWarehouse(goods, warehouse.code, warehouse.name, "");
      if (added.outcome != tarvin::WarehouseOutcome::kAdded)
        return "仓库增减 添加 " + warehouse.name + ": " + tarvin::MessageOf(added).text;
    }
    for (const PlanGoods& item : plan.goods) {
      testing_support::StoreGoodsItem(goods, {.category = "服装",
                                              .code = item.code,
                                              .name = item.name,
                                              .header = PlanGoodsHeader(item),
                                              .ticks = PlanGoodsTicks(item)});
      // StoreGoodsItem's outcome is taken from the test framework: a fatal failure inside it does
      // not leave this function by itself, so the loop checks and stops here.
      if (testing::Test::HasFatalFailure()) return "商品录入 " + item.name;
    }
    if (const std::string failed = AddShopKits(goods); !failed.empty()) return failed;
    goods.CloseAllTables();
  }
  const tarvin::AccountingModule books(context);
  // Each warehouse gets a detail account of 存货 under its own name, which is what lets the books be
  // compared with the goods table warehouse by warehouse.
  for (const PlanWarehouse& warehouse : plan.warehouses) {
    const tarvin::ChartOutcome added = tarvin::AddThreeColumnDetail(books, "存货", warehouse.name, false);
    if (!added.done) return "科目设置 存货\\" + warehouse.name + ": " + added.message;
  }
  const tarvin::CustomerModule customers(context);
  // The shipped level and one whose customers may buy on account.
  const rt::DateTime first_day = rt::Today();
  // The last day counts, hence the minus one: with points_days 30 the period runs from the first
  // day to 29 days after it, 30 days in all. The driver's constructor sets period_last_ by the
  // same sum.
  if (!tarvin::LevelSave(customers, ShopLevels(true, first_day, first_day.AddDays(plan.points_days - 1))))
    return "客户级别 保存";
  if (!tarvin::PointsRuleSave(customers, ShopPointsRule(plan.points))) return "积分设置 保存";
  namespace cf = tarvin::customer_field;
  for (const PlanCustomer& customer : plan.customers) {
    tarvin::CustomerTexts texts{};
    // The customer_field numbers count from 1 and the array from 0, so each use takes one off.
    texts[cf::k单位编号 - 1] = customer.number;
    texts[cf::k单位名称 - 1] = customer.name;
    texts[cf::k级别 - 1] = kMemberLevel;
    texts[cf::k所属区域 - 1] = "东区";  // a region the first run ships, which rates are set by
    const tarvin::CustomerResult added = tarvin::CustomerAdd(customers, texts, {"1", "可"});
    if (added.outcome != tarvin::CustomerOutcome::kDone)
      return "客户资料 添加 " + customer.name + ": " +
             tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text;
  }
  {
    // 花名册编辑's 保存 of the 经手人 (the first run's roster may have her already).
    std::string error;
    const tarvin::RecordOutcome saved =
        tarvin::SaveEmployeeAsNew(context, {rt::JoinPath(context.personnel_folder, "hmc.edb")},
                                  {{{"档案编号", "M001"}, {"姓名", kSalesStaff}}, {}, {}}, error);
    // A refusal passes only when its text is exactly the duplicate-name one, because the employee
    // wanted is then on the roster; any other refusal ends the preparation.
    if (saved != tarvin::RecordOutcome::kDone && error != tarvin::kDuplicateNameText)
      return std::string("花名册编辑 保存 ") + kSalesStaff + ": " + error;
  }
  // The commission is set only once the suppliers are in; a failure there is returned as it is.
  const std::string suppliers = AddPlanSuppliers(customers);
  return suppliers.empty() ? SetPlanCommission(context) : suppliers;
}

// Cell (row, column) of a stored matrix text ("a!b!…&…"), as a number; a plain text whole.
double StoredCell(const std::string& text, int row, int column, bool matrix) {
  // Rows are parted by "&" and cells by "!", both counted from 1. Of "1!2!3&4!5!9", row 2 and
  // column 3 give 9. For a plain text the row and column are ignored.
  if (!matrix) return rt::TextToNumber(text);
  const std::vector<std::string> rows = rt::Split(text, "&");
  // A place outside the stored text reads as 0, so an empty or short text counts as no pieces or
  // no value instead of reading past the end.
  if (row < 1 || row > static_cast<int>(rows.size())) return 0;
  const std::vector<std::string> cells = rt::Split(rows[static_cast<std::size_t>(row - 1)], "!");
  if (column < 1 || column > static_cast<int>(cells.size())) return 0;
  return rt::TextToNumber(cells[static_cast<std::size_t>(column - 1)]);
}

// Every cell of a stored matrix text of the item, its row and column 合计 among them.
std::map<std::pair<int, int>, double> StoredMatrix(const std::string& text, const PlanGoods& item) {
  // The 合计 row and column come one after the last colour and size. An item of 2 colours and 3
  // sizes gives 3 × 4 = 12 cells, with the grand total at {3, 4}.
  std::map<std::pair<int, int>, double> cells;
  for (int r = 1; r <= item.Rows() + 1; ++r)
    for (int c = 1; c <= item.Columns() + 1; ++c) cells[{r, c}] = StoredCell(text, r, c, true);
  return cells;
}

}  // namespace

// Colours first, then sizes, with the same separators as the stored matrix texts: colours A and B
// in sizes S and M give "A!B&S!M". Goods without a matrix have an empty header.
std::string PlanGoodsHeader(const PlanGoods& goods) {
  if (!goods.Matrix()) return {};
  return rt::Join(goods.colours, "!") + "&" + rt::Join(goods.sizes, "!");
}

// The same two questions, Matrix and ValuePerCell, decide in Read how the item's texts are taken
// apart, so the ticks stored here and the reading there must go on agreeing.
tarvin::RangeTicks PlanGoodsTicks(const PlanGoods& goods) {
  return {goods.Matrix(), goods.ValuePerCell(), false, false, false};
}

// Returns an empty text when the shop is ready, else the stage that failed. The key holders are
// registered before the first run, and the records are added only after it, since they go into the
// tables it leaves.
std::string MakeShop(const std::string& folder) {
  rt::EnsureApplication();
  if (!tarvin::PrepareProgramFolder(folder, rt::ShippedFolder())) return "the shipped files";
  tarvin::SharedContext context;
  if (!tarvin::SetUpSharedContext(context, folder)) return "the keys";
  tarvin::RegisterProgramKeyHolders(context.key_holders);
  std::string failed;
  {
    tarvin::AdminModule admin{context};
    if (!tarvin::RunFirstRun(context, admin, &failed)) return "first run: " + failed;
  }
  // The tables the first run opened are closed before the records are added, and those of the
  // records are closed again below, whether adding them worked or not, so none stays open when the
  // folder is handed over.
  rt::Tables().CloseAll();
  failed = AddShopRecords(context);
  rt::Tables().CloseAll();
  return failed;
}

// Works on a folder MakeShop has filled. When the context cannot be set up, ready_ stays false and
// nothing else is read. The terms start as AddShopRecords saved them, because ChangeTerms later
// saves the whole set from these fields; a start value that differed from the shop would alter a
// term no step had touched.
ShopDriver::ShopDriver(const std::string& folder) {
  ready_ = tarvin::SetUpSharedContext(context_, folder);
  if (!ready_) return;
  tarvin::RegisterProgramKeyHolders(context_.key_holders);
  points_ = TheShop().points;
  period_last_ = TheShop().points_days - 1;
  const rt::ScopedSecret settings = tarvin::SettingsPassword(context_);
  price_strategy_ = tarvin::ReadDocumentSettings({tarvin::MainSettingsPath(folder), settings.View()},
                                                 tarvin::DocumentMode::kSales, true, 0)
                        .price_strategy;
}

// Rates and kit contents have their own branches. For the rest, setting 1 is the points figure, 2
// the points period, and any other value turns points on or off. An empty text means the change
// was saved.
std::string ShopDriver::ChangeTerms(const Op& op) {
  const ShopPlan& plan = TheShop();
  if (op.kind == OpKind::kRate) {
    // The user types the one item's rate over the grid as it opens.
    std::vector<std::optional<double>> typed(TheShop().goods.size());
    // The other items stay without a value, which tells them apart from an item whose rate was
    // typed as 0.
    typed[static_cast<std::size_t>(op.setting)] = op.amount;
    return SaveGoodsRates(context_, typed);
  }
  if (op.kind == OpKind::kKitContents) {
    // The kit window: the kit opened, its rows deleted, the new components added, 保存.
    std::string list;
    // Each component is written "code*row*column*quantity*" and the components are joined by "^":
    // 3 pieces of A in cell (1, 2) and 1 of B in (1, 1) give "A*1*2*3*^B*1*1*1*".
    for (const OpLine& line : op.lines) {
      if (!list.empty()) list += "^";
      list += plan.goods[static_cast<std::size_t>(line.goods)].code + "*" + std::to_string(line.row) + "*" +
              std::to_string(line.column) + "*" + rt::NumberToText(line.quantity) + "*";
    }
    tarvin::GoodsModule goods(context_);
    goods.GoodsModuleEntry(99, 0);
    // This text stands unless the callback below runs and replaces it, so a kit that could not be
    // opened comes back as a failure and not as an empty message.
    std::string said = "套件不在列表中";
    // One row of the grid is its heading, so the first component is always row 1 and deleting
    // stops when a single row is left. The old rows must go before the new list is loaded, or the
    // kit would hold both.
    testing_support::WithOpenKit(goods, plan.kits[static_cast<std::size_t>(op.setting)].code,
                                 [&](tarvin::KitComposer& composer, const tarvin::KitGrids& grids) {
                                   while (rt::GridRowCount(grids.edit) > 1) composer.DeleteKitRow(1);
                                   composer.LoadKitComponents(list);
                                   said = composer.SaveKitList().text;
                                 });
    goods.CloseAllTables();
    return said == "保存成功！" ? "" : "套件保存：" + said;
  }
  const tarvin::CustomerModule customers(context_);
  if (op.setting == 1) {
    // The field is set before the save because the rule is built from it.
    points_ = op.amount;
    return tarvin::PointsRuleSave(customers, ShopPointsRule(points_)) ? "" : "积分设置 保存失败";
  }
  if (op.setting == 2) {
    // The period is kept as day offsets from the run's first day, the first in other and the last
    // in amount.
    period_first_ = op.other;
    period_last_ = static_cast<int>(op.amount);
  } else {
    points_on_ = op.other == 1;
  }
  // Counted from the run's first day and not from today, so the dates stay put as the clock moves
  // on. Offsets 3 and 10 give a period of eight days, both ends included. The period, the points
  // switch and the silver level are saved together, so changing one carries the other two along
  // unchanged.
  const rt::DateTime first = RunFirstDay().DatePart();
  return tarvin::LevelSave(customers, ShopLevels(points_on_, first.AddDays(period_first_),
                                                 first.AddDays(period_last_), silver_level_))
             ? ""
             : "客户级别 保存失败";
}

// Fills the cells that depend only on the goods and what was typed. A factor of 1 makes the unit
// typed the base unit, so no conversion enters the quantities. The discount of 1 is a start value,
// which LineOf replaces on sales and customer returns.
void FillEnteredCells(tarvin::DocLine& line, const std::string& code, const std::string& name,
                      const OpLine& entered) {
  line[col::kGoodsCode] = code;
  line[col::kActualCode] = code;
  line[col::kName] = name;
  line[col::kRow] = std::to_string(entered.row);
  line[col::kColumn] = std::to_string(entered.column);
  line[col::kQuantity] = rt::NumberToText(entered.quantity);
  line[col::kUnit] = "件";
  line[col::kBaseUnit] = "件";
  line[col::kFactor] = "1";
  line[col::kDiscount] = "1";
  line[col::kCategory] = "服装";
}

// Looks the record up by its code and takes the texts exactly as stored. A table that does not
// open, an empty table and an unknown code all give an empty map.
ShopDriver::StockTexts ShopDriver::ReadStockTexts(const std::string& code) const {
  StockTexts texts;
  rt::TableFile table;
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  if (!table.Open(rt::JoinPath(context_.goods_folder, "spkc.edb"), password.View()) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("商品编号", rt::Value(code))))
    return texts;
  std::vector<std::string> fields = {"扩展方式", "合计数量", "合计金额"};
  // The names are gathered first and then matched with the fields the table has, so nothing is
  // read by a name that is not there.
  for (const PlanWarehouse& warehouse : TheShop().warehouses)
    for (const char* figure : {"数量", "金额"}) fields.push_back("K" + warehouse.code + figure);
  // A deleted warehouse's pair is gone from the record.
  for (const rt::FieldDesc& field : table.Fields())
    if (std::find(fields.begin(), fields.end(), field.name) != fields.end())
      texts[field.name] = table.ReadText(rt::FieldRef(field.name));
  return texts;
}

// Works in the order line entry does: stock texts and flags, what was typed, the rate, the base
// cost, the price, and last the recomputation that needs them all. With `typed` given, the stock
// texts are those remembered from an earlier moment, so the line is costed at the stock of that
// time and not of now.
tarvin::DocLine ShopDriver::LineOf(const Op& op, const OpLine& entered, int type, int warehouse,
                                   const std::map<std::string, StockTexts>* typed) const {
  const ShopPlan& plan = TheShop();
  const PlanGoods& goods = plan.goods[static_cast<std::size_t>(entered.goods)];
  const std::string stock = "K" + plan.warehouses[static_cast<std::size_t>(warehouse)].code;
  tarvin::DocLine line(col::kCount);
  // What the lookup copies from the goods record: its flags and the warehouse's stock texts.
  {
    // Without remembered texts the iterator is only a placeholder: the null test below comes
    // first, so it is never compared or followed.
    const auto as_typed =
        typed != nullptr ? typed->find(goods.code) : std::map<std::string, StockTexts>::const_iterator{};
    // Goods not among the remembered ones fall back to the stock as it stands now. A text missing
    // from the map reads as empty below.
    StockTexts texts =
        typed != nullptr && as_typed != typed->end() ? as_typed->second : ReadStockTexts(goods.code);
    line[col::kFlags] = texts["扩展方式"];
    line[col::kStockQuantity] = texts[stock + "数量"];
    line[col::kStockAmount] = texts[stock + "金额"];
    line[col::kTotalQuantity] = texts["合计数量"];
    line[col::kTotalAmount] = texts["合计金额"];
  }
  FillEnteredCells(line, goods.code, goods.name, entered);
  if (goods.Matrix()) {
    line[col::kColour] = goods.colours[static_cast<std::size_t>(entered.row - 1)];
    line[col::kSize] = goods.sizes[static_cast<std::size_t>(entered.column - 1)];
  }
  // With the 经手人 chosen first, line entry stamps the goods' rate (StampCommissionRate) for the
  // customer's region under the scheme in force.
  const bool sold = type == tarvin::doc_type::kRetail || type == tarvin::doc_type::kWholesale ||
                    type == tarvin::doc_type::kCustomerReturn;
  // The rate is left at 0 on purchases and stock documents; only the three customer document types
  // earn commission or take it back.
  line[col::kRate] = sold ? StampedRate(op, goods) : "0";
  // 修改折扣 typed over every line of a sale (a return at its sale's).
  if (sold) line[col::kDiscount] = rt::NumberToText(op.discount);
  line[col::kCommission] = "0";
  const std::string& flags = line[col::kFlags];
  // 基本成本: the average cost of the document warehouse's stock, as line entry's lookup sets it.
  if (type != tarvin::doc_type::kPurchase)
    line[col::kBaseCost] =
        tarvin::BaseCostText(tarvin::FlagAt(flags, 1), tarvin::FlagAt(flags, 3), line[col::kStockQuantity],
                             line[col::kStockAmount], entered.row, entered.column);
  // The pricing starts as for a sale; the branches below change the mode for purchases and stock
  // documents. The price strategy comes from price_strategy_, which a kStrategy step reads anew.
  tarvin::LinePricing pricing{tarvin::DocumentMode::kSales, type, price_strategy_};
  // Names the cell RecomputeLine is to take as the one just typed: the price for purchases and
  // sales, the quantity for transfers, losses and overflows, whose price is not typed but is the
  // stock's base cost.
  int edited = col::kPrice;
  if (type == tarvin::doc_type::kPurchase || type == tarvin::doc_type::kStockInReturn) {
    pricing.mode = tarvin::DocumentMode::kPurchase;
    line[col::kPrice] = rt::NumberToText(entered.price);
  } else if (type == tarvin::doc_type::kTransfer || type == tarvin::doc_type::kLoss ||
             type == tarvin::doc_type::kOverflow) {
    pricing.mode = tarvin::DocumentMode::kStock;
    line[col::kPrice] = line[col::kBaseCost];
    line[col::kBasePrice] = line[col::kBaseCost];
    edited = col::kQuantity;
  } else {
    // The operator types the price over the list price.
    line[col::kBasePrice] = rt::NumberToText(entered.price);
    line[col::kPrice] = rt::NumberToText(entered.price);
  }
  // Has to come last. The amount, base quantity and profit that PostLines adds up are set nowhere
  // else in this function; they follow from the quantity, price, discount and costs filled in
  // above.
  tarvin::RecomputeLine(line, edited, pricing);
  return line;
}

// Turns finished lines into a posted document. `customer` is the buyer's place in the plan, or -1
// for none; a supplier is taken from op.customer instead. Returns an empty text once posted,
// otherwise the reason, and a checkout refusal comes before anything is written.
std::string ShopDriver::PostLines(const Op& op, int type, std::vector<tarvin::DocLine> lines, int customer) {
  const ShopPlan& plan = TheShop();
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  tarvin::PostingDocument d;
  d.type = type;
  // On these two types op.customer is a place among the suppliers, not the customers.
  const bool supplied = type == tarvin::doc_type::kPurchase || type == tarvin::doc_type::kStockInReturn;
  d.mode = tarvin::IsSalesType(type) ? tarvin::DocumentMode::kSales
           : supplied                ? tarvin::DocumentMode::kPurchase
                                     : tarvin::DocumentMode::kStock;
  d.date = rt::Today();
  d.boxes = tarvin::DateBoxesOf(d.date);
  // An order executed at 结账 keeps its number and its draft; its deposit counts as paid.
  const bool executed_order = op.kind == OpKind::kExecuteOrder;
  // A new document takes the next serial; an executed order takes none, since it goes on under the
  // number TakeOrder gave it. Orders and documents draw on the same counter.
  d.number = executed_order
                 ? orders_[op.sale]
                 : tarvin::AutomaticDocNumber(tarvin::DocTypeCode(type), d.boxes, std::to_string(++serial_));
  d.editing = d.number;
  const double deposit = executed_order ? order_values_[op.sale].deposit : 0;
  if (executed_order) d.deposit = rt::NumberToText(deposit);
  if (op.freight > 1e-7) d.freight = rt::NumberToText(op.freight);
  const PlanWarehouse& warehouse = plan.warehouses[static_cast<std::size_t>(op.warehouse)];
  // The document carries the warehouse's present name, while its code stays the plan's through
  // every rename.
  const auto name_of = [&](int w) {
    const auto renamed = names_.find(w);
    return renamed != names_.end() ? renamed->second : plan.warehouses[static_cast<std::size_t>(w)].name;
  };
  d.warehouse = name_of(op.warehouse);
  d.warehouse_code = warehouse.code;
  d.maker = plan.cashiers[static_cast<std::size_t>(op.cashier)];
  d.discount = rt::NumberToText(op.discount);
  if (op.staff) d.staff = kSalesStaff;
  // The party when nobody is chosen. The branches below put the customer, the supplier or the
  // receiving warehouse in its place.
  d.party = "默认";
  std::map<std::pair<int, int>, std::string> query;  // 查询表 as the customer list fills it
  if (customer >= 0) {
    // The customer chosen from the list: 查询表 and the points labels as the window fills them.
    d.party = PartyName(0, customer);
    // The record is found by the name the customer has now, so PartyName must follow her renames.
    const int record = tarvin::FindPartyRecordByName(rt::JoinPath(context_.customer_folder, "khsz.edb"),
                                                     password.View(), d.party);
    const tarvin::CustomerInfo info =
        tarvin::LoadCustomerInfo(context_.customer_folder, password.View(), record, d.party, "");
    if (!info.read) return "客户资料不能显示";
    // The filled cells are read by place: row 0, column 1 is the customer's number, and column 11
    // holds the points flag, first day and last day in rows 0 to 2. All the cells also go into the
    // query map, which CheckoutRefusal needs.
    for (const tarvin::GridCellText& cell : info.cells) {
      query[{cell.row, cell.column}] = cell.text;
      if (cell.row == 0 && cell.column == 1) d.party_code = cell.text;
      if (cell.row == 0 && cell.column == 11) d.points_flag = cell.text;
      if (cell.row == 1 && cell.column == 11) d.points_first = cell.text;
      if (cell.row == 2 && cell.column == 11) d.points_last = cell.text;
    }
    if (info.points_rule) d.points_rule = *info.points_rule;
  }
  if (supplied && op.customer >= 0) {
    // The supplier chosen from the list.
    d.party = PartyName(1, op.customer);
    d.party_code = TheShop().suppliers[static_cast<std::size_t>(op.customer)].number;
  }
  if (type == tarvin::doc_type::kTransfer || type == tarvin::doc_type::kOverflow) {
    // The receiving warehouse in the party slot: an overflow's is its own.
    const int to = type == tarvin::doc_type::kOverflow ? op.warehouse : op.other;
    d.party = name_of(to);
    d.counterpart_code = plan.warehouses[static_cast<std::size_t>(to)].code;
  }
  // Summed at full precision and rounded once at the end. Three lines costing 0.334 each make
  // 1.002 and are booked as 1.00; rounding each line first would give 0.99.
  double subtotal = 0, cost = 0, profit = 0, commission = 0;
  for (const tarvin::DocLine& line : lines) {
    subtotal += rt::TextToNumber(line[col::kAmount]);
    cost += rt::TextToNumber(line[col::kBaseQuantity]) * rt::TextToNumber(line[col::kBaseCost]);
    profit += rt::TextToNumber(line[col::kProfit]);
    commission += rt::TextToNumber(line[col::kCommission]);
  }
  subtotal = tarvin::Cents(subtotal);
  d.subtotal = rt::NumberToText(subtotal);
  d.stock_cost = rt::NumberToText(tarvin::Cents(cost));
  d.profit = rt::NumberToText(tarvin::Cents(profit));
  d.commission = rt::NumberToText(tarvin::Cents(commission));
  // The lines move into the document here, so the sums above must be done before and everything
  // after reads d.lines.
  d.lines = std::move(lines);
  d.content = tarvin::SerializeDocLines(d.lines);
  // The last folder is where the document's draft goes. Stock documents share the purchase folder;
  // only sales types use the sales one.
  const tarvin::PostingFolders folders{
      context_.program_folder,
      context_.customer_folder,
      rt::JoinPath(context_.program_folder, "gyk"),
      context_.goods_folder,
      context_.accounting_folder,
      d.mode == tarvin::DocumentMode::kSales ? context_.sales_folder : context_.purchase_folder};
  if (tarvin::HasPartySteps(type)) {
    // Checkout's split: on account as far as the step says (a return as far as the customer owes,
    // after the points its sales took, which checkout shows as posting gives them back), the rest
    // in cash.
    // Card money and points first, as far as the step pays with them.
    // 应收+定金 is the goods and the freight; the deposit, card money, points and 免单 pay first.
    const double due = tarvin::Cents(subtotal + op.freight);
    d.amounts.due_with_deposit = due;
    d.amounts.gift = op.gift;
    double on_account = 0;
    if (customer >= 0 && type == tarvin::doc_type::kCustomerReturn) {
      // The points given back are capped at what the return is worth, so they never exceed the
      // amount due, and a negative due counts as 0.
      d.amounts.points =
          tarvin::Cents(std::min(tarvin::ReturnPointsBack(d, folders, password.View()), std::max(due, 0.0)));
      // The least of three: the goods' amount, what she still owes in the stored record, and what
      // is left after points. For a return of 100 with 10 in points and a debt of 60, that is
      // min(100, 60, 90) = 60, and 30 goes back in cash.
      on_account = std::min(
          {subtotal, std::max(0.0, Read().customer_credit[customer]), tarvin::Cents(due - d.amounts.points)});
    } else if (customer >= 0) {
      // The checkout is asked before the draft is saved or anything posted, so a refused sale
      // leaves the tables as they were.
      if (const std::string refused = CheckoutRefusal(op, type, subtotal, query); !refused.empty())
        return refused;
      d.amounts.card = op.card;
      d.amounts.points = op.points;
      // Everything the other means do not cover goes on account, which brings the cash below to 0.
      if (op.on_account) on_account = tarvin::Cents(due - deposit - op.card - op.points - op.gift);
    } else if (supplied && op.customer >= 0 && op.on_account) {
      on_account = subtotal;
    }
    d.amounts.credit = on_account;
    // Cash is whatever remains, so the parts always add up to the amount due. For goods of 100,
    // freight 10, deposit 30, card 20, points 5 and gift 1, it is 110 − 56 = 54; the same sale on
    // account puts the 54 there and leaves 0 in cash.
    d.amounts.cash =
        tarvin::Cents(due - deposit - on_account - d.amounts.card - d.amounts.points - d.amounts.gift);
  }
  // Line entry's draft first, as the window leaves it.
  tarvin::DraftValues draft;
  // An executed order skips this record: TakeOrder saved its draft under the same number, and a
  // second one would double it.
  draft.date = d.date;
  draft.party = d.party;
  if (!executed_order &&
      !tarvin::AddDraftRecord(rt::JoinPath(folders.area, "lszdt.edb"), password.View(), d.number, draft))
    return "草稿保存失败";
  const tarvin::PostingResult posted = tarvin::PostDocumentTables(d, folders, password.View(), d.maker);
  if (posted.ok) {
    // Kept only after the posting worked, under the step's id, so that a later return can copy
    // prices, cells and discount from the lines as posted. A return naming a sale that is not here
    // is refused in Play.
    if (type == tarvin::doc_type::kRetail || type == tarvin::doc_type::kWholesale) sales_[op.id] = d.lines;
    if (executed_order) {
      // An executed order is no longer pending, so a later DeleteOrder finds none under this id.
      orders_.erase(op.sale);
      order_values_.erase(op.sale);
    }
    return {};
  }
  std::string said = "过账失败";
  for (const tarvin::PostingMessage& message : posted.messages) said += "：" + message.text;
  return said;
}

std::string ShopDriver::Ledger(const char* name) const {
  return tarvin::ReconciliationLedgerPath(context_.program_folder, name);
}

// Takes no goods lines from the step: it saves a draft with the customer and expiry, puts the
// order in force with its deposit, and remembers what executing it later will need.
std::string ShopDriver::TakeOrder(const Op& op) {
  const ShopPlan& plan = TheShop();
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const std::string drafts = rt::JoinPath(context_.sales_folder, "lszdt.edb");
  const rt::DateTime today = rt::Today().DatePart();
  const tarvin::DocDateBoxes boxes = tarvin::DateBoxesOf(today);
  const std::string number = tarvin::AutomaticDocNumber(tarvin::DocTypeCode(tarvin::doc_type::kCustomerOrder),
                                                        boxes, std::to_string(++serial_));
  const std::string party = PartyName(0, op.customer);
  const std::string cashier = plan.cashiers[static_cast<std::size_t>(op.cashier)];
  // The order's draft as line entry stores it, then 执行订货 with the deposit typed, which books
  // its entry in the same change.
  tarvin::DraftValues draft;
  draft.date = today;
  draft.party = party;
  draft.order = true;
  draft.expiry = today.AddDays(10);
  if (!tarvin::AddDraftRecord(drafts, password.View(), number, draft)) return "订单草稿保存失败";
  tarvin::StateChange change;
  change.number = number;
  change.state = tarvin::approval::kOrderInForce;
  change.expiry = draft.expiry;
  change.deposit =
      tarvin::DepositSync{Ledger("spdzd"), Ledger("cjdzd"), {today, number, party, cashier, op.amount}, true};
  if (!tarvin::WriteApprovalState(drafts, password.View(), change)) return "执行订货失败";
  // Recorded only after the order is in force, so orders_ holds no order whose draft or state
  // failed to save.
  orders_[op.id] = number;
  // Its lines are typed now: line entry costs them at the stock as it stands today.
  for (const PlanGoods& goods : plan.goods) order_stock_[op.id][goods.code] = ReadStockTexts(goods.code);
  // Set only after the draft was stored: the stored record gets its deposit through the state
  // change, and this copy keeps it for PostLines to count as paid.
  draft.deposit = op.amount;
  order_values_[op.id] = draft;
  order_customers_[op.id] = op.customer;
  return {};
}

std::string ShopDriver::DeleteOrder(const Op& op) {
  const auto order = orders_.find(op.sale);
  if (order == orders_.end()) return "没有该订单";
  // The operator at the window is the one who gives the deposit back.
  context_.operator_name = TheShop().cashiers[static_cast<std::size_t>(op.cashier)];
  const tarvin::OrderDeleteResult deleted =
      tarvin::DeletePendingOrder(context_, rt::JoinPath(context_.sales_folder, "lszdt.edb"), order->second,
                                 {Ledger("spdzd"), Ledger("cjdzd"), true});
  if (deleted.outcome != tarvin::OrderDeleteOutcome::kDeleted) return "删除订单失败：" + deleted.refusal;
  // A refused delete returns before this line, so the order stays known and can be tried again or
  // executed.
  orders_.erase(order);
  return {};
}

// Sends the step to the routine that plays it. An empty text means the program took the step; any
// other text is its refusal or the reason the step could not be played.
std::string ShopDriver::Play(const Op& op) {
  std::vector<tarvin::DocLine> lines;
  switch (op.kind) {
    case OpKind::kOrder:
      return TakeOrder(op);
    case OpKind::kRenameWarehouse: {
      // 仓库增减: the row chosen, its name typed over, 修改.
      tarvin::GoodsModule goods(context_);
      goods.GoodsModuleEntry(99, 0);
      // The new name comes from the model's own rule, so the program and the model cannot end up
      // with different names for one step.
      const std::string name = BooksModel::RenamedWarehouse(TheShop(), op);
      const tarvin::WarehouseChangeResult renamed = tarvin::RenameWarehouse(
          goods, TheShop().warehouses[static_cast<std::size_t>(op.warehouse)].code, name, "");
      goods.CloseAllTables();
      if (renamed.outcome != tarvin::WarehouseOutcome::kRenamed)
        return "仓库修改：" + tarvin::MessageOf(renamed).text;
      // Only a rename the program accepted is remembered; documents posted later carry this name.
      names_[op.warehouse] = name;
      return {};
    }
    case OpKind::kDeleteOrder:
      return DeleteOrder(op);
    case OpKind::kRenameParty:
    case OpKind::kDeleteParty:
    case OpKind::kDeleteWarehouse:
    case OpKind::kAddWarehouse:
    case OpKind::kVoucher:
    case OpKind::kSummary:
    case OpKind::kYearEnd:
    case OpKind::kCommissionScheme:
      return PlayBooks(op);
    case OpKind::kOpenCard:
    case OpKind::kTopUp:
      return PlayCard(op);
    case OpKind::kChangeDeposit:
      return ChangeDeposit(op);
    case OpKind::kKitSale:
    case OpKind::kKitReturn:
      return PlayKit(op);
    case OpKind::kPointsTerms:
    case OpKind::kRate:
    case OpKind::kKitContents:
      return ChangeTerms(op);
    case OpKind::kExecuteOrder:
      return ExecuteOrder(op);
    case OpKind::kDeleteGoods:
    case OpKind::kAddGoods:
      return ChangeGoods(op);
    case OpKind::kClearRecords:
      return ClearRecords(op);
    case OpKind::kAddCustomer:
      return AddCustomer(op);
    case OpKind::kCustomerLevel:
      return MoveToLevel(op);
    case OpKind::kHandover: {
      // 收银交班: the giver's takings to the receiver, confirmed with her password.
      const rt::ScopedSecret password = tarvin::TablePassword(context_);
      const tarvin::HandoverRequest request{context_.program_folder, std::string(password.View()),
                                            TheShop().cashiers[static_cast<std::size_t>(op.cashier)],
                                            TheShop().cashiers[static_cast<std::size_t>(op.other)],
                                            rt::Today().DatePart()};
      std::string error;
      if (!tarvin::RunHandover(request, error)) return "交班失败：" + error;
      return {};
    }
    case OpKind::kNextDay:
      // More than a whole day, so the time of day moves too, where Today carries one. From 10:00
      // one step leads to 19:36 on the next date, and a second to 05:12 two dates further on, so a
      // date can be passed over.
      rt::SetClockForTest(rt::Today().AddDays(1.4));
      return {};
    case OpKind::kStrategy: {
      // 综合设置's 价格策略 page saved; the next document window reads it.
      const rt::ScopedSecret password = tarvin::SettingsPassword(context_);
      const std::string path = tarvin::MainSettingsPath(context_.program_folder);
      tarvin::SettingsChange change = tarvin::SettingsChange::Enciphered(path, password.View());
      change.Set("价格控制", "价格策略", std::to_string(op.setting));
      if (!change.Commit()) return "价格策略 保存失败：" + change.Reason();
      // Read back from the file instead of taken from the step, so LineOf prices lines by what the
      // program stored.
      price_strategy_ =
          tarvin::ReadDocumentSettings({path, password.View()}, tarvin::DocumentMode::kSales, true, 0)
              .price_strategy;
      return {};
    }
    case OpKind::kPurchase:
      for (const OpLine& line : op.lines)
        lines.push_back(LineOf(op, line, tarvin::doc_type::kPurchase, op.warehouse));
      // -1 because no customer buys; PostLines finds the supplier in op.customer.
      return PostLines(op, tarvin::doc_type::kPurchase, std::move(lines), -1);
    case OpKind::kTransfer:
    case OpKind::kLoss:
    case OpKind::kOverflow:
    case OpKind::kSupplierReturn: {
      const int type = op.kind == OpKind::kTransfer   ? tarvin::doc_type::kTransfer
                       : op.kind == OpKind::kLoss     ? tarvin::doc_type::kLoss
                       : op.kind == OpKind::kOverflow ? tarvin::doc_type::kOverflow
                                                      : tarvin::doc_type::kStockInReturn;
      for (const OpLine& line : op.lines) lines.push_back(LineOf(op, line, type, op.warehouse));
      return PostLines(op, type, std::move(lines), -1);
    }
    case OpKind::kSale: {
      // A named customer makes the sale wholesale, nobody makes it retail. PostLines remembers the
      // lines of both, so either can be returned by its id.
      const int type = op.customer >= 0 ? tarvin::doc_type::kWholesale : tarvin::doc_type::kRetail;
      for (const OpLine& line : op.lines) lines.push_back(LineOf(op, line, type, op.warehouse));
      return PostLines(op, type, std::move(lines), op.customer);
    }
    case OpKind::kReturn: {
      if (op.sale < 0) {
        // Goods brought back as the customer hands them over, at the prices typed.
        for (const OpLine& line : op.lines)
          lines.push_back(LineOf(op, line, tarvin::doc_type::kCustomerReturn, op.warehouse));
        return PostLines(op, tarvin::doc_type::kCustomerReturn, std::move(lines), op.customer);
      }
      const auto sale = sales_.find(op.sale);
      if (sale == sales_.end()) return "没有该销售单";
      // A copy, because the discount must become the sale's for both LineOf and PostLines. The
      // first line's will do, as LineOf gives every line of a sale the same one.
      Op back = op;
      // The return is taken into the warehouse the goods left, from the customer who bought them, at
      // the discount of its sale.
      if (!sale->second.empty()) back.discount = rt::TextToNumber(sale->second[0][col::kDiscount]);
      for (const OpLine& line : op.lines) {
        // sale_line is a place in the lines as posted, counted from 0. The quantity comes from the
        // return step, while the goods, cell and price come from the sold line, so a partial
        // return goes back at the price paid.
        const tarvin::DocLine& sold = sale->second[static_cast<std::size_t>(line.sale_line)];
        OpLine entered = line;
        entered.goods = 0;
        // The posted line knows its goods only by code, while LineOf wants the place in the plan,
        // so the code is looked up again.
        for (std::size_t g = 0; g < TheShop().goods.size(); ++g)
          if (TheShop().goods[g].code == sold[col::kGoodsCode]) entered.goods = static_cast<int>(g);
        entered.row = rt::TextToInt(sold[col::kRow]);
        entered.column = rt::TextToInt(sold[col::kColumn]);
        entered.price = rt::TextToNumber(sold[col::kPrice]);
        lines.push_back(LineOf(back, entered, tarvin::doc_type::kCustomerReturn, op.warehouse));
      }
      return PostLines(back, tarvin::doc_type::kCustomerReturn, std::move(lines), op.customer);
    }
  }
  return {};
}

// Reads the tables each time and keeps nothing from the call before, so the figures are what the
// program stored and not what the driver expects. A table that does not open leaves its figures
// empty. PostLines also calls this, for what a customer owes before a return.
StoredFigures ShopDriver::Read() const {
  const ShopPlan& plan = TheShop();
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  StoredFigures figures;
  {
    rt::TableFile goods;
    if (goods.Open(rt::JoinPath(context_.goods_folder, "spkc.edb"), password.View())) {
      for (bool more = goods.First(); more; more = goods.Next()) {
        const std::string code = goods.ReadText("商品编号");
        for (std::size_t g = 0; g < plan.goods.size(); ++g) {
          if (plan.goods[g].code != code) continue;
          // Goods outside the plan are passed over. A planned item with no record gets no entry
          // here or in the stock, which is how a deleted one shows.
          figures.goods_kept.insert(static_cast<int>(g));
          const PlanGoods& item = plan.goods[g];
          for (std::size_t w = 0; w < plan.warehouses.size(); ++w) {
            const std::string prefix = "K" + plan.warehouses[w].code;
            const std::string pieces = goods.ReadText(rt::FieldRef(prefix + "数量"));
            StoredStock& stock = figures.stock[{static_cast<int>(w), static_cast<int>(g)}];
            for (int r = 1; r <= item.Rows(); ++r)
              for (int c = 1; c <= item.Columns(); ++c)
                stock.pieces[{r, c}] = StoredCell(pieces, r, c, item.Matrix());
            // The total is the 合计 cell as stored, not a sum made here; adding up the cells instead
            // would hide a stored total that disagrees with them.
            stock.pieces_total = item.Matrix() ? StoredCell(pieces, item.Rows() + 1, item.Columns() + 1, true)
                                               : rt::TextToNumber(pieces);
            if (item.ValuePerCell()) {
              const std::string values = goods.ReadText(rt::FieldRef(prefix + "金额"));
              stock.cell_values = StoredMatrix(values, item);
              // For goods valued by cell the field holds a matrix text, so the warehouse's value
              // is its grand total cell; for other goods the field is a plain number.
              stock.value = stock.cell_values[{item.Rows() + 1, item.Columns() + 1}];
            } else {
              stock.value = goods.ReadNumber(rt::FieldRef(prefix + "金额"));
            }
          }
          const std::string total = goods.ReadText("合计数量");
          double total_value = 0;
          if (item.ValuePerCell()) {
            figures.total_cell_values[static_cast<int>(g)] = StoredMatrix(goods.ReadText("合计金额"), item);
            total_value =
                figures.total_cell_values[static_cast<int>(g)][{item.Rows() + 1, item.Columns() + 1}];
          } else {
            total_value = goods.ReadNumber("合计金额");
          }
          // Pieces first, value second, both as the record states them across its warehouses.
          figures.goods_totals[static_cast<int>(g)] = {
              item.Matrix() ? StoredCell(total, item.Rows() + 1, item.Columns() + 1, true)
                            : rt::TextToNumber(total),
              total_value};
        }
      }
    }
  }
  {
    rt::TableFile vouchers;
    if (vouchers.Open(rt::JoinPath(context_.accounting_folder, "pz.edb"), password.View())) {
      for (bool more = vouchers.First(); more; more = vouchers.Next()) {
        const double debit = vouchers.ReadNumber("借方金额");
        const double credit = vouchers.ReadNumber("贷方金额");
        std::string account = vouchers.ReadText("总账科目");
        const std::string detail = vouchers.ReadText("明细科目");
        if (!detail.empty()) account += "\\" + detail;
        // Debit less credit, so accounts with a credit balance come out negative: 100 taken in
        // cash for a sale adds 100 to 现金 and takes 100 from 营业收入. The key is the general account,
        // followed by a backslash and the detail where there is one.
        figures.accounts[account] += debit - credit;
        figures.debit_total += debit;
        figures.credit_total += credit;
      }
    }
  }
  // Every year's sales lines since the run began: commission adds up across a 年末结转.
  for (int year = RunFirstDay().Year(); year <= rt::Today().Year(); ++year) ReadYearSales(year, figures);
  {
    const rt::DateTime first = RunFirstDay().DatePart();
    // The sign turns four ledgers into one figure: the first two add to a cashier's takings, the
    // last two take away from them.
    for (const auto& [name, sign] : {std::pair{"spdzd", 1}, {"cjdzd", 1}, {"gjdzd", -1}, {"cxdzd", -1}}) {
      rt::TableFile ledger;
      const std::string path = tarvin::ReconciliationLedgerPath(context_.program_folder, name);
      // A ledger that does not exist or does not open adds nothing, and the others are still read.
      if (!rt::FileExists(path) || !ledger.Open(path, password.View())) continue;
      for (bool more = ledger.First(); more; more = ledger.Next()) {
        if (ledger.ReadLogical("收款")) continue;
        const std::string payee = ledger.ReadText("收款人");
        // A payee who is none of the plan's cashiers keeps -1, so her money is gathered under that
        // key and not dropped.
        int cashier = -1;
        for (std::size_t c = 0; c < plan.cashiers.size(); ++c)
          if (plan.cashiers[c] == payee) cashier = static_cast<int>(c);
        // Days are counted from the run's first day, which is 0. Both dates are cut to the day
        // first, and rounding keeps a tiny error in the difference from landing on the day before.
        const int day =
            static_cast<int>(std::lround(ledger.ReadDate("日期").DatePart().Days() - first.Days()));
        figures.takings[{cashier, day}] += sign * ledger.ReadNumber("现收金额");
      }
    }
  }
  {
    rt::TableFile customers;
    if (customers.Open(rt::JoinPath(context_.customer_folder, "khsz.edb"), password.View())) {
      for (bool more = customers.First(); more; more = customers.Next()) {
        const std::string number = customers.ReadText("单位编号");
        // Matched by number and not by name, since names change during a run. A customer with no
        // record left gets no entry.
        for (std::size_t c = 0; c < plan.customers.size(); ++c)
          if (PartyNumber(0, static_cast<int>(c)) == number) {
            figures.customer_credit[static_cast<int>(c)] = customers.ReadNumber("挂账金额");
            figures.customer_points[static_cast<int>(c)] = customers.ReadNumber("积分");
            figures.customer_card[static_cast<int>(c)] = customers.ReadNumber("储值金额");
          }
      }
    }
  }
  // Adds the remaining figures to the same structure, so it runs after the tables above have been
  // read.
  ReadBooks(figures);
  return figures;
}

}  // namespace books_model
