/*
 * Finds the goods that use a cell code by binary search in a sorted list, kept per table path for
 * the life of the process. A lookup compares the list's generation and file state with the present
 * ones, scans the table again where they no longer serve, then collects the matches. One
 * generation counter serves all the lists, so a single bump outdates each of them.
 */
#include "goods/article_code_index.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include "goods/goods_record.h"
#include "goods/matrix_text.h"
#include "runtime/files/file_identity.h"
#include "runtime/files/files.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

std::uint64_t& Generation() {
  static std::uint64_t generation = 0;
  return generation;
}

// What the file looked like when its list was built: a replaced file (a restore renames one in)
// has another identity; any write shows in the time, size or record count.
struct FileState {
  rt::FileStamp stamp;
  int records = 0;
  friend bool operator==(const FileState&, const FileState&) = default;
};

struct CodeList {
  std::uint64_t generation = 0;
  FileState state;
  std::vector<std::pair<std::string, std::string>> codes;  // cell code, goods code; sorted
};

std::map<std::string, CodeList>& Lists() {
  static std::map<std::string, CodeList> lists;
  return lists;
}

FileState StateOf(const rt::TableFile& goods) { return {rt::FileStampOf(goods.Path()), goods.RecordCount()}; }

void Build(rt::TableFile& goods, CodeList& list) {
  list.codes.clear();
  list.generation = Generation();
  // Taken before the scan, so a write that lands during it still shows as a difference later.
  list.state = StateOf(goods);
  const rt::Condition collect = [&](const rt::TableFile& record) {
    if (!ExtensionFlags::Parse(record.ReadText("扩展方式")).CodesPerCell()) return false;
    const std::string goods_code = record.ReadText("商品编号");
    for (const std::vector<std::string>& row :
         SplitText2D(record.ReadText("总条码"), kMatrixRowSeparator, kMatrixCellSeparator, 0, 0)) {
      for (const std::string& cell : row) {
        std::string code = rt::Trim(cell);
        if (!code.empty()) list.codes.emplace_back(std::move(code), goods_code);
      }
    }
    // Refusing every record keeps the pass going to the end; the codes are gathered as a side
    // effect.
    return false;
  };
  if (goods.Count(collect) < 0) list.state = {};  // unreadable: built again next time
  std::sort(list.codes.begin(), list.codes.end());
  list.codes.erase(std::unique(list.codes.begin(), list.codes.end()), list.codes.end());
}

}  // namespace

void ArticleCodesChanged() { ++Generation(); }

std::vector<std::string> GoodsCodesForArticleCode(rt::TableFile& goods, std::string_view code, bool rebuild) {
  CodeList& list = Lists()[goods.Path()];
  const FileState now = StateOf(goods);
  // A new entry's generation 0 equals the counter's start, so the empty identity is what marks it
  // as unbuilt.
  const bool known = list.generation == Generation() && !list.state.stamp.identity.empty() &&
                     list.state.stamp.identity == now.stamp.identity;
  if (!known || (rebuild && !(list.state == now))) Build(goods, list);
  std::vector<std::string> out;
  // Pairs sort by cell code first: with A1→G1, A1→G2, B1→G3, a lookup of A1 starts at G1 and stops
  // at B1.
  auto it = std::lower_bound(list.codes.begin(), list.codes.end(), code,
                             [](const auto& entry, std::string_view c) { return entry.first < c; });
  for (; it != list.codes.end() && it->first == code; ++it) out.push_back(it->second);
  return out;
}

}  // namespace tarvin
