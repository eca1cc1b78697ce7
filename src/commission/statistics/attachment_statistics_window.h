#pragma once
// 业务附加统计: a period's attached lines (line field 关联人, the association's 附加对象名称) per
// attachment object, by goods or by customer, and each object's share of its sales total. Objects,
// the fixed ratio and the bands are loaded once at opening. The period must lie inside one year.
#include <string>
#include <vector>

#include "commission/statistics/attachment_share.h"
#include "commission/statistics/commission_stats_common.h"
#include "core/sub_application_module.h"
#include "dialogs/print_services.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class AttachmentStatisticsWindow {
 public:
  AttachmentStatisticsWindow(const SubApplicationModule& module, dialogs::PrintServices& print)
      : module_(module), print_(print) {}
  ~AttachmentStatisticsWindow();
  AttachmentStatisticsWindow(const AttachmentStatisticsWindow&) = delete;
  AttachmentStatisticsWindow& operator=(const AttachmentStatisticsWindow&) = delete;

  bool Create();
  // 统计: the period and method checks, then the listing of the chosen method.
  void AttachmentStatisticsRun();
  // 打印: the grid through the table printing, section 提成统计表 of tck\zovo.ini.
  void PrintAttachmentStatistics();

  // Fresh from glyg.edb: the box's objects after "所有关联人" and the object list.
  void LoadAttachmentObjects();
  void LoadAttachmentRatios();

  const std::string& PrintTitle() const { return print_title_; }
  const std::string& CurrentShareMode() const { return share_mode_; }

  rt::Form 业务附加统计;
  rt::Label 标签4;
  rt::Panel 对账操作框;
  rt::Label 选择框1, 标签1, 标签2, 选择框3, 选择框2;
  rt::DateBox 日期框1, 日期框2;
  rt::ComboBox 方法框, 提成人框;
  rt::Button 打印按钮, 统计;
  rt::GridControl 提成统计表;

 private:
  void LayOut();
  void ApplyPersonBoxRule();
  void ApplyObjectSelection();
  void ResetAttachmentGrid();
  void AttachmentStatsBuild(int method);
  void ListObjectGroups(const ListingSource& source, int heading_row);
  void ListObjectShare(const std::string& name, const ListingSource& source);

  const SubApplicationModule& module_;
  dialogs::PrintServices& print_;
  CommissionStatsPaths paths_;
  std::vector<AttachmentObject> objects_;
  AttachmentRatios ratios_;
  std::string share_mode_;
  rt::DateTime start_, end_;
  std::string period_text_;
  std::string print_title_;
};

}  // namespace tarvin
