/*
 * Reads what was typed into a figure box in steps: Lex turns the bytes into tokens, so full-width
 * and ASCII forms look alike; Spell checks their order and writes an ASCII number; the reading
 * functions then apply the rules of the kind and convert. ReadTypedFigure is the general path and
 * hands days to ReadTypedDay, while the NotNegative and Within variants call it and test its
 * result. A refusal travels back as a TypedFigure without a value but with its reason. Dates take
 * a separate path through rt::ParseDateTime.
 */
#include "core/typed_figure.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/money.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// One character of the typed text, as the grammar sees it.
enum class Token { kDigit, kComma, kPoint, kPlus, kMinus, kCurrency, kBlank, kOther };

struct Lexed {
  Token token;
  char digit;  // '0'..'9' for kDigit
};

// Splits GBK (and GB18030's four-byte forms, which "¥" needs) into tokens; a byte sequence that
// is no character of the grammar is kOther.
std::vector<Lexed> Lex(std::string_view text) {
  std::vector<Lexed> out;
  std::size_t i = 0;
  const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  while (i < text.size()) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      if (b >= '0' && b <= '9')
        out.push_back({Token::kDigit, static_cast<char>(b)});
      else if (b == ',')
        out.push_back({Token::kComma, 0});
      else if (b == '.')
        out.push_back({Token::kPoint, 0});
      else if (b == '+')
        out.push_back({Token::kPlus, 0});
      else if (b == '-')
        out.push_back({Token::kMinus, 0});
      else if (b == ' ' || b == '\t')
        out.push_back({Token::kBlank, 0});
      else
        out.push_back({Token::kOther, 0});
      ++i;
      continue;
    }
    // GB18030 four-byte character: lead, digit, lead, digit.
    if (i + 3 < text.size() && byte(i + 1) >= 0x30 && byte(i + 1) <= 0x39) {
      // The digit in second place has already ruled out a two-byte GBK character, whose second
      // byte is 0x40 or higher. All four bytes are consumed whichever character they form, so its
      // tail is not read as a digit.
      const bool yen = b == 0x81 && byte(i + 1) == 0x30 && byte(i + 2) == 0x84 && byte(i + 3) == 0x36;
      out.push_back({yen ? Token::kCurrency : Token::kOther, 0});
      i += 4;
      continue;
    }
    // A lead byte at the very end has no second byte to read; kOther makes Spell refuse the text.
    if (i + 1 >= text.size()) {
      out.push_back({Token::kOther, 0});
      break;
    }
    const unsigned char t = byte(i + 1);
    Token token = Token::kOther;
    char digit = 0;
    // Full-width digits run from A3 B0 to A3 B9, so A3 B5 gives '0' + 5, the character '5'.
    if (b == 0xA3 && t >= 0xB0 && t <= 0xB9) {
      token = Token::kDigit;
      digit = static_cast<char>('0' + (t - 0xB0));
    } else if (b == 0xA3 && t == 0xAC) {
      token = Token::kComma;
    } else if (b == 0xA3 && t == 0xAE) {
      token = Token::kPoint;
    } else if (b == 0xA3 && t == 0xAB) {
      token = Token::kPlus;
    } else if (b == 0xA3 && t == 0xAD) {
      token = Token::kMinus;
    } else if (b == 0xA3 && t == 0xA4) {
      token = Token::kCurrency;
    } else if (b == 0xA1 && t == 0xA1) {
      token = Token::kBlank;
    }
    out.push_back({token, digit});
    i += 2;
  }
  return out;
}

TypedFigure Refused(FigureKind kind) { return {std::nullopt, std::string(TypedFigureReason(kind))}; }

TypedFigure Read(double value) { return {value, {}}; }

std::string BlankReason(FigureKind kind) {
  switch (kind) {
    case FigureKind::kAmount:
      return "请填写金额";
    case FigureKind::kPrice:
      return "请填写价格";
    case FigureKind::kQuantity:
      return "请填写数量";
    case FigureKind::kMeasure:
      return "请填写数字";
    case FigureKind::kRate:
      return "请填写比率";
    case FigureKind::kWholeNumber:
      return "请填写数字";
    case FigureKind::kYear:
      return "请填写年份";
    case FigureKind::kMonth:
      return "请填写月份";
    case FigureKind::kDay:
      return "请填写日期";
  }
  return "请填写数字";
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month indexes the table and must be 1 to 12; ReadTypedDay checks that before calling.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

// The number the tokens spell, as ASCII for std::from_chars; nullopt when they spell none.
struct Spelled {
  std::string ascii;  // sign, digits, point, digits
  int integer_digits = 0;
  bool has_point = false;
  // Set by a plus as well, although ascii then shows no trace of it, so that calendar kinds can
  // refuse "+5".
  bool has_sign = false;
  bool has_comma = false;
  int decimals = 0;  // digits after the point, trailing zeros left out
};

// Walks the tokens once from left to right: prefix, integer part, fraction. For an amount,
// "-￥1,234.50" gives the ascii "-1234.50" with 4 integer digits and 1 decimal.
std::optional<Spelled> Spell(const std::vector<Lexed>& tokens, bool currency_allowed) {
  std::size_t begin = 0;
  std::size_t end = tokens.size();
  while (begin < end && tokens[begin].token == Token::kBlank) ++begin;
  while (end > begin && tokens[end - 1].token == Token::kBlank) --end;

  Spelled s;
  std::size_t i = begin;
  bool currency = false;
  // A sign and a currency mark, in either order, each at most once.
  for (int prefix = 0; prefix < 2 && i < end; ++prefix) {
    const Token t = tokens[i].token;
    if ((t == Token::kPlus || t == Token::kMinus) && !s.has_sign) {
      s.has_sign = true;
      // std::from_chars accepts no leading plus, so only a minus is written.
      if (t == Token::kMinus) s.ascii.push_back('-');
      ++i;
    } else if (t == Token::kCurrency && currency_allowed && !currency) {
      currency = true;
      ++i;
    } else {
      break;
    }
  }

  // The integer part: digits, with separators only between groups of three.
  int group = 0;  // digits since the last separator (or the start)
  bool first_group = true;
  bool leading_zero = false;  // the first digit is 0: "0,125" is no thousands figure
  for (; i < end && (tokens[i].token == Token::kDigit || tokens[i].token == Token::kComma); ++i) {
    if (tokens[i].token == Token::kDigit) {
      if (s.integer_digits == 0) leading_zero = tokens[i].digit == '0';
      s.ascii.push_back(tokens[i].digit);
      ++group;
      ++s.integer_digits;
      continue;
    }
    // A separator closes the group before it: the first group has 1 to 3 digits and no leading 0,
    // a later one exactly 3. "1200,000" fails here with a group of 4, and "1,20,000" fails at its
    // second separator with a group of 2.
    if (group == 0 || (first_group && (group > 3 || leading_zero)) || (!first_group && group != 3))
      return std::nullopt;
    s.has_comma = true;
    first_group = false;
    group = 0;
  }
  // No separator closes the last group, so it is checked here: "1,20" ends with a group of 2.
  if (s.has_comma && (group != 3)) return std::nullopt;

  int fraction_digits = 0;
  if (i < end && tokens[i].token == Token::kPoint) {
    s.has_point = true;
    s.ascii.push_back('.');
    for (++i; i < end && tokens[i].token == Token::kDigit; ++i) {
      s.ascii.push_back(tokens[i].digit);
      ++fraction_digits;
    }
  }
  // Tokens left over mean the text did not follow the grammar: a letter, a second point, a
  // separator in the fraction, or a blank inside as in "- 5".
  if (i != end) return std::nullopt;
  // Digits may be missing on one side of the point, as in ".5" or "5.", but not on both, which
  // refuses "." and a lone sign.
  if (s.integer_digits + fraction_digits == 0) return std::nullopt;
  s.decimals = fraction_digits;
  // "33.330" goes from 3 decimals to 2. The count reaches 0 before the scan gets to the point, so
  // zeros of the integer part are not touched; ascii itself keeps its zeros.
  for (std::size_t at = s.ascii.size(); s.decimals > 0 && s.ascii[at - 1] == '0'; --at) --s.decimals;
  return s;
}

// A text without tokens counts as blank too.
bool IsBlank(const std::vector<Lexed>& tokens) {
  for (const Lexed& t : tokens)
    if (t.token != Token::kBlank) return false;
  return true;
}

}  // namespace

// The limit itself is out: 999999999999.99 passes and 1000000000000 does not.
bool FigureInRange(double value) { return std::isfinite(value) && std::abs(value) < kFigureLimit; }

std::string_view TypedFigureReason(FigureKind kind) {
  switch (kind) {
    case FigureKind::kAmount:
      return "金额格式错误，请重新输入";
    case FigureKind::kPrice:
      return "价格格式错误，请重新输入";
    case FigureKind::kQuantity:
      return "数量格式错误，请重新输入";
    case FigureKind::kMeasure:
      return "数字格式错误，请重新输入";
    case FigureKind::kRate:
      return "比率格式错误，请重新输入";
    case FigureKind::kWholeNumber:
      return "请输入整数";
    case FigureKind::kYear:
      return "年份须为四位数字（1900－9999），请重新输入";
    case FigureKind::kMonth:
      return "月份须为1到12的整数，请重新输入";
    case FigureKind::kDay:
      return "日期不是该月的实际日期，请重新输入";
  }
  return "数字格式错误，请重新输入";
}

TypedFigure ReadTypedFigure(std::string_view text, FigureKind kind, std::optional<double> if_blank) {
  // Year 0 and month 0 name no real month, so days up to 31 pass.
  if (kind == FigureKind::kDay) return ReadTypedDay(text, 0, 0, if_blank);
  const std::vector<Lexed> tokens = Lex(text);
  if (IsBlank(tokens)) {
    // The default is returned as given, without the checks below; the NotNegative and Within
    // variants do test it.
    if (if_blank) return Read(*if_blank);
    return {std::nullopt, BlankReason(kind)};
  }
  const std::optional<Spelled> spelled =
      Spell(tokens, kind == FigureKind::kAmount || kind == FigureKind::kPrice);
  if (!spelled) return Refused(kind);
  // Decimals are counted on the typed digits, because a double does not hold most decimal
  // fractions exactly.
  if (kind == FigureKind::kAmount && spelled->decimals > kMoneyDecimals)
    return {std::nullopt, std::string(kAmountDecimalsReason)};
  if (kind == FigureKind::kQuantity && spelled->decimals > kQuantityDecimals)
    return {std::nullopt, std::string(kQuantityDecimalsReason)};

  const bool calendar = kind == FigureKind::kYear || kind == FigureKind::kMonth;
  // The point has to be caught in the spelling: once converted, "2.0" is simply 2 and would pass
  // the range tests.
  if ((calendar || kind == FigureKind::kWholeNumber) && spelled->has_point) return Refused(kind);
  if (calendar && (spelled->has_sign || spelled->has_comma)) return Refused(kind);
  // Leading zeros count as digits. The year "0999" passes here and fails the range test below,
  // while the month "007" is refused for its three digits.
  if (kind == FigureKind::kYear && spelled->integer_digits != 4) return Refused(kind);
  if (kind == FigureKind::kMonth && spelled->integer_digits > 2) return Refused(kind);

  double value = 0;
  const char* first = spelled->ascii.data();
  const char* last = first + spelled->ascii.size();
  const auto [end, error] = std::from_chars(first, last, value);
  // A number of several hundred digits overflows the double; it is well formed, so it gets the
  // range reason and not the format one.
  if (error == std::errc::result_out_of_range) return {std::nullopt, std::string(kFigureOutOfRange)};
  if (error != std::errc() || end != last) return Refused(kind);
  if (!FigureInRange(value)) return {std::nullopt, std::string(kFigureOutOfRange)};
  if (value == 0) value = 0;  // "-0" reads as 0

  if (kind == FigureKind::kWholeNumber && std::abs(value) > kWholeNumberLimit)
    return {std::nullopt, std::string(kWholeNumberOutOfRange)};
  if (kind == FigureKind::kYear && (value < 1900 || value > 9999)) return Refused(kind);
  if (kind == FigureKind::kMonth && (value < 1 || value > 12)) return Refused(kind);
  return Read(value);
}

std::optional<std::string> ReadTypedDigits(std::string_view text) {
  const std::optional<Spelled> spelled = Spell(Lex(text), false);
  if (!spelled || spelled->has_point) return std::nullopt;
  std::string digits = spelled->ascii;
  // Spell guarantees at least one digit, so front() is valid. "-00" becomes "00", while "-05"
  // keeps its minus.
  if (digits.front() == '-' && digits.find_first_not_of("-0") == std::string::npos) digits.erase(0, 1);
  return digits;
}

TypedFigure ReadTypedDay(std::string_view text, int year, int month, std::optional<double> if_blank) {
  const std::vector<Lexed> tokens = Lex(text);
  if (IsBlank(tokens)) {
    if (if_blank) return Read(*if_blank);
    return {std::nullopt, BlankReason(FigureKind::kDay)};
  }
  const std::optional<Spelled> spelled = Spell(tokens, false);
  if (!spelled || spelled->has_point || spelled->has_sign || spelled->has_comma ||
      spelled->integer_digits > 2)
    return Refused(FigureKind::kDay);
  int day = 0;
  // The checks above leave one or two plain digits in ascii, so day cannot exceed 99.
  for (char c : spelled->ascii) day = day * 10 + (c - '0');
  const bool known = year >= 1 && year <= 9999 && month >= 1 && month <= 12;
  // February 2024 ends at 29, so 29 passes; for 2023 the last day is 28 and 29 is refused.
  const int last = known ? DaysInMonth(year, month) : 31;
  if (day < 1 || day > last) return Refused(FigureKind::kDay);
  return Read(day);
}

std::optional<rt::DateTime> ReadTypedDate(std::string_view text) {
  rt::DateTime date;
  if (!rt::ParseDateTime(text, date) || date.Year() < 1900 || date.Year() > 9999) return std::nullopt;
  return date;
}

TypedFigure ReadTypedFigureNotNegative(std::string_view text, FigureKind kind,
                                       std::optional<double> if_blank) {
  TypedFigure figure = ReadTypedFigure(text, kind, if_blank);
  if (!figure) return figure;
  // Tests the value and not the typed sign, which lets "-0" through.
  if (*figure < 0) return {std::nullopt, std::string(kNegativeFigureReason)};
  if (*figure == 0) figure.value = 0.0;  // no "-0" in the box or the stored line
  return figure;
}

TypedFigure ReadTypedFigureWithin(std::string_view text, FigureKind kind, double least, double most,
                                  std::optional<double> if_blank) {
  TypedFigure figure = ReadTypedFigure(text, kind, if_blank);
  // Both ends belong to the range. A failed read loses its own reason here, and the span is named
  // instead.
  if (figure && *figure >= least && *figure <= most) return figure;
  const bool whole = kind == FigureKind::kWholeNumber || kind == FigureKind::kYear ||
                     kind == FigureKind::kMonth || kind == FigureKind::kDay;
  return {std::nullopt, "请输入" + rt::NumberToText(least) + "到" + rt::NumberToText(most) + "之间的" +
                            (whole ? "整数" : "数字")};
}

// Meant for a refused figure: one that was read has an empty error, leaving just the label and the
// colon.
std::string TypedFigureRefusal(std::string_view box_label, const TypedFigure& figure) {
  if (box_label.empty()) return figure.error;
  return std::string(box_label) + "：" + figure.error;
}

}  // namespace tarvin
