#include "documents/line_entry/kit_expand.h"

#include <cmath>

#include "core/commission_mode.h"
#include "core/money.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_kit_rates.h"
#include "documents/doc_staff.h"
#include "documents/kit_texts.h"
#include "documents/line_commission.h"
#include "documents/line_entry/line_cells.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "goods/kit_list.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::size_t kStockSlots = 12;
constexpr std::size_t kKitLineSlots = 16;

// The title at a 1-based position of a "!"-list, "综合" beyond it.
std::string TitleAt(std::string_view titles, int position) {
  const std::vector<std::string> items = rt::Split(titles, "!");
  if (position < 1 || static_cast<std::size_t>(position) > items.size()) return "综合";
  return items[static_cast<std::size_t>(position - 1)];
}

struct Component {
  KitComponent list;  // as the kit's list names it
  int row = 0;
  int column = 0;
  double price_amount = 0;
};

// Fills the two rows of a component found in the goods table (its current record) and adds its
// amounts to the totals.
void ExpandComponent(const rt::TableFile& goods, const KitSources& sources, Component& c,
                     std::vector<std::string>& stock, std::vector<std::string>& line, double& cost_total,
                     double& price_total) {
  const KitComponent& f = c.list;
  const std::string flags = goods.ReadText("扩展方式");
  const double per_kit = rt::TextToNumber(f.quantity);
  stock[0] = f.code;
  stock[2] = f.quantity;
  stock[6] = f.row_index;
  stock[7] = f.column_index;
  stock[1] = dialogs::RemoveSpaces(flags);
  line[0] = f.code;
  line[1] = f.code + f.row_index + f.column_index;
  line[5] = f.quantity;
  line[2] = goods.ReadText("商品名称");
  line[6] = BaseUnitOf(goods.ReadText("单位"), "&", "!");
  const std::string kind = FlagAt(flags, 1);
  // The components leave the document's warehouse: each is costed at that warehouse's average, as
  // a line of the item alone is, so posting takes out of it the value it holds.
  const std::string k = "K" + sources.warehouse_code;
  const std::string unit_cost = BaseCostText(kind, FlagAt(flags, 3), goods.ReadText(k + "数量"),
                                             goods.ReadText(k + "金额"), c.row, c.column);
  if (kind != "0") {
    stock[4] = line[3] = TitleAt(SplitTextItem(goods.ReadText("表头"), 1, "&"), c.row);
    // A matrix kit's cells keep no column titles with their components: the item's own row gives them.
    stock[5] = line[4] = TitleAt(KitComponentColumnTitles(f, goods.ReadText("内容")), c.column);
  }
  const double cost_amount = Cents(rt::TextToNumber(unit_cost) * per_kit);
  stock[3] = line[8] = rt::NumberToText(cost_amount);
  c.price_amount = KitComponentPriceAmount(goods, f);
  stock[8] = line[7] = rt::NumberToText(c.price_amount);
  const std::string barcode = goods.ReadText("总条码");
  line[15] = FlagAt(flags, 7) == "1" ? MatrixCell(barcode, c.row, c.column) : barcode;
  cost_total += cost_amount;
  price_total += c.price_amount;
}

}  // namespace

std::string JoinText2DPadded(const std::vector<std::vector<std::string>>& rows,
                             std::string_view row_separator, std::string_view cell_separator) {
  if (rows.empty()) return " ";
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string row = rt::Join(rows[r], cell_separator);
    if (rt::EndsWith(row, cell_separator)) row += ' ';
    if (r > 0) out.append(row_separator);
    out += row;
  }
  if (rt::EndsWith(out, row_separator)) out += ' ';
  return out;
}

std::optional<KitExpansion> ExpandKitComponents(std::string_view components, const KitSources& sources,
                                                std::string_view password, ReadResult& read) {
  read = ReadResult::Loaded();
  const std::vector<KitComponent> items = ParseKitComponentList(components);
  std::vector<Component> parts(items.size());
  // An empty list keeps the arrays' first shape: one row of 10 and one of 16 empty slots.
  std::vector<std::vector<std::string>> stock(std::max<std::size_t>(items.size(), 1),
                                              std::vector<std::string>(items.empty() ? 10 : kStockSlots));
  std::vector<std::vector<std::string>> lines(std::max<std::size_t>(items.size(), 1),
                                              std::vector<std::string>(kKitLineSlots));
  double cost_total = 0;
  double price_total = 0;
  {
    rt::TableFile goods;
    if (!items.empty() && !goods.Open(sources.goods_table, password)) {
      read = TableUnread(sources.goods_table);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      Component& c = parts[i];
      c.list = items[i];
      // A row cut before its quantity would sell the component at no pieces.
      if (!c.list.complete()) return std::nullopt;
      c.row = rt::TextToInt(c.list.row_index);
      c.column = rt::TextToInt(c.list.column_index);
      if (FindGoodsByCode(goods, c.list.code) != 0)
        ExpandComponent(goods, sources, c, stock[i], lines[i], cost_total, price_total);
    }
  }
  double commission = 0;
  const bool applies = !sources.staff.empty() && ReadCommissionMode(sources.commission_folder) == "2";
  if (applies && !items.empty()) {
    const std::string path = rt::JoinPath(sources.commission_folder, "tcb.edb");
    rt::TableFile rates;
    if (!rates.Open(path, password)) {
      read = TableUnread(path);
      return std::nullopt;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::optional<GoodsRate> found = FindGoodsRate(rates, stock[i][0]);
      if (!found) continue;  // no rate record: no commission on this component
      const double rate = KitComponentRate(*found, parts[i].row, parts[i].column, sources.region);
      lines[i][12] = rt::NumberToText(rate);
      commission += parts[i].price_amount * rate;
    }
  }
  KitExpansion out;
  out.price = MoneyText(price_total);
  out.cost = MoneyText(cost_total);
  out.rate = rt::NumberToText(std::fabs(price_total) > 1e-7 ? RoundFigure(commission / price_total, 2) : 0);
  out.stock_text = JoinText2DPadded(stock, kKitItemSeparator, kKitFieldSeparator);
  out.line_text = JoinText2DPadded(lines, kKitItemSeparator, kKitFieldSeparator);
  return out;
}

}  // namespace tarvin
