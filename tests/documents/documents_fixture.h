#pragma once
// A program folder with the tables the document window reads, laid out as the shop's data set
// holds them (customers, levels, points rule, regions, suppliers, warehouses, commission tables,
// drafts), a shared context pointing at it, and a script that answers the boxes a test expects.
// Customers, levels, regions and suppliers are stored by their windows' own routines. Tables are
// plain (an empty table password) unless a test keys them.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "accounting/chart/accounting_tables.h"
#include "core/data_directory.h"
#include "core/reconciliation.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "core/table_schema.h"
#include "documents/drafts.h"
#include "goods/goods_tables.h"
#include "parties/customer_levels.h"
#include "parties/customer_records.h"
#include "parties/party_records.h"
#include "parties/party_tables.h"
#include "parties/sales_regions.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/table/table_change.h"
#include "runtime/text/number_text.h"
#include "runtime/win/testing/win_testing.h"
#include "support/stored_documents.h"
#include "support/temp_folder.h"

namespace documents_test {

using rt::FieldType;
using Record = std::vector<rt::Value>;

// A customer's texts in field order: code, name, level, region and the quick code; the others as
// a shop's (the 上次单据号 a sale left, a card number and balance, points, an amount owed).
using CustomerRecord = std::vector<std::string>;
inline CustomerRecord Customer(const std::string& code, const std::string& name, const std::string& level,
                               const std::string& region, const std::string& quick, double points = 0,
                               double balance = 0) {
  // Each customer holds a card of her own: K and the number's last three digits (800001: K001).
  const std::string card = "K" + code.substr(code.size() > 3 ? code.size() - 3 : 0);
  return {code,         name,          "联系人", level,
          "PF250301t3", card,          "地址",   rt::NumberToText(points),
          "88.5",       "13800000000", region,   rt::NumberToText(balance),
          "",           quick,         "0.9"};
}

// A level's texts as the level window's grid holds them (no discount: an empty cell).
using LevelRecord = std::vector<std::string>;
inline LevelRecord Level(const std::string& name, std::optional<double> discount, double ratio,
                         const std::string& points) {
  return {name,   "否",         "可",        discount ? rt::NumberToText(*discount) : std::string(),
          "可",   "5000",       "可",        rt::NumberToText(ratio),
          points, "2025-01-01", "2025-12-31"};
}

// An executed document as the window hands it to posting: its date, number, party and warehouse,
// one plain line (1 × A001 at 50), and the type its number's code names (a number typed by hand:
// 商品批发).
inline tarvin::PostingDocument Executed(rt::DateTime date, std::string number, std::string party = {},
                                        std::string warehouse = {}) {
  tarvin::PostingDocument d;
  const int type = tarvin::DocTypeNumberOf(tarvin::BuildDocTypeTable(), 2, number.substr(0, 2));
  d.type = type != 0 ? type : tarvin::doc_type::kWholesale;
  d.mode = d.type <= 4   ? tarvin::DocumentMode::kSales
           : d.type <= 7 ? tarvin::DocumentMode::kPurchase
                         : tarvin::DocumentMode::kStock;
  d.date = date;
  d.number = std::move(number);
  d.party = std::move(party);
  d.warehouse = std::move(warehouse);
  d.discount = "1";
  d.lines = {testing_support::PlainDocLine("A001", "衬衫", 1, 50)};
  return d;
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

  // The year's tables beside `year_headers` (<area>\<letters>spltt.edb) holding just these executed
  // documents, stored as posting stores them (StoreExecutedDocuments).
  static void StoreYear(const std::string& year_headers, std::vector<tarvin::PostingDocument> documents) {
    const std::string area = rt::FolderPart(year_headers);
    const std::string name = rt::FileNamePart(year_headers);
    const std::string letters = name.substr(0, name.size() - std::string_view("spltt.edb").size());
    ASSERT_EQ(rt::JoinPath(area, letters + "spltt.edb"), year_headers);
    std::string error;
    ASSERT_TRUE(tarvin::EnsureYearDocumentTables(area, letters, "", &error)) << error;
    for (const char* table_name : {"spltt.edb", "spltw.edb"}) {
      rt::TableFile table;
      ASSERT_TRUE(table.Open(rt::JoinPath(area, letters + table_name), "") && table.RemoveAll())
          << rt::TableLastError();
    }
    testing_support::StoreExecutedDocuments(area, letters, "", std::move(documents));
  }

  // The party tables of the data set, the books' detail accounts their routines add to, and the
  // commission table a region's add keeps in step.
  void MakePartyTables() {
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterPartyTables(registry);
    tarvin::RegisterAccountingTables(registry);
    registry.Register({"tck\\tcb", tarvin::CommissionRateFields(), {}});
    std::string error;
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), "", &error)) << error;
  }
  // Customers as the customer editor adds them, each with the terms its level shows (a level no
  // record bears was listed when the customer was added and dropped since: its discount, no credit).
  void MakeCustomers(const std::vector<CustomerRecord>& records) {
    MakePartyTables();
    const tarvin::CustomerModule parties(context);
    for (const CustomerRecord& record : records) {
      tarvin::CustomerTexts texts{};
      std::copy(record.begin(), record.end(), texts.begin());
      namespace cf = tarvin::customer_field;
      tarvin::CustomerLevelTerms terms{texts[cf::k折扣 - 1], "否"};
      if (const std::optional<LevelRecord> level = StoredLevel(texts[cf::k级别 - 1]))
        terms = {(*level)[3], (*level)[4]};
      if (terms.credit != "可" || texts[cf::k所属区域 - 1].empty()) terms.credit = "否";
      const tarvin::CustomerResult added = tarvin::CustomerAdd(parties, texts, terms);
      ASSERT_EQ(added.outcome, tarvin::CustomerOutcome::kDone) << texts[1];
    }
  }
  // The levels as the level window saves its grid: they replace the stored ones, and each level's
  // customers take its discount.
  void MakeLevels(const std::vector<LevelRecord>& rows) {
    MakePartyTables();
    ASSERT_TRUE(tarvin::LevelSave(tarvin::CustomerModule(context), rows));
  }
  std::optional<LevelRecord> StoredLevel(const std::string& name) const {
    rt::TableFile table;
    if (!table.Open(Levels(), "") || !table.First() || !table.Find(rt::TableFilter().Equals(1, name)))
      return std::nullopt;
    LevelRecord texts;
    for (int f = 1; f <= table.FieldCount(); ++f) texts.push_back(table.ReadText(f));
    return texts;
  }
  void MakePointsRule(double spend, double earned, double cash, double points) {
    MakeTable(rt::JoinPath(context.customer_folder, "jfsz.edb"),
              {{"消费金额", FieldType::Double},
               {"获得积分", FieldType::Double},
               {"抵扣金额", FieldType::Double},
               {"抵扣积分", FieldType::Double}},
              {{spend, earned, cash, points}});
  }
  // Regions as the region window adds them, numbered from 10001.
  void MakeRegions(const std::vector<std::string>& names) {
    MakePartyTables();
    const tarvin::CustomerModule parties(context);
    for (std::size_t i = 0; i < names.size(); ++i)
      ASSERT_EQ(tarvin::RegionAdd(parties, std::to_string(10001 + i), names[i]),
                tarvin::RegionOutcome::kDone);
  }
  // Suppliers as the supplier window adds them (texts in field order); the 上次单据号 a record
  // gives is the one posting writes after a purchase.
  void MakeSuppliers(const std::vector<std::vector<std::string>>& records) {
    MakePartyTables();
    const tarvin::CustomerModule parties(context);
    for (const std::vector<std::string>& record : records) {
      ASSERT_EQ(tarvin::PartyAdd(parties, tarvin::PartyKind::kSuppliers, record).outcome,
                tarvin::PartyOutcome::kDone)
          << record[1];
      if (record[5].empty()) continue;
      rt::TableFile table;
      ASSERT_TRUE(table.Open(Suppliers(), ""));
      ASSERT_TRUE(table.Goto(table.RecordCount()));
      ASSERT_TRUE(table.Write("上次单据号", rt::Value(record[5])));
    }
  }
  // The warehouse list in its own layout: code, name and keeper, as 仓库增减 stores them.
  void MakeWarehouses(const std::vector<Record>& records) {
    MakeTable(Warehouses(), tarvin::WarehouseFields(), records);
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
