#include "documents/doc_queries.h"

#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

std::vector<std::string> QueryDocNumbers(std::string_view path, std::string_view password,
                                         std::string_view code, const std::optional<QueryPeriod>& period) {
  std::vector<std::string> numbers;
  rt::TableFile table;
  if (!table.Open(path, password)) return numbers;
  rt::TableFilter filter;
  filter.StartsWith("单据号", std::string(code));
  if (period) filter.DateBetween("日期", period->first.DatePart(), period->last.DatePart());
  for (bool found = table.First() && table.Find(filter); found; found = table.Next() && table.Find(filter))
    numbers.push_back(table.ReadText("单据号"));
  return numbers;
}

std::optional<ExecutedDocument> ReadExecutedDocument(std::string_view path, std::string_view password,
                                                     std::string_view number) {
  rt::TableFile table;
  if (!table.Open(path, password) || !table.First() ||
      !table.Find(rt::TableFilter().Equals("单据号", rt::Value(number))))
    return std::nullopt;
  return ExecutedDocument{table.ReadText("单位名"),
                          table.ReadText("仓库名"),
                          rt::Split(table.ReadText("综合"), "$"),
                          rt::Split(table.ReadText("结算"), "$"),
                          table.ReadDate("结束日期"),
                          table.ReadText("定金"),
                          table.ReadText("内容")};
}

}  // namespace tarvin
