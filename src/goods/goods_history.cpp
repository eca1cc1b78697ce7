#include "goods/goods_history.h"

#include <functional>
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
    const KeyUse lines = CodeInLines(context, area, code);
    if (!lines.read || lines.held) return lines;
    std::set<std::string> kits;
    if (ReadResult read = KitDocuments(context, area, code, kits); !read) return {false, std::move(read)};
    if (!kits.empty()) return {true, ReadResult::Loaded()};
  }
  return {};
}

KeyUse GoodsSoldInHistory(const SharedContext& context, std::string_view code) {
  // 单据类别 1 and 2: the sales a customer return is of.
  const std::vector<rt::Value> sales = {rt::Value(1), rt::Value(2)};
  const KeyUse lines = CodeInLines(context, area::kSalesDocuments, code, sales);
  if (!lines.read || lines.held) return lines;
  // A kit sold: a header keeps no type, its stored lines (the components') do.
  std::set<std::string> kits;
  if (ReadResult read = KitDocuments(context, area::kSalesDocuments, code, kits); !read)
    return {false, std::move(read)};
  if (kits.empty()) return {};
  std::vector<rt::TableFilter> of_kits;
  for (const std::string& number : kits)
    of_kits.push_back(rt::TableFilter().Equals("单据号", rt::Value(number)).OneOf("单据类别", sales));
  return InYearLines(context, area::kSalesDocuments, of_kits);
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
