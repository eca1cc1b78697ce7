#include "documents/line_entry/kit_expand.h"

#include <cmath>

#include "core/money.h"
#include "dialogs/page_setup_text.h"
#include "documents/doc_kit_rates.h"
#include "documents/doc_staff.h"
#include "documents/kit_texts.h"
#include "documents/line_commission.h"
#include "documents/line_entry/line_cells.h"
#include "goods/goods_lookup.h"
#include "goods/goods_texts.h"
#include "runtime/files/files.h"
#include "runtime/ini/ini.h"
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
  std::vector<std::string> fields;  // code, row, column, quantity per kit, column titles
  int row = 0;
  int column = 0;
  double price_amount = 0;
};

// Fills the two rows of a component found in the goods table (its current record) and adds its
// amounts to the totals.
void ExpandComponent(const rt::TableFile& goods, const KitSources& sources, Component& c,
                     std::vector<std::string>& stock, std::vector<std::string>& line, double& cost_total,
                     double& price_total) {
  const std::vector<std::string>& f = c.fields;
  const std::string flags = goods.ReadText("扩展方式");
  const double per_kit = rt::TextToNumber(f[3]);
  stock[0] = f[0];
  stock[2] = f[3];
  stock[6] = f[1];
  stock[7] = f[2];
  stock[1] = dialogs::RemoveSpaces(flags);
  line[0] = f[0];
  line[1] = f[0] + f[1] + f[2];
  line[5] = f[3];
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
    stock[5] = line[4] = TitleAt(f[4], c.column);
  }
  const double cost_amount = Cents(rt::TextToNumber(unit_cost) * per_kit);
  stock[3] = line[8] = rt::NumberToText(cost_amount);
  const std::string price = goods.ReadText("价格");
  c.price_amount =
      Cents(rt::TextToNumber(FlagAt(flags, 5) == "1" ? MatrixCell(price, c.row, c.column) : price) * per_kit);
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
  const std::vector<std::string> items = rt::Split(components, kKitItemSeparator);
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
      c.fields = rt::Split(items[i], kKitFieldSeparator);
      if (c.fields.size() < 5) return std::nullopt;
      c.row = rt::TextToInt(c.fields[1]);
      c.column = rt::TextToInt(c.fields[2]);
      if (FindGoodsByCode(goods, c.fields[0]) != 0)
        ExpandComponent(goods, sources, c, stock[i], lines[i], cost_total, price_total);
    }
  }
  double commission = 0;
  const bool applies =
      !sources.staff.empty() &&
      rt::ReadIniItem(rt::JoinPath(sources.commission_folder, "tc.ini"), "tcfa", "xzfa") == "2";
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
