#include "core/table_schema.h"

#include <set>
#include <utility>

#include "core/read_result.h"
#include "runtime/files/files.h"
#include "runtime/table/table.h"
#include "runtime/text/text.h"

namespace tarvin {
namespace {

bool FieldsAreValid(const std::vector<rt::FieldDesc>& fields) {
  if (fields.empty()) return false;
  std::set<std::string> names;
  for (const rt::FieldDesc& field : fields) {
    if (field.name.empty() || !names.insert(field.name).second) return false;
    if (field.type == rt::FieldType::Text && field.length < 1) return false;
  }
  return true;
}

void RemoveTable(const std::string& edb) {
  rt::RemoveFile(edb);
  rt::RemoveFile(rt::MemoCompanionPath(edb));
}

// Makes the table under a hidden name of its own (a work file, as the files layer's temporaries
// are), then publishes it at its free name, so a failure half-way never leaves a table that looks
// made.
bool MakeTable(const TableSchema& schema, const std::string& edb, std::string_view password,
               std::string* error) {
  const std::string staging = rt::FolderPart(edb) + "\\.~" + rt::FileNamePart(edb);
  // Said as every failed write is: the table by its folder and name, and why.
  auto fail = [&](std::string_view cause) {
    if (error != nullptr) *error = FileUnwritten(edb, cause);
    RemoveTable(staging);
    return false;
  };
  // The engine's reason for a step, the step's own words when it gave none.
  const auto engine = [](std::string_view what) {
    return rt::TableLastError().empty() ? std::string(what) : rt::TableLastError();
  };
  if (!rt::CreateFolder(rt::FolderPart(edb))) return fail(rt::FileLastError());
  if (!rt::CreateTable(staging, schema.fields)) return fail(engine("无法创建数据表"));
  {
    rt::TableFile table;
    if (!table.Open(staging, "")) return fail(engine("无法打开数据表"));
    if (!table.Begin()) return fail(engine("无法写入数据表"));
    for (const std::vector<rt::Value>& record : schema.records)
      if (!table.Append(record)) return fail(engine("无法写入数据表"));
    if (!table.Commit()) return fail(engine("无法写入数据表"));
    if (!password.empty() && !table.ChangePassword(password)) return fail(engine("无法加密数据表"));
    table.Close();
  }
  const std::string staged_memo = rt::MemoCompanionPath(staging);
  if (!rt::PublishFile(staging, edb)) return fail(rt::FileLastError());
  // A memo companion left by an earlier table of the name holds the same header.
  if (rt::FileExists(staged_memo) && !rt::PublishFile(staged_memo, rt::MemoCompanionPath(edb)))
    rt::RemoveFile(staged_memo);
  return true;
}

}  // namespace

rt::FieldDesc SourceField(const std::vector<rt::FieldDesc>& source, std::string_view name) {
  for (const rt::FieldDesc& field : source)
    if (field.name == name) return field;
  return {std::string(name), rt::FieldType::Text, 0};
}

std::vector<rt::FieldDesc> SourceFields(const std::vector<rt::FieldDesc>& source,
                                        const std::vector<std::string>& names) {
  std::vector<rt::FieldDesc> fields;
  fields.reserve(names.size());
  for (const std::string& name : names) fields.push_back(SourceField(source, name));
  return fields;
}

bool ShopShapedTable::Holds(std::string_view top, std::string_view file) const {
  if (!rt::EqualsIgnoreCase(top, folder)) return false;
  for (const std::string& name : names)
    if (named_by_shop ? file.size() > name.size() && rt::EndsWith(file, name) : file == name) return true;
  return false;
}

bool TableSchemaRegistry::Register(TableSchema schema) {
  if (schema.path.empty() || Find(schema.path) != nullptr || !FieldsAreValid(schema.fields)) return false;
  tables_.push_back(std::move(schema));
  return true;
}

const TableSchema* TableSchemaRegistry::Find(std::string_view path) const {
  for (const TableSchema& schema : tables_)
    if (rt::EqualsIgnoreCase(schema.path, path)) return &schema;
  return nullptr;
}

bool MakeMissingTables(const TableSchemaRegistry& registry, std::string_view folder,
                       std::string_view password, std::string* error) {
  for (const TableSchema& schema : registry.Tables()) {
    const std::string edb = rt::JoinPath(folder, schema.path + ".edb");
    if (rt::FileExists(edb)) continue;
    if (!MakeTable(schema, edb, password, error)) return false;
  }
  return true;
}

}  // namespace tarvin
