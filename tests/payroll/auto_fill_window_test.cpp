// The auto-fill window: the amount fills stepping through the columns, and the commission fill.
#include "payroll/auto_fill_window.h"

#include <gtest/gtest.h>

#include <tuple>

#include "commission/commission_tables.h"
#include "commission/commission_writers.h"
#include "commission/settings/scheme_window.h"
#include "core/commission_mode.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "payroll_window_fixture.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "support/damage_sweep.h"
#include "support/stored_documents.h"

namespace {

using namespace tarvin;

class AutoFillWindowTest : public payroll_test::PayrollWindowFixture {
 protected:
  // The payroll window on 张三 and 李四, its auto-fill window open on column 1 (基本工资).
  AutoFillWindow& OpenFill(PayrollWindow& window) {
    rt::GridMoveCursor(window.Grid(), 2, 1);
    window.RunPayrollCommand(1);
    EXPECT_NE(window.AutoFill(), nullptr);
    return *window.AutoFill();
  }
  // Chooses the type, types the amount and presses 输入.
  static void Fill(AutoFillWindow& fill, int type, const char* amount) {
    fill.组合框1.SetListIndex(type);
    fill.金额编辑框.SetText(amount);
    fill.按钮1.Click();
  }
  // The commission scheme as 提成方案管理 stores it: its option clicked ("1" 总额单选框, "2" 单位单选框,
  // "3" 关闭单选框, "4" 单选框4); an empty scheme, which no option stores, written as a file edited by
  // hand holds it.
  void ChooseScheme(const std::string& value) {
    if (value.empty()) {
      rt::CreateFolder(context.commission_folder);
      ASSERT_TRUE(rt::WriteIniItem(rt::JoinPath(context.commission_folder, "tc.ini"), "tcfa", "xzfa", ""));
      return;
    }
    SchemeWindow scheme(context.commission_folder);
    ASSERT_TRUE(scheme.Create());
    scheme.提成方案管理.Show();
    rt::RadioButton* const options[] = {&scheme.总额单选框, &scheme.单位单选框, &scheme.关闭单选框,
                                        &scheme.单选框4};
    rt::RadioButton* const chosen = options[std::stoi(value) - 1];
    // A click on the option ticked already writes nothing: another is clicked first.
    if (chosen->Value()) rt::test::ClickAt(options[chosen == options[0] ? 1 : 0]->Handle(), 8, 12);
    rt::test::ClickAt(chosen->Handle(), 8, 12);  // on the option's round box
    ASSERT_EQ(ReadCommissionMode(context.commission_folder), value);
  }
  std::string Cell(PayrollWindow& window, int row, int column) {
    return rt::GridCellText(window.Grid(), row, column);
  }
  // 计算提成 on column 1, its question answered and the refusal after it taken: the boxes in `texts`.
  void FillCommissionRefused(PayrollWindow& window) {
    AutoFillWindow& fill = OpenFill(window);
    texts.clear();
    fill.组合框1.SetListIndex(3);
    Answer(ui::kAnswerConfirm);
    Answer(ui::kAnswerConfirm);
    fill.按钮1.Click();
  }
  // 张三's retail sale of 2000 on 10 February 2025 with this commission, stored as posting stores it.
  void StoreSale(const std::string& commission) {
    PostingDocument sale;
    sale.type = doc_type::kRetail;
    sale.date = rt::DateTime::FromParts(2025, 2, 10);
    sale.boxes = DateBoxesOf(sale.date);
    sale.number = "LS250210001";
    sale.staff = "张三";
    sale.warehouse = "总仓";
    sale.discount = "1";
    sale.subtotal = "2000";
    sale.commission = commission;
    sale.amounts = {2000, 2000, 0, 0, 0, 0};
    DocLine line = testing_support::PlainDocLine("A001", "衬衫", 1, 2000);
    if (commission != "0") line[line_col::kCommission] = commission;
    sale.lines = {line};
    std::vector<PostingDocument> sales;
    sales.push_back(std::move(sale));
    testing_support::StoreExecutedDocuments(context.sales_folder, YearLetters(2025), Password(),
                                            std::move(sales));
  }
};

TEST_F(AutoFillWindowTest, AmountFillsStepToTheNextColumnAndCloseAfterTheLast) {
  SetEmployees("张三!李四");
  PayrollWindow& window = Open();
  rt::GridSetCellText(window.Grid(), 3, 2, "x");
  AutoFillWindow& fill = OpenFill(window);
  EXPECT_EQ(fill.编辑框1.Text(), "基本工资");
  Fill(fill, 0, "1200");
  EXPECT_EQ(fill.FillColumn(), 2);
  EXPECT_EQ(fill.编辑框1.Text(), "奖金");
  EXPECT_EQ(fill.金额编辑框.Text(), "");
  Fill(fill, 1, "100");
  EXPECT_EQ(Cell(window, 2, 2), "100");
  EXPECT_EQ(Cell(window, 3, 2), "100") << "a cell of no number counts as 0";
  Fill(fill, 2, "50.5");
  EXPECT_EQ(Cell(window, 2, 3), "-50.5");
  EXPECT_EQ(Cell(window, 2, 4), "1350.5");
  EXPECT_EQ(Cell(window, 4, 4), "2701") << "累计 follows";
  EXPECT_EQ(window.AutoFill(), nullptr) << "the last pay item closes the window";
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AutoFillWindowTest, TheAmountIsReadAsAFigureAndARefusalFillsNothing) {
  SetEmployees("张三!李四");
  PayrollWindow& window = Open();
  rt::GridSetCellText(window.Grid(), 2, 1, "100");
  AutoFillWindow& fill = OpenFill(window);
  struct Case {
    int type;
    const char* amount;
  };
  // Read the lenient way, "1,200" filled 1 and "abc" every cell with "abc".
  for (const Case& c :
       {Case{0, "abc"}, Case{0, "100!50"}, Case{1, "1,2"}, Case{2, "5%"}, Case{1, "33.333"}}) {
    SCOPED_TRACE(c.amount);
    fill.组合框1.SetListIndex(c.type);
    fill.金额编辑框.SetText(c.amount);
    Answer(ui::kAnswerConfirm);
    fill.按钮1.Click();
    EXPECT_EQ(LastText(), std::string(c.amount) == "33.333" ? "金额：金额最多两位小数，请重新输入"
                                                            : "金额：金额格式错误，请重新输入");
    EXPECT_EQ(fill.FillColumn(), 1);
    EXPECT_TRUE(fill.金额编辑框.HasFocus());
    EXPECT_EQ(Cell(window, 2, 1), "100");
    EXPECT_EQ(Cell(window, 3, 1), "");
  }
  fill.组合框1.SetListIndex(1);
  fill.金额编辑框.SetText("￥1,200.50");
  fill.按钮1.Click();
  EXPECT_EQ(Cell(window, 2, 1), "1300.5");
  EXPECT_EQ(Cell(window, 3, 1), "1200.5");
  fill.组合框1.SetListIndex(0);
  fill.金额编辑框.SetText("2,000");
  fill.按钮1.Click();
  EXPECT_EQ(Cell(window, 2, 2), "2000");
  EXPECT_EQ(Cell(window, 3, 4), "3200.5");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AutoFillWindowTest, AddingToCellsOfAnOlderMonthReadsThemAsTheSaveDoes) {
  SetEmployees("张三!李四");
  // A month saved before cells were read as figures: the save reads "1,200" as 1200.
  AddMonth("示例帐套", 2025, 3, "1,200!￥50!0!1250&x!0!0!0&1200!50!0!1250", "张三!李四&基本工资!奖金!扣款",
           "1250", "0");
  PayrollWindow& window = Open();
  AutoFillWindow& fill = OpenFill(window);
  Fill(fill, 1, "100");
  EXPECT_EQ(Cell(window, 2, 1), "1300");
  EXPECT_EQ(Cell(window, 3, 1), "100") << "a cell of no number still counts as 0";
  Fill(fill, 2, "10");
  EXPECT_EQ(Cell(window, 2, 2), "40");
  EXPECT_EQ(Cell(window, 2, 4), "1340");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AutoFillWindowTest, NoTypeChosenAndNoCursorColumnAreSaid) {
  SetEmployees("张三");
  PayrollWindow& window = Open();
  rt::GridMoveCursor(window.Grid(), 3, 4);
  Answer(ui::kAnswerConfirm);
  window.RunPayrollCommand(1);
  EXPECT_EQ(window.AutoFill(), nullptr);
  AutoFillWindow& fill = OpenFill(window);
  Answer(ui::kAnswerConfirm);
  fill.按钮1.Click();
  EXPECT_EQ(texts,
            (std::vector<std::string>{"请将光标置于工资表对应列中", "请选择增减类型，是增加还是减少"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AutoFillWindowTest, CommissionFillByModeAndSwitchedOff) {
  SetEmployees("张三!李四");
  // A sale, and a return of part of it, stored as posting stores them: the return's 金额 and
  // 提成金额 positive, its commission going back.
  TableSchemaRegistry registry;
  RegisterDocumentTables(registry);
  std::string error;
  ASSERT_TRUE(MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  std::vector<PostingDocument> sales;
  for (const auto& [number, amount, commission] :
       {std::tuple{"LS250210001", 2000.0, 12.5}, std::tuple{"XT250212001", 800.0, 5.0}}) {
    PostingDocument d;
    d.type = std::string_view(number).starts_with("XT") ? doc_type::kCustomerReturn : doc_type::kRetail;
    d.date = rt::DateTime::FromParts(2025, 2, 10);
    d.boxes = DateBoxesOf(d.date);
    d.number = number;
    d.staff = "张三";
    d.warehouse = "总仓";
    d.discount = "1";
    d.subtotal = rt::NumberToText(amount);
    d.commission = rt::NumberToText(commission);
    d.amounts = {amount, amount, 0, 0, 0, 0};
    // At 400 a piece: the return brings back 2 of the 5 sold, and so 2/5 of their commission.
    DocLine line = testing_support::PlainDocLine("A001", "衬衫", amount / 400, amount);
    line[line_col::kCommission] = rt::NumberToText(commission);
    d.lines = {line};
    sales.push_back(std::move(d));
  }
  testing_support::StoreExecutedDocuments(context.sales_folder, YearLetters(2025), Password(),
                                          std::move(sales));
  rt::CreateFolder(context.commission_folder);
  PayrollWindow& window = Open();

  struct Case {
    const char* mode;
    int answer;
    std::vector<std::string> boxes;
    const char* zhang;
  };
  const std::vector<Case> cases = {
      {"3",
       ui::kAnswerConfirm,
       {"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？",
        "提成已经关闭，如果需要，请从提成设置中打开"},
       ""},
      {"",
       ui::kAnswerConfirm,
       {"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？",
        "提成已经关闭，如果需要，请从提成设置中打开"},
       ""},
      {"2", ui::kAnswerCancel, {"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？"}, ""},
      {"2", ui::kAnswerConfirm, {"本栏目将填列计算提成数据，栏中原有数据将全部替换，继续操作吗？"}, "7.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + std::to_string(c.answer));
    ChooseScheme(c.mode);
    AutoFillWindow& fill = OpenFill(window);
    texts.clear();
    fill.组合框1.SetListIndex(3);
    EXPECT_FALSE(fill.金额编辑框.Enabled());
    Answer(c.answer);
    if (c.boxes.size() > 1) Answer(ui::kAnswerConfirm);
    fill.按钮1.Click();
    EXPECT_EQ(texts, c.boxes);
    EXPECT_EQ(Cell(window, 2, 1), c.zhang);
  }
  EXPECT_EQ(Cell(window, 3, 1), "0");
  EXPECT_EQ(window.AutoFill(), nullptr);
  EXPECT_TRUE(surprises.empty());
}

TEST_F(AutoFillWindowTest, ABandedFillOverAnUnreadTableSaysItAndKeepsTheColumn) {
  SetEmployees("张三!李四");
  TableSchemaRegistry registry;
  RegisterDocumentTables(registry);
  RegisterCommissionTables(registry);
  std::string error;
  ASSERT_TRUE(MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  // One band, typed into 按销售总额设置提成标准 and saved there.
  commission_writers::AddSalesTotalBands(module, script, {{"0", "5000", "0.05"}});
  StoreSale("0");
  ChooseScheme("1");
  const std::string sales_table = rt::JoinPath(context.sales_folder, YearLetters(2025) + "spltw.edb");
  PayrollWindow& window = Open();

  // Each table the banded fill reads, unreadable in turn: the box names it, 张三's cell keeps what
  // it held (never 0 from no bands, no reduction or no sales) and the dialog stays.
  const struct {
    const char* what;
    std::string table;
    const char* said;
  } cases[] = {
      {"bands", rt::JoinPath(context.commission_folder, "zetc.edb"), "无法读取 tck\\zetc.edb"},
      {"ratios", rt::JoinPath(context.commission_folder, "fcbl.edb"), "无法读取 tck\\fcbl.edb"},
      {"sales", sales_table, "无法读取 xsk\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path file = rt::ToOsPath(c.table);
    const std::string bytes = damage_sweep::ReadAll(file);
    ASSERT_TRUE(damage_sweep::DamageFile(file, damage_sweep::Damage::kCut, Password()));
    rt::GridSetCellText(window.Grid(), 2, 1, "300");
    FillCommissionRefused(window);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[1].starts_with(c.said)) << texts[1];
    EXPECT_NE(texts[1].find("提成不能计算"), std::string::npos);
    EXPECT_EQ(Cell(window, 2, 1), "300");
    EXPECT_NE(window.AutoFill(), nullptr);
    window.AutoFill()->form.Destroy();
    damage_sweep::WriteInPlace(file, bytes);
  }
  // Read whole, the fill rates 张三's 2000 by its band.
  AutoFillWindow& fill = OpenFill(window);
  texts.clear();
  fill.组合框1.SetListIndex(3);
  Answer(ui::kAnswerConfirm);
  fill.按钮1.Click();
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_EQ(Cell(window, 2, 1), "100");
  EXPECT_TRUE(surprises.empty());
}

// Sales name their 提成人 by 姓名 only. A roster of an older build may hold one name twice (its
// demo data drew names at random): whether the set lists both or one, the name's commission is no
// one employee's, and the fill says so and fills nothing, where it would pay it to each of them.
TEST_F(AutoFillWindowTest, ACommissionOfANameTwoEmployeesHoldIsRefusedNotPaidTwice) {
  MakeFirstRunChart();
  AddEmployee("张三", "801", "");
  AddUncheckedEmployee("张三", "802");
  TableSchemaRegistry registry;
  RegisterDocumentTables(registry);
  std::string error;
  ASSERT_TRUE(MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  StoreSale("12.5");
  rt::CreateFolder(context.commission_folder);
  ChooseScheme("2");
  for (const char* listed : {"张三!张三!李四", "张三!李四"}) {
    SCOPED_TRACE(listed);
    SaveTemplateSet(listed, {"基本工资", "奖金"}, {"扣款"});
    PayrollWindow& window = Open();
    const int rows = rt::GridRowCount(window.Grid());
    for (int row = 2; row < rows - 1; ++row) rt::GridSetCellText(window.Grid(), row, 1, "300");
    FillCommissionRefused(window);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1],
              "职工“张三”与其他职工重名，销售按姓名记提成人，分不清各人的提成，提成不能计算\n"
              "请先在花名册编辑中修改重名职工的姓名");
    for (int row = 2; row < rows - 1; ++row) EXPECT_EQ(Cell(window, row, 1), "300") << row;
    ASSERT_NE(window.AutoFill(), nullptr);
    window.AutoFill()->form.Destroy();
    module.ClosePayroll();
  }
  EXPECT_TRUE(surprises.empty());
}

}  // namespace

namespace {

// The window stands open on March's 奖金 column while the payroll window shows February, saved
// with 基本工资 and 扣款 only: the column it would fill is February's 扣款, so it closes with the
// month it was opened on, and nothing is filled under another item's name.
TEST_F(AutoFillWindowTest, TheWindowClosesWhenAnotherMonthIsShown) {
  SetEmployees("张三");
  AddMonth("示例帐套", 2025, 2, "2000!100!1900&2000!100!1900", "张三&基本工资!扣款", "2000", "100", 1);
  PayrollWindow& window = Open();
  rt::GridMoveCursor(window.Grid(), 2, 2);
  window.RunPayrollCommand(1);
  ASSERT_NE(window.AutoFill(), nullptr);
  ASSERT_EQ(window.AutoFill()->编辑框1.Text(), "奖金");
  window.月份列表.CurrentRow(2);
  window.LoadSelectedPayrollMonth();
  ASSERT_EQ(rt::GridCellText(window.Grid(), 1, 2), "扣款");
  if (AutoFillWindow* fill = window.AutoFill()) Fill(*fill, 0, "500");
  EXPECT_EQ(window.AutoFill(), nullptr);
  EXPECT_EQ(rt::GridCellText(window.Grid(), 2, 2), "100");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
