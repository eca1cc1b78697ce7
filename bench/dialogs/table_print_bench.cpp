// Table printing of a 5,000-row, 20-column grid to a PDF (the report built from the grid, its
// preview opened and saved), against the report component printing the same 5,000 text records
// built directly under the same headings and columns (its preview opened and saved the same way).
// The ratio is what reading the grid adds. A second pair times the build and the layout alone,
// without the preview and the PDF, where reading the grid weighs most.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/page_setup_text.h"
#include "dialogs/table_print.h"
#include "dialogs/table_print_report.h"
#include "runtime/app/app.h"
#include "runtime/controls/form.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/print/preview.h"
#include "runtime/win/window.h"

namespace {

using tarvin::dialogs::PageSetupItems;
using tarvin::dialogs::PageSetupText;

constexpr int kRows = 5000;
constexpr int kColumns = 20;
constexpr int kColumnWidth = 36;
constexpr int kGridWidth = 800;

using Cells = std::vector<std::vector<std::string>>;

// Codes, names, sizes and amounts, as a document listing holds them.
const Cells& BodyCells() {
  static const Cells cells = [] {
    Cells rows(kRows, std::vector<std::string>(kColumns));
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c)
        rows[r][c] = c == 0   ? "SP" + std::to_string(100000 + r)
                     : c == 1 ? "商品" + std::to_string(r % 700)
                     : c == 2 ? std::to_string(150 + r % 9 * 5)
                              : std::to_string((r * 31 + c * 17) % 5000) + "." + std::to_string(c % 10) + "0";
    return rows;
  }();
  return cells;
}

std::string TitleOf(int c) { return "列" + std::to_string(c + 1); }

// The grid on a form, filled once for every benchmark.
struct GridOnForm {
  GridOnForm() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // off screen unless a display is asked for
    rt::EnsureApplication();
    form.Create("表格打印", "表格打印", {.width = kGridWidth, .height = 600});
    grid.Create(form.Handle(), "表格1", 0, 0, kGridWidth, 600);
    const rt::GridHandle g = grid.Grid();
    rt::GridSetColumnCount(g, kColumns);
    rt::GridSetRowCount(g, kRows + 1);
    rt::GridSetFixedRows(g, 1);
    rt::GridSetFixedColumns(g, 0);
    for (int c = 0; c < kColumns; ++c) {
      rt::GridSetCellText(g, 0, c, TitleOf(c));
      rt::GridSetColumnWidth(g, c, kColumnWidth);
    }
    const Cells& cells = BodyCells();
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) rt::GridSetCellText(g, r + 1, c, cells[r][c]);
  }
  rt::Form form;
  rt::GridControl grid;
};

GridOnForm& Shared() {
  static GridOnForm shared;
  return shared;
}

// The report table printing builds from the grid: page setup, headings, columns and the records
// fetched from the grid when the report asks.
std::unique_ptr<rt::report::Report> ReportFromGrid() {
  auto report = std::make_unique<rt::report::Report>();
  const rt::GridHandle g = Shared().grid.Grid();
  tarvin::dialogs::TablePrintArguments arguments;
  arguments.main_title = "商品明细表";
  const PageSetupItems items = PageSetupText::Parse(tarvin::dialogs::kPageSetupDefault);
  tarvin::dialogs::ApplyPageSetup(report->Printer(), items, 2, false);
  tarvin::dialogs::BuildHeadings(*report, arguments, rt::report::Report::PixelsToUnits(kGridWidth), items);
  tarvin::dialogs::BuildColumns(*report, g);
  rt::report::Report& built = *report;
  report->ConnectEvents({nullptr, [&built, g] { tarvin::dialogs::FetchRecords(built, g); }});
  return report;
}

// The same report over the same texts, built directly.
std::unique_ptr<rt::report::Report> ReportFromRecords() {
  auto report = std::make_unique<rt::report::Report>();
  tarvin::dialogs::TablePrintArguments arguments;
  arguments.main_title = "商品明细表";
  const PageSetupItems items = PageSetupText::Parse(tarvin::dialogs::kPageSetupDefault);
  tarvin::dialogs::ApplyPageSetup(report->Printer(), items, 2, false);
  tarvin::dialogs::BuildHeadings(*report, arguments, rt::report::Report::PixelsToUnits(kGridWidth), items);
  rt::report::DetailGrid& detail = report->InsertDetailGrid();
  detail.Font.Size = 9;
  for (int c = 0; c < kColumns; ++c) {
    const std::string field = "col" + std::to_string(c + 1);
    detail.Recordset.AddField(field);
    detail.AddColumn(TitleOf(c), TitleOf(c), field, rt::report::Report::PixelsToUnits(kColumnWidth))
        .BindField(c + 1);
  }
  rt::report::Report& built = *report;
  report->ConnectEvents({nullptr, [&built] {
                           rt::report::Recordset& records = built.Grid()->Recordset;
                           for (const std::vector<std::string>& row : BodyCells()) {
                             records.Append();
                             for (int c = 0; c < kColumns; ++c) records.Field(c + 1).SetText(row[c]);
                             records.Post();
                           }
                         }});
  return report;
}

std::string TempPdf() {
  char pattern[] = "/tmp/tarvin-dialogs-bench-XXXXXX";
  return rt::JoinPath(rt::FromOsPath(::mkdtemp(pattern)), "table.pdf");
}

// Saves the preview's pages as a PDF and closes it; its page count.
int SaveAndClose(rt::HWND preview, const std::string& path) {
  const int pages = rt::print::PreviewSheetCount(preview);
  benchmark::DoNotOptimize(rt::print::PreviewSavePdf(preview, path));
  rt::DestroyWindow(preview);
  rt::ProcessPendingEvents();
  return pages;
}

void BM_TablePrintOpenOfAGridToPdf(benchmark::State& state) {
  GridOnForm& shared = Shared();
  const std::string path = TempPdf();
  tarvin::dialogs::TablePrint table_print;
  int pages = 0;
  for (auto _ : state) {
    table_print.TablePrintOpen("商品明细表", "", "", "", "", 2, shared.form.Handle(), shared.grid.Grid(), 1,
                               "", "");
    pages = SaveAndClose(table_print.Preview(), path);
  }
  state.counters["pages"] = pages;
  rt::RemoveFolderTree(rt::FolderPart(path));
}
BENCHMARK(BM_TablePrintOpenOfAGridToPdf)->Unit(benchmark::kMillisecond);

void BM_SameRecordsBuiltDirectlyToPdf(benchmark::State& state) {
  Shared();
  const std::string path = TempPdf();
  int pages = 0;
  for (auto _ : state) pages = SaveAndClose(ReportFromRecords()->PrintPreview(), path);
  state.counters["pages"] = pages;
  rt::RemoveFolderTree(rt::FolderPart(path));
}
BENCHMARK(BM_SameRecordsBuiltDirectlyToPdf)->Unit(benchmark::kMillisecond);

void BM_ReportFromTheGridLaidOut(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(ReportFromGrid()->Generate());
}
BENCHMARK(BM_ReportFromTheGridLaidOut)->Unit(benchmark::kMillisecond);

void BM_ReportFromRecordsLaidOut(benchmark::State& state) {
  Shared();
  for (auto _ : state) benchmark::DoNotOptimize(ReportFromRecords()->Generate());
}
BENCHMARK(BM_ReportFromRecordsLaidOut)->Unit(benchmark::kMillisecond);

}  // namespace
