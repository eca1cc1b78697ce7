// The README's first-day steps that need something set up before them, followed to the letter on a
// program folder made by the real first run, through the main panel and the windows' own controls:
// the bank account and the other receivable that the transfer and loan documents name, then all
// eight finance documents with their vouchers; an older manual backup put back through the last
// backup's folder; goods bought and sold before they have a 标价.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/backup_window.h"
#include "admin/data_folders.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "finance_docs/finance_doc_window.h"
#include "finance_docs/finance_docs_entry.h"
#include "parties/other_receivable_window.h"
#include "parties/parties_entry.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"
#include "runtime/win/modal_loop.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_globals.h"
#include "shop_day_fixture.h"
#include "support/data_set_state.h"
#include "support/temp_folder.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_message_box.h"

namespace {

using testing_support::DataSetState;

constexpr const char* kBank = "工商银行";
constexpr const char* kEmployee = "张三";

// A finance document as step 9 makes it out: the type, the name chosen, the amount, and what the
// type needs besides (the fund type, or 借款报销's balance choice, bills and expense item).
struct FinanceEntry {
  std::string type;
  std::string name;  // empty: the first name the list offers
  std::string amount;
  std::function<void(tarvin::FinanceDocWindow&)> besides;
};

class ReadmeStepsTest : public shell_test::ShopDayTest {
 protected:
  ReadmeStepsTest() { rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 9, 30)); }
  ~ReadmeStepsTest() override { rt::SetClockForTest(std::nullopt); }

  // ---- Step 9 ----

  // 财务管理 → 会计设置 → 科目设置: the account chosen in 科目表, each name typed into the box under
  // 三栏明细科目名称 and added; for a multi-column account (管理费用) the box under 多栏明细科目名称,
  // and 创建 once they are in.
  void AddDetailAccounts(const std::string& account, const std::vector<std::string>& names,
                         bool multi_column) {
    ClickGroup(6);
    ExpectMenuItem("科目设置");
    ExpectModal("科目设置", [&](rt::HWND window) {
      const rt::HWND chart = rt::test::FindControl(window, "科目表");
      int row = 1;
      while (row < rt::GridRowCount(chart) && rt::GridCellText(chart, row, 0) != account) ++row;
      ASSERT_LT(row, rt::GridRowCount(chart)) << "the chart lists " << account;
      EXPECT_TRUE(rt::test::ClickGridCell(chart, row, 0));
      const rt::HWND box = rt::test::FindControl(window, multi_column ? "编辑框2" : "编辑框8");
      for (const std::string& name : names) {
        rt::test::Type(box, name);
        rt::test::Click(rt::test::FindControl(window, multi_column ? "按钮2" : "按钮10"));  // 添加
        EXPECT_EQ(rt::test::ControlText(box), "") << name << " added";
      }
      if (!multi_column) return;
      ClickOpeningBox(globals->UiInstance(tarvin::ui::SubApplication::kAccounting).Ui(),
                      rt::test::FindControl(window, "按钮3"));  // 创建
      EXPECT_EQ(texts.back(), account + "账户创建成功");
    });
    ClickCentre(4);  // 会计设置
  }

  // A click on a run-time button of a modal window that opens a box of `ui`, answered by its first
  // button. The box's loop runs inside the window's own (no window procedure call lies between
  // them), so the script is told it is a loop of its own.
  void ClickOpeningBox(tarvin::ui::UiLibraryInstance& ui, rt::HWND button) {
    script.Expect(rt::ModalKind::kMessageLoop, [this, &ui](const rt::ModalLoop&) -> std::optional<int> {
      tarvin::ui::MessageBoxState* box = ui.message_boxes.empty() ? nullptr : ui.message_boxes.back().get();
      EXPECT_NE(box, nullptr);
      if (box == nullptr || !box->buttons[0]) return rt::kAnswerOk;
      texts.push_back(box->label.SetText());
      tarvin::ui::UiButton& answer = *box->buttons[0];
      rt::test::Mouse(box->window, rt::test::MouseAction::kClick, answer.Left() + answer.Width() / 2,
                      answer.Top() + answer.Height() / 2);
      return std::nullopt;
    });
    rt::DescribeNextModalLoop({});
    rt::test::Click(button);
  }

  // 往来管理 → 个人 (其他应收款设置): 新建, the name typed at 单位名称, 保存.
  void AddOtherReceivable(const std::string& name) {
    ClickGroup(4);
    ClickCentre(4);  // 个人
    tarvin::OtherReceivableWindow* window = globals->Customers().OtherReceivables();
    if (window == nullptr) throw std::runtime_error("其他应收款设置 did not open");
    EXPECT_TRUE(rt::test::ClickToolbarButton(window->应收工具条.Handle(), 0));  // 新建
    rt::test::Type(window->名称编辑框11.Handle(), name);
    EXPECT_TRUE(rt::test::ClickToolbarButton(window->供应工具条1.Handle(), 0));  // 保存
    const rt::GridHandle list = window->Grid();
    EXPECT_EQ(rt::GridCellText(list, rt::GridRowCount(list) - 1, 1), name);
    CloseWindow(window->form.Handle());
  }

  // 营业 → 结算 (财务单据).
  tarvin::FinanceDocWindow& OpenFinanceDocuments() {
    ClickGroup(1);
    ClickCentre(4);  // 结算
    tarvin::FinanceDocWindow* window = globals->FinanceDocuments().Window();
    if (window == nullptr) throw std::runtime_error("财务单据 did not open");
    return *window;
  }

  // The names 单位名称框 offers for a type (an empty list is two blank rows).
  static std::vector<std::string> NamesOffered(tarvin::FinanceDocWindow& w, const std::string& type) {
    EXPECT_TRUE(rt::test::ChooseComboItem(w.单据类型选择框.Handle(), w.单据类型选择框.FindItem(type)));
    std::vector<std::string> names;
    for (int i = 0; i < w.单位名称框.Count(); ++i)
      if (!w.单位名称框.ItemText(i).empty()) names.push_back(w.单位名称框.ItemText(i));
    return names;
  }

  // The type, the name, the amount and what the type needs besides; 开单, then 保存. The document's
  // number, and the name it was made out to.
  std::pair<std::string, std::string> MakeOutAndSave(tarvin::FinanceDocWindow& w, const FinanceEntry& entry) {
    EXPECT_TRUE(rt::test::ChooseComboItem(w.单据类型选择框.Handle(), w.单据类型选择框.FindItem(entry.type)));
    const int name = entry.name.empty() ? 0 : w.单位名称框.FindItem(entry.name);
    EXPECT_TRUE(rt::test::ChooseComboItem(w.单位名称框.Handle(), name)) << entry.type << " " << entry.name;
    if (!entry.amount.empty()) rt::test::Type(w.实际发生金额.Handle(), entry.amount);
    if (entry.besides) entry.besides(w);
    const std::size_t said = texts.size();
    rt::test::Click(w.按钮2.Handle());  // 开单
    EXPECT_EQ(texts.size(), said) << entry.type << ": 开单 said " << (texts.empty() ? "" : texts.back());
    const std::string number = w.单据编号框.Text();
    EXPECT_FALSE(number.empty()) << entry.type;
    ExpectStandardBox();
    rt::test::Click(w.按钮4.Handle());  // 保存
    EXPECT_EQ(texts.back(), "保存成功") << entry.type;
    return {number, w.单位名称框.Text()};
  }

  // The voucher lines a document booked, as "借 account/detail amount", in line order.
  std::vector<std::string> VoucherOf(const std::string& number) {
    std::vector<std::string> lines;
    rt::TableFile vouchers;
    EXPECT_TRUE(vouchers.Open(rt::JoinPath(Context().accounting_folder, "pz.edb"),
                              tarvin::TablePassword(Context()).View()));
    double debit = 0;
    double credit = 0;
    for (bool more = vouchers.First(); more; more = vouchers.Next()) {
      if (vouchers.ReadText("单据编号") != number) continue;
      const double d = rt::TextToNumber(vouchers.ReadText("借方金额"));
      const double c = rt::TextToNumber(vouchers.ReadText("贷方金额"));
      debit += d;
      credit += c;
      std::string account = vouchers.ReadText("总账科目");
      const std::string detail = vouchers.ReadText("明细科目");
      if (!detail.empty()) account += "/" + detail;
      lines.push_back(std::string(d != 0 ? "借 " : "贷 ") + account + " " + rt::NumberToText(d != 0 ? d : c));
    }
    EXPECT_EQ(rt::NumberToText(debit), rt::NumberToText(credit)) << number << " balances";
    return lines;
  }

  std::string OtherReceivableBalance(const std::string& name) {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(rt::JoinPath(rt::JoinPath(Context().program_folder, "gyk"), "yssz.edb"),
                           tarvin::TablePassword(Context()).View()));
    if (!table.Find(rt::TableFilter().Equals("单位名称", rt::Value(name)))) return "(none)";
    return table.ReadText("挂账金额");
  }

  // ---- Step 3 ----

  // 商品明细, opened by its toolbar button: line entry as the document window opens it, modally,
  // worked by `steps`, which end with 保存.
  void InLineEntry(tarvin::DocumentWindow& w, std::function<void(tarvin::LineEntryWindow&)> steps) {
    globals->Documents().Hooks().open_line_entry = [this](tarvin::DocumentWindow& document) {
      tarvin::LineEntryWindow window(document.Module(), document);
      line_entry_ = &window;
      if (window.Create()) window.ShowModal();
      line_entry_ = nullptr;
    };
    script.Expect(rt::ModalKind::kMessageLoop, [this, steps](const rt::ModalLoop&) -> std::optional<int> {
      if (line_entry_ != nullptr) steps(*line_entry_);
      return std::nullopt;
    });
    EXPECT_TRUE(rt::test::ClickToolbarButton(w.单据工具条.Handle(), tarvin::doc_button::kLines));
  }

  // In line entry: the goods item's category in the tree, a double click on the item in the list.
  // The row of its new line.
  int AddGoodsLine(tarvin::LineEntryWindow& e, const std::string& code) {
    const std::string category = GoodsField(code, "分类");
    for (int item = 0; item < e.明细分类框.Count(); ++item) {
      if (e.明细分类框.ItemPath(item, "\\") != category) continue;
      EXPECT_TRUE(rt::test::ChooseTreeItem(e.明细分类框.Handle(), item));
      break;
    }
    const rt::GridHandle goods = e.明细导航表.Grid();
    for (int row = 1; row < rt::GridRowCount(goods); ++row) {
      if (rt::GridCellText(goods, row, 1) != code) continue;
      EXPECT_TRUE(rt::test::DoubleClickGridCell(e.明细导航表.Handle(), row, 1));
      return rt::GridRowCount(e.单据编辑表.Grid()) - 1;
    }
    ADD_FAILURE() << "the goods list shows " << code << " under " << category;
    return -1;
  }

  tarvin::LineEntryWindow* line_entry_ = nullptr;

  // ---- Step 11 ----

  // What a manual backup holds.
  static std::vector<std::string> BackedUp() {
    std::vector<std::string> entries(std::begin(tarvin::kManualBackupFolders),
                                     std::end(tarvin::kManualBackupFolders));
    entries.push_back("tzrb.ini");
    return entries;
  }
};

// Step 9: a new data set has no bank account and no other receivable, so the transfers and the
// loans have no name to choose until 科目设置 and 其他应收款设置 give them one. Then every type is
// made out and saved as the step says, each booking a balanced voucher.
TEST_F(ReadmeStepsTest, EveryFinanceDocumentIsSavedOnceTheBankAccountAndTheEmployeeAreSetUp) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  {
    tarvin::FinanceDocWindow& w = OpenFinanceDocuments();
    for (const char* type : {"现金转存款", "存款转现金", "职工借款", "借款报销"})
      EXPECT_TRUE(NamesOffered(w, type).empty()) << type << " has nothing to name in a new data set";
    CloseWindow(w.Handle());
  }
  AddDetailAccounts("银行存款", {kBank}, false);
  AddOtherReceivable(kEmployee);

  tarvin::FinanceDocWindow& w = OpenFinanceDocuments();
  EXPECT_EQ(NamesOffered(w, "现金转存款"), std::vector<std::string>{kBank});
  EXPECT_EQ(NamesOffered(w, "职工借款"), std::vector<std::string>{kEmployee});
  const auto cash = [](tarvin::FinanceDocWindow& window) {
    EXPECT_TRUE(rt::test::ChooseComboItem(window.组合框6.Handle(), 0));  // 资金类型: 现金
  };
  const auto from_bank = [](tarvin::FinanceDocWindow& window) {
    EXPECT_TRUE(rt::test::ChooseComboItem(window.组合框6.Handle(), 1));     // 资金类型: 银行存款
    EXPECT_TRUE(rt::test::ChooseComboItem(window.银行账号框.Handle(), 0));  // the bank account
    EXPECT_EQ(window.银行账号框.Text(), kBank);
  };
  // The loan of 500 is settled by 300 of bills and 200 handed back.
  const auto settle = [](tarvin::FinanceDocWindow& window) {
    EXPECT_TRUE(rt::test::ChooseComboItem(window.资金平衡框.Handle(), 0));  // 有应退回款
    rt::test::Type(window.费用金额框.Handle(), "300");
    EXPECT_TRUE(
        rt::test::ChooseComboItem(window.费用明细科目框.Handle(), window.费用明细科目框.FindItem("办公费")));
  };
  struct Case {
    FinanceEntry entry;
    std::vector<std::string> voucher;  // "{name}" stands for the name chosen
  };
  const std::vector<Case> cases = {
      {{"收货款", "", "100", cash}, {"借 现金 100", "贷 应收账款/{name} 100"}},
      {{"其他收入", "", "60", nullptr}, {"借 现金 60", "贷 营业外收入 60"}},
      {{"存款转现金", kBank, "200", nullptr}, {"贷 银行存款/{name} 200", "借 现金 200"}},
      {{"付货款", "", "80", from_bank}, {"借 应付账款/{name} 80", "贷 银行存款/工商银行 80"}},
      {{"职工借款", kEmployee, "500", nullptr}, {"借 其他应收款/{name} 500", "贷 现金 500"}},
      {{"日常报销", "水电费", "30", nullptr}, {"借 管理费用/{name} 30", "贷 现金 30"}},
      {{"现金转存款", kBank, "300", nullptr}, {"借 银行存款/{name} 300", "贷 现金 300"}},
      {{"借款报销", kEmployee, "200", settle},
       {"借 管理费用/办公费 300", "借 现金 200", "贷 其他应收款/{name} 500"}},
  };
  for (const Case& c : cases) {
    const auto [number, name] = MakeOutAndSave(w, c.entry);
    std::vector<std::string> expected;
    for (std::string line : c.voucher) {
      if (const std::size_t at = line.find("{name}"); at != std::string::npos) line.replace(at, 6, name);
      expected.push_back(line);
    }
    EXPECT_EQ(VoucherOf(number), expected) << c.entry.type;
  }
  EXPECT_EQ(OtherReceivableBalance(kEmployee), "0") << "the loan is settled";
  CloseWindow(w.Handle());
}

// Step 11: each manual backup in a folder of its own; 恢复 takes main.fg from the folder of the last
// one, so the older backup's main.fg is put there (the last one's kept aside). The confirmation and
// the row still name the last backup's time; every record comes back as the older backup held it,
// and the settings keep naming the last backup. With the files put back, the row restores the
// last backup again.
TEST_F(ReadmeStepsTest, AnOlderManualBackupComesBackThroughTheLastBackupsFolder) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  const testing_support::TempFolder stick;  // outside the program folder
  const std::string first = stick.File("0616");
  const std::string last = stick.File("0620");
  ASSERT_TRUE(rt::CreateFolder(first));
  ASSERT_TRUE(rt::CreateFolder(last));
  const FinanceEntry expense{"日常报销", "水电费", "30", nullptr};
  const auto book_expense = [&] {
    tarvin::FinanceDocWindow& w = OpenFinanceDocuments();
    MakeOutAndSave(w, expense);
    CloseWindow(w.Handle());
  };

  rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 16, 18, 0));
  BackUpInto(first);
  const DataSetState at_first = DataState(BackedUp());
  book_expense();
  rt::SetClockForTest(rt::DateTime::FromParts(2025, 6, 20, 18, 0));
  BackUpInto(last);
  const DataSetState at_last = DataState(BackedUp());
  book_expense();

  const std::string kept_aside = rt::JoinPath(last, "main-0620.fg");
  ASSERT_TRUE(rt::RenamePath(rt::JoinPath(last, "main.fg"), kept_aside));
  ASSERT_TRUE(rt::CopyFileReplace(rt::JoinPath(first, "main.fg"), rt::JoinPath(last, "main.fg")));
  const Restored older = RestoreRow(tarvin::BackupWindow::kManualRow);
  EXPECT_EQ(older.row_time, "2025年6月20日18时0分0秒");
  EXPECT_EQ(older.confirmation, "数据将要还原到2025年6月20日18时0分0秒，恢复后将不可还原，确定吗");
  EXPECT_EQ(older.outcome, "恢复成功");
  // The data as the first backup held it; its settings name the last backup, as before the restore.
  DataSetState expected = at_first;
  expected.files["tzrb.ini"] = at_last.files.at("tzrb.ini");
  ExpectSameData(expected, DataState(BackedUp()), "the older backup restored");
  EXPECT_EQ(RestoreRow(tarvin::BackupWindow::kManualRow).row_time, "2025年6月20日18时0分0秒")
      << "the row keeps the last backup's time";

  ASSERT_TRUE(rt::RemoveFile(rt::JoinPath(last, "main.fg")));
  ASSERT_TRUE(rt::RenamePath(kept_aside, rt::JoinPath(last, "main.fg")));
  EXPECT_EQ(RestoreRow(tarvin::BackupWindow::kManualRow).outcome, "恢复成功");
  ExpectSameData(at_last, DataState(BackedUp()), "the last backup restored");
}

// Step 3: an item without a 标价 shows one box in each 商品明细, whatever is typed on its line, and
// the line goes on: the first purchase finds no stock yet, later lines no 标价. A purchase's price
// is typed in any case; a sale's line starts at the 标价, so without one it has no price until
// one is typed on the line, which the shipped settings allow.
TEST_F(ReadmeStepsTest, GoodsWithoutAMarkedPriceWarnOnceAndTakeThePriceTypedOnTheLine) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  AddFirstWarehouse();
  const std::string code = EnterGoodsItem("T恤", "服装");
  ASSERT_FALSE(code.empty());
  constexpr const char* kNoStock = "没有设置单库库存数量，继续操作将使仓库库存数量负增";
  constexpr const char* kNoPrice = "没有设置单库销售价格，继续操作将使销售为0";
  struct Case {
    tarvin::DocumentMode mode;
    const char* type;
    const char* quantity;
    const char* price;
    const char* due;
    const char* box;
    const char* stock;  // K401数量 after the document
  };
  const Case cases[] = {
      {tarvin::DocumentMode::kPurchase, "商品采购", "10", "20", "200", kNoStock, "10"},
      {tarvin::DocumentMode::kSales, "商品零售", "1", "50", "50", kNoPrice, "9"},
      {tarvin::DocumentMode::kPurchase, "商品采购", "5", "20", "100", kNoPrice, "14"},
  };
  namespace col = tarvin::line_col;
  for (const Case& c : cases) {
    std::vector<std::string> boxes;
    std::string starting_price = "(no line)";
    const auto enter_line = [&](tarvin::DocumentWindow& w) {
      InLineEntry(w, [&](tarvin::LineEntryWindow& e) {
        const int row = AddGoodsLine(e, code);
        if (row < 1) return;
        const rt::HWND lines = e.单据编辑表.Handle();
        starting_price = rt::GridCellText(lines, row, col::kPrice);
        const std::size_t before = texts.size();
        ExpectStandardBox();
        EXPECT_TRUE(rt::test::TypeIntoGridCell(lines, row, col::kQuantity, c.quantity));
        EXPECT_TRUE(rt::test::TypeIntoGridCell(lines, row, col::kPrice, c.price));
        boxes.assign(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
        rt::test::Click(e.CommandButton(2).Handle());  // 保存
      });
    };
    SettleWalkIn(c.mode, c.type, enter_line, c.due, c.due);
    EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.type << " " << c.quantity;
    if (c.mode == tarvin::DocumentMode::kSales) EXPECT_EQ(starting_price, "") << "no 标价, no price";
    EXPECT_EQ(GoodsField(code, "K401数量"), c.stock) << c.type << " " << c.quantity;
  }
}

// Step 9 after 空白数据库 (step 2): the expense items of 日常报销 and 借款报销 are 管理费用's details,
// which it empties with the rest; added in 科目设置, they are offered and booked.
TEST_F(ReadmeStepsTest, AfterABlankDataSetTheExpenseItemsAddedUnderManagementExpensesAreBooked) {
  ASSERT_TRUE(StartFirstTime("店长2025"));
  ASSERT_EQ(MakeBlankDataSet(), "清理完成");
  {
    tarvin::FinanceDocWindow& w = OpenFinanceDocuments();
    EXPECT_TRUE(NamesOffered(w, "日常报销").empty());
    CloseWindow(w.Handle());
  }

  AddDetailAccounts("管理费用", {"水电费", "房租"}, true);
  tarvin::FinanceDocWindow& w = OpenFinanceDocuments();
  EXPECT_EQ(NamesOffered(w, "日常报销"), (std::vector<std::string>{"水电费", "房租"}));
  const auto [number, name] = MakeOutAndSave(w, {"日常报销", "水电费", "30", nullptr});
  EXPECT_EQ(VoucherOf(number), (std::vector<std::string>{"借 管理费用/水电费 30", "贷 现金 30"}));
  CloseWindow(w.Handle());
}

}  // namespace
