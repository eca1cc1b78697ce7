// A table that takes a stored value holds every value its source holds: every declared table's
// Text field that copies a voucher line's field (the ledgers, journals, balances and allocation
// tables of an accounting unit, and the multi-column ledger's working tables made from the same
// declaration) is at least as wide as the voucher line's field.
#include <gtest/gtest.h>

#include <string>

#include "accounting/chart/accounting_tables.h"
#include "core/table_schema.h"
#include "runtime/text/gbk.h"
#include "shell/program_tables.h"

namespace {

TEST(CopiedFieldsWidth, EveryTableThatCopiesAVoucherLineFieldIsAsWideAsTheLine) {
  tarvin::TableSchemaRegistry registry;
  tarvin::RegisterProgramTables(registry);
  std::vector<std::vector<rt::FieldDesc>> tables;
  std::vector<std::string> names;
  for (const tarvin::TableSchema& schema : registry.Tables()) {
    if (schema.path.rfind("hsk\\", 0) != 0 || schema.path == "hsk\\pz") continue;
    tables.push_back(schema.fields);
    names.push_back(schema.path);
  }
  // A structure of any details, as 科目设置 makes one for another account.
  tables.push_back(tarvin::AllocationLineFields({"运费", "包装费"}));
  names.push_back("allocation structure");
  int copies = 0;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    SCOPED_TRACE(rt::GbkToUtf8(names[t]));
    for (const rt::FieldDesc& field : tables[t]) {
      if (field.type != rt::FieldType::Text) continue;
      const std::size_t width = tarvin::VoucherTextWidth(field.name);
      if (width == 0) continue;
      ++copies;
      EXPECT_GE(static_cast<std::size_t>(field.length), width) << rt::GbkToUtf8(field.name);
    }
  }
  EXPECT_GT(copies, 10) << "the sweep found the tables";
}

}  // namespace
