#include "core/reconciliation.h"

#include "core/data_directory.h"
#include "runtime/files/files.h"

namespace tarvin {

using rt::FieldType;

const std::vector<rt::FieldDesc>& ReconciliationFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime, 8},   {"单据编号", FieldType::Text, 40},
      {"单位名称", FieldType::Text, 50},  {"收款人", FieldType::Text, 20},
      {"应收金额", FieldType::Double, 8}, {"现收金额", FieldType::Double, 8},
      {"挂账金额", FieldType::Double, 8}, {"卡抵金额", FieldType::Double, 8},
      {"分抵金额", FieldType::Double, 8}, {"赠送金额", FieldType::Double, 8},
      {"收款", FieldType::Logical, 1},
  };
  return fields;
}

std::string ReconciliationLedgerPath(std::string_view program_folder, std::string_view ledger) {
  return rt::JoinPath(AreaFolder(program_folder, area::kReconciliation), std::string(ledger) + ".edb");
}

bool AppendReconciliationRecord(rt::TableFile& ledger, const ReconciliationRecord& record) {
  return ledger.Append({record.日期, record.单据编号, record.单位名称, record.收款人, record.应收金额,
                        record.现收金额, record.挂账金额, record.卡抵金额, record.分抵金额, record.赠送金额,
                        record.收款});
}

void RegisterReconciliationTables(TableSchemaRegistry& registry) {
  for (std::string_view ledger :
       {kIncomingLedger, kOutgoingLedger, kIncomingArchiveLedger, kOutgoingArchiveLedger}) {
    registry.Register(
        {std::string(area::kReconciliation) + "\\" + std::string(ledger), ReconciliationFields(), {}});
  }
}

}  // namespace tarvin
