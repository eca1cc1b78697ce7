#include "parties/sales_regions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "commission/settings/goods_region_rates.h"
#include "goods/goods_tables.h"
#include "parties/region_window.h"
#include "parties_fixture.h"
#include "runtime/controls/testing/controls_testing.h"
#include "runtime/grid/grid.h"
#include "runtime/text/number_text.h"
#include "support/entered_goods.h"
#include "support/stored_goods.h"

namespace {

using tarvin::RegionOutcome;

class SalesRegionsTest : public parties_test::PartiesFixture {
 protected:
  void SetUp() override {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password()));
  }
  void Regions(std::initializer_list<double> numbers) {
    for (double n : numbers) AddRegion(n, "区" + rt::NumberToText(n));
  }
  // One goods item per list as the goods editor's 保存 adds it (its tcb.edb row with the blank rates
  // of the regions, "// " for three), a list with "!" on an item of 2 × 2 cells; then the lists as
  // the rates window's 保存 stores them: its scratch copy of tcb.edb written (per cell where the list
  // has "!") and every record replaced.
  void AddRates(const std::vector<std::string>& lists) {
    {
      tarvin::GoodsModule goods(context);
      bool warehouse_made = false;
      testing_support::EnterGoodsWithWarehouse(goods, warehouse_made);
      for (std::size_t i = 0; i < lists.size(); ++i) {
        const bool per_cell = lists[i].find('!') != std::string::npos;
        testing_support::StoreGoodsItem(
            goods,
            {.code = "G" + std::to_string(i + 1), .name = "衬衫", .header = per_cell ? "红!蓝&S!M" : ""});
      }
    }
    std::vector<tarvin::GoodsRateRow> rows;
    for (const std::string& list : lists) rows.push_back({list, list.find('!') != std::string::npos});
    const std::string tcb = tarvin::CommissionTablePath(module);
    const std::string scratch = rt::JoinPath(module.TemporaryFolder(), "lszk.edb");
    ASSERT_TRUE(rt::CopyTableFiles(tcb, scratch));
    ASSERT_TRUE(tarvin::WriteRatesToScratch(scratch, Password(), rows)) << rt::TableLastError();
    ASSERT_TRUE(tarvin::ReplaceAllGoodsRates(tcb, scratch, Password())) << rt::TableLastError();
  }
  // The region window shown, as the hub opens it, its boxes answered 确定.
  void OpenWindow(tarvin::RegionWindow& window) {
    ASSERT_TRUE(window.Create());
    window.form.Show();
    rt::test::ProcessPendingEvents();
  }
  // fqsz.edb cut in half: no longer a table.
  void CutRegionTable() {
    const std::filesystem::path file = rt::ToOsPath(module.RegionTable());
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
  }
  std::vector<std::string> Rates() const {
    std::vector<std::string> lists;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(tarvin::CommissionTablePath(module), Password()));
    for (bool more = table.First(); more; more = table.Next()) lists.push_back(table.ReadText("提成比例"));
    return lists;
  }
};

TEST_F(SalesRegionsTest, NewProposesTheFirstGapOrTheNumberAfterTheLargest) {
  const struct {
    std::vector<double> taken;
    std::string proposed;
  } cases[] = {
      {{}, "10001"},        {{10001, 10002, 10004}, "10003"}, {{10001, 10002, 10003}, "10004"},
      {{10005}, "10006"},    // never below the smallest
      {{10001, 19999}, ""},  // full, though lower numbers are free
  };
  // Each case's regions as the region window adds them, the last case's deleted as it deletes them.
  std::vector<double> stored;
  for (const auto& c : cases) {
    for (double n : stored)
      ASSERT_EQ(tarvin::RegionDelete(module, rt::NumberToText(n)), RegionOutcome::kDone);
    for (double n : c.taken) AddRegion(n, "区" + rt::NumberToText(n));
    stored = c.taken;
    EXPECT_EQ(tarvin::RegionNextNumber(module), c.proposed) << c.taken.size();
  }
}

TEST_F(SalesRegionsTest, RateListsStayAlignedThroughAddAndDelete) {
  const struct {
    std::string list;
    int k;
    std::string removed;
    std::string appended;
  } lists[] = {
      {"0.1/0.2/0.3", 2, "0.1/0.3", "0.1/0.2/0.3/ "},
      {"// ", 3, "/ ", "// / "},
      {" ", 1, "", " / "},
      {"0.1/0.05!0.06&0.07!0.08/0.3", 2, "0.1/0.3", "0.1/0.05!0.06&0.07!0.08/0.3/ "},
      {"0.1/0.2", 5, "0.1/0.2", "0.1/0.2/ "},
  };
  for (const auto& c : lists) {
    EXPECT_EQ(tarvin::RateListRemoveItem(c.list, c.k), c.removed) << c.list;
    EXPECT_EQ(tarvin::RateListAppendItem(c.list), c.appended) << c.list;
  }
  Regions({10001, 10002, 10003});
  AddRates({"0.1/0.2/0.3", "0.1/0.05!0.06&0.07!0.08/0.3", "// "});
  ASSERT_EQ(tarvin::RegionAdd(module, "10004", "城北"), RegionOutcome::kDone);
  EXPECT_EQ(Rates(), (std::vector<std::string>{"0.1/0.2/0.3/ ", "0.1/0.05!0.06&0.07!0.08/0.3/ ", "// / "}));
  ASSERT_EQ(tarvin::RegionDelete(module, "10002"), RegionOutcome::kDone);
  EXPECT_EQ(Rates(), (std::vector<std::string>{"0.1/0.3/ ", "0.1/0.3/ ", "/ / "}));
  EXPECT_EQ(Texts(module.RegionTable()).size(), 4u);
  EXPECT_EQ(tarvin::RegionDelete(module, "10002"), RegionOutcome::kNotFound);
}

TEST_F(SalesRegionsTest, RefusalsAndAFailingCommissionWriteChangeNothing) {
  Regions({10001, 10002});
  AddRates({"0.1/0.2"});
  const auto regions = Texts(module.RegionTable());
  const auto rates = Rates();
  EXPECT_EQ(tarvin::RegionAdd(module, "10003", ""), RegionOutcome::kEmptyName);
  // Typed numbers are whole: the tolerance only joins numbers as stored.
  EXPECT_EQ(tarvin::RegionAdd(module, "10001.00000001", "新区"), RegionOutcome::kBadNumber);
  EXPECT_EQ(tarvin::RegionAdd(module, "10001", "新区"), RegionOutcome::kNumberTaken);
  EXPECT_EQ(tarvin::RegionAdd(module, "10003", "区10002"), RegionOutcome::kNameTaken);
  EXPECT_EQ(tarvin::RegionAdd(module, "10003", "新区", tarvin::RegionFault::kCommissionTable),
            RegionOutcome::kWriteFailed);
  EXPECT_EQ(tarvin::RegionDelete(module, "10001", tarvin::RegionFault::kCommissionTable),
            RegionOutcome::kWriteFailed);
  EXPECT_EQ(tarvin::RegionModify(module, "10001", "10002", "新区"), RegionOutcome::kNumberTaken);
  EXPECT_EQ(tarvin::RegionModify(module, "10001", "10009", "区10002"), RegionOutcome::kNameTaken);
  EXPECT_EQ(Texts(module.RegionTable()), regions);
  EXPECT_EQ(Rates(), rates);
  EXPECT_EQ(tarvin::RegionModify(module, "10001", "10009", "区10001"), RegionOutcome::kDone);
  EXPECT_EQ(FieldOf(module.RegionTable(), 1, "区域编号"), "10009");
}

TEST_F(SalesRegionsTest, TheWindowKeepsItsGridInStepWithTheTable) {
  Regions({10001, 10002});
  tarvin::RegionWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  ASSERT_EQ(rt::GridRowCount(grid), 3);
  window.New();
  EXPECT_EQ(window.编号框.Text(), "10003");
  window.名称框.SetText("城西");
  window.Add();
  ASSERT_EQ(rt::GridRowCount(grid), 4);
  EXPECT_EQ(rt::GridCellText(grid, 3, 1), "城西");
  EXPECT_EQ(window.编号框.Text(), "10004");
  rt::GridMoveCursor(grid, 1, 0);
  window.Delete();
  EXPECT_EQ(rt::GridCellText(grid, 1, 0), "10002");
  EXPECT_EQ(Texts(module.RegionTable()).size(), 3u);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();  // empty boxes after the delete
  EXPECT_EQ(parties_test::BoxTexts(script), (std::vector<std::string>{"内容不能为空"}));
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SalesRegionsTest, ARenamedRegionKeepsItsCustomersAndAnEmptyNameIsRefused) {
  // A line's commission rate and the region filters find a customer's region by its name.
  Regions({10001, 10002});
  AddCustomer({"800001", "李明", "", "金卡", "", "", "", "", "", "", "区10001"});
  AddCustomer({"800002", "王芳", "", "金卡", "", "", "", "", "", "", "区10002"});
  tarvin::RegionWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  const rt::GridHandle grid = window.Grid();
  rt::GridMoveCursor(grid, 1, 0);
  window.编号框.SetText("10001");
  window.名称框.SetText("");
  const auto regions = Texts(module.RegionTable());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "内容不能为空");
  EXPECT_EQ(Texts(module.RegionTable()), regions);
  window.名称框.SetText("城东");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Modify();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "完成！");
  EXPECT_EQ(FieldOf(module.RegionTable(), 1, "区域名称"), "城东");
  EXPECT_EQ(FieldOf(Customers(), 1, "所属区域"), "城东");
  EXPECT_EQ(FieldOf(Customers(), 2, "所属区域"), "区10002");
  EXPECT_TRUE(surprises.empty());
}

// A customer names its region: deleting a region with customers in it would leave them in a region
// no list offers, their sales at no rate. Refused, saying the way; once they are moved, it goes.
TEST_F(SalesRegionsTest, ARegionWithCustomersIsDeletedOnceTheyAreMoved) {
  Regions({10001, 10002});
  AddRates({"0.1/0.2"});
  AddCustomer({"800001", "李明", "", "金卡", "", "", "", "", "", "", "区10001"});
  tarvin::RegionWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  rt::GridMoveCursor(window.Grid(), 1, 0);
  const auto regions = Texts(module.RegionTable());
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Delete();
  EXPECT_EQ(parties_test::BoxTexts(script).back(),
            "区域“区10001”中还有客户，不能删除\n请先在客户资料中为这些客户改选所属区域");
  EXPECT_EQ(Texts(module.RegionTable()), regions);
  EXPECT_EQ(Rates(), std::vector<std::string>{"0.1/0.2"});
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 3);
  ModifyCustomer("800001", {{tarvin::customer_field::k所属区域 - 1, "区10002"}});
  rt::GridMoveCursor(window.Grid(), 1, 0);
  window.Delete();
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 2);
  EXPECT_EQ(Texts(module.RegionTable()).size(), 2u);
  EXPECT_EQ(Rates(), std::vector<std::string>{"0.2"});
  EXPECT_TRUE(surprises.empty());
}

TEST_F(SalesRegionsTest, ATypedNumberThatIsNoNumberIsRefusedBeforeAnythingChanges) {
  Regions({10001, 10002});
  AddRates({"0.1/0.2"});
  const auto regions = Texts(module.RegionTable());
  const auto rates = Rates();
  // Read by the stored-text rule, "abc" would be region 0 and "1,0001" region 1.
  for (const char* typed : {"abc", "1,0001", "", "10003号"}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(tarvin::RegionAdd(module, typed, "新区"), RegionOutcome::kBadNumber);
    EXPECT_EQ(tarvin::RegionModify(module, "10001", typed, "区10001"), RegionOutcome::kBadNumber);
  }
  EXPECT_EQ(tarvin::RegionNumberRefusal("abc"), "编号须为数字，请重新输入");
  EXPECT_EQ(tarvin::RegionNumberRefusal(" "), "编号不能为空，请填写");
  EXPECT_EQ(Texts(module.RegionTable()), regions);
  EXPECT_EQ(Rates(), rates);

  tarvin::RegionWindow window(module, 0);
  ASSERT_TRUE(window.Create());
  window.编号框.SetText("１０,００３");
  window.名称框.SetText("城西");
  window.Add();
  EXPECT_EQ(FieldOf(module.RegionTable(), 3, "区域编号"), "10003");
  EXPECT_EQ(rt::GridCellText(window.Grid(), 3, 0), "10003");
  window.编号框.SetText("一万零四");
  window.名称框.SetText("城南");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();
  EXPECT_EQ(parties_test::BoxTexts(script).back(), "编号须为数字，请重新输入");
  EXPECT_EQ(Texts(module.RegionTable()).size(), 4u);
  EXPECT_TRUE(surprises.empty());
}

// With no number to give (the range full, or fqsz.edb unreadable), 新建 and the name box entered
// without a number each say so once; the answered box, the focus it gives back and the focus
// 新建 moves never bring it again, nor run 新建 inside itself. An unreadable table is said as one.
TEST_F(SalesRegionsTest, NoNumberToGiveIsSaidOnceByNewAndByTheNameBox) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "full");
    if (!unreadable) Regions({10001, 19999});
    if (unreadable) {
      CutRegionTable();
      script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);  // the list that cannot be read
    }
    const std::size_t before = script.Seen().size() + (unreadable ? 1 : 0);
    tarvin::RegionWindow window(module, 0);
    OpenWindow(window);
    const auto said = [&] {
      std::vector<std::string> texts = parties_test::BoxTexts(script);
      return std::vector<std::string>(texts.begin() + static_cast<long>(std::min(before, texts.size())),
                                      texts.end());
    };
    const std::string text = unreadable ? "无法读取 khk\\fqsz.edb" : "编号已满，请另外分类";
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::Click(window.按钮1.Handle());
    rt::test::ProcessPendingEvents();
    ASSERT_EQ(said().size(), 1u);
    EXPECT_EQ(said()[0].substr(0, text.size()), text);
    EXPECT_TRUE(window.编号框.Text().empty());
    // As a person enters the name box; the box answered gives the focus back to it.
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::Click(window.名称框.Handle());
    rt::test::ProcessPendingEvents();
    window.名称框.SetFocus();
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(said().size(), 2u);
    // Entered again after the user turned to another box: said again, once.
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    rt::test::Click(window.编号框.Handle());
    rt::test::Click(window.名称框.Handle());
    rt::test::ProcessPendingEvents();
    EXPECT_EQ(said().size(), 3u);
    EXPECT_TRUE(surprises.empty()) << surprises.front();
    surprises.clear();
  }
}

// A failed add or delete says the table and the engine's reason, never a bare 添加失败 or 删除失败.
TEST_F(SalesRegionsTest, AFailedAddOrDeleteSaysTheTableAndWhy) {
  Regions({10001, 10002});
  tarvin::RegionWindow window(module, 0);
  OpenWindow(window);
  const std::filesystem::path commission = rt::ToOsPath(tarvin::CommissionTablePath(module));
  std::filesystem::resize_file(commission, std::filesystem::file_size(commission) / 2);
  window.编号框.SetText("10003");
  window.名称框.SetText("城西");
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Add();
  rt::GridMoveCursor(window.Grid(), 1, 0);
  script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
  window.Delete();
  const std::vector<std::string> said = parties_test::BoxTexts(script);
  ASSERT_EQ(said.size(), 2u);
  for (const auto& [text, word] : {std::pair{said[0], "添加失败"}, std::pair{said[1], "删除失败"}}) {
    EXPECT_EQ(text.rfind("无法读取 tck\\tcb.edb（", 0), 0u) << text;
    EXPECT_NE(text.find(word), std::string::npos) << text;
  }
  EXPECT_EQ(Texts(module.RegionTable()).size(), 3u);
  EXPECT_EQ(rt::GridRowCount(window.Grid()), 3);
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

// Region numbers are whole: a typed "10001.5" is refused and stores nothing, so 新建 goes on with
// whole numbers.
TEST_F(SalesRegionsTest, ATypedRegionNumberIsWhole) {
  Regions({10001});
  tarvin::RegionWindow window(module, 0);
  OpenWindow(window);
  const auto regions = Texts(module.RegionTable());
  for (const char* typed : {"10001.5", "10002.0", "10002．5"}) {
    SCOPED_TRACE(typed);
    window.编号框.SetText(typed);
    window.名称框.SetText("城西");
    script.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
    window.Add();
    EXPECT_EQ(parties_test::BoxTexts(script).back(), "编号须为整数，请重新输入");
    EXPECT_EQ(Texts(module.RegionTable()), regions);
    EXPECT_EQ(tarvin::RegionModify(module, "10001", typed, "区10001"), RegionOutcome::kBadNumber);
  }
  window.New();
  EXPECT_EQ(window.编号框.Text(), "10002");
  EXPECT_TRUE(surprises.empty()) << surprises.front();
}

}  // namespace
