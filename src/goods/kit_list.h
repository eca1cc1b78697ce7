#pragma once
// KitComponentList, a kit's composition as the kit's 合计数量 stores it: a plain kit's one list, or
// for a kit kept by colour and size one list per cell of its own matrix. Component rows are joined
// by "^", each row's fields by "*": code, row index, column index, quantity and, in lists saved for
// a plain kit, the column items offered (a matrix kit's cells cannot hold them: "!" parts its
// cells). Never escaped. This is the one encoder and decoder of the list: the kit window writes it,
// line entry's expansion, the label and price prints and the goods changes read it, and a source
// sweep fails on a split or join of the list beside these routines.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace tarvin {

struct KitComponent {
  std::string code;
  std::string row_index;     // 1-based, "0" or "综合"
  std::string column_index;  // 1-based, "0" or "综合"
  std::string quantity;      // as typed
  std::string choices;       // plain kits only: the column items offered, "!"-joined, or "综合"
  std::size_t fields = 0;    // how many fields the row was stored with
  bool with_choices() const { return fields >= 5; }
  // A row stored with its quantity: a row cut shorter is no component the kit window writes.
  bool complete() const { return fields >= 4; }
  // The same component: its five texts, however many fields the row was stored with.
  friend bool operator==(const KitComponent& a, const KitComponent& b) {
    return a.code == b.code && a.row_index == b.row_index && a.column_index == b.column_index &&
           a.quantity == b.quantity && a.choices == b.choices;
  }
};

// One component row; missing fields are empty.
KitComponent ParseKitComponent(std::string_view row);
// One component row with four fields, or five when `with_choices`.
std::string FormatKitComponent(const KitComponent& component, bool with_choices);
// The rows of a list; a row with fewer fields has the missing ones empty. An empty text is an
// empty list.
std::vector<KitComponent> ParseKitComponentList(std::string_view text);
// Five fields per row for a plain kit, four for a cell of a matrix kit.
std::string FormatKitComponentList(const std::vector<KitComponent>& rows, bool with_choices);

// A kit's composition with each component row passed through `map` (the row's text, from its code
// to before the next row; none keeps it). A row starts the text or follows "^", in a matrix kit
// also "&" or "!" (the cells of the kit's own matrix).
using KitRowMap = std::function<std::optional<std::string>(std::string_view row)>;
std::string MapKitComponentRows(std::string_view text, bool matrix_kit, const KitRowMap& map);

// The 1-based row or column a component's index names; 0 for "0", "综合" or anything else.
int KitComponentPlace(std::string_view index);
// The column titles a component's column index counts in: the choices stored with it, else its
// item's own row (`content`, the item's 内容) as the kit window offers them.
std::string KitComponentColumnTitles(const KitComponent& component, std::string_view content);
// What a component adds to its kit's selling price, as line entry sells the kit: the price of the
// component (of its cell, for an item with prices per cell) × its pieces per kit, to the cent.
// `goods` stands at the component's record.
double KitComponentPriceAmount(const rt::TableFile& goods, const KitComponent& component);
// A kit's selling price from one list: the sum of its components' amounts; a component the goods
// table does not hold adds nothing. Moves the table's current record.
double KitListPrice(rt::TableFile& goods, std::string_view list);

}  // namespace tarvin
