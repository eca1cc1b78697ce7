/*
 * Supplies the values that expressions read during layout and the totals built from them. The
 * evaluator asks a LayoutScope for names, and the scope goes to GridInstance::ValueAt for record
 * fields, then to parameters and summaries. BandSummaries and SumOver make such a scope for one
 * record after another and gather the numbers, while TextCache spares callers from compiling the
 * same text again. A scope keeps references to its grid, parameters and page info, so these must
 * outlive it.
 */
#include "runtime/report/layout_scope.h"

#include <algorithm>
#include <cmath>

#include "runtime/text/number_text.h"

namespace rt::report::layout {

// False means the record or field does not exist; true with an empty value means it exists but
// holds nothing. Records past the stored ones, or all of them when source is null, count as empty
// up to record_count.
bool GridInstance::ValueAt(int record, int field, Value* value) const {
  if (record < 0 || record >= record_count || field < 0) return false;
  const int stored = source ? static_cast<int>(source->size()) : 0;
  if (record >= stored) {
    *value = Value();
    return grid && field < grid->Recordset.FieldCount();
  }
  const std::vector<Value>& values = (*source)[record].values;
  // Empty fields after a record's last value are not stored.
  const bool stored_here = field < static_cast<int>(values.size());
  if (!stored_here && !(grid && field < grid->Recordset.FieldCount())) return false;
  // A running value for the field takes precedence over the stored one, even when the record
  // stores none.
  if (auto it = running.find(field); it != running.end()) {
    *value = Value::Number(it->second[record]);
  } else {
    *value = stored_here ? values[field] : Value();
  }
  return true;
}

// Fields hide parameters of the same name, and parameters hide summaries. A known field ends the
// search even with record -1, giving an empty value.
bool LayoutScope::Lookup(std::string_view name, Value* value, std::string* format) const {
  const ReportDefinition& def = *grid_.def;
  if (grid_.grid) {
    const int field = grid_.grid->Recordset.FindField(name);
    if (field >= 0) {
      *format = grid_.grid->Recordset.Fields()[field].Format;
      if (!grid_.ValueAt(record_, field, value)) *value = Value();
      return true;
    }
  }
  for (std::size_t i = 0; i < def.Parameters.size(); ++i) {
    if (!SameName(def.Parameters[i].Name, name)) continue;
    *format = def.Parameters[i].Format;
    *value = i < params_.size() ? params_[i] : Value();
    return true;
  }
  if (summaries_) {
    for (const auto& [box, summary] : *summaries_) {
      if (!SameName(box, name)) continue;
      format->clear();
      *value = summary;
      return true;
    }
  }
  return false;
}

Value LayoutScope::SystemVar(std::string_view name) const {
  if (name == "PageNumber") return Value::Number(page_.page);
  if (name == "PageCount") return page_.page_count > 0 ? Value::Number(page_.page_count) : Value();
  if (name == "CurrentDateTime") return Value::Date(grid_.snapshot->now);
  if (name == "RecordNo") return record_ >= 0 ? Value::Number(record_ + 1) : Value();
  // GroupNPageNumber and GroupNPageCount, N counted from 1.
  if (name.rfind("Group", 0) == 0) {
    // "Group2PageCount" is read as group 2, at index 1 in the page lists. Group 0, a group past
    // the list or a number still at 0 gives an empty value.
    std::size_t i = 5;
    int group = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9') group = group * 10 + (name[i++] - '0');
    const std::string_view what = name.substr(i);
    if (group >= 1 && group <= static_cast<int>(page_.group_page.size())) {
      if (what == "PageNumber" && page_.group_page[group - 1] > 0)
        return Value::Number(page_.group_page[group - 1]);
      if (what == "PageCount" && page_.group_page_count[group - 1] > 0)
        return Value::Number(page_.group_page_count[group - 1]);
    }
  }
  return Value();
}

std::shared_ptr<const CompiledText> TextCache::Get(const std::string& text) {
  auto found = texts_.find(text);
  if (found != texts_.end()) return found->second;
  auto compiled = std::make_shared<CompiledText>();
  std::string ignored;
  // The result is kept even when compiling fails, so a bad text is not tried again; the error
  // message is dropped.
  CompileText(text, compiled.get(), &ignored);
  texts_.emplace(text, compiled);
  return compiled;
}

std::shared_ptr<const ExprNode> TextCache::Expression(const std::string& text) {
  auto found = expressions_.find(text);
  if (found != expressions_.end()) return found->second;
  std::shared_ptr<const ExprNode> expr;
  std::string ignored;
  CompileExpression(text, &expr, &ignored);
  expressions_.emplace(text, expr);
  return expr;
}

std::vector<int> RecordsOf(const GroupRun& run) {
  std::vector<int> records;
  for (int i = run.first; i <= run.last; ++i) records.push_back(i);
  return records;
}

double SumOver(const ExprNode& expr, const GridInstance& grid, const std::vector<int>& records,
               const std::vector<Value>& params) {
  const PageInfo page;
  double sum = 0;
  for (int record : records) {
    const LayoutScope scope(grid, record, params, nullptr, page);
    double value = 0;
    if (EvaluateNumber(expr, scope, &value)) sum += value;
  }
  return sum;
}

std::map<std::string, Value> BandSummaries(const Band& band, const GridInstance& grid,
                                           const std::vector<int>& records, const std::vector<Value>& params,
                                           TextCache& cache) {
  std::map<std::string, Value> summaries;
  const PageInfo page;
  for (const Control& box : band.Controls) {
    if (box.Kind != ControlKind::kSummaryBox) continue;
    const std::shared_ptr<const ExprNode> expr = cache.Expression(box.DataField);
    double sum = 0, low = 0, high = 0;
    int count = 0;
    for (int record : records) {
      if (record < 0) continue;
      const LayoutScope scope(grid, record, params, nullptr, page);
      double value = 0;
      if (!expr || !EvaluateNumber(*expr, scope, &value)) continue;
      sum += value;
      low = count == 0 ? value : std::min(low, value);
      high = count == 0 ? value : std::max(high, value);
      ++count;
    }
    Value result;
    // Blank rows and records where the expression fails are not counted, so 10, a failure and 20
    // average 30 / 2 = 15. With no numbers at all, sum and count give 0 and the other kinds stay
    // empty.
    switch (box.Summary) {
      case SummaryKind::kSum:
        result = Value::Number(sum);
        break;
      case SummaryKind::kAverage:
        if (count > 0) result = Value::Number(sum / count);
        break;
      case SummaryKind::kCount:
        result = Value::Number(count);
        break;
      case SummaryKind::kMinimum:
        if (count > 0) result = Value::Number(low);
        break;
      case SummaryKind::kMaximum:
        if (count > 0) result = Value::Number(high);
        break;
    }
    // Keyed by box name, so summary boxes sharing a name all show the last one's value.
    summaries[box.Name] = result;
  }
  return summaries;
}

}  // namespace rt::report::layout
