#include "accounting/reports/windows/table_file_viewer.h"

#include <charconv>
#include <system_error>

#include "core/read_result.h"
#include "runtime/controls/dialogs.h"
#include "runtime/files/files.h"
#include "runtime/grid/grid.h"
#include "runtime/grid/grid_columns.h"
#include "runtime/text/number_text.h"

namespace tarvin {

namespace {

// The grid column kind of a field type; 0 for the types that stay empty.
int ColumnKindOf(rt::FieldType type) {
  if (rt::IsNumberFieldType(type)) return 2;
  switch (type) {
    case rt::FieldType::Text:
      return 1;
    case rt::FieldType::Logical:
      return 5;
    case rt::FieldType::DateTime:
      return 3;
    case rt::FieldType::Bytes:
      return 6;
    default:
      return 0;
  }
}

// A number field's value as decimal text, with the digits its type holds: a long integer beyond
// a double's 15 digits keeps them all, and a float shows the decimal it was typed as, not the
// binary noise that widening it to a double brings.
std::string NumberFieldText(rt::FieldType type, const rt::Value& value) {
  if (type == rt::FieldType::Float) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value.ToNumber()),
                                   std::chars_format::fixed);
    if (end.ec == std::errc()) return std::string(buffer, end.ptr);
  }
  if (type != rt::FieldType::Float && type != rt::FieldType::Double) return rt::IntToText(value.ToInt());
  return rt::NumberToText(value.ToNumber());
}

constexpr std::string_view kOpenFailed = "打开数据库失败";

}  // namespace

void FillGridFromTable(rt::GridHandle grid, rt::TableFile& table) {
  while (rt::GridRowCount(grid) > 1) rt::GridDeleteRow(grid, 0);
  // The row left over is the old last row: its texts would stand as headings over memo columns.
  for (int column = 0; column < rt::GridColumnCount(grid); ++column) rt::GridSetCellText(grid, 0, column, "");
  rt::GridSetFixedRows(grid, 1);
  rt::GridSetFixedColumns(grid, 0);
  const int records = table.RecordCount();
  const int fields = table.FieldCount();
  rt::GridSetRowCount(grid, records + 1);
  rt::GridSetColumnCount(grid, fields);
  for (int field = 1; field <= fields; ++field) {
    const int kind = ColumnKindOf(table.Field(field).type);
    if (kind == 0) continue;
    rt::GridSetCellText(grid, 0, field - 1, table.FieldName(field));
    rt::GridSetColumnKind(grid, field - 1, kind);
  }
  int row = 1;
  for (bool more = table.First(); more && row <= records; more = table.Next(), ++row) {
    for (int field = 1; field <= fields; ++field) {
      const rt::Value value = table.Read(field);
      switch (ColumnKindOf(table.Field(field).type)) {
        case 2:
          rt::GridSetCellText(grid, row, field - 1, NumberFieldText(table.Field(field).type, value));
          break;
        case 1:
          rt::GridSetCellText(grid, row, field - 1, value.ToText());
          break;
        case 5:
          rt::GridSetCellValue(grid, row, field - 1, 5, value.ToLogical() ? "真" : "假");
          break;
        case 3:
          rt::GridSetCellText(grid, row, field - 1, value.ToDateTime().ToText());
          break;
        case 6:
          rt::GridSetCellValue(grid, row, field - 1, 6, value.ToText());
          break;
        default:
          break;
      }
    }
  }
}

bool OpenTableFileInGrid(const AccountingModule& module, rt::GridHandle grid, rt::HWND owner) {
  rt::FileDialogOptions options;
  options.filter = "数据库文件(*.edb)|*.edb|所有文件(*.*)|*.*";
  options.owner = owner;
  const std::string path = rt::OpenFileDialog(options);
  if (path.empty()) return false;
  // A copy is opened, so nothing, not even a failed open, ever writes to the chosen file.
  const std::string lsk = module.ProgramArea("lsk");
  rt::CreateFolder(lsk);
  const std::string copy = rt::JoinPath(lsk, "查看数据库.edb");
  rt::RemoveFile(rt::MemoCompanionPath(copy));
  // A failure names the chosen file, or the copy it could not write, and why.
  if (!rt::CopyFileReplace(path, copy)) {
    rt::StandardMessageBox(FailureText(rt::FileLastError(), kOpenFailed), rt::kBoxCritical, {}, owner);
    return false;
  }
  const std::string companion = rt::MemoCompanionPath(path);
  if (rt::FileExists(companion)) rt::CopyFileReplace(companion, rt::MemoCompanionPath(copy));
  rt::TableFile table;
  if (!table.Open(copy, "")) {
    const rt::InputBoxResult answer =
        rt::InputBox("您打开的数据库有密码？", "输入数据库密码", "", rt::InputKind::kMasked, owner);
    if (!answer.confirmed) return false;
    if (!table.Open(copy, answer.text)) {
      rt::StandardMessageBox(UnreadText(FileUnread(path, rt::TableLastError()), kOpenFailed),
                             rt::kBoxCritical, {}, owner);
      return false;
    }
  }
  FillGridFromTable(grid, table);
  return true;
}

}  // namespace tarvin
