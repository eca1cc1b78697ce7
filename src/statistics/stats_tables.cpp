/*
 * Derives the table paths of a statistics view from three folders and a year, and holds the field
 * lists for its copies and lookups. Only the two document tables carry the year's letters; the
 * scratch tables in lsk keep the same names whatever the year.
 */
#include "statistics/stats_tables.h"

#include "core/year_letters.h"
#include "runtime/files/files.h"

namespace tarvin {

StatsTablePaths MakeStatsTablePaths(std::string_view program_folder, std::string_view goods_folder,
                                    std::string_view document_folder, int year) {
  const std::string letters = YearLetters(year);
  const std::string lsk = rt::JoinPath(program_folder, "lsk");
  return {.headers = rt::JoinPath(document_folder, letters + "spltt.edb"),
          .lines = rt::JoinPath(document_folder, letters + "spltw.edb"),
          .sjk = rt::JoinPath(lsk, "sjk.edb"),
          .sjkdw = rt::JoinPath(lsk, "sjkdw.edb"),
          .sjksp = rt::JoinPath(lsk, "sjksp.edb"),
          .lskj = rt::JoinPath(lsk, "lskj.edb"),
          .yjsjk = rt::JoinPath(lsk, "yjsjk.edb"),
          .mssjk = rt::JoinPath(lsk, "mssjk.edb"),
          .goods = rt::JoinPath(goods_folder, "spkc.edb")};
}

// WriteStatsLines lays out its table in this order and looks each name up in StatsLineFields, so a
// name added here must exist there too.
const std::vector<std::string>& StatsCopyFields() {
  static const std::vector<std::string> fields = {"编号", "实际编号", "名称", "颜色", "尺码",  "数量",
                                                  "单位", "金额",     "利润", "日期", "单据号"};
  return fields;
}

const std::vector<std::string>& GoodsLookupFields() {
  static const std::vector<std::string> fields = {"助记码",   "商品编号", "商品名称",
                                                  "扩展方式", "表头",     "总条码"};
  return fields;
}

}  // namespace tarvin
