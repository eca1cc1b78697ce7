#include "statistics/stats_run.h"

#include "documents/posting/stored_document.h"
#include "runtime/controls/dialogs.h"
#include "runtime/table/table.h"
#include "statistics/stats_totals.h"

namespace tarvin {

namespace {

rt::TableFilter PeriodOfSource(std::string_view code, rt::DateTime start, rt::DateTime end) {
  rt::TableFilter filter;
  filter.DateBetween("日期", start, end).StartsWith("单据号", std::string(code));
  return filter;
}

}  // namespace

bool StatsAggregate(const StatsTablePaths& paths, std::string_view password, std::string_view code,
                    bool combine_returns, rt::DateTime start, rt::DateTime end) {
  rt::TableFilter counted = PeriodOfSource(code, start, end);
  // Field 2 (单据类别) = 20 marks lines the statistics never count.
  counted.NotEquals(2, rt::Value(20));
  rt::TableFile collected;
  if (!collected.Open(paths.sjk, password)) return false;
  if (!combine_returns) return collected.AppendFrom(paths.lines, password, counted);
  {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password) || !lines.CopyTo(paths.gglsk, counted, {}, password)) return false;
  }
  {
    rt::TableFile returns;
    if (!returns.Open(paths.gglsk, password) || !returns.NegateFields({"数量", "金额", "利润"})) return false;
  }
  return collected.AppendFrom(paths.gglsk, password, PeriodOfSource(code, start, end));
}

StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password) {
  const rt::DateTime start = request.start.DatePart();
  const rt::DateTime end = request.end.DatePart();
  if (start > end) return {.outcome = StatsRunOutcome::kStartAfterEnd};
  if (start.Year() != end.Year()) return {.outcome = StatsRunOutcome::kYearsDiffer};
  StatsRunResult result;
  // The totals describe the lines about to be replaced.
  RemoveStatsTotals(paths);
  {
    rt::TableFile lines;
    // A missing year table leaves an empty collection; the navigator has said so at load.
    if (lines.Open(paths.lines, password)) {
      lines.CreateEmptyCopy(paths.sjk, password);
    } else if (rt::CreateTable(paths.sjk, DocumentLineFields()) && !password.empty()) {
      rt::TableFile collected;
      if (collected.Open(paths.sjk, "")) collected.ChangePassword(password);
    }
  }
  std::string names;
  const int count = static_cast<int>(request.sources.size());
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(request.ticked.size()) || !request.ticked[static_cast<std::size_t>(i)])
      continue;
    const DocumentSource& source = request.sources[static_cast<std::size_t>(i)];
    names += source.name;
    const bool combine = result.processed > 0 && i == count - 1;
    StatsAggregate(paths, password, source.code, combine, start, end);
    ++result.processed;
  }
  // Kept beside the lines for 所有单位 and the category views; without them those group sjk.edb.
  WriteStatsTotals(paths, password);
  result.title = "商品" + names + "综合统计表";
  result.period_text = "时间：" + start.ToDateText() + "-" + end.ToDateText();
  if (result.processed == 0) result.outcome = StatsRunOutcome::kNoSource;
  return result;
}

StatsMessage MessageOf(StatsRunOutcome outcome) {
  switch (outcome) {
    case StatsRunOutcome::kStartAfterEnd:
      return {"时间填写错误，请修改", rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kYearsDiffer:
      return {"必须选择同一年", rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kNoSource:
      return {"没有选择单据来源", rt::kBoxInformation | rt::kBoxTopmost};
    case StatsRunOutcome::kCollected:
      break;
  }
  return {};
}

}  // namespace tarvin
