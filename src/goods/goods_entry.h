#pragma once
// Entry and module state of the goods and stock sub-application: warehouses, goods entry, stock
// editing and kits. The module reads the goods folder, the axis captions and the table password
// from the shared context when it needs them; it keeps the request, the paths of its tables, the
// tables it has open, the empty commission-rate text and the warehouse list. Every entry refills
// that state.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/read_result.h"
#include "core/sub_application_module.h"
#include "core/table_signals.h"
#include "dialogs/print_services.h"
#include "goods/docked_stock_sheet.h"
#include "goods/goods_record.h"
#include "runtime/table/table.h"

namespace tarvin {

// The commission-rate text of a goods item with no rates: "/" once between two sales regions of
// fqsz.edb, then a space (one region's space when the list cannot be read).
std::string BlankRegionRatesOf(const SharedContext& context, std::string_view password);

// What the main window asks of the goods module.
struct GoodsRequest {
  int type = 0;
  int kind = 0;
  friend bool operator==(const GoodsRequest&, const GoodsRequest&) = default;
};

// The windows an entry opens, by their numbers.
enum class GoodsWindow {
  kStockNavigator = 9,     // 商品库存编辑导航
  kGoodsNavigator = 10,    // 商品录入导航
  kWarehouses = 12,        // 增减仓库
  kKits = 14,              // 套餐合成导航
  kBasicStockEditor = 15,  // 基本参数商品库存编辑
};

// The tables of the goods windows.
struct GoodsTableSet {
  std::string goods;           // spk\spkc.edb, one goods record per goods item
  std::string warehouses;      // spk\cksz.edb
  std::string categories;      // spk\spxl.edb
  std::string common_classes;  // spk\flsz.edb
  std::string matrix_classes;  // spk\cmfl.edb
  std::string matrix_values;   // spk\spcm.edb
  std::string entry_copy;      // spk\spkcbak.edb, the goods table as it was at entry
  std::string rebuild_backup;  // spk\spkcbk.edb, the goods table as it was before a rebuild
  std::string view;            // lsk\lssjk.edb, the goods a list window shows
  std::string import_codes;    // lsk\ggylssjk.edb, 商品编号 only
  // lsk\zclssjk.edb, made like lssjk: what the import picker, the import's copy and the
  // re-categorisation list stage, so the list windows' view table stays theirs.
  std::string staging;
  std::string print_copy;  // lsk\ggckdyk.edb
  std::string commission;  // tck\tcb.edb, commission rates by goods
  friend bool operator==(const GoodsTableSet&, const GoodsTableSet&) = default;
};

class GoodsModule : public SubApplicationModule {
 public:
  // Listens to the goods table's signal before any window does, so the view table the list
  // windows read follows writes made elsewhere before they reload (FollowGoodsTable).
  explicit GoodsModule(const SharedContext& context);
  GoodsModule(const GoodsModule&) = delete;
  GoodsModule& operator=(const GoodsModule&) = delete;

  // Opens a window modally and returns when it closes. Registered by the libraries that hold the
  // windows (stock registers window 12), so this library needs none of them.
  using WindowOpener = std::function<void(GoodsModule&)>;
  void RegisterWindow(GoodsWindow window, WindowOpener opener);
  // The stock sheet the goods navigator docks under its list (registered by the stock library).
  void RegisterDockedStockSheet(DockedStockSheetOpener opener) { docked_sheet_opener_ = std::move(opener); }
  // Null when no opener is registered or the sheet could not be made.
  std::unique_ptr<DockedStockSheet> OpenDockedStockSheet(const StockSheetDock& dock) {
    return docked_sheet_opener_ ? docked_sheet_opener_(dock) : nullptr;
  }

  // Type 1 the warehouses, 2 goods entry, 3 stock editing (kind 1 the navigator, 2 the
  // basic-parameter editor, 3 the navigator in advanced-parameter mode), 4 kit composition. Builds
  // the table paths, runs the set-up and opens the request's window modally (one that is not
  // registered yet opens nothing). Goods entry and kits need a warehouse: without one they show
  // "没有创建仓库或仓库有问题，请检查创建仓库窗口" and open nothing. An entry asked for while one is
  // under way (a click during the set-up's pending events) does nothing.
  void GoodsModuleEntry(int type, int kind);
  // Refreshes spkcbak.edb from the goods table, makes the scratch tables empty again from its
  // structure, opens every goods table and loads the warehouse list. A copy or scratch table that
  // cannot be made is said with the unread tables (OpenGoodsTables).
  void GoodsModuleSetup();

  // Opens a table with the table password and makes it current; false when it does not open.
  bool OpenGoodsTable(std::string_view path);
  // Opens every table of the set (what does not open is left out) and lets pending events run.
  // A shop table that does not open is said in one box, after the working tables `unmade` (each
  // as TableUnwritten says it).
  void OpenGoodsTables(const std::vector<std::string>& unmade = {});
  // True once for a read failure the entry's box already said (OpenGoodsTables): the window that
  // opens next shows its list empty without a second box over the same table.
  bool TakeSaidAtEntry(const ReadResult& failure);
  void CloseAllTables() { tables_.CloseAll(); }
  // Makes the table of this path current, opening it first when it is not open; null when it does
  // not open.
  rt::TableFile* CurrentTable(std::string_view path);
  // The module's open tables; a window makes one current by its path before it reads or writes.
  rt::TableSet& Tables() { return tables_; }
  // Rebuilds the warehouse list from cksz.edb, in record order. An empty table shows
  // "没有发现一个仓库，请及时创建，否则出错", one that cannot be read says so with its file; both
  // leave one row of two empty texts.
  void LoadWarehouseList();

  const GoodsRequest& Request() const { return request_; }
  // 0 or 3: which view the stock navigator opens in; kept from entry to entry until a request
  // sets it.
  int StockNavigatorMode() const { return stock_navigator_mode_; }
  const GoodsTableSet& TableSet() const { return table_set_; }
  // The commission-rate text of a new goods row: "/" once between two sales regions, then a space.
  const std::string& BlankRegionRates() const { return blank_region_rates_; }
  const WarehouseList& Warehouses() const { return warehouse_list_; }
  const std::string& VerticalAxisCaption() const { return Context().axis_captions.vertical; }
  const std::string& HorizontalAxisCaption() const { return Context().axis_captions.horizontal; }
  // Set by every add, rename and delete of a colour and size class, never cleared while the program
  // runs: each later closing of the class window saves the class tree again.
  bool ClassTreeChanged() const { return class_tree_changed_; }
  void SetClassTreeChanged() { class_tree_changed_ = true; }
  // Set by the category editor's first save, never cleared while the program runs: a later
  // opening that changes the tree has the navigator reload its tree on closing.
  bool CategoryTreeSaved() const { return category_tree_saved_; }
  void SetCategoryTreeSaved() { category_tree_saved_ = true; }
  // Set by every re-categorisation and repair, never cleared while the program runs: each later
  // closing of that window resets the navigator's category view.
  bool GoodsAdjusted() const { return goods_adjusted_; }
  void SetGoodsAdjusted() { goods_adjusted_ = true; }
  // The sub-application's table printing, print-settings windows and wait window.
  dialogs::GoodsPrintServices& Print() { return print_services_; }
  // "Goods changed", the goods table's signal of the shared registry: every write of the goods
  // table (its stock included, postings too) notifies it once committed, with the goods code it
  // wrote (kWritten, kRemoved) or no key (kMany); every open view of goods records listens.
  ChangeSignal& GoodsChanged() { return Signals().Of(StoredTable::kGoods); }

 private:
  void BuildTableSet();
  void OpenWindow(GoodsWindow window);
  bool HasWarehouse();

  GoodsRequest request_;
  int stock_navigator_mode_ = 0;
  GoodsTableSet table_set_;
  std::string blank_region_rates_ = " ";
  WarehouseList warehouse_list_ = WarehouseList(1);
  std::vector<std::string> said_at_entry_;
  rt::TableSet tables_;
  std::map<GoodsWindow, WindowOpener> openers_;
  DockedStockSheetOpener docked_sheet_opener_;
  dialogs::GoodsPrintServices print_services_;
  bool class_tree_changed_ = false;
  bool category_tree_saved_ = false;
  bool goods_adjusted_ = false;
  bool entering_ = false;  // an entry is under way
  ChangeSubscription view_follower_;
};

}  // namespace tarvin
