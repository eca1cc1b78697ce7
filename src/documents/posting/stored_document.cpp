#include "documents/posting/stored_document.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/composed_text.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/table_schema.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/doc_types.h"
#include "documents/drafts.h"
#include "documents/kit_texts.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/returned_sale.h"
#include "documents/posting/stock_update.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

rt::Value Number(std::string_view text) { return rt::TextToNumber(text); }
// A line's amount, profit and commission are money: stored as their cent, whatever made the cell.
rt::Value Money(std::string_view text) { return Cents(rt::TextToNumber(text)); }

// The line record's fields 1 … 5, 17 and 20, which every line of the document shares.
struct SharedLineValues {
  rt::Value date;
  int type;
  std::string number, party, warehouse, staff, association;
};

bool AppendLine(PostingRun& run, rt::TableFile& lines, std::vector<rt::Value> values) {
  if (run.Write([&] { return lines.Append(values); })) return true;
  run.Say(run.LastError());
  return false;
}

// What the stock step moved of line `i`'s (component `c`'s) value beyond what it priced: a sale's
// or a return's profit is its amount less the cost that moved, so the stored profit follows it
// (sales area only; elsewhere a line keeps no profit).
double MovedBeyondPriced(const PostingRun& run, std::size_t i, std::size_t c) {
  if (run.doc.mode != DocumentMode::kSales || i >= run.moved_values.size() || c >= run.moved_values[i].size())
    return 0;
  return run.moved_values[i][c].moved - run.moved_values[i][c].priced;
}

// Transfers and losses are priced at cost: a line's 单价 and 金额 are what its pieces took out of
// the stock (ValueAtPosting), not line entry's guess when it was typed. What line `i` moved, when
// the document is one of them and the line moved otherwise than it priced.
std::optional<double> MovedCostLine(const PostingRun& run, std::size_t i) {
  const int type = run.doc.type;
  if ((type != doc_type::kTransfer && type != doc_type::kLoss) || i >= run.moved_values.size() ||
      run.moved_values[i].size() != 1 ||
      std::abs(run.moved_values[i][0].moved - run.moved_values[i][0].priced) <= 1e-7)
    return std::nullopt;
  return run.moved_values[i][0].moved;
}
// The unit price of `amount` over the line's 基本数量 (its 基本单价 when it has none).
rt::Value UnitOf(const DocLine& line, double amount) {
  const double quantity = rt::TextToNumber(line[line_col::kBaseQuantity]);
  return std::abs(quantity) > 1e-7 ? rt::Value(Cents(amount / quantity)) : Number(line[line_col::kBasePrice]);
}

// A customer return takes back the commission its sale lines booked for the pieces it brings
// back (nothing for pieces beyond every sale), whatever rate the line was stamped with now: of
// line `i`, the part of component `code` (any, when empty), or, at `rest`, also what its sales
// booked on components the kit no longer holds.
double ReturnedCommission(const PostingRun& run, std::size_t i, const std::vector<KitLineComponent>& kit,
                          std::size_t n) {
  if (i >= run.returned_lines.size()) return 0;
  double commission = 0;
  for (const ReturnedPieces& p : run.returned_lines[i].matched) {
    if (!kit.empty()) {
      const auto holds = [&p](const KitLineComponent& c) { return c.code == p.code; };
      const bool held = std::any_of(kit.begin(), kit.end(), holds);
      if (held ? kit[n].code != p.code : n + 1 != kit.size()) continue;
    }
    commission += p.commission;
  }
  return Cents(commission);
}

// What a line stores as its commission: its own, or for a customer return the commission its sales
// booked (ReturnedCommission).
rt::Value LineCommission(const PostingRun& run, std::size_t i, std::string_view own) {
  if (run.doc.type != doc_type::kCustomerReturn) return Money(own);
  return ReturnedCommission(run, i, {}, 0);
}

// A plain line's record: the values every line of the document shares, the line's goods and texts,
// and these figures and people; its 基本单价 unless another unit price is given (a moved cost).
std::vector<rt::Value> PlainLineValues(const SharedLineValues& s, const DocLine& line, rt::Value pieces,
                                       rt::Value amount, rt::Value profit, const std::string& staff,
                                       rt::Value commission, const std::string& association,
                                       std::optional<rt::Value> unit_price = std::nullopt) {
  return {s.date,
          s.type,
          s.number,
          s.party,
          s.warehouse,
          line[line_col::kGoodsCode],
          line[line_col::kActualCode],
          line[line_col::kName],
          line[line_col::kColour],
          line[line_col::kSize],
          std::move(pieces),
          line[line_col::kBaseUnit],
          unit_price ? std::move(*unit_price) : Number(line[line_col::kBasePrice]),
          std::move(amount),
          std::move(profit),
          line[line_col::kCategory],
          staff,
          Number(line[line_col::kRate]),
          std::move(commission),
          association,
          line[line_col::kArticleCode]};
}

// Who a part of a return line comes back from: the 提成人 and 关联人 of the sale line it is of.
struct ReturnedFrom {
  std::string staff, association;
  friend auto operator<=>(const ReturnedFrom&, const ReturnedFrom&) = default;
};

// A kit brought back stores what its sales took out: one line per part matched to a sale line, as
// that line stored its goods, then the kit's components as it holds them now for the kits beyond
// every sale. The return line's amount is shared over them by what each was sold at (those beyond
// by the kit's prices now); each takes back the cost that moved and the commission its sale line
// booked. False when the line was matched to nothing (stored as the kit holds now) or a write failed.
std::optional<bool> StoreKitReturnLines(PostingRun& run, rt::TableFile& lines, const SharedLineValues& s,
                                        std::size_t i) {
  const DocLine& line = run.doc.lines[i];
  if (i >= run.returned_lines.size() || i >= run.moved_values.size()) return std::nullopt;
  const ReturnedLine& back = run.returned_lines[i];
  const std::vector<KitLineComponent> components = ParseKitLineText(line[line_col::kTotalAmount]);
  const std::size_t beyond = back.beyond > 1e-7 ? components.size() : 0;
  if (back.matched.empty() && beyond == 0) return std::nullopt;
  if (run.moved_values[i].size() != back.matched.size() + beyond) return std::nullopt;
  struct Row {
    std::vector<rt::Value> goods;  // 编号 … 单位
    double pieces, weight, cost, rate, commission;
    std::string article_code;
    ReturnedFrom from;  // whose commission the part takes back
  };
  std::vector<Row> rows;
  for (std::size_t n = 0; n < back.matched.size(); ++n) {
    const ReturnedPieces& p = back.matched[n];
    rows.push_back({{p.code, p.actual_code, p.name, p.titles.colour, p.titles.size, p.pieces, p.unit},
                    p.pieces,
                    p.pieces * p.price,
                    run.moved_values[i][n].moved,
                    p.rate,
                    p.commission,
                    p.article_code,
                    {p.staff, p.association}});
  }
  const double discount = rt::TextToNumber(line[line_col::kDiscount]);
  // The kits beyond weigh by the kit's list values now, as a kit line sold at its list price.
  double listed = 0;
  for (const KitLineComponent& c : components) listed += c.price_amount * back.beyond * discount;
  const std::vector<KitComponentFigures> figures =
      beyond > 0 ? StoredKitComponents(components, {back.beyond, listed, discount, 0})
                 : std::vector<KitComponentFigures>{};
  for (std::size_t n = 0; n < beyond; ++n) {
    const KitLineComponent& c = components[n];
    const KitComponentFigures& f = figures[n];
    rows.push_back({{c.code, c.actual_code, c.name, c.colour, c.size, f.quantity, c.unit},
                    f.quantity,
                    f.amount,
                    run.moved_values[i][back.matched.size() + n].moved,
                    f.rate,
                    0,
                    c.barcode,
                    {s.staff, s.association}});
  }
  std::vector<double> weights, pieces;
  double weighed = 0;
  for (const Row& row : rows) {
    weights.push_back(row.weight);
    pieces.push_back(row.pieces);
    weighed += std::abs(row.weight);
  }
  // Parts of no price share the amount by their pieces.
  if (weighed <= 1e-7) weights = pieces;
  const std::vector<double> parts = ShareOut(Cents(rt::TextToNumber(line[line_col::kAmount])), weights);
  for (std::size_t n = 0; n < rows.size(); ++n) {
    const Row& row = rows[n];
    const double part = parts[n];
    std::vector<rt::Value> values = {s.date, s.type, s.number, s.party, s.warehouse};
    values.insert(values.end(), row.goods.begin(), row.goods.end());
    values.insert(values.end(), {row.pieces > 1e-7 ? Cents(part / row.pieces) : 0.0, part,
                                 Cents(part - row.cost), line[line_col::kCategory], row.from.staff, row.rate,
                                 Cents(row.commission), row.from.association, row.article_code});
    if (!AppendLine(run, lines, std::move(values))) return false;
  }
  return true;
}

// A plain line of a customer return stores one line per person its pieces come back from: the
// sale lines' 提成人 with their 关联人, each with its pieces, their share of the amount, the cost
// that moved for them and the commission its sale lines booked; pieces beyond every sale come back
// under the return's own 经手人 and take no commission. So each person's sales and commission net
// to what stays sold, whoever takes the return. One line when they all come from one person.
bool StorePlainReturnLine(PostingRun& run, rt::TableFile& lines, const SharedLineValues& s, std::size_t i) {
  const DocLine& line = run.doc.lines[i];
  const ReturnedLine& back = run.returned_lines[i];
  struct Part {
    double pieces = 0, cost = 0, commission = 0;
  };
  std::map<ReturnedFrom, Part> parts;
  std::vector<ReturnedFrom> order;  // as the match took them
  const auto part_of = [&](const ReturnedFrom& from) -> Part& {
    if (!parts.count(from)) order.push_back(from);
    return parts[from];
  };
  double matched_cost = 0;
  for (const ReturnedPieces& p : back.matched) {
    Part& part = part_of({p.staff, p.association});
    part.pieces += p.pieces;
    part.cost += p.cost;
    part.commission += p.commission;
    matched_cost += p.cost;
  }
  if (back.beyond > 1e-7) {
    Part& part = part_of({s.staff, s.association});
    part.pieces += back.beyond;
    const double moved =
        i < run.moved_values.size() && !run.moved_values[i].empty() ? run.moved_values[i][0].moved : 0;
    part.cost += moved - matched_cost;
  }
  if (order.empty()) order.push_back({s.staff, s.association});
  const double quantity = rt::TextToNumber(line[line_col::kBaseQuantity]);
  const double amount = Cents(rt::TextToNumber(line[line_col::kAmount]));
  const double profit = Cents(rt::TextToNumber(line[line_col::kProfit]) - MovedBeyondPriced(run, i, 0));
  double amount_given = 0, profit_given = 0;
  for (std::size_t n = 0; n < order.size(); ++n) {
    const Part& part = parts[order[n]];
    const bool last = n + 1 == order.size();
    const double pieces = order.size() == 1 ? quantity : RoundQuantity(part.pieces);
    const double share = last                        ? Cents(amount - amount_given)
                         : std::abs(quantity) > 1e-7 ? Cents(amount * pieces / quantity)
                                                     : 0.0;
    const double earned = last ? Cents(profit - profit_given) : Cents(share - part.cost);
    amount_given += share;
    profit_given += earned;
    if (!AppendLine(run, lines,
                    PlainLineValues(s, line, pieces, share, earned, order[n].staff, Cents(part.commission),
                                    order[n].association)))
      return false;
  }
  return true;
}

bool StoreLines(PostingRun& run) {
  const PostingDocument& d = run.doc;
  rt::TableFile& lines = run.Table(run.paths.year_lines);
  const SharedLineValues s{d.date, d.type, d.number, d.party, d.warehouse, d.staff, d.association};
  for (std::size_t i = 0; i < d.lines.size(); ++i) {
    const DocLine& line = d.lines[i];
    const auto cell = [&line](int column) { return line[column]; };
    if (!IsKitLine(cell(line_col::kFlags))) {
      if (d.type == doc_type::kCustomerReturn && i < run.returned_lines.size()) {
        if (!StorePlainReturnLine(run, lines, s, i)) return false;
        continue;
      }
      const std::optional<double> moved = MovedCostLine(run, i);
      if (!AppendLine(
              run, lines,
              PlainLineValues(s, line, Number(cell(line_col::kBaseQuantity)),
                              moved ? rt::Value(*moved) : Money(cell(line_col::kAmount)),
                              Cents(rt::TextToNumber(cell(line_col::kProfit)) - MovedBeyondPriced(run, i, 0)),
                              s.staff, LineCommission(run, i, cell(line_col::kCommission)), s.association,
                              moved ? UnitOf(line, *moved) : Number(cell(line_col::kBasePrice)))))
        return false;
      continue;
    }
    if (d.type == doc_type::kCustomerReturn) {
      if (const std::optional<bool> stored = StoreKitReturnLines(run, lines, s, i)) {
        if (!*stored) return false;
        continue;
      }
    }
    // The components carry the kit line as it was sold: its amount and commission shared over them.
    const KitLineSold sold{
        rt::TextToNumber(cell(line_col::kBaseQuantity)), Cents(rt::TextToNumber(cell(line_col::kAmount))),
        rt::TextToNumber(cell(line_col::kDiscount)), Cents(rt::TextToNumber(cell(line_col::kCommission)))};
    const std::vector<KitLineComponent> components = ParseKitLineText(cell(line_col::kTotalAmount));
    const std::vector<KitComponentFigures> figures = StoredKitComponents(components, sold);
    for (std::size_t n = 0; n < components.size(); ++n) {
      const KitLineComponent& c = components[n];
      KitComponentFigures f = figures[n];
      // The component texts list the same components in the same order.
      if (i < run.moved_values.size() && run.moved_values[i].size() == components.size())
        f.profit = Cents(f.profit - MovedBeyondPriced(run, i, n));
      if (d.type == doc_type::kCustomerReturn) f.commission = ReturnedCommission(run, i, components, n);
      if (!AppendLine(run, lines, {s.date,       s.type,   s.number,      s.party,
                                   s.warehouse,  c.code,   c.actual_code, c.name,
                                   c.colour,     c.size,   f.quantity,    c.unit,
                                   f.unit_price, f.amount, f.profit,      cell(line_col::kCategory),
                                   s.staff,      f.rate,   f.commission,  s.association,
                                   c.barcode}))
        return false;
    }
  }
  return true;
}

// The lines' text as posting booked them: in the sales area each line's 基本成本 and 利润 become
// what the stock step moved (the stock's average at posting, a stock's last value, a return's sale
// cost) rather than what line entry guessed when the line was typed, so the document opened again
// shows the profit its books hold; a transfer's or loss's line its cost (MovedCostLine). The text
// stays as it was when no line moved otherwise, or when it does not hold the lines posted.
std::string BookedContent(const PostingRun& run) {
  const PostingDocument& d = run.doc;
  if (run.moved_values.size() != d.lines.size()) return d.content;
  std::vector<DocLine> lines = ParseDocContent(d.content);
  if (lines.size() != d.lines.size()) return d.content;
  bool changed = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const std::optional<double> moved = MovedCostLine(run, i)) {
      DocLine& line = lines[i];
      const std::string base = MoneyText(UnitOf(line, *moved).ToNumber());
      line[line_col::kBasePrice] = line[line_col::kBaseCost] = base;
      const double quantity = rt::TextToNumber(line[line_col::kQuantity]);
      line[line_col::kPrice] = std::abs(quantity) > 1e-7 ? MoneyText(*moved / quantity) : base;
      line[line_col::kAmount] = MoneyText(*moved);
      changed = true;
      continue;
    }
    if (d.mode != DocumentMode::kSales) continue;
    double moved = 0, priced = 0;
    for (const PostingRun::MovedValue& v : run.moved_values[i]) {
      moved += v.moved;
      priced += v.priced;
    }
    if (std::abs(moved - priced) <= 1e-7) continue;
    DocLine& line = lines[i];
    line[line_col::kProfit] = MoneyText(Cents(rt::TextToNumber(line[line_col::kProfit]) - (moved - priced)));
    const double quantity = rt::TextToNumber(line[line_col::kBaseQuantity]);
    if (std::abs(quantity) > 1e-7) line[line_col::kBaseCost] = MoneyText(Cents(moved / quantity));
    changed = true;
  }
  return changed ? SerializeDocLines(lines) : d.content;
}

// A customer return's 提成额: what its lines take back.
double ReturnedDocumentCommission(const PostingRun& run) {
  double commission = 0;
  for (std::size_t i = 0; i < run.returned_lines.size(); ++i) commission += ReturnedCommission(run, i, {}, 0);
  return Cents(commission);
}

}  // namespace

namespace {

void AddYearSchemas(TableSchemaRegistry& registry, const std::string& prefix) {
  registry.Register({prefix + "spltt", DocumentHeaderFields(), {}});
  registry.Register({prefix + "spltw", DocumentLineFields(), {}});
  registry.Register({prefix + std::string(kReturnRecordBase), ReturnRecordFields(), {}});
}

}  // namespace

bool EnsureYearDocumentTables(std::string_view folder, std::string_view letters, std::string_view password,
                              std::string* error) {
  TableSchemaRegistry registry;
  AddYearSchemas(registry, std::string(letters));
  return MakeMissingTables(registry, folder, password, error);
}

void RegisterYearDocumentTables(TableSchemaRegistry& registry) {
  registry.Register({DocumentHeaderSchemaPath(), DocumentHeaderFields(), {}});
  registry.Register({DocumentLineSchemaPath(), DocumentLineFields(), {}});
  // The record of returns is made by the first posting that writes it (EnsureYearDocumentTables),
  // not from the template: a year kept before it existed has none, and an archive of such a year
  // stays whole without it.
  registry.DeclareMadeByProgram({ReturnRecordSchemaPath(), ReturnRecordFields(), {}});
}

namespace {

// A grid by its handle, for the column declarations.
struct LineGrid {
  rt::GridHandle grid;
  bool SetColumnMaxLength(int column, int bytes) const {
    return rt::GridSetColumnMaxLength(grid, column, bytes);
  }
  bool SetColumnFieldBinding(int column, const rt::FieldDeclaration& binding) const {
    return rt::GridSetColumnFieldBinding(grid, column, binding);
  }
};

}  // namespace

void DeclareLineColumns(rt::GridHandle grid) {
  const std::string lines = DocumentLineSchemaPath();
  const std::vector<rt::FieldDesc>& l = DocumentLineFields();
  const LineGrid g{grid};
  // Each cell is also a cell of the header's 内容, and of the draft's while the document waits,
  // whose lines and cells its separators part.
  const std::string header = DocumentHeaderSchemaPath();
  const std::vector<rt::FieldDesc>& h = DocumentHeaderFields();
  const std::string drafts(kDraftSchemaPath);
  const std::vector<rt::FieldDesc>& d = DraftTableFields();
  const auto limit = [&](int column, const char* field) {
    LimitColumnToFields(g, column, {{lines, l, field}, {header, h, "内容"}, {drafts, d, "内容"}});
  };
  limit(line_col::kArticleCode, "货号");
  limit(line_col::kGoodsCode, "编号");
  limit(line_col::kName, "名称");
  limit(line_col::kColour, "颜色");
  limit(line_col::kSize, "尺码");
  limit(line_col::kUnit, "单位");
  for (int c : {line_col::kQuantity, line_col::kPrice, line_col::kDiscount, line_col::kAmount})
    MarkColumnFieldless(g, c, kFigureBox);
}

std::string SettlementText(const PostingDocument& doc) {
  const CheckoutAmounts& a = doc.amounts;
  std::string text;
  for (double amount : {a.due_with_deposit, a.cash, a.credit, a.card, a.points, a.gift}) {
    if (!text.empty()) text += "$";
    text += rt::NumberToText(amount);
  }
  return text;
}

std::optional<std::string> DocSummaryText(const PostingDocument& doc, std::string* refusal) {
  const std::string association = doc.association.empty() ? " " : doc.association;
  const std::pair<std::string_view, const std::string*> items[] = {
      {"经手人", &doc.staff},        {"制单人", &doc.maker},
      {"备注", &doc.remark},         {"提示信息", &doc.posting_hint},
      {"联系电话", &doc.phone},      {"折扣", &doc.discount},
      {"单位编号", &doc.party_code}, {"仓库编号", &doc.warehouse_code},
      {"关联人", &association}};
  // An item holding "$" would shift every item after it: refused, never dropped, naming the item
  // by what it is, since the text alone may read as a number ("0571$8888").
  const std::string_view separators = FieldSeparators(DocumentHeaderFields(), "综合");
  std::vector<std::string> texts;
  for (const auto& [label, item] : items) {
    if (std::string fault = SeparatorFault(*item, separators); !fault.empty()) {
      if (refusal != nullptr) *refusal = std::string(label) + fault;
      return std::nullopt;
    }
    texts.push_back(*item);
  }
  return JoinItems(texts, "$", separators, refusal);
}

bool StoreDocument(PostingRun& run) {
  const PostingDocument& d = run.doc;
  rt::TableFile& drafts = run.Table(run.paths.drafts);
  const bool draft_found = GoToNumber(drafts, d.editing);
  // A document executed or deleted elsewhere since the window showed it is not stored again.
  if (!draft_found) {
    run.Say(NoLongerPendingText(d.editing));
    return false;
  }
  const std::int64_t approval = drafts.ReadInt("审核");

  rt::TableFile& headers = run.Table(run.paths.year_headers);
  // The window checked the number before checkout; a number stored since then is refused here,
  // inside the change, so the year never holds one number twice.
  if (GoToNumber(headers, d.number)) {
    run.Say(std::string(kNumberTaken));
    return false;
  }
  std::string refusal;
  const std::optional<std::string> summary = DocSummaryText(d, &refusal);
  if (!summary) {
    run.Say(refusal);
    return false;
  }
  const std::vector<rt::Value> header = {
      d.date,
      d.date.IsEmpty() ? 0 : d.date.Month(),
      d.number,
      d.party,
      d.warehouse,
      d.region,
      d.type == doc_type::kTransfer || d.type == doc_type::kLoss
          ? rt::Value(Cents(rt::TextToNumber(d.subtotal) + run.StockValueChange()))
          : Money(d.subtotal),
      d.mode == DocumentMode::kSales ? rt::Value(Cents(rt::TextToNumber(d.profit) - run.StockValueChange()))
                                     : Money(d.profit),
      d.staff,
      d.type == doc_type::kCustomerReturn ? rt::Value(ReturnedDocumentCommission(run)) : Money(d.commission),
      BookedContent(run),
      *summary,
      SettlementText(d),
      d.expiry,
      Number(d.deposit),
      static_cast<int>(approval),
      d.association,
      d.freight};
  if (!run.Write([&] { return headers.Append(header); })) {
    run.Say(run.LastError());
    return false;
  }
  // The draft leaves every pending list.
  if (!run.Write([&] { return drafts.MarkDeleted() && drafts.Purge(); })) return false;
  return StoreLines(run) && StoreReturnRecord(run);
}

}  // namespace tarvin
