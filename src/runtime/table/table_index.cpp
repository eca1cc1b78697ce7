// Index files: a small GBK text file "EDX1\n<key field name>\n"; the B-tree lives in the table.
#include "runtime/files/files.h"
#include "runtime/table/table_impl.h"
#include "runtime/text/text.h"

namespace rt {
namespace {

constexpr std::string_view kIndexMagic = "EDX1";

// Fills field_name only on success. "EDX1\n单据号\n" splits so that lines[1] is 单据号; a bare "EDX1"
// has no second line and is refused before lines[1] is read.
bool ReadIndexField(std::string_view index_path, std::string& field_name) {
  std::string bytes;
  if (!ReadFileBytes(index_path, bytes)) return false;
  const std::vector<std::string> lines = Split(bytes, "\n");
  if (lines.size() < 2 || lines[0] != kIndexMagic || lines[1].empty()) return false;
  field_name = lines[1];
  return true;
}

}  // namespace

bool TableFile::OpenIndex(std::string_view index_path, FieldRef field) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  std::string field_name;
  // An existing index file decides the field, and the field argument is then ignored; it only
  // matters when the file has to be created.
  if (FileExists(index_path)) {
    if (!ReadIndexField(index_path, field_name)) return t.Fail("索引文件已损坏");
  } else {
    const int column = t.ColumnOf(field);
    if (column == 0) return false;
    // Columns count from 1 and 0 means not found, so column 3 is fields[2].
    field_name = t.fields[column - 1].name;
    if (!WriteFileBytes(index_path, std::string(kIndexMagic) + "\n" + field_name + "\n"))
      return t.Fail("无法创建索引文件");
  }
  // Looked up again by name, so an index file naming a field this table lacks is refused before
  // any SQL runs.
  const int column = t.ColumnOf(FieldRef(field_name));
  if (column == 0) return t.Fail("索引文件与表不符");
  // Index names, like column names, come from positions only.
  const std::string sql = "CREATE INDEX IF NOT EXISTS " + table_detail::IndexDefinition(t.schema, column);
  if (!t.BeforeWrite()) return false;
  const int rc = table_detail::Exec(t.db, sql.c_str());
  t.NotifyOthers();
  if (rc != SQLITE_OK) return t.FailRc(rc);
  // Registered only once the database index exists; SeekIndex looks the path up in the same
  // ToOsPath form.
  t.indexes[ToOsPath(index_path)] = column;
  return true;
}

bool TableFile::SeekIndex(std::string_view index_path, const Value& key) {
  const table_detail::EarlierReason earlier;
  Impl& t = *impl_;
  if (!t.RequireOpen()) return false;
  auto it = t.indexes.find(ToOsPath(index_path));
  if (it == t.indexes.end()) return t.Fail("索引文件没有打开");
  const int column = it->second;
  First();
  return Find(Selection(TableFilter().Equals(FieldRef(column), key)));
}

}  // namespace rt
