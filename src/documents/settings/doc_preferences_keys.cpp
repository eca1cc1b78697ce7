/*
 * Translates between key codes and the names shown for them, and holds the sixteen hot-key choices
 * as four parallel lists of text. The key table is parsed from one built-in string on first use,
 * and capturing a key looks its name up there before filling a name slot and the code slot at the
 * same index. The discount loader is separate: it turns two joined settings into pairs and swaps
 * them into the module's state.
 */
#include "documents/settings/doc_preferences_keys.h"

#include "documents/documents_entry.h"
#include "runtime/ini/ini.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text.h"

namespace tarvin {

namespace {

// Items joined by "$", each a name and a code separated by "￥"; the codes are the window layer's
// virtual-key codes.
constexpr std::string_view kHotKeyList =
    "F1￥112$F2￥113$F3￥114$F4￥115$F5￥116$F6￥117$F7￥118$F8￥119$F9￥120$F10￥121$F11￥122$F12￥123$"
    "F13￥124$F14￥125$F15￥126$F16￥127$Break￥3$退格￥8$Tab￥9$Enter￥13$Shift￥16$Ctrl￥17$Alt￥18$"
    "Pause￥19$CapsLock￥20$NumLock￥144$ScrollLock￥145$Esc￥27$空格￥32$PageUp￥33$PageDown￥34$"
    "Home￥36$End￥35$<-￥37$上光标￥38$->￥39$下光标￥40$Ins￥45$Del￥46$;￥186$=￥187$，￥188$-￥189$"
    "。￥190$/￥191$\\￥192";

std::vector<HotKeyRow> BuildHotKeyTable() {
  std::vector<HotKeyRow> rows;
  for (const std::string& item : rt::Split(kHotKeyList, "$")) {
    // "F10￥121" splits into "F10" and "121", giving the row {"F10", 121}; a part without a code
    // would get 0.
    const std::vector<std::string> parts = rt::Split(item, "￥");
    rows.push_back({parts[0], parts.size() > 1 ? rt::TextToInt(parts[1]) : 0});
  }
  return rows;
}

// The first N items; missing ones are empty.
template <std::size_t N>
std::array<std::string, N> ToArray(const std::vector<std::string>& items) {
  // Items past N are dropped, so a settings line of any length still yields exactly N slots.
  std::array<std::string, N> out;
  for (std::size_t i = 0; i < N && i < items.size(); ++i) out[i] = items[i];
  return out;
}

}  // namespace

const std::vector<HotKeyRow>& DocHotKeyTable() {
  // The table lives until the program ends, so the returned reference stays valid between calls.
  static const std::vector<HotKeyRow> table = BuildHotKeyTable();
  return table;
}

std::string HotKeyName(int code) {
  for (const HotKeyRow& row : DocHotKeyTable())
    if (row.code == code) return row.name;
  // Letters and digits have no row: code 65 gives "A".
  return std::string(1, static_cast<char>(code));
}

HotKeyLists HotKeyLists::Read(std::string_view zovo_path) {
  const auto read = [&](std::string_view key, std::string_view fallback) {
    // Each of the four keys falls back to its default on its own when the file lacks it.
    return ToArray<8>(rt::Split(rt::ReadIniItem(zovo_path, "商品单据快捷", key, fallback), "/"));
  };
  HotKeyLists lists;
  lists.document_names = read("物流名", kDefaultHotKeyNames);
  lists.document_codes = read("物流数", kDefaultHotKeyCodes);
  lists.entry_names = read("明细名", kDefaultHotKeyNames);
  lists.entry_codes = read("明细数", kDefaultHotKeyCodes);
  return lists;
}

HotKeyLists HotKeyLists::Defaults() {
  HotKeyLists lists;
  lists.document_names = lists.entry_names = ToArray<8>(rt::Split(kDefaultHotKeyNames, "/"));
  lists.document_codes = lists.entry_codes = ToArray<8>(rt::Split(kDefaultHotKeyCodes, "/"));
  return lists;
}

std::string HotKeyLists::Capture(int box, int code) {
  std::string name = HotKeyName(code);
  if (box < 1 || box > 16) return name;
  const bool document = box <= 8;
  // Box 8 maps to document slot 7, box 9 to entry slot 0 and box 16 to entry slot 7.
  const std::size_t i = static_cast<std::size_t>(document ? box - 1 : box - 9);
  (document ? document_names : entry_names)[i] = name;
  (document ? document_codes : entry_codes)[i] = rt::IntToText(code);
  return name;
}

// The box must be 1 to 16, because the number is turned into an index unchecked.
const std::string& HotKeyLists::Name(int box) const {
  return box <= 8 ? document_names[static_cast<std::size_t>(box - 1)]
                  : entry_names[static_cast<std::size_t>(box - 9)];
}

void LoadDiscountList(DocumentsModule& module) {
  if (module.Mode() != DocumentMode::kSales) return;
  const std::string path = module.ModeSettingsPath();
  const std::vector<std::string> names =
      rt::Split(rt::ReadIniItem(path, "折扣", "名称", kDefaultDiscountNames), "&");
  const std::vector<std::string> rates =
      rt::Split(rt::ReadIniItem(path, "折扣", "折扣", kDefaultDiscountRates), "&");
  if (names.empty()) return;
  DiscountList::Entries list;
  // Names and rates pair by position, and the names set the length: rates beyond the last name are
  // ignored.
  for (std::size_t i = 0; i < names.size(); ++i)
    list.emplace_back(names[i], i < rates.size() ? rates[i] : std::string());
  module.State().discount_list.Replace(std::move(list));
}

}  // namespace tarvin
