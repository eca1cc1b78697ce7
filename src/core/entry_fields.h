#pragma once
// The table fields a window's text entries reach, declared where each box, tree, grid column or
// cell is made. The entry's limit is then the narrowest text field among them, in GBK bytes, taken
// from the table's own field list rather than a number typed per box, so a person cannot type or
// paste more than every field can store; and the separators of a composed field among them (the
// field list declares them with the field) are refused as they are typed. The entry carries the
// declaration as a value (rt::FieldDeclaration) that a check over every window reads back beside
// the limit. An entry whose text reaches no field as typed (a search, a password, a figure the
// reader reads, a number stored as its digits) says so and why.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "runtime/table/table_value.h"
#include "runtime/text/field_declaration.h"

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

// The declaration of an entry reaching these fields: each field's width in its list (0 a memo,
// -1 for a name that is no text or memo field of its list, which the check over every window
// reports) and its separators. Its Limit() is the narrowest text field (a memo takes any length).
rt::FieldDeclaration BindFields(std::initializer_list<EntryField> fields);
rt::FieldDeclaration Fieldless(std::string_view why);

// Declares a box (rt::EditBox or anything with SetMaxLength and SetFieldBinding).
template <typename Box>
void LimitToFields(Box& box, std::initializer_list<EntryField> fields) {
  rt::FieldDeclaration declaration = BindFields(fields);
  box.SetMaxLength(declaration.Limit());
  box.SetFieldBinding(std::move(declaration));
}
template <typename Box>
void MarkFieldless(Box& box, std::string_view why) {
  box.SetFieldBinding(Fieldless(why));
}

// Declares a text or list column of a grid (rt::GridControl).
template <typename Grid>
void LimitColumnToFields(const Grid& grid, int column, std::initializer_list<EntryField> fields) {
  const rt::FieldDeclaration declaration = BindFields(fields);
  grid.SetColumnMaxLength(column, declaration.Limit());
  grid.SetColumnFieldBinding(column, declaration);
}
template <typename Grid>
void MarkColumnFieldless(const Grid& grid, int column, std::string_view why) {
  grid.SetColumnFieldBinding(column, Fieldless(why));
}

// Declares one cell of a grid, beating its column's declaration: a card whose cells are each
// another field. A fieldless cell takes no limit, whatever its column's.
template <typename Grid>
void LimitCellToFields(const Grid& grid, int row, int column, std::initializer_list<EntryField> fields) {
  const rt::FieldDeclaration declaration = BindFields(fields);
  grid.SetCellMaxLength(row, column, declaration.Limit());
  grid.SetCellFieldBinding(row, column, declaration);
}
template <typename Grid>
void MarkCellFieldless(const Grid& grid, int row, int column, std::string_view why) {
  grid.SetCellMaxLength(row, column, 0);
  grid.SetCellFieldBinding(row, column, Fieldless(why));
}

}  // namespace tarvin
