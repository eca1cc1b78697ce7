#pragma once
// The skin of the stock windows 9 and 15: the picture path kept in the program folder's zovo.ini
// under [皮肤] by window caption (default skin\bk\3.jpg), and the skin caption button's new pick.
#include <functional>
#include <string>
#include <string_view>

#include "goods/goods_entry.h"
#include "runtime/controls/form.h"
#include "ui/core/window_host.h"

namespace tarvin {

// The bytes of the window's skin picture (empty when the file is missing).
std::string ReadWindowSkin(const GoodsModule& module, std::string_view caption);
// Picks skin\bk\<n>.jpg with n from 1 to 6 at random, writes its path under the caption and
// returns its bytes.
std::string PickWindowSkin(const GoodsModule& module, std::string_view caption);

inline constexpr std::string_view kSkinButtonTip = "点我可以换肤哟";
inline constexpr int kSkinCaptionButton = 64;

// The common start of the stock windows 9 and 15: a destroyed window closes the module's tables
// and runs `on_destroyed` (column widths); the form is made and the host attached with the
// window's skin, white theme, icon, close, maximise and skin caption buttons. False when the
// form cannot be made. The host calls `on_click(key, kind)` and `on_resized`.
bool CreateSkinnedStockForm(GoodsModule& module, rt::Form& form, ui::WindowHost& host,
                            std::string_view caption, std::function<void()> on_destroyed,
                            std::function<void(int, int)> on_click, std::function<void()> on_resized);

}  // namespace tarvin
