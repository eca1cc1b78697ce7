#pragma once
// What the stock window tests share: a window of the goods instance opened on a module set up as
// an entry leaves it (shown, not modal, so the test drives it), and its custom-drawn buttons
// pressed through real input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "goods/goods_entry.h"
#include "goods/goods_fixture.h"
#include "runtime/win/testing/win_testing.h"
#include "ui/core/ui_button.h"

namespace stock_test {

template <typename Window>
void OpenWindow(tarvin::GoodsModule& goods, Window& window) {
  goods.GoodsModuleEntry(99, 0);
  ASSERT_TRUE(window.Create());
  window.form.Show();
  rt::test::ProcessPendingEvents();
}

inline void PressButton(rt::HWND window, tarvin::ui::UiButton& button) {
  rt::test::Mouse(window, rt::test::MouseAction::kClick, button.Left() + button.Width() / 2,
                  button.Top() + button.Height() / 2);
  rt::test::ProcessPendingEvents();
}

// Two goods of the window tests, in two warehouses: 棉袜 (plain) and T恤 (红 S/M, 黄 M, its
// quantities per cell, one detail text for the item).
inline std::vector<goods_test::FieldTexts> SockAndShirt() {
  return {{{"商品编号", "P01"},
           {"商品名称", "棉袜"},
           {"扩展方式", "0|0|0|0|0|0|0|0"},
           {"表头", "&"},
           {"K401数量", "3"},
           {"K401金额", "30"},
           {"K402数量", "2"},
           {"K402金额", "20"},
           {"合计数量", "5"},
           {"合计金额", "50"}},
          {{"商品编号", "M01"},
           {"商品名称", "T恤"},
           {"扩展方式", "2|1|0|0|0|0|0|0"},
           {"表头", "红!黄&1!2"},
           {"内容", "S!M! &M!! &!! "},
           {"K401数量", "1!2!3&4!0!4&5!2!7"},
           {"合计数量", "1!2!3&4!0!4&5!2!7"},
           {"图片", "※纯棉※※※※描述1|描述2|描述3  "}}};
}

// Two kits of the goods item `part`: 套装一 (plain, two of the item) and 套装二 (a matrix kit of
// 红/黄 by 1/2, still empty). No editor writes a matrix kit (it clears a kit's 数量 tick): the
// second is written by hand for the composer's matrix paths (AddTwoKits).
inline std::vector<goods_test::FieldTexts> TwoKits(const std::string& part) {
  return {{{"商品编号", "K01"},
           {"商品名称", "套装一"},
           {"扩展方式", "0|0|0|0|0|0|0|1"},
           {"合计数量", part + "*综合*综合*2*综合"}},
          {{"商品编号", "K02"},
           {"商品名称", "套装二"},
           {"扩展方式", "2|0|0|0|0|0|0|1"},
           {"表头", "红!黄&1!2"},
           {"合计数量", "!! &!! &!! "}}};
}

}  // namespace stock_test
