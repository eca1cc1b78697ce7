// Every voucher line is stored by one writer, which gives the line its account's side (方向) from
// the chart; the side places the account on one half of 平衡表. A source sweep fails on a line
// composed or written beside the writer; a sweep of the paths posts through each (the voucher
// window, payroll's save, the finance documents, document posting) onto accounts of both sides and
// finds each account once, on its chart's half, with what was booked to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/voucher_line.h"
#include "accounting/ledgers/auxiliary_books.h"
#include "accounting/ledgers/ledger_fixture.h"
#include "documents/doc_numbering.h"
#include "documents/doc_types.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/voucher_makers.h"
#include "finance_docs/finance_doc_types.h"
#include "finance_docs/finance_save.h"
#include "finance_docs/finance_tables.h"
#include "payroll_month.h"
#include "runtime/table/table_change.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text of a source without its comments, so a comment naming a routine is no call.
std::string CodeOf(const std::string& text) {
  static const std::regex comment(R"(//[^\n]*)");
  return std::regex_replace(text, comment, "");
}

// A voucher line is composed only by StoredVoucherLine, which takes the chart; every writer of lines
// stores them through WriteVoucherLine or ReplaceVoucherLines with the unit's chart, never an empty
// one. A composer of its own (the line's values beside the writer) or a write without a chart fails.
TEST(VoucherSidesSweep, EveryVoucherLineIsWrittenThroughTheOneWriter) {
  const std::filesystem::path src = std::filesystem::path(TARVIN_SOURCE_ROOT) / "src";
  const std::set<std::string> own = {"accounting/chart/voucher_line.h", "accounting/chart/voucher_line.cpp",
                                     "accounting/chart/voucher_records.cpp"};
  const std::regex beside(R"(\bVoucherLineValues\()");
  const std::regex without_chart(
      R"(\b(WriteVoucherLine|ReplaceVoucherLines)\(\s*[^,()]+,\s*(\{\s*\}|ChartSides\(\s*\)|ChartSides\{\s*\}))");
  const std::regex routine(R"(\b(WriteVoucherLine|ReplaceVoucherLines|StoredVoucherLine)\()");
  // The key holders' seed stores an opening line without a side for their sweep, through no window.
  const std::set<std::string> seeds = {"accounting/chart/accounting_tables.cpp"};
  std::set<std::string> through;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string name = std::filesystem::relative(entry.path(), src).generic_string();
    if (own.contains(name)) continue;
    const std::string code = CodeOf(FileText(entry.path()));
    EXPECT_FALSE(std::regex_search(code, beside)) << name << " composes a voucher line beside the writer";
    if (!seeds.contains(name))
      EXPECT_FALSE(std::regex_search(code, without_chart))
          << name << " writes voucher lines without the chart";
    if (std::regex_search(code, routine)) through.insert(name);
  }
  // Without its writers found, the rule above would hold of nothing.
  for (const char* writer : {"documents/posting/voucher_makers.cpp", "payroll/payroll_save.cpp",
                             "finance_docs/finance_vouchers.cpp", "accounting/vouchers/voucher_changes.cpp",
                             "accounting/ledgers/opening_records.cpp", "parties/stored_value_cards.cpp"})
    EXPECT_TRUE(through.contains(writer)) << writer << " stores voucher lines other than through the writer";
}

using tarvin::TrialBalanceSide;

// A unit whose chart holds accounts of both sides, the ones each path books onto among them.
class VoucherSidesTest : public ledgers_test::LedgerFixture {
 protected:
  VoucherSidesTest() {
    accounting_test::AddAccount(module, "应付工资", "假", tarvin::kPlainAccount, "yfgz");
    accounting_test::AddAccount(module, "营业外收入", "假", tarvin::kPlainAccount, "yywsr");
    accounting_test::AddAccount(module, "存货", "真", tarvin::kPlainAccount, "ch");
  }

  // The chart's side of each account, read back as 科目设置 lists it.
  std::map<std::string, std::string> Sides() const {
    return tarvin::ChartDirections(Table("zzkm.edb"), password);
  }

  // 管理费用 / 应付工资 800 through the voucher window's save: the month's pay accrued.
  void HandVoucher() {
    accounting_test::WindowVouchers accrual(module, "应付工资", "假");
    accrual.Line({2025, 3, 1}, 1, "管理费用", "", 800, 0, "真", "计提工资");
  }

  // 应付工资 / 现金 800: the month paid out of 应付工资 by payroll's save.
  void Payroll() {
    tarvin::PayrollMonthSave save = books_test::PayrollMonth(module, program.path(), password, 2025, 800);
    save.总账科目 = "应付工资";
    save.today_day = 20;
    ASSERT_EQ(tarvin::SavePayrollMonthRecord(save, password), tarvin::PayrollSaveOutcome::kSaved);
  }

  // 现金 / 营业外收入 300 (其他收入) and 应付账款 / 现金 200 (付货款), saved as the finance window's
  // 保存 saves them in voucher making.
  void FinanceDocuments() {
    const tarvin::FinanceSavePaths paths{program.path(), module.UnitFolder(), program.File("khk"),
                                         program.File("gyk"),
                                         tarvin::FinanceYearTablePath(program.File("cwk"), "2025")};
    rt::CreateFolder(program.File("cwk"));
    struct Document {
      int type;
      const char *number, *amount, *name;
    };
    for (const Document& doc : {Document{tarvin::fin_type::k其他收入, "ST1", "300", "李四"},
                                Document{tarvin::fin_type::k付货款, "FH1", "200", "红星鞋厂"}}) {
      tarvin::FinanceDocument d;
      d.type_index = doc.type;
      d.type_text = tarvin::FinanceTypeItems()[static_cast<std::size_t>(doc.type)];
      d.year = "2025";
      d.month = "3";
      d.day = "21";
      d.date = rt::DateTime::FromParts(2025, 3, 21);
      d.number = doc.number;
      d.amount = doc.amount;
      d.name = doc.name;
      d.fund_type = 0;
      d.maker = "管理员";
      ASSERT_TRUE(tarvin::CheckFinanceSave(d, paths, password).empty());
      const tarvin::FinanceSaveResult saved = tarvin::SaveFinanceDocumentTables(
          d, tarvin::FinanceDocMode::kVoucherMaking, paths, password, "管理员");
      ASSERT_TRUE(saved.ok) << (saved.messages.empty() ? "" : saved.messages.front().text);
    }
  }

  // 存货 / 应付账款 500: a purchase on account, its vouchers made by posting's voucher step in the
  // change posting opens, with the unit's chart as posting reads it.
  void Posting() {
    tarvin::PostingDocument d;
    d.type = tarvin::doc_type::kPurchase;
    d.mode = tarvin::DocumentMode::kPurchase;
    d.date = rt::DateTime::FromParts(2025, 3, 22);
    d.boxes = tarvin::DateBoxesOf(d.date);
    d.number = "CG250322001";
    d.party = "红星鞋厂";
    d.warehouse = "主仓库";
    d.subtotal = "500";
    d.amounts.credit = 500;
    tarvin::PostingPaths paths;
    paths.vouchers = module.VoucherTablePath();
    const tarvin::PostingProbe no_probe;
    rt::TableChange change;
    ASSERT_TRUE(change.Open({{paths.vouchers, password}}));
    tarvin::PostingRun run{d, change, paths, no_probe, "管理员"};
    run.voucher_number = tarvin::NextVoucherNumber(change.Table(paths.vouchers), 2025, 3);
    run.chart_directions = tarvin::ChartDirections(Table("zzkm.edb"), password);
    ASSERT_TRUE(tarvin::WritePostingVouchers(run));
    ASSERT_TRUE(change.Commit());
  }
};

// Each path books what it is given; 平衡表 of the month shows every account once, on the half its
// chart side names, its balance by that side of what the paths booked, and the halves agree.
TEST_F(VoucherSidesTest, EveryPathPlacesEachAccountOnceOnItsChartsHalf) {
  struct Path {
    const char* what;
    std::function<void()> post;
    std::vector<std::tuple<std::string, double, double>> booked;  // account, debit, credit
  };
  const Path paths[] = {
      {"voucher window", [this] { HandVoucher(); }, {{"管理费用", 800, 0}, {"应付工资", 0, 800}}},
      {"payroll", [this] { Payroll(); }, {{"应付工资", 800, 0}, {"现金", 0, 800}}},
      {"finance documents",
       [this] { FinanceDocuments(); },
       {{"现金", 300, 0}, {"营业外收入", 0, 300}, {"应付账款", 200, 0}, {"现金", 0, 200}}},
      {"document posting", [this] { Posting(); }, {{"存货", 500, 0}, {"应付账款", 0, 500}}},
  };
  std::map<std::string, std::pair<double, double>> sums;  // account → debit, credit
  for (const Path& path : paths) {
    SCOPED_TRACE(path.what);
    path.post();
    if (HasFatalFailure()) return;
    for (const auto& [account, debit, credit] : path.booked) {
      sums[account].first += debit;
      sums[account].second += credit;
    }
  }
  const std::map<std::string, std::string> sides = Sides();
  std::map<std::string, std::map<std::string, double>> expected;  // half → account → balance
  for (const auto& [account, amounts] : sums) {
    ASSERT_TRUE(sides.contains(account)) << account;
    const bool asset = sides.at(account) == "真";
    const double balance = asset ? amounts.first - amounts.second : amounts.second - amounts.first;
    expected[asset ? "真" : "假"][account] = balance;
  }
  const std::optional<tarvin::TrialBalance> trial =
      tarvin::ComputeTrialBalance(module, tarvin::TrialBalanceKind::kMonth, 2025, 3);
  ASSERT_TRUE(trial);
  std::map<std::string, std::map<std::string, double>> placed;
  std::map<std::string, int> times;
  double totals[2] = {0, 0};
  for (const auto& [half, side] :
       {std::pair<std::string, const TrialBalanceSide*>{"真", &trial->asset},
        std::pair<std::string, const TrialBalanceSide*>{"假", &trial->liability}}) {
    for (const tarvin::TrialBalanceRow& row : side->rows) {
      placed[half][row.account] = row.balance;
      ++times[row.account];
      totals[half == "真" ? 0 : 1] += row.balance;
    }
  }
  EXPECT_EQ(placed, expected);
  for (const auto& [account, count] : times) EXPECT_EQ(count, 1) << account << " stands on both halves";
  EXPECT_NEAR(totals[0], totals[1], 0.005) << "the halves disagree";
}

}  // namespace
