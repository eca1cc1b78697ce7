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
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "dialogs/tree_table.h"
#include "goods/goods_tables.h"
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
#include "runtime/win/testing/win_testing.h"
#include "support/stored_categories.h"
#include "support/table_texts.h"
#include "support/temp_folder.h"

namespace commission_test {

using Values = std::vector<rt::Value>;
using TableTexts = testing_support::TableTexts;

// One goods row of tcb.edb.
struct RateRow {
  std::string category, code, name, flags, header, content, rates;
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
  void AddRates(const std::vector<RateRow>& rows) {
    rt::TableFile table;
    ASSERT_TRUE(table.Open(Tcb(), Password()));
    for (const RateRow& r : rows)
      ASSERT_TRUE(
          table.Append({r.category, r.code, r.name, r.flags, r.header, r.content, r.rates, r.per_cell}));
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

  // Employees 00, 01… saved as the record editor's 保存 saves a card.
  void MakeRoster(const std::vector<std::string>& names) {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPersonnelTables(registry);
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), Password(), &error)) << error;
    for (std::size_t k = 0; k < names.size(); ++k) {
      tarvin::CardRecord card;
      card.values = {{"档案编号", "0" + std::to_string(k)}, {"姓名", names[k]}};
      ASSERT_EQ(tarvin::SaveEmployeeAsNew({folder.File("rsk\\hmc.edb")}, Password(), card, error),
                tarvin::RecordOutcome::kDone)
          << error;
    }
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
