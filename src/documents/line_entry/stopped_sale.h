#pragma once
// 停售 stops sales and nothing else. A stopped goods item is not sold, ordered by a customer or sold
// inside a kit (a kit whose component is stopped is refused as the component would be); a customer
// return brings its pieces back, and purchases and the stock area's documents (入库退货 sends pieces
// back to the supplier) take it as any item.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/table/table.h"

namespace tarvin {

// Whether a document of the type sells its lines' goods: 商品零售, 商品批发 and 客户订货.
bool SellsGoods(int type);
// Whether a document of the type refuses a goods item with these flags (扩展方式) for being stopped.
bool StoppedSaleRefused(int type, std::string_view flags);
// What a stopped item's line is refused with.
inline constexpr std::string_view kStoppedSaleRefusal = "指定的商品已停售";

// The first component of a kit's component list (a plain kit's 合计数量, or one cell of a matrix
// kit's) whose goods item is stopped: its code and name. None when every component may be sold; a
// component the goods table lacks is the expansion's to say.
struct StoppedComponent {
  std::string code;
  std::string name;
};
std::optional<StoppedComponent> StoppedKitComponent(rt::TableFile& goods, std::string_view components);
// "套件“K001 帽套装”的组件“S001 停售帽”已停售，不能销售" and its way forward on a line of its own.
std::string StoppedComponentRefusal(std::string_view kit_code, std::string_view kit_name,
                                    const StoppedComponent& component);
inline constexpr std::string_view kStoppedComponentWayForward =
    "请先在套件合成中去掉该组件，或在商品录入中取消该组件的“停售”";

}  // namespace tarvin
