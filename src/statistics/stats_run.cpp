#include "statistics/stats_run.h"

#include "documents/posting/stored_document.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "statistics/stats_totals.h"

namespace tarvin {

namespace {

// The lines of the period that are counted at all: field 2 (单据类别) = 20 marks lines the
// statistics never count.
rt::TableFilter CountedLines(rt::DateTime start, rt::DateTime end) {
  rt::TableFilter filter;
  filter.DateBetween("日期", start, end).NotEquals(2, rt::Value(20));
  return filter;
}

rt::TableFilter OfSource(std::string_view code) {
  rt::TableFilter filter;
  filter.StartsWith("单据号", std::string(code));
  return filter;
}

StatsRunResult Ended(StatsRunOutcome outcome, std::string error = {}) {
  StatsRunResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

std::string FailedStep(std::string_view step) { return std::string(step) + "：" + rt::TableLastError(); }

// A new empty sjk.edb in the year table's layout (the document lines' layout when the year has no
// table yet); open in `collected`. `records` gets the year table's records. The views read it whole
// or narrowed by goods, unit or category, never by its 单据号, so it keeps no key indexes.
bool MakeCollection(const StatsTablePaths& paths, std::string_view password, bool year_exists,
                    rt::TableFile& collected, int& records) {
  records = 0;
  if (year_exists) {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password) ||
        !lines.CreateEmptyCopy(paths.sjk, password, rt::TableFile::KeyIndexes::kNone))
      return false;
    records = lines.RecordCount();
  } else {
    if (!rt::CreateTable(paths.sjk, DocumentLineFields())) return false;
    if (!password.empty()) {
      rt::TableFile plain;
      if (!plain.Open(paths.sjk, "") || !plain.ChangePassword(password)) return false;
    }
  }
  return collected.Open(paths.sjk, password);
}

// Both totals of the collection from one pass over the year table, the sources taken in list
// order; none when the year has no table or no source is ticked.
bool WriteTotals(StatsCollection& collection, const StatsTablePaths& paths, std::string_view password,
                 std::string& error) {
  std::vector<std::vector<rt::GroupSumRow>> groupings(StatsTotalsSpecs().size());
  std::vector<rt::FieldDesc> fields = DocumentLineFields();
  if (rt::FileExists(paths.lines)) {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password)) {
      error = FailedStep("不能打开单据明细表");
      return false;
    }
    fields = lines.Fields();
    collection.records = lines.RecordCount();
    if (!collection.sources.empty()) {
      std::vector<rt::GroupPart> parts;
      for (const StatsSourcePart& source : collection.sources)
        parts.push_back({OfSource(source.code), source.netted});
      auto grouped =
          lines.GroupSums(StatsTotalsSpecs(), parts, CountedLines(collection.start, collection.end));
      if (!grouped) {
        error = FailedStep("不能汇总单据明细");
        return false;
      }
      groupings = std::move(*grouped);
    }
  }
  if (!WriteStatsTotals(groupings, paths, password, fields)) {
    error = FailedStep("不能写入汇总表");
    return false;
  }
  return true;
}

}  // namespace

bool StatsAggregate(rt::TableFile& collected, const StatsTablePaths& paths, std::string_view password,
                    std::string_view code, bool combine_returns, rt::DateTime start, rt::DateTime end,
                    int records) {
  rt::TableFile::AppendOptions options;
  if (combine_returns) options.negated = {"数量", "金额", "利润"};
  rt::TableFilter lines = CountedLines(start, end);
  lines.StartsWith("单据号", std::string(code)).RecordsUpTo(records);
  return collected.AppendFrom(paths.lines, password, lines, options);
}

bool CollectStatsLines(const StatsCollection& collection, const StatsTablePaths& paths,
                       std::string_view password, std::string& error) {
  // Made anew, so that an attempt that failed half way leaves nothing behind. A missing year table
  // leaves an empty collection; the navigator has said so at load.
  const bool year_exists = rt::FileExists(paths.lines);
  rt::TableFile collected;
  int records = 0;
  if (!MakeCollection(paths, password, year_exists, collected, records)) {
    error = FailedStep("不能建立统计表");
    return false;
  }
  if (records < collection.records) {
    error = "统计以后单据已被删除，请重新统计";
    return false;
  }
  for (const StatsSourcePart& source : collection.sources) {
    if (year_exists && !StatsAggregate(collected, paths, password, source.code, source.netted,
                                       collection.start, collection.end, collection.records)) {
      error = FailedStep("不能收集" + source.name + "单");
      return false;
    }
  }
  return true;
}

StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password) {
  const rt::DateTime start = request.start.DatePart();
  const rt::DateTime end = request.end.DatePart();
  if (start > end) return Ended(StatsRunOutcome::kStartAfterEnd);
  if (start.Year() != end.Year()) return Ended(StatsRunOutcome::kYearsDiffer);
  // The totals and lines describe the last run; none may outlive it. sjk.edb is made anew, empty,
  // until a view first needs the lines.
  if (!RemoveStatsTotals(paths)) return Ended(StatsRunOutcome::kFailed, "不能删除上次的汇总表");
  {
    rt::TableFile collected;
    int records = 0;
    if (!MakeCollection(paths, password, rt::FileExists(paths.lines), collected, records))
      return Ended(StatsRunOutcome::kFailed, FailedStep("不能建立统计表"));
  }
  StatsRunResult result;
  result.collection.start = start;
  result.collection.end = end;
  std::string names;
  const int count = static_cast<int>(request.sources.size());
  for (int i = 0; i < count; ++i) {
    if (i >= static_cast<int>(request.ticked.size()) || !request.ticked[static_cast<std::size_t>(i)])
      continue;
    const DocumentSource& source = request.sources[static_cast<std::size_t>(i)];
    names += source.name;
    // The returns source (the last) counted beside another is netted.
    const bool netted = result.processed > 0 && i == count - 1;
    result.collection.sources.push_back({source.code, source.name, netted});
    ++result.processed;
  }
  // Kept beside the lines for 全部商品, 所有单位 and the category views.
  if (!WriteTotals(result.collection, paths, password, result.error)) {
    RemoveStatsTotals(paths);
    return Ended(StatsRunOutcome::kFailed, result.error);
  }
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
