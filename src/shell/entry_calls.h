#pragma once
// The shell's side of each sub-application's entry: hands the entry routine the SharedContext
// values it receives, in its argument order, with the constants of the call. A password an entry
// receives as text is deciphered from the KeyList just before the call and dropped when the call
// returns; entries that decipher for themselves get the enciphered item with the KeyText. The
// supplier, document-entry and finance-document folders are made from the program folder on the
// spot. Rights tests are the caller's.
#include "accounting/chart/accounting_entry.h"
#include "admin/admin_entry.h"
#include "commission/commission_entry.h"
#include "core/shared_context.h"
#include "documents/documents_entry.h"
#include "finance_docs/finance_docs_entry.h"
#include "goods/goods_entry.h"
#include "parties/parties_entry.h"
#include "payroll/payroll_entry.h"
#include "personnel/personnel_entry.h"
#include "statistics/statistics_entry.h"

namespace tarvin {

void CallGoodsModuleEntry(const SharedContext& context, GoodsModule& goods, int type, int kind);

// Sales offer the types "1/2/3/4" and the discount as the right 修改折扣 allows; purchase "5/6/7"
// and stock "8/9/10/11/12" always allow discounts.
void CallOpenBusinessDocuments(const SharedContext& context, DocumentsModule& documents, DocumentMode mode);

// The dialog receives the context's own axis captions (horizontal first); the caller reads them
// from tzrb.ini again afterwards.
void CallOpenDocumentSettings(SharedContext& context, DocumentsModule& documents);

// Customers get the operator's rights 积分设置, 储值卡充值 and 级别设置 as flags; suppliers and
// other receivables get three zeros.
void CallOpenCustomerModule(const SharedContext& context, CustomerModule& customers, PartyKind kind);

void CallOpenAccountingModule(const SharedContext& context, AccountingModule& accounting,
                              AccountingFunction command);

// Always in business mode.
void CallOpenFinanceDocuments(const SharedContext& context, FinanceDocumentsModule& finance);

void CallOpenStatisticsModule(const SharedContext& context, StatisticsModule& statistics, int type, int kind);

void CallOpenCommissionSettings(const SharedContext& context, CommissionModule& commission, int kind);

void CallOpenPersonnelRecords(const SharedContext& context, PersonnelModule& personnel);

void CallOpenPayroll(const SharedContext& context, PayrollModule& payroll);

void CallFirstRunSetup(const SharedContext& context, AdminModule& admin);

// `zip_object` is the main window's ZIP object; type 1 at start-up, 2 at shut-down.
void CallAutoBackup(const SharedContext& context, AdminModule& admin, rt::ZipArchive* zip_object, int type);

void CallOpenBackupWindow(const SharedContext& context, AdminModule& admin);

// The rights window writes the group's names and flags back into the context's RightsList.
void CallOpenRightsWindow(SharedContext& context, AdminModule& admin);

}  // namespace tarvin
