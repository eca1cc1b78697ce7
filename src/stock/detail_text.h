#pragma once
// GoodsDetailText, the 图片 text of a goods cell: a picture path, a side text, three page texts
// and their three titles, joined by "※" and ending in two spaces. The texts are plain GBK with
// "\r\n" line breaks; an item stored as RichEdit RTF by an older version reads as its plain text.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarvin {

inline constexpr std::string_view kDetailSeparator = "※";
inline constexpr std::string_view kDetailTitleSeparator = "|";

struct GoodsDetail {
  std::string picture_path;
  std::string side_text;
  std::array<std::string, 3> pages;
  std::array<std::string, 3> titles{"描述1", "描述2", "描述3"};
  friend bool operator==(const GoodsDetail&, const GoodsDetail&) = default;
};

// The stored text: path, side text, the three pages and "title1|title2|title3 " joined by "※",
// then a space. The build runs silently when a box loses the focus, so it cannot refuse: a "※",
// "&", "!" or "|" in any part, which would split the text or the matrix that holds it, becomes
// "＊", "＆", "！" or "｜".
std::string BuildGoodsDetailText(const GoodsDetail& detail);

// The detail a stored text holds; nullopt unless it splits into exactly six items (an empty cell,
// an old plain value). Titles come from item 6 only when it has three pieces or more (the blanks
// the build put after the third are dropped); otherwise the given titles stay. RTF items read as
// their plain text.
std::optional<GoodsDetail> ParseGoodsDetailText(std::string_view text,
                                                const std::array<std::string, 3>& current_titles);

// A user text with the detail and matrix separators made harmless, as the build does.
std::string CleanDetailPart(std::string_view text);

}  // namespace tarvin
