#include "documents/posting/stored_document.h"

#include "core/category_path.h"
#include "core/composed_text.h"
#include "core/data_directory.h"
#include "core/entry_fields.h"
#include "core/money.h"
#include "core/table_schema.h"
#include "core/year_letters.h"
#include "documents/doc_numbering.h"
#include "documents/doc_texts.h"
#include "documents/kit_texts.h"
#include "documents/posting/posting_run.h"
#include "documents/posting/stock_update.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/clock.h"
#include "runtime/text/number_text.h"

namespace tarvin {

using rt::FieldType;

namespace {

constexpr int kNumberWidth = 40;
constexpr int kNameWidth = 60;
constexpr int kPersonWidth = 20;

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

bool StoreLines(PostingRun& run) {
  const PostingDocument& d = run.doc;
  rt::TableFile& lines = run.Table(run.paths.year_lines);
  const SharedLineValues s{d.date, d.type, d.number, d.party, d.warehouse, d.staff, d.association};
  for (const DocLine& line : d.lines) {
    const auto cell = [&line](int column) { return line[column]; };
    if (!IsKitLine(cell(line_col::kFlags))) {
      if (!AppendLine(run, lines,
                      {s.date,
                       s.type,
                       s.number,
                       s.party,
                       s.warehouse,
                       cell(line_col::kGoodsCode),
                       cell(line_col::kActualCode),
                       cell(line_col::kName),
                       cell(line_col::kColour),
                       cell(line_col::kSize),
                       Number(cell(line_col::kBaseQuantity)),
                       cell(line_col::kBaseUnit),
                       Number(cell(line_col::kBasePrice)),
                       Money(cell(line_col::kAmount)),
                       Money(cell(line_col::kProfit)),
                       cell(line_col::kCategory),
                       s.staff,
                       Number(cell(line_col::kRate)),
                       Money(cell(line_col::kCommission)),
                       s.association,
                       cell(line_col::kArticleCode)}))
        return false;
      continue;
    }
    const double kits = rt::TextToNumber(cell(line_col::kBaseQuantity));
    const double discount = rt::TextToNumber(cell(line_col::kDiscount));
    for (const KitLineComponent& c : ParseKitLineText(cell(line_col::kTotalAmount))) {
      const KitComponentFigures f = StoredKitComponent(c, kits, discount);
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

}  // namespace

const std::vector<rt::FieldDesc>& DocumentHeaderFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime, 8},
      {"月", FieldType::Integer, 4},
      {"单据号", FieldType::Text, kNumberWidth},
      {"单位名", FieldType::Text, kNameWidth},
      {"仓库名", FieldType::Text, 40},
      {"区域", FieldType::Text, 30},
      {"金额", FieldType::Double, 8},
      {"利润", FieldType::Double, 8},
      {"提成人", FieldType::Text, kPersonWidth},
      {"提成额", FieldType::Double, 8},
      // The lines ("$") of 38 cells ("￥"), the header items and the settlement figures ("$").
      {"内容", FieldType::Memo, 0, "$￥"},
      {"综合", FieldType::Memo, 0, "$"},
      {"结算", FieldType::Memo, 0, "$"},
      {"结束日期", FieldType::DateTime, 8},
      {"定金", FieldType::Double, 8},
      {"审核", FieldType::Integer, 4},
      {"关联人", FieldType::Text, kPersonWidth},
      {"运费", FieldType::Text, 20},
  };
  return fields;
}

const std::vector<rt::FieldDesc>& DocumentLineFields() {
  static const std::vector<rt::FieldDesc> fields = {
      {"日期", FieldType::DateTime, 8},
      {"单据类别", FieldType::Integer, 4},
      {"单据号", FieldType::Text, kNumberWidth},
      {"单位名", FieldType::Text, kNameWidth},
      {"仓库名", FieldType::Text, 40},
      {"编号", FieldType::Text, 30},
      {"实际编号", FieldType::Text, 30},
      {"名称", FieldType::Text, kNameWidth},
      {"颜色", FieldType::Text, 20},
      {"尺码", FieldType::Text, 20},
      {"数量", FieldType::Double, 8},
      {"单位", FieldType::Text, 10},
      {"单价", FieldType::Double, 8},
      {"金额", FieldType::Double, 8},
      {"利润", FieldType::Double, 8},
      {"大类名称", FieldType::Text, kCategoryPathLength},
      {"提成人", FieldType::Text, kPersonWidth},
      {"提成比例", FieldType::Double, 8},
      {"提成金额", FieldType::Double, 8},
      {"关联人", FieldType::Text, kPersonWidth},
      {"货号", FieldType::Text, 30},
  };
  return fields;
}

namespace {

void AddYearSchemas(TableSchemaRegistry& registry, const std::string& prefix) {
  registry.Register({prefix + "spltt", DocumentHeaderFields(), {}});
  registry.Register({prefix + "spltw", DocumentLineFields(), {}});
}

}  // namespace

bool EnsureYearDocumentTables(std::string_view folder, std::string_view letters, std::string_view password,
                              std::string* error) {
  TableSchemaRegistry registry;
  AddYearSchemas(registry, std::string(letters));
  return MakeMissingTables(registry, folder, password, error);
}

namespace {

std::string YearSchemaPrefix() {
  // cgk starts as a copy of xsk, so the template data set holds the sales area's tables only.
  return std::string(area::kSalesDocuments) + "\\" + YearLetters(rt::Today().Year());
}

}  // namespace

void RegisterYearDocumentTables(TableSchemaRegistry& registry) {
  AddYearSchemas(registry, YearSchemaPrefix());
}

std::string DocumentHeaderSchemaPath() { return YearSchemaPrefix() + "spltt"; }
std::string DocumentLineSchemaPath() { return YearSchemaPrefix() + "spltw"; }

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
  // Each cell is also a cell of the header's 内容, whose lines and cells its separators part.
  const std::string header = DocumentHeaderSchemaPath();
  const std::vector<rt::FieldDesc>& h = DocumentHeaderFields();
  LimitColumnToFields(g, line_col::kArticleCode, {{lines, l, "货号"}, {header, h, "内容"}});
  LimitColumnToFields(g, line_col::kGoodsCode, {{lines, l, "编号"}, {header, h, "内容"}});
  LimitColumnToFields(g, line_col::kName, {{lines, l, "名称"}, {header, h, "内容"}});
  LimitColumnToFields(g, line_col::kColour, {{lines, l, "颜色"}, {header, h, "内容"}});
  LimitColumnToFields(g, line_col::kSize, {{lines, l, "尺码"}, {header, h, "内容"}});
  LimitColumnToFields(g, line_col::kUnit, {{lines, l, "单位"}, {header, h, "内容"}});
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
  std::vector<std::string> items;
  for (const std::string* item : {&doc.staff, &doc.maker, &doc.remark, &doc.posting_hint, &doc.phone,
                                  &doc.discount, &doc.party_code, &doc.warehouse_code, &association})
    items.push_back(*item);
  // An item holding "$" would shift every item after it: refused, never dropped.
  return JoinItems(items, "$", FieldSeparators(DocumentHeaderFields(), "综合"), refusal);
}

bool StoreDocument(PostingRun& run) {
  const PostingDocument& d = run.doc;
  rt::TableFile& drafts = run.Table(run.paths.drafts);
  const bool draft_found = GoToNumber(drafts, d.editing);
  const std::int64_t approval = draft_found ? drafts.ReadInt("审核") : 0;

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
  const std::vector<rt::Value> header = {d.date,
                                         d.date.IsEmpty() ? 0 : d.date.Month(),
                                         d.number,
                                         d.party,
                                         d.warehouse,
                                         d.region,
                                         Money(d.subtotal),
                                         Money(d.profit),
                                         d.staff,
                                         Money(d.commission),
                                         d.content,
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
  // The draft leaves every pending list; a vanished draft fails the step without a message.
  if (!draft_found || !run.Write([&] { return drafts.MarkDeleted() && drafts.Purge(); })) return false;
  return StoreLines(run);
}

}  // namespace tarvin
