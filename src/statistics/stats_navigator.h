#pragma once
// The panel 统计导航面板 (784 × 242) of the sales and purchase statistics, owned by the report
// window 统计 and floating at its bottom centre. The operator picks the period and the document
// sources, runs a statistics way (分类汇总, 商品统计, 单位排行) and narrows it in the tree boxes,
// or finds one goods item and its cells. It works on the report window's view state and grids;
// every selection runs inside the engine (stats_run.h, stats_views.h, stats_finder.h). Messages go
// through the run time's standard box, topmost, without a title. While a run or a view is being
// built 时钟1 runs at 500 ms, the wait window watches it and the form is busy.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/change_signal.h"
#include "runtime/controls/basic_controls.h"
#include "runtime/controls/edit_box.h"
#include "runtime/controls/form.h"
#include "runtime/controls/list_controls.h"
#include "runtime/controls/pickers.h"
#include "runtime/controls/tree_box.h"
#include "runtime/table/table_select.h"
#include "statistics/stats_fills.h"
#include "statistics/stats_finder.h"
#include "statistics/stats_run.h"
#include "statistics/stats_state.h"
#include "statistics/stats_tables.h"

namespace tarvin {

class StatisticsModule;
class ReportWindow;

class StatsNavigator {
 public:
  static constexpr int kWidth = 784;
  static constexpr int kHeight = 242;

  StatsNavigator(StatisticsModule& module, ReportWindow& report);
  ~StatsNavigator();
  StatsNavigator(const StatsNavigator&) = delete;
  StatsNavigator& operator=(const StatsNavigator&) = delete;

  // Makes and loads the panel, owned by the report window, and shows it: the goods copied into
  // lskj.edb, one ticked item per source, the order option of spk\zovo.ini [统计] 颜色尺码排序
  // ("1" the default; any other value but "2" selects neither). Missing year or goods tables are
  // reported and loading goes on. False when the form cannot be made.
  bool Create(rt::HWND report_window);
  bool Loaded() const { return form.Exists(); }
  void Destroy() { form.Destroy(); }
  // Bottom centre of the report window: top = its top + its height − 242 − 16, centred across.
  void PlaceIn(const rt::Control& report_window);

  // The commands, as the controls' events run them.
  void ChooseWay(int index);         // 统计方式列表框: run, then offer the way's entries
  void OnCategoryDirectoryChosen();  // 分类目录树型框's current item changed
  void CategorySummary();            // an item of 明细树型框 picked
  void OnUnitTreeItemChosen();       // an item of 单位树形框 picked
  void ShowAllDetail();              // 明细按钮
  void FindGoods();                  // 按钮1, Enter in 快捷编辑框
  void CellStatistics();             // 设置按钮1
  void TickAllSources(bool ticked);  // 选择框1
  void ChooseOrder(int option);      // 单选框1 (1) or 单选框2 (2)
  // Fills 横向组合框 and 纵向组合框 from a matrix header, first items selected.
  void AxisCombosFill(std::string_view header);
  // Clears the goods choice and cuts the detail grid back to its three title rows.
  void StatsNavigatorReset();
  // Runs the statistics for the period and ticks, with its message when it is not kCollected. A run
  // that goes ahead first clears both grids: they showed the collection it replaces.
  StatsRunOutcome RunStatistics();
  // sjk.edb with the lines of the run of the period and sources on screen (running it first when
  // there is none): the run leaves them to the first view of lines that needs them, which collects
  // them once, busy under the wait window. False, with the reason shown and no figures, when they
  // cannot be collected. `cells`, when given, gets the detail's cells if this call collects them.
  bool EnsureLines(std::optional<StatsDetailCells>* cells = nullptr);
  // Fills the detail grid from mssjk.edb (or another table of lines) with the given order, or the
  // order option's.
  void FillDetail(std::optional<ParameterOrder> order = std::nullopt, std::string_view lines = {});
  // The same from the cells the collection grouped, with the order option's order.
  void FillDetail(const StatsDetailCells& cells);
  const StatsTablePaths& Paths() const { return paths_; }
  // True when a view's copy was written; otherwise shows no figures and says the table that failed
  // (`source` read, or `target` written) and why.
  bool Written(bool written, std::string_view source, std::string_view target);
  // mssjk.edb with one goods item's lines of the goods view, for its drill-down. 全部商品 and the
  // category view read the run's lines of that goods item alone (ReadRunGoodsLines), never the
  // year's; a view copied into yjsjk.edb takes them from there. False, with the message shown,
  // when they cannot be read or written, or the run's lines are gone.
  bool CopyGoodsItemLines(const std::string& code);

  rt::Form form;
  rt::Label 标签9;
  rt::DateBox 日期框1;
  rt::Label 标签17;
  rt::DateBox 日期框2;
  rt::SuperButton 超级按钮1;
  rt::GroupBox 外形框2;
  rt::Label 透明标签2;
  rt::RadioButton 单选框1;
  rt::RadioButton 单选框2;
  rt::GroupBox 分组框1;
  rt::Label 标签18;
  rt::TickListBox 单据来源列表框;
  rt::CheckBox 选择框1;
  rt::Label 标签19;
  rt::ListBox 统计方式列表框;
  rt::Label 标签20;
  rt::TreeBox 分类目录树型框;
  rt::Label 标签21;
  rt::Button 明细按钮;
  rt::TreeBox 明细树型框;
  rt::TreeBox 单位树形框;
  rt::GroupBox 分组框2;
  rt::PictureBox 图片框2;
  rt::Label 标签6;
  rt::ComboBox 组合框1;
  rt::Label 标签5;
  rt::EditBox 快捷编辑框;
  rt::Button 按钮1;
  rt::Label 标签1;
  rt::Label 名称标签;
  rt::Label 标签2;
  rt::ComboBox 横向组合框;
  rt::Label 标签3;
  rt::ComboBox 纵向组合框;
  rt::Button 设置按钮1;
  rt::Label 查询编号标签;
  rt::TreeBox 表头框;
  rt::TreeBox 搜索树型框;
  rt::Timer 时钟1;

 private:
  void CreateControls();
  void BindEvents();
  void Load();
  // lskj.edb, the goods lookup the finds search, copied from the goods table as stored now; says
  // why when it cannot be made. Made at the load, and again at a find after the goods signal.
  void MakeGoodsLookup();
  void OnSourceChosen();
  void OnDateChanged(bool start);
  void FindByArticleNumber(const std::string& typed);
  void FindByField(const std::string& field, const std::string& typed);
  // Fills the goods grid from yjsjk.edb, or from the run's totals of the category
  // `unwritten_category_` names (its lines of sjk.edb when the totals cannot serve).
  void FillGoods();
  // Writes the lines into yjsjk.edb now, sorted by 编号, for a view whose fill reads the copy; false
  // (with the message shown) when it cannot be written.
  bool CopyGoodsView(const rt::TableFilter& lines);
  // Writes the run's lines of one goods item that `keep` accepts into `target` (yjsjk.edb or
  // mssjk.edb), running the statistics first when none is of the period on screen; false (with the
  // message shown and no figures) when they cannot be read or written.
  // The titles of the found goods item's cell (row, column) as the goods table holds it now; says
  // why when they cannot be had.
  std::optional<CellTitles> ChosenCellTitles(const std::string& code, int row, int column);
  bool WriteGoodsItemLines(const std::string& code, const std::function<bool(const rt::FieldRow&)>& keep,
                           const std::string& target);
  // Shows why the lines cannot be had, and no figures.
  void Refuse(const std::string& error);
  // Empties both grids down to their title rows.
  void ClearFigures();
  // The period or the sources changed: the collected lines no longer stand for them, nor does what
  // the grids show.
  void ForgetCollection();
  // True when the collected lines are of the period and sources on screen, running the statistics
  // first when they are not.
  bool Collected();
  void Show(std::string_view text, int flags);
  bool AnySourceTicked() const;
  // The order option's parameter order for the detail.
  ParameterOrder ChosenOrder() const;
  // Marks the panel busy (时钟1 at 500, the wait window open) for the scope; false when busy already.
  bool BeginBusy();
  void EndBusy();
  // Long work: both windows busy and, unless the panel is busy already, the wait window shown.
  void WhileBusy(const std::function<void()>& work);

  StatisticsModule& module_;
  ReportWindow& report_;
  StatsViewState& state_;
  StatsTablePaths paths_;
  std::string settings_file_;  // spk\zovo.ini of the program folder
  // The category of the goods view shown whose lines are not copied into yjsjk.edb yet ("" for
  // 全部商品, every line).
  std::optional<std::string> unwritten_category_;
  // The goods 明细树型框 lists after a search, item by item: their titles show "code/name", and a
  // code or a name may hold "/" itself ("T/01"), so the parts are kept apart here.
  std::vector<GoodsCandidate> found_goods_;
  // A goods item written, renamed or deleted since the lookup was made: the next find makes it anew.
  bool goods_lookup_stale_ = false;
  ChangeSubscription goods_changed_;
  // The totals are of the period and sources on screen (a run of this panel wrote them).
  bool collected_ = false;
  // What that run counts, and whether its lines are in sjk.edb yet.
  StatsCollection collection_;
  bool lines_ = false;
};

}  // namespace tarvin
