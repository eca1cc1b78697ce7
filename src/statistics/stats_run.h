#pragma once
// The statistics run: the period's document lines of the ticked sources, read from the year's line
// table inside the engine. Returns counted with other sources are netted (数量, 金额 and 利润
// negated); the returns source alone keeps its signs. Lines whose 单据类别 (field 2) is 20 are never
// counted. The run itself writes only the totals 全部商品, the categories and 所有单位 show
// (stats_totals.h), from one pass over the year table; the lines themselves go into lsk\sjk.edb when
// a view of lines first needs them (CollectStatsLines). Every step is checked: a failed one ends
// with its reason.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/date_time.h"
#include "statistics/stats_detail_cells.h"
#include "statistics/stats_lines.h"
#include "statistics/stats_state.h"
#include "statistics/stats_tables.h"

namespace tarvin {

enum class StatsRunOutcome {
  kCollected,      // the totals written; title and period set
  kStartAfterEnd,  // "时间填写错误，请修改", nothing changed
  kYearsDiffer,    // "必须选择同一年", nothing changed
  kNoSource,       // "没有选择单据来源": the totals (and the lines, once collected) empty
  kFailed,         // a step failed (`error` says which and why); no totals are left, show no figures
};

struct StatsRunRequest {
  rt::DateTime start;
  rt::DateTime end;
  std::vector<DocumentSource> sources;
  std::vector<bool> ticked;  // per source, in list order
};

// One ticked source of a run, in list order.
struct StatsSourcePart {
  std::string code;     // the first two letters of its 单据号
  std::string name;     // 零售, 批发, …
  bool netted = false;  // the returns source counted beside another: its figures negated
};

// What a run counts: enough to collect its lines later, when a view first needs them.
struct StatsCollection {
  rt::DateTime start;  // date parts
  rt::DateTime end;
  std::vector<StatsSourcePart> sources;
  // The lines the run counted, by goods item: documents posted since are left to the next run, so
  // the lines always add up to the totals the run wrote; none when the run read no year table.
  std::shared_ptr<const StatsRunLines> lines;
  // The goods totals as the run wrote them, until the first view of all goods shows them (reading
  // a year's goods back from sjksp.edb cost a tenth of the run); none when that cannot be.
  std::shared_ptr<const std::vector<rt::GroupSumRow>> all_goods;
};

struct StatsRunResult {
  StatsRunOutcome outcome = StatsRunOutcome::kCollected;
  std::string title;        // "商品" + the ticked source names + "综合统计表"
  std::string period_text;  // "时间：" + start + "-" + end
  int processed = 0;
  std::string error;           // kFailed: the table and why ("无法写入 lsk\\sjk.edb（…）")
  StatsCollection collection;  // kCollected and kNoSource
};

// The period's year: the tables of that one year hold the period. Refuses a start after the end
// and a period over a year end before anything is written. A run that goes ahead first removes the
// last run's totals and makes sjk.edb anew, empty, then writes the totals; its lines wait for
// CollectStatsLines.
StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password);

// Writes the lines a run counted into sjk.edb, made anew in the year table's layout (the document
// lines' layout when the year has no table): one append per source in list order, so each goods
// item's first line and the order its figures add up in are those of the totals; lines posted since
// the run are taken out again. False, with the table and why in `error`, when sjk.edb
// cannot be made or filled, or with kLinesGoneText when a line the run counted is gone or changed
// (documents cleared, the year table restored or imported): the run no longer stands for it.
// With `cells`, the same pass also groups the collected lines into the detail's cells, exactly as
// StatsDetailGridFill groups the finished sjk.edb; `*cells` holds none when the layout lacks a field
// the detail reads (the detail then groups sjk.edb) or the collection fails.
bool CollectStatsLines(const StatsCollection& collection, const StatsTablePaths& paths,
                       std::string_view password, std::string& error,
                       std::optional<StatsDetailCells>* cells = nullptr);

// The run's lines of one goods item, StatsLineFields with the returns' figures as collected, in the
// run's order, read only from the documents that hold them; `fields` gets the fields' descriptions.
// False, with `error` as CollectStatsLines gives it, when they cannot be read or one is gone or
// changed.
bool ReadRunGoodsLines(const StatsCollection& collection, const StatsTablePaths& paths,
                       std::string_view password, std::string_view code, std::vector<rt::FieldRow>& lines,
                       std::vector<rt::FieldDesc>& fields, std::string& error);

// Writes lines (StatsLineFields, described by `fields`) into a new table `target` with the copy
// fields, in the given order. False, with the engine's error set, when it cannot be written.
bool WriteStatsLines(std::string_view target, std::string_view password,
                     const std::vector<rt::FieldDesc>& fields, const std::vector<rt::FieldRow>& lines);

// The standard box's text and icon of an outcome; empty text for kCollected.
struct StatsMessage {
  std::string text;
  int flags = 0;
};
StatsMessage MessageOf(const StatsRunResult& result);
StatsMessage MessageOf(StatsRunOutcome outcome);

}  // namespace tarvin
