#pragma once
// The skin of the stock windows 9 and 15: the picture path kept in the program folder's zovo.ini
// under [皮肤] by window caption (default skin\bk\3.jpg), and the skin caption button's new pick.
#include <functional>
#include <string>
#include <string_view>

#include "dialogs/window_routines.h"
#include "goods/goods_entry.h"
#include "runtime/controls/form.h"
#include "ui/core/window_host.h"

namespace tarvin {

// The skin routines and the caption button's code and tip are the dialogs' own.
using dialogs::kSkinButtonTip;
using dialogs::kSkinCaptionButton;
using dialogs::PickWindowSkin;
using dialogs::ReadWindowSkin;

// The skin a stock window shows until its button picks another, below the program folder.
inline constexpr std::string_view kStockDefaultSkin = "skin\\bk\\3.jpg";

// The common start of the stock windows 9 and 15: a destroyed window closes the module's tables
// and runs `on_destroyed` (column widths); the form is made and the host attached with the
// window's skin, white theme, icon, close, maximise and skin caption buttons. False when the
// form cannot be made. The host calls `on_click(key, kind)` and `on_resized`.
bool CreateSkinnedStockForm(GoodsModule& module, rt::Form& form, ui::WindowHost& host,
                            std::string_view caption, std::function<void()> on_destroyed,
                            std::function<void(int, int)> on_click, std::function<void()> on_resized);

}  // namespace tarvin
