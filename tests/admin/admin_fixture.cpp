/*
 * Builds on disk the program folder that the data-tool tests run against, and reads its tables and
 * files back for their checks. The constructor prepares the shared context first, since the table
 * password that MakeTemplates and Open pass on is taken from it. MakeTemplates gathers the table
 * declarations, adds sample records and has the tables created below ys; Records then reads a
 * table back as text through Open. FilesBelow needs no context and works on a plain folder path.
 */
#include "admin_fixture.h"

#include "accounting/chart/accounting_tables.h"
#include "commission/commission_tables.h"
#include "core/operator_table.h"
#include "core/reconciliation.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "payroll/payroll_tables.h"
#include "personnel/personnel_tables.h"
#include "runtime/files/files.h"

namespace admin_test {

DataFolder::DataFolder() {
  EXPECT_TRUE(tarvin::SetUpSharedContext(context, folder.path()));
  tarvin::RegisterOperatorKeyHolders(context.key_holders);
  tarvin::RegisterReconciliationKeyHolders(context.key_holders);
  EXPECT_TRUE(rt::CopyFileReplace(rt::JoinPath(testing_support::AssetsFolder(), "cspz.ini"),
                                  folder.File("cspz.ini")));
}

void DataFolder::MakeTemplates(
    const std::vector<std::pair<std::string, std::vector<std::vector<rt::Value>>>>& extra) {
  tarvin::TableSchemaRegistry declared;
  tarvin::RegisterAccountingTables(declared);
  tarvin::RegisterPersonnelTables(declared);
  tarvin::RegisterPayrollTables(declared);
  // The goods parameter tree the operator groups are made from, in the tree-table layout.
  declared.Register({"spk\\flsz", tarvin::DepartmentNodeFields(), {}});
  // The tables the demo data fills.
  tarvin::RegisterGoodsTables(declared);
  tarvin::RegisterPartyTables(declared);
  tarvin::RegisterCommissionTables(declared);
  tarvin::TableSchemaRegistry registry;
  for (tarvin::TableSchema schema : declared.Tables()) {
    // The path must equal the declared one exactly: records given for a path that no schema has
    // are dropped without a message.
    for (const auto& [path, records] : extra)
      if (path == schema.path) schema.records.insert(schema.records.end(), records.begin(), records.end());
    registry.Register(std::move(schema));
  }
  // The folders are made before the tables that go into them. A failed ASSERT leaves only this
  // function, so the calling test runs on unless it checks for the failure.
  for (const char* name : {"dzk", "gzk", "rsk", "hsk", "tck", "spk", "khk", "gyk", "xsk", "cwk"})
    ASSERT_TRUE(rt::CreateFolder(folder.File("ys\\" + std::string(name))));
  std::string error;
  ASSERT_TRUE(
      tarvin::MakeMissingTables(registry, folder.File("ys"), tarvin::TablePassword(context).View(), &error))
      << error;
}

namespace {

// `below` is empty at the top, which keeps a leading backslash off the results; one level down,
// "hsk" and "pz.edb" give "hsk\pz.edb". A folder without files leaves no trace in the list.
void CollectFilesBelow(const std::string& base, const std::string& below, std::vector<std::string>& files) {
  const std::string here = below.empty() ? base : base + "\\" + below;
  for (const std::string& file : rt::ListFiles(here))
    files.push_back(below.empty() ? file : below + "\\" + file);
  for (const std::string& sub : rt::ListFolders(here))
    CollectFilesBelow(base, below.empty() ? sub : below + "\\" + sub, files);
}

}  // namespace

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  CollectFilesBelow(folder, "", files);
  return files;
}

bool DataFolder::Open(rt::TableFile& table, const std::string& path) {
  return table.Open(folder.File(path), tarvin::TablePassword(context).View());
}

std::vector<std::vector<std::string>> DataFolder::Records(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  rt::TableFile table;
  // A table that cannot be opened gives the same empty result as one without records.
  if (!Open(table, path)) return rows;
  for (bool more = table.First(); more; more = table.Next()) {
    std::vector<std::string> row;
    // Fields are numbered from 1, so the last one is FieldCount() itself.
    for (int field = 1; field <= table.FieldCount(); ++field) row.push_back(table.ReadText(field));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace admin_test
