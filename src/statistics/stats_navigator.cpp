/*
 * Drives the statistics panel: a period, ticked document sources and a chosen way start a run, and
 * its totals and details go into the two grids of the report window. Create builds the form, binds
 * the events and loads the defaults, in that order. RunStatistics keeps its result as the
 * collection; the counted lines are written later, when a view first needs them. collected_,
 * lines_ and unwritten_category_ tell how much of that exists, and ForgetCollection drops them
 * together when a date or source changes. Failed writes and refused views clear both grids.
 */
#include "statistics/stats_navigator.h"

#include <array>
#include <vector>

#include "core/category_path.h"
#include "core/entry_fields.h"
#include "core/read_result.h"
#include "core/table_signals.h"
#include "runtime/controls/busy.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table.h"
#include "runtime/text/clock.h"
#include "statistics/report_window.h"
#include "statistics/statistics_entry.h"
#include "statistics/stats_totals.h"
#include "statistics/stats_views.h"

namespace tarvin {

namespace {

// The interval also marks the panel as busy: BeginBusy and WhileBusy take any value other than 0
// as work in progress, so this must not be 0.
constexpr int kBusyInterval = 500;
constexpr int kHiddenX = 900;  // the hidden stores sit outside the panel

}  // namespace

StatsNavigator::StatsNavigator(StatisticsModule& module, ReportWindow& report)
    : module_(module), report_(report), state_(report.State()) {}

StatsNavigator::~StatsNavigator() { form.Destroy(); }

// Returns false with no controls or events set up when the form cannot be created. Load comes
// after the other two steps because it fills controls and ticks items that must already exist.
bool StatsNavigator::Create(rt::HWND report_window) {
  if (!form.Create("统计导航面板", "统计导航面板",
                   {.width = kWidth,
                    .height = kHeight,
                    .border = rt::FormBorder::kToolWindow,
                    .min_button = false,
                    .max_button = false,
                    .owner = report_window})) {
    return false;
  }
  CreateControls();
  BindEvents();
  Load();
  form.Show();
  return true;
}

void StatsNavigator::CreateControls() {
  const rt::HWND w = form.Handle();
  标签9.Create(w, "标签9", 8, 10, 32, 20, "开始");
  日期框1.Create(w, "日期框1", 40, 8, 112, 22);
  标签17.Create(w, "标签17", 8, 36, 32, 20, "结束");
  日期框2.Create(w, "日期框2", 40, 34, 112, 22);
  外形框2.Create(w, "外形框2", 8, 62, 150, 84, "");
  透明标签2.Create(w, "透明标签2", 14, 66, 60, 18, "显示");
  单选框1.Create(w, "单选框1", 14, 86, 142, 22, "");
  单选框2.Create(w, "单选框2", 14, 112, 142, 22, "");
  分组框1.Create(w, "分组框1", 164, 2, 410, 232, "选择性统计");
  标签18.Create(w, "标签18", 172, 22, 92, 18, "1、单据来源");
  单据来源列表框.Create(w, "单据来源列表框", 172, 42, 92, 150);
  选择框1.Create(w, "选择框1", 172, 198, 92, 22, "全选");
  标签19.Create(w, "标签19", 270, 22, 92, 18, "2、统计方式");
  统计方式列表框.Create(w, "统计方式列表框", 270, 42, 92, 180);
  标签20.Create(w, "标签20", 368, 22, 100, 18, "3、分类目录");
  分类目录树型框.Create(w, "分类目录树型框", 368, 42, 100, 180);
  标签21.Create(w, "标签21", 474, 22, 60, 18, "4、明细目录");
  明细按钮.Create(w, "明细按钮", 534, 18, 36, 22, "明细");
  // This tree and 单位树形框 below take the same rectangle. ChooseWay brings the one its way needs to
  // the front, so a change of place or size has to be made to both.
  明细树型框.Create(w, "明细树型框", 474, 42, 96, 180);
  单位树形框.Create(w, "单位树形框", 474, 42, 96, 180);
  分组框2.Create(w, "分组框2", 580, 2, 196, 232, "");
  图片框2.Create(w, "图片框2", 588, 18, 28, 28);
  标签6.Create(w, "标签6", 588, 56, 40, 20, "选择：");
  组合框1.Create(w, "组合框1", 628, 54, 140, 22);
  标签5.Create(w, "标签5", 588, 82, 40, 20, "指定：");
  快捷编辑框.Create(w, "快捷编辑框", 628, 80, 88, 22);
  MarkFieldless(快捷编辑框, kSearchBox);
  按钮1.Create(w, "按钮1", 720, 80, 48, 22, "查找");
  标签1.Create(w, "标签1", 588, 108, 70, 20, "商品名称：");
  名称标签.Create(w, "名称标签", 658, 108, 110, 20, "暂未指定");
  标签2.Create(w, "标签2", 588, 134, 48, 20, "参数1：");
  横向组合框.Create(w, "横向组合框", 636, 132, 132, 22);
  标签3.Create(w, "标签3", 588, 160, 48, 20, "参数2：");
  纵向组合框.Create(w, "纵向组合框", 636, 158, 132, 22);
  设置按钮1.Create(w, "设置按钮1", 636, 186, 132, 26, "统计");
  超级按钮1.Create(w, "超级按钮1", 752, 214, 24, 20, "×");
  // These stores lie outside the visible panel but still take part: StatsNavigatorReset empties
  // the label, and the directory handlers clear the header box along with the selections.
  查询编号标签.Create(w, "查询编号标签", kHiddenX, 0, 100, 20, "暂未指定");
  表头框.Create(w, "表头框", kHiddenX, 24, 100, 60);
  搜索树型框.Create(w, "搜索树型框", kHiddenX, 90, 100, 60);
  时钟1.Create(w, "时钟1", 0);
  for (const std::string_view item : kFinderChoices) 组合框1.AddItem(item);
  // The order is fixed by ChooseWay, which tells the ways apart by index alone: 0 sums up by
  // category, 1 by goods, 2 ranks units.
  for (const char* item : {"分类汇总", "商品统计", "单位排行"}) 统计方式列表框.AddItem(item);
}

void StatsNavigator::BindEvents() {
  using rt::Event;
  form.On(Event::kDoubleClick, [this] { form.Hide(); });
  超级按钮1.On(Event::kClick, [this] { form.Hide(); });
  选择框1.On(Event::kClick, [this] { TickAllSources(选择框1.Value() == 1); });
  单选框1.On(Event::kClick, [this] { ChooseOrder(1); });
  单选框2.On(Event::kClick, [this] { ChooseOrder(2); });
  明细按钮.On(Event::kClick, [this] { ShowAllDetail(); });
  // A tick changes the sources as much as a click on an item: the last run no longer stands for them.
  单据来源列表框.On(Event::kChosen, [this] { OnSourceChosen(); });
  单据来源列表框.On(Event::kTicked, [this] { OnSourceChosen(); });
  日期框1.On(Event::kChanged, [this] { OnDateChanged(true); });
  日期框2.On(Event::kChanged, [this] { OnDateChanged(false); });
  统计方式列表框.On(Event::kChosen, [this](rt::ControlEvent& e) { ChooseWay(e.item); });
  快捷编辑框.On(Event::kEnter, [this] { FindGoods(); });
  快捷编辑框.On(Event::kGotFocus, [this] {
    if (!快捷编辑框.Text().empty()) {
      快捷编辑框.SetSelStart(0);
      快捷编辑框.SetSelLength(static_cast<int>(快捷编辑框.Text().size()));
    }
    明细树型框.SetSelection(-1);
    表头框.Clear();
  });
  按钮1.On(Event::kClick, [this] { FindGoods(); });
  设置按钮1.On(Event::kClick, [this] { CellStatistics(); });
  // A change of the current item chooses in the directory; a pick by the user in the two lists.
  const auto by_user = [](const rt::ControlEvent& e) { return e.cause != rt::kCauseProgram; };
  // A change caused by the program is passed over here and in the two trees below, so clearing a
  // selection during a reset does not start a view of its own.
  分类目录树型框.On(Event::kSelectionChanged, [this, by_user](rt::ControlEvent& e) {
    if (by_user(e)) OnCategoryDirectoryChosen();
  });
  明细树型框.On(Event::kSelectionChanged, [this, by_user](rt::ControlEvent& e) {
    if (by_user(e)) CategorySummary();
  });
  单位树形框.On(Event::kSelectionChanged, [this, by_user](rt::ControlEvent& e) {
    if (by_user(e)) OnUnitTreeItemChosen();
  });
}

void StatsNavigator::Load() {
  const SharedContext& context = module_.Context();
  const rt::DateTime today = rt::Now().DatePart();
  日期框1.SetValue(today);
  日期框2.SetValue(today);
  paths_ =
      MakeStatsTablePaths(context.program_folder, context.goods_folder, state_.document_folder, today.Year());
  settings_file_ = rt::JoinPath(context.program_folder, "spk\\zovo.ini");
  constexpr int kStop = rt::kBoxCritical | rt::kBoxTopmost;
  // A missing table is only reported. Loading goes on, so the panel still opens with its dates,
  // sources and options filled in.
  if (!rt::FileExists(paths_.headers)) Show("尚未建立数据1", kStop);
  if (!rt::FileExists(paths_.lines)) Show("尚未建立数据2", kStop);
  MakeGoodsLookup();
  // The signal only sets a flag, which costs nothing however many goods records change;
  // MakeGoodsLookup clears it when it builds the lookup again.
  goods_changed_ = ChangeSubscription(module_.Signals().Of(StoredTable::kGoods),
                                      [this](RecordChange, std::string_view) { goods_lookup_stale_ = true; });
  单据来源列表框.Clear();
  // The items follow the order of state_.sources. RunStatistics relies on it when it passes the
  // ticks by position, so sorting or leaving out an item here would tick the wrong source.
  for (const DocumentSource& source : state_.sources) 单据来源列表框.AddItem(source.name + "单");
  组合框1.SetListIndex(0);
  state_.report_view_level = 1;
  选择框1.SetValue(1);
  // Has to follow the filling of the list, since it ticks the items that are there at the time.
  TickAllSources(true);
  const auto& captions = context.axis_captions;
  单选框1.SetCaption("按" + captions.vertical + "—>" + captions.horizontal + "排列");
  单选框2.SetCaption("按" + captions.horizontal + "—>" + captions.vertical + "排列");
  // A missing setting counts as "1". A stored value other than "1" or "2" selects neither option
  // here.
  const std::string order = rt::ReadIniItem(settings_file_, "统计", "颜色尺码排序", "1");
  if (order == "1") 单选框1.SetValue(true);
  if (order == "2") 单选框2.SetValue(true);
  单位树形框.SendToBack();
}

// Builds the finder's table anew as a copy of the goods sorted by 商品编号, with the lookup fields
// alone. Each of the three failures, no goods table, one that does not open and a copy that cannot
// be written, has its own message, and the old lookup is already gone by then.
void StatsNavigator::MakeGoodsLookup() {
  // Cleared before the attempt, so a build that fails is not marked stale; the next change to a
  // goods record sets the flag again.
  goods_lookup_stale_ = false;
  constexpr int kStop = rt::kBoxCritical | rt::kBoxTopmost;
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile goods;
  // Removed first: no copy of an earlier lookup stands for goods it cannot read.
  rt::RemoveFile(paths_.lskj);
  rt::RemoveFile(rt::MemoCompanionPath(paths_.lskj));
  if (!rt::FileExists(paths_.goods)) {
    Show("尚未建立仓库数据库", kStop);
  } else if (!goods.Open(paths_.goods, password.View())) {
    // There but unreadable: not a shop without goods.
    Show(UnreadText(TableUnread(paths_.goods), "不能建立商品查找表"), kStop);
  } else if (!goods.SortTo(paths_.lskj, "商品编号", {}, GoodsLookupFields(), password.View())) {
    Show(FailureText(TableUnwritten(paths_.lskj), "不能建立商品查找表"), kStop);
  }
}

void StatsNavigator::PlaceIn(const rt::Control& report_window) {
  if (!Loaded()) return;
  // Centred across the report window and 16 above its lower edge. With a report at left 100, top
  // 50, 1000 wide and 700 high, a panel of 800 by 250 goes to 100 + 200 / 2 = 200 and 50 + 700 -
  // 250 - 16 = 484.
  form.Move(report_window.Left() + (report_window.Width() - form.Width()) / 2,
            report_window.Top() + report_window.Height() - form.Height() - 16);
}

void StatsNavigator::TickAllSources(bool ticked) {
  // The caption names what the next click will do, not the present state: with everything ticked
  // it offers 取消.
  选择框1.SetCaption(ticked ? "取消" : "全选");
  for (int i = 0; i < 单据来源列表框.Count(); ++i) 单据来源列表框.SetTicked(i, ticked);
}

void StatsNavigator::ChooseOrder(int option) {
  rt::RadioButton& chosen = option == 1 ? 单选框1 : 单选框2;
  // Kept when the operator changes it: the choice the panel shows as it opens is not written again.
  const std::string order = option == 1 ? "1" : "2";
  // The default "1" matches the one Load uses, so choosing the first order while nothing is stored
  // writes nothing. An option that is not switched on is not written either.
  if (chosen.Value() && rt::ReadIniItem(settings_file_, "统计", "颜色尺码排序", "1") != order)
    rt::WriteIniItem(settings_file_, "统计", "颜色尺码排序", order);
  ShowAllDetail();
}

void StatsNavigator::ShowAllDetail() {
  const rt::GridHandle goods = report_.销售统计表.Grid();
  // ClearFigures leaves the goods grid with a single row, so a cleared view stops here before any
  // table is read or copied.
  if (rt::GridRowCount(goods) < 3 || rt::GridColumnCount(goods) < 9) return;
  const rt::ScopedSecret password = module_.TablePassword();
  // The goods view's lines, from sjk.edb while they are not copied yet. The detail orders its rows
  // by 编号 itself, so the copy keeps record order and needs no sort of a year's lines.
  bool copied = false;
  if (unwritten_category_ && unwritten_category_->empty()) {
    // 全部商品: the collected lines are the view's lines; a copy would write the year again. When
    // this collects them, their cells are grouped as they are written.
    std::optional<StatsDetailCells> cells;
    // The cells come back only when this call does the collecting. If the lines were there
    // already, cells stays empty and the detail is read from sjk instead.
    if (!EnsureLines(&cells)) return;
    if (cells) {
      FillDetail(*cells);
    } else {
      FillDetail(std::nullopt, paths_.sjk);
    }
    return;
  }
  {
    // The inner block ends the table's life before Written is called, which on a failure looks
    // into the same files for the reason.
    rt::TableFile lines;
    if (unwritten_category_) {
      if (!EnsureLines()) return;
      copied =
          lines.Open(paths_.sjk, password.View()) &&
          lines.CopyTo(paths_.mssjk, CategoryLines(*unwritten_category_), StatsCopyFields(), password.View());
    } else {
      // Without an unwritten category yjsjk already holds exactly the view's lines, so they are
      // copied with no filter.
      copied =
          lines.Open(paths_.yjsjk, password.View()) && lines.CopyTo(paths_.mssjk, {}, {}, password.View());
    }
  }
  if (Written(copied, unwritten_category_ ? paths_.sjk : paths_.yjsjk, paths_.mssjk)) FillDetail();
}

void StatsNavigator::StatsNavigatorReset() {
  横向组合框.Clear();
  纵向组合框.Clear();
  查询编号标签.SetCaption("");
  名称标签.SetCaption("");
  横向组合框.SetText("");
  纵向组合框.SetText("");
  rt::GridSetRowCount(report_.明细统计表.Grid(), 3);
}

// Marks the totals and the lines as no longer standing for the panel's choices, and empties both
// grids so that no old figures stay in sight. The files on disk are left; the flags alone keep
// them from being used. RunStatistics calls this as well, so a category set before a new run does
// not outlive it.
void StatsNavigator::ForgetCollection() {
  collected_ = false;
  collection_.all_goods.reset();
  lines_ = false;
  unwritten_category_.reset();
  ClearFigures();
}

void StatsNavigator::OnSourceChosen() {
  ForgetCollection();
  StatsNavigatorReset();
  统计方式列表框.SetListIndex(-1);
  分类目录树型框.SetSelection(-1);
  明细树型框.SetSelection(-1);
  分类目录树型框.Clear();
  表头框.Clear();
}

// Either date drops the collection and the directory, but only a new start date also clears the
// chosen way; after a new end date the way stays selected in the list.
void StatsNavigator::OnDateChanged(bool start) {
  分类目录树型框.SetSelection(-1);
  明细树型框.SetSelection(-1);
  分类目录树型框.Clear();
  表头框.Clear();
  if (start) 统计方式列表框.SetListIndex(-1);
  ForgetCollection();
  StatsNavigatorReset();
}

bool StatsNavigator::AnySourceTicked() const { return 单据来源列表框.TickedCount() > 0; }

// Returns false and changes nothing when work is already under way, so the wait window is not
// opened a second time.
bool StatsNavigator::BeginBusy() {
  if (时钟1.Interval() != 0) return false;
  时钟1.SetInterval(kBusyInterval);
  module_.Print().wait_window.WaitWindowOpen(form.Handle(), 时钟1.Handle(), form.Handle());
  return true;
}

void StatsNavigator::EndBusy() { 时钟1.SetInterval(0); }

// Calls may be nested: only the outermost one finds the clock at rest, and only that one starts
// and stops it. An inner call runs its work and leaves the busy state to the outer one.
void StatsNavigator::WhileBusy(const std::function<void()>& work) {
  const bool was_busy = 时钟1.Interval() != 0;
  if (!was_busy) BeginBusy();
  {
    const rt::BusyGuard busy(form.Handle());
    const rt::BusyGuard report_busy(report_.Handle());
    work();
  }
  if (!was_busy) EndBusy();
}

StatsRunOutcome StatsNavigator::RunStatistics() {
  StatsRunRequest request{
      .start = 日期框1.Value(), .end = 日期框2.Value(), .sources = state_.sources, .ticked = {}};
  for (int i = 0; i < 单据来源列表框.Count(); ++i) request.ticked.push_back(单据来源列表框.Ticked(i));
  const SharedContext& context = module_.Context();
  // Only the dates are compared, so two times on the same day cannot make the period look
  // reversed.
  const rt::DateTime start = request.start.DatePart();
  const rt::DateTime end = request.end.DatePart();
  StatsRunResult result;
  // A reversed period, or one such as 31 December to 1 January that crosses a year, takes this
  // branch. Its result serves for the message and the return value; the paths, the flags and the
  // grids stay as they are.
  if (start > end || start.Year() != end.Year()) {
    result = StatsRun(request, paths_, "");
  } else {
    // Both grids showed the collection about to be replaced: none of it stays on screen, and the
    // goods view's lines are no longer there to copy.
    ForgetCollection();
    // The period's one year gives the tables.
    paths_ = MakeStatsTablePaths(context.program_folder, context.goods_folder, state_.document_folder,
                                 start.Year());
    WhileBusy([&] {
      const rt::ScopedSecret password = module_.TablePassword();
      result = StatsRun(request, paths_, password.View());
    });
    collected_ = result.outcome == StatsRunOutcome::kCollected;
    collection_ = result.collection;
    // After a failure the report keeps its earlier title and period text; the other outcomes
    // replace them.
    if (result.outcome != StatsRunOutcome::kFailed) {
      state_.report_title = result.title;
      state_.report_period_text = result.period_text;
      report_.category_title.SetText(result.title);
    }
  }
  const StatsMessage message = MessageOf(result);
  if (!message.text.empty()) Show(message.text, message.flags);
  return result.outcome;
}

void StatsNavigator::ClearFigures() {
  rt::GridSetRowCount(report_.销售统计表.Grid(), 1);
  rt::GridSetRowCount(report_.明细统计表.Grid(), 3);
}

// Runs the statistics only when no collection stands, so a view asked for after a change of date
// or source starts the run itself. False means the run has already shown its message.
bool StatsNavigator::Collected() { return collected_ || RunStatistics() == StatsRunOutcome::kCollected; }

// Makes sure sjk holds the lines of the present collection, writing them at most once per
// collection: lines_ stays true until ForgetCollection. A failure clears the grids and shows the
// reason, so callers just return.
bool StatsNavigator::EnsureLines(std::optional<StatsDetailCells>* cells) {
  if (!Collected()) return false;
  if (lines_) return true;
  std::string error;
  WhileBusy([&] {
    const rt::ScopedSecret password = module_.TablePassword();
    lines_ = CollectStatsLines(collection_, paths_, password.View(), error, cells);
  });
  if (!lines_) Refuse(error);
  return lines_;
}

void StatsNavigator::Refuse(const std::string& error) {
  ClearFigures();
  // The text for deleted documents is a whole message and is shown as it stands; other errors are
  // reasons and get the sentence about the unfinished statistics around them.
  Show(error == kLinesGoneText ? error : FailureText(error, "统计没有完成"),
       rt::kBoxCritical | rt::kBoxTopmost);
}

// Reads one goods item's lines as the run counted them, drops those that keep turns down and
// writes the rest to target. It does not need sjk, so a single item can be shown without
// collecting the whole year's lines.
bool StatsNavigator::WriteGoodsItemLines(const std::string& code,
                                         const std::function<bool(const rt::FieldRow&)>& keep,
                                         const std::string& target) {
  if (!Collected()) return false;
  std::vector<rt::FieldRow> lines;
  std::vector<rt::FieldDesc> fields;
  std::string error;
  const rt::ScopedSecret password = module_.TablePassword();
  if (!ReadRunGoodsLines(collection_, paths_, password.View(), code, lines, fields, error)) {
    Refuse(error);
    return false;
  }
  std::erase_if(lines, [&](const rt::FieldRow& line) { return !keep(line); });
  // No source is named: the reading has already succeeded, so a failure here is looked for in the
  // target alone.
  return Written(WriteStatsLines(target, password.View(), fields, lines), {}, target);
}

// Turns the result of a finished write into a go-ahead for the caller. On failure it asks the
// module for the reason over source (left out when empty) and target, clears the grids and shows
// it.
bool StatsNavigator::Written(bool written, std::string_view source, std::string_view target) {
  if (written) return true;
  std::vector<std::string> read;
  if (!source.empty()) read.emplace_back(source);
  const std::string reason = module_.TablesFailure(read, target);
  ClearFigures();
  Show(FailureText(reason, "统计没有完成"), rt::kBoxCritical | rt::kBoxTopmost);
  return false;
}

void StatsNavigator::ChooseWay(int index) {
  StatsNavigatorReset();
  明细树型框.SetSelection(-1);
  分类目录树型框.SetSelection(-1);
  表头框.Clear();
  分类目录树型框.Clear();
  if (index < 0 || index > 2) return;
  // A failed or refused run offers nothing to look at: the totals on disk are an earlier period's.
  const StatsRunOutcome outcome = RunStatistics();
  // A run with no source still goes on to offer the directory. After other outcomes the directory
  // stays empty, as it was cleared above.
  if (outcome != StatsRunOutcome::kCollected && outcome != StatsRunOutcome::kNoSource) return;
  rt::GridSetRowCount(report_.销售统计表.Grid(), 1);
  if (index == 0) 分类目录树型框.AddItem(-1, "指定类别");
  if (index == 1) 分类目录树型框.AddItem(-1, "全部商品");
  if (index == 2) {
    分类目录树型框.AddItem(-1, "所有单位");
    分类目录树型框.AddItem(-1, "指定单位");
  }
  (index == 2 ? 单位树形框 : 明细树型框).BringToFront();
}

// Tries the sources from the cheapest on: the view's own table if written, the totals still in
// memory, the totals on disk, and last the collected lines, which may first have to be written.
void StatsNavigator::FillGoods() {
  const rt::ScopedSecret password = module_.TablePassword();
  report_.ShowLevel(1);
  const rt::GridHandle grid = report_.销售统计表.Grid();
  const int width = report_.销售统计表.Width();
  const MatrixAxisCaptions& captions = module_.Context().axis_captions;
  if (!unwritten_category_) {
    StatsGoodsGridFill(grid, width, paths_.yjsjk, password.View(), state_.mode, captions);
    return;
  }
  // All goods just after a run: the totals it wrote, as it wrote them.
  if (unwritten_category_->empty() && collection_.all_goods) {
    // Moved out, so the rows serve one fill and the collection no longer holds them in memory. A
    // second look at all goods finds the pointer empty and goes on to the totals on disk.
    const std::shared_ptr<const std::vector<rt::GroupSumRow>> rows = std::move(collection_.all_goods);
    StatsGoodsGridFill(grid, width, *rows, state_.mode, captions);
    return;
  }
  // The run's totals hold the category's goods already grouped: a few thousand rows to read
  // instead of the year's lines.
  if (auto rows = CategoryGoodsTotals(paths_, password.View(), *unwritten_category_)) {
    StatsGoodsGridFill(grid, width, *rows, state_.mode, captions);
    return;
  }
  if (!EnsureLines()) return;
  StatsGoodsGridFill(grid, width, paths_.sjk, password.View(), state_.mode, captions,
                     CategoryLines(*unwritten_category_));
}

// Writes the view's lines to yjsjk, sorted by 编号. The category is reset because from here on the
// view is described by that table, and FillGoods, ShowAllDetail and CopyGoodsItemLines choose
// their source by whether a category is set.
bool StatsNavigator::CopyGoodsView(const rt::TableFilter& lines) {
  unwritten_category_.reset();
  if (!EnsureLines()) return false;
  const rt::ScopedSecret password = module_.TablePassword();
  return Written(CopySortedLines(paths_, password.View(), lines, "编号", paths_.yjsjk), paths_.sjk,
                 paths_.yjsjk);
}

bool StatsNavigator::CopyGoodsItemLines(const std::string& code) {
  if (unwritten_category_) {
    // A copy, because WriteGoodsItemLines may start a run, which resets the member before the
    // filter below is called; the lambda refers to this local text instead.
    const std::string category = *unwritten_category_;
    return WriteGoodsItemLines(
        code,
        [&](const rt::FieldRow& line) { return IsInCategory(line.values[kLineCategory].ToText(), category); },
        paths_.mssjk);
  }
  const rt::ScopedSecret password = module_.TablePassword();
  rt::TableFile lines;
  const bool sorted = lines.Open(paths_.yjsjk, password.View()) &&
                      lines.SortTo(paths_.mssjk, "编号", LinesWhere("编号", code), {}, password.View());
  // Closed before Written, which may have to look into both files for the reason of a failure.
  lines.Close();
  return Written(sorted, paths_.yjsjk, paths_.mssjk);
}

ParameterOrder StatsNavigator::ChosenOrder() const {
  return 单选框1.Value() ? ParameterOrder::kColourFirst
                         : (单选框2.Value() ? ParameterOrder::kSizeFirst : ParameterOrder::kNone);
}

// Both arguments may be left out: no order means the one chosen on the panel, and an empty lines
// means mssjk, where the copies for the detail go.
void StatsNavigator::FillDetail(std::optional<ParameterOrder> order, std::string_view lines) {
  const rt::ScopedSecret password = module_.TablePassword();
  report_.ShowLevel(2);
  StatsDetailGridFill(report_.明细统计表.Grid(), lines.empty() ? paths_.mssjk : lines, password.View(),
                      order.value_or(ChosenOrder()), DetailPeriodLine(日期框1.Value(), 日期框2.Value()),
                      DetailRangeLine(state_.report_object_text, state_.report_scope_text));
}

void StatsNavigator::FillDetail(const StatsDetailCells& cells) {
  report_.ShowLevel(2);
  StatsDetailGridFill(report_.明细统计表.Grid(), cells, ChosenOrder(),
                      DetailPeriodLine(日期框1.Value(), 日期框2.Value()),
                      DetailRangeLine(state_.report_object_text, state_.report_scope_text));
}

void StatsNavigator::AxisCombosFill(std::string_view header) {
  // Axis 1 of the header fills the horizontal box and axis 2 the vertical one. Swapping the pairs
  // would offer sizes where colours belong, or the reverse.
  for (const auto& [combo, axis] : {std::pair{&横向组合框, 1}, std::pair{&纵向组合框, 2}}) {
    combo->Clear();
    for (const std::string& item : AxisItems(header, axis)) combo->AddItem(item);
    combo->SetListIndex(0);
  }
}

void StatsNavigator::Show(std::string_view text, int flags) {
  rt::StandardMessageBox(text, flags, {}, form.Handle());
}

}  // namespace tarvin
