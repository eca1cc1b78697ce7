// Which fields of an open table name something, so that the write checks refuse an over-long
// text there instead of cutting it.
#include "runtime/table/table_naming.h"

#include "runtime/table/table_impl.h"
#include "runtime/text/text.h"

namespace rt {

namespace {

std::vector<NamingField>& NamingList() {
  static std::vector<NamingField> fields = {
      {"spcm", "一"}, {"spcm", "二"}, {"", "制单"},      {"", "制单人"},
      {"", "收款人"}, {"", "经手人"}, {"spltw", "颜色"}, {"spltw", "尺码"},
  };
  return fields;
}

// The file's name without ".edb" ends with `table` (ASCII case ignored).
bool FileNameEndsWith(std::string_view path, std::string_view table) {
  constexpr std::string_view kExtension = ".edb";
  if (path.size() >= kExtension.size() &&
      EqualsIgnoreCase(path.substr(path.size() - kExtension.size()), kExtension))
    path.remove_suffix(kExtension.size());
  return path.size() >= table.size() && EqualsIgnoreCase(path.substr(path.size() - table.size()), table);
}

}  // namespace

const std::vector<NamingField>& NamingFields() { return NamingList(); }

std::vector<NamingField> SetNamingFields(std::vector<NamingField> fields) {
  std::swap(fields, NamingList());
  return fields;
}

bool TableFile::Impl::IsNamingColumn(int s) const {
  const std::string& name = fields[static_cast<std::size_t>(s) - 1].name;
  for (const NamingField& naming : NamingList())
    if (naming.field == name && (naming.table.empty() || FileNameEndsWith(path, naming.table))) return true;
  return false;
}

}  // namespace rt
