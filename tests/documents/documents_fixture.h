#pragma once
// A program folder with the tables the document window reads, laid out as the shop's data set
// holds them (customers, levels, points rule, regions, suppliers, warehouses, commission tables,
// drafts), a shared context pointing at it, and a script that answers the boxes a test expects.
// Tables are plain (an empty table password) unless a test keys them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/data_directory.h"
#include "core/reconciliation.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "documents/drafts.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/win/testing/win_testing.h"
#include "support/temp_folder.h"

namespace documents_test {

using rt::FieldType;
using Record = std::vector<rt::Value>;

// khsz.edb: the 15 customer fields in their order.
inline std::vector<rt::FieldDesc> CustomerFields() {
  return {{"单位编号", FieldType::Text, 20},
          {"单位名称", FieldType::Text, 60},
          {"联系人"},
          {"级别"},
          {"上次单据号", FieldType::Text, 30},
          {"储值卡号"},
          {"单位地址", FieldType::Text, 60},
          {"积分", FieldType::Double},
          {"储值金额", FieldType::Double},
          {"联系电话"},
          {"所属区域"},
          {"挂账金额", FieldType::Double},
          {"储值密码"},
          {"快捷方式"},
          {"折扣", FieldType::Double}};
}

// A customer record: code, name, level, region and the quick code; the others as a shop's.
inline Record Customer(const std::string& code, const std::string& name, const std::string& level,
                       const std::string& region, const std::string& quick, double points = 0,
                       double balance = 0) {
  return {code, name,          "联系人", level,   "PF250301t3", "K001", "地址", points,
          88.5, "13800000000", region,   balance, "密码",       quick,  0.9};
}

// khjb.edb: the 11 level fields.
inline std::vector<rt::FieldDesc> LevelFields() {
  return {{"级别名称"},
          {"可否免单"},
          {"可否折扣"},
          {"折扣", FieldType::Double},
          {"可否挂账"},
          {"挂账额度", FieldType::Double},
          {"可否附加"},
          {"附加降比", FieldType::Double},
          {"可否积分"},
          {"积分开始", FieldType::DateTime},
          {"积分结束", FieldType::DateTime}};
}

inline Record Level(const std::string& name, const rt::Value& discount, double ratio,
                    const std::string& points) {
  return {name,
          "否",
          "可",
          discount,
          "可",
          5000.0,
          "可",
          ratio,
          points,
          rt::DateTime::FromParts(2025, 1, 1),
          rt::DateTime::FromParts(2025, 12, 31)};
}

inline std::vector<rt::FieldDesc> SupplierFields() {
  return {{"单位编号"}, {"单位名称", FieldType::Text, 60},
          {"快捷方式"}, {"联系人"},
          {"联系电话"}, {"上次单据号"},
          {"挂账金额"}, {"单位地址"},
          {"分类"}};
}

// The year header table of a document area: the fields numbering and the lists read, and the
// lines' text.
inline std::vector<rt::FieldDesc> YearHeaderFields() {
  return {{"日期", FieldType::DateTime},
          {"月", FieldType::Integer},
          {"单据号", FieldType::Text, 30},
          {"单位名", FieldType::Text, 60},
          {"仓库名"},
          {"内容", FieldType::Memo}};
}

// What a draft is written with: its date, party, whether it is an order, and its header text.
inline tarvin::DraftValues Draft(rt::DateTime date, std::string party = {}, bool order = false,
                                 std::string header = {}) {
  tarvin::DraftValues values;
  values.date = date;
  values.party = std::move(party);
  values.order = order;
  values.header = std::move(header);
  return values;
}

class DocumentsFixture : public ::testing::Test {
 protected:
  DocumentsFixture() {
    tarvin::SetFolderValues(context, folder.path());
    tarvin::RegisterReconciliationKeyHolders(context.key_holders);
    tarvin::RegisterDocumentKeyHolders(context.key_holders);
    context.operator_name = "张三";
    context.shop_name = "本店";
    context.axis_captions = {"颜色", "尺码"};
    for (const std::string& f : {context.customer_folder, context.goods_folder, context.sales_folder,
                                 context.purchase_folder, context.commission_folder, context.personnel_folder,
                                 SupplierFolder(), rt::JoinPath(folder.path(), "lsk")})
      rt::CreateFolder(f);
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterDocumentTables(registry);
    std::string error;
    EXPECT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
    // As first run makes cgk: a copy of the sales area's template.
    EXPECT_TRUE(rt::CopyTableFiles(SalesDrafts(), PurchaseDrafts()));
  }

  std::string SupplierFolder() const { return rt::JoinPath(folder.path(), "gyk"); }
  std::string Customers() const { return rt::JoinPath(context.customer_folder, "khsz.edb"); }
  std::string Levels() const { return rt::JoinPath(context.customer_folder, "khjb.edb"); }
  std::string Suppliers() const { return rt::JoinPath(SupplierFolder(), "gysz.edb"); }
  std::string Warehouses() const { return rt::JoinPath(context.goods_folder, "cksz.edb"); }
  std::string SalesDrafts() const { return rt::JoinPath(context.sales_folder, "lszdt.edb"); }
  std::string PurchaseDrafts() const { return rt::JoinPath(context.purchase_folder, "lszdt.edb"); }
  std::string Scratch() const { return rt::JoinPath(folder.path(), "lsk\\lsbh.edb"); }

  static void MakeTable(const std::string& path, const std::vector<rt::FieldDesc>& fields,
                        const std::vector<Record>& records) {
    ASSERT_TRUE(rt::CreateTable(path, fields)) << rt::TableLastError();
    rt::TableFile table;
    ASSERT_TRUE(table.Open(path, ""));
    for (const Record& record : records) ASSERT_TRUE(table.Append(record)) << rt::TableLastError();
  }

  void MakeCustomers(const std::vector<Record>& records) {
    MakeTable(Customers(), CustomerFields(), records);
  }
  void MakeLevels(const std::vector<Record>& records) { MakeTable(Levels(), LevelFields(), records); }
  void MakePointsRule(double spend, double earned, double cash, double points) {
    MakeTable(rt::JoinPath(context.customer_folder, "jfsz.edb"),
              {{"消费金额", FieldType::Double},
               {"获得积分", FieldType::Double},
               {"抵扣金额", FieldType::Double},
               {"抵扣积分", FieldType::Double}},
              {{spend, earned, cash, points}});
  }
  void MakeRegions(const std::vector<std::string>& names) {
    std::vector<Record> records;
    for (std::size_t i = 0; i < names.size(); ++i) records.push_back({static_cast<int>(10001 + i), names[i]});
    MakeTable(rt::JoinPath(context.customer_folder, "fqsz.edb"),
              {{"区域编号", FieldType::Integer}, {"区域名称"}}, records);
  }
  void MakeSuppliers(const std::vector<Record>& records) {
    MakeTable(Suppliers(), SupplierFields(), records);
  }
  void MakeWarehouses(const std::vector<Record>& records) {
    MakeTable(
        Warehouses(),
        {{"编号", FieldType::Integer}, {"仓库名称", FieldType::Text, 40}, {"仓库保管", FieldType::Text, 20}},
        records);
  }
  void MakeAssociations(const std::string& reduction, const std::vector<Record>& pairs) {
    MakeTable(rt::JoinPath(context.commission_folder, "fcbl.edb"), {{"降低"}}, {{reduction}});
    MakeTable(rt::JoinPath(context.commission_folder, "glyg.edb"), {{"附加对象名称"}, {"相关提成人"}}, pairs);
  }

  // A setting of tzrb.ini (plain, as the settings password is empty).
  void SetSetting(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(tarvin::WriteIniValue(tarvin::MainSettingsPath(folder.path()), "", section, key, value));
  }

  // Every record's texts of one field, in record order.
  static std::vector<std::string> Column(const std::string& path, const std::string& field) {
    std::vector<std::string> texts;
    rt::TableFile table;
    EXPECT_TRUE(table.Open(path, "")) << rt::TableLastError();
    for (bool more = table.First(); more; more = table.Next()) texts.push_back(table.ReadText(field));
    return texts;
  }

  testing_support::TempProgramFolder folder;
  tarvin::SharedContext context;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

}  // namespace documents_test
