#include "statistics/stats_run.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/read_result.h"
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

// The descriptions of StatsLineFields in a layout (blank ones for fields it lacks).
std::vector<rt::FieldDesc> LineFieldsOf(const std::vector<rt::FieldDesc>& layout) {
  std::vector<rt::FieldDesc> fields;
  for (const std::string& name : StatsLineFields()) {
    const auto at =
        std::find_if(layout.begin(), layout.end(), [&](const rt::FieldDesc& f) { return f.name == name; });
    fields.push_back(at == layout.end() ? rt::FieldDesc{name, rt::FieldType::Text, 20} : *at);
  }
  return fields;
}

bool HasFields(const std::vector<rt::FieldDesc>& layout, const std::vector<std::string>& names) {
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
    return std::any_of(layout.begin(), layout.end(), [&](const rt::FieldDesc& f) { return f.name == name; });
  });
}

StatsRunResult Ended(StatsRunOutcome outcome, std::string error = {}) {
  StatsRunResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

// The year's lines could not be read.
std::string LinesUnread(const StatsTablePaths& paths) { return TableUnread(paths.lines).Reason(); }

// A copy from the year's lines into sjk.edb failed: the lines when they do not open, else sjk.edb
// with the engine's reason of the copy.
std::string CollectionUnwritten(const StatsTablePaths& paths, std::string_view password) {
  const std::string unwritten = TableUnwritten(paths.sjk);
  if (rt::FileExists(paths.lines)) {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password)) return LinesUnread(paths);
  }
  return unwritten;
}

// A new empty sjk.edb in the year table's layout (the document lines' layout when the year has no
// table yet); open in `collected`. The views read it whole or narrowed by unit or category, never
// by its 单据号, so it keeps no key indexes. Empty when made, else why.
std::string MakeCollection(const StatsTablePaths& paths, std::string_view password, bool year_exists,
                           rt::TableFile& collected) {
  if (year_exists) {
    rt::TableFile lines;
    if (!lines.Open(paths.lines, password)) return LinesUnread(paths);
    if (!lines.CreateEmptyCopy(paths.sjk, password, rt::TableFile::KeyIndexes::kNone))
      return TableUnwritten(paths.sjk);
  } else {
    if (!rt::CreateTable(paths.sjk, DocumentLineFields())) return TableUnwritten(paths.sjk);
    if (!password.empty()) {
      rt::TableFile plain;
      if (!plain.Open(paths.sjk, "") || !plain.ChangePassword(password)) return TableUnwritten(paths.sjk);
    }
  }
  return collected.Open(paths.sjk, password) ? std::string() : TableUnread(paths.sjk).Reason();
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
      error = LinesUnread(paths);
      return false;
    }
    fields = lines.Fields();
    auto counted = std::make_shared<StatsRunLines>();
    counted->Reserve(static_cast<std::size_t>(lines.RecordCount()));
    if (!collection.sources.empty()) {
      std::vector<rt::GroupPart> parts;
      for (const StatsSourcePart& source : collection.sources)
        parts.push_back({OfSource(source.code), source.netted});
      // The same pass keeps what identifies each counted line for the views.
      rt::TableFile::GroupVisit visit;
      visit.fields = StatsLineKeyFields();
      visit.view = [&](int, LineView line, int part, std::span<const std::uint32_t> rows) {
        counted->Add(line, part, collection.sources[static_cast<std::size_t>(part)].netted,
                     rows[kGoodsTotals]);
      };
      auto grouped =
          lines.GroupSums(StatsTotalsSpecs(), parts, CountedLines(collection.start, collection.end), visit);
      if (!grouped) {
        error = LinesUnread(paths);
        return false;
      }
      groupings = std::move(*grouped);
      RoundStatsTotals(groupings);
    }
    counted->Finish();
    collection.lines = std::move(counted);
  }
  error = WriteStatsTotals(groupings, paths, password, fields);
  if (!error.empty()) return false;
  if (auto all_goods = AllGoodsTotalsOf(std::move(groupings[kGoodsTotals])))
    collection.all_goods = std::make_shared<const std::vector<rt::GroupSumRow>>(std::move(*all_goods));
  return true;
}

}  // namespace

bool CollectStatsLines(const StatsCollection& collection, const StatsTablePaths& paths,
                       std::string_view password, std::string& error,
                       std::optional<StatsDetailCells>* cells) {
  if (cells != nullptr) cells->reset();
  // Made anew, so that an attempt that failed half way leaves nothing behind. A missing year table
  // leaves an empty collection; the navigator has said so at load.
  const bool year_exists = rt::FileExists(paths.lines);
  rt::TableFile collected;
  error = MakeCollection(paths, password, year_exists, collected);
  if (!error.empty()) return false;
  const StatsRunLines none;
  const StatsRunLines& run = collection.lines ? *collection.lines : none;
  // The detail's cells are grouped from the written lines the check takes, in the order written:
  // the order of sjk.edb once the others are taken out.
  StatsDetailCells* grouped = nullptr;
  if (cells != nullptr && HasFields(collected.Fields(), StatsLineFields())) grouped = &cells->emplace();
  if (!year_exists) {
    if (run.Size() == 0) return true;
    if (cells != nullptr) cells->reset();
    error = kLinesGoneText;
    return false;
  }
  // Each written line is followed against the run's lines of its goods item as the append writes
  // it; those the run did not count (posted since) are taken out afterwards.
  StatsRunLines::Match match(run);
  std::vector<int> others;
  int written = 0;
  rt::TableFile::AppendOptions options;
  options.visited = grouped != nullptr ? StatsLineFields() : StatsLineKeyFields();
  options.view = [&](int, LineView line) {
    ++written;
    if (grouped == nullptr) {
      if (!match.Take(line)) others.push_back(written);
      return;
    }
    // A line of a cell met before follows the cell's goods item without looking it up again.
    const StatsDetailCells::Look look = grouped->Find(line);
    std::uint32_t goods = look.found ? look.goods : StatsRunLines::Match::kNoGoods;
    if (!match.Take(line, goods)) {
      others.push_back(written);
    } else {
      grouped->Add(line, look, goods);
    }
  };
  // Whatever is left when a step fails describes no collection.
  const auto failed = [&](std::string why) {
    if (cells != nullptr) cells->reset();
    error = std::move(why);
    return false;
  };
  for (const StatsSourcePart& source : collection.sources) {
    options.negated.clear();
    if (source.netted) options.negated = {"数量", "金额", "利润"};
    rt::TableFilter lines = CountedLines(collection.start, collection.end);
    lines.StartsWith("单据号", source.code);
    if (!collected.AppendFrom(paths.lines, password, lines, options))
      return failed(CollectionUnwritten(paths, password));
  }
  if (!match.Complete()) return failed(std::string(kLinesGoneText));
  if (grouped != nullptr) grouped->Finish();
  if (others.empty()) return true;
  bool removed = collected.Begin();
  for (const int record : others) removed = removed && collected.Goto(record) && collected.MarkDeleted();
  if (!removed || !collected.Commit() || !collected.Purge()) return failed(TableUnwritten(paths.sjk));
  return true;
}

bool ReadRunGoodsLines(const StatsCollection& collection, const StatsTablePaths& paths,
                       std::string_view password, std::string_view code, std::vector<rt::FieldRow>& lines,
                       std::vector<rt::FieldDesc>& fields, std::string& error) {
  lines.clear();
  fields = LineFieldsOf(DocumentLineFields());
  const std::span<const StatsRunLines::Line> run =
      collection.lines ? collection.lines->LinesOf(code) : std::span<const StatsRunLines::Line>();
  if (run.empty()) return true;
  rt::TableFile year;
  if (!rt::FileExists(paths.lines)) {
    error = kLinesGoneText;
    return false;
  }
  if (!year.Open(paths.lines, password)) {
    error = LinesUnread(paths);
    return false;
  }
  fields = LineFieldsOf(year.Fields());
  // The documents holding the goods item's lines, found through the index of 单据号, a few hundred
  // to a statement.
  std::vector<std::uint32_t> documents;
  for (const StatsRunLines::Line& line : run) documents.push_back(line.document);
  std::sort(documents.begin(), documents.end());
  documents.erase(std::unique(documents.begin(), documents.end()), documents.end());
  struct Found {
    std::size_t part;
    rt::FieldRow line;
  };
  std::vector<Found> found;
  constexpr std::size_t kPerStatement = 400;
  for (std::size_t at = 0; at < documents.size(); at += kPerStatement) {
    std::vector<rt::Value> numbers;
    for (std::size_t i = at; i < std::min(documents.size(), at + kPerStatement); ++i)
      numbers.emplace_back(collection.lines->Document(documents[i]));
    rt::TableFilter filter = CountedLines(collection.start, collection.end);
    filter.OneOf("单据号", std::move(numbers)).Equals("编号", rt::Value(std::string(code)));
    const bool read = year.VisitFields(StatsLineFields(), filter, [&](const rt::FieldRow& line) {
      const std::string number = line.values[kLineDocument].ToText();
      for (std::size_t p = 0; p < collection.sources.size(); ++p) {
        if (number.starts_with(collection.sources[p].code)) {
          found.push_back({p, line});
          break;
        }
      }
      return true;
    });
    if (!read) {
      error = LinesUnread(paths);
      return false;
    }
  }
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::pair(a.part, a.line.record) < std::pair(b.part, b.line.record);
  });
  std::size_t next = 0;
  for (Found& f : found) {
    if (next == run.size()) break;
    if (collection.sources[f.part].netted) NetFigures(f.line);
    if (LineFingerprint(f.line) != run[next].fingerprint) continue;
    lines.push_back(std::move(f.line));
    ++next;
  }
  if (next != run.size()) {
    lines.clear();
    error = kLinesGoneText;
    return false;
  }
  return true;
}

bool WriteStatsLines(std::string_view target, std::string_view password,
                     const std::vector<rt::FieldDesc>& fields, const std::vector<rt::FieldRow>& lines) {
  // The copy fields, in their order, from the line fields.
  std::vector<std::size_t> at;
  std::vector<rt::FieldDesc> layout;
  for (const std::string& name : StatsCopyFields()) {
    const auto found = std::find(StatsLineFields().begin(), StatsLineFields().end(), name);
    at.push_back(static_cast<std::size_t>(found - StatsLineFields().begin()));
    layout.push_back(fields[at.back()]);
  }
  if (!rt::CreateTable(target, layout)) return false;
  rt::TableFile table;
  if (!table.Open(target, "")) return false;
  if (!password.empty() && !table.ChangePassword(password)) return false;
  if (!table.Begin()) return false;
  std::vector<rt::Value> values(at.size());
  for (const rt::FieldRow& line : lines) {
    for (std::size_t i = 0; i < at.size(); ++i) values[i] = line.values[at[i]];
    if (!table.Append(values)) return false;
  }
  return table.Commit();
}

StatsRunResult StatsRun(const StatsRunRequest& request, const StatsTablePaths& paths,
                        std::string_view password) {
  const rt::DateTime start = request.start.DatePart();
  const rt::DateTime end = request.end.DatePart();
  if (start > end) return Ended(StatsRunOutcome::kStartAfterEnd);
  if (start.Year() != end.Year()) return Ended(StatsRunOutcome::kYearsDiffer);
  // The totals and lines describe the last run; none may outlive it. sjk.edb is made anew, empty,
  // until a view first needs the lines.
  if (std::string unremoved = RemoveStatsTotalsSaid(paths); !unremoved.empty())
    return Ended(StatsRunOutcome::kFailed, std::move(unremoved));
  {
    rt::TableFile collected;
    if (std::string unmade = MakeCollection(paths, password, rt::FileExists(paths.lines), collected);
        !unmade.empty())
      return Ended(StatsRunOutcome::kFailed, std::move(unmade));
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
      return {FailureText(result.error, "统计没有完成"), rt::kBoxCritical | rt::kBoxTopmost};
    case StatsRunOutcome::kCollected:
      break;
  }
  return {};
}

StatsMessage MessageOf(StatsRunOutcome outcome) { return MessageOf(Ended(outcome)); }

}  // namespace tarvin
