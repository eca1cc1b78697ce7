// The grid with a document-sized load: 50,000 lines of the 38 document columns. Each task runs
// through the grid and through the plainest stand-in (texts in a std::vector<std::string>, or one
// plain file of the texts) in the same run; the grid control's paint of one viewport runs at the
// top and at the bottom of the grid.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/app/app.h"
#include "runtime/controls/form.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_control.h"
#include "runtime/grid/grid_file.h"
#include "runtime/grid/testing/grid_testing.h"
#include "runtime/win/testing/win_testing.h"

namespace {

// Times filling, reading, saving, loading and painting a grid of 1.9 million cells, and measures
// the heap it takes. The texts come from one shared list, built once and stored row after row, so
// cell (r, c) is entry r * 38 + c. Fill pours that list into a grid, and the plain counterparts
// use the same list, so both sides handle equal data. Benchmarks that write files work in a
// temporary folder of their own and remove it at the end. The paint runs share one shown grid that
// is never destroyed.
constexpr int kRows = 50'000;
constexpr int kColumns = 38;

// Texts like a document line's: codes, goods names, colours and sizes, numbers, empty cells.
const std::vector<std::string>& Texts() {
  // Built on the first call and kept. The timed benchmarks reach this list before their loops
  // start, so making 1.9 million strings is not measured.
  static const std::vector<std::string> texts = [] {
    const char* names[] = {"纯棉短袖T恤", "牛仔裤", "运动鞋", "羊毛围巾", "棒球帽", "羽绒服"};
    const char* colours[] = {"红色", "藏青", "白色", "黑色"};
    const char* sizes[] = {"S", "M", "XL", "42"};
    std::vector<std::string> all;
    all.reserve(static_cast<std::size_t>(kRows) * kColumns);
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        // The column decides the kind of text. As 38 is 4 * 8 + 6, kinds 0 to 5 fill five columns
        // each and the last two kinds four each, which makes 200,000 cells empty.
        switch (c % 8) {
          case 0:
            all.push_back("SP" + std::to_string(100000 + r));
            break;
          case 1:
            all.push_back(names[(r + c) % 6]);
            break;
          case 2:
            all.push_back(colours[r % 4]);
            break;
          case 3:
            // The size changes every four rows and the colour every row, so 16 rows go through all
            // 16 pairs.
            all.push_back(sizes[(r / 4) % 4]);
            break;
          case 4:
            all.push_back(std::to_string(r % 97 + 1) + ".5");
            break;
          case 5:
            // The part after the point is not padded: row 3, column 5 gives (21 + 5) % 1000 and 3,
            // so "26.3".
            all.push_back(std::to_string((r * 7 + c) % 1000) + "." + std::to_string(r % 100));
            break;
          case 6:
            all.push_back("");
            break;
          default:
            all.push_back("件");
        }
      }
    }
    return all;
  }();
  return texts;
}

// Counts the characters' bytes alone, without what std::string itself takes, as the base for the
// memory ratio.
std::size_t TextBytes() {
  std::size_t bytes = 0;
  for (const std::string& t : Texts()) bytes += t.size();
  return bytes;
}

rt::GridHandle Fill(rt::GridHandle grid) {
  const std::vector<std::string>& texts = Texts();
  rt::GridSetColumnCount(grid, kColumns);
  rt::GridSetRowCount(grid, kRows);
  // Runs on across rows without a reset, which relies on Texts() being stored row by row with
  // exactly kColumns entries to a row.
  std::size_t i = 0;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) rt::GridSetCellText(grid, r, c, texts[i++]);
  }
  return grid;
}

// The caller owns the new grid and has to pass it to rt::DestroyGrid.
rt::GridHandle FilledGrid() { return Fill(rt::CreateGrid()); }

std::string TempFolder() {
  char pattern[] = "/tmp/tarvin-grid-bench-XXXXXX";
  return rt::FromOsPath(::mkdtemp(pattern));
}

void BM_GridFillAndRead(benchmark::State& state) {
  // Makes the shared texts before the timing starts; otherwise the first pass would pay for them.
  Texts();
  for (auto _ : state) {
    const rt::GridHandle grid = FilledGrid();
    std::size_t bytes = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) bytes += rt::GridCellText(grid, r, c).size();
    }
    // The sum depends on every cell read, and handing it over here keeps the compiler from
    // dropping the reads.
    benchmark::DoNotOptimize(bytes);
    rt::DestroyGrid(grid);
  }
}
BENCHMARK(BM_GridFillAndRead)->Unit(benchmark::kMillisecond);

void BM_VectorFillAndRead(benchmark::State& state) {
  const std::vector<std::string>& texts = Texts();
  for (auto _ : state) {
    std::vector<std::string> cells(static_cast<std::size_t>(kRows) * kColumns);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = texts[i];
    std::size_t bytes = 0;
    // The copy makes each read cost a new string and not just a look at the size.
    for (std::size_t i = 0; i < cells.size(); ++i) bytes += std::string(cells[i]).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_VectorFillAndRead)->Unit(benchmark::kMillisecond);

// Heap bytes the filled grid holds, against the bytes of its texts.
void BM_GridMemory(benchmark::State& state) {
  // The shared texts must exist before the first heap reading, or their own memory would be
  // counted as the grid's.
  Texts();
  for (auto _ : state) {
    malloc_trim(0);
    // uordblks is the memory in use, not what the allocator holds from the system, so free blocks
    // kept for reuse do not enter the difference.
    const std::size_t before = mallinfo2().uordblks;
    const rt::GridHandle grid = FilledGrid();
    const std::size_t after = mallinfo2().uordblks;
    state.counters["grid_MB"] = static_cast<double>(after - before) / 1e6;
    state.counters["text_MB"] = static_cast<double>(TextBytes()) / 1e6;
    state.counters["ratio"] = static_cast<double>(after - before) / static_cast<double>(TextBytes());
    rt::DestroyGrid(grid);
  }
}
// The result is in the counters, which each pass would overwrite, so one pass is enough.
BENCHMARK(BM_GridMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EgdSave(benchmark::State& state) {
  const std::string folder = TempFolder();
  const rt::GridHandle grid = FilledGrid();
  for (auto _ : state) benchmark::DoNotOptimize(rt::GridSaveFile(grid, rt::JoinPath(folder, "表.egd")));
  // Read after the loop, so this is the size of the last save; it has to come before the folder is
  // removed.
  state.counters["file_MB"] = static_cast<double>(rt::FileSize(rt::JoinPath(folder, "表.egd"))) / 1e6;
  rt::DestroyGrid(grid);
  rt::RemoveFolderTree(folder);
}
BENCHMARK(BM_EgdSave)->Unit(benchmark::kMillisecond);

void BM_PlainFileSave(benchmark::State& state) {
  const std::string folder = TempFolder();
  const std::vector<std::string>& texts = Texts();
  for (auto _ : state) {
    std::string file;
    // One extra byte per text for its line feed, so the buffer has its exact final size and never
    // grows while it is filled.
    file.reserve(TextBytes() + texts.size());
    for (const std::string& t : texts) {
      file += t;
      file += '\n';
    }
    benchmark::DoNotOptimize(rt::WriteFileBytes(rt::JoinPath(folder, "表.txt"), file));
  }
  rt::RemoveFolderTree(folder);
}
BENCHMARK(BM_PlainFileSave)->Unit(benchmark::kMillisecond);

void BM_EgdLoad(benchmark::State& state) {
  const std::string folder = TempFolder();
  const std::string path = rt::JoinPath(folder, "表.egd");
  const rt::GridHandle source = FilledGrid();
  rt::GridSaveFile(source, path);
  // The source grid is gone before the timing starts. The loop loads into a second grid, empty for
  // the first pass and holding the previous load in later ones.
  rt::DestroyGrid(source);
  const rt::GridHandle grid = rt::CreateGrid();
  for (auto _ : state) benchmark::DoNotOptimize(rt::GridLoadFile(grid, path));
  rt::DestroyGrid(grid);
  rt::RemoveFolderTree(folder);
}
BENCHMARK(BM_EgdLoad)->Unit(benchmark::kMillisecond);

void BM_PlainFileLoad(benchmark::State& state) {
  const std::string folder = TempFolder();
  const std::string path = rt::JoinPath(folder, "表.txt");
  std::string file;
  // Every text gets a line feed, the last one too, because the loading loop ends a cell only where
  // it finds one. This works as long as no text contains a line feed itself.
  for (const std::string& t : Texts()) file += t + '\n';
  rt::WriteFileBytes(path, file);
  for (auto _ : state) {
    std::string bytes;
    rt::ReadFileBytes(path, bytes);
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(kRows) * kColumns);
    std::size_t start = 0;
    // Cuts a cell at each line feed. With "SP100000" first, the feed is at 8, the cell is bytes 0
    // to 7 and the next starts at 9. An empty text has its feed right at start and gives an empty
    // cell.
    for (std::size_t lf = bytes.find('\n'); lf != std::string::npos; lf = bytes.find('\n', start)) {
      cells.emplace_back(bytes, start, lf - start);
      start = lf + 1;
    }
    benchmark::DoNotOptimize(cells);
  }
  rt::RemoveFolderTree(folder);
}
BENCHMARK(BM_PlainFileLoad)->Unit(benchmark::kMillisecond);

// The filled grid in a grid control on a shown form of 800 x 600, as the document window shows
// its lines (off screen unless a display is asked for).
rt::HWND ShownGrid() {
  // Made on the first call and shared by all paint runs, so the fill and the showing of the form
  // happen once, outside their timed loops.
  static const rt::HWND grid = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    rt::EnsureApplication();
    auto* form = new rt::Form;  // lives as long as the program
    rt::FormOptions options;
    options.width = 800;
    options.height = 600;
    form->Create("单据窗体", "单据", options);
    auto* control = new rt::GridControl;
    control->Create(form->Handle(), "物流高级表", 0, 0, 800, 600);
    Fill(control->Handle());
    rt::GridSetFixedColumns(control->Handle(), 0);
    form->Show();
    // Handles the events that showing the form has queued, so that they are done before a paint is
    // timed.
    rt::test::ProcessPendingEvents();
    return control->Handle();
  }();
  return grid;
}

// One viewport painted with the first body row at `row`.
void BM_GridPaintViewport(benchmark::State& state) {
  const rt::HWND grid = ShownGrid();
  rt::test::ScrollGridTo(grid, static_cast<int>(state.range(0)));
  // Reports the row the grid really shows first, which tells whether the scroll reached the row
  // asked for.
  state.counters["first_row"] = rt::test::GridFirstShownRow(grid);
  for (auto _ : state) benchmark::DoNotOptimize(rt::test::PaintGridOffscreen(grid));
}
// Row 49,980 has 20 rows from it to the end. Similar times for both rows mean that painting does
// not depend on how far down the viewport is.
BENCHMARK(BM_GridPaintViewport)->Arg(1)->Arg(49'980)->Unit(benchmark::kMicrosecond);

}  // namespace
