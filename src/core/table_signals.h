#pragma once
// The change signals of the stored tables, one per table and shared by every sub-application: a
// write in one (a posting, a finance document, a card top-up) reaches the open views of another
// (the goods and stock windows, the party lists). The shared context owns the one registry of the
// process (SharedContext::Signals()); writers notify after their change has committed, never for a
// change that rolled back.
#include <array>
#include <string>
#include <vector>

#include "core/change_signal.h"

namespace tarvin {

// The stored tables that have open views. The goods table spk\spkc.edb also holds every goods
// item's stock, so its signal is the stock's too.
enum class StoredTable {
  kGoods,             // spk\spkc.edb: goods records and their stock
  kCustomers,         // khk\khsz.edb
  kSuppliers,         // gyk\gysz.edb
  kOtherReceivables,  // gyk\yssz.edb
  kPayrollMonths,     // gzk\gzjl.edb: the saved payroll months
  kAccountingUnits,   // tzrb\hsdw.edb: the accounting units, keyed by their code text
};

class TableSignals {
 public:
  TableSignals() = default;
  // Subscriptions point into the registry: a copy would carry listeners that never hear it.
  TableSignals(const TableSignals&) = delete;
  TableSignals& operator=(const TableSignals&) = delete;

  ChangeSignal& Of(StoredTable table) { return signals_[static_cast<std::size_t>(table)]; }

  // One notice for a committed change that rewrote the records of `keys` (repeats allowed):
  // kWritten with the key when it was one record, kMany when several, nothing when none.
  void NotifyWritten(StoredTable table, const std::vector<std::string>& keys);

 private:
  std::array<ChangeSignal, 6> signals_;
};

}  // namespace tarvin
