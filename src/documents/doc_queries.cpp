/*
 * Reads document header records by number from a table that is opened anew in each call.
 * QueryDocNumbers collects the numbers that match a type code and period; ReadExecutedDocument and
 * ReadDocSummaryRecords go the other way, from a number to its fields. The functions share no
 * state, and the two that fill a caller's vector reset it before anything can fail, so old content
 * never survives a failed read.
 */
#include "documents/doc_queries.h"

#include "documents/doc_numbering.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {

ReadResult QueryDocNumbers(std::string_view path, std::string_view password, std::string_view code,
                           const std::optional<QueryPeriod>& period, std::vector<std::string>& numbers,
                           std::string_view scratch) {
  numbers.clear();
  if (!rt::FileExists(path)) return ReadResult::Loaded();
  rt::TableFile table;
  if (!table.Open(path, password)) return TableUnread(path);
  rt::TableFilter filter;
  filter.StartsWith("单据号", std::string(code));
  if (period) filter.DateBetween("日期", period->first.DatePart(), period->last.DatePart());
  // The accepted numbers are copied inside the engine into a scratch table of one field, which
  // is then read in one pass; reading them in place would look each record up again.
  rt::TableFile numbers_table;
  // Any step that fails here falls through to the reading in place below. Nothing has been added
  // to the numbers by then, so a scratch table that cannot be made or opened costs time but no
  // results.
  if (!scratch.empty() && table.CopyTo(scratch, rt::Selection(filter), {"单据号"}, password) &&
      numbers_table.Open(scratch, password)) {
    for (bool more = numbers_table.First(); more; more = numbers_table.Next())
      numbers.push_back(numbers_table.ReadText(1));
    return ReadResult::Loaded();
  }
  // Count serves as a scan: the predicate gathers the number as a side effect and returns false,
  // and the count itself is not used.
  table.Count(rt::Selection(filter, [&numbers](const rt::TableFile& record) {
    numbers.push_back(record.ReadText("单据号"));
    return false;
  }));
  return ReadResult::Loaded();
}

std::optional<ExecutedDocument> ReadExecutedDocument(std::string_view path, std::string_view password,
                                                     std::string_view number) {
  rt::TableFile table;
  if (!table.Open(path, password) || !GoToNumber(table, number)) return std::nullopt;
  // The values are matched to the members by position. Most are plain strings, so a changed order
  // would still compile and put texts in the wrong fields.
  return ExecutedDocument{table.ReadDate("日期"),
                          table.ReadText("单位名"),
                          table.ReadText("仓库名"),
                          rt::Split(table.ReadText("综合"), "$"),
                          rt::Split(table.ReadText("结算"), "$"),
                          table.ReadDate("结束日期"),
                          table.ReadText("定金"),
                          table.ReadText("内容"),
                          table.ReadText("运费")};
}

ReadResult ReadDocSummaryRecords(std::string_view path, std::string_view password,
                                 const std::vector<std::string>& numbers,
                                 std::vector<std::optional<DocSummaryRecord>>& records) {
  // One empty slot per number keeps records[i] tied to numbers[i]. With three numbers of which the
  // second is not found, slots 0 and 2 are filled and slot 1 stays empty.
  records.assign(numbers.size(), std::nullopt);
  if (numbers.empty()) return ReadResult::Loaded();
  rt::TableFile table;
  if (!table.Open(path, password)) return TableUnread(path);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (!GoToNumber(table, numbers[i])) continue;
    records[i] = DocSummaryRecord{table.ReadDate("日期").DatePart(), table.ReadText("单位名"),
                                  table.ReadText("仓库名"), rt::Split(table.ReadText("结算"), "$")};
  }
  return ReadResult::Loaded();
}

}  // namespace tarvin
