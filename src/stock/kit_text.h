#pragma once
// KitComponentList, a kit's composition as the kit's 合计数量 stores it (and line entry reads it):
// component rows joined by "^", each row's fields joined by "*": code, row index, column index,
// quantity and, in lists saved for a plain kit, the column items offered. Never escaped.
#include <string>
#include <string_view>
#include <vector>

namespace tarvin {

inline constexpr std::string_view kKitRowSeparator = "^";
inline constexpr std::string_view kKitFieldSeparator = "*";

struct KitComponent {
  std::string code;
  std::string row_index;     // 1-based, "0" or "综合"
  std::string column_index;  // 1-based, "0" or "综合"
  std::string quantity;      // as typed
  std::string choices;       // plain kits only: the column items offered, "!"-joined, or "综合"
  friend bool operator==(const KitComponent&, const KitComponent&) = default;
};

// The rows of a list; a row with fewer fields has the missing ones empty. An empty text is an
// empty list.
std::vector<KitComponent> ParseKitComponentList(std::string_view text);
// Five fields per row for a plain kit, four for a cell of a matrix kit.
std::string FormatKitComponentList(const std::vector<KitComponent>& rows, bool with_choices);

}  // namespace tarvin
