#pragma once
// Run-time internal: what expressions read during layout, and the summaries of a band.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/report/layout_types.h"

namespace rt::report::layout {

class LayoutScope : public EvalScope {
 public:
  LayoutScope(const GridInstance& grid, int record, const std::vector<Value>& params,
              const std::map<std::string, Value>* summaries, const PageInfo& page)
      : grid_(grid), record_(record), params_(params), summaries_(summaries), page_(page) {}

  bool Lookup(std::string_view name, Value* value, std::string* format) const override;
  Value SystemVar(std::string_view name) const override;

 private:
  const GridInstance& grid_;
  int record_;
  const std::vector<Value>& params_;
  const std::map<std::string, Value>* summaries_;
  const PageInfo& page_;
};

// Texts compiled once per layout.
class TextCache {
 public:
  std::shared_ptr<const CompiledText> Get(const std::string& text);
  std::shared_ptr<const ExprNode> Expression(const std::string& text);

 private:
  std::unordered_map<std::string, std::shared_ptr<const CompiledText>> texts_;
  std::unordered_map<std::string, std::shared_ptr<const ExprNode>> expressions_;
};

// The values of the band's summary boxes over the given records.
std::map<std::string, Value> BandSummaries(const Band& band, const GridInstance& grid,
                                           const std::vector<int>& records, const std::vector<Value>& params,
                                           TextCache& cache);
// The sum of an expression over the given records (records where it fails count as 0).
double SumOver(const ExprNode& expr, const GridInstance& grid, const std::vector<int>& records,
               const std::vector<Value>& params);
// The records of a run as a list.
std::vector<int> RecordsOf(const GroupRun& run);

}  // namespace rt::report::layout
