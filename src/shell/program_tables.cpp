#include "shell/program_tables.h"

#include "accounting/chart/accounting_tables.h"
#include "payroll/payroll_tables.h"
#include "personnel/personnel_tables.h"

namespace tarvin {

void RegisterProgramTables(TableSchemaRegistry& registry) {
  RegisterAccountingTables(registry);
  RegisterPersonnelTables(registry);
  RegisterPayrollTables(registry);
}

}  // namespace tarvin
