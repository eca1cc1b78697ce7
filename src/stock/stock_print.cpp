/*
 * Builds the stock lists, label sheets and price lists of the warehouse printing window in two
 * stages: the goods to print are copied into a scratch table, then two linked reports pull their
 * records from it. The main report's initialise event refills that table and loads the templates
 * for the current mode; its fetch event then walks the table. For stock and price lists it posts
 * one record per goods item and hands the item's code to the sub report through a parameter, by
 * which the sub report's fetch event finds the item again and posts its cells. Labels need no sub
 * report. Mode and choices are read when the events run, so they must be set before a preview
 * starts.
 */
#include "stock/stock_print.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/money.h"
#include "core/report_template.h"
#include "goods/article_code.h"
#include "goods/goods_record.h"
#include "goods/goods_texts.h"
#include "goods/kit_list.h"
#include "goods/matrix_text.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Stands in both axis columns of a record that belongs to the whole goods item and not to one
// cell.
constexpr char kComprehensive[] = "综合";

// The cells in use of a matrix goods item, row items in order, then column positions: a cell is in
// use when its row item and its name are not empty.
struct PrintCell {
  int i = 0;  // 0-based row item
  int j = 0;  // 0-based column position
  std::string row_item;
  std::string name;
};
// Skipped rows and columns are not renumbered. With the row items A, empty, B, the cells of B keep
// i = 2, so they still pick the right entry from any text split with the same header. Callers that
// split further texts take that header through header_out.
std::vector<PrintCell> CellsInUse(const rt::TableFile& goods, MatrixHeader* header_out = nullptr) {
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  const std::string header_text = goods.ReadText("表头");
  const MatrixHeader header = ParseMatrixHeader(header_text);
  const TextGrid names = MatrixCellNames(flags, header_text, goods.ReadText("内容"));
  std::vector<PrintCell> cells;
  for (int i = 0; i < header.RowCount(); ++i) {
    const std::string& row_item = header.row_items[static_cast<std::size_t>(i)];
    if (row_item.empty()) continue;
    for (int j = 0; j < header.ColumnCount(); ++j) {
      const std::string& name = names[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      if (!name.empty()) cells.push_back({i, j, row_item, name});
    }
  }
  if (header_out != nullptr) *header_out = header;
  return cells;
}

// One per-cell text split to the item's shape.
std::string CellOf(const TextGrid& grid, const PrintCell& cell) {
  // The indexes are not checked here, so the grid must have been split with the header the cell
  // was found under.
  return grid[static_cast<std::size_t>(cell.i)][static_cast<std::size_t>(cell.j)];
}
TextGrid SplitCells(std::string_view text, const MatrixHeader& header) {
  return SplitText2D(text, kMatrixRowSeparator, kMatrixCellSeparator, header.RowCount(),
                     header.ColumnCount());
}

// The grand total of a stored total of the record (StockTextTotal); nothing for an empty text.
std::string TotalText(const rt::TableFile& goods, const char* field, int flag_number) {
  const std::string text = goods.ReadText(field);
  // An empty text stays blank on the print and does not become a zero.
  if (text.empty()) return {};
  return rt::NumberToText(
      StockTextTotal(text, ExtensionFlags::Parse(goods.ReadText("扩展方式")), flag_number));
}

std::string BaseUnit(const rt::TableFile& goods) {
  return BaseUnitOf(goods.ReadText("单位"), kUnitsItemSeparator, kUnitsPartSeparator);
}

}  // namespace

// Each mode asks only for what it uses: labels and price lists need a range alone. A stock list
// with option 1, range 3 and warehouse -1 gives "请选择仓库", while the same choices with option 2
// pass, since that option lists every warehouse. The first missing choice is the one reported.
std::string CheckStockPrintChoices(StockPrintMode mode, const StockPrintChoices& choices) {
  if (mode == StockPrintMode::kStock && choices.warehouse_option < 0) return "没有选取仓库选项";
  if (choices.range < 0) return "没有选取商品范围";
  if (mode == StockPrintMode::kStock && choices.warehouse_option == 1 && choices.warehouse < 0)
    return "请选择仓库";
  return {};
}

ReadResult BuildPrintScratch(GoodsModule& module, const StockPrintChoices& choices) {
  if (choices.range < 0 || choices.range > 3) return ReadResult::Loaded();
  // An unread goods table leaves its working copies unmade: the goods table is what to name.
  if (module.CurrentTable(module.TableSet().goods) == nullptr) return TableUnread(module.TableSet().goods);
  const std::string& path = module.TableSet().print_copy;
  rt::TableFile* scratch = module.CurrentTable(path);
  if (scratch == nullptr) return TableUnread(path);
  // Emptied before the range is looked at, so goods of an earlier print cannot remain among the
  // new ones.
  if (!scratch->RemoveAll()) return ReadResult::Failed(TableUnwritten(path));
  // The code is captured by value, so the selection does not depend on the string it was made
  // from.
  const auto code_is = [](const std::string& code) {
    return rt::Selection([code](const rt::TableFile& goods) { return goods.ReadText("商品编号") == code; });
  };
  std::optional<rt::Selection> selection;
  switch (choices.range) {
    case 0:
      // The current row has no code when it is a header or the totals row. The scratch table is
      // already empty by then, so the print shows no goods and this does not count as a failure.
      if (choices.current_code.empty()) return ReadResult::Loaded();
      selection = code_is(choices.current_code);
      break;
    case 1:
      selection = code_is(choices.chosen_code);
      break;
    case 2:
      // Capturing the choices by reference is enough, because the selection is used up before this
      // function returns. This is the only range that tests for kits; the others copy them too,
      // which is why the price code below has to deal with kits.
      selection = rt::Selection([&choices](const rt::TableFile& goods) {
        return !ExtensionFlags::Parse(goods.ReadText("扩展方式")).IsKit() &&
               (!choices.in_category || choices.in_category(goods.ReadText("分类")));
      });
      break;
    default:
      selection = rt::Selection();
  }
  // Kept in a local so that the view passed to AppendFrom stays valid for the whole copy.
  const rt::ScopedSecret password = module.TablePassword();
  if (!scratch->AppendFrom(module.TableSet().goods, password.View(), *selection))
    return ReadResult::Failed(TableUnwritten(path));
  return ReadResult::Loaded();
}

// The handlers capture this, so the job must stay where it was built for as long as its reports
// can raise events. The sub report gets no initialise handler because the main report's
// initialisation loads its template as well.
StockPrintJob::StockPrintJob(GoodsModule& module) : module_(module) {
  main_.ConnectEvents({[this] { OnMainReportInitialize(); }, [this] { OnMainReportFetch(); }});
  sub_.ConnectEvents({nullptr, [this] { OnSubReportFetch(); }});
}

// A success leaves failure_ alone, so an earlier failure is not hidden by a later load that works.
// OnMainReportInitialize overwrites it at the start of each build.
bool StockPrintJob::Load(rt::report::Report& report, StockTemplate which) {
  TemplateLoad load = LoadReportTemplate(module_.Context().program_folder, report, StockTemplateText(which));
  if (load) return true;
  if (failure_) failure_ = std::move(load);  // the first failure is the one to tell
  return false;
}

// The link sits on a control of the main template, so it is made again after each load of a
// template that has a sub report. A template without the control 子表 is left as it is.
void StockPrintJob::AttachSub() {
  if (rt::report::Control* control = main_.ControlByName("子表")) control->SubReport = &sub_;
}

bool StockPrintJob::Prepare() {
  if (!Load(sub_, StockTemplate::kStockAllWarehousesSub)) return false;
  main_.Title() = "Tarvin软件表格打印";
  if (!Load(main_, StockTemplate::kStockMain)) return false;
  AttachSub();
  return true;
}

// The first parameter heads the column that holds the row item, the second the one that holds the
// cell name. The swap here must match the swap in AppendLabels, AppendStockCells and
// AppendPriceCells, or captions would stand over the wrong values.
void StockPrintJob::SetCaptions(rt::report::Report& report, std::string_view first, std::string_view second,
                                std::string_view suffix) {
  const std::string& vertical = module_.VerticalAxisCaption();
  const std::string& horizontal = module_.HorizontalAxisCaption();
  const bool swapped = choices_.axes_swapped;
  report.ParameterByName(first).SetText((swapped ? horizontal : vertical) + std::string(suffix));
  report.ParameterByName(second).SetText((swapped ? vertical : horizontal) + std::string(suffix));
}

// Works in a fixed order: scratch table, templates, then parameter texts, because the parameters
// are looked up by name in the template just loaded. Any failure ends the build early and leaves
// its reason in failure_.
void StockPrintJob::OnMainReportInitialize() {
  // Unfilled, the scratch table would print as a shop without goods: the window says why instead.
  failure_ = BuildPrintScratch(module_, choices_);
  if (!failure_) return;
  const std::string range = choices_.range >= 0 && choices_.range <= 3
                                ? std::string("范围：") + kGoodsRanges[choices_.range]
                                : "范围：";
  const WarehouseList& warehouses = module_.Warehouses();
  switch (mode_) {
    case StockPrintMode::kStock: {
      const int w = choices_.warehouse_option;
      const int k = choices_.warehouse;
      std::string warehouse_name;
      // Options 1 and 2 break the stock down by cell and need the sub report. Any other option
      // uses the totals template, to which no sub report is attached.
      if (w == 1 || w == 2) {
        if (!Load(main_, StockTemplate::kStockMain)) return;
        AttachSub();
        if (w == 2) warehouse_name = kWarehouseOptions[2];
        // An index outside the list leaves the warehouse name blank.
        if (w == 1 && k >= 0 && static_cast<std::size_t>(k) < warehouses.size())
          warehouse_name = warehouses[static_cast<std::size_t>(k)].name;
      } else {
        if (!Load(main_, StockTemplate::kStockTotal)) return;
        warehouse_name = w == 0 ? kWarehouseOptions[0] : "";
      }
      main_.ParameterByName("仓库名").SetText(warehouse_name);
      main_.ParameterByName("范围").SetText(range);
      main_.ParameterByName("主标题").SetText("商品库存表");
      if (w == 1 || w == 2) {
        if (!Load(sub_,
                  w == 1 ? StockTemplate::kStockOneWarehouseSub : StockTemplate::kStockAllWarehousesSub)) {
          close_requested_ = true;
          return;
        }
        AttachSub();
      }
      SetCaptions(sub_, "参数a", "参数b", "");
      return;
    }
    case StockPrintMode::kLabels:
      // Labels carry their axis captions on the main report itself, each followed by a colon.
      if (!Load(main_, StockTemplate::kLabels)) return;
      SetCaptions(main_, "表头1", "表头2", "：");
      return;
    case StockPrintMode::kPrices:
      if (!Load(sub_, StockTemplate::kPriceSub) || !Load(main_, StockTemplate::kPriceMain)) return;
      AttachSub();
      main_.ParameterByName("范围").SetText(range);
      main_.ParameterByName("主标题").SetText("商品价格表");
      SetCaptions(sub_, "参数a", "参数b", "");
      return;
  }
}

void StockPrintJob::OnMainReportFetch() {
  rt::TableFile* scratch = module_.CurrentTable(module_.TableSet().print_copy);
  rt::report::DetailGrid* grid = main_.Grid();
  if (scratch == nullptr || grid == nullptr) return;
  rt::report::Recordset& records = grid->Recordset;
  // Looked up once and set anew for each goods item. The sub report has had a template since
  // Prepare, so the lookup is made in every mode, even where no sub report is printed.
  const rt::report::ParameterHandle sub_code = sub_.ParameterByName("商品编号");
  for (bool more = scratch->First(); more; more = scratch->Next()) {
    const std::string code = scratch->ReadText("商品编号");
    if (mode_ == StockPrintMode::kLabels) {
      // AppendLabels appends and posts its own records, one or many per item, so the single record
      // below must not be started.
      AppendLabels(*scratch);
      continue;
    }
    records.Append();
    main_.FieldByName("商品编号").SetText(code);
    main_.FieldByName("商品名称").SetText(scratch->ReadText("商品名称"));
    if (mode_ == StockPrintMode::kStock) {
      // The last argument tells StockTextTotal which extension flag describes the text: 1 for
      // quantities, 2 for amounts.
      main_.FieldByName("库存数量").SetText(TotalText(*scratch, "合计数量", 1));
      main_.FieldByName("单位").SetText(BaseUnit(*scratch));
      main_.FieldByName("库存金额").SetText(TotalText(*scratch, "合计金额", 2));
    } else {
      main_.FieldByName("单位").SetText(BaseUnit(*scratch));
    }
    // OnSubReportFetch finds its goods item by this value, so it must be the code of the record
    // being posted.
    sub_code.SetText(code);
    records.Post();
  }
}

void StockPrintJob::AppendLabels(const rt::TableFile& goods) {
  rt::report::Recordset& records = main_.Grid()->Recordset;
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  const std::string name = goods.ReadText("商品名称");
  const std::string unit = BaseUnit(goods);
  const auto post = [&](const std::string& code, const std::string& first, const std::string& second,
                        const std::string& price, const std::string& barcode) {
    records.Append();
    main_.FieldByName("商品编号").SetText(code);
    main_.FieldByName("商品名称").SetText(name);
    main_.FieldByName("参数1").SetText(first);
    main_.FieldByName("参数2").SetText(second);
    main_.FieldByName("价格").SetText(price);
    main_.FieldByName("总条码").SetText(barcode);
    main_.FieldByName("单位").SetText(unit);
    records.Post();
  };
  const std::string code = goods.ReadText("商品编号");
  // Flag 1 at '0' marks an item without a matrix. It gets one label, and the indexes -1 ask
  // PriceOf for the price of the whole item.
  if (flags.Flag(1) == '0') {
    // The till scans a plain item by its 货号, its code only when it has none.
    post(code, kComprehensive, kComprehensive, PriceOf(goods, -1, -1),
         PlainScanCode(goods.ReadText("总条码"), code));
    return;
  }
  // Flag 4 at '0' means one barcode serves the whole item and is repeated on each label; otherwise
  // the text holds one barcode per cell.
  const std::string single_barcode = flags.Flag(4) == '0' ? goods.ReadText("总条码") : std::string();
  MatrixHeader header;
  const std::vector<PrintCell> cells = CellsInUse(goods, &header);
  const TextGrid barcodes = SplitCells(goods.ReadText("总条码"), header);
  for (const PrintCell& cell : cells) {
    const bool swapped = choices_.axes_swapped;
    // A cell label leaves the goods code empty and is told apart by its two axis values and its
    // barcode.
    post({}, swapped ? cell.name : cell.row_item, swapped ? cell.row_item : cell.name,
         PriceOf(goods, cell.i, cell.j), single_barcode.empty() ? CellOf(barcodes, cell) : single_barcode);
  }
}

// For a plain item pass i < 0, which returns the stored text unsplit. For cell (1, 2) of an item
// priced per cell, the text is split to the header's shape and the entry in the second row, third
// column is returned. Without per-cell prices each cell gets the one stored price.
std::string StockPrintJob::PriceOf(const rt::TableFile& goods, int i, int j) {
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (flags.IsKit()) {
    // A kit keeps no price of its own: line entry sells it at the sum of its components' prices.
    rt::TableFile* table = module_.CurrentTable(module_.TableSet().goods);
    if (table == nullptr) return {};
    // In a kit's record this field holds the component list, not a quantity. A matrix kit has one
    // list per cell, so the cell's own list is cut out before it is priced.
    const std::string composition = goods.ReadText("合计数量");
    const std::string list = i < 0
                                 ? composition
                                 : CellOf(SplitCells(composition, ParseMatrixHeader(goods.ReadText("表头"))),
                                          PrintCell{i, j, {}, {}});
    // A cell without components prints no price instead of a price of zero.
    if (rt::Trim(list).empty()) return {};
    return MoneyText(KitListPrice(*table, list));
  }
  const std::string price = goods.ReadText("价格");
  if (i < 0 || !flags.PricesPerCell()) return price;
  return CellOf(SplitCells(price, ParseMatrixHeader(goods.ReadText("表头"))), PrintCell{i, j, {}, {}});
}

// Runs for one goods item, the one named by the parameter 商品编号. The search starts at the first
// record, so it does not matter where the table's cursor was left; an unknown code posts nothing.
void StockPrintJob::OnSubReportFetch() {
  rt::TableFile* scratch = module_.CurrentTable(module_.TableSet().print_copy);
  if (scratch == nullptr || sub_.Grid() == nullptr) return;
  const std::string code = sub_.ParameterByName("商品编号").AsText();
  bool found = false;
  for (bool more = scratch->First(); more; more = scratch->Next()) {
    if (scratch->ReadText("商品编号") == code) {
      found = true;
      break;
    }
  }
  if (!found) return;
  const WarehouseList& warehouses = module_.Warehouses();
  if (mode_ == StockPrintMode::kPrices) {
    AppendPriceCells(*scratch);
    return;
  }
  if (mode_ != StockPrintMode::kStock) return;
  const int w = choices_.warehouse_option;
  if (w == 2) {
    for (std::size_t i = 0; i < warehouses.size(); ++i) {
      // The columns are found from the warehouse's code and its 1-based place in the list, hence
      // the + 1. A warehouse without a column pair is passed over and the rest are still listed.
      const std::optional<StockColumnPair> pair =
          StockColumnPairOf(warehouses[i].code, static_cast<int>(i) + 1);
      if (pair) AppendStockCells(*scratch, &*pair, warehouses[i].name);
    }
    return;
  }
  // One warehouse: the chosen one, the first when none is chosen.
  const int k = choices_.warehouse >= 0 ? choices_.warehouse : 0;
  std::optional<StockColumnPair> pair;
  if (static_cast<std::size_t>(k) < warehouses.size())
    pair = StockColumnPairOf(warehouses[static_cast<std::size_t>(k)].code, k + 1);
  // The warehouse name stays empty because the main report already shows it in 仓库名. Without a
  // column pair the rows are still posted, with blank figures.
  AppendStockCells(*scratch, pair ? &*pair : nullptr, {});
}

// A null pair makes both texts empty, so the item's cells still appear, only without numbers.
void StockPrintJob::AppendStockCells(const rt::TableFile& goods, const StockColumnPair* pair,
                                     const std::string& warehouse) {
  rt::report::Recordset& records = sub_.Grid()->Recordset;
  const std::string quantity_text = pair != nullptr ? goods.ReadText(pair->quantity) : std::string();
  const std::string amount_text = pair != nullptr ? goods.ReadText(pair->amount) : std::string();
  const auto post = [&](const std::string& first, const std::string& second, const std::string& quantity,
                        const std::string& amount) {
    records.Append();
    sub_.FieldByName("参数1").SetText(first);
    sub_.FieldByName("参数2").SetText(second);
    sub_.FieldByName("库存数量").SetText(quantity);
    sub_.FieldByName("库存金额").SetText(amount);
    sub_.FieldByName("仓库").SetText(warehouse);
    records.Post();
  };
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  // A plain item's texts are single figures and are printed unsplit in one row.
  if (flags.Flag(1) == '0') {
    post(kComprehensive, kComprehensive, quantity_text, amount_text);
    return;
  }
  MatrixHeader header;
  const std::vector<PrintCell> cells = CellsInUse(goods, &header);
  const TextGrid quantities = SplitCells(quantity_text, header);
  const TextGrid amounts = SplitCells(amount_text, header);
  const bool swapped = choices_.axes_swapped;
  // Take an item with two cells holding 3 and 5 and one amount of 800. It gives two rows with 3
  // and 5 and a blank amount, then a 综合 row with a blank quantity and 800. With amounts kept per
  // cell, the last row is not posted and each cell shows its own amount.
  for (const PrintCell& cell : cells)
    post(swapped ? cell.name : cell.row_item, swapped ? cell.row_item : cell.name, CellOf(quantities, cell),
         flags.AmountsPerCell() ? CellOf(amounts, cell) : std::string());
  // An amount kept once for the whole item is no cell's: printed on the first cell it would give
  // that cell the item's average price. It stands once, as the item's, so the total still holds it.
  if (!flags.AmountsPerCell()) post(kComprehensive, kComprehensive, {}, amount_text);
}

// Fills 标价 through PriceOf, as the labels do, so both prints show the same price for a cell, kits
// included.
void StockPrintJob::AppendPriceCells(const rt::TableFile& goods) {
  rt::report::Recordset& records = sub_.Grid()->Recordset;
  const auto post = [&](const std::string& first, const std::string& second, const std::string& price) {
    records.Append();
    sub_.FieldByName("参数1").SetText(first);
    sub_.FieldByName("参数2").SetText(second);
    sub_.FieldByName("标价").SetText(price);
    records.Post();
  };
  const ExtensionFlags flags = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  if (flags.Flag(1) == '0') {
    post(kComprehensive, kComprehensive, PriceOf(goods, -1, -1));
    return;
  }
  // The header is not asked for here because PriceOf splits the price text itself.
  const std::vector<PrintCell> cells = CellsInUse(goods);
  const bool swapped = choices_.axes_swapped;
  for (const PrintCell& cell : cells)
    post(swapped ? cell.name : cell.row_item, swapped ? cell.row_item : cell.name,
         PriceOf(goods, cell.i, cell.j));
}

}  // namespace tarvin
