#include "admin/record_clearing.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/document_tables.h"
#include "core/read_result.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"

namespace tarvin {
namespace {

bool Failed(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

// Of the record of returns, the rows of the range go with their documents, but not a cleared
// return's rows of a sale that stays (this year's sale whose lines are left, or an earlier year's):
// they are what the match knows of the pieces taken back, and without them the sale would give its
// pieces, points and commission back once more. A sale's own rows go with it; a return's of a sale
// cleared too, and its pieces beyond every sale, with the return.
bool ClearReturnRecord(rt::TableFile& record, const rt::TableFilter& in_range, int year,
                       rt::TableFile& lines_left) {
  std::set<std::string> sales_left;
  for (bool more = lines_left.First(); more; more = lines_left.Next())
    if (!lines_left.IsDeleted()) sales_left.insert(lines_left.ReadText("单据号"));
  const auto of_sale_cleared = [&](const rt::TableFile& row) {
    const std::string sale = row.ReadText("销售单号");
    if (sale.empty()) return true;
    return row.ReadInt("销售年份") == year && !sales_left.count(sale);
  };
  return record.MarkDeleted(rt::Selection(in_range, of_sale_cleared));
}

}  // namespace

ClearingOutcome ClearDocumentsInRange(std::string_view program_folder, std::string_view password,
                                      const rt::DateTime& first, const rt::DateTime& last, std::string* error,
                                      const ClearingFault& fault) {
  const std::string letters = YearLetters(first.Year());
  const std::string sales_headers = rt::JoinPath(program_folder, "xsk\\" + letters + "spltt.edb");
  if (!rt::FileExists(sales_headers)) return ClearingOutcome::kNothingToClear;
  std::vector<rt::TableChange::File> files = {{sales_headers, password}};
  // The record of returns goes with the documents, but for what the sales left took back.
  for (const std::string& path :
       {rt::JoinPath(program_folder, "xsk\\" + letters + "spltw.edb"),
        rt::JoinPath(program_folder, "xsk\\" + letters + std::string(kReturnRecordBase) + ".edb"),
        rt::JoinPath(program_folder, "cgk\\" + letters + "spltt.edb"),
        rt::JoinPath(program_folder, "cgk\\" + letters + "spltw.edb"),
        rt::JoinPath(program_folder, "cwk\\" + letters + "cwltt.edb")}) {
    if (rt::FileExists(path)) files.push_back({path, password});
  }
  // Each table is tried alone first, so a failure names the one that stops the clearing.
  for (const rt::TableChange::File& file : files) {
    rt::TableFile table;
    if (!table.Open(file.path, password)) {
      Failed(error, TableUnread(file.path).Reason());
      return ClearingOutcome::kFailed;
    }
  }
  rt::TableChange change;
  if (!change.Open(files)) {
    Failed(error, rt::TableLastError());
    return ClearingOutcome::kFailed;
  }
  const rt::TableFilter in_range = rt::TableFilter().DateBetween("日期", first.DatePart(), last.DatePart());
  const std::string sales_lines = rt::JoinPath(program_folder, "xsk\\" + letters + "spltw.edb");
  const std::string record =
      rt::JoinPath(program_folder, "xsk\\" + letters + std::string(kReturnRecordBase) + ".edb");
  for (const rt::TableChange::File& file : files) {
    rt::TableFile& table = change.Table(file.path);
    // The lines go before the record of returns, which keeps what the sales left take back.
    const bool cleared = file.path == record
                             ? ClearReturnRecord(table, in_range, first.Year(), change.Table(sales_lines))
                             : table.MarkDeleted(in_range);
    if (!cleared || !table.Purge()) {
      Failed(error, TableUnwritten(file.path));
      return ClearingOutcome::kFailed;
    }
  }
  if ((fault && !fault()) || !change.Commit()) {
    Failed(error, rt::TableLastError());
    return ClearingOutcome::kFailed;
  }
  return ClearingOutcome::kCleared;
}

bool ClearVoucherLines(std::string_view program_folder, std::string_view accounts_folder,
                       std::string_view password, bool all, const rt::DateTime& first,
                       const rt::DateTime& last, std::string* error, const ClearingFault& fault) {
  const std::string vouchers = rt::JoinPath(accounts_folder, "pz.edb");
  // The copy is written for whoever looks at it; the change below is what keeps the table whole.
  if (!rt::CopyTableFiles(vouchers, rt::JoinPath(program_folder, "lsk\\pzbf.edb")))
    return Failed(error, TableUnread(vouchers).Reason());
  rt::TableChange change;
  if (!change.Open({{vouchers, password}})) return Failed(error, TablesUnopened({vouchers}, password));
  rt::TableFile& table = change.Table(vouchers);
  bool cleared = false;
  if (all) {
    cleared = table.RemoveAll();
  } else {
    const auto in_range = [&first, &last](const rt::TableFile& line) {
      const rt::DateTime date = rt::DateTime::FromParts(static_cast<int>(line.ReadNumber("年")),
                                                        static_cast<int>(line.ReadNumber("月")),
                                                        static_cast<int>(line.ReadNumber("日")));
      return !(date < first) && !(last < date);
    };
    cleared = table.MarkDeleted(rt::Selection(in_range)) && table.Purge();
  }
  if (!cleared || (fault && !fault()) || !change.Commit()) return Failed(error, TableUnwritten(vouchers));
  return true;
}

rt::DateTime InYearOf(const rt::DateTime& first, const rt::DateTime& date) {
  const rt::DateTime month_start = rt::DateTime::FromParts(first.Year(), date.Month(), 1);
  const rt::DateTime month_end = month_start.AddMonths(1).AddDays(-1);
  return month_start.AddDays(std::min(date.Day(), month_end.Day()) - 1);
}

}  // namespace tarvin
