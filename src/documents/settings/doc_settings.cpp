#include "documents/settings/doc_settings.h"

#include "core/settings_file.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

std::string SettingsSource::Read(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  return ReadIniValue(path, password, section, key, fallback);
}

DocumentSettings ReadDocumentSettings(const SettingsSource& settings, DocumentMode mode,
                                      bool may_change_discount, int previous_type) {
  DocumentSettings s;
  s.price_strategy = settings.Read("价格控制", "价格策略", "3");
  if (s.price_strategy == "1") {
    s.discount_editable = may_change_discount;
  } else if (s.price_strategy == "3") {
    s.price_editable = true;
    s.discount_editable = true;
  }
  s.direct_stock_in = mode != DocumentMode::kPurchase || settings.Read("采购控制", "直接入库", "是") == "是";
  // [仓库控制] 直接开单 is a setting of the preferences; no behaviour of the window depends on it.
  s.auto_numbering = settings.Read("商品单据", "单据编号", "真") == "真";
  if (mode == DocumentMode::kSales) {
    s.fixed_warehouse = settings.Read("零售用户", "是否固定仓库", "是") == "是";
  } else if (mode == DocumentMode::kPurchase || previous_type == doc_type::kStockIn ||
             previous_type == doc_type::kStockInReturn) {
    s.fixed_warehouse = settings.Read("采购用户", "是否固定仓库", "是") == "是";
  }
  return s;
}

FixedWarehouse ReadFixedWarehouse(const SettingsSource& settings, DocumentMode mode, int type) {
  const auto read = [&](std::string_view section) {
    return FixedWarehouse{settings.Read(section, "仓库编号", "401"), false};
  };
  switch (mode) {
    case DocumentMode::kSales:
      return read("零售用户");
    case DocumentMode::kPurchase:
      return read("采购用户");
    case DocumentMode::kStock:
      if (type == doc_type::kStockIn || type == doc_type::kStockInReturn) return read("采购用户");
      return {{}, type == doc_type::kTransfer || type == doc_type::kLoss};
  }
  return {};
}

std::string UnknownWarehouseRefusal(std::string_view code) {
  return "仓库编号“" + std::string(code) + "”没有对应的仓库，请在出货仓库设置中重新选择";
}

NamedWarehouse FixedWarehouseOf(const FixedWarehouse& fixed,
                                const std::optional<WarehouseTable>& warehouses) {
  if (fixed.code.empty()) return {};
  const std::optional<std::string> name =
      warehouses ? WarehouseNameOf(*warehouses, fixed.code) : std::optional<std::string>();
  if (!name) return {{}, {}, UnknownWarehouseRefusal(fixed.code)};
  return {fixed.code, *name, {}};
}

CurrencyList LoadCurrencies(const SettingsSource& settings) {
  const std::vector<std::string> names = rt::Split(settings.Read("金额控制", "货币名称", "元"), "|");
  const std::vector<std::string> ratios = rt::Split(settings.Read("金额控制", "货币比例", "1"), "|");
  CurrencyList list;
  if (names.empty()) {
    list.rows.push_back({"元", "1"});
    list.text = "元";
    return list;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    Currency& row = list.rows.emplace_back(Currency{names[i], i < ratios.size() ? ratios[i] : "1"});
    if (row.ratio == "1") list.text = row.name;
  }
  return list;
}

int DefaultTypeIndex(const SettingsSource& settings, DocumentMode mode, int type_count) {
  const int index =
      rt::TextToInt(settings.Read("默认形式", DefaultTypeKey(mode), DefaultTypeIndexText(mode)));
  return index >= 0 && index < type_count ? index : 0;
}

}  // namespace tarvin
