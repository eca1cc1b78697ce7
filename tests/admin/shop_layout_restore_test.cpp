// A shop goes back to its own backup or export whatever layout its windows let it give its tables
// after it: a detail added to each multi-column account, a warehouse added, a roster field added.
// Restore and import take the archive, and every record of every folder is the archive's again.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_entry.h"
#include "accounting/chart/accounting_tables.h"
#include "accounting/chart/multi_column_structure.h"
#include "admin/data_folders.h"
#include "core/key_settings.h"
#include "goods/goods_entry.h"
#include "personnel/roster_rebuild.h"
#include "personnel/roster_scheme.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "stock/warehouse_changes.h"

namespace {

using admin_test::Installation;

class ShopLayoutRestoreTest : public admin_test::RealInstallTest {
 protected:
  std::string Password() const { return std::string(tarvin::TablePassword(shop.context).View()); }

  std::vector<rt::FieldDesc> FieldsOf(const std::string& path) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(shop.File(path), Password())) << path;
    return table.Fields();
  }

  // The chart's accounts whose 属性 makes them multi-column.
  std::vector<std::string> MultiColumnAccounts() const {
    std::vector<std::string> accounts;
    rt::TableFile chart;
    EXPECT_TRUE(chart.Open(shop.File("hsk\\zzkm.edb"), Password()));
    for (bool more = chart.First(); more; more = chart.Next())
      if (chart.ReadNumber("属性") == tarvin::kMultiColumnAccount)
        accounts.push_back(chart.ReadText("总账科目"));
    return accounts;
  }

  // 按钮3 of every multi-column account with one more detail: its structure anew.
  void AddDetailToEachMultiColumnAccount(const std::string& detail) {
    const std::size_t fixed = tarvin::AllocationLineFields({}).size();
    tarvin::AccountingModule accounting(shop.context);
    const std::vector<std::string> accounts = MultiColumnAccounts();
    ASSERT_GE(accounts.size(), 2u) << "管理费用 and 营业成本";
    for (const std::string& account : accounts) {
      std::vector<std::string> details;
      const std::vector<rt::FieldDesc> fields = FieldsOf("hsk\\" + account + "fzpzmb.edb");
      for (std::size_t k = fixed; k < fields.size(); ++k) details.push_back(fields[k].name);
      details.push_back(detail);
      const tarvin::ChartOutcome outcome = tarvin::BuildMultiColumnStructure(accounting, account, details);
      ASSERT_TRUE(outcome.done) << account << ": " << outcome.error;
      EXPECT_EQ(FieldsOf("hsk\\" + account + "fzpz.edb").size(), fixed + details.size()) << account;
    }
    rt::Tables().CloseAll();
  }

  // A warehouse added as 仓库设置 adds it: the goods table gets its pair.
  void AddWarehouse(const std::string& code) {
    {
      tarvin::GoodsModule goods(shop.context);
      // First run makes no warehouse: the goods entry says so until the shop adds 401.
      if (code == "401") ExpectBox();
      goods.GoodsModuleEntry(99, 0);
      ASSERT_EQ(tarvin::AddWarehouse(goods, code, "新仓" + code, "").outcome,
                tarvin::WarehouseOutcome::kAdded);
    }
    rt::Tables().CloseAll();
    const std::vector<rt::FieldDesc> fields = FieldsOf("spk\\spkc.edb");
    EXPECT_EQ(fields.back().name, "K" + code + "金额");
  }

  // The roster with one more field of the owner's, as the field designer saves it.
  void AddRosterField(const std::string& name) {
    const tarvin::RosterRebuildPaths paths = {shop.File("rsk\\hmc.edb"), shop.File("lsk\\lsrssjk.edb"),
                                              shop.File("rsk\\zovo.ini")};
    tarvin::RosterFieldScheme scheme = tarvin::ReadRosterScheme(paths.settings);
    scheme.fields.push_back({name, false, "30", name});
    std::string columns, error;
    ASSERT_TRUE(tarvin::RebuildRosterTable(paths, scheme, Password(), columns, error)) << error;
    rt::Tables().CloseAll();
    const std::vector<rt::FieldDesc> fields = FieldsOf("rsk\\hmc.edb");
    EXPECT_NE(
        std::find_if(fields.begin(), fields.end(), [&](const rt::FieldDesc& f) { return f.name == name; }),
        fields.end());
  }
};

TEST_F(ShopLayoutRestoreTest, ABackupRestoresAndImportsAfterEveryLayoutChangeAWindowAllows) {
  {
    // Before any archive the shop makes 营业成本 multi-column too and sets up its first warehouse.
    tarvin::AccountingModule accounting(shop.context);
    ASSERT_TRUE(tarvin::BuildMultiColumnStructure(accounting, "营业成本", {"积分", "免单"}).done);
    rt::Tables().CloseAll();
  }
  AddWarehouse("401");
  for (const Through through : {Through::kRestore, Through::kImport}) {
    const bool restore = through == Through::kRestore;
    SCOPED_TRACE(restore ? "restore" : "import");
    const std::vector<std::string> folders =
        restore ? std::vector<std::string>(std::begin(tarvin::kManualBackupFolders),
                                           std::end(tarvin::kManualBackupFolders))
                : std::vector<std::string>(std::begin(tarvin::kTransferredFolders),
                                           std::end(tarvin::kTransferredFolders));
    const std::string archive = SoundArchive(through);
    const Installation::DataState expected = shop.State(folders);
    AddDetailToEachMultiColumnAccount("运费");
    AddWarehouse("402");
    AddRosterField("紧急联系人");
    Work(shop, restore ? "7001" : "7002");
    TakeArchive(through, archive);
    EXPECT_EQ(texts.back(), restore ? "恢复成功" : "导入成功");
    EXPECT_EQ(testing_support::DataSetDifferences(expected, shop.State(folders)), std::vector<std::string>{});
  }
}

}  // namespace
