/*
 * Condenses the keys one change rewrote into at most one notice on that table's signal.
 */
#include "core/table_signals.h"

#include <algorithm>

namespace tarvin {

void TableSignals::NotifyWritten(StoredTable table, const std::vector<std::string>& keys) {
  if (keys.empty()) return;
  // Keys "A", "A" are one record; "A", "B" are several.
  const bool one =
      std::all_of(keys.begin(), keys.end(), [&](const std::string& key) { return key == keys.front(); });
  if (one) return Of(table).Notify(RecordChange::kWritten, keys.front());
  Of(table).Notify(RecordChange::kMany);
}

}  // namespace tarvin
