#pragma once
// 收银交班: every cashier's takings not yet handed over (收银表, from the handover list of the
// live ledgers) and the handover sheet (交班表) on which one cashier hands his takings to the
// next, or an opening amount is booked. A handover is one change over the four ledgers
// (RunHandover); both cashiers confirm with their passwords unless they are the operator.
#include <string>
#include <vector>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/grid/grid_control.h"
#include "statistics/handover/cashier_detail_window.h"
#include "statistics/handover/handover_ledgers.h"

namespace tarvin {

class StatisticsModule;

inline constexpr std::string_view kHandoverPasswordTitle = "密码验证";
inline constexpr std::string_view kGiverPasswordPrompt = "请输入交班人登陆密码";
inline constexpr std::string_view kReceiverPasswordPrompt = "请输入接班人登陆密码";
// A cashier in the sheet whose operator record is gone (deleted before the check on open takings,
// or from an older data set) has no password to confirm with: the box says so and what to do.
std::string NoOperatorRecordText(std::string_view role, std::string_view name);

class ShiftHandoverWindow {
 public:
  explicit ShiftHandoverWindow(StatisticsModule& module);
  ~ShiftHandoverWindow();
  ShiftHandoverWindow(const ShiftHandoverWindow&) = delete;
  ShiftHandoverWindow& operator=(const ShiftHandoverWindow&) = delete;

  // Makes the window (hidden, maximised), fills 收银表 and builds both pick lists.
  bool Create();
  void Show() { 收银交班.Show(); }
  void BringToFront() { 收银交班.BringToFront(); }
  bool Exists() const { return 收银交班.Exists(); }

  void HandoverPanelOpen();   // 按钮2
  void HandoverPanelClose();  // 按钮6
  // 按钮5. The probe fails chosen writes of the handover (tests); empty in the program.
  void ShiftHandover(const HandoverProbe& probe = {});
  void HandoverSheetPrint();   // 按钮4
  void CashierTakingsPrint();  // 按钮1
  void CashierDetailOpen();    // 按钮3, or a double click on 收银表
  // The sheet's 交班人 was picked: 收银表 is filled again from the ledgers and his amounts are
  // copied into the sheet.
  void HandoverCashierPicked();

  const std::vector<std::string>& HandoverCashierList() const { return cashiers_; }
  const std::vector<std::string>& OperatorNameList() const { return operators_; }
  int PickedCashierRow() const { return picked_row_; }

  rt::Form 收银交班;
  rt::Label 标签1;
  rt::GridControl 收银表;
  rt::Panel 外形框1;
  rt::Button 按钮2;
  rt::Button 按钮1;
  rt::Button 按钮3;
  rt::Panel 图片框1;
  rt::Label 交班标题;
  rt::GridControl 交班表;
  rt::Panel 图片框2;
  rt::Label 标签2;
  rt::EditBox 编辑框1;
  rt::Label 标签3;
  rt::Panel 交班框;
  rt::Button 按钮5;
  rt::Button 按钮4;
  rt::Button 按钮6;

 private:
  void CreateControls();
  void SetUpGrids();
  void HandoverNameListsFill();
  // HandoverCashierList: every 收款人 of spdzd, then those only gjdzd names.
  void CashierListFill();
  void RefillTakings();
  void Layout();
  void HandoverEditorPrepare(int column);
  void HandoverPanelClear();
  // Refusals of the sheet before anything is asked or written; the message shown, empty when
  // the handover may go on.
  std::string SheetRefusal() const;
  // Asks `name` for his password unless he is the operator; false (nothing to write) when he
  // has no operator record, cancels or types a wrong one.
  bool Confirmed(const std::string& name, std::string_view prompt) const;
  std::string SheetText(int column) const;
  std::string LedgerPath(std::string_view ledger) const;
  std::string ListPath() const;

  StatisticsModule& module_;
  std::vector<std::string> cashiers_;   // HandoverCashierList
  std::vector<std::string> operators_;  // OperatorNameList
  int picked_row_ = 0;                  // PickedCashierRow
};

}  // namespace tarvin
