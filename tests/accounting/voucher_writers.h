#pragma once
// Vouchers as the voucher window saves them, for the books' tests. A test names the lines it cares
// about; each line joins the voucher of its key, which is saved again through the window's writer
// (WriteVoucher: 保存 the first time, 修改 after) in the shape the window stores: every line of a
// voucher on its day, a detail line under a header line of its account (颜色 真, the details' sums),
// and, while the named lines leave debit and credit apart, a last line of the balancing account that
// makes them equal, as the window refuses a voucher that does not balance.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/line_allocation.h"
#include "accounting/vouchers/voucher_changes.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"

namespace accounting_test {

// The allocation window's work for one multi-column line of the voucher on screen (`key`, stored
// or new): the working table as the voucher window prepares it, the line's row in it with the
// fixed values the window loads, and its 保存: the named shares, every other detail column as the
// grid showed it (a copied stored share in cents, a blank cell 0). The voucher's save takes the row.
inline void AllocateLine(const tarvin::AccountingModule& module, const tarvin::VoucherPaths& paths,
                         const tarvin::VoucherKey& key, bool stored, const tarvin::VoucherLineRecord& line,
                         const std::vector<std::pair<std::string, double>>& shares) {
  const tarvin::LineAllocationHandOff hand_off{key.年,        key.月,       line.日,   key.号,
                                               line.行次,     line.方向,    line.摘要, line.借方金额,
                                               line.贷方金额, line.总账科目};
  ASSERT_TRUE(tarvin::PrepareWorkingAllocation(module, paths, hand_off, stored));
  rt::TableFile working;
  ASSERT_TRUE(module.OpenAccountingTable(paths.WorkingAllocation(line.总账科目), working));
  ASSERT_TRUE(tarvin::WriteWorkingAllocationRow(working, hand_off));
  std::vector<rt::FieldValue> values;
  const int fixed = static_cast<int>(tarvin::AllocationLineFields({}).size());
  for (int field = fixed + 1; field <= working.FieldCount(); ++field) {
    double share = std::round(working.ReadNumber(field) * 100) / 100;
    for (const auto& [named, amount] : shares)
      if (named == working.FieldName(field)) share = amount;
    values.emplace_back(field, share);
  }
  ASSERT_TRUE(working.Write(values));
}

class WindowVouchers {
 public:
  // `balancing` is a general account with its 方向; its lines stand for the voucher's other side.
  WindowVouchers(const tarvin::AccountingModule& module, std::string balancing, std::string balancing_side)
      : module_(module), balancing_(std::move(balancing)), balancing_side_(std::move(balancing_side)) {}

  // A line on its own row, `times` over: 总账科目 = 核算科目 = account, with the detail picked on the
  // same row when one is given.
  void Line(const tarvin::VoucherKey& key, int day, const std::string& account, const std::string& detail,
            double debit, double credit, const std::string& side, const std::string& summary, int times = 1) {
    tarvin::VoucherLineRecord line;
    line.日 = day;
    line.摘要 = summary;
    line.总账科目 = line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    Entry& entry = vouchers_[Index(key)];
    entry.day = entry.rows.empty() ? day : entry.day;
    for (int i = 0; i < times; ++i) entry.rows.push_back(line);
    Save(key);
  }

  // A line of a multi-column account (颜色 真假) split over its columns as the allocation window
  // saves it: `shares` by column, together the line's signed amount.
  void AllocatedLine(const tarvin::VoucherKey& key, int day, const std::string& account, double debit,
                     double credit, const std::string& side, const std::string& summary,
                     std::vector<std::pair<std::string, double>> shares) {
    tarvin::VoucherLineRecord line;
    line.颜色 = "真假";
    line.日 = day;
    line.摘要 = summary;
    line.总账科目 = line.核算科目 = account;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    Entry& entry = vouchers_[Index(key)];
    if (entry.rows.empty()) entry.day = day;
    entry.shares[entry.rows.size()] = std::move(shares);
    entry.rows.push_back(std::move(line));
    Save(key);
  }

  // A detail line under its account's header line: the header is the row above when it is the
  // account's, or one is added, as the window asks a header before a detail line.
  void DetailLine(const tarvin::VoucherKey& key, int day, const std::string& account,
                  const std::string& detail, double debit, double credit, const std::string& side,
                  const std::string& summary) {
    Entry& entry = vouchers_[Index(key)];
    if (entry.rows.empty()) entry.day = day;
    bool under_header = false;
    for (auto row = entry.rows.rbegin(); row != entry.rows.rend(); ++row) {
      if (!row->总账科目.empty()) {
        under_header = row->颜色 == "真" && row->核算科目 == account;
        break;
      }
    }
    if (!under_header) {
      tarvin::VoucherLineRecord header;
      header.颜色 = "真";
      header.摘要 = summary;
      header.总账科目 = header.核算科目 = account;
      header.方向 = side;
      entry.rows.push_back(std::move(header));
    }
    tarvin::VoucherLineRecord line;
    line.摘要 = summary;
    line.核算科目 = account;
    line.明细科目 = detail;
    line.借方金额 = debit;
    line.贷方金额 = credit;
    line.方向 = side;
    line.系统生成 = true;
    entry.rows.push_back(std::move(line));
    Save(key);
  }

 private:
  struct Entry {
    tarvin::VoucherKey key;
    int day = 0;
    bool stored = false;
    std::vector<tarvin::VoucherLineRecord> rows;  // the named rows, without the balancing line
    std::map<std::size_t, std::vector<std::pair<std::string, double>>> shares;  // by row
  };

  std::size_t Index(const tarvin::VoucherKey& key) {
    for (std::size_t i = 0; i < keys_.size(); ++i)
      if (keys_[i] == key) return i;
    keys_.push_back(key);
    vouchers_.emplace_back();
    vouchers_.back().key = key;
    return keys_.size() - 1;
  }

  static double Cents(double amount) { return std::round(amount * 100) / 100; }

  void Save(const tarvin::VoucherKey& key) {
    Entry& entry = vouchers_[Index(key)];
    tarvin::VoucherDraft draft{key, entry.rows};
    // A header line shows its details' sums; the totals count every other line.
    double debit = 0;
    double credit = 0;
    tarvin::VoucherLineRecord* header = nullptr;
    for (tarvin::VoucherLineRecord& row : draft.rows) {
      row.日 = entry.day;
      if (row.颜色 == "真") {
        header = &row;
        continue;
      }
      if (header != nullptr && row.总账科目.empty()) {
        header->借方金额 = Cents(header->借方金额 + row.借方金额);
        header->贷方金额 = Cents(header->贷方金额 + row.贷方金额);
      } else {
        header = nullptr;
      }
      debit += row.借方金额;
      credit += row.贷方金额;
    }
    const double difference = Cents(debit - credit);
    if (difference != 0) {
      tarvin::VoucherLineRecord balancing;
      balancing.日 = entry.day;
      balancing.摘要 = "对方科目";
      balancing.总账科目 = balancing.核算科目 = balancing_;
      balancing.借方金额 = difference < 0 ? -difference : 0;
      balancing.贷方金额 = difference > 0 ? difference : 0;
      balancing.方向 = balancing_side_;
      draft.rows.push_back(std::move(balancing));
    }
    for (std::size_t i = 0; i < draft.rows.size(); ++i) draft.rows[i].行次 = static_cast<int>(i) + 1;
    // The paths are the module's folders now: a fixture sets its context up after making this.
    tarvin::VoucherPaths paths(module_);
    rt::CreateFolder(paths.ftk);
    for (const auto& [row, shares] : entry.shares)
      AllocateLine(module_, paths, key, entry.stored, draft.rows[row], shares);
    const tarvin::VoucherWriteResult result =
        tarvin::WriteVoucher(module_, paths, draft, entry.stored ? std::optional(key) : std::nullopt);
    ASSERT_TRUE(result.ok) << rt::GbkToUtf8(result.message);
    entry.stored = true;
  }

  const tarvin::AccountingModule& module_;
  std::string balancing_;
  std::string balancing_side_;
  std::vector<tarvin::VoucherKey> keys_;
  std::vector<Entry> vouchers_;
};

// A summary of the month's vouchers `from` to `to` as 科目汇总表 computes and saves it (保存) on
// `day` of that month: the clock stands on that day for the save, then on `clock` again.
inline void SaveSummary(const tarvin::AccountingModule& module, int year, int month, int day, int number,
                        int from, int to, std::optional<rt::DateTime> clock) {
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string scratch = rt::JoinPath(lsk, "科目汇总.edb");
  if (!rt::FileExists(scratch)) {
    const rt::ScopedSecret password = module.TablePassword();
    ASSERT_TRUE(tarvin::CreateKeyedTable(scratch, tarvin::SummaryJournalFields(), password.View()));
  }
  rt::SetClockForTest(rt::DateTime::FromParts(year, month, day, 10, 0));
  const tarvin::SummaryOutcome outcome = tarvin::ComputeAccountSummary(module,
                                                                       {std::to_string(year),
                                                                        std::to_string(month),
                                                                        std::to_string(from),
                                                                        std::to_string(to),
                                                                        std::to_string(number),
                                                                        {}},
                                                                       scratch);
  const tarvin::SummaryWriteResult saved =
      outcome.summary ? tarvin::SaveAccountSummary(module, *outcome.summary) : tarvin::SummaryWriteResult{};
  rt::SetClockForTest(clock);
  ASSERT_TRUE(outcome.summary) << rt::GbkToUtf8(outcome.message);
  ASSERT_TRUE(saved.ok) << rt::GbkToUtf8(saved.message);
}

}  // namespace accounting_test
