#pragma once
// What the document window reads from the main settings file tzrb.ini (enciphered with the
// settings password; a file that cannot be opened reads every key as an empty text, not as its
// default) and from the mode folder's plain zovo.ini.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/doc_lists.h"
#include "documents/doc_types.h"

namespace tarvin {

class KeyHolderRegistry;

// One reader of tzrb.ini for the window's whole load: the path and the deciphered password.
struct SettingsSource {
  std::string path;
  std::string_view password;
  std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;
};

struct DocumentSettings {
  std::string price_strategy;  // [价格控制] 价格策略
  bool price_editable = false;
  bool discount_editable = false;
  bool direct_stock_in = true;  // [采购控制] 直接入库: false only in the purchase area
  // [仓库控制] 直接开单: false only in the stock area when not "是". Its own documents (入库, 入库退货,
  // 调拨, 报损, 报溢) are then kept as drafts: stock comes in only through the purchases it inspects.
  bool direct_execution = true;
  bool auto_numbering = false;  // [商品单据] 单据编号 = "真"
  // [零售用户] or [采购用户] 是否固定仓库; nothing when the area reads neither (the stock area unless
  // the window's previous type was 8 or 9), so the window keeps what it had.
  std::optional<bool> fixed_warehouse;
};
DocumentSettings ReadDocumentSettings(const SettingsSource& settings, DocumentMode mode,
                                      bool may_change_discount, int previous_type);

// The fixed warehouse of a type: the code the settings hold (仓库编号, no code for the stock area's
// own types), and whether 仓库按钮 stays usable. The name stored beside the code serves the
// settings window only: FixedWarehouseOf names the warehouse from its record.
struct FixedWarehouse {
  std::string code;
  bool button_enabled = false;
};
FixedWarehouse ReadFixedWarehouse(const SettingsSource& settings, DocumentMode mode, int type);

// The fixed warehouse as 基本表 (2,1) shows it and every document of it books it: the name of the
// record under the code in the warehouse table. `refusal` says why when no record holds a code.
struct NamedWarehouse {
  std::string code;
  std::string name;
  std::string refusal;
};
NamedWarehouse FixedWarehouseOf(const FixedWarehouse& fixed, const std::optional<WarehouseTable>& warehouses);
// What a fixed-warehouse code no warehouse holds is refused with.
std::string UnknownWarehouseRefusal(std::string_view code);

// The fixed warehouses of 综合设置 as holders of warehouse keys in tzrb.ini: [零售用户] and [采购用户]
// 仓库编号 keep their warehouse from a delete (a warehouse given the code again would become the
// fixed one unchosen), with the way forward of choosing another warehouse there; 仓库名称 follows a
// rename.
inline constexpr std::string_view kFixedWarehouseWayForward = "请先在综合设置的出货仓库设置中另选仓库";
void RegisterDocumentSettingsKeyHolders(KeyHolderRegistry& registry);

// [金额控制] 货币名称 and 货币比例, split at "|": a name without a ratio has ratio "1"; no name at all
// gives ("元", "1"). `text` is the last name whose ratio is "1" (empty when none is).
struct Currency {
  std::string name;
  std::string ratio;
  friend bool operator==(const Currency&, const Currency&) = default;
};
struct CurrencyList {
  std::vector<Currency> rows;
  std::string text;
};
CurrencyList LoadCurrencies(const SettingsSource& settings);

// [金额控制] 抹尾限额: what checkout lets be given away or rounded off at most.
double RoundingLimit(const SettingsSource& settings);

// [默认形式] 销售, 采购 or 仓储 as an index into the area's `type_count` types; 0 when it is no
// index of the list.
int DefaultTypeIndex(const SettingsSource& settings, DocumentMode mode, int type_count);

}  // namespace tarvin
