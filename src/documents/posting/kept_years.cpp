/*
 * Tells from the files in an area folder which years are kept there, and whether a year has lost a
 * table or holds one that cannot be read. The checks answer with text, empty when nothing is
 * wrong, and write nothing; MakeRecordsBeforeUse alone makes tables. Posting runs LostYearTable
 * and UnreadYearTable before any table is made, because a new empty file would pass for the lost
 * one.
 */
#include "documents/posting/kept_years.h"

#include <algorithm>
#include <climits>
#include <set>

#include "core/document_tables.h"
#include "core/read_result.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {

namespace {

std::string ReturnRecordBase() { return std::string(kReturnRecordBase) + ".edb"; }

// Every year of the area with one of its tables.
std::set<int> YearsOf(std::string_view area) {
  std::set<int> years;
  // Searching by each of the three names finds a year that has only one table left, and the set
  // counts it once. INT_MAX as the bound leaves no year out as too late.
  for (const std::string& base : {std::string("spltt.edb"), std::string("spltw.edb"), ReturnRecordBase()})
    for (const int year : EarlierYearsWith(area, base, INT_MAX)) years.insert(year);
  return years;
}

// A table holds a record; one that does not open may, as far as anyone can tell.
bool HoldsRecords(const std::string& path, std::string_view password) {
  if (!rt::FileExists(path)) return false;
  rt::TableFile table;
  // The record count is asked only of a table that opened.
  return !table.Open(path, password) || table.RecordCount() > 0;
}

std::string MissingField(const rt::TableFile& table, const std::vector<std::string_view>& fields) {
  const std::vector<rt::FieldDesc>& have = table.Fields();
  for (const std::string_view field : fields)
    if (std::none_of(have.begin(), have.end(), [&](const rt::FieldDesc& f) { return f.name == field; }))
      return std::string(field);
  return {};
}

}  // namespace

KeptYearTables KeptYearTablesOf(std::string_view area, int year) {
  // The letters begin the file name and are no folder, so each base name is appended without a
  // separator.
  const std::string letters = rt::JoinPath(area, YearLetters(year));
  return {letters + "spltt.edb", letters + "spltw.edb", letters + ReturnRecordBase()};
}

// A record that does not open counts as in use, so MakeRecordsBeforeUse then makes nothing.
bool ReturnRecordsInUse(std::string_view area, std::string_view password) {
  for (const int year : YearsOf(area))
    if (HoldsRecords(KeptYearTablesOf(area, year).returns, password)) return true;
  return false;
}

bool HoldsDocuments(const KeptYearTables& year, bool with_record, std::string_view password) {
  return HoldsRecords(year.headers, password) || HoldsRecords(year.lines, password) ||
         (with_record && HoldsRecords(year.returns, password));
}

std::string LostTableText(std::string_view path) { return FileUnread(path, "文件不存在").Reason(); }

std::string LostYearTable(const KeptYearTables& year, bool with_record, std::string_view password) {
  // A year whose tables are all absent or empty has lost nothing, which lets a new year's first
  // posting through. With rows in the headers and no lines file, the lines path is reported.
  if (!HoldsDocuments(year, with_record, password)) return {};
  for (const std::string* path : {&year.headers, &year.lines, &year.returns}) {
    // Compares addresses, not path texts, to tell the record from the other two.
    if (path == &year.returns && !with_record) continue;
    if (!rt::FileExists(*path)) return LostTableText(*path);
  }
  return {};
}

const std::vector<std::string_view>& MatchedLineFields() {
  static const std::vector<std::string_view> fields = {"日期", "单据类别", "单据号",   "单位名", "仓库名",
                                                       "编号", "颜色",     "尺码",     "数量",   "金额",
                                                       "利润", "提成人",   "提成金额", "关联人"};
  return fields;
}
const std::vector<std::string_view>& MatchedHeaderFields() {
  static const std::vector<std::string_view> fields = {"日期", "单据号", "单位名", "仓库名", "内容", "结算"};
  return fields;
}
const std::vector<std::string_view>& MatchedRecordFields() {
  static const std::vector<std::string_view> fields = {"单据号", "行号", "销售年份", "销售单号",
                                                       "销售行", "数量", "积分"};
  return fields;
}

std::string UnreadYearTable(const KeptYearTables& year, bool with_record, std::string_view password) {
  // The field lists are held by pointer, which works because they are function statics that
  // outlive the call.
  std::vector<std::pair<const std::string*, const std::vector<std::string_view>*>> kept = {
      {&year.headers, &MatchedHeaderFields()}, {&year.lines, &MatchedLineFields()}};
  if (with_record) kept.emplace_back(&year.returns, &MatchedRecordFields());
  for (const auto& [path, fields] : kept) {
    // An absent table is no read failure; LostYearTable judges absence.
    if (!rt::FileExists(*path)) continue;
    rt::TableFile table;
    if (!table.Open(*path, password)) return TableUnread(*path).Reason();
    if (const std::string missing = MissingField(table, *fields); !missing.empty())
      return FileUnread(*path, "缺少字段“" + missing + "”").Reason();
  }
  return {};
}

std::string YearTableUnwritten(std::string_view path) {
  return TableUnwritten(path) + std::string(kRestoreYearTable);
}

bool MakeRecordsBeforeUse(std::string_view area, std::string_view password, std::string* error) {
  if (ReturnRecordsInUse(area, password)) return true;
  for (const int year : YearsOf(area)) {
    // The registry names this year's record alone, so missing headers or lines are not made here.
    TableSchemaRegistry registry;
    registry.Register({YearLetters(year) + std::string(kReturnRecordBase), ReturnRecordFields(), {}});
    if (!MakeMissingTables(registry, area, password, error)) return false;
  }
  return true;
}

}  // namespace tarvin
