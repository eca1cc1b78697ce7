#include "goods/goods_history.h"

#include <functional>
#include <set>

#include "core/data_directory.h"
#include "core/document_lines.h"
#include "core/key_holders.h"
#include "core/shared_context.h"
#include "goods/goods_record.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Whether an executed line of any year in the area's documents has the code and is one `picks`
// takes; a table that cannot be read is said.
KeyUse CodeInLines(const SharedContext& context, std::string_view area, std::string_view code,
                   const std::function<bool(const rt::TableFile&)>& picks) {
  const rt::ScopedSecret password = TablePassword(context);
  std::set<std::string> held;
  if (ReadResult read = FieldTextsOf(
          context.program_folder, password.View(), HolderScope::kEveryYear, std::string(area) + "\\spltw",
          "编号",
          [code, &picks](const rt::TableFile& line) { return line.ReadText("编号") == code && picks(line); },
          held);
      !read)
    return {false, std::move(read)};
  return {!held.empty(), ReadResult::Loaded()};
}

// Whether a document's lines text (a header's 内容) has a kit line of the code. A kit's stored
// lines name only its components, so the header is the one place that keeps the kit's code.
bool HoldsKitLine(std::string_view content, std::string_view code) {
  if (content.find(code) == std::string_view::npos) return false;
  for (const std::string& item : rt::Split(content, kContentItemSeparator)) {
    const std::vector<std::string> cells = rt::Split(item, kContentCellSeparator);
    if (cells.size() > static_cast<std::size_t>(line_col::kFlags) && cells[line_col::kGoodsCode] == code &&
        ExtensionFlags::Parse(rt::Trim(cells[line_col::kFlags])).IsKit())
      return true;
  }
  return false;
}

// The numbers (单据号) of the area's executed documents of any year with a kit line of the code,
// added to `numbers`.
ReadResult KitDocuments(const SharedContext& context, std::string_view area, std::string_view code,
                        std::set<std::string>& numbers) {
  const rt::ScopedSecret password = TablePassword(context);
  return FieldTextsOf(
      context.program_folder, password.View(), HolderScope::kEveryYear, std::string(area) + "\\spltt",
      "单据号", [code](const rt::TableFile& header) { return HoldsKitLine(header.ReadText("内容"), code); },
      numbers);
}

}  // namespace

KeyUse GoodsCodeInHistory(const SharedContext& context, std::string_view code) {
  for (const std::string_view area : {area::kSalesDocuments, area::kPurchaseDocuments}) {
    const KeyUse lines = CodeInLines(context, area, code, [](const rt::TableFile&) { return true; });
    if (!lines.read || lines.held) return lines;
    std::set<std::string> kits;
    if (ReadResult read = KitDocuments(context, area, code, kits); !read) return {false, std::move(read)};
    if (!kits.empty()) return {true, ReadResult::Loaded()};
  }
  return {};
}

KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code) {
  // 单据类别 1 and 2: the sales a customer return is of.
  const auto sale = [](const rt::TableFile& line) {
    const long long type = line.ReadInt("单据类别");
    return type == 1 || type == 2;
  };
  const KeyUse lines = CodeInLines(context, area::kSalesDocuments, code, sale);
  if (!lines.read || lines.held) return lines;
  // A kit sold: a header keeps no type, its stored lines (the components') do.
  std::set<std::string> kits;
  if (ReadResult read = KitDocuments(context, area::kSalesDocuments, code, kits); !read)
    return {false, std::move(read)};
  if (kits.empty()) return {};
  const rt::ScopedSecret password = TablePassword(context);
  std::set<std::string> sales;
  if (ReadResult read = FieldTextsOf(
          context.program_folder, password.View(), HolderScope::kEveryYear,
          std::string(area::kSalesDocuments) + "\\spltw", "单据号",
          [&](const rt::TableFile& line) { return sale(line) && kits.contains(line.ReadText("单据号")); },
          sales);
      !read)
    return {false, std::move(read)};
  return {!sales.empty(), ReadResult::Loaded()};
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
