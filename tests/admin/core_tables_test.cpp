// An archive's tables must be the tables they are named for: a restore or an import refuses one whose
// first-run or newest-year tables have another layout, or whose newest year lacks one of its
// tables, and changes nothing; layouts that vary between shops (warehouse columns, the roster's
// own fields) and older years restore.
#include "admin/core_tables.h"

#include <gtest/gtest.h>

#include "core/key_settings.h"
#include "core/year_letters.h"
#include "goods/goods_record.h"
#include "personnel/roster_scheme.h"
#include "real_install_fixture.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"

namespace {

using admin_test::Installation;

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
       "spk 数据表 spkc.edb 与本机的不符：缺少字段 分类"},
      {"the goods table has one field",
       [this](Unpacked u) {
         MakeTable(u, "spk\\spkc", {{"商品编号", FieldType::Text, 20}});
       },
       "spk 数据表 spkc.edb 与本机的不符：缺少字段 分类"},
      {"a goods code of 10 bytes", [&](Unpacked u) { MakeTable(u, "spk\\spkc", short_code); },
       "spk 数据表 spkc.edb 与本机的不符：字段 商品编号 的长度不符"},
      {"a region number as text",
       [this](Unpacked u) {
         MakeTable(u, "khk\\fqsz", {{"区域编号", FieldType::Text, 8}, {"区域名称", FieldType::Text, 30}});
       },
       "khk 数据表 fqsz.edb 与本机的不符：字段 区域编号 的类型不符"},
      {"the operators' table has one field",
       [this](Unpacked u) {
         MakeTable(u, "tzrb\\pswd", {{"一", FieldType::Text, 20}});
       },
       "tzrb 数据表 pswd.edb 与本机的不符：缺少字段"},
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

}  // namespace
