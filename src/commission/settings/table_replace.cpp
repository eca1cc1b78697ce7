#include "commission/settings/table_replace.h"

#include "runtime/table/table.h"

namespace tarvin {

bool ReplaceAllRecords(std::string_view path, std::string_view password,
                       const std::vector<std::vector<rt::Value>>& records, const AppendProbe& probe) {
  rt::TableFile table;
  if (!table.Open(path, password) || !table.Begin()) return false;
  bool ok = table.RemoveAll();
  for (std::size_t i = 0; ok && i < records.size(); ++i)
    ok = (!probe || probe(static_cast<int>(i))) && table.Append(records[i]);
  if (ok && table.Commit()) return true;
  table.Rollback();
  return false;
}

}  // namespace tarvin
