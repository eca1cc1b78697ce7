#pragma once
// A program folder with the commission tables and what the settings windows read beside them
// (regions, categories, the roster, customer levels), a shared context, the commission module and
// a script that answers the boxes a test expects.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "commission/commission_entry.h"
#include "commission/commission_tables.h"
#include "commission/settings/goods_region_rates.h"
#include "commission_writers.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "dialogs/tree_table.h"
#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_tables.h"
#include "goods/matrix_text.h"
#include "goods/parameter_heads.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/party_tables.h"
#include "parties/sales_regions.h"
#include "personnel/employee_records.h"
#include "personnel/personnel_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"
#include "runtime/win/testing/win_testing.h"
#include "support/entered_goods.h"
#include "support/stored_categories.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace commission_test {

using Values = std::vector<rt::Value>;
using TableTexts = testing_support::TableTexts;

// A goods item and its rates in tcb.edb. With `heads` "rows&columns" ("红!蓝&S!M!L") it is a matrix
// item, each row item taking every column item, or with `cells` ("S!!L&!M!") the titled ones only.
struct RateRow {
  std::string category, code, name, heads, cells, rates;
  bool per_cell = false;
};

class CommissionFixture : public ::testing::Test {
 protected:
  // Plain tables unless a test keys them (keying costs a key derivation per process).
  explicit CommissionFixture(bool keyed = false) {
    if (keyed) {
      context.key_text = "test-key";
      context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    }
    tarvin::SetFolderValues(context, folder.path());
    for (const char* area : {"tck", "khk", "spk", "rsk", "lsk"}) rt::CreateFolder(folder.File(area));
    // The commission tables, and tcb.edb as the goods tables declare it.
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterCommissionTables(registry);
    tarvin::RegisterGoodsTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  }

  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }
  std::string Tcb() const { return folder.File("tck\\tcb.edb"); }

  // A table with these rows in the named fields. One the program declares is made as declared (the
  // program refuses one that lacks a declared field), its other fields blank.
  void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields,
                 const std::vector<Values>& rows) {
    static const tarvin::TableSchemaRegistry declarations = [] {
      tarvin::TableSchemaRegistry registry;
      tarvin::RegisterCommissionTables(registry);
      tarvin::RegisterGoodsTables(registry);
      tarvin::RegisterPartyTables(registry);
      return registry;
    }();
    const std::string relative = path.substr(folder.path().size() + 1);
    const tarvin::TableSchema* declared = declarations.Find(relative.substr(0, relative.size() - 4));
    ASSERT_TRUE(rt::CreateTable(path, declared != nullptr ? declared->fields : fields))
        << rt::TableLastError();
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, Password()));
    for (const Values& row : rows) {
      std::vector<rt::FieldValue> values;
      for (std::size_t k = 0; k < row.size(); ++k) values.emplace_back(rt::FieldRef(fields[k].name), row[k]);
      ASSERT_TRUE(table.AppendBlank() && table.Write(values)) << rt::TableLastError();
    }
  }
  // The goods items as the goods editor's 保存 adds them (AddGoodsItem gives each its tcb.edb row
  // with the empty rates), then their rates as the rates window's 保存 stores them: written into its
  // scratch copy of tcb.edb (WriteRatesToScratch) and replacing every record (ReplaceAllGoodsRates).
  void AddRates(const std::vector<RateRow>& rows) {
    {
      tarvin::GoodsModule goods(context);
      testing_support::EnterGoodsWithWarehouse(goods, warehouse_made_);
      for (const RateRow& r : rows) AddRateGoods(goods, r);
    }
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<tarvin::GoodsRateRow> rates;
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Tcb(), Password()));
      for (bool more = table.First(); more; more = table.Next()) {
        const std::string code = table.ReadText("商品编号");
        rates.push_back({table.ReadText("提成比例"), table.ReadLogical("方式")});
        for (const RateRow& r : rows)
          if (r.code == code) rates.back() = {r.rates, r.per_cell};
      }
    }
    const std::string scratch = folder.File("lsk\\lszk.edb");
    ASSERT_TRUE(rt::CopyTableFiles(Tcb(), scratch));
    ASSERT_TRUE(tarvin::WriteRatesToScratch(scratch, Password(), rates)) << rt::TableLastError();
    ASSERT_TRUE(tarvin::ReplaceAllGoodsRates(Tcb(), scratch, Password())) << rt::TableLastError();
  }
  // A tcb.edb row in a shape the goods editor never stores (an older build's or a damaged record),
  // appended as given.
  void AddOlderRateRow(const std::vector<rt::Value>& fields) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Tcb(), Password()));
    ASSERT_TRUE(table.Append(fields));
  }
  // Regions 10001… as the region window's 添加 adds them (each with an empty rate in every list).
  void MakeRegions(int count) {
    MakeTable(folder.File("khk\\fqsz.edb"), tarvin::SalesRegionFields(), {});
    const tarvin::CustomerModule parties(context);
    for (int i = 1; i <= count; ++i) {
      ASSERT_EQ(tarvin::RegionAdd(parties, std::to_string(10000 + i), "区域" + std::to_string(i)),
                tarvin::RegionOutcome::kDone);
    }
  }
  // Categories in tree order, title and level (1 for the top), the records as the category editor
  // saves its tree: each with the first free code among its siblings (StoreCategoryRows).
  void MakeCategories(const std::vector<std::pair<std::string, int>>& items) {
    MakeTable(folder.File("spk\\spxl.edb"), {}, {});
    std::vector<testing_support::StoredCategory> categories;
    for (const auto& [title, level] : items) categories.push_back({title, level, {}});
    testing_support::StoreCategoryRows(folder.File("spk\\spxl.edb"), Password(), categories);
  }
  // Customer levels as the level window's 保存 stores them, each with whether a sale to it takes an
  // attachment (可否附加 "可" or "否"), at full price and without credit.
  void SaveLevels(const std::vector<std::pair<std::string, std::string>>& levels) {
    MakeTable(folder.File("khk\\khjb.edb"), {}, {});
    if (!rt::FileExists(folder.File("khk\\khsz.edb"))) MakeTable(folder.File("khk\\khsz.edb"), {}, {});
    tarvin::LevelRows rows;
    for (const auto& [name, attachment] : levels)
      rows.push_back({name, "否", "否", "1", "否", "0", attachment, "0", "否", "", ""});
    ASSERT_TRUE(tarvin::LevelSave(tarvin::CustomerModule(context), rows));
  }
  // A customer of that level, numbered in the order added, as the customer window's 添加 adds it.
  void AddCustomer(const std::string& name, const std::string& level) {
    // Its detail account goes into the accounting unit's chart, as in every shop's folder.
    const std::string details = rt::JoinPath(context.accounting_folder, "slkm.edb");
    if (!rt::FileExists(details)) {
      rt::CreateFolder(context.accounting_folder);
      MakeTable(details, tarvin::DetailAccountFields(), {});
    }
    namespace cf = tarvin::customer_field;
    tarvin::CustomerTexts texts{};
    texts[cf::k单位编号 - 1] = "K" + std::to_string(++customers_added_);
    texts[cf::k单位名称 - 1] = name;
    texts[cf::k级别 - 1] = level;
    const tarvin::CustomerResult added =
        tarvin::CustomerAdd(tarvin::CustomerModule(context), texts, {"1", "否"});
    ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone)
        << tarvin::MessageOf(added, tarvin::CustomerOperation::kAdd).text;
  }
  int customers_added_ = 0;

  // The goods module entered as the goods windows are, with the one warehouse their entry asks for.
  bool warehouse_made_ = false;
  // The item as the goods editor adds it: a matrix item's heads as its tree stores them (表头 the
  // row titles and the column positions, 内容 each cell's title), 数量 ticked.
  static void AddRateGoods(tarvin::GoodsModule& goods, const RateRow& r) {
    tarvin::GoodsEntry entry{
        .category = r.category, .code = r.code, .name = r.name, .units = "件", .header = "&"};
    tarvin::RangeTicks ticks{};
    tarvin::CellFieldPlan plan{.plain = r.heads.empty()};
    if (!r.heads.empty()) {
      const std::vector<std::string> halves = rt::Split(r.heads, "&");
      ASSERT_EQ(halves.size(), 2u) << r.code << ": the editor's tree gives every row its cells";
      const std::vector<std::string> columns = rt::Split(halves[1], "!");
      const std::vector<std::string> listed = rt::Split(r.cells, "&");
      tarvin::HeadNodes nodes;
      const std::vector<std::string> row_titles = rt::Split(halves[0], "!");
      for (std::size_t i = 0; i < row_titles.size(); ++i) {
        nodes.push_back({row_titles[i], 1, static_cast<int>(i) + 1});
        std::vector<std::string> cells = r.cells.empty() ? columns : rt::Split(listed.at(i), "!");
        // A cell the row lacks after its last one is no head of the tree.
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        for (std::size_t j = 0; j < cells.size(); ++j)
          nodes.push_back({cells[j], 2, static_cast<int>(j) + 1});
      }
      ASSERT_FALSE(tarvin::UntitledHeadEndsARow(nodes))
          << r.code << ": the editor refuses an untitled last head";
      std::vector<std::string> positions;
      for (std::size_t c = 1; c <= columns.size(); ++c) positions.push_back(std::to_string(c));
      const tarvin::HeadTexts texts = tarvin::BuildHeadContentText(nodes, positions);
      entry.header = texts.row_items + "&" + texts.column_items;
      entry.content = texts.content;
      ticks[0] = true;
      plan.blank = tarvin::EmptyMatrixLike(texts.content);
    }
    plan.ticks = ticks;
    entry.flags = tarvin::BuildExtensionFlags(ticks, 1, false, false);
    const tarvin::GoodsWriteResult added = tarvin::AddGoodsItem(goods, entry, plan);
    ASSERT_EQ(added.outcome, tarvin::GoodsWriteOutcome::kDone) << r.code << ": " << added.table_error;
  }

  // Employees 00, 01… saved as the record editor's 保存 saves a card.
  void MakeRoster(const std::vector<std::string>& names) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    commission_writers::AddEmployees(module, names);
  }

  TableTexts Texts(const std::string& path) const {
    return testing_support::ReadTableTexts(path, Password());
  }
  // One field of every record.
  std::vector<std::string> Column(const std::string& path, const std::string& field) const {
    std::vector<std::string> texts;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, Password()));
    for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
    return texts;
  }

  // Runs `action` and gives the text and icon of the one box it shows (empty, -1 for none).
  template <typename Action>
  std::pair<std::string, int> Box(Action action) {
    std::optional<rt::ModalLoop> box;
    script.Expect(rt::ModalKind::kMessageLoop, [&](const rt::ModalLoop& l) -> std::optional<int> {
      box = l;
      return rt::kAnswerOk;
    });
    action();
    EXPECT_EQ(script.Pending(), 0);
    return box ? std::pair{box->text, box->icon} : std::pair{std::string(), -1};
  }
  // A failed write's one box: the table that could not be written ("无法写入 tck\\tcb.edb…", or read),
  // then `word`, with the error icon.
  static ::testing::AssertionResult SaysTableAnd(const std::pair<std::string, int>& box,
                                                 const std::string& word) {
    const bool named = box.first.starts_with("无法写入 ") || box.first.starts_with("无法读取 ");
    if (named && box.first.ends_with("，" + word) && box.second == rt::kBoxCritical)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "box: " << box.first << " (" << box.second << ")";
  }
  // Runs `action`, which must show no box.
  template <typename Action>
  void NoBox(Action action) {
    const std::size_t seen = script.Seen().size();
    action();
    EXPECT_EQ(script.Seen().size(), seen);
  }

  testing_support::TempFolder folder;
  tarvin::SharedContext context;
  tarvin::CommissionModule module{context};
  rt::test::ModalScript script{[](const std::string& what) { ADD_FAILURE() << what; }};
};

}  // namespace commission_test
