#include "goods/goods_entry.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/data_directory.h"
#include "core/read_result.h"
#include "goods/goods_tables.h"
#include "goods/view_table_follow.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/table/table_change.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Lookups scan the whole goods table; on its long-lived handle the decrypted pages of a shop's
// goods (about 25 MB for 50,000 goods) stay in memory, so a scan after the first reads no file.
constexpr int kGoodsTablePageCacheKib = 64 * 1024;

}  // namespace

GoodsModule::GoodsModule(const SharedContext& context)
    : SubApplicationModule(context),
      view_follower_(GoodsChanged(), [this](RecordChange change, std::string_view key) {
        FollowGoodsTable(*this, change, key);
      }) {}

void GoodsModule::RegisterWindow(GoodsWindow window, WindowOpener opener) {
  openers_[window] = std::move(opener);
}

void GoodsModule::GoodsModuleEntry(int type, int kind) {
  // The set-up lets pending events run: the panel clicked again meanwhile starts no second entry
  // (the window the entry opens is modal, so nothing else asks for one while it is open).
  if (entering_) return;
  entering_ = true;
  const struct Leave {
    bool& entering;
    ~Leave() { entering = false; }
  } leave{entering_};
  request_ = {type, kind};
  BuildTableSet();
  CloseAllTables();
  rt::CreateFolder(ProgramArea(area::kTemporary));
  GoodsModuleSetup();
  switch (type) {
    case 1:
      OpenWindow(GoodsWindow::kWarehouses);
      break;
    case 2:
      if (HasWarehouse()) OpenWindow(GoodsWindow::kGoodsNavigator);
      break;
    case 3:
      if (kind == 1 || kind == 3) {
        stock_navigator_mode_ = kind == 1 ? 0 : 3;
        OpenWindow(GoodsWindow::kStockNavigator);
      } else if (kind == 2) {
        OpenWindow(GoodsWindow::kBasicStockEditor);
      }
      break;
    case 4:
      if (HasWarehouse()) OpenWindow(GoodsWindow::kKits);
      break;
    default:
      break;
  }
}

void GoodsModule::BuildTableSet() {
  const std::string& goods = Context().goods_folder;
  const std::string temporary = ProgramArea(area::kTemporary);
  table_set_ = {
      .goods = rt::JoinPath(goods, "spkc.edb"),
      .warehouses = rt::JoinPath(goods, "cksz.edb"),
      .categories = rt::JoinPath(goods, "spxl.edb"),
      .common_classes = rt::JoinPath(goods, "flsz.edb"),
      .matrix_classes = rt::JoinPath(goods, "cmfl.edb"),
      .matrix_values = rt::JoinPath(goods, "spcm.edb"),
      .entry_copy = rt::JoinPath(goods, "spkcbak.edb"),
      .rebuild_backup = rt::JoinPath(goods, "spkcbk.edb"),
      .view = rt::JoinPath(temporary, "lssjk.edb"),
      .import_codes = rt::JoinPath(temporary, "ggylssjk.edb"),
      .staging = rt::JoinPath(temporary, "zclssjk.edb"),
      .print_copy = rt::JoinPath(temporary, "ggckdyk.edb"),
      .commission = rt::JoinPath(Context().commission_folder, "tcb.edb"),
  };
}

void GoodsModule::GoodsModuleSetup() {
  std::vector<std::string> unmade;
  {
    const rt::ScopedSecret password = TablePassword();
    blank_region_rates_ = BlankRegionRatesOf(Context(), password.View());

    // Nothing may hold the copies open while they are replaced. A list table left from an earlier
    // entry would show its goods as these: one not made anew is said with the unread tables.
    CloseAllTables();
    // The copy is the goods table as it stood at entry; one not made would keep an earlier entry's.
    if (!rt::CopyTableFiles(table_set_.goods, table_set_.entry_copy))
      unmade.push_back(TableUnwritten(table_set_.entry_copy));
    rt::TableFile goods;
    if (goods.Open(table_set_.goods, password.View()) &&
        !MakeScratchTables(goods, table_set_, password.View()))
      unmade.push_back(TableUnwritten(table_set_.view));
  }
  OpenGoodsTables(unmade);
  LoadWarehouseList();
}

bool GoodsModule::OpenGoodsTable(std::string_view path) {
  const rt::ScopedSecret password = TablePassword();
  return tables_.Open(path, password.View());
}

rt::TableFile* GoodsModule::CurrentTable(std::string_view path) {
  if (tables_.MakeCurrent(path) || OpenGoodsTable(path)) return &tables_.Current();
  return nullptr;
}

std::string BlankRegionRatesOf(const SharedContext& context, std::string_view password) {
  rt::TableFile regions;
  const int region_count =
      regions.Open(rt::JoinPath(context.customer_folder, "fqsz.edb"), password) ? regions.RecordCount() : 0;
  return rt::Repeat("/", region_count > 1 ? region_count - 1 : 0) + " ";
}

void GoodsModule::OpenGoodsTables(const std::vector<std::string>& unmade) {
  const rt::ScopedSecret password = TablePassword();
  // The shop's own tables (not the working copies in lsk): one that does not open is said once
  // here, else every goods window would show it as empty. The warehouses are said by their list.
  const std::string* const shop_tables[] = {&table_set_.goods,          &table_set_.categories,
                                            &table_set_.common_classes, &table_set_.matrix_values,
                                            &table_set_.matrix_classes, &table_set_.commission};
  std::string unread;
  for (const std::string& table : unmade) unread += table + "\n";
  said_at_entry_.clear();
  for (const std::string* path :
       {&table_set_.goods, &table_set_.categories, &table_set_.common_classes, &table_set_.view,
        &table_set_.warehouses, &table_set_.matrix_values, &table_set_.entry_copy, &table_set_.matrix_classes,
        &table_set_.commission, &table_set_.import_codes, &table_set_.print_copy, &table_set_.staging}) {
    const bool opened = tables_.Open(*path, password.View());
    if (opened && path == &table_set_.goods) tables_.Current().SetPageCacheLimit(kGoodsTablePageCacheKib);
    if (!opened && std::find(std::begin(shop_tables), std::end(shop_tables), path) != std::end(shop_tables)) {
      said_at_entry_.push_back(TableUnread(*path).Reason());
      unread += said_at_entry_.back() + "\n";
    }
  }
  rt::ProcessPendingEvents();
  if (!unread.empty()) rt::StandardMessageBox(unread + "商品数据不能完整显示", rt::kBoxCritical);
}

bool GoodsModule::TakeSaidAtEntry(const ReadResult& failure) {
  const auto said = std::find(said_at_entry_.begin(), said_at_entry_.end(), failure.Reason());
  if (said == said_at_entry_.end()) return false;
  said_at_entry_.erase(said);
  return true;
}

void GoodsModule::LoadWarehouseList() {
  WarehouseList list;
  rt::TableFile* warehouses = CurrentTable(table_set_.warehouses);
  const std::optional<std::vector<rt::FieldRow>> rows =
      warehouses != nullptr ? warehouses->ReadFields({"编号", "仓库名称"}) : std::nullopt;
  rt::ProcessPendingEvents();
  if (rows) {
    for (const rt::FieldRow& row : *rows) list.push_back({row.values[0].ToText(), row.values[1].ToText()});
    if (list.empty()) rt::StandardMessageBox("没有发现一个仓库，请及时创建，否则出错", rt::kBoxQuestion);
  } else {
    // A table that cannot be read is no shop without warehouses.
    rt::StandardMessageBox(UnreadText(TableUnread(table_set_.warehouses), "仓库不能列出"), rt::kBoxCritical);
  }
  if (list.empty()) list.resize(1);
  warehouse_list_ = std::move(list);
}

bool GoodsModule::HasWarehouse() {
  if (tables_.MakeCurrent(table_set_.warehouses) && tables_.Current().RecordCount() > 0) return true;
  rt::StandardMessageBox("没有创建仓库或仓库有问题，请检查创建仓库窗口", rt::kBoxQuestion);
  return false;
}

void GoodsModule::OpenWindow(GoodsWindow window) {
  const auto opener = openers_.find(window);
  if (opener != openers_.end() && opener->second) opener->second(*this);
}

}  // namespace tarvin
