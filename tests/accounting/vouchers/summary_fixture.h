#pragma once
// A unit's voucher table with a few lines written straight into pz.edb, an empty summary journal,
// and the scratch path the summary window computes into.
#include <string>
#include <vector>

#include "accounting/vouchers/account_summary.h"
#include "voucher_fixture.h"

namespace vouchers_test {

class SummaryFixture : public VoucherFixture {
 protected:
  SummaryFixture() { MakeTable(module.UnitTable("zzk.edb"), tarvin::SummaryJournalFields()); }

  // One line of voucher `number` of March 2024 (another month with `month`).
  void Line(int number, int day, const std::string& account, double debit, double credit, int month = 3,
            const std::string& direction = "真") {
    tarvin::VoucherLineRecord line = Plain(1, account, debit, credit);
    line.年 = 2024;
    line.月 = month;
    line.号 = number;
    line.日 = day;
    line.方向 = direction;
    rt::TableFile table;
    ASSERT_TRUE(module.OpenAccountingTable(paths.vouchers, table));
    ASSERT_TRUE(tarvin::WriteVoucherLine(table, {}, line));
  }

  static tarvin::SummaryRequest Request(std::string from, std::string to, std::string number = "1",
                                        std::string month = "3") {
    return {"2024",        std::move(month),  std::move(from),
            std::move(to), std::move(number), {"王主管", "", "", "张会计"}};
  }

  tarvin::SummaryOutcome Compute(const tarvin::SummaryRequest& request) {
    return tarvin::ComputeAccountSummary(module, request, scratch);
  }

  // The journal's rows: 月, 号, 总账科目, 借方金额, 贷方金额.
  std::vector<std::string> Journal() {
    std::vector<std::string> rows;
    rt::TableFile table;
    EXPECT_TRUE(module.OpenAccountingTable(module.UnitTable("zzk.edb"), table));
    for (bool more = table.First(); more; more = table.Next()) {
      rows.push_back(table.ReadText("月") + "/" + table.ReadText("号") + " " + table.ReadText("总账科目") +
                     " " + table.ReadText("借方金额") + " " + table.ReadText("贷方金额"));
    }
    return rows;
  }

  std::string scratch = rt::JoinPath(module.ProgramArea("lsk"), "科目汇总.edb");
};

}  // namespace vouchers_test
