// The data repair: each goods record's flags, header and stock matrices mended as the pass says,
// and the pass over real tables with its log.
#include "admin/data_repair.h"

#include <gtest/gtest.h>

#include "admin/repair_window.h"
#include "admin_fixture.h"
#include "core/table_schema.h"
#include "core/table_signals.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"
#include "support/refused_writes.h"
#include "support/write_limits.h"
#include "ui/instances/ui_instances.h"

namespace {

using namespace tarvin;

constexpr char kError[] = "\r\n扩展方式错误    商品编号：P1    商品名称：T恤    修复结果：成功";
// The lines of a record the pass changed without an invalid flag: made plain, or mended otherwise.
constexpr char kMadePlain[] =
    "\r\n表头缺少行或列，已改为普通商品，各仓库存取各格之和    商品编号：P1    商品名称：T恤    "
    "修复结果：成功";
constexpr char kChanged[] = "\r\n商品数据已修复    商品编号：P1    商品名称：T恤    修复结果：成功";

std::string Times(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

GoodsRepairRecord Goods(const std::string& flags, const std::string& header,
                        std::vector<std::string> stock = {}, const std::string& total_quantity = "",
                        const std::string& total_amount = "") {
  return {"P1", "T恤", flags, header, std::move(stock), total_quantity, total_amount};
}

TEST(RepairGoodsRecord, FlagsAndHeaderAreMendedAsThePassSays) {
  const struct {
    std::string flags, header;
    std::string stored_flags, stored_header;
    int errors;
    std::string listed;  // the line of a record changed without an invalid flag
  } cases[] = {
      {"1|0|1", "红!黄&S!M", "1|0|1|0|0|0|0|0", "红!黄&S!M", 5, ""},
      {"0|1|1|1|1|0|0|0", "红!黄&S!M", "0|0|0|0|1|0|0|0", "红!黄&S!M", 0, kChanged},
      {"1|1|1|1|1|0|0|0", "红!黄", "0|0|0|0|0|0|0|0", "", 0, kMadePlain},
      {"2|1|0|0|0|0|0|0", "红!黄&S!M", "2|1|0|0|0|0|0|0", "红!黄&S!M", 0, ""},
      {" 1 | 1|0|0|0|0|0|0", "红&S", "1|1|0|0|0|0|0|0", "红&S", 0, kChanged},
      {"1|x|0|0|0|0|0|0|1", "红&S", "1|0|0|0|0|0|0|0", "红&S", 1, ""},
      // flag 2 forced before its check
      {"0|x|0|0|0|0|0|0", "红&S", "0|0|0|0|0|0|0|0", "红&S", 0, kChanged},
  };
  for (const auto& c : cases) {
    GoodsRepairRecord record = Goods(c.flags, c.header);
    EXPECT_EQ(RepairGoodsRecord(record), Times(kError, c.errors) + c.listed) << c.flags;
    EXPECT_EQ(record.flags, c.stored_flags) << c.flags;
    EXPECT_EQ(record.header, c.stored_header) << c.flags;
  }
}

TEST(RepairGoodsRecord, StockMatricesGetTheirTotalsAndTheGoodsTotalsFollow) {
  GoodsRepairRecord record = Goods("1|1|0|0|0|0|0|0", "红!黄&S!M",
                                   {"1!2!0&3!4!0&0!0!0", "10!20!0&30!40!0&0!0!0",
                                    // surplus rows and cells dropped; a short one padded, its
                                    // empty and non-numeric cells counting 0
                                    "1!1!1!9&1!1!1!9&1!1!1!9&5!5!5!5", "x"},
                                   "wrong", "wrong");
  EXPECT_EQ(RepairGoodsRecord(record), kChanged);
  EXPECT_EQ(record.stock[0], "1!2!3&3!4!7&4!6!10");
  EXPECT_EQ(record.stock[1], "10!20!30&30!40!70&40!60!100");
  EXPECT_EQ(record.stock[2], "1!1!2&1!1!2&2!2!4");
  EXPECT_EQ(record.stock[3], "x!!0&!!0&0!0!0");
  EXPECT_EQ(record.total_quantity, "2!3!5&4!5!9&6!8!14");
  EXPECT_EQ(record.total_amount, "10!20!30&30!40!70&40!60!100");

  // Amounts not per cell: the matrices of quantities only, 合计金额 a plain sum.
  record = Goods("1|0|0|0|0|0|0|0", "红&S", {"5!0&0!0", "12.5", "1!0&0!0", "7.5"}, "", "");
  RepairGoodsRecord(record);
  EXPECT_EQ(record.stock, (std::vector<std::string>{"5!5&5!5", "12.5", "1!1&1!1", "7.5"}));
  EXPECT_EQ(record.total_amount, "20");
}

// A record made plain keeps what its cells hold: each warehouse's matrix becomes the sum of its
// cells, whether its totals were computed or never were (what older builds left), and the goods
// totals are the warehouses' sums. The record is listed.
TEST(RepairGoodsRecord, ARecordMadePlainKeepsWhatItsCellsHold) {
  const struct {
    const char* what;
    std::vector<std::string> stock;
    std::vector<std::string> plain;
    std::string total_quantity, total_amount;
  } cases[] = {
      {"totals never computed",
       {"1!2!0&3!4!0&0!0!0", "10!20!0&30!40!0&0!0!0", "1!2!0&3!4!0&0!0!0", "10!20!0&30!40!0&0!0!0"},
       {"10", "100", "10", "100"},
       "20",
       "200"},
      {"totals computed", {"1!2!3&3!4!7&4!6!10", "12.5", "", "x"}, {"10", "12.5", "", "x"}, "10", "12.5"},
      {"one row", {"2!3!5", "", "0!0&0!0", ""}, {"5", "", "0", ""}, "5", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GoodsRepairRecord record =
        Goods("1|1|0|0|0|0|0|0", "红!黄", c.stock, "0!0!0&0!0!0&0!0!0", "0!0!0&0!0!0&0!0!0");
    EXPECT_EQ(RepairGoodsRecord(record), kMadePlain);
    EXPECT_EQ(record.header, "");
    EXPECT_EQ(record.flags, "0|0|0|0|0|0|0|0");
    EXPECT_EQ(record.stock, c.plain);
    EXPECT_EQ(record.total_quantity, c.total_quantity);
    EXPECT_EQ(record.total_amount, c.total_amount);
  }
}

// The goods windows read any flag 1 but "0" as a matrix and write "2": a record the pass turns
// plain from what they read as a matrix, with a header of no items or a flag 1 it cannot use,
// keeps what its cells hold as well.
TEST(RepairGoodsRecord, AMatrixAsTheGoodsWindowsReadItKeepsWhatItsCellsHoldWhenMadePlain) {
  const struct {
    std::string flags, header, line;
  } cases[] = {
      {"2|1|0|0|0|0|0|0", "", kMadePlain},
      {"2|1|0|0|0|0|0|0", "&", kMadePlain},
      {"3|1|0|0|0|0|0|0", "红!黄&S!M", kError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags + " " + c.header);
    GoodsRepairRecord record = Goods(c.flags, c.header, {"1!2!3&3!4!7&4!6!10", "10!20!30&30!40!70&40!60!100"},
                                     "1!2!3&3!4!7&4!6!10", "10!20!30&30!40!70&40!60!100");
    const std::string lines = RepairGoodsRecord(record);
    EXPECT_EQ(lines.substr(0, c.line.size()), c.line);
    EXPECT_EQ(record.flags, "0|0|0|0|0|0|0|0");
    EXPECT_EQ(record.stock, (std::vector<std::string>{"10", "100"}));
    EXPECT_EQ(record.total_quantity, "10");
    EXPECT_EQ(record.total_amount, "100");
  }
}

// When the stock columns cannot be matched to the warehouses, a record that would be made plain
// keeps 表头 and its flags (an invalid one too): its stock texts could not be turned into totals.
TEST(RepairGoodsRecord, AMatrixRecordWhoseStockIsNotKnownKeepsItsShapeAndIsReported) {
  for (const char* header : {"红!黄", "&S!M", ""}) {
    GoodsRepairRecord record = Goods("1|x|0|0|0|0|0|0", header, {}, "1!2!3&3!4!7&4!6!10", "");
    record.stock_known = false;
    const GoodsRepairRecord before = record;
    EXPECT_NE(RepairGoodsRecord(record).find("商品编号：P1    商品名称：T恤"), std::string::npos) << header;
    EXPECT_EQ(record, before) << header;
  }
  // A plain record needs no stock to stay plain.
  GoodsRepairRecord plain = Goods("0|0|0|0|0|0|0|0", "");
  plain.stock_known = false;
  EXPECT_EQ(RepairGoodsRecord(plain), "");
}

class DataRepairTest : public admin_test::AdminTest {
 protected:
  void SetUp() override {
    const std::string password(TablePassword(context).View());
    TableSchemaRegistry registry;
    RegisterGoodsTables(registry);
    RegisterPartyTables(registry);
    ASSERT_TRUE(MakeMissingTables(registry, folder.path(), password));
    std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
    ASSERT_TRUE(AddStockColumnPairs(fields, {"401", "402"}));
    ASSERT_TRUE(CreateGoodsTable(rt::JoinPath(context.goods_folder, "spkc.edb"), password, fields));
    rt::TableFile warehouses;
    ASSERT_TRUE(Open(warehouses, "spk\\cksz.edb"));
    ASSERT_TRUE(warehouses.Append({401, "总仓", ""}));
    ASSERT_TRUE(warehouses.Append({402, "分仓", ""}));
    rt::SetClockForTest(rt::DateTime::FromParts(2025, 3, 9, 9, 30));
  }
  void TearDown() override { rt::SetClockForTest(std::nullopt); }
  // A goods record written as given: the repair reads records an older build or a damage left
  // (short flags, stock matrices without their totals), which no goods window stores.
  void AddGoods(const std::string& code, const std::string& flags, const std::string& header,
                const std::string& quantity) {
    rt::TableFile goods;
    ASSERT_TRUE(Open(goods, "spk\\spkc.edb"));
    ASSERT_TRUE(goods.AppendBlank());
    ASSERT_TRUE(goods.Write({{"商品编号", code},
                             {"商品名称", "T恤"},
                             {"扩展方式", flags},
                             {"表头", header},
                             {"K401数量", quantity},
                             {"K402数量", quantity}}));
  }
  std::string Field(const std::string& code, const std::string& field) {
    rt::TableFile goods;
    EXPECT_TRUE(Open(goods, "spk\\spkc.edb"));
    for (bool more = goods.First(); more; more = goods.Next())
      if (goods.ReadText("商品编号") == code) return goods.ReadText(field);
    return "<none>";
  }
  std::string Log() { return rt::FileExists(LogPath()) ? folder.Read(kRepairLogName) : "<none>"; }
  std::string LogPath() { return folder.File(kRepairLogName); }
};

TEST_F(DataRepairTest, APassMendsTheGoodsTableAndAppendsOneLogBlockPerPassWithErrors) {
  AddGoods("P1", "1|0|1", "红!黄&S!M", "1!2!0&3!4!0&0!0!0");
  AddGoods("P2", "0|0|0|0|0|0|0|0", "", "3");
  RepairOutcome outcome = RunDataRepair(context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  EXPECT_EQ(outcome.errors, Times("\r\n扩展方式错误    商品编号：P1    商品名称：T恤    修复结果：成功", 5));
  EXPECT_EQ(Field("P1", "扩展方式"), "1|0|1|0|0|0|0|0");
  EXPECT_EQ(Field("P1", "K402数量"), "1!2!3&3!4!7&4!6!10");
  EXPECT_EQ(Field("P1", "合计数量"), "2!4!6&6!8!14&8!12!20");
  EXPECT_EQ(Field("P2", "K401数量"), "3");
  const std::string block = "\r\n" + rt::Now().ToText() + "\r\n" + outcome.errors;
  EXPECT_EQ(Log(), block);
  for (const char* index : {"dwbh.enx", "qy.enx", "dwmc.enx"})
    EXPECT_TRUE(rt::FileExists(rt::JoinPath(context.customer_folder, index))) << index;

  // Nothing left to mend: no error lines, the log as it was.
  outcome = RunDataRepair(context);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(Log(), block);

  AddGoods("P3", "1|0|0|0|0|0|0|9", "红&S", "");
  ASSERT_TRUE(RunDataRepair(context).completed);
  EXPECT_EQ(Log().substr(0, block.size()), block) << "the log only grows";
  EXPECT_GT(Log().size(), block.size());
}

// The matrix older builds left (totals never computed) under a 表头 that lost its sizes: the item
// is made plain with the 10 pieces its cells hold in each warehouse, 合计数量 their sum, and the box
// and the log list it.
TEST_F(DataRepairTest, AnItemMadePlainKeepsThePiecesItsCellsHold) {
  AddGoods("P1", "1|0|0|0|0|0|0|0", "红!黄", "1!2!0&3!4!0&0!0!0");
  const RepairOutcome outcome = RunDataRepair(context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  EXPECT_EQ(Field("P1", "K401数量"), "10");
  EXPECT_EQ(Field("P1", "K402数量"), "10");
  EXPECT_EQ(Field("P1", "合计数量"), "20");
  EXPECT_EQ(Field("P1", "扩展方式"), "0|0|0|0|0|0|0|0");
  EXPECT_EQ(outcome.errors, kMadePlain);
  EXPECT_EQ(Log(), "\r\n" + rt::Now().ToText() + "\r\n" + kMadePlain);
}

// The open goods views hear of the goods a pass rewrote, and of nothing when it mends nothing.
TEST_F(DataRepairTest, OpenGoodsViewsHearOfTheGoodsAPassRewrote) {
  AddGoods("P1", "1|0|1", "红!黄&S!M", "1!2!0&3!4!0&0!0!0");
  AddGoods("P2", "0|0|0|0|0|0|0|0", "", "3");
  std::vector<std::pair<RecordChange, std::string>> heard;
  const int id = context.Signals()
                     .Of(StoredTable::kGoods)
                     .Subscribe([&heard](RecordChange change, std::string_view key) {
                       heard.emplace_back(change, std::string(key));
                     });
  ASSERT_TRUE(RunDataRepair(context).completed);
  ASSERT_TRUE(RunDataRepair(context).completed);
  context.Signals().Of(StoredTable::kGoods).Unsubscribe(id);
  EXPECT_EQ(heard, (std::vector<std::pair<RecordChange, std::string>>{{RecordChange::kWritten, "P1"}}));
}

TEST_F(DataRepairTest, StockColumnsThatDoNotMatchTheWarehousesAreLeftAndSaidSo) {
  AddGoods("P1", "1|0|0|0|0|0|0|0", "红!黄&S!M", "1!2!0&3!4!0&0!0!0");
  rt::TableFile warehouses;
  ASSERT_TRUE(Open(warehouses, "spk\\cksz.edb"));
  ASSERT_TRUE(warehouses.Append({403, "新仓", ""}));  // a warehouse without its columns
  const RepairOutcome outcome = RunDataRepair(context);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.errors, "\r\n库存字段与仓库设置不一致，库存矩阵未修复");
  EXPECT_EQ(Field("P1", "K401数量"), "1!2!0&3!4!0&0!0!0");
}

// A pass whose goods change fails keeps every goods record as it was, and lists no mend it undid.
TEST_F(DataRepairTest, AFailedGoodsWriteListsNoMendItUndid) {
  AddGoods("P1", "1|0|7", "红&S", "");
  // A header of many cells: its padded stock matrices outgrow the room the files have.
  std::string rows, columns;
  for (int i = 0; i < 300; ++i) {
    rows += (i ? "!" : "") + std::to_string(i);
    columns += (i ? "!" : "") + std::to_string(i);
  }
  AddGoods("P2", "1|0|0|0|0|0|0|0", rows + "&" + columns, "");
  const std::string path = rt::JoinPath(context.goods_folder, "spkc.edb");
  std::string bytes;
  ASSERT_TRUE(rt::ReadFileBytes(path, bytes));
  RepairOutcome outcome;
  {
    const testing_support::FileSizeLimit limit(bytes.size() + 64 * 1024);
    outcome = RunDataRepair(context);
  }
  EXPECT_FALSE(outcome.completed);
  EXPECT_FALSE(outcome.failure.empty());
  EXPECT_EQ(outcome.errors.find("修复结果：成功"), std::string::npos) << outcome.errors;
  EXPECT_EQ(Field("P1", "扩展方式"), "1|0|7");
  EXPECT_EQ(Field("P2", "K401数量"), "");
}

// On an installation whose warehouse list is out of step with the stock columns, a matrix record
// whose 表头 lost its column items keeps its shape: made plain, its matrix texts would read as
// other quantities (1 for a grand total of 10).
class RepairOnInstallTest : public admin_test::RealInstallTest {
 protected:
  // A colour × size item M1 and a plain item P1 stored by the goods window, their rates as the
  // rates window stores them; then M1's 表头 and P1's 扩展方式 damaged, as an older build left them,
  // so a pass rewrites both records and M1's commission row.
  void AddDamagedItems() {
    shop.AddRecord("spk\\cksz.edb", {{"编号", "401"}, {"仓库名称", "总仓"}});
    const GoodsEntry matrix{.code = "M1",
                            .name = "衬衫",
                            .quick_code = "cs",
                            .flags = "2|0|0|0|0|0|0|0",
                            .units = "件",
                            .header = "红!蓝&1",
                            .content = "S&S& "};
    const GoodsEntry plain{.code = "P1",
                           .name = "袜子",
                           .quick_code = "wz",
                           .flags = ExtensionFlags().Text(),
                           .units = "双",
                           .header = "&"};
    {
      GoodsModule goods(shop.context);
      goods.GoodsModuleEntry(99, 0);
      ASSERT_EQ(AddGoodsItem(goods, matrix, {.ticks = {true, false, false, false, false}, .blank = "!&!&!"})
                    .outcome,
                GoodsWriteOutcome::kDone);
      ASSERT_EQ(AddGoodsItem(goods, plain, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
      goods.CloseAllTables();
    }
    const rt::ScopedSecret password = TablePassword(shop.context);
    const auto write = [&](const std::string& table, const std::string& code,
                           const std::vector<rt::FieldValue>& values) {
      rt::TableFile file;
      ASSERT_TRUE(file.Open(table, password.View()));
      ASSERT_TRUE(file.First() && file.Find(rt::TableFilter().Equals("商品编号", code)));
      ASSERT_TRUE(file.Write(values));
    };
    const std::string tcb = rt::JoinPath(shop.context.commission_folder, "tcb.edb");
    // As the rates window stores them: per cell for the colour × size item, one for the plain one.
    write(tcb, "M1", {{"提成比例", std::string("0.1&0.2")}, {"方式", true}});
    write(tcb, "P1", {{"提成比例", std::string("0.05")}, {"方式", false}});
    write(rt::JoinPath(shop.context.goods_folder, "spkc.edb"), "M1", {{"表头", std::string("红!蓝")}});
    write(rt::JoinPath(shop.context.goods_folder, "spkc.edb"), "P1",
          {{"扩展方式", std::string("0|0|0|0|0|0|0|7")}});
  }
  std::string Tcb() const { return rt::JoinPath(shop.context.commission_folder, "tcb.edb"); }
};

TEST_F(RepairOnInstallTest, ARecordWhoseStockCannotBeReadAsItsShapeIsLeftAsItIsAndReported) {
  // The repair's own reading of a warehouse without its columns, as an older build could leave the
  // goods table: the start's check, which refuses such a table at open, asks declared fields only.
  shop.fields_check.reset();
  shop.fields_check = tarvin::ProgramFieldsCheck(shop.folder.path());
  shop.AddRecord("spk\\cksz.edb", {{"编号", "401"}, {"仓库名称", "总仓"}});
  shop.AddRecord("spk\\cksz.edb", {{"编号", "402"}, {"仓库名称", "门店"}});  // without stock columns
  const std::vector<std::pair<std::string, std::string>> matrix = {{"商品编号", "M1"},
                                                                   {"商品名称", "衬衫"},
                                                                   {"扩展方式", "1|0|0|0|0|0|0|0"},
                                                                   {"表头", "红!黄"},
                                                                   {"K401数量", "1!2!3&3!4!7&4!6!10"},
                                                                   {"合计数量", "1!2!3&3!4!7&4!6!10"}};
  shop.AddRecord("spk\\spkc.edb", matrix);
  const std::vector<std::string> before = shop.Records("spk\\spkc.edb");
  const RepairOutcome outcome = RunDataRepair(shop.context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  EXPECT_NE(outcome.errors.find("商品编号：M1"), std::string::npos) << outcome.errors;
  EXPECT_EQ(shop.Records("spk\\spkc.edb"), before);
}

// A plain item as the goods editor stores it (表头 "&": no rows, no columns) is no matrix: a pass
// leaves its record as it is and never reports it, whatever the warehouses' stock columns.
TEST_F(RepairOnInstallTest, APlainItemAsTheGoodsEditorStoresItIsLeftAsItIs) {
  const GoodsEntry entry{.code = "P9",
                         .name = "袜子",
                         .quick_code = "wz",
                         .flags = ExtensionFlags().Text(),
                         .units = "双",
                         .header = "&"};
  shop.AddRecord("spk\\cksz.edb", {{"编号", "401"}, {"仓库名称", "总仓"}});
  {
    GoodsModule goods(shop.context);
    goods.GoodsModuleEntry(99, 0);
    ASSERT_EQ(AddGoodsItem(goods, entry, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
    goods.CloseAllTables();
  }
  const std::vector<std::string> before = shop.Records("spk\\spkc.edb");
  RepairOutcome outcome = RunDataRepair(shop.context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  EXPECT_EQ(outcome.errors.find("P9"), std::string::npos) << outcome.errors;
  EXPECT_EQ(shop.Records("spk\\spkc.edb"), before);
  // A warehouse without its stock columns: the goods table is refused at open naming the field,
  // and the pass changes nothing.
  shop.AddRecord("spk\\cksz.edb", {{"编号", "409"}, {"仓库名称", "门店"}});
  outcome = RunDataRepair(shop.context);
  EXPECT_FALSE(outcome.completed);
  EXPECT_NE(outcome.failure.find("缺少字段“K409数量”"), std::string::npos) << rt::GbkToUtf8(outcome.failure);
  shop.fields_check.reset();
  shop.fields_check = tarvin::ProgramFieldsCheck(shop.folder.path());
  EXPECT_EQ(shop.Records("spk\\spkc.edb"), before);
}

// A pass that mends a goods item's 扩展方式 or empties its 表头 mends the copies the goods editor
// keeps of them in the item's commission row too.
TEST_F(RepairOnInstallTest, TheCommissionRowFollowsTheMendedFlagsAndHeader) {
  shop.AddRecord("spk\\cksz.edb", {{"编号", "401"}, {"仓库名称", "总仓"}});
  const GoodsEntry entries[] = {{.code = "P1",
                                 .name = "袜子",
                                 .quick_code = "wz",
                                 .flags = ExtensionFlags().Text(),
                                 .units = "双",
                                 .header = "&"},
                                {.code = "P2",
                                 .name = "帽子",
                                 .quick_code = "mz",
                                 .flags = ExtensionFlags().Text(),
                                 .units = "顶",
                                 .header = "&"}};
  {
    GoodsModule goods(shop.context);
    goods.GoodsModuleEntry(99, 0);
    for (const GoodsEntry& entry : entries)
      ASSERT_EQ(AddGoodsItem(goods, entry, {.plain = true}).outcome, GoodsWriteOutcome::kDone);
    goods.CloseAllTables();
  }
  const rt::ScopedSecret password = TablePassword(shop.context);
  const auto rewrite = [&](const std::string& code, const char* field, const std::string& value) {
    rt::TableFile goods;
    ASSERT_TRUE(goods.Open(rt::JoinPath(shop.context.goods_folder, "spkc.edb"), password.View()));
    ASSERT_TRUE(goods.First() && goods.Find(rt::TableFilter().Equals("商品编号", code)));
    ASSERT_TRUE(goods.Write({{field, value}}));
  };
  rewrite("P1", "扩展方式", "0|0|0|0|0|0|0|7");  // a flag no build writes now
  rewrite("P2", "表头", "红");                   // a header of colours without sizes
  const RepairOutcome outcome = RunDataRepair(shop.context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  rt::TableFile goods, commission;
  ASSERT_TRUE(goods.Open(rt::JoinPath(shop.context.goods_folder, "spkc.edb"), password.View()));
  ASSERT_TRUE(commission.Open(rt::JoinPath(shop.context.commission_folder, "tcb.edb"), password.View()));
  for (const char* code : {"P1", "P2"}) {
    const rt::TableFilter of_code = rt::TableFilter().Equals("商品编号", std::string(code));
    ASSERT_TRUE(goods.First() && goods.Find(of_code)) << code;
    ASSERT_TRUE(commission.First() && commission.Find(of_code)) << code;
    for (const char* field : {"扩展方式", "表头"})
      EXPECT_EQ(commission.ReadText(field), goods.ReadText(field)) << code << " " << field;
  }
  EXPECT_EQ(goods.ReadText("表头"), "");
}

// A colour × size item whose header lost its sizes is repaired into a plain item: its rates kept
// per colour and size name no cell any more and go back to empty, as the goods editor leaves the
// rates of an item made plain; a plain item's one rate stays.
TEST_F(RepairOnInstallTest, AnItemRepairedIntoAPlainOneLeavesItsPerCellRates) {
  AddDamagedItems();
  if (HasFatalFailure()) return;
  const rt::ScopedSecret password = TablePassword(shop.context);
  const std::string tcb = Tcb();
  const RepairOutcome outcome = RunDataRepair(shop.context);
  ASSERT_TRUE(outcome.completed) << outcome.failure;
  rt::TableFile commission;
  ASSERT_TRUE(commission.Open(tcb, password.View()));
  const auto rates_of = [&](const char* code) {
    EXPECT_TRUE(commission.First() &&
                commission.Find(rt::TableFilter().Equals("商品编号", std::string(code))));
    return commission.ReadText("提成比例") + "|" + commission.ReadText("扩展方式") + "|" +
           (commission.ReadLogical("方式") ? "per cell" : "per region");
  };
  // Rated per region again: a 方式 left set would keep the item ticked and locked in the rates window.
  EXPECT_EQ(rates_of("M1"), "//// |0|0|0|0|0|0|0|0|per region");  // the five regions of a first run
  EXPECT_EQ(rates_of("P1"), "0.05|0|0|0|0|0|0|0|0|per region");
}

// A table that takes no write stops the pass, named with the engine's reason; neither table changes
// and no log is written.
TEST_F(RepairOnInstallTest, ATableThatRefusesThePassIsNamedAndNeitherTableChanges) {
  AddDamagedItems();
  if (HasFatalFailure()) return;
  const std::vector<std::string> goods = shop.Records("spk\\spkc.edb");
  const std::vector<std::string> rates = shop.Records("tck\\tcb.edb");
  const std::pair<std::string, std::string> refusing[] = {
      {rt::JoinPath(shop.context.goods_folder, "spkc.edb"), "无法写入 spk\\spkc.edb（"},
      {Tcb(), "无法写入 tck\\tcb.edb（"}};
  for (const auto& [path, said] : refusing) {
    SCOPED_TRACE(said);
    const testing_support::RefusedWrites refused(rt::ToOsPath(path));
    const RepairOutcome outcome = RunDataRepair(shop.context);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.failure.rfind(said, 0), 0u) << rt::GbkToUtf8(outcome.failure);
    EXPECT_TRUE(outcome.failure.ends_with("）")) << rt::GbkToUtf8(outcome.failure);
    EXPECT_GT(refused.Refused(), 0);
    EXPECT_EQ(shop.Records("spk\\spkc.edb"), goods);
    EXPECT_EQ(shop.Records("tck\\tcb.edb"), rates);
    EXPECT_FALSE(rt::FileExists(rt::JoinPath(shop.context.program_folder, kRepairLogName)));
  }
  EXPECT_TRUE(RunDataRepair(shop.context).completed);
  EXPECT_NE(shop.Records("spk\\spkc.edb"), goods);
}

// The window shows the pass's result in its box, with no message box, and is opened once.
TEST_F(DataRepairTest, TheWindowShowsTheResultOfEachPass) {
  rt::test::ModalScript script{[](const std::string& report) { ADD_FAILURE() << report; }};
  system.Start();
  admin.UseUi(system);
  RepairWindow window(system, admin);
  ASSERT_TRUE(window.Create(0));
  AddGoods("P1", "1|0|0|0|0|0|0|0", "红&S", "");
  // The stock matrices get their shape and totals: the record is listed, then nothing is left.
  window.RepairData();
  const std::string first = window.错误汇总框.Text();
  EXPECT_EQ(first, kChanged);
  window.RepairData();
  EXPECT_EQ(window.错误汇总框.Text(), "没有错误");
  EXPECT_EQ(window.进度条1.Value(), 100);
  EXPECT_EQ(window.标签1.Caption(), "修复正在运行中");
  AddGoods("P2", "1|0", "红&S", "");
  window.RepairData();
  EXPECT_EQ(window.错误汇总框.Text(),
            Times("\r\n扩展方式错误    商品编号：P2    商品名称：T恤    修复结果：成功", 6));
  const std::string time = "\r\n" + rt::Now().ToText() + "\r\n";
  EXPECT_EQ(Log(), time + first + time + window.错误汇总框.Text());
  // The mends stand once their change committed: a log that cannot be written is said as such,
  // never as a repair left undone, which would have the owner look for mends that are not there.
  ASSERT_TRUE(rt::RemoveFile(LogPath()));
  ASSERT_TRUE(rt::CreateFolder(LogPath()));
  AddGoods("P3", "1|0", "红&S", "");
  window.RepairData();
  const std::string text = window.错误汇总框.Text();
  EXPECT_EQ(Field("P3", "扩展方式"), "1|0|0|0|0|0|0|0");
  EXPECT_EQ(text.find("修复未完成"), std::string::npos) << text;
  EXPECT_NE(text.find("修复已完成"), std::string::npos) << text;
  EXPECT_NE(text.find(kRepairLogName), std::string::npos) << text;
  admin.OpenRepairWindow();
  admin.OpenRepairWindow();
  EXPECT_EQ(admin.RepairWindowCalls(), 2);
  EXPECT_TRUE(script.Seen().empty());
}

}  // namespace
