#pragma once
// Run-time internal: what the layout works with. A report becomes a flow of elements (title
// rows, group headers and footers, rows, slices of a free-form block) that the paginator places
// on pages; page headers and footers, repeated report headers and footers and the rows and
// headers repeated at the top of a page are placed by the paginator itself.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/print/page_model.h"
#include "runtime/report/expression.h"
#include "runtime/report/report_model.h"
#include "runtime/report/snapshot.h"

namespace rt::report::layout {

using ParamValues = std::shared_ptr<const std::vector<Value>>;

// Centimetres and pixels at 96 per inch in page units.
inline double Cm(double cm) { return cm * print::kUnitsPerCm; }
inline double Px(double px) { return px * print::kUnitsPerPixel; }

struct ColumnBox {
  const Column* column = nullptr;
  int number = 0;  // 1-based position among all columns
  double x = 0, width = 0;
  double measure_width = 0;  // its width on the whole grid, which rows measure their texts at
  int field = -1;            // the field it shows, -1 for none
};

struct GroupRun {
  int first = 0, last = 0;  // record indexes, inclusive
};

// One detail grid being laid out: the main report's, or a sub-report's for one main record.
struct GridInstance {
  const ReportSnapshot* snapshot = nullptr;
  const ReportDefinition* def = nullptr;
  const DetailGrid* grid = nullptr;  // null for a report without one
  // The snapshot's records are read where they are, not copied (a year's ledger is large): blank
  // records pad them to `record_count`, and running fields read their values from `running`.
  const std::vector<Record>* source = nullptr;
  int record_count = 0;
  std::map<int, std::vector<double>> running;  // per field, per record of the source
  ParamValues params;                          // grown by the group accumulations once the flow is made
  ParamValues base_params;                     // before any growth
  bool main = false;
  double left = 0, width = 0;  // from the left of the page column it is in
  std::vector<ColumnBox> columns;
  std::vector<bool> shown_columns;  // the columns of this part of a grid wider than the page; empty: all
  std::vector<std::vector<GroupRun>> runs;  // per group, in order
  std::vector<std::vector<int>> run_of;     // per group: record -> its run
  int page_group = -1;                      // the group that breaks at every page, if any
  int titles_after_group = -1;              // RepeatStyle 8: the titles follow this group's header
  double band_width = 0;                    // a sub-report's own bands: the width of its box
  std::deque<Band> block_slices;            // the free-form block cut at its sub-reports

  // Group accumulations grow parameters run by run. The flow keeps, per run, only the values of
  // the parameters grown so far (a stage), and an element's parameters are made from its stage
  // when it is drawn: a year of month runs does not hold a copy of every parameter per run.
  std::vector<std::pair<int, double>> stage_values;  // every stage's (parameter, value) in turn
  std::vector<std::size_t> stage_begins;             // per stage, where its values begin
  std::vector<Value> current;                        // the parameters as the flow has grown them
  std::vector<int> accumulated;                      // the parameters any accumulation has grown
  int stage = -1;  // the stage of the elements made now; -1 before any growth

  int RecordCount() const { return record_count; }
  // A record's value of a field into *value (null for a blank record); false when the record has
  // no such field.
  bool ValueAt(int record, int field, Value* value) const;
};

enum class ElementKind : std::uint8_t {
  kTitles,
  kGroupHeader,
  kGroupFooter,
  kRow,
  kBlockSlice,
  kBand,  // a sub-report's own report header or footer
  kGridBegin,
  kGridEnd,
  kRepeatBegin,
  kRepeatEnd,
};

// Which of its grid's parameters an element starts from.
enum class ElementParams : std::uint8_t { kNone, kBase, kGrown };

// A year's ledger has two elements per line (its row and its run's footer), and a preview holds
// them while it is open: members are small and ordered to keep an element at 40 bytes.
struct Element {
  ElementKind kind = ElementKind::kRow;
  ElementParams params = ElementParams::kNone;
  bool keep_with_next = false;
  bool new_page_before = false;
  std::int16_t group = -1;
  std::int16_t across = 0;  // a row of labels filled across: the records from `record` on (0: a plain row)
  int run = -1;
  int record = -1;    // -1: a blank row
  int stage = -1;     // the grid's stage of grown parameters over its parameters (-1: none)
  int repeat_id = 0;  // kRepeatBegin / kRepeatEnd
  GridInstance* grid = nullptr;
  const Band* band = nullptr;

  ParamValues Params() const {
    if (!grid || params == ElementParams::kNone) return nullptr;
    return params == ElementParams::kBase ? grid->base_params : grid->params;
  }
};
static_assert(sizeof(void*) != 8 || sizeof(Element) <= 40);

inline Element MakeElement(ElementKind kind, GridInstance* grid, int group = -1, int run = -1,
                           int record = -1) {
  Element element;
  element.kind = kind;
  element.grid = grid;
  element.group = group;
  element.run = run;
  element.record = record;
  return element;
}

// What a page-dependent text needs to be evaluated once the page count is known.
struct PageInfo {
  int page = 0;                                   // 1-based logical page
  int page_count = 0;                             // 0 while unknown
  std::vector<int> group_page, group_page_count;  // per group of the main grid
};

struct Deferred {
  int page = 0;
  std::size_t item = 0;
  std::shared_ptr<const CompiledText> text;
  const GridInstance* grid = nullptr;
  int record = -1;
  ParamValues params;
  std::map<std::string, Value> summaries;
};

}  // namespace rt::report::layout
