// The program side of the steps between a sale and its return: 清理单据纪录 through the cleanup
// window's routine over the step's range of days (the stored sales lines read with those it took
// kept where they stood), and a customer added through 客户资料's 添加 in a deleted one's place.
#include "admin/record_clearing.h"
#include "books_model/model/books_model.h"
#include "books_model/model/books_shop.h"
#include "core/year_letters.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"

namespace books_model {

// Rebuilds the year's sales as if nothing had been cleared: the snapshot ClearRecords took comes
// first, then the table rows added since. Without a clearing of that year the skip stays 0 and the
// whole table is read.
void ShopDriver::ReadYearSales(int year, StoredFigures& figures) const {
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  const auto cleared = cleared_.find(year);
  std::size_t skip = 0;
  if (cleared != cleared_.end()) {
    figures.sales_lines.insert(figures.sales_lines.end(), cleared->second.lines.begin(),
                               cleared->second.lines.end());
    figures.sales_documents.insert(cleared->second.documents.begin(), cleared->second.documents.end());
    skip = cleared->second.kept;
  }
  rt::TableFile lines;
  const std::string path = rt::JoinPath(context_.sales_folder, tarvin::YearLetters(year) + "spltw.edb");
  if (rt::FileExists(path) && lines.Open(path, password.View())) {
    // Skipping by position relies on the rows that survived the clearing still leading the table,
    // with later postings after them. If 10 lines were stored and a clearing took 4, the snapshot
    // holds 10 and kept is 6; two more sales make 8 rows, of which the first 6 are skipped, giving
    // 12 lines.
    std::size_t row = 0;
    for (bool more = lines.First(); more; more = lines.Next())
      if (row++ >= skip)
        figures.sales_lines.push_back(
            {static_cast<int>(lines.ReadInt("单据类别")), lines.ReadText("单据号"), lines.ReadText("编号"),
             lines.ReadNumber("提成比例"), lines.ReadNumber("金额"), lines.ReadNumber("提成金额"),
             lines.ReadText("单位名"), lines.ReadNumber("数量"),
             lines.ReadNumber("金额") - lines.ReadNumber("利润"), lines.ReadText("颜色"),
             lines.ReadText("尺码"), lines.ReadText("提成人")});
  }
  rt::TableFile headers;
  const std::string headers_path =
      rt::JoinPath(context_.sales_folder, tarvin::YearLetters(year) + "spltt.edb");
  if (rt::FileExists(headers_path) && headers.Open(headers_path, password.View())) {
    // Headers need no skip: they are keyed by 单据号, so one still in the table overwrites its
    // snapshot entry instead of counting twice.
    for (bool more = headers.First(); more; more = headers.Next())
      figures.sales_documents[headers.ReadText("单据号")] = {headers.ReadNumber("金额"),
                                                             headers.ReadNumber("提成额")};
  }
}

// Both ends of the range are day offsets from the run's first day. Only the first day's year is
// snapshotted, which suffices because BooksModel::ClearingApplicable rejects a range that crosses
// into another year.
std::string ShopDriver::ClearRecords(const Op& op) {
  const rt::DateTime first = RunFirstDay().DatePart().AddDays(op.other);
  const rt::DateTime last = RunFirstDay().DatePart().AddDays(static_cast<int>(op.amount));
  const int year = first.Year();
  StoredFigures before;
  // Must run before the clearing, while the rows still exist. It goes through ReadYearSales, so
  // lines taken by an earlier clearing of the same year are carried into the new snapshot.
  ReadYearSales(year, before);
  const rt::ScopedSecret password = tarvin::TablePassword(context_);
  std::string error;
  const tarvin::ClearingOutcome outcome =
      tarvin::ClearDocumentsInRange(context_.program_folder, password.View(), first, last, &error);
  if (outcome == tarvin::ClearingOutcome::kFailed) return "清理失败：" + error;
  // Reached only once the clearing did not fail, so a failure leaves the previous snapshot and its
  // count in force.
  ClearedSales& cleared = cleared_[year];
  cleared.lines = std::move(before.sales_lines);
  cleared.documents = std::move(before.sales_documents);
  // Recounted from the table as it now stands, since the new snapshot replaces the old one; a
  // stale count would drop or double lines in ReadYearSales.
  cleared.kept = 0;
  rt::TableFile lines;
  if (lines.Open(rt::JoinPath(context_.sales_folder, tarvin::YearLetters(year) + "spltw.edb"),
                 password.View()))
    for (bool more = lines.First(); more; more = lines.Next()) ++cleared.kept;
  return {};
}

std::string ShopDriver::AddCustomer(const Op& op) {
  namespace cf = tarvin::customer_field;
  // Name and number come from the model's own static functions, so both sides agree on them; step
  // id 4 gives number 660005.
  const std::string name = BooksModel::AddedCustomerName(TheShop(), op, PartyName(0, op.customer));
  const std::string number = BooksModel::AddedCustomerNumber(op);
  tarvin::CustomerTexts texts{};
  // The field constants count from 1 and the array from 0, hence the - 1.
  texts[cf::k单位编号 - 1] = number;
  texts[cf::k单位名称 - 1] = name;
  texts[cf::k级别 - 1] = kMemberLevel;
  texts[cf::k所属区域 - 1] = "东区";
  const tarvin::CustomerModule customers(context_);
  const tarvin::CustomerResult added = tarvin::CustomerAdd(customers, texts, {"1", "可"});
  // Refused for the name her sales hold: an answer, read afterwards as the place still empty.
  if (added.outcome == tarvin::CustomerOutcome::kHeld || added.outcome == tarvin::CustomerOutcome::kNameTaken)
    return {};
  if (added.outcome != tarvin::CustomerOutcome::kDone)
    return "客户资料 添加 " + name + "：" + tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text;
  // Recorded only after a successful add, so a refused one leaves the place's earlier name and
  // number, as ApplyAddCustomer does in the model.
  customer_numbers_[op.customer] = number;
  party_names_[{0, op.customer}] = name;
  return {};
}

std::string ShopDriver::MoveToLevel(const Op& op) {
  const tarvin::CustomerModule module(context_);
  if (!silver_level_) {
    // The level rows are saved with the current 可否积分 flag and period, so adding 银卡 does not undo
    // terms changed earlier in the run.
    const rt::DateTime first = RunFirstDay().DatePart();
    if (!tarvin::LevelSave(
            module, ShopLevels(points_on_, first.AddDays(period_first_), first.AddDays(period_last_), true)))
      return "客户级别 保存失败";
    silver_level_ = true;
  }
  // 客户资料: the customer chosen, another 级别 picked, 修改.
  const std::string number = PartyNumber(0, op.customer);
  // CustomerModify takes the record as loaded beside the edited copy, which differs only in 级别, so
  // the other fields, a changed name included, stay as stored.
  tarvin::CustomerTexts loaded{};
  if (!tarvin::ReadStoredCustomer(module, number, loaded)) return "客户资料：没有 " + number;
  tarvin::CustomerTexts edited = loaded;
  edited[tarvin::customer_field::k级别 - 1] = op.setting == 1 ? kSilverLevel : kMemberLevel;
  const tarvin::CustomerResult changed = tarvin::CustomerModify(module, loaded, edited, {"1", "可"});
  if (changed.outcome != tarvin::CustomerOutcome::kDone)
    return "客户资料 修改：" + tarvin::MessageOf(changed, tarvin::CustomerOperation::kModify).text;
  return {};
}

}  // namespace books_model
