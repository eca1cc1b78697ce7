// The navigator's views over the collected lines: the category directory, the category and
// candidate list, the unit list, and the goods finder with its cell statistics.
#include <string>

#include "core/cell_key.h"
#include "core/text_grid.h"
#include "dialogs/tree_table.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_finder.h"
#include "statistics/stats_navigator.h"
#include "statistics/stats_totals.h"
#include "statistics/stats_views.h"

namespace tarvin {

namespace {

constexpr int kInformation = rt::kBoxInformation | rt::kBoxTopmost;
constexpr int kStop = rt::kBoxCritical | rt::kBoxTopmost;

std::string SelectedTitle(const rt::TreeBox& tree) {
  const int item = tree.Selection();
  return item < 0 ? std::string() : tree.Title(item);
}

const auto kEveryLine = [](const rt::FieldRow&) { return true; };

// A cell's lines among its goods item's: those of the cell's key, the cell's titles as the item
// holds them now (core/cell_key.h): a line's 实际编号 is its cell's place when it was entered. An
// item without cells (no titles) has one cell, which every line of the item stands for.
std::function<bool(const rt::FieldRow&)> CellOf(const std::string& code, int row, int column,
                                                const CellTitles& titles) {
  if (titles.colour.empty() && titles.size.empty())
    return [code](const rt::FieldRow& line) { return line.values[kLineCode].ToText() == code; };
  return [key = CellKey(code, CellLineCode(code, row, column), titles.colour, titles.size)](
             const rt::FieldRow& line) {
    return CellKey(line.values[kLineCode].ToText(), line.values[kLineCell].ToText(),
                   line.values[kLineColour].ToText(), line.values[kLineSize].ToText()) == key;
  };
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

void StatsNavigator::OnCategoryDirectoryChosen() {
  if (!BeginBusy()) return;
  StatsNavigatorReset();
  const std::string chosen = SelectedTitle(分类目录树型框);
  if (!chosen.empty()) {
    rt::GridSetRowCount(report_.销售统计表.Grid(), 1);
    const rt::ScopedSecret password = module_.TablePassword();
    const rt::BusyGuard busy(form.Handle());
    if (chosen == "指定类别") {
      明细树型框.BringToFront();
      单位树形框.SendToBack();
      明细树型框.Clear();
      表头框.Clear();
      state_.report_object_text = "指定分类";
      rt::TableFile categories;
      if (categories.Open(rt::JoinPath(module_.Context().goods_folder, "spxl.edb"), password.View())) {
        dialogs::LoadExpandedTree(明细树型框, categories,
                                  rt::JoinPath(module_.Context().program_folder, "spk\\spfl.dat"));
      }
    } else if (chosen == "全部商品") {
      表头框.Clear();
      // Every goods item's row comes from the run's totals; the lines wait for a drill-down.
      unwritten_category_ = "";
      state_.report_object_text = "商品统计";
      state_.report_scope_text = "全部商品";
      FillGoods();
    } else if (chosen == "所有单位") {
      表头框.Clear();
      state_.report_object_text = "单位统计";
      state_.report_scope_text = "全部单位";
      report_.ShowLevel(1);
      // The ranking groups sjk.edb itself; no view reads yjsjk.edb under it (too few columns).
      // The run's per-unit totals serve when they are there; else sjk.edb is grouped.
      if (auto units = UnitTotals(paths_, password.View())) {
        UnitRankingFill(report_.销售统计表.Grid(), report_.销售统计表.Width(), std::move(units), state_.mode);
      } else if (EnsureLines()) {
        UnitRankingFill(report_.销售统计表.Grid(), report_.销售统计表.Width(), paths_.sjk, password.View(),
                        state_.mode);
      }
    } else if (chosen == "指定单位") {
      单位树形框.BringToFront();
      明细树型框.SendToBack();
      表头框.Clear();
      state_.report_object_text = "指定单位";
      // The unit list is read each time it is offered: a party renamed or deleted elsewhere while
      // the panel stays open is listed as stored now.
      单位树形框.Clear();
      const SharedContext& context = module_.Context();
      const std::string party_table = state_.mode == StatisticsMode::kSales
                                          ? rt::JoinPath(context.customer_folder, "khsz.edb")
                                          : rt::JoinPath(module_.ProgramArea("gyk"), "gysz.edb");
      std::vector<std::string> units;
      const ReadResult read = UnitTreeItems(party_table, password.View(), units);
      if (!read) Show(UnreadText(read, "不能列出单位"), kStop);
      for (const std::string& unit : units) 单位树形框.AddItem(-1, unit);
    }
  }
  EndBusy();
}

void StatsNavigator::CategorySummary() {
  const int item = 明细树型框.Selection();
  if (item < 0 || !BeginBusy()) return;
  const std::string text = 明细树型框.Title(item);
  if (!text.empty()) {
    rt::GridSetRowCount(report_.销售统计表.Grid(), 1);
    const rt::BusyGuard busy(form.Handle());
    if (统计方式列表框.ListIndex() == 0) {
      if (!Collected()) {
        EndBusy();
        return;
      }
      state_.category_prefix = dialogs::CategoryPathOf(明细树型框, item);
      unwritten_category_ = state_.category_prefix;
      state_.report_scope_text = state_.category_prefix;
      FillGoods();
    } else if (表头框.Count() > 0 && static_cast<std::size_t>(item) < found_goods_.size()) {
      const std::string code = found_goods_[static_cast<std::size_t>(item)].code;
      const std::string name = found_goods_[static_cast<std::size_t>(item)].name;
      查询编号标签.SetCaption(code);
      名称标签.SetCaption(name);
      const std::string header = item < 表头框.Count() ? 表头框.Title(item) : "";
      const std::string codes = item < 搜索树型框.Count() ? 搜索树型框.Title(item) : "";
      if (!WithoutSpaces(header).empty()) {
        AxisCombosFill(header);
        state_.cell_code_matrix = SplitText2D(codes, "&", "!", 0, 0);
        state_.whole_item_code = false;
      } else {
        for (rt::ComboBox* combo : {&横向组合框, &纵向组合框}) {
          combo->Clear();
          combo->AddItem("综合");
          combo->SetListIndex(0);
        }
        state_.cell_code_matrix = {{codes}};
        state_.whole_item_code = true;
        state_.report_object_text = name;
        state_.report_scope_text = "综合";
        CellStatistics();
      }
      unwritten_category_.reset();
      if (WriteGoodsItemLines(code, kEveryLine, paths_.yjsjk)) {
        state_.report_object_text = "指定商品";
        state_.report_scope_text = name;
        FillGoods();
      }
    }
  }
  EndBusy();
}

void StatsNavigator::OnUnitTreeItemChosen() {
  if (统计方式列表框.ListIndex() != 2) return;
  const std::string unit = SelectedTitle(单位树形框);
  if (unit.empty() || !Collected()) return;
  if (!CopyGoodsView(LinesWhere("单位名", unit))) return;
  state_.report_scope_text = unit;
  FillGoods();
}

void StatsNavigator::FindGoods() {
  if (!AnySourceTicked()) {
    Show("没有选择单据来源。", kInformation);
    快捷编辑框.SetFocus();
    return;
  }
  if (组合框1.Text().empty()) {
    Show("没有选择指定对象。", kInformation);
    快捷编辑框.SetFocus();
    return;
  }
  const std::string typed = 快捷编辑框.Text();
  // The goods as stored now: a goods item renamed or deleted in 商品录入 since the lookup was made is
  // found under its code now.
  if (goods_lookup_stale_) MakeGoodsLookup();
  if (组合框1.ListIndex() == 0) {
    FindByArticleNumber(typed);
    return;
  }
  分类目录树型框.Clear();
  FindByField(组合框1.Text(), typed);
}

void StatsNavigator::FindByArticleNumber(const std::string& typed) {
  if (时钟1.Interval() != 0) return;
  名称标签.SetCaption("暂未指定");
  FoundGoods goods;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    goods = tarvin::FindByArticleNumber(paths_.lskj, paths_.goods, password.View(), typed);
  }
  if (!goods.read) {
    Show(UnreadText(goods.read, "查找没有完成"), kStop);
    return;
  }
  if (!goods.found) {
    Show("指定的查询对象不存在", kInformation);
    快捷编辑框.SetFocus();
    return;
  }
  名称标签.SetCaption(goods.name);
  查询编号标签.SetCaption(goods.code);
  state_.cell_code_matrix = goods.cells;
  state_.whole_item_code = goods.whole_item;
  if (goods.whole_item) {
    // One code for the whole item names no cell: every line of the item, both axes "综合", also
    // for a colour × size item.
    AxisCombosFill({});
    if (RunStatistics() != StatsRunOutcome::kCollected ||
        !WriteGoodsItemLines(goods.code, kEveryLine, paths_.mssjk))
      return;
  } else {
    AxisCombosFill(goods.header);
    const std::optional<CellTitles> titles = ChosenCellTitles(goods.code, goods.row, goods.column);
    if (!titles || RunStatistics() != StatsRunOutcome::kCollected ||
        !WriteGoodsItemLines(goods.code, CellOf(goods.code, goods.row, goods.column, *titles), paths_.mssjk))
      return;
  }
  state_.report_object_text = goods.name;
  state_.report_scope_text = 横向组合框.Text() + "/" + 纵向组合框.Text();
  // Both orders show the found cell; the fill keeps colour before size.
  FillDetail(ParameterOrder::kColourFirst);
}

void StatsNavigator::FindByField(const std::string& field, const std::string& typed) {
  表头框.Clear();
  FieldSearch search;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    rt::TableFile goods;
    // The working table is the goods as the panel copied them: one that cannot be read is said,
    // never taken for "no goods".
    if (!goods.Open(paths_.lskj, password.View())) {
      Show(UnreadText(TableUnread(paths_.lskj), "查找没有完成"), kStop);
      return;
    }
    if (goods.Count() <= 0) return;
  }
  搜索树型框.Clear();
  明细树型框.Clear();
  明细树型框.BringToFront();
  单位树形框.SendToBack();
  {
    const rt::ScopedSecret password = module_.TablePassword();
    search = tarvin::FindByField(paths_.lskj, password.View(), field, typed);
  }
  if (!search.read) {
    Show(UnreadText(search.read, "查找没有完成"), kStop);
    return;
  }
  for (const GoodsCandidate& candidate : search.candidates) {
    明细树型框.AddItem(-1, candidate.Item());
    搜索树型框.AddItem(-1, candidate.codes);
    表头框.AddItem(-1, candidate.header);
  }
  found_goods_ = std::move(search.candidates);
  if (!search.exact.found) return;
  AxisCombosFill(search.exact.header);
  名称标签.SetCaption(search.exact.name);
  查询编号标签.SetCaption(search.exact.code);
  state_.cell_code_matrix = search.exact.cells;
  state_.whole_item_code = false;
  if (RunStatistics() != StatsRunOutcome::kCollected) return;
  unwritten_category_.reset();
  if (!WriteGoodsItemLines(search.exact.code, kEveryLine, paths_.yjsjk)) return;
  state_.report_object_text = "指定商品";
  state_.report_scope_text = search.exact.name;
  FillGoods();
}

std::optional<CellTitles> StatsNavigator::ChosenCellTitles(const std::string& code, int row, int column) {
  ReadResult read = ReadResult::Loaded();
  std::optional<CellTitles> titles;
  {
    const rt::ScopedSecret password = module_.TablePassword();
    titles = CurrentCellTitles(paths_.goods, password.View(), code, row, column, read);
  }
  if (!read) {
    Show(UnreadText(read, "统计没有完成"), kStop);
  } else if (!titles) {
    Show("指定的查询对象不存在", kInformation);
  }
  return titles;
}

void StatsNavigator::CellStatistics() {
  if (!AnySourceTicked()) {
    Show("没有选择单据来源。", kInformation);
    return;
  }
  const int across = 横向组合框.ListIndex();
  const int down = 纵向组合框.ListIndex();
  const TextGrid& cells = state_.cell_code_matrix;
  // A cell of the found goods' matrix only: both axes chosen and one code per pair of axis items.
  // Every window stores 总条码 with its totals row and column after the cells, which name no cell.
  if (state_.whole_item_code || across < 0 || down < 0) return;
  const auto holds_axis = [](std::size_t count, int items) {
    return count == static_cast<std::size_t>(items) || count == static_cast<std::size_t>(items) + 1;
  };
  if (!holds_axis(cells.size(), 横向组合框.Count())) return;
  for (std::size_t row = 0; row < static_cast<std::size_t>(横向组合框.Count()); ++row) {
    if (!holds_axis(cells[row].size(), 纵向组合框.Count())) return;
  }
  // A cell's lines are found by its titles, not by the cell's article number.
  const std::string goods = 查询编号标签.Caption();
  const std::optional<CellTitles> titles = ChosenCellTitles(goods, across + 1, down + 1);
  if (!titles || RunStatistics() != StatsRunOutcome::kCollected) return;
  if (!WriteGoodsItemLines(goods, CellOf(goods, across + 1, down + 1, *titles), paths_.mssjk)) return;
  state_.report_object_text = 名称标签.Caption();
  state_.report_scope_text = 横向组合框.Text() + "/" + 纵向组合框.Text();
  FillDetail(ParameterOrder::kColourFirst);
}

}  // namespace tarvin
