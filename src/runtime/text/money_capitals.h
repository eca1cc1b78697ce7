#pragma once
// Amounts of money in traditional Chinese capital numerals, as financial documents write them.
#include <string>

namespace rt {

// The amount rounded to fen (half away from zero) in 零壹贰叁肆伍陆柒捌玖 with 拾佰仟万亿 and 元角分:
// 1200 -> "壹仟贰佰元整", 1005.07 -> "壹仟零伍元零柒分", 0.05 -> "伍分", 0 -> "零元整",
// -3.5 -> "负叁元伍角". A run of zeros inside the number reads as one 零; "整" closes an amount
// without 角 and 分. Amounts of 10^16 yuan or more, and non-numbers, give an empty text.
std::string MoneyToCapitals(double amount);

}  // namespace rt
