#include "stock/goods_table_rebuild.h"

#include <optional>
#include <vector>

#include "core/read_result.h"
#include "goods/goods_record.h"
#include "goods/goods_tables.h"
#include "goods/matrix_text.h"
#include "runtime/controls/busy.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"

namespace tarvin {

namespace {

// The new table is made under this name beside the goods table, then moved to its place.
std::string StagedPath(const std::string& goods_path) {
  std::string name = "~";
  name += rt::FileNamePart(goods_path);
  return rt::JoinPath(rt::FolderPart(goods_path), name);
}

void RemoveTableFiles(const std::string& path) {
  rt::RemoveFile(path);
  rt::RemoveFile(rt::MemoCompanionPath(path));
}

std::optional<std::vector<std::string>> WarehouseCodes(const std::string& path, std::string_view password) {
  rt::TableFile warehouses;
  if (!warehouses.Open(path, password)) return std::nullopt;
  std::vector<std::string> codes;
  for (bool more = warehouses.First(); more; more = warehouses.Next())
    codes.push_back(warehouses.ReadText("编号"));
  return codes;
}

class Rebuild {
 public:
  Rebuild(GoodsModule& module, const RebuildOptions& options)
      : module_(module),
        options_(options),
        tables_(module.TableSet()),
        staged_(StagedPath(tables_.goods)),
        password_(module.TablePassword()) {}

  RebuildOutcome Run() {
    // A change the tables would refuse never happens, and the last good backup is not written over
    // for it.
    if (std::string refusing = TableRefusing({tables_.goods, tables_.warehouses}, password_.View());
        !refusing.empty()) {
      outcome_.table_error = std::move(refusing);
      return GiveUp(RebuildResult::kCreateFailed);
    }
    // The copy is written before any change opens: a change's files move only through its journal.
    if (Fails(RebuildStep::kBackup) || !rt::CopyTableFiles(tables_.goods, tables_.rebuild_backup)) {
      outcome_.table_error = CopyUnwritten(tables_.rebuild_backup);
      return GiveUp(RebuildResult::kBackupFailed);
    }
    const RebuildOptions::PutInPlace put = [this](rt::TableChange& change) { return PutInPlace(change); };
    if (!(options_.in_change ? options_.in_change(put) : InOwnChange()))
      return GiveUp(RebuildResult::kCreateFailed);
    rt::TableFile goods;
    if (!goods.Open(tables_.goods, password_.View())) {
      outcome_.result = RebuildResult::kViewFailed;
      outcome_.table_error = TableUnread(tables_.goods).Reason();
    } else if (!MakeViewTable(goods, tables_, password_.View())) {
      outcome_.result = RebuildResult::kViewFailed;
      outcome_.table_error = TableUnwritten(tables_.view);
    }
    goods.Close();
    module_.OpenGoodsTables();
    module_.LoadWarehouseList();
    module_.GoodsChanged().Notify(RecordChange::kMany);
    return outcome_;
  }

 private:
  bool Fails(RebuildStep step) const { return options_.fail_at && options_.fail_at(step); }

  // The rebuild's own change: the addition's record, or nothing beside the goods table.
  bool InOwnChange() {
    rt::TableChange change;
    std::vector<rt::TableChange::File> files;
    if (options_.write_warehouses) files.push_back({tables_.warehouses, password_.View()});
    if (!change.Open(files, module_.Context().program_folder)) {
      outcome_.table_error = TablesUnopened({tables_.warehouses}, password_.View());
      return false;
    }
    if (!PutInPlace(change)) return false;
    if (options_.write_warehouses && !options_.write_warehouses(change.Table(tables_.warehouses))) {
      outcome_.table_error = TableUnwritten(tables_.warehouses);
      change.Rollback();
      return false;
    }
    if (change.Commit()) return true;
    outcome_.table_error = TableUnwritten(tables_.goods);
    if (change.IsOpen()) change.Rollback();
    return false;
  }

  // The pairs of the warehouse list as it stands once the change commits.
  std::optional<std::vector<std::string>> Codes() const {
    std::optional<std::vector<std::string>> codes = WarehouseCodes(tables_.warehouses, password_.View());
    if (!codes) return codes;
    if (options_.write_warehouses) codes->push_back(options_.added_code);
    if (const std::optional<int> removed = WarehouseCodeOf(options_.removed_code))
      std::erase_if(*codes, [&](const std::string& code) { return WarehouseCodeOf(code) == removed; });
    return codes;
  }

  // Makes the new table from the backup beside the goods table, as a file the change builds (gone
  // unless it commits), and moves it into the old one's place, inside `change`.
  bool PutInPlace(rt::TableChange& change) {
    std::vector<rt::FieldDesc> fields = BuildGoodsFieldList();
    const std::optional<std::vector<std::string>> codes = Codes();
    if (Fails(RebuildStep::kFieldList) || !codes || !AddStockColumnPairs(fields, *codes)) return false;
    // What an earlier failure left is no part of this change.
    RemoveTableFiles(staged_);
    bool made = false;
    const auto make = [&] {
      made = true;
      if (Fails(RebuildStep::kCreate) || !CreateGoodsTable(staged_, password_.View(), fields)) {
        outcome_.table_error = TableUnwritten(tables_.goods);
        return false;
      }
      return FillStagedTable();
    };
    if (!change.Build({staged_, rt::MemoCompanionPath(staged_)}, make)) {
      if (!made || outcome_.table_error.empty()) outcome_.table_error = TableUnwritten(tables_.goods);
      return false;
    }
    if (!Fails(RebuildStep::kReplaceTable) && change.SetTableAside(tables_.goods, password_.View()) &&
        !Fails(RebuildStep::kReplaceCompanion) && change.MoveTable(staged_, tables_.goods, password_.View()))
      return true;
    outcome_.table_error = TableUnwritten(tables_.goods);
    return false;
  }

  // Copies every record of the backup into the new table and sets up the new warehouse's pair.
  bool FillStagedTable() {
    rt::TableFile backup;
    if (!backup.Open(tables_.rebuild_backup, password_.View())) return false;
    const int records = backup.RecordCount();
    backup.Close();
    // One write group: the records reach the file once, with the new pair set up.
    rt::TableFile staged;
    if (!staged.Open(staged_, password_.View()) || !staged.Begin()) return false;
    if (Fails(RebuildStep::kCopyBack) || !staged.AppendFrom(tables_.rebuild_backup, password_.View()))
      return false;
    if (Fails(RebuildStep::kCountCheck) || staged.RecordCount() != records) return false;
    if (!options_.added_code.empty() &&
        (Fails(RebuildStep::kInitColumns) || !InitNewWarehouseColumns(staged, options_.added_code))) {
      return false;
    }
    return staged.Commit();
  }

  RebuildOutcome GiveUp(RebuildResult result) {
    RemoveTableFiles(staged_);
    module_.OpenGoodsTables();
    outcome_.result = result;
    return outcome_;
  }

  GoodsModule& module_;
  const RebuildOptions& options_;
  const GoodsTableSet& tables_;
  const std::string staged_;
  const rt::ScopedSecret password_;
  RebuildOutcome outcome_;
};

}  // namespace

RebuildOutcome RebuildGoodsTable(GoodsModule& module, const RebuildOptions& options) {
  const rt::BusyCursor busy;
  module.CloseAllTables();
  return Rebuild(module, options).Run();
}

bool InitNewWarehouseColumns(rt::TableFile& goods, std::string_view code) {
  const std::optional<StockColumnPair> pair = StockColumnPairOf(code, 1);
  if (!pair) return false;
  // Work the texts out first, then write only the records whose texts are not blank: a plain goods
  // item's shapes are empty, which the new fields hold already.
  struct Shapes {
    int record;
    std::string quantity;
    std::string amount;
  };
  std::vector<Shapes> shapes;
  for (bool more = goods.First(); more; more = goods.Next()) {
    if (ExtensionFlags::Parse(goods.ReadText("扩展方式")).IsKit()) continue;
    Shapes item{goods.RecordNumber(), EmptyMatrixLike(goods.ReadText("合计数量")),
                EmptyMatrixLike(goods.ReadText("合计金额"))};
    if (!item.quantity.empty() || !item.amount.empty()) shapes.push_back(std::move(item));
  }
  // A cursor that stopped before the end met a fault.
  if (goods.RecordNumber() != goods.RecordCount() + 1) return false;
  for (const Shapes& item : shapes) {
    if (!goods.Goto(item.record) ||
        !goods.Write({{pair->quantity, rt::Value(item.quantity)}, {pair->amount, rt::Value(item.amount)}})) {
      return false;
    }
  }
  return true;
}

}  // namespace tarvin
