#pragma once
// A unit's books for statements: a voucher table, an empty summary journal and the balance tables,
// all keyed with the installation's password, with helpers that write their rows through their
// writers: vouchers as the voucher window saves them, summaries as 科目汇总表 saves them, balances
// as the opening window stores them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/opening_records.h"
#include "accounting/voucher_writers.h"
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

  // A line of the month's voucher 1, saved again through the voucher window's save and balanced by
  // 实收资本: a detail line of the window (empty `general`, the account in 核算科目) under its
  // account's header line, any other on its own row with 总账科目 = 核算科目.
  void Line(double year, double month, const std::string& general, const std::string& account,
            const std::string& detail, double debit, double credit) {
    const tarvin::VoucherKey key{static_cast<int>(year), static_cast<int>(month), 1};
    if (general.empty())
      vouchers.DetailLine(key, 5, account, detail, debit, credit, "真", "摘要");
    else
      vouchers.Line(key, 5, account, detail, debit, credit, "真", "摘要");
  }
  // A summary in the journal moving `account`: a voucher of its own, summarised alone through
  // 科目汇总表's save on the month's 28th.
  void Journal(double year, double month, const std::string& account, double debit, double credit) {
    const int number = 100 + ++journal_entries;
    vouchers.Line({static_cast<int>(year), static_cast<int>(month), number}, 28, account, "", debit, credit,
                  "真", "摘要");
    accounting_test::SaveSummary(module, static_cast<int>(year), static_cast<int>(month), 28, journal_entries,
                                 number, number, std::nullopt);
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
  // A plain pz.edb line of the month's voucher 1 as an older build stored it (an amount off its
  // cent), which the voucher window now refuses.
  void OlderLine(double year, double month, const std::string& account, double debit, double credit) {
    Append(module.VoucherTablePath(),
           {year, month, 5.0, 1, 1, "假", "摘要", account, account, "", debit, credit, "真"});
  }
  // A bb.edb record as an older build stored it (amounts off their cent), which no window writes now.
  void OlderBalance(double year, double month, const std::string& account, double debit, double credit) {
    Append(module.UnitTable("bb.edb"), {year, month, account, debit, credit, debit - credit, "真"});
  }

  testing_support::TempProgramFolder program;
  tarvin::SharedContext context;
  bool context_ready = SetUp(context, program);
  tarvin::AccountingModule module{context};
  accounting_test::WindowVouchers vouchers{module, "实收资本", "假"};
  int journal_entries = 0;
};

}  // namespace reports_test
