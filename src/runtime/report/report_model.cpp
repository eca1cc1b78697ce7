/*
 * Builds the parts of a report definition and finds them again by name. Adders append to a deque
 * and return a reference to the new object, so the caller fills in the rest in place. Fonts are
 * copied from the band or grid at that moment; changing that font later affects only what is added
 * afterwards.
 */
#include "runtime/report/report_model.h"

namespace rt::report {

Control& Band::AddControl(ControlKind kind) {
  Control& control = Controls.emplace_back();
  control.Kind = kind;
  control.Font = Font;
  if (kind == ControlKind::kLine) control.Height = 0;  // a line lies across unless told otherwise
  return control;
}

Control* Band::ControlByName(const std::string& name) {
  // An empty name finds nothing, so unnamed boxes are never returned.
  for (Control& control : Controls)
    if (!name.empty() && SameName(control.Name, name)) return &control;
  return nullptr;
}

Column& DetailGrid::AddColumn(const std::string& name, const std::string& title,
                              const std::string& data_field, double width) {
  Column& column = Columns.emplace_back();
  column.Name = name;
  column.DataField = data_field;
  column.Width = width;
  column.TitleCell.Font = Font;
  column.TitleCell.Text = title;
  column.TitleCell.TextAlign = kMiddleCenter;
  column.ContentCell.Font = Font;
  return column;
}

TitleGroupCell& DetailGrid::AddColumnTitleGroupCell(const std::string& name, const std::string& title) {
  TitleGroupCell& cell = ColumnTitle.GroupCells.emplace_back();
  cell.Name = name;
  cell.Text = title;
  cell.Font = Font;
  return cell;
}

Group& DetailGrid::AddGroup(const std::string& name) {
  Group& group = Groups.emplace_back();
  group.Name = name;
  group.Header.Height = 0;
  group.Footer.Height = 0;
  group.Header.Font = Font;
  group.Footer.Font = Font;
  return group;
}

Column* DetailGrid::ColumnByName(const std::string& name) {
  for (Column& column : Columns)
    if (SameName(column.Name, name)) return &column;
  return nullptr;
}

int DetailGrid::FieldOfColumn(std::size_t index) const {
  if (index >= Columns.size()) return -1;
  const Column& column = Columns[index];
  // Positions are 1-based: 3 gives index 2, and one past the last field gives -1 without falling
  // back to the name.
  if (column.FieldPosition > 0)
    return column.FieldPosition <= Recordset.FieldCount() ? column.FieldPosition - 1 : -1;
  // Columns over fields of one name each show their own.
  int occurrence = 0;
  // Columns bound by position are not counted: with 金额, a column bound to 5 and 金额 again, the last
  // gets occurrence 1, the second field named 金额.
  for (std::size_t k = 0; k < index; ++k)
    if (Columns[k].FieldPosition == 0 && SameName(Columns[k].DataField, column.DataField)) ++occurrence;
  for (int f = 0, found = 0; f < Recordset.FieldCount(); ++f) {
    if (!SameName(Recordset.Fields()[f].Name, column.DataField)) continue;
    if (found++ == occurrence) return f;
  }
  // When more columns than fields carry the name, the extra ones share what FindField gives.
  return Recordset.FindField(column.DataField);
}

}  // namespace rt::report
