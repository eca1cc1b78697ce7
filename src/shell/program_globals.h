#pragma once
// The one owner of the program's process-wide objects: the shell's shared context and login state,
// and the module state of every sub-application, each made with a reference to the shared context.
// Made when the program starts and released by the exit routine, both in declaration order (the
// member order below), the UI library's instances last. A module's destructor never reads the
// context, which is released before it.
#include <vector>

#include "accounting/chart/accounting_entry.h"
#include "admin/admin_entry.h"
#include "commission/commission_entry.h"
#include "core/login_state.h"
#include "core/shared_context.h"
#include "documents/documents_entry.h"
#include "finance_docs/finance_docs_entry.h"
#include "goods/goods_entry.h"
#include "parties/parties_entry.h"
#include "payroll/payroll_entry.h"
#include "personnel/personnel_entry.h"
#include "shell/global_list.h"
#include "statistics/statistics_entry.h"
#include "ui/instances/ui_instances.h"

namespace tarvin {

class ProgramGlobals {
 public:
  // Creates every global (CreateAllGlobals); the observer, when given, is told of each creation
  // and release.
  explicit ProgramGlobals(GlobalList::Observer observer = {});
  // Releases what the exit routine has not released yet.
  ~ProgramGlobals();
  ProgramGlobals(const ProgramGlobals&) = delete;
  ProgramGlobals& operator=(const ProgramGlobals&) = delete;

  // The exit routine: DestroyGlobals, then DestroyLateGlobals. Running it again does nothing.
  void DestroyAllGlobals();

  std::vector<std::string> DeclarationOrder() const { return list_.Names(); }

  // The operating mode every mode-dependent call receives: kOperatingMode unless the program was
  // started with another (StartProgram's parameter; no command-line option sets it).
  int OperatingMode() const { return operating_mode_; }
  void SetOperatingMode(int mode) { operating_mode_ = mode; }

  SharedContext& Context() { return *context_; }
  LoginModuleState& Login() { return *login_; }
  AdminModule& Admin() { return *admin_; }
  AccountingModule& Accounting() { return *accounting_; }
  GoodsModule& Goods() { return *goods_; }
  DocumentsModule& Documents() { return *documents_; }
  FinanceDocumentsModule& FinanceDocuments() { return *finance_documents_; }
  StatisticsModule& Statistics() { return *statistics_; }
  CommissionModule& Commission() { return *commission_; }
  CustomerModule& Customers() { return *customers_; }
  PersonnelModule& Personnel() { return *personnel_; }
  PayrollModule& Payroll() { return *payroll_; }
  // The UI library's instance of a sub-application.
  ui::UiInstance& UiInstance(ui::SubApplication application);

 private:
  // CreateGlobals, then CreateLateGlobals.
  void CreateAllGlobals();
  // Each walks its part of the declaration list from first to last: creation and release alike.
  void CreateGlobals() { list_.Create(GlobalPhase::kMain); }
  void CreateLateGlobals() { list_.Create(GlobalPhase::kLate); }
  void DestroyGlobals() { list_.Release(GlobalPhase::kMain); }
  void DestroyLateGlobals() { list_.Release(GlobalPhase::kLate); }

  GlobalList list_;
  int operating_mode_ = kOperatingMode;
  // The declaration list: the main window, then the sub-applications in the order the program
  // joins them.
  Global<SharedContext> context_{list_, "SharedContext"};
  Global<LoginModuleState> login_{list_, "LoginModuleState"};
  Global<AdminModule> admin_{list_, "AdminModule", context_};
  Global<AccountingModule> accounting_{list_, "AccountingModule", context_};
  Global<GoodsModule> goods_{list_, "GoodsModule", context_};
  Global<DocumentsModule> documents_{list_, "DocumentsModule", context_};
  Global<FinanceDocumentsModule> finance_documents_{list_, "FinanceDocumentsModule", context_};
  Global<StatisticsModule> statistics_{list_, "StatisticsModule", context_};
  Global<CommissionModule> commission_{list_, "CommissionModule", context_};
  Global<CustomerModule> customers_{list_, "CustomerModule", context_};
  Global<PersonnelModule> personnel_{list_, "PersonnelModule", context_};
  Global<PayrollModule> payroll_{list_, "PayrollModule", context_};
  // The UI library's instances, in the order they start.
  Global<ui::MainWindowUi> main_window_ui_{list_, "MainWindowUi"};
  Global<ui::FinanceDocumentsUi> finance_documents_ui_{list_, "FinanceDocumentsUi"};
  Global<ui::GoodsUi> goods_ui_{list_, "GoodsUi"};
  Global<ui::SystemUi> system_ui_{list_, "SystemUi"};
  Global<ui::AccountingUi> accounting_ui_{list_, "AccountingUi"};
  Global<ui::PersonnelUi> personnel_ui_{list_, "PersonnelUi"};
  Global<ui::PayrollUi> payroll_ui_{list_, "PayrollUi"};
  Global<ui::StatisticsUi> statistics_ui_{list_, "StatisticsUi"};
};

}  // namespace tarvin
