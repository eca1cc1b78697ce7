#include "documents/posting/returned_sale.h"

#include <algorithm>
#include <functional>

#include "documents/doc_types.h"
#include "documents/kit_texts.h"
#include "documents/posting/party_step.h"
#include "documents/posting/posting_run.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// A stored sale line the rule admits: its document, day and cost per piece.
struct SaleLine {
  std::string number;  // 单据号
  rt::DateTime date;
  double unit_cost = 0;
};

// A year's stored lines and the headers of the same documents (null when not kept).
struct YearTables {
  rt::TableFile* lines = nullptr;
  rt::TableFile* headers = nullptr;
};

// The rule's search: the stored sale lines of goods `code` (of the cell `titles` name when `flags`
// keep amounts per cell) to the return's party, dated on or before the return, looked for in turn
// in the return's warehouse this year and each earlier year, latest first, then in any warehouse so.
// `take` is given each place's lines in record order, which is the order sales were posted in, and
// says what it finds among them; the first place where it finds something decides.
template <class Found>
std::optional<Found> SearchSales(
    PostingRun& run, const std::string& code, const ExtensionFlags& flags, const CellTitles& titles,
    const std::function<std::optional<Found>(const std::vector<SaleLine>&, const YearTables&)>& take) {
  const PostingDocument& d = run.doc;
  // Lines stored later than the return's day are sales it cannot be of.
  const double day_after = d.date.DatePart().AddDays(1).Days();
  std::vector<YearTables> years = {{&run.Table(run.paths.year_lines), &run.Table(run.paths.year_headers)}};
  for (const PostingRun::StoredYear& earlier : run.earlier_years)
    years.push_back({earlier.lines, earlier.headers});
  for (const bool own_warehouse : {true, false}) {
    rt::TableFilter filter;
    filter.Equals("编号", rt::Value(code))
        .OneOf("单据类别", {rt::Value(doc_type::kRetail), rt::Value(doc_type::kWholesale)});
    if (IsWalkInDocument(d))
      filter.OneOf("单位名", {rt::Value(std::string("默认")), rt::Value(std::string())});
    else
      filter.Equals("单位名", rt::Value(d.party));
    if (own_warehouse) filter.Equals("仓库名", rt::Value(d.warehouse));
    if (flags.IsMatrix() && flags.AmountsPerCell())
      filter.Equals("颜色", rt::Value(titles.colour)).Equals("尺码", rt::Value(titles.size));
    for (const YearTables& year : years) {
      rt::TableFile* lines = year.lines;
      if (lines == nullptr) continue;
      std::vector<SaleLine> found;
      for (bool more = lines->First() && lines->Find(filter); more;
           more = lines->Next() && lines->Find(filter)) {
        const double pieces = lines->ReadNumber("数量");
        const rt::DateTime date = lines->ReadDate("日期");
        if (lines->IsDeleted() || pieces <= 1e-7 || date.Days() >= day_after) continue;
        found.push_back({lines->ReadText("单据号"), date.DatePart(),
                         (lines->ReadNumber("金额") - lines->ReadNumber("利润")) / pieces});
      }
      if (found.empty()) continue;
      if (std::optional<Found> result = take(found, year)) return result;
    }
  }
  return std::nullopt;
}

// A stored line of a document: goods, cell and the cost per piece it took out.
struct StoredLine {
  std::string code;
  CellTitles titles;
  double unit_cost = 0;
};

// The document's lines (内容) as its header keeps them; none when the header is not kept.
std::optional<std::vector<DocLine>> DocumentContent(rt::TableFile& headers,
                                                    const rt::TableFilter& by_number) {
  std::optional<std::vector<DocLine>> content;
  for (bool more = headers.First() && headers.Find(by_number); more;
       more = headers.Next() && headers.Find(by_number))
    if (!headers.IsDeleted()) content = ParseDocContent(headers.ReadText("内容"));
  return content;
}

// The document's stored lines in record order, as StoreLines appended them.
std::vector<StoredLine> StoredLines(rt::TableFile& lines, const rt::TableFilter& by_number) {
  std::vector<StoredLine> stored;
  for (bool more = lines.First() && lines.Find(by_number); more;
       more = lines.Next() && lines.Find(by_number)) {
    if (lines.IsDeleted()) continue;
    const double pieces = lines.ReadNumber("数量");
    stored.push_back({lines.ReadText("编号"),
                      {lines.ReadText("颜色"), lines.ReadText("尺码")},
                      pieces > 1e-7 ? (lines.ReadNumber("金额") - lines.ReadNumber("利润")) / pieces : 0});
  }
  return stored;
}

bool IsKitLineOf(const DocLine& line, const std::string& kit) {
  return IsKitLine(line[line_col::kFlags]) && line[line_col::kGoodsCode] == kit;
}

// Of the document `number`, the latest kit line of `kit`, with the cost of each of its components
// as stored; none when the document holds no such line or its stored lines do not follow its lines
// (one per line, one per component of a kit line).
std::optional<ReturnedKitSale> KitLineOf(const YearTables& year, const std::string& number,
                                         const std::string& kit) {
  if (year.headers == nullptr) return std::nullopt;
  const rt::TableFilter by_number = rt::TableFilter().Equals("单据号", rt::Value(number));
  const std::optional<std::vector<DocLine>> content = DocumentContent(*year.headers, by_number);
  if (!content || std::none_of(content->begin(), content->end(),
                               [&kit](const DocLine& line) { return IsKitLineOf(line, kit); }))
    return std::nullopt;
  const std::vector<StoredLine> stored = StoredLines(*year.lines, by_number);
  std::optional<ReturnedKitSale> sale;
  std::size_t at = 0;  // the document line's first stored line
  for (const DocLine& line : *content) {
    if (!IsKitLine(line[line_col::kFlags])) {
      ++at;
      continue;
    }
    const std::vector<KitLineComponent> components = ParseKitLineText(line[line_col::kTotalAmount]);
    if (IsKitLineOf(line, kit) && at + components.size() <= stored.size()) {
      sale = ReturnedKitSale{};
      for (std::size_t n = 0; n < components.size(); ++n) {
        const StoredLine& s = stored[at + n];
        if (s.code != components[n].code) return std::nullopt;
        sale->components.push_back({s.code, s.titles, s.unit_cost});
      }
    }
    at += components.size();
  }
  if (at != stored.size()) return std::nullopt;
  return sale;
}

}  // namespace

std::optional<ReturnedSale> ReturnedSaleOf(PostingRun& run, const std::string& code,
                                           const ExtensionFlags& flags, const CellTitles& titles) {
  return SearchSales<ReturnedSale>(
      run, code, flags, titles, [](const std::vector<SaleLine>& lines, const YearTables&) {
        return std::optional<ReturnedSale>(ReturnedSale{lines.back().unit_cost, lines.back().date});
      });
}

std::optional<ReturnedKitSale> ReturnedKitSaleOf(PostingRun& run, const DocLine& kit_line) {
  const std::vector<KitStockComponent> components = ParseKitStockText(kit_line[line_col::kStockAmount]);
  if (components.empty()) return std::nullopt;
  const KitStockComponent& first = components.front();
  const std::string& kit = kit_line[line_col::kGoodsCode];
  return SearchSales<ReturnedKitSale>(
      run, first.code, ExtensionFlags::Parse(rt::Trim(first.flags)), {first.colour, first.size},
      [&kit](const std::vector<SaleLine>& lines, const YearTables& year) -> std::optional<ReturnedKitSale> {
        // Latest first; a document's lines lie together, so each is read once.
        std::string read;
        for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
          if (line->number == read) continue;
          read = line->number;
          if (std::optional<ReturnedKitSale> sale = KitLineOf(year, line->number, kit)) {
            sale->date = line->date;
            return sale;
          }
        }
        return std::nullopt;
      });
}

std::optional<double> ReturnedKitSale::UnitCost(const std::string& code, const CellTitles& titles) const {
  // A plain component's stock text names no cell; its stored line may carry the goods' own titles.
  const bool any_cell = titles.colour.empty() && titles.size.empty();
  for (const Component& c : components)
    if (c.code == code && (any_cell || c.titles == titles)) return c.unit_cost;
  return std::nullopt;
}

}  // namespace tarvin
