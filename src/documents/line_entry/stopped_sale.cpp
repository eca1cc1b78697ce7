/*
 * Decides from a document's type and a goods item's flags whether its line is refused as stopped,
 * and finds the first stopped component of a kit so that the refusal can name it.
 */
#include "documents/line_entry/stopped_sale.h"

#include "core/key_holders.h"
#include "documents/doc_types.h"
#include "goods/goods_lookup.h"
#include "goods/goods_record.h"
#include "goods/kit_list.h"

namespace tarvin {

bool SellsGoods(int type) {
  return type == doc_type::kRetail || type == doc_type::kWholesale || type == doc_type::kCustomerOrder;
}

bool StoppedSaleRefused(int type, std::string_view flags) {
  return SellsGoods(type) && ExtensionFlags::Parse(flags).SaleStopped();
}

// Moves the current record of `goods`, so a caller that still needs its own record has to go back
// to it afterwards. Flags and name are read from the record just reached, and a code without a
// record is passed over.
std::optional<StoppedComponent> StoppedKitComponent(rt::TableFile& goods, std::string_view components) {
  for (const KitComponent& component : ParseKitComponentList(components)) {
    const int record = FindGoodsByCode(goods, component.code);
    if (record == 0 || !goods.Goto(record)) continue;
    if (ExtensionFlags::Parse(goods.ReadText("扩展方式")).SaleStopped())
      return StoppedComponent{component.code, goods.ReadText("商品名称")};
  }
  return std::nullopt;
}

std::string StoppedComponentRefusal(std::string_view kit_code, std::string_view kit_name,
                                    const StoppedComponent& component) {
  return WithWayForward("套件“" + std::string(kit_code) + " " + std::string(kit_name) + "”的组件“" +
                            component.code + " " + component.name + "”已停售，不能销售",
                        kStoppedComponentWayForward);
}

}  // namespace tarvin
