#pragma once
// The query window "查询": a borderless child of 花名册 at its right edge, level with the viewer.
// One condition per query, always over the whole of hmc.edb: a text field equal to a value, a
// date field within two days, or a department with everything below it. The result fills
// lsk\lssj.edb and the roster switches to it (mode 2); 全部显示 goes back to the whole roster.
#include <string_view>

#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"

namespace tarvin {

class RosterWindow;
struct RosterQuery;

inline constexpr std::string_view kQueryWindowTitle = "查询";
inline constexpr std::string_view kNoQueryValueText = "没有填写查询内容";
inline constexpr std::string_view kNoDepartmentText = "没有选择任何部门";

class RosterQueryWindow {
 public:
  static constexpr int kWidth = 304;
  static constexpr int kHeight = 600;

  explicit RosterQueryWindow(RosterWindow& roster);
  ~RosterQueryWindow();
  RosterQueryWindow(const RosterQueryWindow&) = delete;
  RosterQueryWindow& operator=(const RosterQueryWindow&) = delete;

  bool Create();
  bool IsOpen() const { return form.Exists(); }

  // 组合框1's choice: its field's preset values into 组合框3.
  void FillValueList();
  void QueryByText();
  void QueryByDate();
  void QueryByDepartment();
  void ShowWholeRoster();

  rt::Form form;
  rt::GroupBox 分组框1, 分组框2, 分组框3;
  rt::Label 对象标签1, 内容标签, 对象标签2, 开始标签, 结束标签;
  rt::ComboBox 组合框1, 组合框3, 组合框2;
  rt::DateBox 日期框1, 日期框2;
  rt::TreeBox 部门树型框;
  rt::Button 按钮1, 按钮2, 按钮3, 按钮4;

 private:
  void CreateControls();
  void LoadChoices();
  void Run(const RosterQuery& query);

  RosterWindow& roster_;
};

}  // namespace tarvin
