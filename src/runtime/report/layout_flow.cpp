/*
 * Turns a report's grid into one flat list of elements (titles, group bands, rows, block slices
 * and begin/end marks) for the paginator to walk. PrepareGrid must run first: it resolves the
 * records, running values, column boxes, group runs and block slices that the building reads.
 * AddGrid then goes through the records in order and AddRecord emits what opens, shows and closes
 * at each. A sub-report between two block slices becomes a GridInstance of its own and goes
 * through the same steps, so reports can nest. Parameters grown by groups are saved on the
 * instance as numbered stages, and elements carry the stage they were made in.
 */
#include "runtime/report/layout_flow.h"

#include <algorithm>

namespace rt::report::layout {
namespace {

// Splits the names at ";" or "," and returns their field indices. Empty and unknown names are
// skipped, so the result may be shorter than the list, or empty.
std::vector<int> FieldsOf(const DetailGrid& grid, const std::string& names) {
  std::vector<int> fields;
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find_first_of(";,", start);
    if (end == std::string::npos) end = names.size();
    const std::string name = names.substr(start, end - start);
    const int field = grid.Recordset.FindField(name);
    if (!name.empty() && field >= 0) fields.push_back(field);
    start = end + 1;
  }
  return fields;
}

// Compares two records by the plain text of the given fields; a value that can't be read counts as
// empty text. With no fields the records are the same, so a group without valid fields is one run
// unless an outer group cuts it.
bool SameValues(const GridInstance& grid, int a, int b, const std::vector<int>& fields) {
  for (int field : fields) {
    Value x, y;
    const std::string x_text = grid.ValueAt(a, field, &x) ? PlainText(x) : std::string();
    const std::string y_text = grid.ValueAt(b, field, &y) ? PlainText(y) : std::string();
    if (x_text != y_text) return false;
  }
  return true;
}

// The values stand in the order of the definition's parameters, so an index from ParameterIndex
// fits both lists.
std::vector<Value> ParameterValues(const ReportDefinition& def) {
  std::vector<Value> values;
  for (const ParameterDef& parameter : def.Parameters) values.push_back(parameter.Current);
  return values;
}

int ParameterIndex(const ReportDefinition& def, const std::string& name) {
  for (std::size_t i = 0; i < def.Parameters.size(); ++i)
    if (SameName(def.Parameters[i].Name, name)) return static_cast<int>(i);
  return -1;
}

// Replaces a field by a total that grows from record to record, starting from a parameter's value
// if one is named. From 100, amounts of 20 and -5 give 120 and 115.
void ApplyRunningValues(GridInstance& grid, TextCache& cache) {
  const DetailGrid& g = *grid.grid;
  std::vector<Value> params = *grid.params;
  for (const RunningValue& running : g.RunningValues) {
    const int field = g.Recordset.FindField(running.Field);
    const std::shared_ptr<const ExprNode> expr = cache.Expression(running.Expression);
    // An unknown field or an expression that can't be had leaves the field as it is.
    if (field < 0 || !expr) continue;
    double start = 0;
    const int parameter = ParameterIndex(*grid.def, running.StartParameter);
    if (parameter >= 0) NumberOf(params[parameter], &start);
    double total = 0;
    const PageInfo page;
    // Each record's expression sees the field as it was, so the new values go in at the end.
    const int count = static_cast<int>(grid.source->size());
    std::vector<double> values(count);
    for (int i = 0; i < count; ++i) {
      double value = 0;
      // A record whose expression gives no number adds nothing and repeats the total so far.
      if (EvaluateNumber(*expr, LayoutScope(grid, i, params, nullptr, page), &value)) total += value;
      values[i] = start + total;
    }
    grid.running[field] = std::move(values);
  }
}

// Gives each column its place and width. Hidden columns keep a box of width 0, so box indices
// match those of the definition's columns.
void PlaceColumns(GridInstance& grid, double fit_width) {
  const DetailGrid& g = *grid.grid;
  grid.columns.clear();
  double total = 0;
  int number = 0;
  for (const Column& column : g.Columns) {
    ColumnBox box;
    box.column = &column;
    box.number = ++number;
    box.width = column.Visible ? std::max(0.0, Cm(column.Width)) : 0;
    total += box.width;
    grid.columns.push_back(box);
  }
  // Scaling works both ways: columns of 4 and 6 in a width of 20 are doubled to 8 and 12. A total
  // of 0 is left alone, which also avoids dividing by it.
  const double scale = g.ResizeToFit && total > 0 && fit_width > 0 ? fit_width / total : 1;
  double x = 0;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) {
    ColumnBox& box = grid.columns[i];
    box.width *= scale;
    // Taken before a column left out of this part loses its width, so each part across has the
    // same widths to measure by, and its rows can break at the same pages.
    box.measure_width = box.width;
    if (i < grid.shown_columns.size() && !grid.shown_columns[i]) box.width = 0;
    box.x = x;
    x += box.width;
  }
  grid.width = g.Block ? Cm(g.BlockWidth) : x;
  for (std::size_t i = 0; i < grid.columns.size(); ++i) grid.columns[i].field = g.FieldOfColumn(i);
}

// Cuts the records into runs of equal group values, level by level from the outermost. run_of
// gives each record's run at a level, and runs gives each run's first and last record.
void FindRuns(GridInstance& grid) {
  const DetailGrid& g = *grid.grid;
  const int count = grid.RecordCount();
  grid.runs.assign(g.Groups.size(), {});
  grid.run_of.assign(g.Groups.size(), std::vector<int>(count, 0));
  for (std::size_t level = 0; level < g.Groups.size(); ++level) {
    const Group& group = g.Groups[level];
    // A page group gets no runs, so its entry in runs stays empty and its run_of means nothing.
    // Code that looks up runs must skip such a level.
    if (group.PageGroup) {
      if (grid.page_group < 0) grid.page_group = static_cast<int>(level);
      continue;
    }
    const std::vector<int> fields = FieldsOf(g, group.ByFields);
    for (int i = 0; i < count; ++i) {
      // A run also ends where a run of an outer group ends.
      bool starts = i == 0 || !SameValues(grid, i - 1, i, fields);
      // Outer levels are already complete here. With outer values x x y and inner values 1 1 1,
      // the inner group still starts a new run at the third record.
      for (std::size_t outer = 0; outer < level && !starts; ++outer)
        starts = !g.Groups[outer].PageGroup && grid.runs[outer][grid.run_of[outer][i]].first == i;
      if (starts) grid.runs[level].push_back(GroupRun{i, i});
      // Record 0 always starts a run, so back() has an element from the first step on.
      grid.runs[level].back().last = i;
      grid.run_of[level][i] = static_cast<int>(grid.runs[level].size()) - 1;
    }
  }
  // With this style the titles follow the header of the outermost group that is not a page group.
  if (g.ColumnTitle.RepeatStyle == 8) {
    for (std::size_t level = 0; level < g.Groups.size(); ++level) {
      if (!g.Groups[level].PageGroup) {
        grid.titles_after_group = static_cast<int>(level);
        break;
      }
    }
  }
}

// The block cut where its sub-reports stand: each slice holds the boxes that start in it.
void SliceBlock(GridInstance& grid) {
  // A block 10 cm high with a sub-report from 3 to 5 has the cuts 0, 3, 5, 10 and so the slices
  // 0-3 and 5-10. Taking the cuts in pairs steps over the sub-report.
  const Band& block = *grid.grid->Block;
  std::vector<double> cuts{0};
  for (const Control& box : block.Controls) {
    if (box.Kind != ControlKind::kSubReport) continue;
    cuts.push_back(Cm(box.Top));
    cuts.push_back(Cm(box.Top + box.Height));
  }
  cuts.push_back(Cm(block.Height));
  std::sort(cuts.begin(), cuts.end());
  for (std::size_t i = 0; i + 1 < cuts.size(); i += 2) {
    // Flow elements will point at these bands, so the vector must not change once the flow is
    // being built.
    Band& slice = grid.block_slices.emplace_back();
    slice.Height = std::max(0.0, cuts[i + 1] - cuts[i]) / print::kUnitsPerCm;
    slice.BackColor = block.BackColor;
    for (const Control& box : block.Controls) {
      const double top = Cm(box.Top);
      // The last slice has no lower limit and also takes boxes that start at or below the block's
      // end.
      const bool last = i + 2 >= cuts.size();
      if (box.Kind == ControlKind::kSubReport || top < cuts[i] || (!last && top >= cuts[i + 1])) continue;
      Control shifted = box;
      // Tops are counted from the slice: a box at 6 in the slice that begins at 5 moves to 1.
      shifted.Top -= cuts[i] / print::kUnitsPerCm;
      slice.Controls.push_back(shifted);
    }
  }
}

}  // namespace

// Fills an instance from its snapshot, which the caller must have set, along with shown_columns if
// some are to be left out. It is meant to run once per instance, as the slices are appended.
// Without a grid it stops after the parameters.
void PrepareGrid(GridInstance& grid, double fit_width, TextCache& cache) {
  grid.def = &grid.snapshot->definition;
  grid.grid = grid.def->Grid ? &*grid.def->Grid : nullptr;
  grid.params = grid.base_params = std::make_shared<const std::vector<Value>>(ParameterValues(*grid.def));
  if (!grid.grid) return;
  const DetailGrid& g = *grid.grid;
  grid.source = &g.Recordset.Records();
  grid.record_count = static_cast<int>(grid.source->size());
  ApplyRunningValues(grid, cache);
  // Adds blank records up to a multiple of PadRecords: 13 records with 5 become 15, and 0 stay 0.
  // This comes after the running values, which cover real records, and before FindRuns, whose runs
  // take in the padding.
  if (g.PadRecords > 0)
    while (grid.record_count % g.PadRecords != 0) ++grid.record_count;
  PlaceColumns(grid, fit_width);
  FindRuns(grid);
  if (g.Block) SliceBlock(grid);
}

// Appends an element and gives it a page break that is waiting. Begin and end marks don't take the
// break, so it passes on to the next element that has a place on the page.
void FlowBuilder::Push(std::vector<Element>& flow, Element element) {
  const bool placeable = element.kind != ElementKind::kGridBegin && element.kind != ElementKind::kGridEnd &&
                         element.kind != ElementKind::kRepeatBegin && element.kind != ElementKind::kRepeatEnd;
  if (placeable && new_page_pending_) {
    element.new_page_before = true;
    new_page_pending_ = false;
  }
  flow.push_back(std::move(element));
}

// Notes the parameters as they stand now, as a stage number and not a copy. It has to be called
// before Push, and after any Accumulate the element should see.
void FlowBuilder::Stamp(Element& element, const GridInstance& grid) {
  element.params = ElementParams::kBase;
  element.stage = grid.stage;
}

// Adds a finished run's sums to the parameters and records a new stage. If a parameter is at 100
// and the run sums to 50, elements stamped from now on see 150.
void FlowBuilder::Accumulate(GridInstance& grid, const Group& group, int level, int run) {
  // Every accumulation of the group sums over the parameters as they stood before any of them.
  const std::vector<int> records = RecordsOf(grid.runs[level][run]);
  std::vector<std::pair<int, double>> sums;
  for (const Accumulation& accumulation : group.Accumulations) {
    const int parameter = ParameterIndex(*grid.def, accumulation.Parameter);
    const std::shared_ptr<const ExprNode> expr = cache_.Expression(accumulation.Expression);
    if (parameter >= 0 && expr) sums.emplace_back(parameter, SumOver(*expr, grid, records, grid.current));
  }
  for (const auto& [parameter, sum] : sums) {
    // Read again for each sum, so two accumulations into the same parameter both count.
    double value = 0;
    NumberOf(grid.current[parameter], &value);
    grid.current[parameter] = Value::Number(value + sum);
    if (std::find(grid.accumulated.begin(), grid.accumulated.end(), parameter) == grid.accumulated.end())
      grid.accumulated.push_back(parameter);
  }
  // A stage holds each parameter grown so far, not just those of this run, so it can be read
  // without the stages before it.
  grid.stage_begins.push_back(grid.stage_values.size());
  for (int parameter : grid.accumulated)
    grid.stage_values.emplace_back(parameter, grid.current[parameter].number);
  grid.stage = static_cast<int>(grid.stage_begins.size()) - 1;
}

// Adds the grid's elements between its begin and end marks. An instance without a grid adds
// nothing.
void FlowBuilder::AddGrid(GridInstance& grid, std::vector<Element>& flow) {
  if (!grid.grid) return;
  grid.current = *grid.params;
  // A stage per run of a group that accumulates, each with every parameter grown so far.
  std::size_t stages = 0, grown = 0;
  for (std::size_t level = 0; level < grid.grid->Groups.size() && level < grid.runs.size(); ++level) {
    if (grid.grid->Groups[level].Accumulations.empty()) continue;
    stages += grid.runs[level].size();
    grown += grid.grid->Groups[level].Accumulations.size();
  }
  grid.stage_begins.reserve(stages);
  // An upper bound: no stage holds more parameters than there are accumulations.
  grid.stage_values.reserve(stages * grown);
  const DetailGrid& g = *grid.grid;
  Push(flow, MakeElement(ElementKind::kGridBegin, &grid));
  const int style = g.ColumnTitle.RepeatStyle;
  const bool titles = g.ColumnTitle.Visible && style != 0 && !g.Block;
  int titles_repeat = 0;
  // Style 1 shows the titles once and opens no repeat. Titles that belong after a group's header
  // are left to AddRecord.
  if (titles && (style == 1 || style == 2 || grid.titles_after_group < 0)) {
    Element element = MakeElement(ElementKind::kTitles, &grid);
    Stamp(element, grid);
    element.keep_with_next = true;
    Push(flow, element);
    if (style != 1) {
      // Ids must not be 0, because 0 stands for no open repeat here and in AddRecord.
      titles_repeat = next_repeat_id_++;
      Element repeat = MakeElement(ElementKind::kRepeatBegin, &grid);
      Stamp(repeat, grid);
      repeat.repeat_id = titles_repeat;
      Push(flow, repeat);
    }
  }
  const int count = grid.RecordCount();
  const bool across = g.PageColumnOrder == kAcrossThenDown && g.PageColumns > 1;
  if (across) {
    // Each row element covers up to PageColumns records side by side: 7 records in 3 columns make
    // rows of 3, 3 and 1. This order makes no group bands.
    for (int i = 0; i < count; i += g.PageColumns) {
      Element row = MakeElement(ElementKind::kRow, &grid);
      Stamp(row, grid);
      row.across = std::min(count, i + g.PageColumns) - i;
      row.record = i;
      Push(flow, row);
    }
  } else {
    for (int i = 0; i < count; ++i) AddRecord(grid, i, flow);
  }
  if (titles_repeat) {
    Element end = MakeElement(ElementKind::kRepeatEnd, &grid);
    end.repeat_id = titles_repeat;
    Push(flow, end);
  }
  Push(flow, MakeElement(ElementKind::kGridEnd, &grid));
  // What follows the grid (page bands, a sub-report's footers) sees the parameters fully grown.
  if (grid.stage >= 0) grid.params = std::make_shared<const std::vector<Value>>(grid.current);
}

// Emits one record: first the headers of the runs that begin with it, outermost first, then its
// row or block, then the footers of the runs that end with it. Records must come in order, since
// the open repeats and the stages carry over from one to the next.
void FlowBuilder::AddRecord(GridInstance& grid, int record, std::vector<Element>& flow) {
  const DetailGrid& g = *grid.grid;
  // The repeats a run opens stay open until the run's last record.
  std::vector<std::pair<int, int>>& open = open_repeats_[&grid];
  // One pair per level: first is the header's repeat and second the titles'. The reference stays
  // in use across AddSubReport, which adds entries for other grids, so the container must keep its
  // elements in place.
  open.resize(g.Groups.size());
  for (std::size_t level = 0; level < g.Groups.size(); ++level) {
    const Group& group = g.Groups[level];
    if (group.PageGroup) continue;
    const int run = grid.run_of[level][record];
    if (grid.runs[level][run].first != record) continue;
    // The first record asks for no break, which would leave an empty start before the grid's first
    // group.
    if (group.NewPageBefore && record > 0) new_page_pending_ = true;
    const bool header = group.Header.Visible && group.Header.Height > 0;
    if (header) {
      Element element = MakeElement(ElementKind::kGroupHeader, &grid, static_cast<int>(level), run, record);
      element.band = &group.Header;
      Stamp(element, grid);
      element.keep_with_next = true;
      Push(flow, element);
    }
    const bool titles_here =
        static_cast<int>(level) == grid.titles_after_group && g.ColumnTitle.Visible && !g.Block;
    if (titles_here) {
      Element element = MakeElement(ElementKind::kTitles, &grid);
      Stamp(element, grid);
      element.keep_with_next = true;
      Push(flow, element);
    }
    // The repeats begin after both header and titles have been placed, so these show once where
    // the run starts. The header's repeat opens before that of the titles, the same order as on
    // the first page.
    if (header && group.Header.RepeatOnPage) {
      Element repeat = MakeElement(ElementKind::kRepeatBegin, &grid, static_cast<int>(level), run, record);
      repeat.band = &group.Header;
      Stamp(repeat, grid);
      repeat.repeat_id = open[level].first = next_repeat_id_++;
      Push(flow, repeat);
    }
    if (titles_here) {
      Element repeat = MakeElement(ElementKind::kRepeatBegin, &grid);
      Stamp(repeat, grid);
      repeat.repeat_id = open[level].second = next_repeat_id_++;
      Push(flow, repeat);
    }
  }
  if (g.Block) {
    for (std::size_t s = 0; s < grid.block_slices.size(); ++s) {
      Element slice = MakeElement(ElementKind::kBlockSlice, &grid, -1, -1, record);
      slice.band = &grid.block_slices[s];
      Stamp(slice, grid);
      Push(flow, slice);
      // Between two slices stands the next sub-report box, in order of their tops.
      if (s + 1 < grid.block_slices.size()) {
        std::vector<const Control*> boxes;
        for (const Control& box : g.Block->Controls)
          if (box.Kind == ControlKind::kSubReport) boxes.push_back(&box);
        std::stable_sort(boxes.begin(), boxes.end(),
                         [](const Control* a, const Control* b) { return a->Top < b->Top; });
        // There is one slice more than there are sub-reports, so slice s is followed by box s and
        // the last slice by none.
        if (s < boxes.size()) AddSubReport(grid, record, *boxes[s], flow);
      }
    }
  } else {
    Element row = MakeElement(ElementKind::kRow, &grid, -1, -1, record);
    Stamp(row, grid);
    Push(flow, row);
  }
  // Runs close from the innermost level outwards, so an inner footer comes before the outer one
  // when both end at the same record.
  for (int level = static_cast<int>(g.Groups.size()) - 1; level >= 0; --level) {
    const Group& group = g.Groups[level];
    if (group.PageGroup) continue;
    const int run = grid.run_of[level][record];
    if (grid.runs[level][run].last != record) continue;
    // Before the footer is stamped, so the footer already shows the run's own sums.
    if (!group.Accumulations.empty()) Accumulate(grid, group, level, run);
    if (group.Footer.Visible && group.Footer.Height > 0) {
      Element footer = MakeElement(ElementKind::kGroupFooter, &grid, level, run, record);
      footer.band = &group.Footer;
      Stamp(footer, grid);
      Push(flow, footer);
    }
    // Closed in the reverse of the order they were opened, titles first, so the repeats stay
    // nested.
    for (int id : {open[level].second, open[level].first}) {
      if (!id) continue;
      Element end = MakeElement(ElementKind::kRepeatEnd, &grid);
      end.repeat_id = id;
      Push(flow, end);
    }
    open[level] = {0, 0};
  }
}

// Puts a sub-report's headers, grid and footers into the flow at this point. A record without a
// stored sub-report of that name, such as a padded one past the end of the list, adds nothing.
void FlowBuilder::AddSubReport(GridInstance& grid, int record, const Control& box,
                               std::vector<Element>& flow) {
  const ReportSnapshot& snapshot = *grid.snapshot;
  if (record >= static_cast<int>(snapshot.sub_reports.size())) return;
  auto found = snapshot.sub_reports[record].find(box.Name);
  if (found == snapshot.sub_reports[record].end() || !found->second) return;
  auto sub = std::make_unique<GridInstance>();
  sub->snapshot = found->second.get();
  // Counted from the parent's left edge, so the offsets of nested sub-reports add up.
  sub->left = grid.left + Cm(box.Left);
  sub->band_width = Cm(box.Width);
  PrepareGrid(*sub, Cm(box.Width), cache_);
  // Taken before the pointer is moved into instances_; the object itself stays where it is, so the
  // reference and the elements' pointers remain good.
  GridInstance& instance = *sub;
  instances_.push_back(std::move(sub));
  const int last = instance.RecordCount() - 1;
  for (const Band& band : instance.def->ReportHeaders) {
    if (!band.Visible || band.Height <= 0) continue;
    // Headers are evaluated at the first record and footers at the last; -1 means the sub-report
    // has no records.
    Element element = MakeElement(ElementKind::kBand, &instance, -1, -1, last >= 0 ? 0 : -1);
    element.band = &band;
    element.params = ElementParams::kBase;
    Push(flow, element);
  }
  AddGrid(instance, flow);
  for (const Band& band : instance.def->ReportFooters) {
    if (!band.Visible || band.Height <= 0) continue;
    Element element = MakeElement(ElementKind::kBand, &instance, -1, -1, last);
    element.band = &band;
    element.params = ElementParams::kGrown;  // the footers see the parameters fully grown
    Push(flow, element);
  }
}

}  // namespace rt::report::layout
