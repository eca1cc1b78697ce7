#include "goods/goods_changes.h"

#include <gtest/gtest.h>

#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "goods_fixture.h"
#include "runtime/files/files.h"

namespace {

using namespace tarvin;

class GoodsChangesTest : public goods_test::GoodsFixture {
 protected:
  GoodsChangesTest() {
    MakeRegions(3);
    AddWarehouses({{401, "总仓"}, {402, "分仓"}});
    goods.GoodsModuleEntry(0, 0);
  }

  std::string View() const { return goods.TableSet().view; }
  std::string Commission() const { return goods.TableSet().commission; }
  void ReleaseWorkingTables() override { goods.CloseAllTables(); }

  // Codes of the commission rows, in record order.
  std::vector<std::string> CommissionCodes() const {
    std::vector<std::string> codes;
    const goods_test::TableTexts texts = Texts(Commission());
    for (std::size_t r = 1; r < texts.size(); ++r) codes.push_back(texts[r][1]);
    return codes;
  }

  static GoodsEntry Entry(std::string code, std::string flags = "0|0|0|0|0|0|0|0") {
    return {.category = "服装\\男装",
            .code = std::move(code),
            .name = "衬衫",
            .quick_code = "cs",
            .upper_limit = "10",
            .lower_limit = "",
            .flags = std::move(flags),
            .units = "件",
            .header = "&",
            .content = ""};
  }

  GoodsModule goods{context};
};

TEST_F(GoodsChangesTest, APlainItemIsStoredInTheGoodsViewAndCommissionTables) {
  const GoodsWriteResult result = AddGoodsItem(goods, Entry("101"), {.plain = true});
  ASSERT_EQ(result.outcome, GoodsWriteOutcome::kDone) << result.table_error;
  EXPECT_EQ(FieldOf(Goods(), 1, "商品编号"), "101");
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "101");
  EXPECT_EQ(FieldOf(Goods(), 1, "库存上限"), "10");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "");
  EXPECT_EQ(FieldOf(View(), 1, "商品编号"), "101");
  EXPECT_EQ(FieldOf(Commission(), 1, "商品编号"), "101");
  EXPECT_EQ(FieldOf(Commission(), 1, "分类"), "服装\\男装");
  EXPECT_EQ(FieldOf(Commission(), 1, "提成比例"), "// ");
}

// The code is the goods item's key: an addition of a code another item has writes nothing, and a
// plain item (scanned by its code) does not take another item's article code, whoever adds it.
TEST_F(GoodsChangesTest, AnAdditionOfATakenCodeIsRefusedInsideItsChange) {
  ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  AddGoods({{"商品编号", "M01"},
            {"扩展方式", "2|0|0|1|0|0|0|0"},
            {"表头", "红&1"},
            {"内容", "S! &! "},
            {"总条码", "C9!0&0!0"}});
  goods.CloseAllTables();
  const goods_test::TableTexts goods_before = Texts(Goods()), view_before = Texts(View()),
                               commission_before = Texts(Commission());
  const GoodsWriteResult twice = AddGoodsItem(goods, Entry("101"), {.plain = true});
  EXPECT_EQ(twice.outcome, GoodsWriteOutcome::kDuplicate);
  EXPECT_EQ(twice.refusal, "编号重复，请修改");
  const GoodsWriteResult scanned = AddGoodsItem(goods, Entry("C9"), {.plain = true});
  EXPECT_EQ(scanned.outcome, GoodsWriteOutcome::kDuplicate);
  EXPECT_EQ(scanned.refusal, ArticleCodeHeldRefusal("C9"));
  goods.CloseAllTables();
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(Texts(View()), view_before);
  EXPECT_EQ(Texts(Commission()), commission_before);
}

// The quick code made from a long name is longer than 助记码: it is stored cut at a character
// boundary (the table indexes the field and refuses an over-long text, so the goods code cuts it),
// on an add and on a rewrite alike.
TEST_F(GoodsChangesTest, ALongQuickCodeIsStoredAsItsFirstTenBytes) {
  GoodsEntry entry = Entry("101");
  entry.name = "纯棉长袖圆领休闲衬衫";
  entry.quick_code = QuickCodeOf(entry.name);
  ASSERT_EQ(entry.quick_code, "cmzxylxxcs");
  entry.quick_code += "xyz";
  ASSERT_EQ(AddGoodsItem(goods, entry, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  EXPECT_EQ(FieldOf(Goods(), 1, "助记码"), "cmzxylxxcs");
  EXPECT_EQ(FieldOf(View(), 1, "助记码"), "cmzxylxxcs");
  GoodsEntry loaded = entry;
  loaded.quick_code = "cmzxylxxcs";
  entry.quick_code = "衬衫纯棉长袖A";  // 13 bytes: the cut keeps whole characters
  ASSERT_EQ(RewriteGoodsItem(goods, "101", loaded, entry, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  EXPECT_EQ(FieldOf(Goods(), 1, "助记码"), "衬衫纯棉长");
}

TEST_F(GoodsChangesTest, ANewMatrixItemGetsBlankTextsInItsTickedFieldsOnly) {
  CellFieldPlan plan{.ticks = {true, false, true, false, false}, .blank = "!&!"};
  ASSERT_EQ(AddGoodsItem(goods, Entry("101", "2|0|1|0|0|0|0|0"), plan).outcome, GoodsWriteOutcome::kDone);
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "!&!");
  EXPECT_EQ(FieldOf(Goods(), 1, "合计金额"), "");
  EXPECT_EQ(FieldOf(Goods(), 1, "价格"), "!&!");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "!&!");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401金额"), "");
  EXPECT_EQ(FieldOf(Goods(), 1, "K402数量"), "!&!");
}

// Save, modify, a kit change and both deletes: tcb holds one row per non-kit goods item.
TEST_F(GoodsChangesTest, TheCommissionTableKeepsOneRowPerGoodsItemThatIsNoKit) {
  const std::string kit_flags = "0|0|0|0|0|0|0|1";
  ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  ASSERT_EQ(AddGoodsItem(goods, Entry("102"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  ASSERT_EQ(AddGoodsItem(goods, Entry("103", kit_flags), {.kit = true}).outcome, GoodsWriteOutcome::kDone);
  EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"101", "102"}));

  // A changed code moves the row with its rates: they stand at the same cells of the same item.
  {
    rt::TableFile tcb;
    ASSERT_TRUE(tcb.Open(Commission(), Password()) && tcb.Goto(1) && tcb.Write("提成比例", "0.1/0.2/0.3"));
  }
  ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("201"), {.plain = true}).outcome,
            GoodsWriteOutcome::kDone);
  EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"201", "102"}));
  EXPECT_EQ(FieldOf(Commission(), 1, "提成比例"), "0.1/0.2/0.3");
  EXPECT_EQ(FieldOf(Goods(), 1, "商品编号"), "201");

  // Into a kit: the row goes; back out of it: the row comes back.
  ASSERT_EQ(RewriteGoodsItem(goods, "102", {}, Entry("102", kit_flags), {.kit = true}).outcome,
            GoodsWriteOutcome::kDone);
  EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"201"}));
  ASSERT_EQ(RewriteGoodsItem(goods, "103", {}, Entry("103"), {.plain = true}).outcome,
            GoodsWriteOutcome::kDone);
  EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"201", "103"}));

  const GoodsWriteResult deleted = DeleteGoodsItem(goods, "201");
  ASSERT_EQ(deleted.outcome, GoodsWriteOutcome::kDone);
  EXPECT_EQ(deleted.view_records, std::vector<int>{1});
  EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"103"}));
  EXPECT_EQ(Texts(Goods()).size(), 3u);
  EXPECT_EQ(FieldOf(View(), 1, "商品编号"), "102");
  EXPECT_EQ(DeleteGoodsItem(goods, "201").outcome, GoodsWriteOutcome::kNotFound);
}

// The owner's commission rates stay through a corrected name, quick code, limit or code (above);
// one rate per region stands at no cell, so it stays through any change of the heads too (rates per
// cell are followed by their titles in the goods editor's tests).
TEST_F(GoodsChangesTest, AModifyKeepsTheRatesOfEachRegion) {
  ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  const auto set_rates = [&] {
    rt::TableFile tcb;
    ASSERT_TRUE(tcb.Open(Commission(), Password()) && tcb.Goto(1) && tcb.Write("提成比例", "0.1/0.2/0.3"));
  };
  const auto entry = [](std::string name, std::string flags, std::string header) {
    GoodsEntry e = Entry("101", std::move(flags));
    e.name = std::move(name);
    e.header = std::move(header);
    return e;
  };
  const std::string plain = "0|0|0|0|0|0|0|0", matrix = "2|0|0|0|0|0|0|0";
  GoodsEntry corrected = entry("衬衣", plain, "&");
  corrected.quick_code = "cy";
  corrected.upper_limit = "20";
  struct Case {
    const char* what;
    GoodsEntry entry;
    const char* rates;
  };
  const Case cases[] = {
      {"a corrected name, quick code and limit", corrected, "0.1/0.2/0.3"},
      {"made a matrix", entry("衬衣", matrix, "红!黄&1!2"), "0.1/0.2/0.3"},
      {"a colour renamed in its place", entry("衬衣", matrix, "蓝!黄&1!2"), "0.1/0.2/0.3"},
      {"a colour added", entry("衬衣", matrix, "蓝!黄!白&1!2"), "0.1/0.2/0.3"},
      {"a size taken away", entry("衬衣", matrix, "蓝!黄!白&1"), "0.1/0.2/0.3"},
      {"no matrix again", entry("衬衣", plain, "&"), "0.1/0.2/0.3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_rates();
    ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, c.entry, {.plain = c.entry.flags == plain}).outcome,
              GoodsWriteOutcome::kDone);
    EXPECT_EQ(FieldOf(Commission(), 1, "提成比例"), c.rates);
    EXPECT_EQ(FieldOf(Commission(), 1, "商品名称"), "衬衣");
    EXPECT_EQ(FieldOf(Commission(), 1, "表头"), c.entry.header);
  }
}

// A kit names its components by code: a component's new code reaches every kit that holds it, in
// the goods and the view table, so a sold kit still finds it.
TEST_F(GoodsChangesTest, AChangedCodeReachesTheKitsThatHoldIt) {
  ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  const struct {
    const char* code;
    const char* flags;
    const char* components;
    const char* after;
  } kits[] = {
      {"K1", "0|0|0|0|0|0|0|1", "101*综合*综合*2*综合^1011*1*2*1*S!M", "201*综合*综合*2*综合^1011*1*2*1*S!M"},
      {"K2", "1|0|0|0|0|0|0|1", "101*1*1*1^102*1*1*1!101*2*1*3& ", "201*1*1*1^102*1*1*1!201*2*1*3& "},
  };
  for (const auto& kit : kits) {
    CellFieldPlan plan{
        .ticks = {true, false, false, false, false}, .kit = true, .cell_texts = {kit.components}};
    ASSERT_EQ(AddGoodsItem(goods, Entry(kit.code, kit.flags), {.kit = true}).outcome,
              GoodsWriteOutcome::kDone);
    ASSERT_EQ(RewriteGoodsItem(goods, kit.code, {}, Entry(kit.code, kit.flags), plan).outcome,
              GoodsWriteOutcome::kDone);
    ASSERT_EQ(FieldOfCode(Goods(), kit.code, "合计数量"), kit.components);
  }
  ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("201"), {.plain = true}).outcome,
            GoodsWriteOutcome::kDone);
  for (const auto& kit : kits) {
    EXPECT_EQ(FieldOfCode(Goods(), kit.code, "合计数量"), kit.after) << kit.code;
    EXPECT_EQ(FieldOfCode(View(), kit.code, "合计数量"), kit.after) << kit.code;
  }
}

// Kits take a component's cell by place: a head delete moves each kit's places to where its
// cells' titles stand now, in the goods and the view table (a plain kit's column titles taken
// again), and one that takes a kit's own cell is refused, naming the kit, with nothing changed.
TEST_F(GoodsChangesTest, AHeadDeleteMovesTheKitsPlacesOrIsRefusedForAKitsOwnCell) {
  GoodsEntry shirt = Entry("101", "2|0|0|0|0|0|0|0");
  shirt.header = "红!蓝&1!2";
  shirt.content = "S!M&S!M& ";
  ASSERT_EQ(
      AddGoodsItem(goods, shirt, {.ticks = {true, false, false, false, false}, .blank = "!!&!!&!!"}).outcome,
      GoodsWriteOutcome::kDone);
  const auto compose = [&](const char* code, const char* flags, const std::string& components) {
    CellFieldPlan plan{.ticks = {true, false, false, false, false}, .kit = true, .cell_texts = {components}};
    if (FieldOfCode(Goods(), code, "商品编号") != code)
      ASSERT_EQ(AddGoodsItem(goods, Entry(code, flags), {.kit = true}).outcome, GoodsWriteOutcome::kDone);
    ASSERT_EQ(RewriteGoodsItem(goods, code, {}, Entry(code, flags), plan).outcome, GoodsWriteOutcome::kDone);
  };
  compose("K1", "0|0|0|0|0|0|0|1", "101*2*2*1*S!M^101*2*0*1*综合^102*1*1*1*综合");
  compose("K2", "1|0|0|0|0|0|0|1", "101*2*1*1!101*1*1*2& ");
  const CellFieldPlan plan{.ticks = {true, false, false, false, false}, .blank = "!!&!!"};
  GoodsEntry blue_only = shirt;
  blue_only.header = "蓝&1!2";
  blue_only.content = "S!M& ";

  const GoodsWriteResult refused = RewriteGoodsItem(goods, "101", shirt, blue_only, plan);
  EXPECT_EQ(refused.outcome, GoodsWriteOutcome::kHeld);
  EXPECT_EQ(refused.refusal, "颜色“红”尺码“S”是套件“衬衫”所取的组件，不能删除，请先从套件中去掉该商品");
  EXPECT_EQ(FieldOfCode(Goods(), "101", "表头"), "红!蓝&1!2");
  EXPECT_EQ(FieldOfCode(Goods(), "K1", "合计数量"), "101*2*2*1*S!M^101*2*0*1*综合^102*1*1*1*综合");

  compose("K2", "1|0|0|0|0|0|0|1", "101*2*1*1!101*2*2*2& ");
  ASSERT_EQ(RewriteGoodsItem(goods, "101", shirt, blue_only, plan).outcome, GoodsWriteOutcome::kDone);
  for (const std::string& table : {Goods(), View()}) {
    EXPECT_EQ(FieldOfCode(table, "K1", "合计数量"), "101*1*2*1*S!M^101*1*0*1*综合^102*1*1*1*综合");
    EXPECT_EQ(FieldOfCode(table, "K2", "合计数量"), "101*1*1*1!101*1*2*2& ");
  }
}

TEST(GoodsCodes, AKitComponentIsRenamedWhereARowStarts) {
  const struct {
    const char* text;
    bool matrix;
    const char* renamed;
  } cases[] = {
      {"", false, ""},
      {"A*1*1*2*S!A*1", false, "B*1*1*2*S!A*1"},  // "!" parts a plain kit's choices, not its rows
      {"A*1*1*2!A*1*1*1&!A*0*0*1& ", true, "B*1*1*2!B*1*1*1&!B*0*0*1& "},
      {"AA*1*1*1^A1*1*1*1^A", false, "AA*1*1*1^A1*1*1*1^A"},  // a row without its "*" names nothing
      {"癪A*1*1*1", false, "癪A*1*1*1"},                      // 癪's trail byte equals "^" and starts no row
  };
  for (const auto& c : cases) EXPECT_EQ(RenameKitComponent(c.text, c.matrix, "A", "B"), c.renamed) << c.text;
}

// A kit keeps its 合计数量 (its components) through a rewrite and no other cell or stock text; an
// item made a kit starts without components, its quantity text being no list of them.
TEST_F(GoodsChangesTest, AKitRewriteKeepsOnlyItsQuantityTotal) {
  CellFieldPlan plan{.ticks = {true, true, false, false, false}, .blank = "!&!"};
  ASSERT_EQ(AddGoodsItem(goods, Entry("101", "2|1|0|0|0|0|0|0"), plan).outcome, GoodsWriteOutcome::kDone);
  CellFieldPlan kit{.ticks = {true, false, false, false, false},
                    .kit = true,
                    .blank = "!&!",
                    .cell_texts = {"3!&3!", "9!&9!", "", "", "", "3!&3!", "9!&9!", "", ""}};
  ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("101", "2|0|0|0|0|0|0|1"), kit).outcome,
            GoodsWriteOutcome::kDone);
  for (const std::string& table : {Goods(), View()}) {
    EXPECT_EQ(FieldOf(table, 1, "合计数量"), "");
    EXPECT_EQ(FieldOf(table, 1, "合计金额"), "");
    EXPECT_EQ(FieldOf(table, 1, "K401数量"), "");
    EXPECT_EQ(FieldOf(table, 1, "K401金额"), "");
  }
  kit.cell_texts[0] = "A*1*1*2*S";
  ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("101", "2|0|0|0|0|0|0|1"), kit).outcome,
            GoodsWriteOutcome::kDone);
  for (const std::string& table : {Goods(), View()}) {
    EXPECT_EQ(FieldOf(table, 1, "合计数量"), "A*1*1*2*S");
    EXPECT_EQ(FieldOf(table, 1, "合计金额"), "");
  }
}

TEST_F(GoodsChangesTest, ARewriteKeepsStoredTextsAndFillsOnlyEmptyTickedOnes) {
  CellFieldPlan plan{.ticks = {true, false, false, true, false},
                     .blank = "!&!",
                     .cell_texts = {"1!&1!", "", "", "", "", "1!&1!", "", "", ""}};
  ASSERT_EQ(AddGoodsItem(goods, Entry("101", "2|0|0|1|0|0|0|0"), plan).outcome, GoodsWriteOutcome::kDone);
  ASSERT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("101", "2|0|0|1|0|0|0|0"), plan).outcome,
            GoodsWriteOutcome::kDone);
  EXPECT_EQ(FieldOf(Goods(), 1, "合计数量"), "1!&1!");
  EXPECT_EQ(FieldOf(Goods(), 1, "总条码"), "!&!");
  EXPECT_EQ(FieldOf(Goods(), 1, "K401数量"), "1!&1!");
  EXPECT_EQ(FieldOf(Goods(), 1, "K402数量"), "!&!");
  EXPECT_EQ(FieldOf(Goods(), 1, "价格"), "");
}

TEST_F(GoodsChangesTest, AFailedChangeWritesNoTable) {
  ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
  goods.CloseAllTables();
  const goods_test::TableTexts goods_before = Texts(Goods());
  const goods_test::TableTexts view_before = Texts(View());
  // The commission table is gone: the goods and the view table must stay as they were.
  ASSERT_TRUE(rt::RemoveFile(Commission()));
  ASSERT_TRUE(rt::CreateFolder(Commission()));
  EXPECT_EQ(AddGoodsItem(goods, Entry("102"), {.plain = true}).outcome, GoodsWriteOutcome::kFailed);
  EXPECT_EQ(DeleteGoodsItem(goods, "101").outcome, GoodsWriteOutcome::kFailed);
  EXPECT_EQ(RewriteGoodsItem(goods, "101", {}, Entry("103"), {.plain = true}).outcome,
            GoodsWriteOutcome::kFailed);
  EXPECT_EQ(Texts(Goods()), goods_before);
  EXPECT_EQ(Texts(View()), view_before);
}

// Stock deleted with its goods item would leave 存货\{warehouse} holding a value no item holds, and
// a kit whose component is gone would sell nothing for it: while anything holds the item the delete
// is refused, names the holder and writes nothing; once nothing does, the item goes with its
// commission row.
TEST_F(GoodsChangesTest, AGoodsItemIsDeletedOnlyWhenNothingHoldsIt) {
  const std::string stock =
      "发现商品“101”尚有库存，不能删除\n请先售出、调出或报损其库存，或在商品录入中将各仓库的库存数量和金额改"
      "为0";
  const struct {
    const char* what;
    goods_test::FieldTexts holding;  // written into item 101
    bool kit;                        // a kit names 101
    GoodsWriteOutcome outcome;
    std::string refusal;
  } cases[] = {
      {"pieces in the second warehouse", {{"K402数量", "3"}}, false, GoodsWriteOutcome::kHeld, stock},
      {"a value without pieces",
       {{"K401数量", "0"}, {"K401金额", "16"}},
       false,
       GoodsWriteOutcome::kHeld,
       stock},
      {"pieces that cancel out",
       {{"扩展方式", "2|0|0|0|0|0|0|0"}, {"K401数量", "2!-2&"}, {"K402数量", "!&"}},
       false,
       GoodsWriteOutcome::kHeld,
       stock},
      {"a kit's component",
       {},
       true,
       GoodsWriteOutcome::kHeldByKit,
       "该商品是套件“套装”的组件，不能删除\n请先从套件中去掉该商品，或删除该套件"},
      {"nothing: zeros and empty cells",
       {{"K401数量", "0"}, {"K401金额", "0.00"}},
       false,
       GoodsWriteOutcome::kDone,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    goods.CloseAllTables();
    for (const std::string& path : {Goods(), View(), Commission()}) {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(path, Password()) && table.RemoveAll());
    }
    goods.GoodsModuleEntry(0, 0);
    ASSERT_EQ(AddGoodsItem(goods, Entry("101"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
    ASSERT_EQ(AddGoodsItem(goods, Entry("102"), {.plain = true}).outcome, GoodsWriteOutcome::kDone);
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Goods(), Password()) && table.Goto(1));
      std::vector<rt::FieldValue> values;
      for (const auto& [field, text] : c.holding) values.emplace_back(rt::FieldRef(field), rt::Value(text));
      ASSERT_TRUE(values.empty() || table.Write(values)) << rt::TableLastError();
    }
    if (c.kit) {
      AddGoods({{"商品编号", "401"},
                {"商品名称", "套装"},
                {"扩展方式", "0|0|0|0|0|0|0|1"},
                {"合计数量", "102*1*1*1*综合^101*1*1*2*综合"}});
    }
    const goods_test::TableTexts before = Texts(Goods());
    const GoodsWriteResult result = DeleteGoodsItem(goods, "101");
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.refusal, c.refusal);
    if (c.outcome == GoodsWriteOutcome::kDone) {
      EXPECT_EQ(FieldOfCode(Goods(), "101", "商品编号"), "(none)");
      EXPECT_EQ(FieldOfCode(View(), "101", "商品编号"), "(none)");
      EXPECT_EQ(CommissionCodes(), std::vector<std::string>{"102"});
    } else {
      EXPECT_EQ(Texts(Goods()), before);
      EXPECT_EQ(CommissionCodes(), (std::vector<std::string>{"101", "102"}));
    }
  }
}

TEST(GoodsCodes, TheNextCodeCountsDigitStringsExactly) {
  const struct {
    const char* code;
    const char* next;
  } cases[] = {
      {"101", "102"}, {"0099", "100"}, {"999", "1000"}, {"12345678901234567899", "12345678901234567900"},
      {"1.5", "2.5"}, {"A1", "1"},     {"", "1"},
  };
  for (const auto& c : cases) EXPECT_EQ(NextCodeText(c.code), c.next) << c.code;
}

// A category's first offer follows its highest own code, so a deleted item's code is not offered
// to a new one; codes that are not the prefix and digits, or have no room after it, do not count.
TEST(GoodsCodes, ACategoryOffersTheCodeAfterItsHighest) {
  const struct {
    const char* what;
    const char* prefix;
    std::vector<std::string> codes;
    std::int64_t counted;
    const char* first;
  } cases[] = {
      {"no gaps: the count", "11", {"11101", "11102"}, 103, "11103"},
      {"the first three deleted", "11", {"11104", "11105"}, 101, "11106"},
      {"a hand-typed higher code", "11", {"11101", "11500"}, 101, "11501"},
      {"other texts ignored", "11", {"11A99", "12999", "11", "X11999"}, 101, "11101"},
      {"no prefix", "", {"104", "0105"}, 101, "106"},
      {"no room above the highest", "1", {"1" + std::string(15, '9')}, 101, "1101"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstCategoryCode(c.prefix, c.codes, c.counted), c.first) << c.what;
}

TEST_F(GoodsChangesTest, StockOnHandReadsTheQuantityTotal) {
  AddGoods({{"商品编号", "1"}, {"扩展方式", "0|0|0|0|0|0|0|0"}, {"K401数量", "5"}, {"合计数量", "5"}});
  AddGoods(testing_support::WithHeads({{"商品编号", "2"},
                                       {"扩展方式", "2|0|0|0|0|0|0|0"},
                                       {"K401数量", "1!2!3&1!2!3"},
                                       {"合计数量", "1!2!3&1!2!3"}},
                                      "红&S!M"));
  // A kit's 合计数量 holds its components, never stock.
  AddGoods({{"商品编号", "3"}, {"扩展方式", "0|0|0|0|0|0|0|1"}, {"合计数量", "1*1*1*4*综合"}});
  goods.GoodsModuleEntry(0, 0);
  rt::TableFile* table = goods.CurrentTable(goods.TableSet().goods);
  ASSERT_NE(table, nullptr);
  EXPECT_DOUBLE_EQ(StockOnHand(*table, "1"), 5);
  EXPECT_DOUBLE_EQ(StockOnHand(*table, "2"), 3);
  EXPECT_DOUBLE_EQ(StockOnHand(*table, "3"), 0);
  EXPECT_DOUBLE_EQ(StockOnHand(*table, "4"), 0);
  EXPECT_EQ(FreeGoodsCode(*table, "1"), "4");
  EXPECT_EQ(FreeGoodsCode(*table, "1", 3), "");
}

}  // namespace
