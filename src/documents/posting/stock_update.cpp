#include "documents/posting/stock_update.h"

#include <cmath>
#include <functional>
#include <map>

#include "core/money.h"
#include "documents/doc_texts.h"
#include "documents/kit_texts.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/returned_sale.h"
#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/controls/dialogs.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

constexpr std::string_view kTotalQuantity = "合计数量";
constexpr std::string_view kTotalAmount = "合计金额";

// "K" + a warehouse code: the stock columns' prefix (appended, as GCC 12 warns wrongly about
// "literal" + std::string).
std::string StockPrefix(std::string_view code) {
  std::string prefix = "K";
  prefix += code;
  return prefix;
}

// Whether a stored matrix text fits rows × columns with its totals: a text with more rows or cells
// holds colours or sizes the line does not know (it was entered before the goods gained them), and
// writing it back in the line's shape would lose their stock.
bool MatrixFits(std::string_view text, int rows, int columns) {
  if (text.empty()) return true;
  const std::vector<std::string> lines = rt::Split(text, kMatrixRowSeparator);
  if (static_cast<int>(lines.size()) > rows + 1) return false;
  for (const std::string& line : lines)
    if (static_cast<int>(rt::Split(line, kMatrixCellSeparator).size()) > columns + 1) return false;
  return true;
}

std::string ReshapedText(std::string_view code) {
  return "商品“" + std::string(code) + "”的颜色尺码已修改，请删除该行后重新录入";
}

// Cell (row, column), both from 1, of a stored matrix text; empty beyond it.
std::string CellText(std::string_view text, int row, int column) {
  const std::vector<std::string> rows = rt::Split(text, kMatrixRowSeparator);
  if (row < 1 || row > static_cast<int>(rows.size())) return {};
  const std::vector<std::string> cells =
      rt::Split(rows[static_cast<std::size_t>(row - 1)], kMatrixCellSeparator);
  if (column < 1 || column > static_cast<int>(cells.size())) return {};
  return cells[static_cast<std::size_t>(column - 1)];
}

// Where one line or component changes a goods record: its flags, the matrix size and cell.
struct StockPlace {
  ExtensionFlags flags;
  int rows = 0;
  int columns = 0;
  int row = 0;
  int column = 0;
};

// The stock fields of the current goods record a line changes, kept as texts and written back in
// one write, so a line's changes land together or not at all.
class RecordEdit {
 public:
  explicit RecordEdit(rt::TableFile& goods) : goods_(goods) {}

  // ApplyFieldDelta: the field as a number (empty counts 0) plus the delta, rounded by the field's
  // rule, so a stored figure with noise is written back clean.
  void Delta(const std::string& field, double delta, FigureRounding rounding) {
    std::string& text = Text(field);
    text = FigureText(rt::TextToNumber(text) + delta, rounding);
  }
  // UpdateMatrixField: one cell of the field's matrix text; false when the cell is outside it.
  bool Matrix(const std::string& field, const StockPlace& p, double delta, FigureRounding rounding) {
    std::string& text = Text(field);
    if (!MatrixFits(text, p.rows, p.columns)) {
      reshaped_ = true;
      return false;
    }
    const std::optional<std::string> changed =
        ChangeMatrixCell(text, p.rows, p.columns, p.row, p.column, delta, rounding);
    if (!changed) return false;
    text = *changed;
    return true;
  }
  // One warehouse's columns (or the totals) moved by quantity and amount, by the goods' kind.
  bool Move(const std::string& quantity_field, const std::string& amount_field, const StockPlace& p,
            double quantity, double amount) {
    if (!p.flags.IsMatrix()) {
      Delta(quantity_field, quantity, RoundQuantity);
      Delta(amount_field, amount, Cents);
      return true;
    }
    if (!Matrix(quantity_field, p, quantity, RoundQuantity)) return false;
    return MoveValue(amount_field, p, amount);
  }
  // A value alone moved, by the goods' kind: one cell's for amounts kept per cell.
  bool MoveValue(const std::string& amount_field, const StockPlace& p, double amount) {
    if (p.flags.IsMatrix() && p.flags.AmountsPerCell()) return Matrix(amount_field, p, amount, Cents);
    Delta(amount_field, amount, Cents);
    return true;
  }
  // `code` is the record's 商品编号, noted for the views once the posting commits (read here, it
  // would leave a statement open that the store step's purge cannot run beside).
  bool Flush(PostingRun& run, const std::string& code) {
    std::vector<rt::FieldValue> values;
    for (const auto& [field, text] : texts_) values.emplace_back(rt::FieldRef(field), rt::Value(text));
    if (values.empty()) return true;
    if (!run.Write([&] { return goods_.Write(values); })) return false;
    run.goods_written.push_back(code);
    return true;
  }
  // A matrix text did not fit the line's shape (MatrixFits).
  bool Reshaped() const { return reshaped_; }
  // What the warehouse of `prefix` holds where the line moves, before it moves: the cell's pieces
  // and value for colour × size goods with amounts per cell, else the item's in the warehouse (a
  // matrix item without them keeps one value for all its cells).
  StockHeld Held(const std::string& prefix, const StockPlace& p) {
    const std::string quantity = Text(prefix + "数量");
    const std::string amount = Text(prefix + "金额");
    if (!p.flags.IsMatrix()) return {rt::TextToNumber(quantity), rt::TextToNumber(amount)};
    if (p.flags.AmountsPerCell())
      return {rt::TextToNumber(CellText(quantity, p.row, p.column)),
              rt::TextToNumber(CellText(amount, p.row, p.column))};
    double pieces = 0;
    for (int row = 1; row <= p.rows; ++row)
      for (int column = 1; column <= p.columns; ++column)
        pieces += rt::TextToNumber(CellText(quantity, row, column));
    return {RoundQuantity(pieces), rt::TextToNumber(amount)};
  }

 private:
  std::string& Text(const std::string& field) {
    auto [it, added] = texts_.try_emplace(field);
    if (added) it->second = goods_.ReadText(rt::FieldRef(field));
    return it->second;
  }

  rt::TableFile& goods_;
  std::map<std::string, std::string> texts_;
  bool reshaped_ = false;
};

// AddStock (sign +1) or SubtractStock (sign −1) in the warehouse's columns and the totals.
bool ChangeStock(RecordEdit& edit, const StockPlace& p, double quantity, double amount, std::string_view code,
                 int sign) {
  const std::string prefix = StockPrefix(code);
  return edit.Move(prefix + "数量", prefix + "金额", p, sign * quantity, sign * amount) &&
         edit.Move(std::string(kTotalQuantity), std::string(kTotalAmount), p, sign * quantity, sign * amount);
}

// Pieces coming into the warehouse of `code` at `value` (AddStock): the stock takes what
// ValueArriving gives, and what `value` differs from it by is the run's oversold cost correction.
bool ArriveStock(PostingRun& run, RecordEdit& edit, const StockPlace& p, double quantity, double value,
                 std::string_view code) {
  const double added = ValueArriving(edit.Held(StockPrefix(code), p), quantity, value);
  run.oversold_correction = Cents(run.oversold_correction + value - added);
  return ChangeStock(edit, p, quantity, added, code, +1);
}

bool FindGoods(PostingRun& run, rt::TableFile& goods, const std::string& code) {
  if (goods.First() && goods.Find(rt::TableFilter().Equals("商品编号", rt::Value(code)))) return true;
  run.Say("编号不存在");
  return false;
}

// What a line or kit component whose colour or size the goods item no longer has is refused with:
// posted on its old place, it would take another cell's pieces. `head` names it ("第2行商品“X”").
std::string LostCellText(const std::string& head, const CellTitles& titles, const MatrixPosition& found) {
  const std::string tail = "，请删除该行后重新录入";
  if (found.row == 0) return head + "已没有颜色“" + titles.colour + "”" + tail;
  return head + "的颜色“" + titles.colour + "”已没有尺码“" + titles.size + "”" + tail;
}

// The cell of a colour × size line or component in the goods item as it is now (the current
// record), found by its colour and size: a colour deleted or moved since the line was entered
// shifts the places after it. False, refused, when the item is no longer colour × size or has lost
// the titles; `head` names the line or component in the refusal.
bool PlaceCell(PostingRun& run, const rt::TableFile& goods, const std::string& code, const CellTitles& titles,
               const std::string& head, StockPlace& place) {
  const ExtensionFlags stored = ExtensionFlags::Parse(goods.ReadText("扩展方式"));
  const std::string header = goods.ReadText("表头");
  if (!stored.IsMatrix()) return run.Refuse(ReshapedText(code));
  const MatrixPosition cell = CellOfTitles(stored, header, goods.ReadText("内容"), titles);
  if (cell.row == 0 || cell.column == 0) return run.Refuse(LostCellText(head, titles, cell));
  const MatrixHeader shape = ParseMatrixHeader(header);
  place.rows = shape.RowCount();
  place.columns = shape.ColumnCount();
  place.row = cell.row;
  place.column = cell.column;
  return true;
}

// What goods leaving the warehouse of `code` take of the value `edit`'s record holds there, as it
// stands at posting (ValueAtPosting): a line typed before the average moved took its guess then.
double LeavingValue(RecordEdit& edit, const StockPlace& place, std::string_view code, double quantity) {
  return ValueAtPosting(edit.Held(StockPrefix(code), place), quantity);
}

// The cost per piece of goods brought back beyond every sale they could be of, never 0: the
// average of what the warehouse holds where they come back, to the cent as a sale takes pieces out
// at it; with nothing held, the item's last purchase (of the cell, for goods kept by cell; the
// item's where the cell was never bought); else the cost its pieces last left in a sale at, which
// is what a stock entered in 库存录入 and sold out was worth. Refused, naming the goods, when the
// stock never had a value: its value is entered in 库存录入 or the goods are bought first.
std::optional<double> BeyondUnitCost(PostingRun& run, RecordEdit& edit, const StockPlace& place,
                                     const std::string& code, const CellTitles& titles) {
  const StockHeld held = edit.Held(StockPrefix(run.doc.warehouse_code), place);
  const bool per_cell = place.flags.IsMatrix() && place.flags.AmountsPerCell();
  std::vector<rt::TableFile*> sales{&run.Table(run.paths.year_lines)};
  for (const PostingRun::StoredYear& year : run.earlier_years)
    if (year.lines != nullptr) sales.push_back(year.lines);
  const std::function<std::optional<double>()> sources[] = {
      [&]() -> std::optional<double> {
        if (held.quantity <= 1e-7) return std::nullopt;
        return AverageCost(held);
      },
      [&] { return per_cell ? LastPurchaseCost(run.purchase_lines, code, titles) : std::nullopt; },
      [&] { return LastPurchaseCost(run.purchase_lines, code, std::nullopt); },
      [&] { return per_cell ? LastSaleCost(sales, code, titles) : std::nullopt; },
      [&] { return LastSaleCost(sales, code, std::nullopt); },
  };
  for (const auto& source : sources)
    if (const std::optional<double> cost = source(); cost && Cents(*cost) > 1e-7) return *cost;
  const std::string name = run.Table(run.paths.goods).ReadText("商品名称");
  run.Refuse(
      "退回的商品" + (name.empty() ? "“" + code + "”" : "“" + name + "”（" + code + "）") +
      "没有可作成本的金额：库存没有金额，也没有采购或销售记录。请先在库存录入中录入它的库存数量和库存金额，"
      "或先采购该商品，再结帐");
  return std::nullopt;
}

// `number` is the line's place in the document (from 1), for a refusal.
bool ApplyLine(PostingRun& run, rt::TableFile& goods, const DocLine& line, int number) {
  const PostingDocument& d = run.doc;
  const double quantity = rt::TextToNumber(line[line_col::kBaseQuantity]);
  const double priced =
      d.mode == DocumentMode::kSales ? LineStockCost(line) : rt::TextToNumber(line[line_col::kAmount]);
  const std::string& code = line[line_col::kGoodsCode];
  const CellTitles titles{line[line_col::kColour], line[line_col::kSize]};
  StockPlace place{ExtensionFlags::Parse(rt::Trim(line[line_col::kFlags])), 0, 0, 0, 0};
  if (!FindGoods(run, goods, code)) return false;
  if (place.flags.IsMatrix() &&
      !PlaceCell(run, goods, code, titles, "第" + std::to_string(number) + "行商品“" + code + "”", place))
    return false;
  RecordEdit edit(goods);
  bool placed = true;
  bool moves = true;
  double amount = priced;
  switch (d.type) {
    case doc_type::kRetail:
    case doc_type::kWholesale:
    case doc_type::kStockInReturn:
    case doc_type::kLoss:
      amount = LeavingValue(edit, place, d.warehouse_code, quantity);
      placed = ChangeStock(edit, place, quantity, amount, d.warehouse_code, -1);
      break;
    case doc_type::kCustomerReturn: {
      const ReturnedLine& back = run.returned_lines[static_cast<std::size_t>(number - 1)];
      double value = 0;
      for (const ReturnedPieces& p : back.matched) value += p.cost;
      if (back.beyond > 1e-7) {
        const std::optional<double> unit = BeyondUnitCost(run, edit, place, code, titles);
        if (!unit) return false;
        value += Cents(back.beyond * *unit);
      }
      amount = Cents(value);
      placed = ArriveStock(run, edit, place, quantity, amount, d.warehouse_code);
      break;
    }
    case doc_type::kPurchase:
    case doc_type::kStockIn:
      placed = ArriveStock(run, edit, place, quantity, amount, d.warehouse_code);
      break;
    case doc_type::kOverflow:
      placed = ArriveStock(run, edit, place, quantity, amount, d.counterpart_code);
      break;
    case doc_type::kTransfer: {
      // Between two warehouses; the totals' pieces stay as they are, their value changes only by
      // what the receiving warehouse's oversold pieces are corrected by.
      amount = LeavingValue(edit, place, d.warehouse_code, quantity);
      const std::string to = StockPrefix(d.counterpart_code), from = StockPrefix(d.warehouse_code);
      const double added = ValueArriving(edit.Held(to, place), quantity, amount);
      run.oversold_correction = Cents(run.oversold_correction + amount - added);
      placed = edit.Move(to + "数量", to + "金额", place, quantity, added) &&
               edit.Move(from + "数量", from + "金额", place, -quantity, -amount) &&
               (std::abs(added - amount) <= 1e-7 ||
                edit.MoveValue(std::string(kTotalAmount), place, Cents(added - amount)));
      break;
    }
    default:  // replenishment: the goods must exist, nothing moves
      moves = false;
      break;
  }
  if (!placed && edit.Reshaped()) return run.Refuse(ReshapedText(code));
  if (!placed || !edit.Flush(run, code)) return false;
  if (moves) run.moved_values[static_cast<std::size_t>(number - 1)].push_back({priced, amount});
  return true;
}

// A kit component's pieces moved into or out of the warehouse: its record found and its cell
// placed as its colour and size name it now (`flags` its goods' kind), `value` given what the
// warehouse holds before the move. The value moved is returned; nullopt when refused or failed.
std::optional<double> MoveComponent(
    PostingRun& run, rt::TableFile& goods, const std::string& head, const std::string& code,
    const std::string& flags, const CellTitles& titles, double quantity, int sign,
    const std::function<std::optional<double>(RecordEdit&, const StockPlace&)>& value) {
  if (!FindGoods(run, goods, code)) return std::nullopt;
  StockPlace place{ExtensionFlags::Parse(rt::Trim(flags)), 0, 0, 0, 0};
  if (place.flags.IsMatrix() && !PlaceCell(run, goods, code, titles, head + "的商品“" + code + "”", place))
    return std::nullopt;
  RecordEdit edit(goods);
  const std::optional<double> amount = value(edit, place);
  if (!amount) return std::nullopt;
  if (!(sign > 0 ? ArriveStock(run, edit, place, quantity, *amount, run.doc.warehouse_code)
                 : ChangeStock(edit, place, quantity, *amount, run.doc.warehouse_code, sign))) {
    if (edit.Reshaped()) run.Refuse(ReshapedText(code));
    return std::nullopt;
  }
  if (!edit.Flush(run, code)) return std::nullopt;
  return amount;
}

// A kit brought back: the components and pieces its sales took out, at their sale lines' costs,
// whatever the kit holds now; then the kits beyond every sale as the line holds them, at the
// stock's average. The value moved is noted as the return's stored lines of the kit line are: one
// per matched part, then one per component of the kits beyond; the first carries what the line
// priced.
bool ApplyKitReturn(PostingRun& run, rt::TableFile& goods, const DocLine& line, int row,
                    const std::vector<KitStockComponent>& components) {
  const double kits = rt::TextToNumber(line[line_col::kBaseQuantity]);
  const std::string head = "第" + std::to_string(row) + "行套件“" + line[line_col::kGoodsCode] + "”";
  double priced = 0;
  for (const KitStockComponent& c : components) {
    if (!FindGoods(run, goods, c.code)) return false;
    priced += Cents(c.cost_amount * kits);
  }
  std::vector<PostingRun::MovedValue> moved;
  const ReturnedLine& back = run.returned_lines[static_cast<std::size_t>(row - 1)];
  for (const ReturnedPieces& p : back.matched) {
    if (!FindGoods(run, goods, p.code)) return false;
    const std::string flags = goods.ReadText("扩展方式");
    if (!MoveComponent(run, goods, head, p.code, flags, p.titles, p.pieces, +1,
                       [&p](RecordEdit&, const StockPlace&) -> std::optional<double> { return p.cost; }))
      return false;
    moved.push_back({0, p.cost});
  }
  if (back.beyond > 1e-7) {
    for (std::size_t n = 0; n < components.size(); ++n) {
      const KitStockComponent& c = components[n];
      const double quantity = RoundQuantity(back.beyond * c.per_kit);
      bool valued = true;  // a stock that never had a value refuses the return (BeyondUnitCost)
      const std::optional<double> value = MoveComponent(
          run, goods, head, c.code, c.flags, {c.colour, c.size}, quantity, +1,
          [&](RecordEdit& edit, const StockPlace& place) {
            const std::optional<double> unit = BeyondUnitCost(run, edit, place, c.code, {c.colour, c.size});
            valued = unit.has_value();
            return Cents(quantity * unit.value_or(0));
          });
      if (!value || !valued) return false;
      moved.push_back({0, *value});
    }
  }
  if (moved.empty()) moved.emplace_back();
  moved.front().priced = Cents(priced);
  run.moved_values[static_cast<std::size_t>(row - 1)] = std::move(moved);
  return true;
}

bool ApplyKit(PostingRun& run, rt::TableFile& goods, const DocLine& line, int row) {
  const PostingDocument& d = run.doc;
  run.kit_rates.emplace_back(
      row, rt::NumberToText(RoundFigure(
               rt::TextToNumber(line[line_col::kRate]) * rt::TextToNumber(line[line_col::kDiscount]), 2)));
  const std::vector<KitStockComponent> components = ParseKitStockText(line[line_col::kStockAmount]);
  if (components.empty()) {
    run.Say("套餐计算失败", rt::kBoxCritical);
    return false;
  }
  if (d.type == doc_type::kCustomerReturn) return ApplyKitReturn(run, goods, line, row, components);
  const double kits = rt::TextToNumber(line[line_col::kBaseQuantity]);
  const bool moves = d.type == doc_type::kRetail || d.type == doc_type::kWholesale;
  const std::string head = "第" + std::to_string(row) + "行套件“" + line[line_col::kGoodsCode] + "”";
  for (const KitStockComponent& c : components) {
    if (!FindGoods(run, goods, c.code)) return false;
    if (!moves) continue;
    // A component's cell, like a line's, is the one its colour and size name now.
    const double quantity = kits * c.per_kit;
    const double priced = Cents(c.cost_amount * kits);
    const std::optional<double> amount =
        MoveComponent(run, goods, head, c.code, c.flags, {c.colour, c.size}, quantity, -1,
                      [&](RecordEdit& edit, const StockPlace& place) {
                        return LeavingValue(edit, place, d.warehouse_code, quantity);
                      });
    if (!amount) return false;
    run.moved_values[static_cast<std::size_t>(row - 1)].push_back({priced, *amount});
  }
  return true;
}

}  // namespace

double ValueLeaving(const StockHeld& held, double quantity, double priced) {
  // Emptied: the quantity stored after the move is 0.
  if (held.quantity > 1e-7 && std::abs(RoundQuantity(held.quantity - quantity)) <= 1e-7)
    return Cents(held.value);
  return priced;
}

double ValueArriving(const StockHeld& held, double quantity, double value) {
  if (held.quantity > 1e-7 || quantity <= 1e-7) return value;
  const double after = RoundQuantity(held.quantity + quantity);
  double kept = 0;
  if (after > 1e-7)
    kept = Cents(value * after / quantity);
  else if (after < -1e-7)
    kept = Cents(held.value * after / held.quantity);
  return Cents(kept - held.value);
}

double AverageCost(const StockHeld& held) {
  return std::abs(held.quantity) <= 1e-7 ? 0 : Cents(held.value / held.quantity);
}

double ValueAtPosting(const StockHeld& held, double quantity) {
  return ValueLeaving(held, quantity, Cents(quantity * AverageCost(held)));
}

double LineStockCost(const DocLine& line) {
  return Cents(rt::TextToNumber(line[line_col::kBaseQuantity]) * rt::TextToNumber(line[line_col::kBaseCost]));
}

double LinesStockCost(const std::vector<DocLine>& lines) {
  double sum = 0;
  for (const DocLine& line : lines) sum += LineStockCost(line);
  return Cents(sum);
}

std::optional<std::string> ChangeMatrixCell(std::string_view text, int rows, int columns, int row, int column,
                                            double delta, FigureRounding rounding) {
  if (row < 1 || row > rows || column < 1 || column > columns) return std::nullopt;
  // Cells 1 … rows × 1 … columns, with each row's total after it and a row of column totals.
  TextGrid grid(rows + 1, std::vector<std::string>(columns + 1));
  const std::vector<std::string> lines = rt::Split(text, kMatrixRowSeparator);
  for (int i = 0; i < rows && i < static_cast<int>(lines.size()); ++i) {
    const std::vector<std::string> cells = rt::Split(lines[i], kMatrixCellSeparator);
    for (int j = 0; j < columns && j < static_cast<int>(cells.size()); ++j) grid[i][j] = cells[j];
  }
  std::string& cell = grid[row - 1][column - 1];
  cell = FigureText(rt::TextToNumber(cell) + delta, rounding);
  SetMatrixTotals(grid, rows, columns, rounding);
  return JoinText2D(grid, kMatrixRowSeparator, kMatrixCellSeparator);
}

bool UpdateStock(PostingRun& run) {
  rt::TableFile& goods = run.Table(run.paths.goods);
  const std::vector<DocLine>& lines = run.doc.lines;
  run.moved_values.assign(lines.size(), {});
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const DocLine& line = lines[i];
    const bool ok = IsKitLine(line[line_col::kFlags]) ? ApplyKit(run, goods, line, i + 1)
                                                      : ApplyLine(run, goods, line, i + 1);
    if (!ok) return false;
  }
  return true;
}

}  // namespace tarvin
