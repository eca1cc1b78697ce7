#pragma once
// The table fields a window's text entries reach, declared where each box or grid column is made.
// A box's limit is then the narrowest text field among them, in GBK bytes, taken from the table's
// own field list rather than a number typed per box, so a person cannot type or paste more than
// every field can store. The box carries the declaration (EditBox::FieldBinding,
// rt::GridColumnFieldBinding, rt::GridCellFieldBinding) so that a check over every window reads it back
// beside the limit. A box whose text reaches no field as typed (a search, a password, a figure the reader
// reads, a number stored as its digits) says so and why.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"

namespace tarvin {

// One field a text reaches: its table as the schema registry names it ("gyk\gysz"; a year's table
// by its current-year path), that table's field list and the field's name.
struct EntryField {
  std::string_view table;
  const std::vector<rt::FieldDesc>& fields;
  std::string_view name;
};

// The usual reasons a box reaches no field as typed.
inline constexpr std::string_view kSearchBox = "a search or filter";
inline constexpr std::string_view kFigureBox = "a figure the typed-figure reader reads";
inline constexpr std::string_view kShownOnly = "shows a value the window computes";
inline constexpr std::string_view kDateBox = "a date the typed-date reader reads";
inline constexpr std::string_view kDigitsKey = "a number stored as its digits, checked at the save";
inline constexpr std::string_view kIniSetting = "a setting kept in an INI file";

// A declaration and the limit it gives (0 for a fieldless box).
struct EntryBinding {
  int bytes = 0;
  std::string text;
};

// The narrowest of the text fields (a memo field takes any length). A name that is no text or
// memo field of its list gives no limit and a width of -1 in the declaration, which the check over
// every window reports.
EntryBinding BindFields(std::initializer_list<EntryField> fields);
EntryBinding Fieldless(std::string_view why);

// A declaration read back: the fields (table, name, width in the list given: 0 a memo, -1 none) or why there
// are none.
struct ReadBinding {
  struct Field {
    std::string table;
    std::string name;
    int width = 0;
  };
  std::vector<Field> fields;
  std::string fieldless;  // the reason, for a box that reaches no field
  bool valid = false;     // false for an empty or unreadable declaration
};
ReadBinding ReadEntryBinding(std::string_view text);

// Declares a box (rt::EditBox or anything with SetMaxLength and SetFieldBinding).
template <typename Box>
void LimitToFields(Box& box, std::initializer_list<EntryField> fields) {
  const EntryBinding binding = BindFields(fields);
  box.SetMaxLength(binding.bytes);
  box.SetFieldBinding(binding.text);
}
template <typename Box>
void MarkFieldless(Box& box, std::string_view why) {
  box.SetFieldBinding(Fieldless(why).text);
}

// Declares a text or list column of a grid (rt::GridControl).
template <typename Grid>
void LimitColumnToFields(const Grid& grid, int column, std::initializer_list<EntryField> fields) {
  const EntryBinding binding = BindFields(fields);
  grid.SetColumnMaxLength(column, binding.bytes);
  grid.SetColumnFieldBinding(column, binding.text);
}
template <typename Grid>
void MarkColumnFieldless(const Grid& grid, int column, std::string_view why) {
  grid.SetColumnFieldBinding(column, Fieldless(why).text);
}

// Declares one cell of a grid, beating its column's declaration: a card whose cells are each
// another field. A fieldless cell takes no limit, whatever its column's.
template <typename Grid>
void LimitCellToFields(const Grid& grid, int row, int column, std::initializer_list<EntryField> fields) {
  const EntryBinding binding = BindFields(fields);
  grid.SetCellMaxLength(row, column, binding.bytes);
  grid.SetCellFieldBinding(row, column, binding.text);
}
template <typename Grid>
void MarkCellFieldless(const Grid& grid, int row, int column, std::string_view why) {
  grid.SetCellMaxLength(row, column, 0);
  grid.SetCellFieldBinding(row, column, Fieldless(why).text);
}

}  // namespace tarvin
