#include "stock/detail_text.h"

#include <vector>

#include "goods/goods_texts.h"
#include "runtime/text/rtf_text.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

// The full-width stand-in of each separator a detail text must not hold.
std::string_view StandInFor(std::string_view separator) {
  if (separator == "※") return "＊";
  if (separator == "&") return "＆";
  if (separator == "!") return "！";
  return "｜";
}

// Splits like the stored texts' readers: at each separator, every piece kept (a trailing empty
// piece too), so the count says whether the text is whole.
std::vector<std::string> AllPieces(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 1;
  for (std::size_t at = rt::FindText(text, separator); at != 0; at = rt::FindText(text, separator, start)) {
    pieces.push_back(std::string(text.substr(start - 1, at - start)));
    start = at + separator.size();
  }
  pieces.push_back(std::string(text.substr(start - 1)));
  return pieces;
}

}  // namespace

std::string CleanDetailPart(std::string_view text) {
  std::string clean(text);
  // The goods core's check finds "!", "&" and "※"; "|" splits the titles.
  for (std::string found = SeparatorIn(clean, PackedTextKind::kDetail); !found.empty();
       found = SeparatorIn(clean, PackedTextKind::kDetail))
    clean = rt::ReplaceAll(clean, found, StandInFor(found));
  return rt::ReplaceAll(clean, kDetailTitleSeparator, StandInFor(kDetailTitleSeparator));
}

std::string BuildGoodsDetailText(const GoodsDetail& detail) {
  std::string titles;
  for (std::size_t i = 0; i < detail.titles.size(); ++i) {
    if (i > 0) titles += kDetailTitleSeparator;
    titles += CleanDetailPart(detail.titles[i]);
  }
  titles += " ";
  std::string text = CleanDetailPart(detail.picture_path);
  for (const std::string* part : {&detail.side_text, &detail.pages[0], &detail.pages[1], &detail.pages[2]}) {
    text += kDetailSeparator;
    text += CleanDetailPart(*part);
  }
  text += kDetailSeparator;
  text += titles;
  text += " ";
  return text;
}

std::optional<GoodsDetail> ParseGoodsDetailText(std::string_view text,
                                                const std::array<std::string, 3>& current_titles) {
  // An empty cell has no items at all.
  if (text.empty()) return std::nullopt;
  const std::vector<std::string> items = AllPieces(text, kDetailSeparator);
  if (items.size() != 6) return std::nullopt;
  GoodsDetail detail;
  detail.picture_path = items[0];
  detail.side_text = rt::RtfToText(items[1]);
  for (int i = 0; i < 3; ++i) detail.pages[i] = rt::RtfToText(items[2 + i]);
  const std::vector<std::string> titles = AllPieces(items[5], kDetailTitleSeparator);
  if (titles.size() > 2) {
    for (int i = 0; i < 3; ++i) detail.titles[i] = titles[i];
    // The build ends the titles with two spaces; kept on the third title they would grow by two
    // at every save.
    detail.titles[2] = rt::TrimRight(detail.titles[2]);
  } else {
    detail.titles = current_titles;
  }
  return detail;
}

}  // namespace tarvin
