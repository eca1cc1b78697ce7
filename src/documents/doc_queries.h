#pragma once
// The number queries of the document window's side panel and the record an executed document is
// shown from. Queries run as the table engine's filters (the type's code as a prefix of 单据号, the
// period on 日期), so a year table of any size is searched inside the engine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "runtime/text/date_time.h"

namespace tarvin {

struct QueryPeriod {
  rt::DateTime first;  // both days included, times ignored
  rt::DateTime last;
};

// 单据号 of every record whose number begins with the code (and whose 日期 lies in the period when
// one is given), in record order, into `numbers`; none when there is no table (a year without
// documents). A table that is there but does not open is failed, with its file, and `numbers` is
// left empty: an empty list would read as "no documents of this type".
// The numbers pass through the scratch table `scratch` (replaced) when one is given.
ReadResult QueryDocNumbers(std::string_view path, std::string_view password, std::string_view code,
                           const std::optional<QueryPeriod>& period, std::vector<std::string>& numbers,
                           std::string_view scratch = {});

// What the view of an executed document reads of its header record.
struct ExecutedDocument {
  rt::DateTime date;                 // 日期
  std::string party;                 // 单位名
  std::string warehouse;             // 仓库名
  std::vector<std::string> summary;  // 综合 split at "$"
  std::vector<std::string> amounts;  // 结算 split at "$"
  rt::DateTime expiry;               // 结束日期
  std::string deposit;               // 定金 as text
  std::string content;               // 内容
  std::string freight;               // 运费 as typed (empty in a table made before the field)
};
// The first header record under the number; nothing when there is none or the table does not open.
std::optional<ExecutedDocument> ReadExecutedDocument(std::string_view path, std::string_view password,
                                                     std::string_view number);

// What the history summary shows of a header record: the date part of 日期, 单位名, 仓库名 and 结算
// split at "$".
struct DocSummaryRecord {
  rt::DateTime date;
  std::string party;
  std::string warehouse;
  std::vector<std::string> amounts;
};
// The first record under each number, in the numbers' order, from one opening of the table;
// nothing for a number the table does not hold; no numbers read nothing. A table that does not
// open fills nothing and says why: a summary of numbers without their amounts would read as documents of
// nothing.
ReadResult ReadDocSummaryRecords(std::string_view path, std::string_view password,
                                 const std::vector<std::string>& numbers,
                                 std::vector<std::optional<DocSummaryRecord>>& records);

}  // namespace tarvin
