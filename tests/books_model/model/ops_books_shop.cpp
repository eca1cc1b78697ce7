// The program side of the steps on parties, warehouses, vouchers and the month's summary, each
// through the routine its window calls: 客户资料 and 供应商设置 (CustomerModify, CustomerDelete,
// PartyModify, PartyDelete), 仓库增减 (DeleteWarehouse, AddWarehouse) with 科目设置 for the new
// 存货 detail, the voucher window's save (WriteVoucher), and 科目汇总表 (ComputeAccountSummary,
// SaveAccountSummary).
#include <algorithm>
#include <cmath>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/year_end.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/voucher_changes.h"
#include "books_model/model/books_model.h"
#include "books_model/model/books_shop.h"
#include "commission/settings/goods_region_rates.h"
#include "commission/settings/scheme_window.h"
#include "core/commission_mode.h"
#include "core/data_directory.h"
#include "documents/line_commission.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_docs_entry.h"
#include "finance_docs/finance_document.h"
#include "finance_docs/finance_save.h"
#include "goods/goods_entry.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "stock/warehouse_changes.h"

namespace books_model {

namespace {

// Kind 0 picks the customers and any other value the suppliers. The same 0 and 1 arrive in
// op.other and key party_names_, and a party's index in an op is its place in the list returned
// here.
const std::vector<PlanCustomer>& PartiesOf(int kind) {
  return kind == 0 ? TheShop().customers : TheShop().suppliers;
}

// Suppliers are kept below the program folder, while ReadBooks opens the customers' khsz.edb in
// the customer folder. StoredSupplier and ReadBooks both take the path from here, so they read the
// same table.
std::string SuppliersTable(const tarvin::SharedContext& context) {
  return rt::JoinPath(rt::JoinPath(context.program_folder, "gyk"), "gysz.edb");
}

// The supplier's record as 供应商设置 reads it; empty when none has the number.
tarvin::PartyTexts StoredSupplier(const tarvin::SharedContext& context, const std::string& number) {
  // A table that does not open, a table with no records and a number that is not found all give
  // the same empty result, so the caller cannot tell them apart.
  rt::TableFile table;
  const rt::ScopedSecret password = tarvin::TablePassword(context);
  if (!table.Open(SuppliersTable(context), password.View()) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单位编号", rt::Value(number))))
    return {};
  return tarvin::ReadPartyTexts(table);
}

}  // namespace

// Returns an empty text when every supplier was added, as the other steps here do on success. It
// stops at the first failure with the program's own message; suppliers added before that one stay
// in the table.
std::string AddPlanSuppliers(const tarvin::CustomerModule& module) {
  for (const PlanCustomer& supplier : TheShop().suppliers) {
    // The texts go in by position, number first and name second. RenameParty relies on the same
    // order when it writes the name at index 1.
    const tarvin::PartyResult added = tarvin::PartyAdd(
        module, tarvin::PartyKind::kSuppliers, {supplier.number, supplier.name, "", "", "", "", "0", "", ""});
    if (added.outcome != tarvin::PartyOutcome::kDone)
      return "供应商设置 添加 " + supplier.name + ": " +
             tarvin::MessageOf(added, tarvin::PartyOperation::kAdd, tarvin::PartyKind::kSuppliers).text;
  }
  return {};
}

namespace {

// The sales regions in fqsz.edb's record order, as line entry keeps them.
std::vector<std::string> RegionNames(const tarvin::SharedContext& context) {
  // A table that does not open gives an empty list rather than an error. SaveGoodsRates uses the
  // number of names, and StampedRate passes the names themselves on to the rate lookup.
  std::vector<std::string> names;
  rt::TableFile regions;
  const rt::ScopedSecret password = tarvin::TablePassword(context);
  if (regions.Open(rt::JoinPath(context.customer_folder, "fqsz.edb"), password.View()))
    for (bool more = regions.First(); more; more = regions.Next())
      names.push_back(regions.ReadText("区域名称"));
  return names;
}

// 提成方案管理 opened and the option of `scheme` clicked: the window writes it at the click.
bool ClickScheme(const tarvin::SharedContext& context, int scheme) {
  tarvin::SchemeWindow window(context.commission_folder);
  if (!window.Create()) return false;
  window.提成方案管理.Show();
  // The array follows the scheme numbers, so scheme must be 1 to 4: scheme 2 takes options[1], the
  // 单位单选框. Nothing checks the range before the index is used.
  rt::RadioButton* const options[] = {&window.总额单选框, &window.单位单选框, &window.关闭单选框,
                                      &window.单选框4};
  rt::test::ClickAt(options[scheme - 1]->Handle(), 8, 12);
  // Success is judged by the mode read back from the commission folder, not by the click itself,
  // so the stored text has to equal the scheme's number.
  return tarvin::ReadCommissionMode(context.commission_folder) == std::to_string(scheme);
}

}  // namespace

// Each entry of rates belongs to the item at the same index in the plan's goods, so the list needs
// at least as many entries as there are goods. An entry without a value leaves that item's stored
// rate as it was.
std::string SaveGoodsRates(const tarvin::SharedContext& context,
                           const std::vector<std::optional<double>>& rates) {
  const rt::ScopedSecret password = tarvin::TablePassword(context);
  const std::string tcb = rt::JoinPath(context.commission_folder, "tcb.edb");
  const std::string lsk = rt::JoinPath(context.program_folder, "lsk");
  rt::CreateFolder(lsk);
  // 全部打开 copies tcb.edb to the scratch table the grid shows; 保存 writes the grid's rows into it,
  // then puts it in place of tcb.edb.
  const std::string shown = rt::JoinPath(lsk, "lszk.edb");
  // The work is done on a copy, so a failure before the replacing at the end returns with tcb.edb
  // not yet touched.
  if (!rt::CopyTableFiles(tcb, shown)) return "提成比例：tcb.edb 不能复制";
  const int regions = static_cast<int>(RegionNames(context).size());
  std::vector<tarvin::GoodsRateRow> rows;
  {
    // The inner scope closes the scratch table before WriteRatesToScratch is given the same path.
    rt::TableFile table;
    if (!table.Open(shown, password.View())) return "提成比例：lszk.edb 打不开";
    for (bool more = table.First(); more; more = table.Next()) {
      // A row not typed over is saved as the grid shows it, as stored.
      tarvin::GoodsRateRow row{table.ReadText("提成比例"), table.ReadLogical("方式")};
      // A typed rate is repeated once for each region and then joined: with three regions and a
      // rate of 5, JoinRegionRates gets three copies of the text for 5. The row's 方式 becomes false
      // along with it.
      for (std::size_t g = 0; g < TheShop().goods.size(); ++g)
        if (TheShop().goods[g].code == table.ReadText("商品编号") && rates[g])
          row = {tarvin::JoinRegionRates(
                     std::vector<std::string>(static_cast<std::size_t>(regions), rt::NumberToText(*rates[g])),
                     false),
                 false};
      // A row is added for every record, also for goods that are not in the plan, so the list
      // matches the scratch table record for record.
      rows.push_back(std::move(row));
    }
  }
  if (!tarvin::WriteRatesToScratch(shown, password.View(), rows)) return "提成比例：保存数据失败";
  if (!tarvin::ReplaceAllGoodsRates(tcb, shown, password.View())) return "提成比例：保存失败";
  return {};
}

std::string SetPlanCommission(const tarvin::SharedContext& context) {
  std::vector<std::optional<double>> rates;
  for (const PlanGoods& goods : TheShop().goods) rates.emplace_back(goods.rate);
  // The rates are saved before scheme 2 is chosen; a failed save returns here and leaves the
  // scheme as it was.
  if (const std::string failed = SaveGoodsRates(context, rates); !failed.empty()) return failed;
  if (!ClickScheme(context, 2)) return "提成方案管理：没有写入";
  return {};
}

// Gives the commission rate expected on a line as text. It is "0" when the op has no staff and
// when the lookup finds no commission or an empty rate; otherwise it is the lookup's text
// unchanged.
std::string ShopDriver::StampedRate(const Op& op, const PlanGoods& goods) const {
  if (!op.staff) return "0";
  const std::vector<std::string> regions = RegionNames(context_);
  // The region stays empty for a sale without a customer (a negative index) and for a customer
  // whose record cannot be read. The lookup is still made in both cases.
  std::string region;
  if (op.customer >= 0) {
    // The customer's 所属区域, as 查询表 shows it.
    const tarvin::CustomerModule module(context_);
    tarvin::CustomerTexts texts{};
    // The customer_field constants count from 1 and the texts from 0, hence the subtraction.
    if (tarvin::ReadStoredCustomer(module, PartyNumber(0, op.customer), texts))
      region = texts[tarvin::customer_field::k所属区域 - 1];
  }
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  // The staff name passed is a fixed one: op.staff decides whether a lookup is made, not whose
  // name goes into it.
  const tarvin::LineCommissionLookup lookup = tarvin::LookupLineCommission(
      context_.commission_folder, password.View(), goods.code, "王芳", {&regions, region, "", ""});
  if (!lookup.commission || lookup.commission->rate.empty()) return "0";
  return lookup.commission->rate;
}

std::string ShopDriver::PartyNumber(int kind, int party) const {
  // A customer added while the ops are played has its number in customer_numbers_. Suppliers go
  // straight to end(), so one test serves both kinds and falls back to the plan. An index past the
  // plan's list needs an entry in the map, because the list is indexed without a check.
  const auto added = kind == 0 ? customer_numbers_.find(party) : customer_numbers_.end();
  return added != customer_numbers_.end() ? added->second
                                          : PartiesOf(kind)[static_cast<std::size_t>(party)].number;
}

std::string ShopDriver::PartyName(int kind, int party) const {
  // The key holds the kind as well as the index, so customer 2 and supplier 2 keep separate names.
  // A party with no entry has the plan's name.
  const auto found = party_names_.find({kind, party});
  return found != party_names_.end() ? found->second : PartiesOf(kind)[static_cast<std::size_t>(party)].name;
}

std::string ShopDriver::RenameParty(const Op& op) {
  const tarvin::CustomerModule module(context_);
  const std::string number = PartyNumber(op.other, op.customer);
  // The new name comes from the model's own function, so the program is given the same name that
  // the model works out for this op. The number does not change.
  const std::string name = BooksModel::RenamedParty(TheShop(), op);
  if (op.other == 0) {
    // 客户资料: the customer chosen, the name typed over, 修改.
    tarvin::CustomerTexts loaded{};
    if (!tarvin::ReadStoredCustomer(module, number, loaded)) return "客户资料：没有 " + number;
    // The edit starts from the stored record, so the fields other than the name go back with the
    // texts they had. The modify routine is given both versions.
    tarvin::CustomerTexts edited = loaded;
    edited[tarvin::customer_field::k单位名称 - 1] = name;
    const tarvin::CustomerResult changed = tarvin::CustomerModify(module, loaded, edited, {"1", "可"});
    if (changed.outcome != tarvin::CustomerOutcome::kDone)
      return "客户资料 修改：" + tarvin::MessageOf(changed, tarvin::CustomerOperation::kModify).text;
  } else {
    const tarvin::PartyTexts loaded = StoredSupplier(context_, number);
    if (loaded.empty()) return "供应商设置：没有 " + number;
    tarvin::PartyTexts edited = loaded;
    // Supplier texts are indexed from 0 directly, without the 1-based constants of the customer
    // record; index 1 is the name.
    edited[1] = name;
    const tarvin::PartyResult changed =
        tarvin::PartyModify(module, tarvin::PartyKind::kSuppliers, loaded, edited);
    if (changed.outcome != tarvin::PartyOutcome::kDone)
      return "供应商设置 修改：" +
             tarvin::MessageOf(changed, tarvin::PartyOperation::kModify, tarvin::PartyKind::kSuppliers).text;
  }
  // Recorded after the program has accepted the change, so a refused one leaves PartyName with the
  // old name. Cards and receipts played later take the party's name from there.
  party_names_[{op.other, op.customer}] = name;
  return {};
}

std::string ShopDriver::DeleteParty(const Op& op) {
  // A refusal is an answer too: whether the party is still kept is read afterwards.
  const tarvin::CustomerModule module(context_);
  const std::string number = PartyNumber(op.other, op.customer);
  if (op.other == 0) {
    const tarvin::CustomerResult deleted = tarvin::CustomerDelete(module, number);
    // kHeld counts as a step played, while other outcomes end with the message. ReadBooks shows
    // the difference later: a held party still has a record and so an entry in party_names, a
    // deleted one does not.
    if (deleted.outcome == tarvin::CustomerOutcome::kDone ||
        deleted.outcome == tarvin::CustomerOutcome::kHeld)
      return {};
    return "客户资料 删除：" + tarvin::MessageOf(deleted, tarvin::CustomerOperation::kDelete).text;
  }
  const tarvin::PartyResult deleted = tarvin::PartyDelete(module, tarvin::PartyKind::kSuppliers, number);
  if (deleted.outcome == tarvin::PartyOutcome::kDone || deleted.outcome == tarvin::PartyOutcome::kHeld)
    return {};
  return "供应商设置 删除：" +
         tarvin::MessageOf(deleted, tarvin::PartyOperation::kDelete, tarvin::PartyKind::kSuppliers).text;
}

std::string ShopDriver::ChangeWarehouses(const Op& op) {
  const PlanWarehouse& warehouse = TheShop().warehouses[static_cast<std::size_t>(op.warehouse)];
  // Both branches close the module's tables before they look at the outcome, so a refusal leaves
  // none of them open, and the 存货 detail is added after they are closed.
  tarvin::GoodsModule goods(context_);
  goods.GoodsModuleEntry(99, 0);
  if (op.kind == OpKind::kDeleteWarehouse) {
    const tarvin::WarehouseChangeResult deleted = tarvin::DeleteWarehouse(goods, warehouse.code);
    goods.CloseAllTables();
    // A warehouse that has a balance or is the default one is refused, and that is an accepted
    // answer. Whether it still stands is read from cksz.edb in ReadBooks.
    if (deleted.outcome == tarvin::WarehouseOutcome::kDeleted ||
        deleted.outcome == tarvin::WarehouseOutcome::kHasBalance ||
        deleted.outcome == tarvin::WarehouseOutcome::kDefaultWarehouse)
      return {};
    return "仓库增减 删除：" + tarvin::MessageOf(deleted).text;
  }
  // 添加 under its code and a new name (the deleted one's 存货 lines keep the old), then its 存货
  // detail in 科目设置, as the shop was made.
  const std::string name = BooksModel::RenamedWarehouse(TheShop(), op);
  const tarvin::WarehouseChangeResult added = tarvin::AddWarehouse(goods, warehouse.code, name, "");
  goods.CloseAllTables();
  if (added.outcome != tarvin::WarehouseOutcome::kAdded)
    return "仓库增减 添加：" + tarvin::MessageOf(added).text;
  const tarvin::AccountingModule books(context_);
  // The detail comes second, so if it fails the warehouse has already been added; the step then
  // returns an error and names_ keeps its former entry.
  const tarvin::ChartOutcome detail = tarvin::AddThreeColumnDetail(books, "存货", name, false);
  if (!detail.done) return "科目设置 存货\\" + name + "：" + detail.message;
  names_[op.warehouse] = name;
  return {};
}

// Money a customer pays against what she owes is taken as the shop takes it: a 收货款 of the finance
// documents in cash, which books 现金 against her 应收账款 detail and lowers her 挂账金额 alike.
std::string ShopDriver::TakeReceipt(const Op& op) {
  const tarvin::FinanceDocumentsModule finance(context_);
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const rt::DateTime today = rt::Today();
  tarvin::FinanceDocument doc;
  doc.type_index = tarvin::fin_type::k收货款;
  // The text is looked up with the index just set, so the two cannot disagree.
  doc.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(doc.type_index)];
  doc.year = std::to_string(today.Year());
  doc.month = std::to_string(today.Month());
  doc.day = std::to_string(today.Day());
  doc.date = today;
  // The document number takes the last two digits of the year, so 2031 gives "31". The helper
  // below pads month and day to two digits: 3 gives "03" and 12 gives "12".
  const std::string year = doc.year.substr(doc.year.size() - 2);
  const auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  // The serial is raised before it is used, so a document that is refused further down has still
  // used up its number and the next receipt gets a new one.
  doc.number = tarvin::FinanceDocNumberText(doc.type_index, year, two(today.Month()), two(today.Day()),
                                            ++finance_serial_);
  doc.name = PartyName(0, op.customer);
  doc.party_code = PartyNumber(0, op.customer);
  doc.amount = rt::NumberToText(op.amount);
  doc.fund_type = 0;
  doc.maker = TheShop().cashiers[static_cast<std::size_t>(op.cashier)];
  // The paths are chosen by the document's year, so doc.year must be set before this call.
  const tarvin::FinanceSavePaths paths = finance.SavePaths(doc.year);
  // The check comes before the save; when it refuses, its first message is returned and
  // SaveFinanceDocumentTables is not called.
  const tarvin::FinanceMessages refused = tarvin::CheckFinanceSave(doc, paths, password.View());
  if (!refused.empty()) return "收货款：" + refused.front().text;
  const tarvin::FinanceSaveResult saved = tarvin::SaveFinanceDocumentTables(
      doc, tarvin::FinanceDocMode::kBusiness, paths, password.View(), doc.maker);
  // A failed save may come without a message, and front() on an empty list is undefined, hence the
  // fixed text.
  if (!saved.ok)
    return "收货款：" + (saved.messages.empty() ? std::string("保存失败") : saved.messages.front().text);
  return {};
}

std::string ShopDriver::EnterVoucher(const Op& op) {
  // Setting 2 is a customer's payment and goes through the finance documents. Other settings book
  // an expense paid in cash as a voucher of two lines.
  if (op.setting == 2) return TakeReceipt(op);
  const tarvin::AccountingModule books(context_);
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const rt::DateTime today = rt::Today();
  tarvin::VoucherPaths paths(books);
  rt::CreateFolder(paths.ftk);
  tarvin::VoucherDraft draft;
  draft.key.年 = today.Year();
  draft.key.月 = today.Month();
  {
    // The scope closes the voucher table before WriteVoucher runs.
    rt::TableFile vouchers;
    if (!vouchers.Open(paths.vouchers, password.View())) return "凭证表打不开";
    // The number is the next one within this year and month. MakeSummary relies on numbers by
    // month when it picks the range still to be summed.
    draft.key.号 = tarvin::NextVoucherNumber(vouchers, today.Year(), today.Month());
  }
  // Each account on its own row, the customer's detail picked on the same row, directions as the
  // chart gives them.
  const std::map<std::string, std::string> directions =
      tarvin::ChartDirections(books.UnitTable("zzkm.edb"), password.View());
  const auto row = [&](const std::string& account, const std::string& detail, double debit, double credit,
                       const std::string& summary) {
    tarvin::VoucherLineRecord line;
    line.日 = today.Day();
    // Counted before the line is appended, so the first row gets 1 and the second 2.
    line.行次 = static_cast<int>(draft.rows.size()) + 1;
    line.摘要 = summary;
    line.总账科目 = line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    // An account that the chart's directions do not list is given "真", the value CloseYear reads
    // as the positive side of a balance.
    const auto direction = directions.find(account);
    line.方向 = direction != directions.end() ? direction->second : "真";
    line.制单 = TheShop().cashiers[static_cast<std::size_t>(op.cashier)];
    draft.rows.push_back(line);
  };
  // The two rows carry the same amount on opposite sides, so the voucher balances: 120 is debited
  // to 管理费用 and credited to 现金.
  row("管理费用", "", op.amount, 0, "付水电费");
  row("现金", "", 0, op.amount, "付水电费");
  const tarvin::VoucherWriteResult written = tarvin::WriteVoucher(books, paths, draft, std::nullopt);
  if (!written.ok) return "凭证保存：" + written.message;
  return {};
}

std::string ShopDriver::MakeSummary(const Op& op) {
  const tarvin::AccountingModule books(context_);
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const rt::DateTime today = rt::Today();
  // The vouchers of the month not summed yet (a voucher is summed once), and what their lines add up
  // to per account: plain lines and the header lines above details, never the details themselves.
  const std::pair<int, int> month{today.Year(), today.Month()};
  // A month not seen before gets a 0 from the map, so its range starts at voucher 1. Once vouchers
  // 1 to 4 are summed, the next range starts at 5.
  const int from = summed_[month] + 1;
  int last = 0;
  std::map<std::string, std::pair<double, double>> lines;
  {
    rt::TableFile vouchers;
    if (!vouchers.Open(books.VoucherTablePath(), password.View())) return "凭证表打不开";
    for (bool more = vouchers.First(); more; more = vouchers.Next()) {
      const int number = static_cast<int>(vouchers.ReadInt("号"));
      if (vouchers.ReadInt("年") != today.Year() || vouchers.ReadInt("月") != today.Month() || number < from)
        continue;
      // Taken before the test for an empty account, so a detail line, which is skipped below,
      // still counts towards the last voucher number. Adding its amounts too would count them
      // twice, since the header line above it holds them already.
      last = std::max(last, number);
      const std::string account = vouchers.ReadText("总账科目");
      if (account.empty()) continue;
      auto& sums = lines[account];
      sums.first += vouchers.ReadNumber("借方金额");
      sums.second += vouchers.ReadNumber("贷方金额");
    }
  }
  // Cleared before the early return, so a step with nothing to sum does not leave the previous
  // summary for ReadBooks to report.
  summary_ = {};
  if (last == 0) return {};  // no voucher of the month left to sum
  const std::string lsk = rt::JoinPath(context_.program_folder, "lsk");
  rt::CreateFolder(lsk);
  const std::string scratch = rt::JoinPath(lsk, "科目汇总.edb");
  // The journal and the scratch table are created with the same fields, and just where they are
  // missing; an existing one is kept with its records.
  for (const std::string& path : {books.UnitTable("zzk.edb"), scratch})
    if (!rt::FileExists(path) &&
        !tarvin::CreateKeyedTable(path, tarvin::SummaryJournalFields(), password.View()))
      return "不能建立科目汇总表";
  // The texts are year, month, first voucher, last voucher and a number made from the op: op.id 6
  // gives "7".
  const tarvin::SummaryOutcome computed = tarvin::ComputeAccountSummary(books,
                                                                        {std::to_string(today.Year()),
                                                                         std::to_string(today.Month()),
                                                                         std::to_string(from),
                                                                         std::to_string(last),
                                                                         std::to_string(op.id + 1),
                                                                         {}},
                                                                        scratch);
  if (!computed.summary) return "科目汇总表：" + computed.message;
  const tarvin::SummaryWriteResult saved = tarvin::SaveAccountSummary(books, *computed.summary);
  if (!saved.ok) return "科目汇总表 保存：" + saved.message;
  // Moved on after the save has succeeded, so vouchers of a failed summary stay in the range of
  // the next one.
  summed_[month] = last;
  summary_.made = true;
  summary_.lines = std::move(lines);
  // Both sides are kept: lines holds the totals added up here from the vouchers, rows what the
  // program computed. Rows naming the same account are added together, which gives one debit and
  // credit pair per account on either side.
  for (const tarvin::SummaryRow& row : computed.summary->rows) {
    auto& sums = summary_.rows[row.account];
    sums.first += row.debit;
    sums.second += row.credit;
  }
  return {};
}

std::string ShopDriver::CloseYear() {
  const tarvin::AccountingModule books(context_);
  // The year is read before the clock is moved; after the step Today() lies in the following year.
  const int year = rt::Today().Year();
  // The last day of the year, then 年末余额结转 of December, asked to replace what it replaces.
  rt::SetClockForTest(rt::DateTime::FromParts(year, 12, 31, 18, 0));
  const tarvin::YearEndResult closed =
      tarvin::CarryForwardBalances(books, year, 12, {}, tarvin::YearEndDrops::kReplace);
  // The clock goes on to 1 January before the outcome is checked, so it has moved even when the
  // carrying forward fails. Later steps that take their date from Today() then fall in the new
  // year.
  rt::SetClockForTest(rt::DateTime::FromParts(year + 1, 1, 1, 9, 30));
  if (closed.outcome != tarvin::YearEndResult::Outcome::kDone) return "年末余额结转：" + closed.message;
  // The figures of an earlier year end are dropped, so carried_ and carried_year_ describe the
  // same year.
  carried_.clear();
  carried_year_ = year;
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  // The first pass reads the accounts' balances and the second those of their details. A detail's
  // key is the account, a backslash and the detail, so it does not mix with the account's own
  // total.
  for (const bool detail : {false, true}) {
    rt::TableFile rows;
    if (!rows.Open(books.UnitTable(detail ? "mxbb.edb" : "bb.edb"), password.View())) return "余额表打不开";
    for (bool more = rows.First(); more; more = rows.Next()) {
      if (rows.ReadNumber("年") != year || rows.ReadNumber("月") != 12) continue;
      std::string key = rows.ReadText("总账科目");
      if (detail) key += "\\" + rows.ReadText("明细科目");
      const double balance = rows.ReadNumber("余额");
      // The direction becomes a sign: a balance of 300 counts as 300 with "真" and as -300
      // otherwise. Rows that share a key are netted against each other.
      carried_[key] += rows.ReadText("方向") == "真" ? balance : -balance;
    }
  }
  return {};
}

// Passes a step to the routine for its kind. An empty text means it was played, and a kind not
// handled here returns an error text instead of being passed over silently.
std::string ShopDriver::PlayBooks(const Op& op) {
  switch (op.kind) {
    case OpKind::kRenameParty:
      return RenameParty(op);
    case OpKind::kDeleteParty:
      return DeleteParty(op);
    case OpKind::kDeleteWarehouse:
    case OpKind::kAddWarehouse:
      return ChangeWarehouses(op);
    case OpKind::kVoucher:
      return EnterVoucher(op);
    case OpKind::kSummary:
      return MakeSummary(op);
    case OpKind::kYearEnd:
      return CloseYear();
    case OpKind::kCommissionScheme:
      return ClickScheme(context_, op.setting) ? "" : "提成方案管理：没有写入 " + std::to_string(op.setting);
    default:
      return "不是这一类的步骤";
  }
}

void ShopDriver::ReadBooks(StoredFigures& figures) const {
  const ShopPlan& plan = TheShop();
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  for (const auto& [kind, path] : {std::pair{0, rt::JoinPath(context_.customer_folder, "khsz.edb")},
                                   std::pair{1, SuppliersTable(context_)}}) {
    rt::TableFile table;
    // A table that does not open is skipped without an error, so its parties are simply absent
    // from the figures.
    if (!table.Open(path, password.View())) continue;
    for (bool more = table.First(); more; more = table.Next()) {
      const std::string number = table.ReadText("单位编号");
      const std::vector<PlanCustomer>& parties = PartiesOf(kind);
      // The stored number is matched back to an index through PartyNumber. The loop runs over the
      // plan's list, so records of parties outside that list add nothing here.
      for (std::size_t p = 0; p < parties.size(); ++p)
        if (PartyNumber(kind, static_cast<int>(p)) == number) {
          figures.party_names[{kind, static_cast<int>(p)}] = table.ReadText("单位名称");
          // 挂账金额 is read here for suppliers alone, and it is stored as text, so it is converted
          // first.
          if (kind == 1)
            figures.supplier_credit[static_cast<int>(p)] = rt::TextToNumber(table.ReadText("挂账金额"));
        }
    }
  }
  {
    rt::TableFile warehouses;
    // The plan's code is a text and the table's 编号 is read as a number, so they are compared as
    // numbers: "03" matches 3. The set takes the plan's index, not the code.
    if (warehouses.Open(rt::JoinPath(context_.goods_folder, "cksz.edb"), password.View()))
      for (bool more = warehouses.First(); more; more = warehouses.Next())
        for (std::size_t w = 0; w < plan.warehouses.size(); ++w)
          if (rt::TextToNumber(plan.warehouses[w].code) == warehouses.ReadNumber("编号"))
            figures.warehouses.insert(static_cast<int>(w));
  }
  // These figures were gathered while the steps ran, by MakeSummary and CloseYear, and are copied
  // as they stand, without reading the tables again.
  figures.summary = summary_;
  figures.carried = carried_;
  figures.carried_year = carried_year_;
}

}  // namespace books_model
