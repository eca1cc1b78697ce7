/*
 * Turns the text values of the settings file into the rules the document window works by: what may
 * be edited, which warehouse is fixed, which currencies exist and which type opens first. Each
 * reader takes a SettingsSource and passes its own fallback for an absent key. A fixed warehouse
 * takes two steps: ReadFixedWarehouse fetches the code, then FixedWarehouseOf finds its name in
 * the warehouse table. The remaining code declares the two fixed-warehouse sections to the key
 * holder registry, together with one action that moves them to another warehouse.
 */
#include "documents/settings/doc_settings.h"

#include <algorithm>

#include "core/data_directory.h"
#include "core/key_holders.h"
#include "core/settings_change.h"
#include "core/settings_file.h"
#include "core/shared_context.h"
#include "runtime/files/files.h"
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
  // Strategy "1" keeps the price locked and leaves the discount to the user's permission, while
  // "3" opens both. Any other text, such as "2" or the empty text of an unreadable file, leaves
  // both locked.
  if (s.price_strategy == "1") {
    s.discount_editable = may_change_discount;
  } else if (s.price_strategy == "3") {
    s.price_editable = true;
    s.discount_editable = true;
  }
  // The setting is read only in the purchase area; elsewhere the first test already makes the
  // result true. Inside the area anything but "是" counts as no, including an empty text. The next
  // line works the same way for the stock area.
  s.direct_stock_in = mode != DocumentMode::kPurchase || settings.Read("采购控制", "直接入库", "是") == "是";
  s.direct_execution = mode != DocumentMode::kStock || settings.Read("仓库控制", "直接开单", "是") == "是";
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
    // The button flag is false for every warehouse read from the settings; only transfers and
    // losses, which have no fixed code, get it as true below.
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
  // Having no fixed code is a normal result with no refusal, so callers must test the refusal and
  // not the empty code to detect an error.
  if (fixed.code.empty()) return {};
  const std::optional<std::string> name =
      warehouses ? WarehouseNameOf(*warehouses, fixed.code) : std::optional<std::string>();
  // A table that could not be loaded ends here too, with the same refusal as a code that no record
  // holds.
  if (!name) return {{}, {}, UnknownWarehouseRefusal(fixed.code)};
  return {fixed.code, *name, {}};
}

namespace {

struct FixedSection {
  const char* section;
  const char* phrase;
};
// Both the registration and the way forward walk this table, so a section added here is covered by
// both.
constexpr FixedSection kFixedSections[] = {{"零售用户", "是综合设置中固定的销售出货仓库"},
                                           {"采购用户", "是综合设置中固定的采购入库仓库"}};

// The way forward, as 出货仓库设置 does it: each fixed pair that holds the warehouse takes the first
// other warehouse of cksz.edb, its name beside its code. False when there is no other warehouse.
bool ChooseAnotherFixedWarehouse(const SharedContext& context, const HolderPlace& place) {
  const std::optional<WarehouseTable> warehouses =
      LoadWarehouseTable(rt::JoinPath(context.goods_folder, "cksz.edb"), TablePassword(context).View());
  if (!warehouses) return false;
  // Rows with an empty code are passed over, since an empty code would read back as no fixed
  // warehouse.
  const auto other = std::find_if(warehouses->begin(), warehouses->end(), [&](const WarehouseRow& row) {
    return !row[0].empty() && row[0] != place.key.code;
  });
  if (other == warehouses->end()) return false;
  // The password must outlive both the source and the change, because the source holds only a view
  // of it.
  const rt::ScopedSecret password = SettingsPassword(context);
  const SettingsSource file{MainSettingsPath(context.program_folder), password.View()};
  SettingsChange change = SettingsChange::Enciphered(file.path, password.View());
  for (const FixedSection& fixed : kFixedSections) {
    // The fallback matches the one in ReadFixedWarehouse, so a section without the key counts as
    // holding "401". If "401" is being released and both sections hold it, both move to the new
    // warehouse in one commit; a section holding "402" is left alone.
    if (file.Read(fixed.section, "仓库编号", "401") != place.key.code) continue;
    change.Set(fixed.section, "仓库编号", (*other)[0]);
    change.Set(fixed.section, "仓库名称", (*other)[1]);
  }
  return change.Commit();
}

}  // namespace

void RegisterDocumentSettingsKeyHolders(KeyHolderRegistry& registry) {
  for (const FixedSection& fixed : kFixedSections) {
    // Two sections times two keys give four holders. The code entry is the one that keeps the
    // warehouse from deletion; the name entry does not.
    for (const bool code : {true, false}) {
      SettingsKeyHolder holder;
      holder.kind = KeyKind::kWarehouse;
      holder.file = std::string(kMainSettingsFileName);
      holder.enciphered = true;
      holder.section = fixed.section;
      holder.key = code ? "仓库编号" : "仓库名称";
      holder.fallback = code ? "401" : "主仓库";
      holder.holds_code = code;
      holder.keeps = code;
      holder.phrase = fixed.phrase;
      holder.window = "综合设置";
      holder.way_forward = std::string(kFixedWarehouseWayForward);
      // Only the section's pointer is copied into the closure. It points to a literal of the
      // constant table, so it stays valid after the loop ends.
      holder.seed = [section = fixed.section](const SharedContext& context, const KeyRef& key) {
        const rt::ScopedSecret password = SettingsPassword(context);
        SettingsChange change =
            SettingsChange::Enciphered(MainSettingsPath(context.program_folder), password.View());
        change.Set(section, "是否固定仓库", "是");
        change.Set(section, "仓库名称", key.name);
        change.Set(section, "仓库编号", key.code);
        return change.Commit();
      };
      registry.DeclareSettings(std::move(holder));
    }
  }
  // The holders refer to this action by its text, so both places must use the same constant.
  registry.DeclareWayForward({std::string(kFixedWarehouseWayForward), ChooseAnotherFixedWarehouse});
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
    // Names decide the number of rows: "元|美元" with "1|7" gives (元, 1) and (美元, 7), while a missing
    // second ratio would make 美元 "1" as well. Surplus ratios are ignored.
    Currency& row = list.rows.emplace_back(Currency{names[i], i < ratios.size() ? ratios[i] : "1"});
    // The comparison is on text, so "1.0" does not mark a base currency, and a later match
    // replaces an earlier one.
    if (row.ratio == "1") list.text = row.name;
  }
  return list;
}

double RoundingLimit(const SettingsSource& settings) {
  return rt::TextToNumber(settings.Read("金额控制", "抹尾限额", "10000000"));
}

int DefaultTypeIndex(const SettingsSource& settings, DocumentMode mode, int type_count) {
  const int index =
      rt::TextToInt(settings.Read("默认形式", DefaultTypeKey(mode), DefaultTypeIndexText(mode)));
  // With three types the accepted range is 0 to 2; a stored 3 or -1 falls back to the first type.
  return index >= 0 && index < type_count ? index : 0;
}

}  // namespace tarvin
