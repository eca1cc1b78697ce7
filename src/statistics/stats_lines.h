#pragma once
// What a statistics run counted, line by line, so that every later view shows exactly those lines
// or refuses. Record numbers do not identify a line: a clearing purges and renumbers the year
// table, a restore or an import replaces it. So the run keeps, per goods item (编号), a fingerprint
// of each counted line (its key fields as counted, the returns' figures negated where they are
// netted) in the run's order (source, then record), and the documents (单据号) that hold them. A
// view finds a goods item's lines through the year table's index of 单据号 and takes those whose
// fingerprints follow the run's; lines posted since are left out, and a line of the run that is gone
// or changed refuses the view.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"
#include "runtime/text/hash_slots.h"

namespace tarvin {

inline constexpr std::string_view kLinesGoneText = "统计以后单据已被删除，请重新统计";

// The fields a view reads of a line, in this order. The first nine are its key: what decides its
// place in every view (goods item, cell, document, unit, category) and its figures, of which the
// fingerprint is taken; the last four (名称, 颜色, 尺码, 单位) only describe its cell.
enum LineField : std::size_t {
  kLineCode,  // 编号
  kLineDocument,
  kLineCell,  // 实际编号
  kLineQuantity,
  kLineAmount,
  kLineProfit,
  kLineDate,
  kLineUnitName,  // 单位名
  kLineCategory,  // 大类名称
  kLineKeyFields,
};
// 颜色 and 尺码, among the describing fields: the cell's titles, by which its lines are found
// (core/cell_key.h).
inline constexpr std::size_t kLineColour = kLineKeyFields + 1;
inline constexpr std::size_t kLineSize = kLineKeyFields + 2;
const std::vector<std::string>& StatsLineFields();
const std::vector<std::string>& StatsLineKeyFields();

// The fingerprint of a line's key (StatsLineFields or StatsLineKeyFields values), as counted.
std::uint64_t LineFingerprint(const rt::FieldRow& line);
// The views of a line's values, as the engine hands them to a visit.
using LineView = std::span<const rt::ValueView>;
// A line of a netted source as counted: 数量, 金额 and 利润 negated where |x| > 1e-7.
void NetFigures(rt::FieldRow& line);

class StatsRunLines {
 public:
  // Room for this many lines, so a year's pass does not move them while it adds.
  void Reserve(std::size_t lines);
  // One line the run counted: `line` holds StatsLineKeyFields as stored, `part` its source's place
  // among the run's sources, `netted` whether that source's figures are negated.
  void Add(LineView line, int part, bool netted);
  // The same, with `group` a number the caller gives every line of one goods item alone (the row
  // of a grouping by goods item): its goods item is looked up once, not for each line.
  void Add(LineView line, int part, bool netted, std::uint32_t group);
  // After the last line: each goods item's lines in the run's order.
  void Finish();

  struct Line {
    std::uint64_t fingerprint = 0;
    std::uint32_t document = 0;  // into Document()
    std::uint32_t goods = 0;     // its goods item's place among the run's, in the order first met
  };
  // The goods item's lines in the run's order; empty when the run counted none of it.
  std::span<const Line> LinesOf(std::string_view code) const;
  std::string_view Document(std::uint32_t n) const {
    const std::size_t begin = n == 0 ? 0 : document_end_[n - 1];
    return std::string_view(documents_).substr(begin, document_end_[n] - begin);
  }
  std::size_t Size() const { return lines_.size(); }

  // Follows collected lines (as written: returns already negated), in the order the collection
  // writes them, against the run's lines of their goods items.
  class Match {
   public:
    explicit Match(const StatsRunLines& run);
    // True when the line is the next of its goods item's run lines; false for one the run did not
    // count (posted since, or another than the run's).
    bool Take(LineView line);
    // The same, `goods` the line's goods item's place when the caller knows it (kNoGoods when
    // not): the look-up is left out then; set to the place found.
    static constexpr std::uint32_t kNoGoods = 0xFFFFFFFFU;
    bool Take(LineView line, std::uint32_t& goods);
    // Every run line was taken.
    bool Complete() const;

   private:
    const StatsRunLines& run_;
    std::vector<std::uint32_t> next_;  // per goods item, its next line in lines_
  };

 private:
  // The goods item of a 编号's hash: its place in goods_, or goods_.size().
  std::size_t GoodsOf(std::uint64_t goods) const;
  // The same, made when new.
  std::uint32_t Place(std::uint64_t goods);
  // Its entry in goods_places_: the goods item's place, or where it would go.
  rt::HashSlots::Look LookUp(std::uint64_t goods) const;
  // A counted line kept in the pass's order.
  void Keep(std::uint64_t fingerprint, std::string_view number, std::uint32_t goods, int part);

  // Until Finish in the pass's order, then by goods item, source and pass order.
  std::vector<Line> lines_;
  std::vector<std::uint8_t> parts_;  // until Finish, each line's source
  // Each goods item's hash, in the order first met, and its first line in lines_; one more start at
  // the end.
  std::vector<std::uint64_t> goods_;
  std::vector<std::uint32_t> goods_start_;
  // The goods items' places in goods_ by hash.
  rt::HashSlots goods_places_;
  // Until Finish, each caller's group's goods item + 1 (0: not met yet).
  std::vector<std::uint32_t> group_goods_;
  // A document's number, once per run of its lines in the pass (they lie together): the numbers one
  // after the other and where each ends, no string of its own for each of a year's documents.
  std::string documents_;
  std::vector<std::uint32_t> document_end_;
};

}  // namespace tarvin
