/*
 * Joins an account's stored allocation rows with its detail voucher lines and turns them into the
 * rows of a multi-column ledger. BuildMultiColumnLedger fills two working tables, one for the
 * period and one for the earlier months of the same year: allocation rows go in first, then
 * MergeVoucherLines adds the voucher lines, using MultiColumnShare for the signed amount in the
 * detail column. The earlier table is only summed, for the opening line, while the period table is
 * sorted and read into the result. A table that fails ends the build with its reason in the
 * ledger.
 */
#include "accounting/ledgers/multi_column_ledger.h"

#include <algorithm>
#include <cmath>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "core/money.h"
#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

constexpr int kFixedFields = 10;  // 年 … 方向 before the detail columns
// MergeVoucherLines reads these by index, 0 for 月 to 6 for 贷方金额, so a change of order here has to
// be made there too.
const std::vector<std::string> kVoucherFields = {"月",       "日",       "号",   "明细科目", "摘要",
                                                 "借方金额", "贷方金额", "余额", "方向"};

// Appends the voucher lines of `source` to `target` in one write group, each amount share in the
// column of its 明细科目 when that is one of the structure's columns.
bool MergeVoucherLines(const std::string& source, const std::string& target, std::string_view password,
                       const std::string& side, const std::vector<std::string>& columns) {
  rt::TableFile lines;
  if (!lines.Open(source, password)) return false;
  const auto rows = lines.ReadFields(kVoucherFields);
  if (!rows) return false;
  rt::TableFile merged;
  if (!merged.Open(target, password) || !merged.Begin()) return false;
  for (const rt::FieldRow& row : *rows) {
    const double debit = Cents(row.values[5].ToNumber());
    const double credit = Cents(row.values[6].ToNumber());
    // An empty value leads, and the voucher line's 余额 and 方向 are not carried over.
    const std::vector<rt::Value> values = {rt::Value(),
                                           row.values[0].ToInt(),
                                           row.values[1].ToInt(),
                                           row.values[2].ToInt(),
                                           row.values[4],
                                           debit,
                                           credit};
    bool ok = merged.Append(values);
    const std::string detail = row.values[3].ToText();
    const std::optional<double> share = MultiColumnShare(side, debit, credit);
    // A detail name without a column is no error: the line stays with its two amounts and no share
    // is written.
    if (ok && share && std::find(columns.begin(), columns.end(), detail) != columns.end()) {
      ok = merged.Write(rt::FieldRef(detail), *share);
    }
    // One failed line undoes the whole group, so the target never keeps only part of the voucher
    // lines.
    if (!ok) {
      merged.Rollback();
      return false;
    }
  }
  return merged.Commit();
}

}  // namespace

// Amounts within 1e-7 of zero count as absent. For side "真" a debit of 100 gives 100 and a credit
// of 30 gives -30; for another side the signs are reversed. The test uses the absolute value, so a
// debit of -50 is still a debit and gives -50 for "真". A line with neither amount gives zero, not
// nullopt.
std::optional<double> MultiColumnShare(const std::string& side, double debit, double credit) {
  const bool has_debit = std::fabs(debit) > 1e-7;
  const bool has_credit = std::fabs(credit) > 1e-7;
  if (has_debit && has_credit) return std::nullopt;
  if (has_debit) return side == "真" ? debit : -debit;
  return side == "真" ? -credit : credit;
}

MultiColumnOutcome BuildMultiColumnLedger(const AccountingModule& module, const std::string& account,
                                          const std::string& side, const LedgerPeriod& period,
                                          MultiColumnLedger& ledger) {
  // Clears what an earlier build left. After kNoLines the columns and opening sums are filled in;
  // after kFailed the ledger may be partly filled.
  ledger = {};
  const std::string allocation = AllocationTablePath(module.UnitFolder(), account);
  if (allocation.empty()) return MultiColumnOutcome::kNoAllocationTable;
  const auto failed = [&ledger](const ReadResult& why) {
    ledger.unread = why.Reason();
    return MultiColumnOutcome::kFailed;
  };
  if (!rt::FileExists(allocation)) return failed(FileUnread(allocation, "表文件不存在"));
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string current = rt::JoinPath(lsk, account + "bc.edb");
  const std::string earlier = rt::JoinPath(lsk, account + "sc.edb");
  const std::string sorted = rt::JoinPath(lsk, account + "px.edb");
  const std::string current_lines = rt::JoinPath(lsk, "bcpzsjk.edb");
  const std::string earlier_lines = rt::JoinPath(lsk, "sypzsjk.edb");
  const rt::ScopedSecret password = module.TablePassword();
  const double year = period.Year(), first = period.FirstMonth(), last = period.LastMonth();

  // For months 3 to 5 the first filter takes months 3, 4 and 5 and the second takes months 1 and
  // 2. Both are held to the same year, so the opening sums bring nothing over from earlier years.
  rt::TableFilter in_period, before;
  in_period.NumberEquals("年", year).NumberBetween("月", first, last);
  before.NumberEquals("年", year).NumberBefore("月", first);
  {
    rt::TableFile rows;
    if (!rows.Open(allocation, password.View())) return failed(TableUnread(allocation));
    // Field numbers count from 1, so the detail columns start at field 11 and run to the last one.
    for (int n = kFixedFields + 1; n <= rows.FieldCount(); ++n) ledger.columns.push_back(rows.FieldName(n));
    rows.Close();
    // The working tables take the declared fields, not the stored table's: an allocation table
    // made with a narrower 摘要 would refuse the voucher lines merged in below.
    const std::vector<rt::FieldDesc> fields = AllocationLineFields(ledger.columns);
    // Both working tables are created with the same fields and receive their allocation rows here,
    // ahead of the voucher lines; the final stable sort relies on that order.
    for (const auto& [path, period_rows] : {std::pair{&current, &in_period}, {&earlier, &before}}) {
      rt::TableFile working;
      if (!CreateKeyedTable(*path, fields, password.View()) || !working.Open(*path, password.View()))
        return failed(TableUnread(*path));
      if (!working.AppendFrom(allocation, password.View(), InBookOrder(*period_rows)))
        return failed(TableUnread(allocation));
    }
  }
  {
    rt::TableFile vouchers;
    if (!vouchers.Open(module.VoucherTablePath(), password.View()))
      return failed(TableUnread(module.VoucherTablePath()));
    rt::TableFilter details;
    details.Equals("核算科目", account).NotEquals("明细科目", "");
    // Both filters start as copies of the account and detail conditions, so they differ only in
    // the months they take.
    rt::TableFilter details_before = details, details_in_period = details;
    details_before.NumberEquals("年", year).NumberBefore("月", first);
    details_in_period.NumberEquals("年", year).NumberBetween("月", first, last);
    if (!vouchers.CopyTo(earlier_lines, InBookOrder(details_before), kVoucherFields, password.View()) ||
        !vouchers.CopyTo(current_lines, InBookOrder(details_in_period), kVoucherFields, password.View())) {
      return failed(TableUnread(module.VoucherTablePath()));
    }
  }
  if (!MergeVoucherLines(current_lines, current, password.View(), side, ledger.columns))
    return failed(TableUnread(current));
  if (!MergeVoucherLines(earlier_lines, earlier, password.View(), side, ledger.columns))
    return failed(TableUnread(earlier));
  // Cut only after both merges, which match against the full list: a share for a thirteenth column
  // is still stored in the working tables, though the ledger does not show it. From here on at
  // most twelve columns are summed and read.
  if (ledger.columns.size() > kMultiColumnDetails) {
    ledger.unlisted_columns.assign(ledger.columns.begin() + kMultiColumnDetails, ledger.columns.end());
    ledger.columns.resize(kMultiColumnDetails);
  }

  {
    // A sum the engine cannot read (a stored infinity) fails the build with its reason: as 0 the
    // opening line would show a figure the books do not hold.
    rt::TableFile opening;
    if (!opening.Open(earlier, password.View())) return failed(TableUnread(earlier));
    const std::optional<double> debit = opening.Sum("借方金额");
    const std::optional<double> credit = opening.Sum("贷方金额");
    if (!debit || !credit) return failed(TableUnread(earlier));
    ledger.opening.debit = Cents(*debit);
    ledger.opening.credit = Cents(*credit);
    // With a debit of 500 and a credit of 200 the balance is 300 for side "真" and -300 for
    // another.
    ledger.opening.balance = Cents(side == "真" ? ledger.opening.debit - ledger.opening.credit
                                                : ledger.opening.credit - ledger.opening.debit);
    for (const std::string& column : ledger.columns) {
      // An unnamed column cannot be summed, but it still gets an empty text so that
      // opening_columns keeps the same indexes as columns.
      if (column.empty()) {
        ledger.opening_columns.emplace_back();
        continue;
      }
      const std::optional<double> sum = opening.Sum(column);
      if (!sum) return failed(TableUnread(earlier));
      ledger.opening_columns.push_back(MoneyText(*sum));
    }
  }

  rt::TableFile rows;
  if (!rows.Open(current, password.View()) || !rows.SortTo(sorted, "月", {}, {}, password.View()))
    return failed(TableUnread(current));
  rows.Close();
  if (!rows.Open(sorted, password.View())) return failed(TableUnread(sorted));
  // The seven fixed fields come first, so detail column k is value 7 + k of each record.
  std::vector<std::string> fields = {"月", "日", "号", "摘要", "借方金额", "贷方金额", "方向"};
  fields.insert(fields.end(), ledger.columns.begin(), ledger.columns.end());
  auto records = rows.ReadFields(fields);
  if (!records) return failed(TableUnread(sorted));
  if (records->empty()) return MultiColumnOutcome::kNoLines;
  // The books' order: by month and number; a voucher's allocation rows before its detail lines.
  std::stable_sort(records->begin(), records->end(), [](const rt::FieldRow& a, const rt::FieldRow& b) {
    // Indexes 0 and 2 are 月 and 号; the day is not compared. Records of month and number 3/2, 3/1
    // and 2/9 come out as 2/9, 3/1 and 3/2.
    for (int i : {0, 2}) {
      const double x = a.values[i].ToNumber(), y = b.values[i].ToNumber();
      if (x != y) return x < y;
    }
    return false;
  });
  for (const rt::FieldRow& record : *records) {
    MultiColumnLedgerRow row;
    const std::vector<rt::Value>& v = record.values;
    row[0] = v[0].ToText();
    row[1] = v[1].ToText();
    row[2] = "记";
    row[3] = v[2].ToText();
    row[4] = v[3].ToText();
    row[5] = v[4].ToText();
    row[6] = v[5].ToText();
    row[7] = " ";
    row[8] = v[6].ToText();
    // Twelve columns at most keep this inside the 21 texts: the last, k = 11, goes from value 18
    // to text 20. With fewer columns the remaining texts stay empty.
    for (std::size_t k = 0; k < ledger.columns.size(); ++k) row[9 + k] = v[7 + k].ToText();
    ledger.rows.push_back(std::move(row));
  }
  return MultiColumnOutcome::kBuilt;
}

}  // namespace tarvin
