// An archive's tables must be the tables they are named for: a restore or an import refuses one
// with a table of another layout (fields in other places, each unit's and each year's tables
// included) or whose newest year lacks one of its tables, and changes nothing; layouts that vary
// between shops (warehouse columns, the roster's own fields) and older years restore whole.
#include "admin/core_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/chart/accounting_tables.h"
#include "admin/data_folders.h"
#include "admin/data_replacement.h"
#include "admin/whole_data.h"
#include "core/key_settings.h"
#include "core/settings_file.h"
#include "core/year_letters.h"
#include "goods/goods_record.h"
#include "personnel/roster_scheme.h"
#include "real_install_fixture.h"
#include "runtime/archive/zip_archive.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/clock.h"
#include "runtime/text/gbk.h"

namespace {

using admin_test::Installation;

// The table at `path` made anew with `fields`, its records carried over field by field (by name).
void RebuildTable(const std::string& path, const std::vector<rt::FieldDesc>& fields,
                  std::string_view password) {
  rt::Tables().CloseAll();
  const std::string old = path.substr(0, path.size() - 4) + "~old.edb";
  ASSERT_TRUE(rt::RenamePath(path, old)) << path;
  if (rt::FileExists(rt::MemoCompanionPath(path)))
    ASSERT_TRUE(rt::RenamePath(rt::MemoCompanionPath(path), rt::MemoCompanionPath(old)));
  ASSERT_TRUE(rt::CreateTable(path, fields)) << path;
  rt::TableFile table;
  ASSERT_TRUE(table.Open(path, ""));
  ASSERT_TRUE(table.ChangePassword(password));
  ASSERT_TRUE(table.AppendFrom(old, password)) << path;
  table.Close();
  rt::Tables().CloseAll();
  rt::RemoveFile(old);
  rt::RemoveFile(rt::MemoCompanionPath(old));
}

// The fields with the two at `a` and `b` in each other's places.
std::vector<rt::FieldDesc> Swapped(std::vector<rt::FieldDesc> fields, std::size_t a, std::size_t b) {
  std::swap(fields[a], fields[b]);
  return fields;
}

// The goods fields with the pairs of warehouse 401 and of `more`.
std::vector<rt::FieldDesc> GoodsWithWarehouses(const std::vector<std::string>& more) {
  std::vector<rt::FieldDesc> fields = tarvin::BuildGoodsFieldList();
  std::vector<std::string> codes = {"401"};
  codes.insert(codes.end(), more.begin(), more.end());
  EXPECT_TRUE(tarvin::AddStockColumnPairs(fields, codes));
  return fields;
}

class CoreTablesTest : public admin_test::RealInstallTest {
 protected:
  // <name>.edb of the unpacked archive made anew with these fields and no records, keyed as the
  // shop's tables are.
  void MakeTable(Unpacked u, const std::string& name, const std::vector<rt::FieldDesc>& fields) const {
    const std::string path = u.File(name + ".edb");
    ASSERT_TRUE(rt::CreateTable(path, fields)) << name;
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, "")) << name;
    ASSERT_TRUE(table.ChangePassword(tarvin::TablePassword(shop.context).View())) << name;
  }
  // Table `from` of the unpacked archive put in place of `to`, memo companion included; kept at
  // `from` too unless moved.
  static void PutTable(Unpacked u, const std::string& from, const std::string& to, bool move) {
    for (const char* extension : {".edb", ".edt"}) {
      const std::string source = u.File(from + extension);
      const std::string target = u.File(to + extension);
      rt::RemoveFile(target);
      if (!rt::FileExists(source)) continue;
      ASSERT_TRUE(move ? rt::RenamePath(source, target) : rt::CopyFileReplace(source, target)) << from;
    }
  }
  void Rebuild(const std::string& path, const std::vector<rt::FieldDesc>& fields) const {
    RebuildTable(path, fields, Password());
  }
  std::string Password() const { return std::string(tarvin::TablePassword(shop.context).View()); }
  // Every record of the listed folders below `root`, read with the shop's keys.
  Installation::DataState StateBelow(const std::string& root, const std::vector<std::string>& folders) const {
    const rt::ScopedSecret settings = tarvin::SettingsPassword(shop.context);
    return testing_support::ReadDataSetState(root, folders, {Password(), std::string(settings.View())});
  }
  std::vector<rt::FieldDesc> FieldsOf(const std::string& path) const {
    rt::TableFile table;
    EXPECT_TRUE(table.Open(shop.File(path), tarvin::TablePassword(shop.context).View())) << path;
    return table.Fields();
  }
  const std::string year = tarvin::YearLetters(rt::Today().Year());
  const std::string last_year = tarvin::YearLetters(rt::Today().Year() - 1);
};

bool SameFields(const std::vector<rt::FieldDesc>& a, const std::vector<rt::FieldDesc>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].name != b[k].name || a[k].type != b[k].type) return false;
  return true;
}

TEST_F(CoreTablesTest, AnArchiveWithAnotherTableUnderATablesNameIsRefusedByRestoreAndImport) {
  using rt::FieldType;
  std::vector<rt::FieldDesc> short_code = tarvin::BuildGoodsFieldList();
  for (rt::FieldDesc& field : short_code)
    if (field.name == "商品编号") field.length = 10;
  const std::vector<CraftedArchive> cases = {
      {"the goods table is the sales regions' table",
       [](Unpacked u) { PutTable(u, "khk\\fqsz", "spk\\spkc", false); },
       "spk 数据表 spkc.edb 与本机的不符：缺少字段“分类”"},
      {"the goods table has one field",
       [this](Unpacked u) {
         MakeTable(u, "spk\\spkc", {{"商品编号", FieldType::Text, 20}});
       },
       "spk 数据表 spkc.edb 与本机的不符：缺少字段“分类”"},
      {"a goods code of 10 bytes", [&](Unpacked u) { MakeTable(u, "spk\\spkc", short_code); },
       "spk 数据表 spkc.edb 与本机的不符：字段“商品编号”的长度不符"},
      {"a region number as text",
       [this](Unpacked u) {
         MakeTable(u, "khk\\fqsz", {{"区域编号", FieldType::Text, 8}, {"区域名称", FieldType::Text, 30}});
       },
       "khk 数据表 fqsz.edb 与本机的不符：字段“区域编号”的类型不符"},
      {"the operators' table has one field",
       [this](Unpacked u) {
         MakeTable(u, "tzrb\\pswd", {{"一", FieldType::Text, 20}});
       },
       "tzrb 数据表 pswd.edb 与本机的不符：缺少字段"},
      {"a voucher table with its amounts in each other's places",
       [this](Unpacked u) {
         const std::vector<rt::FieldDesc> fields = tarvin::VoucherLineFields();
         const auto at = [&](const char* name) {
           return static_cast<std::size_t>(
               std::find_if(fields.begin(), fields.end(),
                            [&](const rt::FieldDesc& f) { return f.name == name; }) -
               fields.begin());
         };
         Rebuild(u.File("hsk\\pz.edb"), Swapped(fields, at("借方金额"), at("贷方金额")));
       },
       "hsk 数据表 pz.edb 与本机的不符：字段“借方金额”的位置不符"},
      {"this year's lines are headers",
       [this](Unpacked u) { PutTable(u, "xsk\\" + year + "spltt", "xsk\\" + year + "spltw", false); },
       "xsk 数据表 " + year + "spltw.edb 与本机的不符：缺少字段"},
      {"this year's lines missing, last year's there",
       [this](Unpacked u) { PutTable(u, "xsk\\" + year + "spltw", "xsk\\" + last_year + "spltw", true); },
       "xsk 缺少数据表 " + year + "spltw.edb"},
  };
  {
    SCOPED_TRACE("restore");
    ExpectEachRefused(cases, Through::kRestore);
  }
  {
    SCOPED_TRACE("import");
    ExpectEachRefused(cases, Through::kImport);
  }
}

// What shops vary is no other table: a goods table with a second warehouse's columns, a roster of
// another scheme (a default field dropped, another renamed, a clause added), and last year's
// tables beside this year's.
TEST_F(CoreTablesTest, LayoutsThatShopsVaryRestoreAndImport) {
  std::vector<rt::FieldDesc> goods = tarvin::BuildGoodsFieldList();
  ASSERT_TRUE(tarvin::AddStockColumnPairs(goods, {"401", "402"}));
  tarvin::RosterFieldScheme scheme = tarvin::DefaultRosterScheme();
  ASSERT_GE(scheme.fields.size(), 2u);
  scheme.fields.erase(scheme.fields.begin());
  scheme.fields.front().name = "籍贯地";
  scheme.clauses.push_back({"保密条款", ""});
  const std::vector<rt::FieldDesc> roster = tarvin::RosterFields(scheme);
  for (const Through through : {Through::kRestore, Through::kImport}) {
    SCOPED_TRACE(through == Through::kRestore ? "restore" : "import");
    const std::string archive = SoundArchive(through);
    Craft(archive, [&](Unpacked u) {
      MakeTable(u, "spk\\spkc", goods);
      MakeTable(u, "rsk\\hmc", roster);
      for (const char* name : {"spltt", "spltw"})
        PutTable(u, "xsk\\" + year + name, "xsk\\" + last_year + name, false);
    });
    TakeArchive(through, archive);
    EXPECT_EQ(texts.back(), through == Through::kRestore ? "恢复成功" : "导入成功");
    EXPECT_TRUE(SameFields(FieldsOf("spk\\spkc.edb"), goods));
    EXPECT_TRUE(SameFields(FieldsOf("rsk\\hmc.edb"), roster));
    EXPECT_TRUE(rt::FileExists(shop.File("xsk\\" + last_year + "spltw.edb")));
  }
}

// A goods table with fewer warehouses' columns than the shop's now (an archive made before the
// shop added one) or more (another shop's) is the goods table: it restores and imports, and every
// record of every folder taken in is the archive's.
TEST_F(CoreTablesTest, WarehouseColumnsMissingOrExtraRestoreAndImportEveryRecord) {
  for (const Through through : {Through::kRestore, Through::kImport}) {
    const bool restore = through == Through::kRestore;
    const std::vector<std::string> folders =
        restore ? std::vector<std::string>(std::begin(tarvin::kManualBackupFolders),
                                           std::end(tarvin::kManualBackupFolders))
                : std::vector<std::string>(std::begin(tarvin::kTransferredFolders),
                                           std::end(tarvin::kTransferredFolders));
    for (const bool extra : {false, true}) {
      const std::string round = std::to_string(restore * 2 + extra);
      SCOPED_TRACE(std::string(restore ? "restore, " : "import, ") + (extra ? "extra" : "missing"));
      Rebuild(shop.File("spk\\spkc.edb"), GoodsWithWarehouses({}));
      Work(shop, "800" + round);
      const std::string archive = SoundArchive(through);
      Installation::DataState expected = shop.State(folders);
      if (extra) {
        Craft(archive, [&](Unpacked u) {
          Rebuild(u.File("spk\\spkc.edb"), GoodsWithWarehouses({"402", "403"}));
          expected = StateBelow(u.path(), folders);
        });
      }
      Rebuild(shop.File("spk\\spkc.edb"), GoodsWithWarehouses({"405"}));
      Work(shop, "900" + round);
      TakeArchive(through, archive);
      EXPECT_EQ(texts.back(), restore ? "恢复成功" : "导入成功");
      EXPECT_EQ(testing_support::DataSetDifferences(expected, shop.State(folders)),
                std::vector<std::string>{});
      EXPECT_TRUE(SameFields(
          FieldsOf("spk\\spkc.edb"),
          GoodsWithWarehouses(extra ? std::vector<std::string>{"402", "403"} : std::vector<std::string>{})));
    }
  }
}

// A column the shop adds through the windows has a type they give it: a warehouse's pair is Memo, a
// multi-column account's detail Double, a roster field a text, date or memo. One of another type
// would be read as that type everywhere, so restore and import refuse it, naming the field.
TEST_F(CoreTablesTest, ShopColumnsOfATypeNoWindowMakesAreRefusedByRestoreAndImport) {
  std::vector<rt::FieldDesc> goods = GoodsWithWarehouses({"402"});
  goods[goods.size() - 2].type = rt::FieldType::Text;
  goods[goods.size() - 2].length = 20;
  std::vector<rt::FieldDesc> details = tarvin::AllocationLineFields({"办公费"});
  details.back().type = rt::FieldType::Text;
  details.back().length = 20;
  // The roster's own fields are texts, dates or memos: its field editor makes no figure.
  const tarvin::RosterFieldScheme scheme = tarvin::DefaultRosterScheme();
  ASSERT_FALSE(scheme.fields.empty());
  std::vector<rt::FieldDesc> roster = tarvin::RosterFields(scheme);
  ASSERT_EQ(roster[2].name, scheme.fields.front().name);
  roster[2].type = rt::FieldType::Double;
  roster[2].length = 8;
  const std::vector<CraftedArchive> cases = {
      {"a warehouse's stock column as text", [&](Unpacked u) { MakeTable(u, "spk\\spkc", goods); },
       "spk 数据表 spkc.edb 与本机的不符：字段“" + goods[goods.size() - 2].name + "”的类型不符"},
      {"a detail column of 管理费用 as text", [&](Unpacked u) { MakeTable(u, "hsk\\管理费用fzpz", details); },
       "hsk 数据表 管理费用fzpz.edb 与本机的不符：字段“办公费”的类型不符"},
      {"one of the roster's own fields as a figure", [&](Unpacked u) { MakeTable(u, "rsk\\hmc", roster); },
       "rsk 数据表 hmc.edb 与本机的不符：字段“" + roster[2].name + "”的类型不符"},
  };
  for (const Through through : {Through::kRestore, Through::kImport}) {
    SCOPED_TRACE(through == Through::kRestore ? "restore" : "import");
    ExpectEachRefused(cases, through);
  }
}

// A goods table must hold the pair of every warehouse its warehouse table lists: in place, every
// window refuses one that lacks a pair. So restore and import ask each table they would move in
// what its open will ask there, with the warehouse table it will stand beside. The shape: the
// goods table of before warehouse 402 beside the warehouse table that lists 402, as a run killed
// between a warehouse's record and the goods table's rebuild (or a table copied back by hand, here
// the rebuild's own copy spkcbk.edb) leaves it. Refused naming the table and the pair; nothing is
// replaced, and the goods table in place still opens. A warehouse added after the archive is no
// such case: the archive's warehouse table lacks it too (ShopLayoutRestoreTest).
TEST_F(CoreTablesTest, AGoodsTableLackingAListedWarehousesPairIsRefusedByRestoreAndImport) {
  AddWarehouse("401");
  AddWarehouse("402");
  const std::vector<CraftedArchive> cases = {
      {"the goods table of before warehouse 402",
       [](Unpacked u) { PutTable(u, "spk\\spkcbk", "spk\\spkc", false); },
       "压缩文件中的 spk\\spkc.edb 无法使用：缺少字段“K402数量”"},
  };
  for (const Through through : {Through::kRestore, Through::kImport}) {
    SCOPED_TRACE(through == Through::kRestore ? "restore" : "import");
    ExpectEachRefused(cases, through);
    rt::Tables().CloseAll();
    rt::TableFile goods;
    EXPECT_TRUE(goods.Open(shop.File("spk\\spkc.edb"), Password())) << rt::GbkToUtf8(rt::TableLastError());
  }
}

// A shop with two accounting units (mode 21): 1001 made by first run, 1002 beside it and listed.
class UnitTablesTest : public CoreTablesTest {
 protected:
  UnitTablesTest() { operating_mode = 21; }
  void SetUp() override {
    CoreTablesTest::SetUp();
    ASSERT_TRUE(rt::IsDirectoryPath(shop.File("hsk\\1001")));
    ASSERT_TRUE(tarvin::CopyFolderTree(shop.File("hsk\\1001"), shop.File("hsk\\1002")));
    shop.AddRecord("tzrb\\hsdw.edb", {{"单位代码", "1002"}, {"单位名称", "分店"}});
    // Last year's documents too, so older years are swept as well.
    for (const char* name : {"spltt", "spltw"})
      ASSERT_TRUE(rt::CopyTableFiles(shop.File("xsk\\" + year + name + ".edb"),
                                     shop.File("xsk\\" + last_year + name + ".edb")));
  }
};

// Every table of every folder the restore replaces, each unit's and each year's, found by walking
// the unpacked archive: with two of its fields in each other's places (two of one type where it
// has them, as a debit and a credit) it is refused, naming its folder, its table and the field.
// The roster is left out: its fields are the owner's design and count by name.
TEST_F(UnitTablesTest, EveryTableOfEveryFolderWithTwoFieldsInEachOthersPlacesIsRefused) {
  const std::string archive = SoundArchive(Through::kRestore);
  tarvin::DataReplacement replacement(shop.Folder());
  ASSERT_TRUE(replacement.Begin());
  rt::ZipArchive zip;
  ASSERT_TRUE(zip.ExtractTo(archive, replacement.Staging())) << zip.LastError();
  std::string error;
  ASSERT_TRUE(tarvin::CheckTableLayouts(shop.context, replacement, &error)) << error;
  const std::string& staging = replacement.Staging();
  std::vector<std::string> swept, wrong;
  for (const std::string& path : tarvin::TablesBelow(staging)) {
    const std::string relative = path.substr(staging.size() + 1);
    if (relative == "rsk\\hmc.edb") continue;
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, Password())) << relative;
    const std::vector<rt::FieldDesc> fields = table.Fields();
    table.Close();
    if (fields.size() < 2) continue;
    std::size_t a = 0, b = 1;
    for (std::size_t i = 0; i < fields.size() && b == 1; ++i)
      for (std::size_t j = i + 1; j < fields.size(); ++j)
        if (fields[i].type == fields[j].type) {
          a = i;
          b = j;
          break;
        }
    Rebuild(path, Swapped(fields, a, b));
    const std::string said = "压缩文件中的 " + rt::FolderPart(relative) + " 数据表 " +
                             rt::FileNamePart(relative) + " 与本机的不符：字段“" + fields[a].name +
                             "”的位置不符";
    if (tarvin::CheckTableLayouts(shop.context, replacement, &error) || error.rfind(said, 0) != 0)
      wrong.push_back(relative + ": " + error);
    error.clear();
    Rebuild(path, fields);
    swept.push_back(relative);
  }
  EXPECT_EQ(wrong, std::vector<std::string>{});
  for (const std::string& expected :
       std::vector<std::string>{"hsk\\pz.edb", "hsk\\1001\\pz.edb", "hsk\\1002\\pz.edb",
                                "xsk\\" + last_year + "spltw.edb", "tzrb\\pswd.edb", "spk\\spkc.edb"})
    EXPECT_NE(std::find(swept.begin(), swept.end(), expected), swept.end()) << expected;
}

// A unit's table that is another table, or the unit's vouchers with debit and credit in each
// other's places, is refused by restore and import, and the data stays as it was.
TEST_F(UnitTablesTest, ASecondUnitsTablesAreCheckedByRestoreAndImport) {
  const std::vector<rt::FieldDesc> vouchers = tarvin::VoucherLineFields();
  const auto at = [&](const char* name) {
    return static_cast<std::size_t>(std::find_if(vouchers.begin(), vouchers.end(),
                                                 [&](const rt::FieldDesc& f) { return f.name == name; }) -
                                    vouchers.begin());
  };
  const std::vector<CraftedArchive> cases = {
      {"the second unit's vouchers are the sales regions",
       [](Unpacked u) { PutTable(u, "khk\\fqsz", "hsk\\1002\\pz", false); },
       "hsk\\1002 数据表 pz.edb 与本机的不符：缺少字段"},
      {"the second unit's vouchers with debit and credit swapped",
       [&](Unpacked u) {
         Rebuild(u.File("hsk\\1002\\pz.edb"), Swapped(vouchers, at("借方金额"), at("贷方金额")));
       },
       "hsk\\1002 数据表 pz.edb 与本机的不符：字段“借方金额”的位置不符"},
  };
  {
    SCOPED_TRACE("restore");
    ExpectEachRefused(cases, Through::kRestore);
  }
  {
    SCOPED_TRACE("import");
    ExpectEachRefused(cases, Through::kImport);
  }
}

// An archive that lacks a table the shop has in any folder (a unit's vouchers or chart, an older
// year's lines) would restore a unit or a year that has lost part of itself: restore and import
// refuse it, naming folder and table, and the data stays as it was.
TEST_F(UnitTablesTest, AnArchiveLackingAUnitsOrAnOlderYearsTableIsRefusedByRestoreAndImport) {
  const auto without = [](std::string table) {
    return [table](Unpacked u) {
      ASSERT_TRUE(rt::RemoveFile(u.File(table + ".edb"))) << table;
      rt::RemoveFile(u.File(table + ".edt"));
    };
  };
  const std::vector<CraftedArchive> cases = {
      {"the second unit without its vouchers", without("hsk\\1002\\pz"), "hsk\\1002 缺少数据表 pz.edb"},
      {"the first unit without its chart", without("hsk\\1001\\zzkm"), "hsk\\1001 缺少数据表 zzkm.edb"},
      {"last year's documents without their lines", without("xsk\\" + last_year + "spltw"),
       "xsk 缺少数据表 " + last_year + "spltw.edb"},
      {"last year's lines without their documents", without("xsk\\" + last_year + "spltt"),
       "xsk 缺少数据表 " + last_year + "spltt.edb"},
  };
  {
    SCOPED_TRACE("restore");
    ExpectEachRefused(cases, Through::kRestore);
  }
  {
    SCOPED_TRACE("import");
    ExpectEachRefused(cases, Through::kImport);
  }
}

}  // namespace
