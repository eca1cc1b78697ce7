/*
 * Gathers the subsystems' declarations into registries that the caller passes in: tables, holders
 * of keys, and the options that settings windows save. The routines here only call each
 * subsystem's own registration, so what a table or option looks like is decided there.
 * ProgramFieldsCheck is the exception: it fills a registry of its own from the same table list and
 * builds the check from it.
 */
#include "shell/program_tables.h"

#include "accounting/chart/accounting_tables.h"
#include "accounting/ledgers/auxiliary_reports_window.h"
#include "accounting/ledgers/multi_column_ledger_window.h"
#include "accounting/ledgers/opening_balances_window.h"
#include "accounting/ledgers/opening_records.h"
#include "accounting/reports/windows/report_centre_window.h"
#include "accounting/vouchers/account_summary_window.h"
#include "accounting/vouchers/voucher_changes.h"
#include "admin/operator_groups.h"
#include "commission/commission_tables.h"
#include "commission/settings/scheme_window.h"
#include "core/operator_table.h"
#include "core/reconciliation.h"
#include "documents/drafts.h"
#include "documents/posting/stored_document.h"
#include "documents/settings/document_settings.h"
#include "finance_docs/finance_tables.h"
#include "goods/goods_tables.h"
#include "goods/windows/goods_navigator.h"
#include "parties/customer_hub_window.h"
#include "parties/party_tables.h"
#include "parties/points_window.h"
#include "payroll/account_set_window.h"
#include "payroll/payroll_tables.h"
#include "personnel/personnel_tables.h"
#include "personnel/roster_window.h"
#include "personnel/setting_windows/window_size_dialog.h"
#include "statistics/handover/handover_ledgers.h"
#include "statistics/report_window.h"
#include "stock/stock_sheet_window.h"
#include "stock/warehouse_changes.h"

namespace tarvin {

void RegisterProgramTables(TableSchemaRegistry& registry) {
  // Each subsystem that ships tables in the template data set adds its routine here, in
  // subsystem order.
  RegisterGoodsTables(registry);
  // Documents add their tables through two routines, this one and the year documents' below; both
  // are needed for the full set.
  RegisterDocumentTables(registry);
  RegisterYearDocumentTables(registry);
  RegisterFinanceTables(registry);
  RegisterReconciliationTables(registry);
  RegisterPartyTables(registry);
  RegisterAccountingTables(registry);
  RegisterPersonnelTables(registry);
  RegisterPayrollTables(registry);
  RegisterCommissionTables(registry);
  RegisterOperatorTables(registry);
}

std::unique_ptr<DeclaredFieldsCheck> ProgramFieldsCheck(std::string_view program_folder,
                                                        std::function<rt::ScopedSecret()> password) {
  // This registry ends with the call, so the check has to take what it needs from it while it is
  // being constructed.
  TableSchemaRegistry registry;
  RegisterProgramTables(registry);
  // The password travels as a function that is moved along and not called here, so this routine
  // never holds the secret itself.
  return std::make_unique<DeclaredFieldsCheck>(std::string(program_folder), registry, std::move(password));
}

void RegisterProgramKeyHolders(KeyHolderRegistry& registry) {
  // A subsystem whose tables hold a key adds its routine here; a new holder or path it declares is
  // reached by every rename and delete, and swept, with no other list to edit.
  RegisterOperatorKeyHolders(registry);
  RegisterReconciliationKeyHolders(registry);
  RegisterGoodsKeyHolders(registry);
  // The lists do not mirror each other: stock and admin have a routine here but none in
  // RegisterProgramTables, so a subsystem added to one list still has to be considered for the
  // other.
  RegisterStockKeyHolders(registry);
  RegisterDocumentKeyHolders(registry);
  RegisterPartyKeyHolders(registry);
  RegisterAccountingKeyHolders(registry);
  RegisterAdminKeyHolders(registry);
  RegisterPersonnelKeyHolders(registry);
  RegisterCommissionKeyHolders(registry);
  RegisterFinanceKeyHolders(registry);
  RegisterPayrollKeyHolders(registry);
  // The routines that do the ways forward the holders' refusals name, where the windows do them.
  RegisterOpeningWaysForward(registry);
  RegisterVoucherWaysForward(registry);
  RegisterHandoverWaysForward(registry);
}

// Settings come from whole subsystems and from single windows, many of them for printing only. A
// window that starts to save options needs its own line here, as nothing registers it by way of
// its tables or keys.
void RegisterProgramSettingsOptions(SettingsOptionRegistry& registry) {
  RegisterDocumentSettingsOptions(registry);
  RegisterDocPreferencesOptions(registry);
  RegisterCommissionSettingsOptions(registry);
  RegisterPartyPrintOptions(registry);
  RegisterWindowSizeOptions(registry);
  RegisterPointsSettingsOptions(registry);
  RegisterGoodsNavigatorPrintOptions(registry);
  RegisterPayrollSettingsOptions(registry);
  RegisterStatisticsPrintOptions(registry);
  RegisterRosterPrintOptions(registry);
  RegisterStockSheetPrintOptions(registry);
  RegisterAuxiliaryReportsPrintOptions(registry);
  RegisterMultiColumnPrintOptions(registry);
  RegisterOpeningBalancesPrintOptions(registry);
  RegisterReportCentrePrintOptions(registry);
  RegisterAccountSummaryPrintOptions(registry);
}

}  // namespace tarvin
