#pragma once
// Values every part of the voucher window and its writes share.
#include <string_view>

namespace tarvin {

// Amounts closer than this count as equal (balance, allocation shares, empty amounts).
inline constexpr double kVoucherTolerance = 1e-7;
// A system-made voucher refuses every change with this.
inline constexpr std::string_view kSystemMadeNoChange = "该凭证为系统自动生成，不能修改";
// A voucher is changed and deleted by its maker only.
inline constexpr std::string_view kOwnVoucherWayForward = "请以制单人登录后修改";
inline constexpr std::string_view kOwnVoucherDeleteWayForward = "请以制单人登录后删除";

}  // namespace tarvin
