// The goods editor's 修改 at 50,000 goods (the navigator's view table holding all of them): the
// keyed rewrite the editor runs (RewriteGoodsItem: the goods record and its view record taken
// where the editor saw them, their codes checked and the records re-read inside the change, only
// changed fields written, the commission row kept)
// against the same write without the re-read (the record numbers known beforehand, every field
// written blind), in one run. Each iteration renames a colour × size item in the middle of the
// table, so both write the name, the view record and the commission row.
// Run: build/bench/goods/bench_goods_modify
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "goods/goods_changes.h"
#include "goods/goods_entry.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/navigator_list.h"
#include "goods_bench_data.h"
#include "runtime/grid/grid.h"
#include "runtime/table/table_change.h"

namespace {

using bench_goods::Code;
using bench_goods::Data;
using bench_table::kPassword;

const std::string kCode = Code(25001);  // a colour × size item

struct EditorSetup {
  EditorSetup() : module(Data().context) {
    Data().Restore();
    module.GoodsModuleEntry(99, 0);
    grid = rt::CreateGrid();
    tarvin::BuildGoodsNavigatorHeader(grid, "颜色", "尺码");
    tarvin::ShowAllGoods(module, grid);
    rt::TableFile* goods = module.CurrentTable(module.TableSet().goods);
    record = tarvin::FindGoodsByCode(*goods, kCode);
    entry = tarvin::ReadGoodsEntry(*goods);
    for (const char* field : {"合计数量", "合计金额", "价格", "总条码", "图片"})
      cell_texts.push_back(goods->ReadText(field));
    for (int j = 1; tarvin::kGoodsFixedFieldCount + j <= goods->FieldCount(); ++j)
      cell_texts.push_back(goods->ReadText(tarvin::kGoodsFixedFieldCount + j));
    rt::TableFile* view = module.CurrentTable(module.TableSet().view);
    view_record = tarvin::FindGoodsByCode(*view, kCode);
  }
  ~EditorSetup() { rt::DestroyGrid(grid); }

  // The entry with the next name, and the one it replaces.
  tarvin::GoodsEntry Renamed(int iteration) const {
    tarvin::GoodsEntry renamed = entry;
    renamed.name = entry.name + (iteration % 2 == 0 ? "甲" : "乙");
    return renamed;
  }
  tarvin::CellFieldPlan Plan() const {
    return {.ticks = {true, true, true, true, false},
            .blank = tarvin::EmptyMatrixLike(cell_texts[0]),
            .cell_texts = cell_texts,
            .loaded_cell_texts = cell_texts};
  }

  tarvin::GoodsModule module;
  rt::GridHandle grid = 0;
  tarvin::GoodsEntry entry;
  std::vector<std::string> cell_texts;
  int record = 0;
  int view_record = 0;
};

// Every field of the goods record and its view record, at record numbers known beforehand.
std::vector<rt::FieldValue> BlindValues(const tarvin::GoodsEntry& entry,
                                        const std::vector<std::string>& cells) {
  std::vector<rt::FieldValue> values = tarvin::GoodsEntryValues(entry);
  const char* cell_fields[] = {"合计数量", "合计金额", "价格", "总条码", "图片"};
  for (std::size_t i = 0; i < 5; ++i) values.emplace_back(cell_fields[i], cells[i]);
  for (std::size_t j = 5; j < cells.size(); ++j)
    values.emplace_back(tarvin::kGoodsFixedFieldCount + static_cast<int>(j) - 4, cells[j]);
  return values;
}

void BM_ModifyGoods_Keyed(benchmark::State& state) {
  EditorSetup setup;
  const tarvin::CellFieldPlan plan = setup.Plan();
  tarvin::GoodsEntry loaded = setup.entry;
  int iteration = 0;
  for (auto _ : state) {
    const tarvin::GoodsEntry renamed = setup.Renamed(iteration++);
    // As the editor: the record found on the module's handle, the view record where it loaded.
    rt::TableFile* goods = setup.module.CurrentTable(setup.module.TableSet().goods);
    const int record = tarvin::FindGoodsByCode(*goods, kCode);
    if (tarvin::RewriteGoodsItem(setup.module, kCode, loaded, renamed, plan,
                                 {.goods = record, .view = setup.view_record})
            .outcome != tarvin::GoodsWriteOutcome::kDone) {
      state.SkipWithError("rewrite failed");
      break;
    }
    loaded = renamed;
  }
}

void BM_ModifyGoods_WithoutReread(benchmark::State& state) {
  EditorSetup setup;
  const tarvin::GoodsTableSet& set = setup.module.TableSet();
  int iteration = 0;
  for (auto _ : state) {
    const tarvin::GoodsEntry renamed = setup.Renamed(iteration++);
    const std::vector<rt::FieldValue> values = BlindValues(renamed, setup.cell_texts);
    // As the editor did: the record found on the module's handle by the list's code.
    rt::TableFile* found = setup.module.CurrentTable(set.goods);
    benchmark::DoNotOptimize(tarvin::FindGoodsByCode(*found, kCode));
    rt::TableChange change;
    bool done = change.Open({{set.goods, kPassword}, {set.view, kPassword}, {set.commission, kPassword}});
    rt::TableFile& goods = change.Table(set.goods);
    rt::TableFile& view = change.Table(set.view);
    done = done && goods.Goto(setup.record) && goods.Write(values);
    done = done && view.Goto(setup.view_record) && view.Write(values);
    done = done &&
           tarvin::KeepCommissionRow(change.Table(set.commission), kCode, &renamed,
                                     setup.module.BlankRegionRates()) &&
           change.Commit();
    if (!done) {
      state.SkipWithError("write failed");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_ModifyGoods_Keyed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModifyGoods_WithoutReread)->Unit(benchmark::kMillisecond);
