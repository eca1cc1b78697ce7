#pragma once
// A program folder with the goods tables as the template data set ships them, a shared context
// pointing at it, the goods module, and a script that answers the boxes a test expects. Header
// only, so the stock tests use it too.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "goods/goods_entry.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "runtime/cipher/cipher.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/win/testing/win_testing.h"
#include "stock/warehouse_changes.h"
#include "support/stored_categories.h"
#include "support/stored_goods.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace goods_test {

using FieldTexts = std::vector<std::pair<std::string, std::string>>;
// Field names, then one row of texts per record.
using TableTexts = testing_support::TableTexts;

class GoodsFixture : public ::testing::Test {
 protected:
  // Plain tables unless a test keys them (keying costs a key derivation per process).
  explicit GoodsFixture(bool keyed = false) {
    if (keyed) {
      context.key_text = "test-key";
      context.key_list[tarvin::kTablePasswordItem] = rt::EncipherData("表密码", context.key_text);
    }
    tarvin::SetFolderValues(context, folder.path());
    // A warehouse's name is a detail of 存货 in the books: the books' holders are declared too.
    tarvin::RegisterGoodsKeyHolders(context.key_holders);
    tarvin::RegisterAccountingKeyHolders(context.key_holders);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterGoodsTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
  }

  std::string Password() const { return std::string(tarvin::TablePassword(context).View()); }
  std::string Goods() const { return rt::JoinPath(context.goods_folder, "spkc.edb"); }
  std::string Warehouses() const { return rt::JoinPath(context.goods_folder, "cksz.edb"); }

  // Warehouses added as the warehouse window adds them (AddWarehouse: the record, and the goods
  // table rebuilt with its stock pair), each kept by `keeper`; goods come after them.
  void AddWarehouses(const std::vector<std::pair<int, const char*>>& warehouses,
                     const std::string& keeper = "保管员") {
    ASSERT_EQ(Texts(Goods()).size(), 1u) << "warehouses come before goods";
    // The module as the warehouse window enters it: its box about a shop without warehouses
    // answered the first time.
    tarvin::GoodsModule goods(context);
    {
      rt::test::ModalScript setup{[](const std::string& what) { ADD_FAILURE() << what; }};
      if (Texts(Warehouses()).size() == 1) setup.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      goods.GoodsModuleEntry(99, 0);
    }
    for (const auto& [code, name] : warehouses) {
      const tarvin::WarehouseChangeResult added =
          tarvin::AddWarehouse(goods, std::to_string(code), name, keeper);
      ASSERT_EQ(added.outcome, tarvin::WarehouseOutcome::kAdded)
          << name << ": " << tarvin::MessageOf(added).text;
    }
  }

  // A category node after those added before, its title, level and code among its siblings: the
  // tree saved as the category editor saves it (StoreCategoryRows).
  // A test that emptied the table starts the tree again.
  void AddCategory(const std::string& title, int level, int code) {
    const std::string path = rt::JoinPath(context.goods_folder, "spxl.edb");
    {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(path, Password()));
      if (table.RecordCount() == 0) categories_.clear();
    }
    categories_.push_back({title, level, std::to_string(code)});
    testing_support::StoreCategoryRows(path, Password(), categories_);
  }
  // A category record appended by hand: only for a damaged tree no editor saves (levels that form
  // no tree), which the test names where it calls this.
  void AddCraftedCategory(const std::string& title, int level, int code) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(rt::JoinPath(context.goods_folder, "spxl.edb"), Password()));
    ASSERT_TRUE(table.Append({title, 0, 0, 0, 0, level, code}));
  }

  // The writer's own goods entry makes the working tables (lsk) anew, which one entry does only
  // when no other holds them open: a fixture whose module has entered lets go of its tables here.
  virtual void ReleaseWorkingTables() {}

  // A goods record with these fields (by name) as the goods windows store it: the goods editor's
  // 保存, then the stock sheet's or the kit window's for its named cell texts (StoreGoodsFields).
  // A damaged or older record no window writes is written by hand by the test that needs it.
  void AddGoods(const FieldTexts& fields) {
    ReleaseWorkingTables();
    tarvin::GoodsModule goods(context);
    {
      rt::test::ModalScript setup{[](const std::string& what) { ADD_FAILURE() << what; }};
      if (Texts(Warehouses()).size() == 1) setup.Answer(rt::ModalKind::kMessageLoop, rt::kAnswerOk);
      goods.GoodsModuleEntry(99, 0);
    }
    testing_support::StoreGoodsFields(goods, fields);
  }

  // A goods record written by hand, field by field, the others blank: only for a record no window
  // writes that a test stands for (a damaged or older table, hostile texts a reader must survive),
  // which the test names where it calls this.
  void AddCraftedGoods(const FieldTexts& fields) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Goods(), Password()));
    ASSERT_TRUE(table.AppendBlank());
    std::vector<rt::FieldValue> values;
    for (const auto& [name, text] : fields) values.emplace_back(rt::FieldRef(name), rt::Value(text));
    ASSERT_TRUE(table.Write(values)) << rt::TableLastError();
  }

  // Kits as stock_test::TwoKits gives them: the plain one through the writers, the matrix one by
  // hand (no editor writes a matrix kit).
  template <typename Kits>
  void AddKits(const Kits& kits) {
    AddGoods(kits[0]);
    AddCraftedGoods(kits[1]);
  }

  void MakeRegions(int count) {
    const std::string path = rt::JoinPath(context.customer_folder, "fqsz.edb");
    rt::CreateFolder(context.customer_folder);
    ASSERT_TRUE(
        tarvin::CreateGoodsTable(path, Password(), {{"区域编号", rt::FieldType::Text}, {"区域名称"}}));
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, Password()));
    for (int i = 1; i <= count; ++i)
      ASSERT_TRUE(table.Append({std::to_string(i), "区域" + std::to_string(i)}));
  }

  // Every field name and every record's texts: what "the table stayed as it was" compares.
  TableTexts Texts(const std::string& path) const {
    return testing_support::ReadTableTexts(path, Password());
  }

  std::string FieldOf(const std::string& path, int record, const std::string& field) const {
    return testing_support::ReadFieldText(path, Password(), record, field);
  }
  // A field of the first record of a table with this 商品编号; "(none)" when no record has it.
  std::string FieldOfCode(const std::string& path, const std::string& code, const std::string& field) const {
    const TableTexts texts = Texts(path);
    std::size_t code_field = 0, wanted = 0;
    for (std::size_t f = 0; f < texts[0].size(); ++f) {
      if (texts[0][f] == "商品编号") code_field = f;
      if (texts[0][f] == field) wanted = f;
    }
    for (std::size_t r = 1; r < texts.size(); ++r)
      if (texts[r][code_field] == code) return texts[r][wanted];
    return "(none)";
  }

  testing_support::TempProgramFolder folder;
  tarvin::SharedContext context;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};

 private:
  std::vector<testing_support::StoredCategory> categories_;
};

// The texts of the message boxes a script saw, in order.
inline std::vector<std::string> BoxTexts(const rt::test::ModalScript& script) {
  std::vector<std::string> texts;
  for (const rt::ModalLoop& loop : script.Seen()) texts.push_back(loop.text);
  return texts;
}

}  // namespace goods_test
