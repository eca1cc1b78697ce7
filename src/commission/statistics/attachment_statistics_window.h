#pragma once
// 业务附加统计: a period's attached lines (line field 关联人, the association's 附加对象名称) per
// attachment object, by goods or by customer, and each object's share of its sales total. Objects,
// the fixed ratio and the bands are loaded once at opening. The period must lie inside one year.
#include <string>
#include <vector>

#include "commission/statistics/attachment_share.h"
#include "commission/statistics/commission_stats_common.h"
#include "commission/statistics/commission_stats_controls.h"
#include "core/sub_application_module.h"
#include "dialogs/print_services.h"
#include "runtime/controls/form.h"

namespace tarvin {

class AttachmentStatisticsWindow : public CommissionStatsControls {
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

  // Fresh from glyg.edb: the box's objects after "所有关联人" and the object list. Either table
  // unread is said, and 统计 is refused until both are read.
  void LoadAttachmentObjects();
  void LoadAttachmentRatios();

  const std::string& PrintTitle() const { return print_title_; }
  const std::string& CurrentShareMode() const { return share_mode_; }

  rt::Form 业务附加统计;

 private:
  void LayOut();
  void ApplyObjectSelection();
  void AttachmentStatsBuild(int method);
  void ListObjectGroups(const ListingSource& source, int heading_row);
  void ListObjectShare(const std::string& name, const ListingSource& source);
  // The settings' first unread table said in a box; false when both were read.
  bool SettingsUnread() const;

  const SubApplicationModule& module_;
  dialogs::PrintServices& print_;
  std::vector<AttachmentObject> objects_;
  AttachmentRatios ratios_;
  ReadResult objects_read_;
  ReadResult ratios_read_;
  std::string share_mode_;
  std::string print_title_;
};

}  // namespace tarvin
