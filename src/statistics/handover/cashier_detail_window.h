#pragma once
// The cashier detail window: one cashier's reconciliation records of the handover list, the
// receipts or the payments, with a 合计 row of the amount columns, and their table print. The
// shift handover (mode 1, the live ledgers) and the cashier history (mode 2, the last query's
// extracts) open it with a CashierDetailRequest; it only reads tables.
#include <string>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class StatisticsModule;

// What the opener hands the detail window.
struct CashierDetailRequest {
  std::string list_table;  // lsk\lsjbb.edb (mode 1) or lsk\lshbk.edb (mode 2)
  int mode = 1;            // 1 shift handover, 2 cashier history
  std::string cashier;
  std::string title;  // follows the cashier in the window's caption
};

class CashierDetailWindow {
 public:
  CashierDetailWindow(StatisticsModule& module, CashierDetailRequest request);
  ~CashierDetailWindow();
  CashierDetailWindow(const CashierDetailWindow&) = delete;
  CashierDetailWindow& operator=(const CashierDetailWindow&) = delete;

  // Makes the window (hidden, owned by `owner` when given) and lists every record of the cashier;
  // false when it cannot be made.
  bool Create(rt::HWND owner = 0);
  void ShowModal() { 收银明细.ShowModal(); }
  void Show() { 收银明细.Show(); }
  void BringToFront() { 收银明细.BringToFront(); }
  bool Exists() const { return 收银明细.Exists(); }
  // A new request from the opener: the lists read it from now on.
  void SetRequest(CashierDetailRequest request) { request_ = std::move(request); }

  // The three lists of the menu 查询明细.
  void ReceiptsList();  // 查询收入单
  void PaymentsList();  // 查询付款单
  void AllList();       // 查询所有单
  void Print();         // 打印

  // Fills the grid with the cashier's records of one table and the 合计 row.
  void CashDetailFill(const std::string& table_path);

  rt::Form 收银明细;
  rt::Toolbar 工具条1;
  rt::GridControl 收银明细统计表;

 private:
  void Layout();
  void SetAmountTitles(const char* due, const char* cash);
  std::string LedgerOrExtract(const char* ledger, const char* extract) const;

  StatisticsModule& module_;
  CashierDetailRequest request_;
};

}  // namespace tarvin
