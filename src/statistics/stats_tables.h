#pragma once
// The tables of one statistics view: the period year's document tables of the mode's folder and
// the scratch tables in lsk, which every writer replaces.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

struct StatsTablePaths {
  std::string headers;  // <document folder>\<year letters>spltt.edb
  std::string lines;    // <document folder>\<year letters>spltw.edb
  std::string sjk;      // lsk\sjk.edb, the period's collected lines (StatsLineTable)
  std::string sjkdw;    // lsk\sjkdw.edb, their totals per 单位名 (stats_totals.h)
  std::string sjksp;    // lsk\sjksp.edb, their totals per 大类名称 and 编号 (stats_totals.h)
  std::string lskj;     // lsk\lskj.edb, the goods by 商品编号 (GoodsLookupTable)
  std::string yjsjk;    // lsk\yjsjk.edb, lines of the goods grid, by 编号
  std::string mssjk;    // lsk\mssjk.edb, lines of the detail grid, by 编号
  std::string goods;    // <goods folder>\spkc.edb
};

StatsTablePaths MakeStatsTablePaths(std::string_view program_folder, std::string_view goods_folder,
                                    std::string_view document_folder, int year);

// The fields the views copy from sjk.edb into yjsjk.edb and mssjk.edb.
const std::vector<std::string>& StatsCopyFields();
// The fields lskj.edb takes from the goods table.
const std::vector<std::string>& GoodsLookupFields();

}  // namespace tarvin
