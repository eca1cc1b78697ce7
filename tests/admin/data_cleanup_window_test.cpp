// The cleanup window: its pages by operating mode, the account lists, the one-year rule, the
// document and voucher clearings with their questions and messages, and the three whole-data
// buttons with 标签1 as their status line.
#include "admin/data_cleanup_window.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "accounting/chart/account_chart.h"
#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/first_level_accounts.h"
#include "accounting/voucher_writers.h"
#include "admin_fixture.h"
#include "core/settings_file.h"
#include "core/table_schema.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/win/testing/win_testing.h"
#include "runtime/win/window.h"
#include "support/stored_documents.h"
#include "ui/core/ui_message_box.h"
#include "ui/instances/ui_instances.h"

namespace {

using rt::DateTime;
using tarvin::DataCleanupWindow;
using Texts = std::vector<std::string>;
namespace ui = tarvin::ui;

class DataCleanupWindowTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    system.Start();
    admin.UseUi(system);
    MakeTemplates();
    for (const char* area : {"hsk", "khk"})
      ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\" + std::string(area)), folder.File(area)));
    ASSERT_TRUE(rt::CreateFolder(folder.File("lsk")));
    // The chart as 一级科目编辑 saves it, 现金's detail through 科目设置 and 应收账款's as the customer
    // editor adds its customers.
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    const tarvin::AccountingModule books(context);
    for (const tarvin::FirstLevelAccount& account :
         {tarvin::FirstLevelAccount{"现金", "真", "xj", "1001", tarvin::kPlainAccount},
          tarvin::FirstLevelAccount{"应收账款", "真", "yszk", "1122", tarvin::kPlainAccount}}) {
      const tarvin::ChartOutcome added = tarvin::AddFirstLevelAccount(books, account);
      ASSERT_TRUE(added.done) << added.message;
    }
    const tarvin::ChartOutcome detail = tarvin::AddThreeColumnDetail(books, "现金", "备用金", false);
    ASSERT_TRUE(detail.done) << detail.message;
    for (const auto& [number, name] : {std::pair{"800001", "张三"}, std::pair{"800002", "李四"}}) {
      namespace cf = tarvin::customer_field;
      tarvin::CustomerTexts texts{};
      texts[cf::k单位编号 - 1] = number;
      texts[cf::k单位名称 - 1] = name;
      texts[cf::k级别 - 1] = "普通";
      ASSERT_EQ(tarvin::CustomerAdd(tarvin::CustomerModule(context), texts, {"1", "否"}).outcome,
                tarvin::CustomerOutcome::kDone);
    }
    // Two vouchers as the voucher window saves them, each of two lines: 31 May and 1 June.
    {
      accounting_test::WindowVouchers vouchers(books, "应收账款", "真");
      vouchers.Line({2024, 5, 1}, 31, "现金", "", 10, 0, "真", "收款");
      vouchers.Line({2024, 6, 1}, 1, "现金", "", 20, 0, "真", "收款");
    }
    // The accounting unit 1001 of mode 21 has books of its own: the template's tables with the
    // shop's chart, an account 一级科目编辑 added there, a detail of 现金 and a voucher of its own.
    ASSERT_TRUE(tarvin::CopyFolderTree(folder.File("ys\\hsk"), folder.File("hsk\\1001")));
    ASSERT_TRUE(rt::CopyTableFiles(folder.File("hsk\\zzkm.edb"), folder.File("hsk\\1001\\zzkm.edb")));
    const std::string shop_books = context.accounting_folder;
    context.accounting_folder = folder.File("hsk\\1001");  // as a login to the unit sets it
    {
      const tarvin::AccountingModule unit_books(context);
      const tarvin::ChartOutcome travel =
          tarvin::AddFirstLevelAccount(unit_books, {"差旅费", "真", "clf", "6601", tarvin::kPlainAccount});
      ASSERT_TRUE(travel.done) << travel.message;
      const tarvin::ChartOutcome petty = tarvin::AddThreeColumnDetail(unit_books, "现金", "零用金", false);
      ASSERT_TRUE(petty.done) << petty.message;
      accounting_test::WindowVouchers vouchers(unit_books, "应收账款", "真");
      vouchers.Line({2024, 5, 1}, 20, "现金", "零用金", 30, 0, "真", "收款");
      vouchers.Line({2024, 6, 1}, 2, "现金", "零用金", 40, 0, "真", "收款");
    }
    context.accounting_folder = shop_books;
  }

  std::unique_ptr<DataCleanupWindow> Window(int mode) {
    auto window = std::make_unique<DataCleanupWindow>(system, admin, mode, "1001");
    EXPECT_TRUE(window->Create());
    window->Show();
    return window;
  }
  // The next box of the system instance: its text is kept, the button answering `answer` is
  // clicked (Esc when the box has none).
  void ExpectBox(int answer = ui::kAnswerConfirm) {
    script.Expect(
        rt::ModalKind::kMessageLoop, [this, answer](const rt::ModalLoop& loop) -> std::optional<int> {
          ui::MessageBoxState* box =
              system.Ui().message_boxes.empty() ? nullptr : system.Ui().message_boxes.back().get();
          texts.push_back(box == nullptr ? "<no box>" : box->label.SetText());
          if (box != nullptr) {
            for (const auto& button : box->buttons) {
              if (!button || button->Tag() != std::to_string(answer)) continue;
              rt::test::Mouse(loop.window, rt::test::MouseAction::kClick,
                              button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
              return std::nullopt;
            }
          }
          rt::test::KeyPress(loop.window, rt::VK_ESCAPE);
          return std::nullopt;
        });
  }
  static Texts Items(const rt::ComboBox& box) {
    Texts items;
    for (int k = 0; k < box.Count(); ++k) items.push_back(box.ItemText(k));
    return items;
  }
  std::size_t VoucherLines(const std::string& path) { return Records(path).size(); }
  // Sales of those days as posting stores them in the year's tables of the sales area.
  void MakeSalesHeaders(const std::vector<DateTime>& dates) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterDocumentTables(registry);
    std::string error;
    const std::string password(tarvin::TablePassword(context).View());
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), password, &error)) << error;
    std::vector<tarvin::PostingDocument> sales;
    for (const DateTime& date : dates) {
      tarvin::PostingDocument d;
      d.type = tarvin::doc_type::kRetail;
      d.boxes = tarvin::DateBoxesOf(date);
      d.date = date;
      d.number = "LS" + std::to_string(sales.size() + 1);
      d.party = "默认";
      d.warehouse = "总仓";
      d.maker = "操作员";
      d.discount = "1";
      d.subtotal = "50";
      d.amounts = {50, 50, 0, 0, 0, 0};
      d.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, 50)};
      sales.push_back(std::move(d));
    }
    testing_support::StoreExecutedDocuments(folder.File("xsk"), "bjbd", password, std::move(sales));
  }

  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  Texts texts;
};

TEST_F(DataCleanupWindowTest, TheModeDecidesThePagesAndWhichChartFillsTheAccountList) {
  const struct {
    int mode;
    bool vouchers;
    bool documents;
    Texts accounts;
  } cases[] = {
      {11, true, true, {"现金", "应收账款"}},
      {13, true, true, {"现金", "应收账款"}},
      {12, false, true, {}},
      {21, true, false, {"现金", "应收账款", "差旅费"}},
      {22, true, false, {"现金", "应收账款"}},
      {31, false, false, {}},
  };
  for (const auto& c : cases) {
    const auto window = Window(c.mode);
    EXPECT_TRUE(window->数据清理选择夹.TabVisible(DataCleanupWindow::kInitialisationPage)) << c.mode;
    EXPECT_EQ(window->数据清理选择夹.TabVisible(DataCleanupWindow::kVoucherPage), c.vouchers) << c.mode;
    EXPECT_EQ(window->数据清理选择夹.TabVisible(DataCleanupWindow::kDocumentPage), c.documents) << c.mode;
    EXPECT_EQ(window->数据清理选择夹.CurrentTab(), DataCleanupWindow::kInitialisationPage) << c.mode;
    EXPECT_EQ(Items(window->组合框70), c.accounts) << c.mode;
  }
  // The detail list follows the chosen account each time it drops down.
  const auto window = Window(11);
  window->组合框70.SetText("应收账款");
  window->FillDetailAccountList();
  EXPECT_EQ(Items(window->组合框8), (Texts{"张三", "李四"}));
  window->组合框70.SetText("现金");
  window->FillDetailAccountList();
  EXPECT_EQ(Items(window->组合框8), Texts{"备用金"});
  // Mode 21 lists the details of the unit logged in to.
  const auto unit_window = Window(21);
  unit_window->组合框70.SetText("现金");
  unit_window->FillDetailAccountList();
  EXPECT_EQ(Items(unit_window->组合框8), Texts{"零用金"});
}

TEST_F(DataCleanupWindowTest, TheDocumentRangeStaysInOneYearAndItsClearingAsksAndReports) {
  MakeSalesHeaders({DateTime::FromParts(2024, 3, 5), DateTime::FromParts(2024, 6, 5)});
  const auto window = Window(11);
  window->日期框3.SetValue(DateTime::FromParts(2024, 11, 1));
  ExpectBox();
  window->日期框4.SetValue(DateTime::FromParts(2025, 2, 10));
  EXPECT_EQ(window->日期框4.Value().ToIsoDate(), "2024-02-10");

  window->日期框3.SetValue(DateTime::FromParts(2024, 3, 1));
  window->日期框4.SetValue(DateTime::FromParts(2024, 3, 31));
  ExpectBox(ui::kAnswerCancel);
  window->按钮3.Click();
  EXPECT_EQ(Records("xsk\\bjbdspltt.edb").size(), 2u) << "取消 clears nothing";
  window->clearing_fault = [] { return false; };
  ExpectBox();
  ExpectBox();
  window->按钮3.Click();
  EXPECT_EQ(Records("xsk\\bjbdspltt.edb").size(), 2u) << "a failed clearing changes nothing";
  window->clearing_fault = nullptr;
  ExpectBox();
  ExpectBox();
  window->按钮3.Click();
  EXPECT_EQ(Records("xsk\\bjbdspltt.edb").size(), 1u);
  EXPECT_EQ(texts, (Texts{"选择错误，只能选择单年的时间范围。", "即将清理单据，确定吗",
                          "即将清理单据，确定吗", "清理失败", "即将清理单据，确定吗", "清理完毕"}));
  EXPECT_EQ(script.Pending(), 0);
}

// A start moved into another year after the end was set is held to the one-year rule at 执行清理, before
// the question: the box says so and the end comes into the start's year, so the range asked about
// is the range cleared, never one whose other year is passed over in silence.
TEST_F(DataCleanupWindowTest, AStartMovedToAnotherYearIsHeldToOneYearBeforeTheQuestion) {
  MakeSalesHeaders({DateTime::FromParts(2024, 3, 5), DateTime::FromParts(2024, 6, 5)});
  const auto window = Window(11);
  window->日期框3.SetValue(DateTime::FromParts(2025, 1, 1));
  window->日期框4.SetValue(DateTime::FromParts(2025, 3, 31));
  window->日期框3.SetValue(DateTime::FromParts(2024, 3, 1));
  ExpectBox();
  ExpectBox();
  ExpectBox();
  window->按钮3.Click();
  EXPECT_EQ(texts, (Texts{"选择错误，只能选择单年的时间范围。", "即将清理单据，确定吗", "清理完毕"}));
  EXPECT_EQ(window->日期框4.Value().ToIsoDate(), "2024-03-31");
  EXPECT_EQ(Records("xsk\\bjbdspltt.edb").size(), 1u) << "June stays: it was never in the range asked about";
  EXPECT_EQ(script.Pending(), 0);
}

// A year table that cannot be opened stops the clearing before anything goes, and the box names it.
TEST_F(DataCleanupWindowTest, AClearingStoppedByAnUnreadableTableSaysWhichAndClearsNothing) {
  MakeSalesHeaders({DateTime::FromParts(2024, 3, 5)});
  ASSERT_TRUE(rt::CreateFolder(folder.File("cgk")));
  ASSERT_TRUE(rt::CopyTableFiles(folder.File("xsk\\bjbdspltt.edb"), folder.File("cgk\\bjbdspltt.edb")));
  {
    rt::TableFile purchases;  // keyed anew by another hand
    ASSERT_TRUE(Open(purchases, "cgk\\bjbdspltt.edb"));
    ASSERT_TRUE(purchases.ChangePassword("另一个密码"));
  }
  const auto window = Window(11);
  window->日期框3.SetValue(DateTime::FromParts(2024, 3, 1));
  window->日期框4.SetValue(DateTime::FromParts(2024, 3, 31));
  ExpectBox();
  ExpectBox();
  window->按钮3.Click();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].rfind("清理失败", 0), 0u) << texts[1];
  EXPECT_NE(texts[1].find("cgk\\bjbdspltt.edb"), std::string::npos) << texts[1];
  EXPECT_EQ(Records("xsk\\bjbdspltt.edb").size(), 1u);
  EXPECT_EQ(script.Pending(), 0);
}

TEST_F(DataCleanupWindowTest, VouchersAreClearedOnlyInTheBooksModesAfterTheirQuestion) {
  // Each voucher holds two lines, as the window stores a balanced one.
  {
    const auto window = Window(11);
    window->单选框8.SetValue(true);
    window->按钮2.Click();  // no box and no change: the script fails on any box
    EXPECT_EQ(VoucherLines("hsk\\pz.edb"), 4u);
  }
  // Mode 21 clears the books of the unit logged in to, never the shop's.
  const std::string unit_vouchers = "hsk\\1001\\pz.edb";
  const auto window = Window(21);
  ExpectBox();
  window->按钮2.Click();
  window->单选框6.SetValue(true);
  window->按钮2.Click();  // by account: nothing
  window->单选框5.SetValue(true);
  window->日期框2.SetValue(DateTime::FromParts(2024, 5, 1));
  window->日期框6.SetValue(DateTime::FromParts(2024, 5, 31));
  ExpectBox(ui::kAnswerNo);
  window->按钮2.Click();
  EXPECT_EQ(VoucherLines(unit_vouchers), 4u);
  ExpectBox(ui::kAnswerYes);
  ExpectBox();
  window->按钮2.Click();
  EXPECT_EQ(VoucherLines(unit_vouchers), 2u);
  window->单选框8.SetValue(true);
  window->clearing_fault = [] { return false; };
  ExpectBox(ui::kAnswerYes);
  ExpectBox();
  window->按钮2.Click();
  EXPECT_EQ(VoucherLines(unit_vouchers), 2u);
  window->clearing_fault = nullptr;
  ExpectBox(ui::kAnswerYes);
  ExpectBox();
  window->按钮2.Click();
  EXPECT_EQ(VoucherLines(unit_vouchers), 0u);
  EXPECT_EQ(VoucherLines("lsk\\pzbf.edb"), 2u) << "the copy holds the lines as they were";
  EXPECT_EQ(VoucherLines("hsk\\pz.edb"), 4u) << "the shop's books are not the unit's";
  ASSERT_EQ(texts.size(), 8u);
  // The failed clearing names the books' table before its word.
  EXPECT_EQ(texts[5].rfind("无法写入 1001\\pz.edb", 0), 0u) << texts[5];
  EXPECT_TRUE(texts[5].ends_with("，清理失败")) << texts[5];
  texts[5] = "清理失败";
  EXPECT_EQ(texts, (Texts{"请选择清理项目", "确定要清除所有选择的凭证纪录吗",
                          "确定要清除所有选择的凭证纪录吗", "删除成功", "确定要清空所有的凭证纪录吗",
                          "清理失败", "确定要清空所有的凭证纪录吗", "清理成功"}));
  // Mode 22 keeps to the shop's books.
  const auto shop_window = Window(22);
  shop_window->单选框8.SetValue(true);
  ExpectBox(ui::kAnswerYes);
  ExpectBox();
  shop_window->按钮2.Click();
  EXPECT_EQ(VoucherLines("hsk\\pz.edb"), 0u);
}

// pz.edb that is no longer a table: both voucher clearings say which table cannot be read and why
// before their word, and the file stays as it was.
TEST_F(DataCleanupWindowTest, AVoucherClearingThatCannotReadTheBooksSaysWhich) {
  const std::string vouchers = folder.File("hsk\\pz.edb");
  const std::filesystem::path file = rt::ToOsPath(vouchers);
  std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  std::string cut;
  ASSERT_TRUE(rt::ReadFileBytes(vouchers, cut));
  const auto window = Window(22);
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "all" : "range");
    texts.clear();
    (all ? window->单选框8 : window->单选框5).SetValue(true);
    ExpectBox(ui::kAnswerYes);
    ExpectBox();
    window->按钮2.Click();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].rfind("无法读取 hsk\\pz.edb（", 0), 0u) << texts[1];
    EXPECT_TRUE(texts[1].ends_with(all ? "，清理失败" : "，删除失败")) << texts[1];
    std::string now;
    ASSERT_TRUE(rt::ReadFileBytes(vouchers, now));
    EXPECT_EQ(now, cut);
  }
  EXPECT_EQ(script.Pending(), 0);
}

TEST_F(DataCleanupWindowTest, TheWholeDataButtonsRunTheirOperationWithTheStatusLine) {
  const auto window = Window(11);
  EXPECT_FALSE(window->标签1.Visible());
  Texts called;
  const auto record = [&](const char* name) {
    return [&called, name, &window](rt::HWND owner, const tarvin::AdminModule::StatusLine& status) {
      EXPECT_EQ(owner, window->Handle());
      EXPECT_TRUE(rt::IsFormBusy(window->Handle())) << "a second click waits";
      called.push_back(name);
      status(std::string(name) + "完成");
    };
  };
  window->commands.load_demo_data = record("演示数据库");
  window->commands.initialise_data = record("空白数据库");
  window->commands.restore_before_cleanup = record("清理库恢复");
  window->大清理按钮1.Click();
  EXPECT_EQ(window->标签1.Caption(), "演示数据库完成");
  EXPECT_TRUE(window->标签1.Visible());
  window->大清理按钮.Click();
  window->按钮1.Click();
  EXPECT_EQ(called, (Texts{"演示数据库", "空白数据库", "清理库恢复"}));
  EXPECT_EQ(window->标签1.Caption(), "清理库恢复完成");
}

TEST_F(DataCleanupWindowTest, TheModuleOpensTheWindowNotModallyAndKeepsTheRequest) {
  admin.OpenCleanupWindow(11, "");
  ASSERT_NE(admin.Cleanup(), nullptr);
  EXPECT_TRUE(admin.Cleanup()->form.Visible());
  EXPECT_EQ(admin.CleanupWindow(), (tarvin::CleanupWindowRequest{11, ""}));
  const rt::HWND first = admin.Cleanup()->Handle();
  admin.OpenCleanupWindow(11, "");
  EXPECT_EQ(admin.Cleanup()->Handle(), first) << "opened while open, the same window shows again";
  // Once closed, it opens afresh with the new mode.
  rt::SendMessageA(first, rt::WM_CLOSE, 0, 0);
  ASSERT_FALSE(rt::IsWindow(first));
  admin.OpenCleanupWindow(21, "1001");
  ASSERT_NE(admin.Cleanup()->Handle(), first);
  EXPECT_FALSE(admin.Cleanup()->数据清理选择夹.TabVisible(DataCleanupWindow::kDocumentPage));
}

}  // namespace
