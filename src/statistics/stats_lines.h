#pragma once
// What a statistics run counted, line by line, so that every later view shows exactly those lines
// or refuses. Record numbers do not identify a line: a clearing purges and renumbers the year
// table, a restore or an import replaces it. So the run keeps, per goods item (编号), a fingerprint
// of each counted line (its StatsLineFields as counted, the returns' figures negated where they are
// netted) in the run's order (source, then record), and the documents (单据号) that hold them. A
// view finds a goods item's lines through the year table's index of 单据号 and takes those whose
// fingerprints follow the run's; lines posted since are left out, and a line of the run that is gone
// or changed refuses the view.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

inline constexpr std::string_view kLinesGoneText = "统计以后单据已被删除，请重新统计";

// The fields a view reads of a line: StatsCopyFields, then 单位名 and 大类名称.
const std::vector<std::string>& StatsLineFields();

// The fingerprint of a line's StatsLineFields values, as counted.
std::uint64_t LineFingerprint(const rt::FieldRow& line);
// A line of a netted source as counted: 数量, 金额 and 利润 negated where |x| > 1e-7.
void NetFigures(rt::FieldRow& line);

class StatsRunLines {
 public:
  // One line the run counted: `line` holds StatsLineFields as stored, `part` its source's place
  // among the run's sources, `netted` whether that source's figures are negated.
  void Add(const rt::FieldRow& line, int part, bool netted);
  // After the last line: each goods item's lines in the run's order.
  void Finish();

  struct Line {
    std::uint64_t fingerprint = 0;
    std::uint32_t document = 0;  // into Documents()
    std::uint32_t part = 0;
  };
  // The goods item's lines in the run's order; empty when the run counted none of it.
  const std::vector<Line>& LinesOf(std::string_view code) const;
  const std::string& Document(std::uint32_t n) const { return documents_[n]; }
  std::size_t Size() const { return count_; }

  // Follows collected lines (as written: returns already negated), in the order the collection
  // writes them, against the run's lines of their goods items.
  class Match {
   public:
    explicit Match(const StatsRunLines& run);
    // True when the line is the next of its goods item's run lines; false for one the run did not
    // count (posted since, or another than the run's).
    bool Take(const rt::FieldRow& line);
    // Every run line was taken.
    bool Complete() const;

   private:
    const StatsRunLines& run_;
    std::vector<std::uint32_t> next_;
  };

 private:
  std::uint32_t GoodsOf(const std::string& code, bool add);
  std::uint32_t DocumentOf(const std::string& number);

  std::unordered_map<std::string, std::uint32_t> goods_of_code_;
  std::vector<std::vector<Line>> goods_;
  std::vector<std::string> documents_;
  std::unordered_map<std::string, std::uint32_t> document_of_number_;
  std::size_t count_ = 0;
};

}  // namespace tarvin
