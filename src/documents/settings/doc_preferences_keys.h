#pragma once
// The preferences window's hot-key data: the table of key names, the four lists of names and codes
// it edits, and the discount list both the preferences and the document window load.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "documents/window/doc_hot_keys.h"

namespace tarvin {

class DocumentsModule;

// One row of DocHotKeyTable: a key's name and its virtual-key code, as the window layer's hot-key
// service numbers the keys.
struct HotKeyRow {
  std::string name;
  int code = 0;
};
// The 46 named keys (F1..F16, then the others), built once from the built-in list.
const std::vector<HotKeyRow>& DocHotKeyTable();
// The name of the first row with the code; for any other code the one character of that code.
std::string HotKeyName(int code);

inline constexpr std::string_view kDefaultHotKeyNames = "F1/F2/F3/F4/F5/F6/F7/F8";

// 物流名, 物流数, 明细名 and 明细数 of [商品单据快捷] while the window is open: eight items each, the
// position being the function.
struct HotKeyLists {
  std::array<std::string, 8> document_names;
  std::array<std::string, 8> document_codes;
  std::array<std::string, 8> entry_names;
  std::array<std::string, 8> entry_codes;

  static HotKeyLists Read(std::string_view zovo_path);
  static HotKeyLists Defaults();
  // Box N (1..16) got key `code`: the name goes into the box's list, the code into its twin list.
  // Returns the name the box shows.
  std::string Capture(int box, int code);
  // The box's name (1..8 the document window's, 9..16 line entry's).
  const std::string& Name(int box) const;
};

// [折扣] 名称 and 折扣 of the sales folder's zovo.ini into the module's DiscountList, one (name, rate)
// pair per name (a missing rate is empty). Only in the sales area, and only when there is a name;
// otherwise the list stays as it is.
void LoadDiscountList(DocumentsModule& module);

inline constexpr std::string_view kDefaultDiscountNames =
    "九九折&九五折&九折&八五折&八折&七五折&七折&六五折&六折&五折&五五折";
inline constexpr std::string_view kDefaultDiscountRates = "0.99&0.95&0.9&0.85&0.8&0.75&0.7&0.65&0.6&0.5&0.55";

}  // namespace tarvin
