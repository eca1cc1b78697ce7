#pragma once
// A unit's books for statements: a voucher table, an empty summary journal and the balance tables,
// all keyed with the installation's password, with helpers that write their rows: balances as the
// opening window stores them, voucher lines and journal rows straight into their tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/opening_records.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace reports_test {

class BooksFixture : public ::testing::Test {
 protected:
  BooksFixture() {
    rt::CreateFolder(context.accounting_folder);
    rt::CreateFolder(module.ProgramArea("grf"));
    MakeTable(module.VoucherTablePath(), tarvin::VoucherLineFields());
    MakeTable(module.UnitTable("zzk.edb"), tarvin::SummaryJournalFields());
    MakeTable(module.UnitTable("bb.edb"), tarvin::MonthlyBalanceFields());
    MakeTable(module.UnitTable("mxbb.edb"), tarvin::DetailBalanceFields());
  }

  static bool SetUp(tarvin::SharedContext& context, const testing_support::TempFolder& folder) {
    const bool ok = tarvin::SetUpSharedContext(context, folder.path());
    EXPECT_TRUE(ok);
    return ok;
  }

  void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields) {
    ASSERT_TRUE(rt::CreateTable(path, fields));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    ASSERT_TRUE(table.ChangePassword(tarvin::TablePassword(context).View()));
  }

  void Append(const std::string& path, const std::vector<rt::Value>& values) {
    rt::TableFile table;
    ASSERT_TRUE(module.OpenAccountingTable(path, table)) << path;
    ASSERT_TRUE(table.Append(values));
  }

  // A voucher line: 总账科目 and 核算科目 as the automatic writers put them; a detail line of the
  // voucher window has an empty 总账科目 and its account in 核算科目.
  void Line(double year, double month, const std::string& general, const std::string& account,
            const std::string& detail, double debit, double credit) {
    Append(module.VoucherTablePath(),
           {year, month, 5.0, 1, 1, "", "摘要", general, account, detail, debit, credit, "真"});
  }
  void Journal(double year, double month, const std::string& account, double debit, double credit) {
    Append(module.UnitTable("zzk.edb"), {year, month, 31.0, 1, "1&9&1&31", account, debit, credit, "真"});
  }
  // A period's figures as 上年初始化 stores them: one record per account (and detail) and period.
  void Balance(double year, double month, const std::string& account, double debit, double credit) {
    ASSERT_TRUE(tarvin::StoreOpeningFigures(module, module.UnitTable("bb.edb"),
                                            tarvin::OpeningForm::kGlBalance,
                                            {year, month, account, "", debit, credit, debit - credit, "真"}));
  }
  void DetailBalance(double year, double month, const std::string& account, const std::string& detail,
                     double debit, double credit) {
    ASSERT_TRUE(
        tarvin::StoreOpeningFigures(module, module.UnitTable("mxbb.edb"), tarvin::OpeningForm::kDetailBalance,
                                    {year, month, account, detail, debit, credit, debit - credit, "真"}));
  }
  // A bb.edb record as an older build stored it (amounts off their cent), which no window writes now.
  void OlderBalance(double year, double month, const std::string& account, double debit, double credit) {
    Append(module.UnitTable("bb.edb"), {year, month, account, debit, credit, debit - credit, "真"});
  }

  testing_support::TempProgramFolder program;
  tarvin::SharedContext context;
  bool context_ready = SetUp(context, program);
  tarvin::AccountingModule module{context};
};

}  // namespace reports_test
