#pragma once
// What the stock window tests share: a window of the goods instance opened on a module set up as
// an entry leaves it (shown, not modal, so the test drives it), and its custom-drawn buttons
// pressed through real input.
#include <gtest/gtest.h>

#include "goods/goods_entry.h"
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

}  // namespace stock_test
