// The document report's build (initialise: the layout written through grf\bb.grf, loaded and the
// file overwritten, the parameters set; fetch: one record per line of a line grid; the two-pass
// layout; no printer) for a 50-line and a 500-line document in each of the three layouts, against
// the report component building the same records from a plain record set with the same template
// loaded once. The ratio is what the document's own steps cost on top of the component.
// Run: build/bench/bench_document_report
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "../runtime_table/bench_tables.h"
#include "documents/printing/document_report.h"
#include "runtime/grid/grid.h"
#include "runtime/report/report.h"

namespace {

using tarvin::DocumentLayout;

// The eight texts of line i, as columns 2 to 9 of the line grid hold them.
std::vector<std::string> LineTexts(int i) {
  return {"夹克" + std::to_string(i), "红色", std::to_string(36 + i % 8), "2", "件", "100", "0.95", "190"};
}

// A line grid of `lines` lines (row 0 the titles), made once per size.
rt::GridHandle LineGrid(int lines) {
  static std::vector<std::pair<int, rt::GridHandle>> made;
  for (const auto& [count, grid] : made)
    if (count == lines) return grid;
  const rt::GridHandle grid = rt::CreateGrid();
  rt::GridSetColumnCount(grid, 38);
  rt::GridSetRowCount(grid, lines + 1);
  for (int row = 1; row <= lines; ++row) {
    const std::vector<std::string> texts = LineTexts(row);
    for (int i = 0; i < 8; ++i) rt::GridSetCellText(grid, row, 2 + i, texts[i]);
  }
  made.emplace_back(lines, grid);
  return grid;
}

tarvin::DocumentReportParameters Parameters() {
  tarvin::DocumentReportParameters p;
  p.title = "城东服饰店商品批发单";
  p.axis1 = "颜色";
  p.axis2 = "尺码";
  p.party = "客户名称：张三服饰";
  p.warehouse = "仓库：主仓库";
  p.maker = "制单：张会计";
  p.number = "编号：PF250301t1";
  p.date = "开单日期：2025年03月01日";
  p.staff = "经手人：王五";
  p.audit = "审核：";
  p.phone = "电话：13900001111";
  p.footer = tarvin::FooterTextsForType(2, "8", "");
  p.hint = "上次单据编号为：PF250228t3，上次应收账款为：300元，应收账款累计余额为：1250元。";
  p.user_info = tarvin::UserInfoText(tarvin::DocumentMode::kSales, tarvin::kDefaultUserFlags,
                                     tarvin::kDefaultUserNames);
  return p;
}

const char* PagingOf(DocumentLayout layout) {
  switch (layout) {
    case DocumentLayout::kTwoPerSheet:
      return "1";
    case DocumentLayout::kContinuous:
      return "3";
    default:
      return "2";
  }
}

void DocumentBuild(benchmark::State& state) {
  const auto layout = static_cast<DocumentLayout>(state.range(0));
  const rt::GridHandle grid = LineGrid(static_cast<int>(state.range(1)));
  const tarvin::DocumentReportParameters parameters = Parameters();
  const std::string folder = bench_table::Folder();
  rt::report::Report report;
  bool loaded = true;
  report.ConnectEvents({[&] {
                          loaded = static_cast<bool>(
                              tarvin::InitializeDocumentReport(report, folder, PagingOf(layout), parameters));
                        },
                        [&] { tarvin::FetchDocumentRecords(report, grid); }});
  for (auto _ : state) benchmark::DoNotOptimize(report.Generate().pages.size());
  if (!loaded) state.SkipWithError("the document layout did not load");
}

void BareBuild(benchmark::State& state) {
  const auto layout = static_cast<DocumentLayout>(state.range(0));
  const int lines = static_cast<int>(state.range(1));
  std::vector<std::vector<std::string>> records;
  for (int i = 1; i <= lines; ++i) records.push_back(LineTexts(i));
  rt::report::Report report;
  report.LoadFromText(tarvin::DocumentLayoutText(layout));
  report.ConnectEvents(
      {nullptr, [&] {
         rt::report::Recordset& set = report.Grid()->Recordset;
         std::vector<rt::report::FieldHandle> fields;
         for (const char* name : {"商品名称", "一级参数", "二级参数", "数量", "单位", "单价", "折扣", "金额"})
           fields.push_back(report.FieldByName(name));
         for (const auto& texts : records) {
           set.Append();
           for (std::size_t i = 0; i < fields.size(); ++i) fields[i].SetText(texts[i]);
           set.Post();
         }
       }});
  for (auto _ : state) benchmark::DoNotOptimize(report.Generate().pages.size());
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int layout = 0; layout < 3; ++layout)
    for (int lines : {50, 500}) b->Args({layout, lines});
  b->ArgNames({"layout", "lines"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(DocumentBuild)->Apply(Sizes);
BENCHMARK(BareBuild)->Apply(Sizes);

}  // namespace
