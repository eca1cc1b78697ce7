// Line entry's Enter in the quick box as the owner waits for it, on the real windows: a data set of
// every declared table with the goods benchmarks' 50,000 goods (every other one with article codes
// per cell), their commission rows in tck\tcb.edb and four warehouses; the sales document window
// opened on a retail sale at the main warehouse and its line-entry window over it, both made once,
// outside the timed part. Each iteration types a goods item's 货号 (a per-cell code), 编号 or 名称
// (Arg 1, 4, 3) into 综合框 and presses Enter: the goods table opened and the goods found, the
// line filled, the commission table opened for the line's rate, units, values and the totals.
// Commission is set by goods (tck\tc.ini) and the document has a salesperson, so every line's rate
// is read from the commission table. Each iteration takes another goods item, and the lines grid
// is cut back (untimed) every 200 lines, so no line is ever a duplicate.
// Beside it, the bare work of one Enter in the same run: the two tables opened as line entry opens
// them and the goods item's and its commission row's fields read through their indexes.
// Run: build/bench/bench_line_entry_enter
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../goods/goods_bench_data.h"
#include "core/data_directory.h"
#include "core/main_settings_defaults.h"
#include "core/settings_file.h"
#include "core/table_schema.h"
#include "documents/doc_types.h"
#include "documents/documents_entry.h"
#include "documents/line_entry/line_entry_window.h"
#include "documents/window/document_window.h"
#include "runtime/grid/grid.h"
#include "runtime/ini/ini.h"
#include "runtime/table/table_change.h"
#include "runtime/win/testing/win_testing.h"
#include "shell/program_tables.h"

namespace {

using bench_table::kPassword;

// The data set, the two windows and the boxes nobody expects.
struct EntryBench {
  EntryBench() {
    const bench_goods::GoodsData& goods = bench_goods::Data();
    const std::string program = rt::JoinPath(bench_table::Folder(), "enter");
    context.key_text = goods.context.key_text;
    context.key_list = goods.context.key_list;
    tarvin::SetFolderValues(context, program);
    context.operator_name = "店员";
    context.shop_name = "本店";
    context.axis_captions = {"颜色", "尺码"};
    tarvin::TableSchemaRegistry registry;
    tarvin::RegisterProgramTables(registry);
    tarvin::MakeMissingTables(registry, program, kPassword);
    rt::CreateFolder(rt::JoinPath(program, "lsk"));
    rt::CopyTableFiles(goods.goods, rt::JoinPath(context.goods_folder, "spkc.edb"));
    rt::CopyTableFiles(goods.warehouses, rt::JoinPath(context.goods_folder, "cksz.edb"));
    {
      // One commission row per goods item, as the goods editor keeps them.
      rt::TableFile rates;
      rates.Open(rt::JoinPath(context.commission_folder, "tcb.edb"), kPassword);
      rates.AppendFrom(rt::JoinPath(context.goods_folder, "spkc.edb"), kPassword);
      rt::TableFile table;
      table.Open(rt::JoinPath(context.goods_folder, "spkc.edb"), kPassword);
      table.KeepPieces("总条码");
    }
    tarvin::WriteMissingMainSettings(tarvin::MainSettingsPath(program), "");
    // Commission by goods (scheme 2), so each line's rate comes from the goods item's row.
    rt::WriteIniItem(rt::JoinPath(context.commission_folder, "tc.ini"), "tcfa", "xzfa", "2");
    documents = std::make_unique<tarvin::DocumentsModule>(context);
    documents->Hooks().open_line_entry = [this](tarvin::DocumentWindow& document) {
      entry = std::make_unique<tarvin::LineEntryWindow>(*documents, document);
      entry->Create();
      entry->明细窗体.Show();
      rt::test::ProcessPendingEvents();
    };
    documents->PrepareEntry(tarvin::DocumentMode::kSales,
                            tarvin::AllowedDocumentTypes(tarvin::DocumentMode::kSales));
    window = documents->MakeWindow();
    if (window == nullptr) return;
    window->商品单据.Show();
    rt::test::ProcessPendingEvents();
    window->SetHeaderCell(2, 1, "仓库401");
    window->SetHeaderCell(1, 3, "店员");
    documents->State().choice.SetWarehouse("401");
    window->OpenLineEntry();
    if (entry) base_rows = rt::GridRowCount(entry->单据编辑表.Grid());
  }

  tarvin::SharedContext context;
  std::unique_ptr<tarvin::DocumentsModule> documents;
  tarvin::DocumentWindow* window = nullptr;
  std::unique_ptr<tarvin::LineEntryWindow> entry;
  int base_rows = 0;
  std::vector<std::string> surprises;
  rt::test::ModalScript script{[this](const std::string& what) { surprises.push_back(what); }};
};

EntryBench& Bench() {
  static EntryBench* bench = new EntryBench();
  return *bench;
}

// What is typed for goods item i in quick-box mode `mode`.
std::string Typed(int mode, int i) {
  if (mode == tarvin::quick_mode::kGoodsCode) return bench_goods::Code(i);
  if (mode == tarvin::quick_mode::kName) {
    static const char* names[] = {"纯棉衬衫", "牛仔长裤", "运动鞋", "棒球帽",
                                  "羊毛衫",   "连衣裙",   "皮带",   "围巾"};
    return names[i % 8] + std::to_string(i);
  }
  char code[16];
  std::snprintf(code, sizeof code, "A%05d%d%d", i | 1, 1 + i % 3, 1 + i % 4);  // a goods item with cells
  return code;
}

void BM_LineEntryEnter(benchmark::State& state) {
  EntryBench& bench = Bench();
  if (!bench.entry) return state.SkipWithError("the windows did not open");
  const int mode = static_cast<int>(state.range(0));
  const rt::GridHandle lines = bench.entry->单据编辑表.Grid();
  rt::GridSetRowCount(lines, bench.base_rows);
  static int k = 0;  // the goods items go on from run to run, so none comes twice into the lines
  for (auto _ : state) {
    const std::string text = Typed(mode, (++k * 7919) % bench_goods::kGoods);
    const int rows = rt::GridRowCount(lines);
    bench.entry->ShowQuickSearch(mode);
    bench.entry->综合框.SetText(text);
    bench.entry->DispatchQuickLookup(13);
    if (rt::GridRowCount(lines) != rows + 1) {
      const std::vector<std::string> texts = rt::test::SeenTexts(bench.script);
      state.SkipWithError(
          ("no line was added for " + text + (texts.empty() ? "" : ": " + texts.back())).c_str());
      break;
    }
    if (rows + 1 - bench.base_rows >= 200) {
      state.PauseTiming();
      rt::GridSetRowCount(lines, bench.base_rows);
      state.ResumeTiming();
    }
  }
  if (!bench.surprises.empty()) {
    const std::vector<std::string> texts = rt::test::SeenTexts(bench.script);
    state.SkipWithError(
        ("a box appeared: " + (texts.empty() ? bench.surprises.front() : texts.front())).c_str());
  }
}
BENCHMARK(BM_LineEntryEnter)
    ->Arg(tarvin::quick_mode::kArticleCode)
    ->Arg(tarvin::quick_mode::kGoodsCode)
    ->Arg(tarvin::quick_mode::kName)
    ->Unit(benchmark::kMillisecond);

// The bare work of one Enter: the goods table opened and the item read through the index of the
// field typed (the pieces for a 货号), the commission table opened and the item's row read.
void BM_LineEntryEnter_Bare(benchmark::State& state) {
  EntryBench& bench = Bench();
  const int mode = static_cast<int>(state.range(0));
  const std::string goods_path = rt::JoinPath(bench.context.goods_folder, "spkc.edb");
  const std::string rates_path = rt::JoinPath(bench.context.commission_folder, "tcb.edb");
  const char* field = mode == tarvin::quick_mode::kGoodsCode ? "商品编号"
                      : mode == tarvin::quick_mode::kName    ? "商品名称"
                                                             : nullptr;
  int k = 0;
  for (auto _ : state) {
    const int i = (++k * 7919) % bench_goods::kGoods;
    const std::string text = Typed(mode, i);
    rt::TableFile goods;
    goods.Open(goods_path, kPassword);
    const rt::TableFilter filter =
        field ? rt::TableFilter().Equals(field, text) : rt::TableFilter().HasPiece("总条码", text);
    const auto found =
        goods.ReadFields({"商品编号", "扩展方式", "总条码", "价格", "单位", "表头", "内容"}, filter);
    if (!found || found->empty()) return state.SkipWithError("not found");
    rt::TableFile rates;
    rates.Open(rates_path, kPassword);
    benchmark::DoNotOptimize(rates.ReadFields(
        {"提成比例", "方式"}, rt::TableFilter().Equals("商品编号", found->front().values[0])));
  }
}
BENCHMARK(BM_LineEntryEnter_Bare)
    ->Arg(tarvin::quick_mode::kArticleCode)
    ->Arg(tarvin::quick_mode::kGoodsCode)
    ->Arg(tarvin::quick_mode::kName)
    ->Unit(benchmark::kMillisecond);

}  // namespace
