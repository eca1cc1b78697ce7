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
#include "core/settings_file.h"
#include "personnel/roster_rebuild.h"
#include "personnel/roster_scheme.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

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

  // The books' folders: hsk, or in the modes 2x each unit's.
  std::vector<std::string> Books() const {
    if (operating_mode != 21) return {"hsk"};
    std::vector<std::string> units;
    for (const std::string& unit : rt::ListFolders(shop.File("hsk"))) units.push_back("hsk\\" + unit);
    return units;
  }

  // The accounts of the books' chart whose 属性 makes them multi-column.
  std::vector<std::string> MultiColumnAccounts(const std::string& books) const {
    std::vector<std::string> accounts;
    rt::TableFile chart;
    EXPECT_TRUE(chart.Open(shop.File(books + "\\zzkm.edb"), Password()));
    for (bool more = chart.First(); more; more = chart.Next())
      if (chart.ReadInt("属性") == tarvin::kMultiColumnAccount)
        accounts.push_back(chart.ReadText("总账科目"));
    return accounts;
  }

  // 按钮3 of the books' account with these details: its structure anew, as logged in to them.
  void BuildStructure(const std::string& books, const std::string& account,
                      const std::vector<std::string>& details) {
    const std::string logged_in = shop.context.accounting_folder;
    shop.context.accounting_folder = shop.File(books);
    {
      tarvin::AccountingModule accounting(shop.context);
      const tarvin::ChartOutcome outcome = tarvin::BuildMultiColumnStructure(accounting, account, details);
      EXPECT_TRUE(outcome.done) << books << " " << account << ": " << outcome.error;
    }
    shop.context.accounting_folder = logged_in;
    rt::Tables().CloseAll();
  }

  // Every multi-column account of every book with one more detail.
  void AddDetailToEachMultiColumnAccount(const std::string& detail) {
    const std::size_t fixed = tarvin::AllocationLineFields({}).size();
    for (const std::string& books : Books()) {
      const std::vector<std::string> accounts = MultiColumnAccounts(books);
      EXPECT_GE(accounts.size(), 2u) << books << ": 管理费用 and 营业外收入";
      for (const std::string& account : accounts) {
        std::vector<std::string> details;
        const std::vector<rt::FieldDesc> fields = FieldsOf(books + "\\" + account + "fzpzmb.edb");
        for (std::size_t k = fixed; k < fields.size(); ++k) details.push_back(fields[k].name);
        details.push_back(detail);
        BuildStructure(books, account, details);
        EXPECT_EQ(FieldsOf(books + "\\" + account + "fzpz.edb").size(), fixed + details.size())
            << books << " " << account;
      }
    }
  }

  // Before any archive the shop makes 营业外收入 multi-column in every book (营业成本 has 三栏 details,
  // which 创建 refuses beside 多栏 ones) and sets up its first
  // warehouse; after it, it makes every layout change a window allows, and the archive comes back.
  void TakeItsArchiveAfterEveryLayoutChange();

  // The roster with one more field of the owner's, as the field designer saves it.
  void AddRosterField(const std::string& name) {
    const tarvin::RosterRebuildPaths paths = {shop.File("rsk\\hmc.edb"), shop.File("lsk\\lsrssjk.edb"),
                                              shop.File("rsk\\zovo.ini"), shop.Folder()};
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

void ShopLayoutRestoreTest::TakeItsArchiveAfterEveryLayoutChange() {
  for (const std::string& books : Books()) BuildStructure(books, "营业外收入", {"罚款", "捐赠"});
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

TEST_F(ShopLayoutRestoreTest, ABackupRestoresAndImportsAfterEveryLayoutChangeAWindowAllows) {
  TakeItsArchiveAfterEveryLayoutChange();
}

// A shop with two listed accounting units (mode 21), each with its own multi-column accounts.
class UnitShopLayoutRestoreTest : public ShopLayoutRestoreTest {
 protected:
  UnitShopLayoutRestoreTest() { operating_mode = 21; }
  void SetUp() override {
    ShopLayoutRestoreTest::SetUp();
    ASSERT_TRUE(tarvin::CopyFolderTree(shop.File("hsk\\1001"), shop.File("hsk\\1002")));
    shop.AddRecord("tzrb\\hsdw.edb", {{"单位代码", "1002"}, {"单位名称", "分店"}});
  }
};

TEST_F(UnitShopLayoutRestoreTest, ABackupRestoresAndImportsAfterEveryLayoutChangeInEveryUnit) {
  ASSERT_EQ(Books(), (std::vector<std::string>{"hsk\\1001", "hsk\\1002"}));
  TakeItsArchiveAfterEveryLayoutChange();
}

}  // namespace
