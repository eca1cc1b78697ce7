#include "core/main_settings_defaults.h"

#include <string>
#include <vector>

#include "core/settings_file.h"
#include "runtime/files/files.h"

namespace tarvin {
namespace {

constexpr SettingDefault kDefaults[] = {
    {"价格控制", "价格策略", "3"},      {"采购控制", "直接入库", "是"},
    {"仓库控制", "直接开单", "是"},     {"商品单据", "单据编号", "真"},
    {"零售用户", "是否固定仓库", "是"}, {"零售用户", "仓库名称", "主仓库"},
    {"零售用户", "仓库编号", "401"},    {"采购用户", "是否固定仓库", "是"},
    {"采购用户", "仓库名称", "主仓库"}, {"采购用户", "仓库编号", "401"},
    {"默认形式", "销售", "1"},          {"默认形式", "采购", "0"},
    {"默认形式", "仓储", "0"},          {"金额控制", "货币名称", "元"},
    {"金额控制", "货币比例", "1"},      {"金额控制", "抹尾限额", "10000000"},
    {"标题控制", "纵向", "一级参数"},   {"标题控制", "横向", "二级参数"},
};

// A value no key holds: tells a missing key from one the shop set.
constexpr std::string_view kMissing = "\x01";

}  // namespace

std::span<const SettingDefault> MainSettingsDefaults() { return kDefaults; }

bool WriteMissingMainSettings(std::string_view file, std::string_view password) {
  std::vector<SettingsItem> missing;
  for (const SettingDefault& d : kDefaults) {
    // A file that is there but cannot be read gives "" for every key and is never overwritten.
    if (rt::FileExists(file) && ReadIniValue(file, password, d.section, d.key, kMissing) != kMissing)
      continue;
    missing.push_back({std::string(d.section), std::string(d.key), std::string(d.value)});
  }
  return WriteIniValues(file, password, missing);
}

}  // namespace tarvin
