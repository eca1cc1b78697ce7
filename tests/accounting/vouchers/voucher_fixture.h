#pragma once
// An accounting unit with a few vouchers: pz.edb keyed with the installation's password, the
// multi-column account 管理费用 (details 工资 and 房租) with its allocation table, and helpers that
// prepare a line's working allocation row in ftk as the allocation window leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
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

  // Stores a voucher as a save of the window would, with allocation rows for its multi-column
  // lines (all of it on 房租).
  void Store(const tarvin::VoucherKey& key, const std::vector<tarvin::VoucherLineRecord>& lines) {
    for (const tarvin::VoucherLineRecord& line : lines) {
      if (line.颜色 == "真假") Prepare(line.总账科目, key, line.行次, 0, line.借方金额 + line.贷方金额);
    }
    const tarvin::VoucherWriteResult result = tarvin::WriteVoucher(module, paths, {key, lines}, std::nullopt);
    ASSERT_TRUE(result.ok) << result.message;
  }

  // The working row of line `row` in ftk\<account>lspz.edb, made when missing.
  void Prepare(const std::string& account, const tarvin::VoucherKey& key, int row, double wages,
               double rent) {
    const std::string path = paths.WorkingAllocation(account);
    if (!rt::FileExists(path)) MakeTable(path, AllocationFields());
    rt::TableFile table;
    ASSERT_TRUE(module.OpenAccountingTable(path, table));
    ASSERT_TRUE(table.Append({static_cast<double>(key.年), static_cast<double>(key.月), 5.0, key.号, "付房租",
                              wages + rent, 0.0, 0.0, row, "真", wages, rent}));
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
