#include "statistics/stats_run.h"

#include "documents/posting/stored_document.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "statistics/stats_totals.h"

namespace tarvin {

namespace {

rt::TableFilter CountedLines(std::string_view code, rt::DateTime start, rt::DateTime end) {
  rt::TableFilter filter;
  filter.DateBetween("日期", start, end).StartsWith("单据号", std::string(code));
  // Field 2 (单据类别) = 20 marks lines the statistics never count.
  filter.NotEquals(2, rt::Value(20));
  return filter;
}

StatsRunResult Ended(StatsRunOutcome outcome, std::string error = {}) {
  StatsRunResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

StatsRunResult Failed(std::string_view step) {
  return Ended(StatsRunOutcome::kFailed, std::string(step) + "：" + rt::TableLastError());
}

// A new empty sjk.edb in the year table's layout (the document lines' layout when the year has no
// table yet); open in `collected`.
bool MakeCollection(const StatsTablePaths& paths, std::string_view password, bool year_exists,
                    rt::TableFile& collected) {
  if (year_exists) {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password) || !lines.CreateEmptyCopy(paths.sjk, password)) return false;
  } else {
    if (!rt::CreateTable(paths.sjk, DocumentLineFields())) return false;
    if (!password.empty()) {
      rt::TableFile plain;
      if (!plain.Open(paths.sjk, "") || !plain.ChangePassword(password)) return false;
    }
  }
  return collected.Open(paths.sjk, password);
}

}  // namespace

bool StatsAggregate(rt::TableFile& collected, const StatsTablePaths& paths, std::string_view password,
                    std::string_view code, bool combine_returns, rt::DateTime start, rt::DateTime end,
                    const std::function<void(const rt::FieldRow&)>& visit) {
  rt::TableFile::AppendOptions options;
  if (combine_returns) options.negated = {"数量", "金额", "利润"};
  if (visit) {
    options.visited = StatsTotalsGatherer::LineFields();
    options.visit = visit;
  }
  return collected.AppendFrom(paths.lines, password, CountedLines(code, start, end), options);
}

StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password) {
  const rt::DateTime start = request.start.DatePart();
  const rt::DateTime end = request.end.DatePart();
  if (start > end) return Ended(StatsRunOutcome::kStartAfterEnd);
  if (start.Year() != end.Year()) return Ended(StatsRunOutcome::kYearsDiffer);
  // The totals describe the lines about to be replaced; none may outlive them.
  if (!RemoveStatsTotals(paths)) return Ended(StatsRunOutcome::kFailed, "不能删除上次的汇总表");
  // A missing year table leaves an empty collection; the navigator has said so at load.
  const bool year_exists = rt::FileExists(paths.lines);
  rt::TableFile collected;
  if (!MakeCollection(paths, password, year_exists, collected)) return Failed("不能建立统计表");
  StatsRunResult result;
  StatsTotalsGatherer totals;
  const auto gather = [&totals](const rt::FieldRow& line) { totals.Add(line); };
  std::string names;
  const int count = static_cast<int>(request.sources.size());
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(request.ticked.size()) || !request.ticked[static_cast<std::size_t>(i)])
      continue;
    const DocumentSource& source = request.sources[static_cast<std::size_t>(i)];
    names += source.name;
    // The returns source (the last) counted beside another is netted as it is appended.
    const bool combine = result.processed > 0 && i == count - 1;
    if (year_exists && !StatsAggregate(collected, paths, password, source.code, combine, start, end, gather))
      return Failed("不能收集" + source.name + "单");
    ++result.processed;
  }
  // Kept beside the lines for 全部商品, 所有单位 and the category views.
  if (!totals.Write(paths, password, collected.Fields())) return Failed("不能写入汇总表");
  result.title = "商品" + names + "综合统计表";
  result.period_text = "时间：" + start.ToDateText() + "-" + end.ToDateText();
  if (result.processed == 0) result.outcome = StatsRunOutcome::kNoSource;
  return result;
}

StatsMessage MessageOf(const StatsRunResult& result) {
  switch (result.outcome) {
    case StatsRunOutcome::kStartAfterEnd:
      return {"时间填写错误，请修改", rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kYearsDiffer:
      return {"必须选择同一年", rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kNoSource:
      return {"没有选择单据来源", rt::kBoxInformation | rt::kBoxTopmost};
    case StatsRunOutcome::kFailed:
      return {"统计没有完成，" + result.error, rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kCollected:
      break;
  }
  return {};
}

StatsMessage MessageOf(StatsRunOutcome outcome) { return MessageOf(Ended(outcome)); }

}  // namespace tarvin
