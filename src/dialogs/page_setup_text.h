#pragma once
// The page setup of a printable grid, stored as one line under the key 边距文本 of the caller's
// settings file and section, and the paper table the print-settings window fills its width and
// height boxes from. Texts are GBK.
//
// The ten items, in order: left, right, top, bottom margin (mm), header and footer distance,
// orientation index (0 纵向, 1 横向), paper name (or "自定义"), paper width and height (cm, or
// "默认"). Numbers stay as the boxes held them; nothing is reformatted.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvin::dialogs {

inline constexpr std::string_view kPageSetupKey = "边距文本";
inline constexpr std::string_view kPageSetupDefault = "20,20,15,15,8,5,0,A4,21.0,29.7";
inline constexpr std::string_view kCustomPaper = "自定义";

using PageSetupItems = std::array<std::string, 10>;

struct PageSetupText {
  // Split at every ","; the first ten items stay, missing ones are empty texts.
  static PageSetupItems Parse(std::string_view text);
  // Joined with "," and every space removed; nothing when an item (a paper name) holds ",", and
  // `refusal` (when given) names it (JoinItems).
  static std::optional<std::string> Format(const PageSetupItems& items, std::string* refusal = nullptr);
};

// `count` items of a comma text: the first ones stay in order, the rest are dropped, missing
// places are empty texts.
std::vector<std::string> FitItems(std::string_view text, std::size_t count);
// The text without any space character (inner ones too).
std::string RemoveSpaces(std::string_view text);

// The width and height texts of a paper name, exchanged in landscape; names compare byte for
// byte, and a name the table lacks gives "默认" for both.
struct PaperSizeTexts {
  std::string width;
  std::string height;
  friend bool operator==(const PaperSizeTexts&, const PaperSizeTexts&) = default;
};
PaperSizeTexts PaperSizeTable(std::string_view paper_name, bool landscape);

// The stored page setup of a section (the default when the key is missing), as ten items.
PageSetupItems ReadPageSetup(std::string_view settings_file, std::string_view section);

}  // namespace tarvin::dialogs
