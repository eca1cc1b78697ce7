/*
 * Builds the first records of a few tables in memory and writes them into the data set on disk.
 * StartingTables makes the list, with TreeRecords shaping the category trees and AddClassValues
 * the colour and size values; FillStartingSet then opens the tables in turn and writes only where
 * it finds no records. Each table is filled in a transaction of its own, so a failure leaves the
 * earlier tables filled, and a later run passes over them.
 */
#include "shell/starting_set.h"

#include <vector>

#include "runtime/controls/tree_file.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"

namespace tarvin {
namespace {

// Nesting is given by list order and level alone: 件 at level 2 belongs to 计量单位, the level 1 item
// before it.
struct TreeItem {
  const char* title;
  int level;  // 1 at the top
};

struct StartingTable {
  const char* path;  // below the data set, without ".edb"
  std::vector<std::vector<rt::FieldValue>> records;
};

// A tree stored flat, one record per item in list order, as the tree windows save it.
std::vector<std::vector<rt::FieldValue>> TreeRecords(const std::vector<TreeItem>& items, bool with_code) {
  std::vector<std::vector<rt::FieldValue>> records;
  int code = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    std::vector<rt::FieldValue>& r = records.emplace_back();
    // 项目数值 is the place in the list counted from 1: 件, at k = 1, gets 2.
    r = {{"标题", rt::Value(items[k].title)},
         {"图片索引", rt::Value(0)},
         {"选中图片", rt::Value(2)},
         {"项目数值", rt::Value(static_cast<int>(k) + 1)},
         {"标志", rt::Value(rt::TreeFilePositionCode(k, items.size()))},
         {"层次", rt::Value(items[k].level)}};
    if (with_code) r.emplace_back("编号", rt::Value(++code));
  }
  return records;
}

// The entries of a colour or size class in spcm.edb: 一 the class path, 二 the value.
void AddClassValues(std::vector<std::vector<rt::FieldValue>>& records, const char* class_path,
                    const std::vector<std::string>& values) {
  for (const std::string& value : values)
    records.push_back({{"一", rt::Value(class_path)},
                       {"二", rt::Value(value)},
                       {"三", rt::Value("")},
                       {"四", rt::Value("")}});
}

std::vector<StartingTable> StartingTables() {
  std::vector<std::vector<rt::FieldValue>> class_values;
  // The class paths are the same texts as the titles in spk\cmfl below; changed in one place only,
  // the values would hang on a class the tree does not have.
  AddClassValues(class_values, "颜色", {"黑", "白", "红", "蓝", "灰", "米"});
  AddClassValues(class_values, "尺码", {"S", "M", "L", "XL", "XXL"});
  std::vector<std::string> shoe_sizes;
  for (int size = 35; size <= 44; ++size) shoe_sizes.push_back(std::to_string(size));
  AddClassValues(class_values, "鞋码", shoe_sizes);
  return {
      // The common parameter classes: the goods editor's unit picker lists their leaves.
      {"spk\\flsz",
       TreeRecords({{"计量单位", 1}, {"件", 2}, {"条", 2}, {"双", 2}, {"套", 2}, {"顶", 2}, {"个", 2}},
                   false)},
      {"spk\\cmfl", TreeRecords({{"颜色", 1}, {"尺码", 1}, {"鞋码", 1}}, false)},
      {"spk\\spcm", std::move(class_values)},
      {"spk\\spxl", TreeRecords({{"服装", 1}, {"鞋", 1}, {"帽", 1}, {"配饰", 1}}, true)},
      {"khk\\khjb",
       {{{"级别名称", rt::Value("普通")},
         {"可否免单", rt::Value("否")},
         {"可否折扣", rt::Value("否")},
         {"折扣", rt::Value(1.0)},
         {"可否挂账", rt::Value("否")},
         {"挂账额度", rt::Value(0.0)},
         {"可否附加", rt::Value("否")},
         {"附加降比", rt::Value(0.0)},
         {"可否积分", rt::Value("否")}}}},
      {"khk\\fqsz", {{{"区域编号", rt::Value(10001.0)}, {"区域名称", rt::Value("本地")}}}},
  };
}

}  // namespace

bool FillStartingSet(std::string_view folder, std::string_view password, std::string* error) {
  for (const StartingTable& start : StartingTables()) {
    const std::string path = rt::JoinPath(folder, std::string(start.path) + ".edb");
    rt::TableFile table;
    bool filled = table.Open(path, password);
    // A table that already has records skips this block with `filled` still true, so it counts as
    // a success.
    if (filled && table.RecordCount() == 0) {
      filled = table.Begin();
      // After the first failed step the && chain skips the remaining records, and the rollback
      // below drops those already written.
      for (const std::vector<rt::FieldValue>& record : start.records)
        filled = filled && table.AppendBlank() && table.Write(record);
      if (filled)
        filled = table.Commit();
      else
        table.Rollback();
    }
    if (!filled) {
      // The name is given as in the list, such as spk\flsz, without folder or extension; the
      // tables after it are not tried.
      if (error != nullptr) *error = std::string(start.path);
      return false;
    }
  }
  return true;
}

}  // namespace tarvin
