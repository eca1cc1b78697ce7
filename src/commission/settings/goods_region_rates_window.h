#pragma once
// 按商品与区域制定提成比例 (800 × 600, opened maximised): the commission rate of every goods item
// per sales region, from tck\tcb.edb, shown per category or all at once, filled in bulk and
// saved; goods with a colour × size matrix take their rates per cell in the panel 图片框2.
// The grid shows a scratch table of its own (lsk\lszk.edb for all goods, lsk\tcfl.edb for a
// category) whose record k is grid row k + 1; a save writes the rows there, then changes tcb.edb
// in place in one write group, so a failure keeps every rate saved before; the working table and
// the grid are then taken from tcb.edb again. The copy of tcb.edb
// taken at opening is a backup only; nothing restores from it.
#include <string>
#include <string_view>
#include <vector>

#include "commission/settings/rate_matrix_editor.h"
#include "commission/settings/table_replace.h"
#include "core/sub_application_module.h"
#include "dialogs/typed_cells.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/containers.h"
#include "runtime/controls/form.h"
#include "runtime/controls/tree_box.h"
#include "runtime/grid/grid_control.h"

namespace tarvin {

class GoodsRegionRatesWindow {
 public:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;
  // Toolbar indexes of 工具条1.
  static constexpr int kSaveButton = 0, kPrintButton = 1, kOpenAllButton = 3, kBatchButton = 4,
                       kExportButton = 5;

  // Folders and the table password come from the module at each use.
  explicit GoodsRegionRatesWindow(const SubApplicationModule& module) : module_(module) {}
  ~GoodsRegionRatesWindow();
  GoodsRegionRatesWindow(const GoodsRegionRatesWindow&) = delete;
  GoodsRegionRatesWindow& operator=(const GoodsRegionRatesWindow&) = delete;

  // Makes the window hidden: the category tree, the regions, the scratch copy and the backup of
  // tcb.edb, and an empty goods grid. Regions that cannot be read are said, and nothing is made.
  bool Create();

  // A category chosen by mouse: its goods (the path and its sub-categories) into lsk\tcfl.edb and
  // the grid.
  void SelectCategory(int item);
  // 全部打开: every goods item from lsk\lszk.edb; no category is selected afterwards.
  void OpenAll();
  // The grid from a table, one row per record.
  void FillGoodsRates(std::string_view table);
  // The 扩展 tick of a row was edited: kept only for goods with a matrix; a ticked row's rates are
  // given per cell, so its region cells are read-only.
  void ExtensionEdited(int row);
  void ToggleBatchPanel();  // 批量输入
  // 批量填列: every filled batch cell into its region of every row without 扩展; nothing saved.
  void FillBatch();
  // 保存: the rows into the shown table, then tcb.edb (all goods, or the selected category's).
  // "保存成功！" after the commit; "保存数据失败" when the rows could not be written, "保存失败！"
  // (error icon) when tcb.edb could not be changed, tcb.edb then as it was. No rows: nothing.
  void SaveGoodsRegionRates(const AppendProbe& probe = {});
  void PrintGoodsRates();  // 打印
  // 导出: asks for a file name; nothing is exported.
  void ExportGoodsRates();

  int Regions() const { return static_cast<int>(regions_.size()); }
  const std::string& SelectedCategory() const { return category_; }
  int ExtensionColumn() const { return kRatesFirstRegionColumn + Regions(); }

  rt::Form 按商品与区域制定提成比例;
  rt::Toolbar 工具条1;
  rt::GridControl 商品表;
  rt::Label 商品大类标签;
  rt::TreeBox 分类框;
  rt::Label 说明栏;
  rt::Panel 图片框3;
  rt::GridControl 批量表;
  rt::Button 按钮1;
  rt::SuperButton 超级按钮3;
  RateMatrixEditor 矩阵面板;  // 图片框2

 private:
  std::string CommissionFile(std::string_view name) const;
  std::string ScratchFile(std::string_view name) const;
  std::string RegionsFile() const;
  void LoadCategories();
  // False, with no region, when fqsz.edb cannot be read.
  bool LoadRegions();
  void LayOutGoodsGrid();
  void LayOutBatchGrid();
  void Layout();
  void BindEvents();
  void SetRowRegionsReadOnly(int row, bool read_only);
  // The region columns as typed rates, each named by its region; a blank cell is no rate.
  std::vector<dialogs::FigureColumn> RegionRateColumns() const;
  bool RowTicked(int row) const;
  // The rates could not be read: the grid empty, nothing to save, and the reason said.
  void ShowNoRates();
  // The selected category's goods, or all goods, copied from tcb.edb into their working table and
  // the grid.
  void ShowCategoryRates();
  void ShowAllRates();
  // After a refused save: the working table and the grid as tcb.edb holds them again, so nothing
  // refused shows as stored.
  void ReloadShownRates();
  void Command(int index);

  const SubApplicationModule& module_;
  std::vector<std::string> regions_;
  bool regions_read_ = false;       // a save needs every region's place
  std::string category_;            // the selected category path; empty: none
  std::string shown_;               // the scratch table the grid shows; empty before the first fill
  bool all_goods_current_ = false;  // lszk.edb holds what tcb.edb holds
};

}  // namespace tarvin
