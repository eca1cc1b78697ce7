/*
 * Registers an opener that builds a goods navigator, shows it modally if its form was made, then
 * destroys it.
 */
#include "goods/windows/goods_windows.h"

#include "goods/windows/goods_navigator.h"

namespace tarvin {

void RegisterGoodsWindows(GoodsModule& module, ui::UiInstance& goods_ui) {
  module.RegisterWindow(GoodsWindow::kGoodsNavigator, [&goods_ui](GoodsModule& goods) {
    GoodsNavigator window(goods_ui, goods);
    if (window.Create()) window.ShowModal();
  });
}

}  // namespace tarvin
