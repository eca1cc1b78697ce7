#include "goods/goods_history.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/data_directory.h"
#include "core/document_lines.h"
#include "core/key_holders.h"
#include "core/read_result.h"
#include "core/shared_context.h"
#include "core/year_letters.h"
#include "goods/goods_record.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Every year's lines table of the area's documents.
std::vector<std::string> YearLinesPaths(const SharedContext& context, std::string_view area) {
  std::vector<std::string> paths;
  const std::string folder = rt::JoinPath(context.program_folder, area);
  for (const std::string& name : rt::ListFiles(folder)) {
    std::string path = rt::JoinPath(folder, name);
    if (YearTableBase(name) == "spltw.edb" && !rt::IsDirectoryPath(path)) paths.push_back(std::move(path));
  }
  return paths;
}

// Whether an executed line of any year in the area's documents is one `filter` finds, read through
// the lines' indexes (by goods, by document); a table that cannot be read is said.
KeyUse InYearLines(const SharedContext& context, std::string_view area,
                   const std::vector<rt::TableFilter>& filters) {
  const rt::ScopedSecret password = TablePassword(context);
  bool held = false;
  for (const std::string& path : YearLinesPaths(context, area)) {
    rt::TableFile lines;
    if (!lines.Open(path, password.View())) return {false, TableUnread(path)};
    for (const rt::TableFilter& filter : filters)
      if (!held) held = lines.First() && lines.Find(filter);
  }
  return {held, ReadResult::Loaded()};
}

// Whether an executed line of any year in the area's documents has the code, of the types given
// (any when none).
KeyUse CodeInLines(const SharedContext& context, std::string_view area, std::string_view code,
                   const std::vector<rt::Value>& types = {}) {
  rt::TableFilter filter;
  filter.Equals("编号", rt::Value(std::string(code)));
  if (!types.empty()) filter.OneOf("单据类别", types);
  return InYearLines(context, area, {filter});
}

// The codes among `codes` that a document's lines text (a header's 内容) has a kit line of. A kit's
// stored lines name only its components, so the header is the one place that keeps the kit's code.
std::set<std::string> KitLinesOf(std::string_view content, const std::set<std::string, std::less<>>& codes) {
  std::set<std::string> kits;
  if (codes.size() == 1 && content.find(*codes.begin()) == std::string_view::npos) return kits;
  for (const std::string& item : rt::Split(content, kContentItemSeparator)) {
    const std::vector<std::string> cells = rt::Split(item, kContentCellSeparator);
    if (cells.size() > static_cast<std::size_t>(line_col::kFlags) &&
        codes.contains(cells[line_col::kGoodsCode]) &&
        ExtensionFlags::Parse(rt::Trim(cells[line_col::kFlags])).IsKit())
      kits.insert(cells[line_col::kGoodsCode]);
  }
  return kits;
}

// The numbers (单据号) of the area's executed documents of any year with a kit line of the code,
// added to `numbers`.
ReadResult KitDocuments(const SharedContext& context, std::string_view area, std::string_view code,
                        std::set<std::string>& numbers) {
  const rt::ScopedSecret password = TablePassword(context);
  const std::set<std::string, std::less<>> codes = {std::string(code)};
  return FieldTextsOf(
      context.program_folder, password.View(), HolderScope::kEveryYear, std::string(area) + "\\spltt",
      "单据号",
      [&codes](const rt::TableFile& header) { return !KitLinesOf(header.ReadText("内容"), codes).empty(); },
      numbers);
}

}  // namespace

KeyUse GoodsCodeInHistory(const SharedContext& context, std::string_view code) {
  for (const std::string_view area : {area::kSalesDocuments, area::kPurchaseDocuments}) {
    const KeyUse lines = CodeInLines(context, area, code);
    if (!lines.read || lines.held) return lines;
    std::set<std::string> kits;
    if (ReadResult read = KitDocuments(context, area, code, kits); !read) return {false, std::move(read)};
    if (!kits.empty()) return {true, ReadResult::Loaded()};
  }
  return {};
}

SoldGoods SoldGoodsAmong(const SharedContext& context, const std::set<std::string, std::less<>>& codes) {
  SoldGoods sold;
  if (codes.empty()) return sold;
  // 单据类别 1 and 2: the sales a customer return is of.
  const std::vector<rt::Value> sales = {rt::Value(1), rt::Value(2)};
  const rt::ScopedSecret password = TablePassword(context);
  // Each code through the lines' index by goods, each year's lines opened once: not a read of every
  // line of every year.
  for (const std::string& path : YearLinesPaths(context, area::kSalesDocuments)) {
    rt::TableFile lines;
    if (!lines.Open(path, password.View())) {
      sold.read = TableUnread(path);
      return sold;
    }
    for (const std::string& code : codes) {
      if (sold.codes.contains(code)) continue;
      const rt::TableFilter of_code =
          rt::TableFilter().Equals("编号", rt::Value(code)).OneOf("单据类别", sales);
      if (lines.First() && lines.Find(of_code)) sold.codes.insert(code);
    }
  }
  // A kit sold: a header keeps no type, its stored lines (the components') do. The kits of the
  // codes that each executed document's lines name, by 单据号.
  std::map<std::string, std::set<std::string>> kits_of;
  std::set<std::string> numbers;
  if (ReadResult read = FieldTextsOf(
          context.program_folder, password.View(), HolderScope::kEveryYear,
          std::string(area::kSalesDocuments) + "\\spltt", "单据号",
          [&](const rt::TableFile& header) {
            std::set<std::string> kits = KitLinesOf(header.ReadText("内容"), codes);
            if (kits.empty()) return false;
            kits_of[header.ReadText("单据号")].insert(kits.begin(), kits.end());
            return true;
          },
          numbers);
      !read) {
    sold.read = std::move(read);
    return sold;
  }
  if (kits_of.empty()) return sold;
  // Each kit document's sale lines through the lines' index by document.
  for (const auto& [number, kits] : kits_of) {
    KeyUse of_sale =
        InYearLines(context, area::kSalesDocuments,
                    {rt::TableFilter().Equals("单据号", rt::Value(number)).OneOf("单据类别", sales)});
    if (!of_sale.read) {
      sold.read = std::move(of_sale.read);
      return sold;
    }
    if (of_sale.held) sold.codes.insert(kits.begin(), kits.end());
  }
  return sold;
}

KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code) {
  SoldGoods sold = SoldGoodsAmong(context, {std::string(code)});
  return {!sold.codes.empty(), std::move(sold.read)};
}

namespace {

// "商品“S001”、“S002”" for the first few codes, "等N个商品" past them.
std::string NamedGoods(const std::set<std::string, std::less<>>& codes) {
  constexpr std::size_t kNamed = 5;
  std::string named = "商品";
  std::size_t n = 0;
  for (const std::string& code : codes) {
    if (n == kNamed) break;
    named += (n++ == 0 ? "“" : "、“") + code + "”";
  }
  if (codes.size() > kNamed) named += "等" + std::to_string(codes.size()) + "个商品";
  return named;
}

}  // namespace

GoodsKept KeptForReturns(const SharedContext& context, const std::set<std::string, std::less<>>& codes,
                         GoodsRemoval removal) {
  SoldGoods sold = SoldGoodsAmong(context, codes);
  GoodsKept kept;
  if (!sold.read) {
    kept.read = std::move(sold.read);
    kept.said = kept.read.Reason();
    return kept;
  }
  if (sold.codes.empty()) return kept;
  kept.held = true;
  switch (removal) {
    case GoodsRemoval::kDelete:
      kept.said = WithWayForward(std::string(kGoodsSoldRefusal), kGoodsSoldWayForward);
      break;
    case GoodsRemoval::kRecode:
      kept.said = WithWayForward(std::string(kGoodsSoldRecodeRefusal), kGoodsSoldRecodeWayForward);
      break;
    case GoodsRemoval::kWithCategory:
      kept.said = WithWayForward(NamedGoods(sold.codes) + std::string(kSoldGoodsOfCategoryRefusal),
                                 kSoldGoodsOfCategoryWayForward);
      break;
    case GoodsRemoval::kEveryItem:
      kept.said = WithWayForward(NamedGoods(sold.codes) + std::string(kSoldGoodsClearRefusal),
                                 kSoldGoodsClearWayForward);
      break;
  }
  return kept;
}

std::string GoodsCodeHistoryRefusal(std::string_view code) {
  return WithWayForward("编号“" + std::string(code) + "”已用于历史单据，不能给其他商品使用",
                        kHistoryCodeWayForward);
}

std::string GoodsCodeHistoryFault(const SharedContext& context, std::string_view code) {
  const KeyUse use = GoodsCodeInHistory(context, code);
  if (!use.read) return use.read.Reason();
  return use.held ? GoodsCodeHistoryRefusal(code) : std::string();
}

}  // namespace tarvin
