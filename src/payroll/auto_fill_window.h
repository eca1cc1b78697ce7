#pragma once
// The auto-fill window "自动填列数据": fills one pay-item column of the payroll grid for every
// employee with an amount (全额填列, 同步增加, 同步减少) and steps to the next column, or with each
// employee's commission (计算提成) in the cursor's column. Not modal, without owner; the payroll
// window keeps it and reads nothing back.
#include <string>

#include "commission/sales_total_bands.h"
#include "core/read_result.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"

namespace tarvin {

class PayrollWindow;
class PayrollModule;

class AutoFillWindow {
 public:
  AutoFillWindow(PayrollWindow& payroll, PayrollModule& module);
  ~AutoFillWindow();
  AutoFillWindow(const AutoFillWindow&) = delete;
  AutoFillWindow& operator=(const AutoFillWindow&) = delete;

  // Opens on this column with its caption.
  bool Create(int fill_column, const std::string& caption);
  bool IsOpen() const { return form.Exists(); }
  int FillColumn() const { return fill_column_; }
  // 按钮1 "输入".
  void PayrollAutoFill();

  rt::Form form;
  rt::Label 标签4, 标签3, 标签1, 标签2;
  rt::ComboBox 组合框1;
  rt::EditBox 编辑框1, 金额编辑框;
  rt::Button 按钮1;

 private:
  void FillAmounts(int type);
  void FillCommission();

  PayrollWindow& payroll_;
  PayrollModule& module_;
  int fill_column_ = 0;
  SalesTotalBands bands_;
  double reduction_ = 0;
  // Whether zetc.edb (banded mode) and fcbl.edb could be read at opening.
  ReadResult commission_read_ = ReadResult::Loaded();
};

}  // namespace tarvin
