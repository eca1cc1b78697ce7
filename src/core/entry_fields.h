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
#include <string>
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
// reports), its separators, and where its text goes next (the field's flows). Its Limit() is the
// narrowest text field among them (a memo takes any length).
rt::FieldDeclaration BindFields(std::initializer_list<EntryField> fields);
rt::FieldDeclaration Fieldless(std::string_view why);
// An entry that reaches no field as typed (`why`) whose text the program carries into the places
// `flows` (an INI title composed into stored texts): it takes their width and refuses their
// separators; its refusals call it `label`.
rt::FieldDeclaration FieldlessGoingTo(std::string_view why, std::string_view label,
                                      std::vector<rt::DeclaredField> flows);

// Where a field's text goes next, declared with the field (rt::FieldDesc::flows) by reference to
// each place's own declaration, as a working table declares a copied field (SourceField): the field
// `place.name` of `place.fields`, its width, separators and key-name mark as that list gives them,
// followed by the places it goes in turn. A name the list lacks gives a place of width -1, which
// takes every limit away (the walks report it).
std::vector<rt::DeclaredField> GoesTo(const EntryField& place);
// A text the program composes of items inside another stored text (a kit line's component texts
// inside a line's cells), which no table declares as a field: its name, the separators that part
// its items, and the places where it is stored.
std::vector<rt::DeclaredField> ComposedPlace(std::string_view name, std::string_view separators,
                                             const std::vector<rt::DeclaredField>& stored_in);
// The places of several lists as one, each once, in order.
std::vector<rt::DeclaredField> Flows(std::initializer_list<std::vector<rt::DeclaredField>> places);

// What a window refuses in a text for the entry of `declaration` before it stores it, whoever put
// the text there (typed, or set by the program from another stored text): longer than the
// narrowest field among its fields and the places it goes ("货号不能超过30个字节，请修改"), or
// holding a separator of any of them ("商品名称“特价$衬衫”中不能有分隔符“$”，请修改"). Both name the
// entry's field (its label). Empty when the text may be stored.
std::string EntryTextFault(const rt::FieldDeclaration& declaration, std::string_view text);

// Declares a box (rt::EditBox or anything with SetMaxLength and SetFieldBinding). Its refusals
// name its first field, or `label` where the box shows another name.
template <typename Box>
void LimitToFields(Box& box, std::initializer_list<EntryField> fields, std::string_view label = {}) {
  rt::FieldDeclaration declaration = BindFields(fields);
  declaration.label = label;
  box.SetMaxLength(declaration.Limit());
  box.SetFieldBinding(std::move(declaration));
}
template <typename Box>
void MarkFieldless(Box& box, std::string_view why) {
  box.SetFieldBinding(Fieldless(why));
}

// Declares a text or list column of a grid (rt::GridControl).
template <typename Grid>
void LimitColumnToFields(const Grid& grid, int column, std::initializer_list<EntryField> fields,
                         std::string_view label = {}) {
  rt::FieldDeclaration declaration = BindFields(fields);
  declaration.label = label;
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
void LimitCellToFields(const Grid& grid, int row, int column, std::initializer_list<EntryField> fields,
                       std::string_view label = {}) {
  rt::FieldDeclaration declaration = BindFields(fields);
  declaration.label = label;
  grid.SetCellMaxLength(row, column, declaration.Limit());
  grid.SetCellFieldBinding(row, column, declaration);
}
template <typename Grid>
void MarkCellFieldless(const Grid& grid, int row, int column, std::string_view why) {
  grid.SetCellMaxLength(row, column, 0);
  grid.SetCellFieldBinding(row, column, Fieldless(why));
}

}  // namespace tarvin
