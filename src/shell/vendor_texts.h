#pragma once
// What the shop software's vendor (a fictional studio) says of itself on the main panel and in the
// About box. The system only shows these texts.
#include <string_view>

namespace tarvin {

// The slogan label's first line is the system's own; the second is the vendor's.
inline constexpr std::string_view kSloganLine = "店铺全盘交给电脑  老板可以世界环游";
inline constexpr std::string_view kVendorLine = "塔文软件工作室 · 服装鞋帽门店管理";
inline constexpr std::string_view kVendorTelephone =
    "塔文软件工作室 客服电话：010-5555-0136（工作日 9:00-18:00）";
inline constexpr std::string_view kVendorQq = "塔文软件工作室 客服QQ：555013600";
inline constexpr std::string_view kVendorAbout = "塔文软件工作室 版权所有\r\n客服电话：010-5555-0136";

}  // namespace tarvin
