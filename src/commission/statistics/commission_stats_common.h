#pragma once
// What the commission statistics windows share: the period year's tables and the scratch tables,
// the period check, the period copies made inside the engine, the person box and the grid's row
// styles. The period copies go to lsk\tcsj.edb, never to the goods navigator's lssjk.edb, whose
// record numbers the goods windows address goods by.
#include <string>
#include <string_view>
#include <vector>

#include "core/sub_application_module.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_types.h"
#include "runtime/table/table.h"
#include "runtime/table/table_select.h"
#include "runtime/text/date_time.h"

namespace tarvin {

// Amounts and sums within 1e-7 of zero count as zero.
inline constexpr double kNearZero = 1e-7;

// A check's message: the text with the question icon, title "提示".
void ShowHint(std::string_view text);

struct CommissionStatsPaths {
  std::string headers;  // <sales folder>\<year letters>spltt.edb
  std::string lines;    // <sales folder>\<year letters>spltw.edb
  std::string period;   // lsk\tcsj.edb: everybody's records of the period
  std::string working;  // lsk\lszsjk.edb: the copy a listing reads
  std::string program;  // the program folder, for the period copy's index files
};

// The tables of the start date's year.
CommissionStatsPaths MakeCommissionStatsPaths(const SubApplicationModule& module, int year);

// A start after the end shows "时间填列错误，请修改"; a period over a year end, which would read the
// start year's tables only, shows "必须选择同一年" (both with the error icon). True when the period
// may run.
bool CheckCommissionPeriod(rt::DateTime start, rt::DateTime end);

// "<start date>--<end date>" in the run time's date text.
std::string CommissionPeriodText(rt::DateTime start, rt::DateTime end);

// The records of a year table whose 日期 lies in the period (date parts, both ends included) and
// that `also` accepts, with `fields` in that order (and 单据号 after them when they lack it), into a
// new table at `target` (replaced), with the customer returns' money figures netted
// (commission/sales_returns.h), so every listing of the copy takes a return's sale and commission
// back. False when the year has no table, or (after a box with the engine's reason) when it cannot
// be read or the copy fails; the caller then lists nothing, never an earlier run's copy.
bool CopyPeriodRecords(std::string_view source, std::string_view target, std::string_view password,
                       rt::DateTime start, rt::DateTime end, const std::vector<std::string>& fields,
                       const rt::TableFilter& also = {});

// The period's documents of the year's header table, as CopyPeriodRecords copies them (`fields`,
// which hold 单据号, 金额, 提成额 and 提成人), into paths.period by way of paths.working, with each
// customer return split by the people it takes the commission back from: posting books a return's
// lines to whoever earned what they take back, whoever took the return, so the return's 金额 and
// 提成额 are listed under them, as the listing by line and payroll count them (its last part takes
// what the lines leave of the document's figures, its settlement stays on its first part). False,
// after a box with the reason, as CopyPeriodRecords.
bool CopyPeriodDocuments(const CommissionStatsPaths& paths, std::string_view password, rt::DateTime start,
                         rt::DateTime end, const std::vector<std::string>& fields);

// One group's row of a listing: the key's text and its sums, in the key's first-occurrence order.
struct GroupTotal {
  std::string key;
  std::vector<double> sums;
};

// The records one listing reads: a period copy made for one person (or object), or one key's
// records of the period copy of everybody, read through its index. Both hold the listing's fields
// with the group field first. A source whose copy failed reads as empty. Sources live within the
// run that holds the table password; they refer to it, never copy it.
class ListingSource {
 public:
  ListingSource(std::string path, std::string_view password, bool valid, rt::TableFilter filter = {})
      : path_(std::move(path)), password_(password), valid_(valid), filter_(std::move(filter)) {}
  // The fields of every record, in record order.
  std::vector<rt::FieldRow> Records(const std::vector<std::string>& fields) const;
  // Per value of field 1, in the order of first occurrence, the sums of the named fields.
  std::vector<GroupTotal> Groups(const std::vector<std::string>& sum_fields) const;

 private:
  std::string path_;
  std::string_view password_;
  bool valid_ = false;
  rt::TableFilter filter_;
};

// The period copy of everybody, indexed on `key` (提成人 or 关联人) once per run: its distinct key
// values in the order of first occurrence, and each value's records taken through the index, so a
// listing of every person reads neither the year table nor the whole copy once per person. The
// index file is made anew with the copy; when the copy cannot be indexed the box says why and no
// key is listed.
class PeriodCopyByKey {
 public:
  PeriodCopyByKey(const CommissionStatsPaths& paths, std::string_view password, std::string key);
  std::vector<std::string> Keys() const;
  ListingSource Of(std::string_view value) const;

 private:
  const CommissionStatsPaths& paths_;
  std::string_view password_;
  std::string key_;
  bool open_ = false;
};

// Appends the 姓名 of rsk\tcyg.edb's records to the box, or of the roster rsk\hmc.edb when tcyg
// holds none, in record order after the box's existing items. A table that cannot be read is said
// with its file, and nothing is added.
void FillCommissionPeopleBox(const SubApplicationModule& module, rt::ComboBox& box);

// Grid rows of the listings: a heading row (merged, bold, left) and the 累计 style (bold on
// RGB 236, 236, 236).
int AppendHeadingRow(rt::GridHandle grid, std::string_view text);
void StyleTotalRow(rt::GridHandle grid, int row);

}  // namespace tarvin
