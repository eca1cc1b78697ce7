#pragma once
// The statistics run: the period's document lines of the ticked sources, collected from the
// year's line table into lsk\sjk.edb inside the engine, one statement per source. Returns counted
// with other sources are netted (数量, 金额 and 利润 negated) in the statement that appends them;
// the returns source alone keeps its signs. Lines whose 单据类别 (field 2) is 20 are never counted.
// The same statements hand each line to the totals (stats_totals.h), so no pass reads the lines
// again. Every step is checked: a failed one ends the run with its reason.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/date_time.h"
#include "statistics/stats_state.h"
#include "statistics/stats_tables.h"

namespace tarvin {

enum class StatsRunOutcome {
  kCollected,      // sjk.edb holds the lines; title and period set
  kStartAfterEnd,  // "时间填写错误，请修改", nothing changed
  kYearsDiffer,    // "必须选择同一年", nothing changed
  kNoSource,       // "没有选择单据来源": sjk.edb left empty
  kFailed,         // a step failed (`error` says which and why); no totals are left, show no figures
};

struct StatsRunRequest {
  rt::DateTime start;
  rt::DateTime end;
  std::vector<DocumentSource> sources;
  std::vector<bool> ticked;  // per source, in list order
};

struct StatsRunResult {
  StatsRunOutcome outcome = StatsRunOutcome::kCollected;
  std::string title;        // "商品" + the ticked source names + "综合统计表"
  std::string period_text;  // "时间：" + start + "-" + end
  int processed = 0;
  std::string error;  // kFailed: the step and the engine's reason
};

// The period's year: the tables of that one year hold the period. Refuses a start after the end
// and a period over a year end before anything is written.
StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password);

// Appends one source's lines of the period to the open sjk.edb, negated with `combine_returns`,
// each line's StatsTotalsGatherer::LineFields() handed to `visit` as it is written. False (the
// engine's error set) when the append fails.
bool StatsAggregate(rt::TableFile& collected, const StatsTablePaths& paths, std::string_view password,
                    std::string_view code, bool combine_returns, rt::DateTime start, rt::DateTime end,
                    const std::function<void(const rt::FieldRow&)>& visit = {});

// The standard box's text and icon of an outcome; empty text for kCollected.
struct StatsMessage {
  std::string text;
  int flags = 0;
};
StatsMessage MessageOf(const StatsRunResult& result);
StatsMessage MessageOf(StatsRunOutcome outcome);

}  // namespace tarvin
