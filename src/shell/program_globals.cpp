/*
 * Creates the program's shared objects and then joins them up: window openers and UI instances are
 * handed to the modules that use them. The joins dereference the created objects, so both creation
 * phases must come first. Release goes through the same two phases in the same order.
 */
#include "shell/program_globals.h"

#include "accounting/chart/windows/accounting_windows.h"
#include "goods/windows/goods_windows.h"
#include "personnel/setting_windows/setting_windows.h"
#include "shell/commission_statistics_openers.h"
#include "shell/program_tables.h"
#include "statistics/query_windows.h"
#include "stock/stock_windows.h"

namespace tarvin {

ProgramGlobals::ProgramGlobals(GlobalList::Observer observer) {
  // Set before anything is created, so that the observer hears of the first creation too.
  list_.SetObserver(std::move(observer));
  CreateAllGlobals();
}

ProgramGlobals::~ProgramGlobals() { DestroyAllGlobals(); }

void ProgramGlobals::CreateAllGlobals() {
  CreateGlobals();
  CreateLateGlobals();
  // Every rename and delete of a key reads what holds it from the context.
  RegisterProgramKeyHolders(context_->key_holders);
  // The goods module opens its windows through the openers of the libraries that hold them.
  RegisterGoodsWindows(*goods_, *goods_ui_);
  RegisterStockWindows(*goods_, *goods_ui_);
  RegisterAccountingWindows(*accounting_, *accounting_ui_);
  RegisterPersonnelSettingWindows(*personnel_, *personnel_ui_);
  // The module gets a plain pointer and no ownership; the UI object still belongs to its global.
  finance_documents_->SetUi(&*finance_documents_ui_);
  statistics_->SetUi(&*statistics_ui_);
  RegisterStatisticsQueryWindows(*statistics_);
  RegisterCommissionStatisticsWindows(*statistics_);
  personnel_->SetUi(&*personnel_ui_);
  payroll_->SetUi(&*payroll_ui_);
}

ui::UiInstance& ProgramGlobals::UiInstance(ui::SubApplication application) {
  using ui::SubApplication;
  switch (application) {
    case SubApplication::kMainWindow:
      return *main_window_ui_;
    case SubApplication::kFinanceDocuments:
      return *finance_documents_ui_;
    case SubApplication::kGoods:
      return *goods_ui_;
    case SubApplication::kSystem:
      return *system_ui_;
    case SubApplication::kAccounting:
      return *accounting_ui_;
    case SubApplication::kPersonnel:
      return *personnel_ui_;
    case SubApplication::kPayroll:
      return *payroll_ui_;
    // Statistics leaves the switch for the return below it, which gives the function a result on
    // every path.
    case SubApplication::kStatistics:
      break;
  }
  return *statistics_ui_;
}

void ProgramGlobals::DestroyAllGlobals() {
  DestroyGlobals();
  DestroyLateGlobals();
}

}  // namespace tarvin
