// A voucher range summarised again in 科目汇总表 is refused, naming the range and the summary that
// holds it, so 总分类账 read from the summary journal counts each voucher once. The vouchers are
// saved and the summaries computed and saved through the routines their windows call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/ledgers/ledger_books.h"
#include "accounting/ledgers/ledger_fixture.h"
#include "accounting/vouchers/account_summary.h"
#include "accounting/vouchers/voucher_changes.h"
#include "runtime/text/number_text.h"
#include "support/table_texts.h"

namespace {

using tarvin::VoucherKey;
using tarvin::VoucherLineRecord;

class SummaryCountedOnceTest : public ledgers_test::LedgerFixture {
 protected:
  SummaryCountedOnceTest() { rt::CreateFolder(paths.ftk); }

  // A voucher of the window: `debit` to 现金 from 银行存款 in March 2024.
  void Voucher(int number, double debit) {
    std::vector<VoucherLineRecord> lines(2);
    for (int i = 0; i < 2; ++i) {
      lines[i].日 = number;
      lines[i].行次 = i + 1;
      lines[i].摘要 = "提现";
      lines[i].总账科目 = lines[i].核算科目 = i == 0 ? "现金" : "银行存款";
      lines[i].方向 = "真";
      lines[i].制单 = "张会计";
    }
    lines[0].借方金额 = debit;
    lines[1].贷方金额 = debit;
    const tarvin::VoucherWriteResult saved =
        tarvin::WriteVoucher(module, paths, {VoucherKey{2024, 3, number}, lines}, std::nullopt);
    ASSERT_TRUE(saved.ok) << saved.message;
  }

  tarvin::SummaryWriteResult Summarise(const std::string& from, const std::string& to,
                                       const std::string& number) {
    const tarvin::SummaryOutcome computed = tarvin::ComputeAccountSummary(
        module, {"2024", "3", from, to, number, {}}, rt::JoinPath(module.ProgramArea("lsk"), "科目汇总.edb"));
    EXPECT_TRUE(computed.summary) << computed.message;
    if (!computed.summary) return {};
    return tarvin::SaveAccountSummary(module, *computed.summary);
  }

  // 现金's March debits in 总分类账 read from the summary journal.
  double GeneralLedgerDebits() {
    const tarvin::LedgerBook book = tarvin::ReadLedgerBook(module, tarvin::LedgerSource::kSummaryJournal,
                                                           {"2024", "3", "3"}, {"现金", "", "真"});
    EXPECT_TRUE(book.lines);
    double debits = 0;
    if (book.lines)
      for (std::size_t i = 0; i < book.lines->size(); ++i) debits += rt::TextToNumber((*book.lines)[i][5]);
    return debits;
  }

  tarvin::VoucherPaths paths{module};
};

TEST_F(SummaryCountedOnceTest, AVoucherRangeAlreadySummarisedIsRefusedAndCountedOnce) {
  Voucher(1, 100);
  Voucher(2, 50);
  Voucher(3, 20);
  ASSERT_EQ(Summarise("1", "2", "1").message, "保存成功");
  const testing_support::TableTexts journal = testing_support::ReadTableTexts(Table("zzk.edb"), password);
  struct Case {
    const char* from;
    const char* to;
    const char* said;
  };
  const Case cases[] = {
      {"2", "3", "凭证2-3号与汇1号已汇总的凭证1-2号重叠，同一凭证不能汇总两次，请修改起止号"},
      {"1", "1", "凭证1-1号与汇1号已汇总的凭证1-2号重叠，同一凭证不能汇总两次，请修改起止号"},
      {"1", "3", "凭证1-3号与汇1号已汇总的凭证1-2号重叠，同一凭证不能汇总两次，请修改起止号"},
  };
  for (const Case& c : cases) {
    const tarvin::SummaryWriteResult second = Summarise(c.from, c.to, "2");
    EXPECT_FALSE(second.ok) << c.from << "-" << c.to;
    EXPECT_EQ(second.message, c.said);
    EXPECT_EQ(testing_support::ReadTableTexts(Table("zzk.edb"), password), journal) << "nothing written";
  }
  EXPECT_DOUBLE_EQ(GeneralLedgerDebits(), 150) << "总分类账 counts each voucher once";
  // The range after it is a summary of its own; summary 1 saved again over its own range is 修改.
  EXPECT_EQ(Summarise("3", "3", "2").message, "保存成功");
  EXPECT_DOUBLE_EQ(GeneralLedgerDebits(), 170);
  const tarvin::SummaryOutcome again = tarvin::ComputeAccountSummary(
      module, {"2024", "3", "1", "2", "1", {}}, rt::JoinPath(module.ProgramArea("lsk"), "科目汇总.edb"));
  ASSERT_TRUE(again.summary);
  EXPECT_EQ(tarvin::ReplaceSavedSummary(module, *again.summary).message, "修改成功");
  EXPECT_DOUBLE_EQ(GeneralLedgerDebits(), 170);
}

}  // namespace
