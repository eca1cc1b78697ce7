// The settings window 综合设置: what it shows from tzrb.ini and cksz.edb, its four saves, the
// refusals (a fixed warehouse without a name, a currency ratio that is no number above 0), a
// failed write, and its help picture.
#include "documents/settings/document_settings.h"

#include <memory>

#include "core/settings_file.h"
#include "documents_fixture.h"
#include "key_renames.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/window.h"
#include "support/typed_inputs.h"

namespace {

using documents_test::DocumentsFixture;
using tarvin::DocumentSettingsWindow;

class SettingsWindowTest : public DocumentsFixture {
 protected:
  SettingsWindowTest() { MakeWarehouses({{401, "主仓库", ""}, {402, "二号仓", ""}, {403, "门店仓", ""}}); }

  DocumentSettingsWindow& OpenSettings() {
    documents = std::make_unique<tarvin::DocumentsModule>(context);
    settings = std::make_unique<DocumentSettingsWindow>(*documents);
    EXPECT_TRUE(settings->Create());
    settings->综合设置.Show();
    rt::test::ProcessPendingEvents();
    return *settings;
  }

  static void Toggle(rt::HWND control) { rt::test::PressKey(control, rt::VK_SPACE); }
  void ShowPage(int page) { ASSERT_TRUE(rt::test::ChooseTab(settings->高级选择夹1.Handle(), page)); }

  std::string SettingsFile() const { return tarvin::MainSettingsPath(folder.path()); }
  std::string Stored(std::string_view section, std::string_view key) const {
    return tarvin::ReadIniValue(SettingsFile(), "", section, key, "<none>");
  }

  void ExpectNote() {
    script.Expect(rt::ModalKind::kMessageLoop, [this](const rt::ModalLoop& loop) -> std::optional<int> {
      notes.push_back(loop.text + "|" + std::to_string(loop.icon) + "|" + loop.title);
      return rt::kAnswerOk;
    });
  }

  std::unique_ptr<tarvin::DocumentsModule> documents;
  std::unique_ptr<DocumentSettingsWindow> settings;
  std::vector<std::string> notes;
};

TEST_F(SettingsWindowTest, AFileWithoutTheSectionsShowsTheDefaults) {
  SetSetting("其他", "键", "值");
  DocumentSettingsWindow& w = OpenSettings();
  EXPECT_EQ(w.确定仓库选择框.Value() + w.确定仓库选择框1.Value(), 2);
  EXPECT_EQ(w.仓库名称组合框.Text() + w.仓库编号组合框.Text(), "主仓库401");
  EXPECT_EQ(w.仓库名称组合框1.Text() + w.仓库编号组合框1.Text(), "主仓库401");
  EXPECT_EQ(w.仓库名称组合框.Count(), 3);
  EXPECT_EQ(w.仓库编号组合框1.ItemText(2), "403");
  EXPECT_EQ(w.直接入库选择框.Caption() + w.仓库开单选择框.Caption(), "可可");
  EXPECT_EQ(w.直接入库选择框.Value() + w.仓库开单选择框.Value(), 2);
  EXPECT_EQ(w.抹尾框.Text(), "10000000");
  EXPECT_EQ(w.单据编号方式.Caption(), "单据自动编号");
  EXPECT_TRUE(w.单选框3.Value());
  EXPECT_TRUE(w.选择列表框1.Ticked(1) && w.选择列表框2.Ticked(0) && w.选择列表框3.Ticked(0));
  EXPECT_EQ(w.选择列表框1.TickedCount() + w.选择列表框2.TickedCount() + w.选择列表框3.TickedCount(), 3);
  const rt::GridHandle grid = w.货币表格.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 2);
  EXPECT_EQ(rt::GridCellText(grid, 0, 0) + rt::GridCellText(grid, 0, 1), "货币名称兑换比例");
  EXPECT_EQ(rt::GridCellText(grid, 1, 0) + rt::GridCellText(grid, 1, 1), "元1");
  // The captions are the ones the shell handed over.
  EXPECT_EQ(w.横向编辑框.Text() + w.纵向编辑框.Text(), "尺码颜色");
  // The labels follow the lines' columns: 3 is the vertical axis (颜色), 4 the horizontal (尺码).
  EXPECT_EQ(w.纵向编辑框.Top(), 134);
  EXPECT_EQ(w.横向编辑框.Top(), 164);
}

TEST_F(SettingsWindowTest, StoredValuesShowAndAnUnknownStrategyChoosesNothing) {
  SetSetting("价格控制", "价格策略", "4");
  SetSetting("商品单据", "单据编号", "假");
  SetSetting("采购控制", "直接入库", "否");
  SetSetting("默认形式", "仓储", "3");
  SetSetting("金额控制", "货币名称", "元|美元|港币");
  SetSetting("金额控制", "货币比例", "1|7.1");
  DocumentSettingsWindow& w = OpenSettings();
  EXPECT_FALSE(w.单选框1.Value() || w.单选框2.Value() || w.单选框3.Value());
  EXPECT_EQ(w.单据编号方式.Caption(), "单据手工编号");
  EXPECT_EQ(w.直接入库选择框.Caption(), "否");
  EXPECT_TRUE(w.选择列表框3.Ticked(3));
  const rt::GridHandle grid = w.货币表格.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 2, 1), "7.1");
  EXPECT_EQ(rt::GridCellText(grid, 3, 0) + rt::GridCellText(grid, 3, 1), "港币");
}

TEST_F(SettingsWindowTest, AFixedWarehouseNeedsANameAndUntickingKeepsTheStoredOne) {
  SetSetting("零售用户", "仓库名称", "二号仓");
  SetSetting("零售用户", "仓库编号", "402");
  DocumentSettingsWindow& w = OpenSettings();
  // Ticked again after unticking, both lists are empty: refused.
  Toggle(w.确定仓库选择框1.Handle());
  Toggle(w.确定仓库选择框1.Handle());
  EXPECT_EQ(w.仓库名称组合框1.Text() + w.仓库编号组合框1.Text(), "");
  ExpectNote();
  w.零售设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"必须选择零售时出货仓库名称|0|"});
  EXPECT_EQ(Stored("采购用户", "是否固定仓库"), "<none>");
  // A name chosen from the list brings its code.
  ShowPage(tarvin::settings_page::kWarehouses);
  ASSERT_TRUE(rt::test::ChooseComboItem(w.仓库名称组合框1.Handle(), 2));
  EXPECT_EQ(w.仓库编号组合框1.Text(), "403");
  // Unticked: "否", and the name and code stay as stored.
  Toggle(w.确定仓库选择框.Handle());
  ExpectNote();
  w.零售设置按钮.Click();
  EXPECT_EQ(notes.back(), "完成|32|提示");
  EXPECT_EQ(Stored("零售用户", "是否固定仓库"), "否");
  EXPECT_EQ(Stored("零售用户", "仓库名称") + Stored("零售用户", "仓库编号"), "二号仓402");
  EXPECT_EQ(Stored("采购用户", "仓库名称") + Stored("采购用户", "仓库编号"), "门店仓403");
}

// The documents book the fixed warehouse under its code: a ticked code no warehouse holds is refused
// with its reason and nothing written; so is a code typed beside another warehouse's name (the name
// would not be the one stored), until the name is the code's.
TEST_F(SettingsWindowTest, AFixedWarehouseCodeMustBeAWarehousesAndStoresItsName) {
  SetSetting("零售用户", "是否固定仓库", "是");
  DocumentSettingsWindow& w = OpenSettings();
  ASSERT_EQ(w.确定仓库选择框.Value(), 1);
  ShowPage(tarvin::settings_page::kWarehouses);
  w.仓库名称组合框.SetText("主仓库");
  w.仓库编号组合框.SetText("499");
  ExpectNote();
  w.零售设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"仓库编号“499”没有对应的仓库，请在出货仓库设置中重新选择|48|"});
  EXPECT_EQ(Stored("零售用户", "仓库编号"), "<none>") << "nothing written";
  w.仓库编号组合框.SetText("403");
  ExpectNote();
  w.零售设置按钮.Click();
  EXPECT_EQ(notes.back(), "仓库名称“主仓库”不是仓库编号“403”的仓库，请从列表中选择仓库名称|48|");
  EXPECT_EQ(Stored("零售用户", "仓库编号"), "<none>") << "nothing written";
  w.仓库名称组合框.SetText("门店仓");
  ExpectNote();
  w.零售设置按钮.Click();
  EXPECT_EQ(notes.back(), "完成|32|提示");
  EXPECT_EQ(Stored("零售用户", "仓库名称") + Stored("零售用户", "仓库编号"), "门店仓403");
  // Opened again after 403 is renamed, the window shows the warehouse's own name.
  documents_test::RenameWarehouseAsItsWindow(context, "403", "前店");
  EXPECT_EQ(OpenSettings().仓库名称组合框.Text(), "前店");
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SettingsWindowTest, DocumentPageWritesTheFirstTickedTypeOrZero) {
  SetSetting("其他", "键", "值");
  DocumentSettingsWindow& w = OpenSettings();
  w.选择列表框1.SetTicked(1, false);
  w.选择列表框2.SetTicked(2, true);
  w.选择列表框3.SetTicked(0, false);
  w.选择列表框3.SetTicked(4, true);
  w.选择列表框3.SetTicked(2, true);
  Toggle(w.单据编号方式.Handle());
  EXPECT_EQ(w.单据编号方式.Caption(), "单据手工编号");
  w.横向编辑框.SetText("尺寸");
  ExpectNote();
  w.其他设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  EXPECT_EQ(Stored("默认形式", "销售") + Stored("默认形式", "采购") + Stored("默认形式", "仓储"), "002");
  EXPECT_EQ(Stored("商品单据", "单据编号"), "假");
  EXPECT_EQ(Stored("标题控制", "横向") + Stored("标题控制", "纵向"), "尺寸颜色");
  EXPECT_EQ(Stored("金额控制", "抹尾限额"), "10000000");
}

// The shell reads the captions at its start: opened again before that, the window shows the ones
// saved, and a later save of the page (another setting changed) keeps them.
TEST_F(SettingsWindowTest, SavedAxisCaptionsShowWhenOpenedAgainAndALaterSaveKeepsThem) {
  SetSetting("其他", "键", "值");
  DocumentSettingsWindow& first = OpenSettings();
  first.横向编辑框.SetText("尺寸");
  first.纵向编辑框.SetText("花色");
  ExpectNote();
  first.其他设置按钮.Click();
  DocumentSettingsWindow& again = OpenSettings();
  EXPECT_EQ(again.横向编辑框.Text() + again.纵向编辑框.Text(), "尺寸花色");
  again.抹尾框.SetText("20");
  ExpectNote();
  again.其他设置按钮.Click();
  EXPECT_EQ(Stored("标题控制", "横向") + Stored("标题控制", "纵向"), "尺寸花色");
  EXPECT_EQ(Stored("金额控制", "抹尾限额"), "20");
}

// The page is one change of tzrb.ini: an axis caption pasted with its line end keeps every item of
// the page out, and the window shows the writer's reason.
TEST_F(SettingsWindowTest, ADocumentPageWithAnItemTheFileCannotHoldWritesNothingAndSaysWhy) {
  SetSetting("其他", "键", "值");
  DocumentSettingsWindow& w = OpenSettings();
  Toggle(w.单据编号方式.Handle());
  w.选择列表框2.SetTicked(2, true);
  w.横向编辑框.SetText("尺寸\r\n");
  ExpectNote();
  w.其他设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"设置内容含有换行，无法保存：横向|16|提示"});
  for (const auto& [section, key] :
       {std::pair{"商品单据", "单据编号"}, {"默认形式", "采购"}, {"标题控制", "横向"}})
    EXPECT_EQ(Stored(section, key), "<none>") << key;
}

TEST_F(SettingsWindowTest, CurrencyRatiosMustBeNumbersAboveZero) {
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|7");
  DocumentSettingsWindow& w = OpenSettings();
  const rt::GridHandle grid = w.货币表格.Grid();
  for (const char* bad : {"", "abc", "0", "-2", "7元", "1e999", "1e5", "0,125"}) {
    SCOPED_TRACE(bad);
    rt::GridSetCellText(grid, 2, 1, bad);
    notes.clear();
    ExpectNote();
    w.其他设置按钮1.Click();
    EXPECT_EQ(notes, std::vector<std::string>{"第2行的兑换比例必须是大于0的数字|16|提示"});
    EXPECT_EQ(Stored("金额控制", "货币比例"), "1|7");
  }
  for (const testing_support::TypedInput& input : testing_support::kTypedInputs)
    EXPECT_EQ(tarvin::CurrencyRatio(input.text), input.quantity) << input.text;
  EXPECT_EQ(tarvin::CurrencyRatio("８"), 8);
  EXPECT_EQ(tarvin::CurrencyRatio(" 0.5"), 0.5);
  // Stored as the number typed, so the document window reads back the ratio shown.
  rt::GridSetCellText(grid, 2, 1, "7,000");
  notes.clear();
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(Stored("金额控制", "货币比例"), "1|7000");
  rt::GridSetCellText(grid, 2, 1, "7.1");
  w.抹尾框.SetText("50");
  notes.clear();
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  EXPECT_EQ(Stored("金额控制", "货币名称") + ";" + Stored("金额控制", "货币比例"), "元|美元;1|7.1");
  EXPECT_EQ(Stored("金额控制", "抹尾限额"), "50");
}

TEST_F(SettingsWindowTest, ACurrencyNameHoldingTheListSeparatorIsRefusedAndNothingWritten) {
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|7");
  DocumentSettingsWindow& w = OpenSettings();
  const rt::GridHandle grid = w.货币表格.Grid();
  // Read back, "美|元" would give 美元 the ratio 1 and shift 7 to a third currency.
  rt::GridSetCellText(grid, 2, 0, "美|元");
  w.抹尾框.SetText("50");
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"“美|元”中不能有分隔符“|”，请修改|16|提示"});
  EXPECT_EQ(Stored("金额控制", "货币名称") + ";" + Stored("金额控制", "货币比例"), "元|美元;1|7");
  EXPECT_EQ(Stored("金额控制", "抹尾限额"), "<none>");
  // 纜 ends in the byte of "|" and is no separator.
  rt::GridSetCellText(grid, 2, 0, "纜元");
  notes.clear();
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  EXPECT_EQ(Stored("金额控制", "货币名称"), "元|纜元");
}

TEST_F(SettingsWindowTest, ACurrencyNameBlankOrGivenTwiceIsRefusedAndNothingWritten) {
  // Checkout takes a currency named as the first for the base one and shows its change unconverted.
  SetSetting("金额控制", "货币名称", "元|美元");
  SetSetting("金额控制", "货币比例", "1|7");
  DocumentSettingsWindow& w = OpenSettings();
  const rt::GridHandle grid = w.货币表格.Grid();
  const struct {
    const char* name;
    const char* note;
  } cases[] = {
      {"元", "第2行的货币名称与前面重复，请修改|16|提示"},
      {"", "第2行的货币名称不能为空|16|提示"},
      {" ", "第2行的货币名称不能为空|16|提示"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rt::GridSetCellText(grid, 2, 0, c.name);
    notes.clear();
    ExpectNote();
    w.其他设置按钮1.Click();
    EXPECT_EQ(notes, std::vector<std::string>{c.note});
    EXPECT_EQ(Stored("金额控制", "货币名称") + ";" + Stored("金额控制", "货币比例"), "元|美元;1|7");
  }
}

TEST_F(SettingsWindowTest, TheRoundingLimitIsATypedAmountKeptAsItsNumber) {
  DocumentSettingsWindow& w = OpenSettings();
  const std::string stored = Stored("金额控制", "抹尾限额");
  // Checkout reads the limit back as a stored text: "1,000" would be a limit of 1.
  for (rt::Button* save : {&w.其他设置按钮, &w.其他设置按钮1}) {
    for (const char* typed : {"一千", "1,00", "10元"}) {
      SCOPED_TRACE(typed);
      w.抹尾框.SetText(typed);
      notes.clear();
      ExpectNote();
      save->Click();
      EXPECT_EQ(notes, std::vector<std::string>{"抹尾限额：金额格式错误，请重新输入|48|提示"});
      EXPECT_EQ(Stored("金额控制", "抹尾限额"), stored);
    }
  }
  w.抹尾框.SetText("1,000");
  notes.clear();
  ExpectNote();
  w.其他设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|提示"});
  EXPECT_EQ(Stored("金额控制", "抹尾限额"), "1000");
  EXPECT_EQ(w.抹尾框.Text(), "1000");
}

TEST_F(SettingsWindowTest, AnEmptyCurrencyGridSavesTheYuan) {
  SetSetting("金额控制", "货币名称", "美元");
  SetSetting("金额控制", "货币比例", "7");
  DocumentSettingsWindow& w = OpenSettings();
  ShowPage(tarvin::settings_page::kCurrencies);
  ASSERT_TRUE(rt::test::ClickGridCell(w.货币表格.Handle(), 1, 0));
  w.按钮11.Click();
  ASSERT_EQ(rt::GridRowCount(w.货币表格.Grid()), 1);
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(Stored("金额控制", "货币名称") + Stored("金额控制", "货币比例"), "元1");
  // 添加行 gives an empty row, whose missing ratio is refused.
  w.按钮9.Click();
  ExpectNote();
  w.其他设置按钮1.Click();
  EXPECT_EQ(notes.back(), "第1行的兑换比例必须是大于0的数字|16|提示");
}

TEST_F(SettingsWindowTest, PricingPageSavesTheChosenModeUnderTheDefaultTitle) {
  DocumentSettingsWindow& w = OpenSettings();
  Toggle(w.单选框2.Handle());
  ExpectNote();
  w.其他设置按钮2.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"完成|32|"});
  EXPECT_EQ(Stored("价格控制", "价格策略"), "2");
}

TEST_F(SettingsWindowTest, AFileThatCannotBeWrittenSaysWhy) {
  ASSERT_TRUE(rt::CreateFolder(SettingsFile()));
  DocumentSettingsWindow& w = OpenSettings();
  // Nothing could be read either: every text is empty, no box ticked.
  EXPECT_EQ(w.抹尾框.Text(), "");
  EXPECT_EQ(w.确定仓库选择框.Value(), 0);
  ExpectNote();
  w.其他设置按钮.Click();
  EXPECT_EQ(notes, std::vector<std::string>{"无法读取设置文件：tzrb.ini|16|提示"});
}

TEST_F(SettingsWindowTest, TheHelpPictureAsksForTopic51) {
  DocumentSettingsWindow& w = OpenSettings();
  rt::test::Click(w.图片框3.Handle());
  ASSERT_EQ(context.help.Recorded().size(), 1u);
  EXPECT_EQ(context.help.Recorded()[0], (tarvin::HelpRequest{"Tarvin软件说明书", 51}));
}

TEST_F(SettingsWindowTest, TheEntryShowsTheWindowModallyAndCountsTheCall) {
  SetSetting("其他", "键", "值");
  documents = std::make_unique<tarvin::DocumentsModule>(context);
  script.Expect(rt::ModalKind::kMessageLoop, [](const rt::ModalLoop& loop) -> std::optional<int> {
    EXPECT_EQ(loop.title, "综合设置");
    EXPECT_EQ(rt::test::ControlText(rt::test::FindControl(loop.window, "抹尾框")), "10000000");
    rt::PostMessageA(loop.window, rt::WM_CLOSE, 0, 0);
    return std::nullopt;
  });
  documents->OpenDocumentSettings();
  EXPECT_EQ(documents->DocumentSettingsCalls(), 1);
  EXPECT_EQ(script.Pending(), 0);
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
