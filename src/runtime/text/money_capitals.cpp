#include "runtime/text/money_capitals.h"

#include <cmath>
#include <cstdint>

#include "runtime/text/number_text.h"

namespace rt {
namespace {

constexpr const char* kDigits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr const char* kPlaces[] = {"", "拾", "佰", "仟"};
constexpr const char* kSections[] = {"", "万", "亿", "万"};

// One four-digit section (1..9999) with its zeros: an inner run of zeros reads as one 零 and
// trailing zeros read as nothing.
std::string SectionText(int section) {
  std::string text;
  bool zero_pending = false;
  for (int place = 3; place >= 0; --place) {
    int divisor = 1;
    for (int i = 0; i < place; ++i) divisor *= 10;
    const int digit = section / divisor % 10;
    if (digit == 0) {
      if (!text.empty()) zero_pending = true;
      continue;
    }
    if (zero_pending) text += kDigits[0];
    zero_pending = false;
    text += kDigits[digit];
    text += kPlaces[place];
  }
  return text;
}

// Yuan in sections of four digits from the highest; a section below 1000 after a higher one,
// or a zero section between two others, is joined with one 零.
std::string YuanText(std::int64_t yuan) {
  int sections[4] = {};
  for (int i = 0; i < 4; ++i) {
    sections[i] = static_cast<int>(yuan % 10000);
    yuan /= 10000;
  }
  std::string text;
  bool zero_pending = false;
  for (int i = 3; i >= 0; --i) {
    if (sections[i] == 0) {
      if (!text.empty()) zero_pending = true;
      continue;
    }
    if (!text.empty() && (zero_pending || sections[i] < 1000)) text += kDigits[0];
    zero_pending = false;
    text += SectionText(sections[i]);
    // 万亿 keeps its 亿 only when the 亿 section itself is empty.
    if (i == 3 && sections[2] == 0) {
      text += "万亿";
    } else {
      text += kSections[i];
    }
  }
  return text;
}

}  // namespace

std::string MoneyToCapitals(double amount) {
  if (!std::isfinite(amount)) return "";
  const double fen_total = std::fabs(RoundHalfAway(amount, 2)) * 100;
  if (fen_total >= 1e18) return "";
  const auto fen_all = static_cast<std::int64_t>(std::llround(fen_total));
  const std::int64_t yuan = fen_all / 100;
  const int jiao = static_cast<int>(fen_all / 10 % 10);
  const int fen = static_cast<int>(fen_all % 10);
  if (fen_all == 0) return "零元整";
  std::string text = amount < 0 ? "负" : "";
  if (yuan > 0) text += YuanText(yuan) + "元";
  if (jiao == 0 && fen == 0) return text + "整";
  if (jiao > 0) {
    text += std::string(kDigits[jiao]) + "角";
  } else if (yuan > 0) {
    text += kDigits[0];
  }
  if (fen > 0) text += std::string(kDigits[fen]) + "分";
  return text;
}

}  // namespace rt
