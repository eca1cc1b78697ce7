#include "shell/program_tables.h"

#include "accounting/chart/accounting_tables.h"
#include "commission/commission_tables.h"
#include "core/reconciliation.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "finance_docs/finance_tables.h"
#include "goods/goods_tables.h"
#include "parties/party_tables.h"
#include "payroll/payroll_tables.h"
#include "personnel/personnel_tables.h"

namespace tarvin {

void RegisterProgramTables(TableSchemaRegistry& registry) {
  // Each subsystem that ships tables in the template data set adds its routine here, in
  // subsystem order.
  RegisterGoodsTables(registry);
  RegisterDocumentTables(registry);
  RegisterYearDocumentTables(registry);
  RegisterFinanceTables(registry);
  RegisterReconciliationTables(registry);
  RegisterPartyTables(registry);
  RegisterAccountingTables(registry);
  RegisterPersonnelTables(registry);
  RegisterPayrollTables(registry);
  RegisterCommissionTables(registry);
}

}  // namespace tarvin
