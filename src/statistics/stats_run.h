#pragma once
// The statistics run: the period's document lines of the ticked sources, collected from the
// year's line table into lsk\sjk.edb inside the engine. Returns counted with other sources are
// netted (数量, 金额 and 利润 negated); the returns source alone keeps its signs. Lines whose
// 单据类别 (field 2) is 20 are never counted.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/date_time.h"
#include "statistics/stats_state.h"
#include "statistics/stats_tables.h"

namespace tarvin {

enum class StatsRunOutcome {
  kCollected,      // sjk.edb holds the lines; title and period set
  kStartAfterEnd,  // "时间填写错误，请修改", nothing changed
  kYearsDiffer,    // "必须选择同一年", nothing changed
  kNoSource,       // "没有选择单据来源": sjk.edb left empty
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
};

// The period's year: the tables of that one year hold the period. Refuses a start after the end
// and a period over a year end before anything is written.
StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password);

// Appends one source's lines of the period to sjk.edb; with `combine_returns` they are copied into
// gglsk.edb, negated there and appended from it. False when a step fails.
bool StatsAggregate(const StatsTablePaths& paths, std::string_view password, std::string_view code,
                    bool combine_returns, rt::DateTime start, rt::DateTime end);

// The standard box's text and icon of an outcome; empty text for kCollected.
struct StatsMessage {
  std::string_view text;
  int flags = 0;
};
StatsMessage MessageOf(StatsRunOutcome outcome);

}  // namespace tarvin
