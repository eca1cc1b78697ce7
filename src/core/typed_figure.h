#pragma once
// What a person types into a box that holds a figure, read strictly. Stored texts keep the run
// time's lenient rt::TextToNumber; a typed text is never read that way, since "1,200" would be
// booked as 1 and "abc" as 0 without a word.
//
// Accepted: blanks around (ASCII or full-width), one sign (+ - or full-width), ASCII or
// full-width digits, thousands separators ("," or "，") in their places (1 to 3 digits, then
// groups of exactly 3, only before the decimal point, never after a leading 0), one decimal point
// ("." or "．") and, for amounts and prices only, one ￥ or ¥ before or after the sign. Everything
// else is refused: letters, units ("2025年", "20%"), exponents, a second sign or point, misplaced
// separators, non-finite values and figures whose magnitude reaches kFigureLimit. Amounts and
// quantities are typed to the decimals they are kept in (core/money.h): "33.333" is refused as an
// amount, never stored as typed nor rounded silently; trailing zeros count for nothing ("33.330").
#include <optional>
#include <string>
#include <string_view>

#include "runtime/text/date_time.h"

namespace tarvin {

// The magnitude no amount or quantity may reach: from about 1e13 a double loses the cents, and
// the amount in words stops reading right long before infinity.
inline constexpr double kFigureLimit = 1e12;
inline constexpr std::string_view kFigureOutOfRange = "数值无效或超出范围（绝对值须小于1000000000000）";
// A whole number goes into an int: its magnitude stays within the int's range.
inline constexpr double kWholeNumberLimit = 2147483647;
inline constexpr std::string_view kWholeNumberOutOfRange = "整数超出范围（绝对值不能超过2147483647）";
// Whether a figure may be stored: finite and below kFigureLimit in magnitude.
bool FigureInRange(double value);

enum class FigureKind {
  kAmount,       // money: ￥ allowed, to the cent (kMoneyDecimals)
  kPrice,        // money per unit: ￥ allowed, with the decimals typed (a unit price is kept unrounded)
  kQuantity,     // pieces, stock and points, to kQuantityDecimals
  kMeasure,      // a size, margin, factor or number with the decimals typed
  kRate,         // a plain decimal; "5%" is refused, never read as 5
  kWholeNumber,  // digits only, no decimal point ("2.5" and "2.0" are refused), within an int
  kYear,         // exactly four digits, 1900 to 9999
  kMonth,        // 1 to 12, one or two digits
  kDay,          // a real day of its month (ReadTypedDay); 1 to 31 without one
};

// The outcome of reading one box: the value, or what the box wants ("金额格式错误，请重新输入").
struct TypedFigure {
  std::optional<double> value;
  std::string error;  // GBK, empty when read

  explicit operator bool() const { return value.has_value(); }
  double operator*() const { return *value; }
  // The value as a whole number: years, months, days and whole numbers hold one within an int's
  // range, so the cast is safe for them and for nothing else.
  int Int() const { return static_cast<int>(*value); }
};

// Reads `text` (GBK) as a figure of `kind`. A blank text gives `if_blank` when one is given
// (an optional box left empty), else the refusal "请填写…".
TypedFigure ReadTypedFigure(std::string_view text, FigureKind kind,
                            std::optional<double> if_blank = std::nullopt);
// A day of `month` in `year` (1 to 28/29/30/31); with a year or month out of range, 1 to 31.
TypedFigure ReadTypedDay(std::string_view text, int year, int month,
                         std::optional<double> if_blank = std::nullopt);

// A whole number typed in any form ReadTypedFigure takes (full-width digits, separators in their
// places, blanks, a sign), of any size, as the digits it spells: "２，１４７，４８３，６４８" and
// "2147483648" give the same "2147483648", so one number is one key. Leading zeros stay ("００７"
// gives "007", as typed in ASCII); a minus stays unless the number is zero. Nullopt for any other
// text (a point, letters, a blank box).
std::optional<std::string> ReadTypedDigits(std::string_view text);

// A typed date in the forms rt::ParseDateTime reads ("2025-05-01", "2025年5月1日", full-width
// figures too), of a year the
// program keeps tables for (1900 to 9999): "0999-01-01" would open the year-999 tables. Nullopt
// for anything else; the box then says kTypedDateReason.
std::optional<rt::DateTime> ReadTypedDate(std::string_view text);
inline constexpr std::string_view kTypedDateReason = "日期格式错误，请重新输入";

// A figure of `kind` that must also lie within [least, most] (a row count, a width in pixels, a
// margin). Anything else, a blank box without `if_blank` included, is refused with the span the
// box wants: "请输入0到9999之间的整数" (whole kinds), "请输入0到100之间的数字" (others).
TypedFigure ReadTypedFigureWithin(std::string_view text, FigureKind kind, double least, double most,
                                  std::optional<double> if_blank = std::nullopt);

// A figure of `kind` that takes no sign below zero (a discount, a quantity per kit): "-0.9",
// "－0.9" and "-.5" are refused with kNegativeFigureReason, a text that is no figure as
// ReadTypedFigure refuses it; "-0" reads as 0.
TypedFigure ReadTypedFigureNotNegative(std::string_view text, FigureKind kind,
                                       std::optional<double> if_blank = std::nullopt);
inline constexpr std::string_view kNegativeFigureReason = "不能为负数，请重新输入";

// The message a window shows when a box is refused: the box's label and what it wants,
// "金额：金额格式错误，请重新输入". An empty label gives the bare reason.
std::string TypedFigureRefusal(std::string_view box_label, const TypedFigure& figure);

// The reason alone for a kind ("金额格式错误，请重新输入").
std::string_view TypedFigureReason(FigureKind kind);
// The reason a figure with more decimals than its kind keeps is refused.
inline constexpr std::string_view kAmountDecimalsReason = "金额最多两位小数，请重新输入";
inline constexpr std::string_view kQuantityDecimalsReason = "数量最多两位小数，请重新输入";

}  // namespace tarvin
