#pragma once
// The skin of the stock windows 9 and 15: the picture path kept in the program folder's zovo.ini
// under [皮肤] by window caption (default skin\bk\3.jpg), and the skin caption button's new pick.
#include <string>
#include <string_view>

#include "goods/goods_entry.h"

namespace tarvin {

// The bytes of the window's skin picture (empty when the file is missing).
std::string ReadWindowSkin(const GoodsModule& module, std::string_view caption);
// Picks skin\bk\<n>.jpg with n from 1 to 6 at random, writes its path under the caption and
// returns its bytes.
std::string PickWindowSkin(const GoodsModule& module, std::string_view caption);

inline constexpr std::string_view kSkinButtonTip = "点我可以换肤哟";
inline constexpr int kSkinCaptionButton = 64;

}  // namespace tarvin
