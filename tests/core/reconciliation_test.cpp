/*
 * Checks the reconciliation ledgers as real table files: that the declared tables are made, that a
 * row lands in its fields in order, and that a ledger made without an index gets one. Tables are
 * registered first, then MakeMissingTables creates them in a temporary folder, and rows go in
 * through AppendReconciliationRecord on an opened table.
 */
#include "core/reconciliation.h"

#include <gtest/gtest.h>

#include "runtime/files/files.h"
#include "runtime/table/table_keys.h"
#include "support/temp_folder.h"

namespace {

TEST(ReconciliationTest, ARowGoesIntoTheLedgerInFieldOrderAndTheFourLedgersAreDeclared) {
  testing_support::TempFolder folder;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterReconciliationTables(registry);
  ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), ""));
  for (const char* ledger : {"spdzd", "gjdzd", "cjdzd", "cxdzd"})
    EXPECT_TRUE(rt::FileExists(tarvin::ReconciliationLedgerPath(folder.path(), ledger))) << ledger;
  rt::TableFile ledger;
  ASSERT_TRUE(ledger.Open(tarvin::ReconciliationLedgerPath(folder.path(), tarvin::kIncomingLedger), ""));
  tarvin::ReconciliationRecord row;
  row.日期 = rt::DateTime::FromParts(2024, 3, 7);
  row.单据编号 = "CZ8000012437t1";
  row.单位名称 = "李明";
  row.收款人 = "张会计";
  row.应收金额 = row.现收金额 = 50;
  ASSERT_TRUE(tarvin::AppendReconciliationRecord(ledger, row));
  std::vector<std::string> texts;
  for (int f = 1; f <= ledger.FieldCount(); ++f) texts.push_back(ledger.ReadText(f));
  // Eleven texts in field order. The row sets the first six; the amounts left alone read back as
  // "0" and the last field as "假".
  EXPECT_EQ(texts, (std::vector<std::string>{rt::DateTime::FromParts(2024, 3, 7).ToText(), "CZ8000012437t1",
                                             "李明", "张会计", "50", "50", "0", "0", "0", "0", "假"}));
}

// A new document's number is looked for in every takings ledger and handover archive: each is
// indexed by document number (and cashier), those of an older data set too, once they are opened.
TEST(ReconciliationTest, EveryLedgerOfAnOlderDataSetIsIndexedByDocumentNumberWhenOpened) {
  testing_support::TempFolder folder;
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterReconciliationTables(registry);
  {
    // With no indexed keys set, the ledgers are made as an older data set has them. The call hands
    // back the former keys, which are restored before a ledger is opened.
    const std::vector<rt::IndexedKey> keys = rt::SetIndexedKeys({});
    ASSERT_TRUE(tarvin::MakeMissingTables(registry, folder.path(), ""));
    rt::SetIndexedKeys(keys);
  }
  // Looks in the raw bytes of the file for the statement that made the index. c2 and c4 are the
  // second and fourth fields, 单据编号 and 收款人.
  const auto indexed = [](const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(rt::ReadFileBytes(path, bytes));
    return bytes.find("CREATE INDEX ix_c2_c4 ON") != std::string::npos;
  };
  for (const char* name : {"spdzd", "gjdzd", "cjdzd", "cxdzd"}) {
    SCOPED_TRACE(name);
    const std::string path = tarvin::ReconciliationLedgerPath(folder.path(), name);
    // Without this check a ledger indexed from the start would pass the test too.
    ASSERT_FALSE(indexed(path));
    rt::TableFile ledger;
    ASSERT_TRUE(ledger.Open(path, ""));
    tarvin::ReconciliationRecord row;
    row.单据编号 = "PF251231t1";
    row.收款人 = "张会计";
    ASSERT_TRUE(tarvin::AppendReconciliationRecord(ledger, row));
    EXPECT_EQ(ledger.Count(rt::TableFilter().Equals("单据编号", "PF251231t1")), 1);
    EXPECT_EQ(ledger.Count(rt::TableFilter().Equals("单据编号", "PF251231t2")), 0);
    // Closed first, so that the file is read with no handle of this test still open on it.
    ledger.Close();
    EXPECT_TRUE(indexed(path));
  }
}

}  // namespace
