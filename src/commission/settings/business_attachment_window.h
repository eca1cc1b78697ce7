#pragma once
// 业务附加管理 (800 × 454, modal): the attachment ratios of tck\fcbl.edb (the fixed ratio with the
// main person's reduction, then any number of amount bands) and the customers' associated persons
// of tck\glyg.edb, each grid saved over its table in one write group.
#include <cstdint>
#include <string_view>

#include "commission/commission_entry.h"
#include "commission/settings/table_replace.h"
#include "core/read_result.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

// The cells' marks: a band's label, and a cell that does not apply to its row.
inline constexpr std::uint32_t kBandLabelColour = 0x00D8D8;      // olive
inline constexpr std::uint32_t kNotApplicableColour = 0xC0C0C0;  // silver

// Whether a cell of 比例表 takes typing: the fixed row its reduction and ratio, a band its bounds
// and ratio; never a label.
bool AttachmentRatioCellEditable(int row, int column);

// GridRowsToTable: the grid's rows below its header (and `extra_header_rows` more) replace the
// table's records, column j − 1 into field j, in one write group; "保存成功！" after the commit,
// "保存失败！" (error icon) with the table as it was. A text longer than its field is refused
// first, with the cursor on its cell and nothing written.
void GridRowsToTable(std::string_view path, std::string_view password, rt::GridHandle grid,
                     int extra_header_rows, const AppendProbe& probe = {});

class BusinessAttachmentWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 454;
  // Toolbar indexes of 工具条33 and 工具条44.
  static constexpr int kAddButton = 0, kDeleteButton = 1, kSaveButton = 2, kPrintButton = 3,
                       kImportButton = 4;

  // Folders, the password and the people lists come from the module at each use.
  explicit BusinessAttachmentWindow(CommissionModule& module) : module_(module) {}
  ~BusinessAttachmentWindow();
  BusinessAttachmentWindow(const BusinessAttachmentWindow&) = delete;
  BusinessAttachmentWindow& operator=(const BusinessAttachmentWindow&) = delete;

  // Makes the window hidden: the roster and people lists read again, both tables in their grids.
  bool Create();

  // 工具条33. 增加: a band labelled "分段比例" + (rows − 3), never renumbered. 删除: the current
  // row when it is a band after the first.
  void AddBand();
  void DeleteBand();
  void SaveRatios(const AppendProbe& probe = {});
  // 工具条44.
  void AddAssociation();
  void DeleteAssociation();
  void SaveAssociations(const AppendProbe& probe = {});
  // 导入 (ImportAssociatedCustomers): shows the panel and adds, unticked, the customers of every
  // attachable level, level by level; the list is never emptied first. A khjb.edb or khsz.edb that
  // cannot be read is said with its file and the panel stays as it was.
  void ImportAssociatedCustomers();
  // 添加 (AddCheckedCustomers): every ticked customer not yet in 关联表 as a new row, once however
  // many imports listed it; one that is there already (or a second copy ticked) is unticked. An
  // empty list hides the panel.
  void AddCheckedCustomers();

  rt::Form 业务附加管理;
  rt::GroupBox 分组框33;
  rt::GridControl 比例表;
  rt::Label 标签2;
  rt::Toolbar 工具条33;
  rt::GroupBox 分组框44;
  rt::GridControl 关联表;
  rt::Toolbar 工具条44;
  rt::Panel 图片框1;
  rt::Label 标签1;
  rt::TickListBox 选择列表框1;
  rt::Button 按钮1;
  rt::SuperButton 超级按钮1;

 private:
  void CreateControls();
  void BindEvents();
  void LayOutRatioGrid();
  void LoadRatios();
  // A table that could not be read, said with its file over the window's words.
  void Unread(const ReadResult& read, std::string_view words);
  void LoadAssociations();
  void MarkBandRow(int row);
  void OfferAssociationList(int column);
  void Layout();

  CommissionModule& module_;
};

}  // namespace tarvin
