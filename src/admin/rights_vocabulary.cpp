/*
 * Derives every mode's rights vocabulary from one table by filtering its rows with a bit mask. A
 * mode number becomes one bit, the rows carrying that bit are grouped by area, and the groups are
 * joined into text. The default administrator's rights are made by splitting that same text again,
 * so they cannot differ from the vocabulary. Nothing is stored between calls.
 */
#include "admin/rights_vocabulary.h"

#include <string_view>

#include "runtime/text/text.h"

namespace tarvin {
namespace {

// Modes as bits, so one row says in which modes an operation is offered.
enum ModeBit : unsigned {
  // Each mode needs a bit of its own, since a row's modes are tested with a single AND.
  k11 = 1,
  k12 = 2,
  k13 = 4,
  k21 = 8,
  k22 = 16,
  k31 = 32,
};
constexpr unsigned kShopModes = k11 | k12 | k13;
constexpr unsigned kBooksModes = k11 | k21 | k22;
// Built from the shop mask, so a mode added to kShopModes gets the rows for all modes too.
constexpr unsigned kAllModes = kShopModes | k21 | k22 | k31;

// One operation, the area it is listed under and the mask of modes offering it. An area has no row
// of its own: a mode shows it only when at least one of its operations is offered there.
struct VocabularyRow {
  std::string_view area;
  std::string_view operation;
  unsigned modes;
};

// In area order; the areas of a mode keep this order.
constexpr VocabularyRow kVocabulary[] = {
    {"营业管理", "商品销售", kShopModes},     {"营业管理", "商品采购", kShopModes},
    {"营业管理", "商品仓储", kShopModes},     {"营业管理", "营业结算", kShopModes},
    {"营业管理", "综合设置", kShopModes},     {"营业管理", "提成设置", kShopModes},
    {"商品管理", "仓库增减", kShopModes},     {"商品管理", "商品录入", kShopModes},
    {"商品管理", "库存录入", kShopModes},     {"商品管理", "套件合成", kShopModes},
    {"统计查询", "销售统计", kShopModes},     {"统计查询", "采购统计", kShopModes},
    {"统计查询", "提成统计", kShopModes},     {"统计查询", "业务附加", kShopModes},
    {"统计查询", "对账提示汇总", kShopModes}, {"统计查询", "历史收银查询", kShopModes},
    {"统计查询", "结算单据查询", kShopModes}, {"统计查询", "收银查询", kShopModes},
    {"统计查询", "收银交班", kShopModes},     {"财务管理", "会计凭证", kBooksModes},
    {"财务管理", "会计帐薄", kBooksModes},    {"财务管理", "会计报表", kBooksModes},
    {"财务管理", "科目设置", kBooksModes},    {"财务管理", "差旅专管", kBooksModes},
    {"财务管理", "凭证汇总", k21 | k22},      {"数据管理", "数据备份", kAllModes},
    {"数据管理", "数据清理", kAllModes},      {"数据管理", "数据修复", kAllModes},
    {"数据管理", "数据转移", kAllModes},      {"往来管理", "客户管理", k11 | k12},
    {"往来管理", "供应商管理", k11 | k12},    {"往来管理", "个人往来管理", k11 | k12},
    {"往来管理", "积分设置", k11 | k12},      {"往来管理", "储值卡充值", k11 | k12},
    {"人事工资", "人事档案", kAllModes},      {"人事工资", "工资管理", kAllModes},
    {"核心权限", "管理员权", kAllModes},      {"核心权限", "修改折扣", kShopModes},
    {"核心权限", "级别设置", kShopModes},
};

// Zero stands for a mode without a vocabulary; callers test it before filtering, as no row would
// match it.
unsigned BitOf(int operating_mode) {
  switch (operating_mode) {
    case 11:
      return k11;
    case 12:
      return k12;
    case 13:
      return k13;
    case 21:
      return k21;
    case 22:
      return k22;
    case 31:
      return k31;
  }
  return 0;
}

// The mode's areas, each with its operations, in table order.
std::vector<std::pair<std::string, std::vector<std::string>>> AreasOf(unsigned bit) {
  std::vector<std::pair<std::string, std::vector<std::string>>> areas;
  for (const VocabularyRow& row : kVocabulary) {
    if ((row.modes & bit) == 0) continue;
    // An area is compared only with the last one opened, so its rows must stand together in
    // kVocabulary; a row placed apart would open the same area a second time.
    if (areas.empty() || areas.back().first != row.area) areas.push_back({std::string(row.area), {}});
    areas.back().second.emplace_back(row.operation);
  }
  return areas;
}

}  // namespace

bool RightsVocabularyForMode(std::string& vocabulary, std::vector<std::string>& areas, int operating_mode) {
  const unsigned bit = BitOf(operating_mode);
  // Returns before either output is touched, which keeps the caller's old values for an unknown
  // mode.
  if (bit == 0) return false;
  std::vector<std::string> pieces;
  areas.clear();
  for (const auto& [area, operations] : AreasOf(bit)) {
    areas.push_back(area);
    pieces.push_back(rt::Join(operations, "|"));
  }
  // Mode 31, for example, gives "数据备份|数据清理|数据修复|数据转移*人事档案|工资管理*管理员权" with the areas 数据管理, 人事工资 and
  // 核心权限.
  vocabulary = rt::Join(pieces, "*");
  return true;
}

GrantedRights AllRightsOfMode(int operating_mode) {
  std::string vocabulary;
  std::vector<std::string> areas;
  if (!RightsVocabularyForMode(vocabulary, areas, operating_mode)) return {};
  std::vector<std::string> names;
  std::vector<std::string> flags;
  const std::vector<std::string> pieces = rt::Split(vocabulary, "*");
  // Piece n belongs to area n, because both lists were filled in one loop. This holds while no
  // operation name contains "*" or "|".
  for (std::size_t n = 0; n < areas.size(); ++n) {
    names.push_back(areas[n]);
    flags.push_back("0");
    for (std::string& operation : rt::Split(pieces[n], "|")) {
      names.push_back(std::move(operation));
      flags.push_back("1");
    }
  }
  // Names and flags have equal counts, matched by position: mode 31 gives the flags
  // "0|1|1|1|1|0|1|1|0|1", the zeros standing at its three areas.
  return {rt::Join(names, "|"), rt::Join(flags, "|")};
}

}  // namespace tarvin
