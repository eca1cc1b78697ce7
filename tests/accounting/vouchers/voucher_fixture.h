#pragma once
// An accounting unit with a few vouchers: pz.edb keyed with the installation's password, the
// multi-column account 管理费用 (details 工资 and 房租) with its allocation table, and helpers that
// split a line in the allocation window (its working row in ftk) and save vouchers as the voucher
// window does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/voucher_writers.h"
#include "accounting/vouchers/voucher_changes.h"
#include "runtime/files/files.h"
#include "support/temp_folder.h"

namespace vouchers_test {

inline tarvin::VoucherLineRecord Plain(int row, std::string account, double debit, double credit) {
  tarvin::VoucherLineRecord line;
  line.日 = 5;
  line.行次 = row;
  line.摘要 = "付房租";
  line.总账科目 = line.核算科目 = std::move(account);
  line.借方金额 = debit;
  line.贷方金额 = credit;
  line.方向 = "真";
  line.制单 = "张会计";
  return line;
}

inline tarvin::VoucherLineRecord MultiColumn(int row, double debit, std::string account = "管理费用") {
  tarvin::VoucherLineRecord line = Plain(row, std::move(account), debit, 0);
  line.颜色 = "真假";
  return line;
}

class VoucherFixture : public ::testing::Test {
 protected:
  VoucherFixture() {
    rt::CreateFolder(context.accounting_folder);
    rt::CreateFolder(module.ProgramArea("lsk"));
    rt::CreateFolder(module.ProgramArea("ftk"));
    MakeTable(paths.vouchers, tarvin::VoucherLineFields());
    MakeTable(tarvin::AllocationTablePath(paths.unit, "管理费用"), AllocationFields());
  }

  // The context holds the table signals, so it is set up in place rather than copied.
  static bool SetUp(tarvin::SharedContext& context, const testing_support::TempFolder& folder) {
    const bool ok = tarvin::SetUpSharedContext(context, folder.path());
    EXPECT_TRUE(ok);
    return ok;
  }

  static std::vector<rt::FieldDesc> AllocationFields() {
    return tarvin::AllocationLineFields({"工资", "房租"});
  }

  void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields) {
    ASSERT_TRUE(rt::CreateTable(path, fields));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.ChangePassword(tarvin::TablePassword(context).View()));
  }

  // Stores a voucher as a save of the window would, each multi-column line split in the
  // allocation window first (all of it on 房租).
  void Store(const tarvin::VoucherKey& key, const std::vector<tarvin::VoucherLineRecord>& lines) {
    for (const tarvin::VoucherLineRecord& line : lines) {
      if (line.颜色 != "真假") continue;
      ASSERT_NO_FATAL_FAILURE(accounting_test::AllocateLine(
          module, paths, key, false, line,
          {{"房租", tarvin::SignedAllocationAmount(line.借方金额, line.贷方金额, line.方向)}}));
    }
    const tarvin::VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {key, lines}, std::nullopt);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // The allocation window's split of line `row` of the voucher `key` on screen (stored when pz.edb
  // holds it, else new), opened on a 付房租 line of wages + rent (a negative sum is a credit) and
  // saved as wages on 工资 and rent on 房租: its working row in ftk\<account>lspz.edb.
  void Prepare(const std::string& account, const tarvin::VoucherKey& key, int row, double wages,
               double rent) {
    const double amount = wages + rent;
    const tarvin::VoucherLineRecord line =
        Plain(row, account, amount < 0 ? 0 : amount, amount < 0 ? -amount : 0);
    ASSERT_NO_FATAL_FAILURE(accounting_test::AllocateLine(module, paths, key, Stored(key), line,
                                                          {{"工资", wages}, {"房租", rent}}));
  }

  bool Stored(const tarvin::VoucherKey& key) {
    rt::TableFile vouchers;
    EXPECT_TRUE(module.OpenAccountingTable(paths.vouchers, vouchers));
    return vouchers.Count(tarvin::VoucherKeyFilter(key.年, key.月, key.号)) > 0;
  }

  // Each line's 号 and 行次, in record order; with the table's amounts for allocation tables.
  std::vector<std::vector<double>> Rows(const std::string& path, const std::vector<std::string>& fields) {
    std::vector<std::vector<double>> rows;
    rt::TableFile table;
    EXPECT_TRUE(module.OpenAccountingTable(path, table)) << path;
    for (bool more = table.First(); more; more = table.Next()) {
      std::vector<double> row;
      for (const std::string& field : fields) row.push_back(table.ReadNumber(field));
      rows.push_back(row);
    }
    return rows;
  }

  std::string Bytes(const std::string& path) {
    std::string bytes;
    rt::ReadFileBytes(path, bytes);
    return bytes;
  }
  std::string Allocation() const { return tarvin::AllocationTablePath(paths.unit, "管理费用"); }

  testing_support::TempProgramFolder program;
  tarvin::SharedContext context;
  bool context_ready = SetUp(context, program);
  tarvin::AccountingModule module{context};
  tarvin::VoucherPaths paths{module};
};

}  // namespace vouchers_test
