/*
 * Checks how the chosen document type and the stored settings shape the document window: its
 * captions, toolbar buttons, enabled controls, warehouse and year tables. Most tests write the
 * settings first, open a window for the sales, purchase or stock area, pick a type by its position
 * in that area's list, and then read back the window's cells and the shared State(). Types are
 * numbered through the areas, 1 to 4 for sales, 5 to 7 for purchase and from 8 for stock. The
 * fixed warehouse is followed through to its record, including a rename and a code that no
 * warehouse has.
 */
#include <gtest/gtest.h>

#include "documents/settings/document_settings.h"
#include "key_renames.h"
#include "runtime/controls/testing/controls_testing.h"
#include "window_fixture.h"

namespace {

using tarvin::DocumentMode;
namespace button = tarvin::doc_button;

class DocumentWindowTypesTest : public documents_test::WindowFixture {
 protected:
  static DocumentMode ModeOf(int type) {
    return type <= 4 ? DocumentMode::kSales : type <= 7 ? DocumentMode::kPurchase : DocumentMode::kStock;
  }
  static int FirstOf(DocumentMode mode) {
    return mode == DocumentMode::kSales ? 1 : mode == DocumentMode::kPurchase ? 5 : 8;
  }

  // Opens the type's area with the fixed-warehouse keys on or off; the stock area reads its key
  // only when its previous type was a stock-in, so it is opened twice.
  tarvin::DocumentWindow& OpenAt(int type, bool fixed) {
    // Both keys are written on each call, so a case cannot inherit the value an earlier case left
    // in the settings.
    SetSetting("零售用户", "是否固定仓库", fixed ? "是" : "否");
    SetSetting("采购用户", "是否固定仓库", fixed ? "是" : "否");
    const DocumentMode mode = ModeOf(type);
    Open(mode);
    if (mode == DocumentMode::kStock) {
      ChooseType(0);
      // The second window is made from the same documents object, so the stock-in chosen in the
      // first one counts as the previous type when it opens. PrepareEntry has to set up the area
      // before MakeWindow builds the window.
      documents->PrepareEntry(mode, tarvin::AllowedDocumentTypes(mode));
      window = documents->MakeWindow();
      window->商品单据.Show();
    }
    // A type's position in its area's list is its number less the area's first one, as 10 − 8 = 2
    // for 商品调拨单.
    ChooseType(type - FirstOf(mode));
    return *window;
  }
};

TEST_F(DocumentWindowTypesTest, EveryTypeSetsItsCaptionsButtonsAndWarehouse) {
  // Type 7 is not in the table, because choosing it empties the type cell and keeps the rest; it
  // has its own test.
  const struct {
    int type;
    const char* caption;
    std::array<const char*, 4> labels;  // 基本表 (1,0), (2,0), (1,2), 窗底表 (1,0)
    const char* workflow;
    const char* execute;
    bool deposit;
    // False for type 11 alone, whose first row has no label. For types 10 and 12 that row names a
    // warehouse instead of a party, and the button stays enabled.
    bool party_button;
    const char* fixed_name;    // 基本表 (2,1) with the fixed warehouse on
    // The types up to 9 lock the warehouse button exactly when a fixed warehouse fills the cell.
    // Types 10 and 11 leave it enabled and type 12 disabled, whatever the setting, and these three
    // do not take the fixed name.
    bool warehouse_fixed;      // 仓库按钮 with it on
    bool warehouse_not_fixed;  // and off
  } cases[] = {
      {1,
       "商品零售单",
       {"客户名称：", "出货仓库：", "提成人：", "支付订金："},
       "不可用",
       "结账",
       false,
       true,
       "主仓库",
       false,
       true},
      {2,
       "商品批发单",
       {"客户名称：", "出货仓库：", "提成人：", "支付订金："},
       "不可用",
       "结账",
       false,
       true,
       "主仓库",
       false,
       true},
      {3,
       "客户订货单",
       {"客户名称：", "拟出货库：", "提成人：", "收到订金："},
       "执行订货",
       "不可用",
       true,
       true,
       "主仓库",
       false,
       true},
      {4,
       "客户退货单",
       {"客户名称：", "退货仓库：", "提成人：", "支付订金："},
       "不可用",
       "退货",
       false,
       true,
       "主仓库",
       false,
       true},
      {5,
       "商品采购单",
       {"供应商：", "入货仓库：", "经手人：", "支付订金："},
       "交库验收",
       "直接入库",
       false,
       true,
       "主仓库",
       false,
       true},
      {6,
       "采购订货单",
       {"供应商：", "拟进货库：", "经手人：", "支付订金："},
       "执行订货",
       "不可用",
       true,
       true,
       "主仓库",
       false,
       true},
      {8,
       "商品入库单",
       {"供应商：", "入货仓库：", "经手人：", "支付订金："},
       "不可用",
       "开始入库",
       false,
       true,
       "主仓库",
       false,
       true},
      {9,
       "入库退货单",
       {"供应商：", "退货仓库：", "经手人：", "支付订金："},
       "不可用",
       "执行退货",
       false,
       true,
       "主仓库",
       false,
       true},
      {10,
       "商品调拨单",
       {"调入仓库：", "调出仓库：", "经手人：", "支付订金："},
       "不可用",
       "执行调拨",
       false,
       true,
       "",
       true,
       true},
      {11,
       "商品报损单",
       {"", "报损仓库：", "经手人：", "支付订金："},
       "不可用",
       "执行报损",
       false,
       false,
       "",
       true,
       true},
      {12,
       "商品报溢单",
       {"报溢仓库：", "", "经手人：", "支付订金："},
       "不可用",
       "执行报溢",
       false,
       true,
       "",
       false,
       false},
  };
  for (const auto& c : cases) {
    for (bool fixed : {true, false}) {
      tarvin::DocumentWindow& w = OpenAt(c.type, fixed);
      const std::string what = std::string(c.caption) + (fixed ? " fixed" : "");
      EXPECT_EQ(State().identity.Type(), c.type) << what;
      EXPECT_EQ(w.商品单据.Caption(), c.caption) << what;
      EXPECT_EQ(w.HeaderCell(1, 0), c.labels[0]) << what;
      EXPECT_EQ(w.HeaderCell(2, 0), c.labels[1]) << what;
      EXPECT_EQ(w.HeaderCell(1, 2), c.labels[2]) << what;
      EXPECT_EQ(w.BottomCell(1, 0), c.labels[3]) << what;
      EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), c.workflow) << what;
      EXPECT_EQ(w.单据工具条.ButtonCaption(button::kExecute), c.execute) << what;
      EXPECT_EQ(w.单据工具条.ButtonCaption(button::kLines), "商品明细") << what;
      EXPECT_EQ(w.定金金额框.Enabled(), c.deposit) << what;
      EXPECT_EQ(w.单位按钮.Enabled(), c.party_button) << what;
      EXPECT_EQ(w.仓库按钮.Enabled(), fixed ? c.warehouse_fixed : c.warehouse_not_fixed) << what;
      EXPECT_EQ(w.HeaderCell(2, 1), fixed ? c.fixed_name : "") << what;
      // *c.fixed_name is the first character, so an empty name counts as false. With the key on,
      // type 1 expects the code 401 and type 10 expects no code.
      EXPECT_EQ(State().choice.Warehouse(), fixed && *c.fixed_name ? "401" : "") << what;
      EXPECT_TRUE(w.财务图章.HasPicture() && w.仓库图章.HasPicture() && !w.执行图章.HasPicture()) << what;
    }
  }
}

TEST_F(DocumentWindowTypesTest, WithoutDirectStockInAPurchaseCannotBeExecuted) {
  SetSetting("采购控制", "直接入库", "否");
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kExecute), "不可用");
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "交库验收");
}

// 综合设置's "仓库是否可以直接开单" unticked and saved: the stock area's own documents keep their
// drafts but offer no execution (the execute key does nothing), while a purchase the warehouse
// inspects still goes into stock and the other areas are as before.
TEST_F(DocumentWindowTypesTest, WithoutDirectExecutionTheWarehouseDocumentsCannotBeExecuted) {
  for (const bool allowed : {false, true}) {
    {
      // The inner block ends the settings window and its module before a document window opens, so
      // the button captions below come from the saved setting.
      tarvin::DocumentsModule module(context);
      tarvin::DocumentSettingsWindow settings(module);
      ASSERT_TRUE(settings.Create());
      settings.综合设置.Show();
      // Space toggles the box, so it is pressed only when the box does not yet show the wanted
      // value.
      if (settings.仓库开单选择框.Value() != (allowed ? 1 : 0))
        rt::test::PressKey(settings.仓库开单选择框.Handle(), rt::VK_SPACE);
      ExpectBox();
      settings.其他设置按钮.Click();
    }
    const std::string what = allowed ? "直接开单=是" : "直接开单=否";
    const char* const executes[] = {"开始入库", "执行退货", "执行调拨", "执行报损", "执行报溢"};
    for (int type = 8; type <= 12; ++type) {
      tarvin::DocumentWindow& w = Open(DocumentMode::kStock);
      ChooseType(type - 8);
      EXPECT_EQ(w.单据工具条.ButtonCaption(button::kExecute), allowed ? executes[type - 8] : "不可用")
          << what << " type " << type;
      // A line on it: the execute command pressed through its hot key still posts nothing.
      AddLine({{1, "101"}, {5, "1"}});
      // Counts both ways an execution can go on, to checkout or straight to posting, so a zero
      // rules out either. The count starts anew for each type.
      int calls = 0;
      documents->Hooks().open_checkout = [&](tarvin::DocumentWindow&) { ++calls; };
      documents->Hooks().post_document = [&](tarvin::DocumentWindow&) { ++calls; };
      if (!allowed) {
        // Called directly rather than through the toolbar, because the command has to refuse by
        // itself and not rely on the button being unavailable.
        w.ExecuteDocument();
        EXPECT_EQ(calls, 0) << what << " type " << type;
      }
    }
    EXPECT_EQ(Open(DocumentMode::kPurchase).单据工具条.ButtonCaption(button::kExecute), "直接入库") << what;
    EXPECT_EQ(Open(DocumentMode::kSales).单据工具条.ButtonCaption(button::kExecute), "结账") << what;
  }
}

TEST_F(DocumentWindowTypesTest, ReplenishmentEmptiesTheTypeCellAndKeepsTheRest) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kPurchase);
  ChooseType(2);
  EXPECT_EQ(State().identity.Type(), 7);
  EXPECT_EQ(w.HeaderCell(0, 1), "");
  EXPECT_EQ(w.商品单据.Caption(), "商品采购单");
  EXPECT_EQ(w.HeaderCell(1, 0), "供应商：");
  EXPECT_TRUE(w.财务图章.HasPicture());
}

TEST_F(DocumentWindowTypesTest, ChangingTheTypeEmptiesTheDocumentButItsDateAndMaker) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // A line, one cell in each of the three tables and the draft number get a value first, so that
  // finding them empty below is the doing of ClearDocumentWindow.
  AddLine({{tarvin::line_col::kGoodsCode, "SP1"}});
  w.SetHeaderCell(1, 3, "王五");
  w.SetBottomCell(3, 1, "备注");
  w.SetQueryCell(1, 5, "南区");
  w.正在编辑单据框.SetText("PF250301t1");
  w.ClearDocumentWindow();
  EXPECT_EQ(w.HeaderCell(0, 1), "") << "the type cell is emptied too";
  EXPECT_EQ(w.HeaderCell(1, 3), "");
  EXPECT_EQ(w.BottomCell(3, 1), "");
  EXPECT_EQ(w.QueryCell(1, 5), "");
  EXPECT_EQ(w.正在编辑单据框.Text(), "");
  EXPECT_FALSE(w.HasLines());
  EXPECT_EQ(w.HeaderCell(0, 5), "2025年3月1日");
  EXPECT_EQ(w.BottomCell(1, 5), "张三");
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kWorkflow), "不可用");
  EXPECT_EQ(w.单据工具条.ButtonCaption(button::kDelete), "删除");
}

TEST_F(DocumentWindowTypesTest, TheDocumentDateDecidesTheYearsTables) {
  tarvin::DocumentWindow& w = Open(DocumentMode::kSales);
  // The typed date is split into the three boxes, month and day with a leading zero, and its year
  // picks the tables checked below.
  ASSERT_TRUE(rt::test::TypeIntoGridCell(w.基本表.Handle(), 0, 5, "2009-03-05"));
  EXPECT_EQ(w.年编辑框.Text(), "2009");
  EXPECT_EQ(w.月编辑框.Text(), "03");
  EXPECT_EQ(w.日编辑框.Text(), "05");
  EXPECT_EQ(State().setup.YearHeaderTable(), rt::JoinPath(context.sales_folder, "bjjispltt.edb"));
  EXPECT_EQ(State().setup.YearLineTable(), rt::JoinPath(context.sales_folder, "bjjispltw.edb"));
  w.SetHeaderCell(0, 5, "不是日期");
  // The reset meets a date cell it cannot read as a date; the year box then stays at the last
  // valid date instead of moving to another year.
  w.ResetDocumentWindow();
  EXPECT_EQ(w.年编辑框.Text(), "2009") << "a cell without a date changes nothing";
}

// The fixed warehouse is the warehouse under the code the settings hold, by its record's name: the
// name stored beside the code is the settings window's, a rename shows at the next type chosen, and
// a code no warehouse has is refused with its reason and leaves no warehouse to enter lines in.
TEST_F(DocumentWindowTypesTest, TheFixedWarehouseIsNamedByItsRecord) {
  const auto name_401 = [this](const std::string& name) {
    documents_test::RenameWarehouseAsItsWindow(context, "401", name);
  };
  name_401("总仓");
  for (const int type : {1, 3, 5, 6, 8}) {
    SCOPED_TRACE(type);
    // The settings still hold the first day's name.
    SetSetting("零售用户", "仓库名称", "主仓库");
    // Both stored names are put back to the old one, so 总仓 in the cell can only have come from the
    // warehouse's record.
    SetSetting("采购用户", "仓库名称", "主仓库");
    tarvin::DocumentWindow& w = OpenAt(type, true);
    EXPECT_EQ(w.HeaderCell(2, 1), "总仓");
    EXPECT_EQ(State().choice.Warehouse(), "401");
  }
  tarvin::DocumentWindow& w = OpenAt(1, true);
  name_401("前店");
  // Type 2 is chosen in the window already open; the name is looked up again at this point, not
  // remembered from the opening.
  ChooseType(1);
  EXPECT_EQ(w.HeaderCell(2, 1), "前店") << "renamed while the window was open";

  // The fixed-warehouse key is still on from OpenAt above, so this code is looked up both when the
  // next window opens and when a type is chosen. That makes two boxes, and the cell and the chosen
  // warehouse end up empty instead of keeping 401.
  SetSetting("零售用户", "仓库编号", "499");
  const std::size_t seen = script.Seen().size();
  ExpectBox();  // the window opens on its default type
  Open(DocumentMode::kSales);
  ExpectBox();
  ChooseType(0);
  ASSERT_EQ(script.Seen().size(), seen + 2);
  for (std::size_t i = seen; i < seen + 2; ++i)
    EXPECT_EQ(script.Seen()[i].text, "仓库编号“499”没有对应的仓库，请在出货仓库设置中重新选择");
  EXPECT_EQ(window->HeaderCell(2, 1), "");
  EXPECT_EQ(State().choice.Warehouse(), "");
  EXPECT_TRUE(surprises.empty());
}

}  // namespace
