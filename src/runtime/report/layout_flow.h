#pragma once
// Run-time internal: a grid instance made ready (records with running values and padding, column
// places, runs of equal group values) and its flow of elements.
#include <map>
#include <memory>
#include <vector>

#include "runtime/report/layout_scope.h"
#include "runtime/report/layout_types.h"

namespace rt::report::layout {

// Fills the instance from its snapshot: `fit_width` is the width its columns are scaled to when
// the grid resizes to fit (page units).
void PrepareGrid(GridInstance& grid, double fit_width, TextCache& cache);

class FlowBuilder {
 public:
  FlowBuilder(std::vector<std::unique_ptr<GridInstance>>& instances, TextCache& cache)
      : instances_(instances), cache_(cache) {}
  // The grid's elements (with the sub-reports of its block) appended to `flow`.
  void AddGrid(GridInstance& grid, std::vector<Element>& flow);

 private:
  void AddRecord(GridInstance& grid, int record, std::vector<Element>& flow);
  void AddSubReport(GridInstance& grid, int record, const Control& box, std::vector<Element>& flow);
  void Push(std::vector<Element>& flow, Element element);
  // Gives the element the grid's parameters as they stand now.
  static void Stamp(Element& element, const GridInstance& grid);
  void Accumulate(GridInstance& grid, const Group& group, int level, int run);

  std::vector<std::unique_ptr<GridInstance>>& instances_;
  TextCache& cache_;
  std::map<const GridInstance*, std::vector<std::pair<int, int>>> open_repeats_;  // per group: header, titles
  bool new_page_pending_ = false;
  int next_repeat_id_ = 1;
};

}  // namespace rt::report::layout
